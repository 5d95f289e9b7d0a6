#include "sandbox/features/Raids.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "army_command.pb.h"

#include "sandbox/Economy.h"
#include "sandbox/Handlers.h"
#include "sandbox/features/Armies.h"
#include "sandbox/features/Clan.h"
#include "sandbox/features/Fights.h"
#include "sandbox/features/Lessons.h"
#include "sandbox/features/Mail.h"
#include "sandbox/features/Marches.h"
#include "sandbox/features/People.h"
#include "sandbox/features/Tasks.h"
#include "sandbox/features/Temple.h"
#include "sandbox/features/Troops.h"

namespace sandbox {
namespace {

using Raid = proto::NotifyBeforeAttack_ntfc_task;

/// Who raids the player, and every how many seconds: the world's sample "raiders".
pb::army::TargetDataList& raiders(Realm& realm) {
    return realm.record<pb::army::TargetDataList>("raiders");
}

/// A raider's next attack: announced once `fightId` is set, striking at `fightTime`.
Raid& raidOf(Realm& realm, std::int64_t userId) {
    return realm.record<Raid>("raid" + std::to_string(userId));
}

/// The march from the person's city, at the speed of one cell in the constant's seconds, and never shorter than the
/// warning that the player gets.
std::int64_t marchMs(Realm& realm, const cm::Location& person) {
    const auto& constants = realm.world().data.globalconstants(0);
    const double dx = person.zonex() * kJarCells + person.inzonex() - realm.city().x();
    const double dy = person.zoney() * kJarCells + person.inzoney() - realm.city().y();
    // Bounded: a cell that takes ages to cross makes a march whose seconds no integer holds, where a cast is undefined.
    const auto seconds = marchSecondsWithin(std::hypot(dx, dy) * constants.secondsacrossposition());
    return std::max<std::int64_t>({seconds, constants.minattacktimesec(), constants.minnotifytimebeforeattacksec()}) *
           1000;
}

/// A raid on the player's city as it stands, for its resources.
void aimAtCity(Realm& realm, pb::army::TargetData& target) {
    target.set_wx(realm.city().x());
    target.set_wy(realm.city().y());
    target.set_targettype(cm::TT_CITY);
    target.set_attacktype(cm::AT_RESOURCES);
    target.set_userid(realm.user().id());
    *target.mutable_sud() = realm.profile();
}

/// The raider's garrison against the player's, fought in rounds, and the battle report of it as the player gets it.
/// Nothing of the player's changes here.
struct RaidFight {
    FightSides sides;
    FoughtFight fought;
    proto::FightEnd_ntfc_task report;
};

RaidFight fightRaid(Realm& realm, const cm::Location& person, const Raid& raid, const std::string& ftId = {}) {
    RaidFight result;
    FightSides& sides = result.sides;
    sides.attacker = garrisonOf(person);
    sides.defender = realm.city().defencearmy();
    if (const auto attacker = profileOf(realm, person.sud_().id())) {
        sides.attackerSud = *attacker;
    }
    sides.defenderSud = realm.profile();
    sides.target = raid.targetdata();
    sides.target.set_targettype(cm::TT_CITY);
    for (const cm::Resource resource : {cm::GOLD, cm::ORE, cm::WOOD}) {
        cm::RobData& store = sides.town.emplace_back();
        store.set_spec(resource);
        store.set_initvalue(amountOf(realm, resource));
    }
    sides.robPercent = realm.world().data.globalconstants(0).armyrobpst();
    sides.wallDefence = wallDefenceOf(realm, realm.city().building());
    sides.ftId = ftId;
    const FoughtFight& fought = result.fought = recordFight(realm, sides);

    proto::FightEnd_ntfc_task& report = result.report;
    report.set_role(pb::fight::DEFENDER);
    report.set_status(fought.attackerWins ? cm::LOOSER : cm::WINNER);
    for (const cm::RobData& taken : fought.loot) {
        cm::RobData& loot = *report.add_loot();
        loot.set_type(cm::OT_RESOURCE);
        loot.set_spec(taken.spec());
        loot.set_stealvalue(taken.stealvalue());
        loot.set_index(report.loot_size() - 1);
    }
    report.set_deltaattackerstrength(static_cast<std::int32_t>(fought.attackerValor));
    report.set_deltadefenderstrength(static_cast<std::int32_t>(fought.defenderValor));
    report.set_attackerspirits(static_cast<std::int32_t>(fought.attackerSouls));
    report.set_defenderspirits(static_cast<std::int32_t>(fought.defenderSouls));
    // The warning named the fight by its own id, which the report takes away; the replay is the log's.
    report.set_fightid(raid.fightid());
    report.set_dllog("fight_" + fought.ftId);
    report.set_attackerid(person.sud_().id());
    report.set_defenderid(realm.user().id());
    *report.mutable_attacker() = sides.attackerSud;
    *report.mutable_defender() = realm.profile();
    report.set_targettype(cm::TT_CITY);
    report.set_towertypeid(0);
    // The attacker's own place, where the letter's revenge takes the player; the raid's target is the player's city.
    pb::army::TargetData& attackerPlace = *report.mutable_attackerdata();
    attackerPlace.set_wx(person.zonex() * kJarCells + person.inzonex());
    attackerPlace.set_wy(person.zoney() * kJarCells + person.inzoney());
    attackerPlace.set_targettype(cm::TT_CITY);
    attackerPlace.set_userid(person.sud_().id());
    *attackerPlace.mutable_sud() = sides.attackerSud;
    const auto unitsOf = [](const pb::army::Army& army, auto* units) {
        for (const pb::army::Column& column : army.columns()) {
            units->Add(column.unit().begin(), column.unit().end());
        }
    };
    unitsOf(sides.defender, report.mutable_mysidebefore());
    unitsOf(fought.defenderLeft, report.mutable_mysideafter());
    unitsOf(sides.attacker, report.mutable_opositesidebefore());
    unitsOf(fought.attackerLeft, report.mutable_opositesideafter());
    proto::Fight_ntfc_task& task = *report.mutable_task();
    task.set_id(std::stoll(fought.ftId));
    task.set_userid(person.sud_().id());
    task.set_cityid(realm.city().id());
    task.set_attacktime(raid.fighttime());
    return result;
}

/// The raid strikes: the player's stores lose a share when the raider wins, the garrison what fell, and each side's
/// valor follows the outcome.
void strike(Realm& realm, cm::Location& person, const Raid& raid) {
    RaidFight raided = fightRaid(realm, person, raid);
    const FoughtFight& fought = raided.fought;
    proto::Update update;
    Price robbed;
    for (const cm::RobData& taken : fought.loot) {
        robbed[static_cast<cm::Resource>(taken.spec())] = taken.stealvalue();
    }
    pay(realm, robbed, update);
    pb::army::Army& garrison = *realm.city().mutable_defencearmy();
    garrison = withFourColumns(fought.defenderLeft);
    *cityChange(realm, update).mutable_defencearmy() = garrison;
    woundInFight(realm, raided.sides.defender, fought.defenderLeft);
    earnValor(realm, fought.defenderValor, update);
    gatherSouls(realm, fought.defenderSouls, update);
    if (!fought.attackerWins) {
        advanceTasks(realm, go::TASK_KILL_PVP, 1, update);
    }
    person.mutable_sud_()->set_strength(std::max<std::int64_t>(0, person.sud_().strength() + fought.attackerValor));
    *raided.report.mutable_defender() = realm.profile();
    realm.push(proto::FightEnd_ntfc, raided.report, update);
    // Dated when it landed, which lies before now for a raid that fell due while the sandbox was down.
    postBattleReport(realm, raided.report, raid.fighttime());
}

/// The raider's army sets out against the city as it stands: the raid takes the id that its warning and its report
/// name it by.
void setOut(Realm& realm, Raid& next) {
    next.set_fightid(nextId(realm));
    next.set_cityid(realm.city().id());
    next.set_extid(-1);
    aimAtCity(realm, *next.mutable_targetdata());
}

/// A raider sets out an interval after their last attack, warns the player as their army leaves, and strikes when it
/// arrives; while the two are of one clan, the raider stays at home. An attack that fell due while the sandbox was
/// down, as it is under `./play` while the game is, lands as of its time at the sandbox's first tick, before the
/// player's login, whose mail then tells it; its warning went to nobody.
void raid(Realm& realm, cm::Location& person, const pb::army::TargetData& raider) {
    // Nobody raids a member of their own clan.
    if (const std::int64_t clan = playerClanId(realm); clan != 0 && clanIdOf(realm, person.sud_().id()) == clan) {
        return;
    }
    Raid& next = raidOf(realm, raider.userid());
    const std::int64_t intervalMs = std::int64_t{raider.fixedtimesec()} * 1000;
    if (!next.has_fighttime()) {
        next.set_userid(raider.userid());
        next.set_fighttime(realm.nowMs() + intervalMs);
    }
    // A new player learns the game before anybody sets out against them: the first raid comes an interval after the
    // lessons.
    if (isInLessons(realm) && next.fightid() == 0) {
        next.set_fighttime(realm.nowMs() + intervalMs);
        return;
    }
    // A shield holds every raid off: an army on its way turns back when it finds the city shielded, and nobody sets
    // out before the shield is down. The warning of one that turned back runs out at its time.
    const std::int64_t shieldEndMs = realm.city().colldowntill();
    if (shieldEndMs > realm.nowMs()) {
        if (next.fightid() != 0 && realm.nowMs() >= next.fighttime()) {
            next.Clear();
            next.set_userid(raider.userid());
            next.set_fighttime(realm.nowMs() + intervalMs);
        }
        if (next.fightid() == 0) {
            next.set_fighttime(std::max(next.fighttime(), shieldEndMs + marchMs(realm, person)));
            return;
        }
    }
    if (next.fightid() == 0 && realm.nowMs() >= next.fighttime() - marchMs(realm, person)) {
        // A shield that ran out while the sandbox was down held the army back until then.
        if (shieldEndMs > next.fighttime() - marchMs(realm, person)) {
            next.set_fighttime(std::max(next.fighttime(), shieldEndMs + marchMs(realm, person)));
        }
        setOut(realm, next);
        if (next.fighttime() > realm.nowMs()) {
            realm.push(proto::NotifyBeforeAttack_ntfc, next);
        }
    }
    if (realm.nowMs() >= next.fighttime()) {
        strike(realm, person, next);
        next.Clear();
        next.set_userid(raider.userid());
        next.set_fighttime(realm.nowMs() + intervalMs);
    }
}

/// A warning goes out once, as the raider's army leaves, and is lost while the player is away. So whenever the
/// player logs in, every raid still on its way is announced again, with the fight id of its first warning, which the
/// client keeps its notice under.
class WarnAtLogin {
public:
    void operator()(Realm& realm) {
        const std::int64_t login = realm.user().lastlogintimems();
        if (login == *toldAtLogin_) {
            return;
        }
        *toldAtLogin_ = login;
        for (const pb::army::TargetData& raider : raiders(realm).targetdata()) {
            if (!realm.hasRecord("raid" + std::to_string(raider.userid()))) {
                continue;
            }
            const Raid& next = raidOf(realm, raider.userid());
            if (next.fightid() != 0 && next.fighttime() > realm.nowMs()) {
                realm.push(proto::NotifyBeforeAttack_ntfc, next);
            }
        }
    }

private:
    /// Shared by the copies that the handlers keep.
    std::shared_ptr<std::int64_t> toldAtLogin_ = std::make_shared<std::int64_t>(-1);
};

}  // namespace

bool isUnderAttack(Realm& realm) {
    const auto& list = raiders(realm).targetdata();
    return std::any_of(list.begin(), list.end(), [&](const pb::army::TargetData& raider) {
        const std::string name = "raid" + std::to_string(raider.userid());
        if (!realm.hasRecord(name)) {
            return false;
        }
        const Raid& next = raidOf(realm, raider.userid());
        return next.fightid() != 0 && next.fighttime() > realm.nowMs();
    });
}

std::optional<proto::FightEnd_ntfc_task> pastRaid(Realm& realm, std::int64_t raiderId, std::int64_t atMs,
                                                  const std::string& ftId) {
    for (const cm::Location& person : people(realm).locations()) {
        if (person.sud_().id() != raiderId) {
            continue;
        }
        Raid raid;
        raid.set_fighttime(atMs);
        aimAtCity(realm, *raid.mutable_targetdata());
        return fightRaid(realm, person, raid, ftId).report;
    }
    return std::nullopt;
}

void addRaids(Handlers& handlers) {
    // Before the acts, so that a warning that they give in the same tick goes out once.
    handlers.onTick(WarnAtLogin());
    // Each raider in turn, by the time of their next attack, but the raiders' list is asked for once.
    handlers.onTick([](Realm& realm) {
        const auto& list = raiders(realm).targetdata();
        struct Turn {
            std::int64_t atMs;
            cm::Location* person;
            const pb::army::TargetData* raider;
        };
        std::vector<Turn> turns;
        for (cm::Location& person : *people(realm).mutable_locations()) {
            const auto raider = std::find_if(list.begin(), list.end(), [&](const pb::army::TargetData& one) {
                return one.userid() == person.sud_().id();
            });
            if (raider != list.end() && raider->fixedtimesec() > 0) {
                const bool planned = realm.hasRecord("raid" + std::to_string(raider->userid()));
                turns.push_back(
                    {planned ? raidOf(realm, raider->userid()).fighttime() : std::numeric_limits<std::int64_t>::max(),
                     &person, &*raider});
            }
        }
        // Raids that fell due while the sandbox was down land in the order that they came: the one dated later meets
        // the garrison that the earlier one left, not the one that stood before them both.
        std::ranges::stable_sort(turns, {}, &Turn::atMs);
        for (const Turn& turn : turns) {
            raid(realm, *turn.person, *turn.raider);
        }
    });
}

}  // namespace sandbox
