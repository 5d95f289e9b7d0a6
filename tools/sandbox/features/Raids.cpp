#include <algorithm>
#include <cmath>
#include <string>

#include "army_command.pb.h"

#include "sandbox/Economy.h"
#include "sandbox/Handlers.h"
#include "sandbox/features/Armies.h"
#include "sandbox/features/Fights.h"
#include "sandbox/features/Mail.h"
#include "sandbox/features/People.h"
#include "sandbox/features/Troops.h"

namespace sandbox {
namespace {

using Raid = proto::NotifyBeforeAttack_ntfc_task;

/// Who raids the player, and every how many seconds: the world's sample "raiders".
pb::army::TargetDataList& raiders(Realm& realm) {
    return realm.record<pb::army::TargetDataList>("raiders");
}

const pb::army::TargetData* raiderOf(Realm& realm, std::int64_t userId) {
    for (const pb::army::TargetData& raider : raiders(realm).targetdata()) {
        if (raider.userid() == userId) {
            return &raider;
        }
    }
    return nullptr;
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
    const auto seconds = static_cast<std::int64_t>(std::hypot(dx, dy) * constants.secondsacrossposition());
    return std::max<std::int64_t>({seconds, constants.minattacktimesec(), constants.minnotifytimebeforeattacksec()}) *
           1000;
}

/// The raider's garrison against the player's: the player's stores lose a share when the raider wins.
void strike(Realm& realm, const cm::Location& person, const Raid& raid) {
    pb::army::Army raiders = garrisonOf(person);
    pb::army::Army& garrison = *realm.city().mutable_defencearmy();
    const pb::army::Army raidersBefore = raiders;
    const pb::army::Army garrisonBefore = garrison;
    const Battle battle = fight(strengthOf(realm, raiders), strengthOf(realm, garrison));
    thin(raiders, battle.attackerLoss);
    thin(garrison, battle.defenderLoss);
    *garrison.mutable_columns() = withFourColumns(garrison).columns();

    proto::Update update;
    proto::FightEnd_ntfc_task report;
    report.set_role(pb::fight::DEFENDER);
    report.set_status(battle.attackerWins ? cm::LOOSER : cm::WINNER);
    if (battle.attackerWins) {
        Price robbed;
        for (const cm::Resource resource : {cm::GOLD, cm::ORE, cm::WOOD}) {
            robbed[resource] = amountOf(realm, resource) * realm.world().data.globalconstants(0).armyrobpst() / 100;
            cm::RobData& loot = *report.add_loot();
            loot.set_type(cm::OT_RESOURCE);
            loot.set_spec(resource);
            loot.set_stealvalue(robbed[resource]);
            loot.set_index(report.loot_size() - 1);
        }
        pay(realm, robbed, update);
    }
    *cityChange(realm, update).mutable_defencearmy() = garrison;
    report.set_fightid(raid.fightid());
    report.set_dllog("fight_" + std::to_string(raid.fightid()));
    report.set_attackerid(person.sud_().id());
    report.set_defenderid(realm.user().id());
    if (const auto attacker = profileOf(realm, person.sud_().id())) {
        *report.mutable_attacker() = *attacker;
    }
    *report.mutable_defender() = realm.profile();
    report.set_targettype(cm::TT_CITY);
    report.set_towertypeid(0);
    *report.mutable_attackerdata() = raid.targetdata();
    const auto unitsOf = [](const pb::army::Army& army, auto* units) {
        for (const pb::army::Column& column : army.columns()) {
            units->Add(column.unit().begin(), column.unit().end());
        }
    };
    unitsOf(garrisonBefore, report.mutable_mysidebefore());
    unitsOf(garrison, report.mutable_mysideafter());
    unitsOf(raidersBefore, report.mutable_opositesidebefore());
    unitsOf(raiders, report.mutable_opositesideafter());
    FightSides sides;
    sides.attacker = raidersBefore;
    sides.defender = garrisonBefore;
    sides.attackerSud = report.attacker();
    sides.defenderSud = realm.profile();
    sides.target = raid.targetdata();
    sides.target.set_targettype(cm::TT_CITY);
    recordOutcome(realm, raid.fightid(), sides, raiders, garrison, battle.attackerWins, report.loot());
    proto::Fight_ntfc_task& fought = *report.mutable_task();
    fought.set_id(raid.fightid());
    fought.set_userid(person.sud_().id());
    fought.set_cityid(realm.city().id());
    fought.set_attacktime(raid.fighttime());
    realm.push(proto::FightEnd_ntfc, report, update);
    postBattleReport(realm, report);
}

/// A raider sets out an interval after their last attack, warns the player as their army leaves, and strikes when it
/// arrives. An attack that fell due while the sandbox was down is announced and strikes at once.
void raid(Realm& realm, cm::Location& person) {
    const pb::army::TargetData* raider = raiderOf(realm, person.sud_().id());
    if (!raider || raider->fixedtimesec() <= 0) {
        return;
    }
    Raid& next = raidOf(realm, raider->userid());
    const std::int64_t intervalMs = std::int64_t{raider->fixedtimesec()} * 1000;
    if (!next.has_fighttime()) {
        next.set_userid(raider->userid());
        next.set_fighttime(realm.nowMs() + intervalMs);
    }
    if (next.fightid() == 0 && realm.nowMs() >= next.fighttime() - marchMs(realm, person)) {
        next.set_fightid(nextId(realm));
        next.set_cityid(realm.city().id());
        next.set_extid(-1);
        pb::army::TargetData& target = *next.mutable_targetdata();
        target.set_wx(realm.city().x());
        target.set_wy(realm.city().y());
        target.set_targettype(cm::TT_CITY);
        target.set_attacktype(cm::AT_RESOURCES);
        target.set_userid(realm.user().id());
        *target.mutable_sud() = realm.profile();
        realm.push(proto::NotifyBeforeAttack_ntfc, next);
    }
    if (realm.nowMs() >= next.fighttime()) {
        strike(realm, person, next);
        next.Clear();
        next.set_userid(raider->userid());
        next.set_fighttime(realm.nowMs() + intervalMs);
    }
}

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

void addRaids(Handlers& handlers) {
    addAct(handlers, raid);
}

}  // namespace sandbox
