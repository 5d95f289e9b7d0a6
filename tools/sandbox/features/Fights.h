#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "army.pb.h"
#include "command.pb.h"
#include "fight.pb.h"
#include "static.pb.h"

#include "sandbox/Realm.h"

namespace sandbox {

/// Valor of a fight between two cities, for each hall level of the other side: what the winner gains and what the
/// loser loses. A guest city promises the same.
constexpr int kValorWonPerLevel = 5;
constexpr int kValorLostPerLevel = -3;
/// Souls that the winner of a fight between two cities gathers for each hall level of the loser; they raise ranks.
constexpr int kSoulsWonPerLevel = 4;

/// One defence building that fights for the defender, as a cannon pack of a defending column.
struct FightTower {
    std::int64_t buildingTypeId = 0;
    int level = 1;
};

/// What meets in a fight, as the army features know it.
struct FightSides {
    pb::army::Army attacker;
    pb::army::Army defender;
    std::vector<FightTower> towers;
    cm::ShortUserData attackerSud;
    cm::ShortUserData defenderSud;
    pb::army::TargetData target;
    /// The defender's stores (`spec` a resource, `initValue` the amount), and the share of them that a win takes.
    std::vector<cm::RobData> town;
    int robPercent = 0;
    /// What the defender's walls add to the hit points of its units, in percent (`wallDefenceOf`).
    double wallDefence = 0;
    /// The buff types that act for each side in every round, the clan's help among them.
    std::vector<std::int64_t> attackerBuffs;
    std::vector<std::int64_t> defenderBuffs;
    /// The id that the log is kept under, of digits; empty for the next free one.
    std::string ftId;
};

/// The outcome: the log's id, who won, what is left of each army and what the attacker carries off.
struct FoughtFight {
    std::string ftId;
    bool attackerWins = false;
    pb::army::Army attackerLeft;
    pb::army::Army defenderLeft;
    std::vector<cm::RobData> loot;
    /// The valor that each side gains, or loses when negative: only a fight at a city brings any.
    std::int64_t attackerValor = 0;
    std::int64_t defenderValor = 0;
    /// The souls that each side gathers: only the winner of a fight at a city gathers any.
    std::int64_t attackerSouls = 0;
    std::int64_t defenderSouls = 0;
};

/// Fights the two sides in rounds, from the units' DAMAGE and HITPOINTS, keeps the log with the player's state and
/// serves it under the configuration's `fightUrl`. The armies' losses and the loot are those of the log; their
/// generals lead, and the winner's gains experience.
FoughtFight recordFight(Realm& realm, const FightSides& sides);

/// What the walls among the buildings add to their city's defenders' hit points, in percent: the wall figure of a
/// fight at that city.
double wallDefenceOf(Realm& realm, const google::protobuf::RepeatedPtrField<go::Building>& buildings);

/// Puts what the attacker carried off into the kept log of that fight, so that its replay counts it: the resources of
/// the loot, in its last round and in its last blow, and a chest among the army's takings of the last round.
void recordLoot(Realm& realm, const std::string& ftId, const google::protobuf::RepeatedPtrField<cm::RobData>& loot);

/// The player's valor changes by that much, never below 0, and the update carries the account.
void earnValor(Realm& realm, std::int64_t valor, proto::Update& update);

/// The player gathers that many souls, and the update carries the account.
void gatherSouls(Realm& realm, std::int64_t souls, proto::Update& update);

/// The kept log of that id, or null.
const pb::fight::FightAnimationData* foughtLog(Realm& realm, const std::string& ftId);

}  // namespace sandbox
