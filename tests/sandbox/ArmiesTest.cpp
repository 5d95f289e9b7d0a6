/*
 * Plays a game that sends armies out against a sandbox server in the same process. Tests send an
 * order, move the server's stopped clock by the march's path time and read the pushes that tell of
 * the fight or the return; in between they look into the realm or change it through `with`.
 * Reports, replays, armies, reserve and player are compared with each other, since one fight has
 * to tell the same story in all of them. Tests of saves and logins start sandboxes of their own,
 * and the rest share a fixture.
 */
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <limits>
#include <map>
#include <optional>
#include <set>
#include <tuple>

#include <gmock/gmock.h>

#include "army_command.pb.h"
#include "daily_event_command.pb.h"
#include "guild_command.pb.h"
#include "map_command.pb.h"

#include "drive/ScratchFolder.h"
#include "sandbox/Economy.h"
#include "sandbox/Peer.h"
#include "sandbox/features/Armies.h"
#include "sandbox/features/Clan.h"
#include "sandbox/features/Expeditions.h"
#include "sandbox/features/Fights.h"
#include "sandbox/features/Lessons.h"
#include "sandbox/features/Mail.h"
#include "sandbox/features/Map.h"
#include "sandbox/features/People.h"
#include "sandbox/features/Troops.h"
#include "support/Stores.h"

namespace sandbox {
namespace {

using namespace std::chrono_literals;

constexpr std::int64_t kStartMs = 1'700'000'000'000;
constexpr int kCityId = 0;
constexpr std::int64_t kPlayerId = 7;
constexpr std::int64_t kPikeman = 4993;
constexpr std::int64_t kCrossbowman = 5008;
constexpr std::int64_t kKnight = 5007;
constexpr std::int64_t kBrannoch = 101;  // hall 4, at (12, 11)
constexpr std::int64_t kMirela = 106;    // of the Order of the Dawn, who raids the player
constexpr std::int64_t kGrimwald = 109;  // of the Northern Wind, who raids the player too
/// The world's least warning before a raid lands.
constexpr std::chrono::seconds kWarningTime{120};
constexpr std::int64_t kOrderOfTheDawn = 12;
constexpr std::int64_t kStoneWard = 43829103;
constexpr std::int64_t kWarBanner = 43829101;
constexpr int kMarchHourglass = 75;  // item id, one minute

// A place in world cells. A jar is ten cells wide, so jar 1 and cell 5 within it make 15.
struct Cell {
    int x;
    int y;
};
constexpr Cell kBrannochsCity{12, 11};
constexpr Cell kHome{15, 15};
constexpr Cell kRooksCity{10, 17};    // hall 2, the weakest neighbour
constexpr Cell kOdosCity{13, 18};     // hall 3, of no clan
constexpr Cell kSigrunsCity{34, 14};  // of the player's clan, the Iron Wolves
constexpr std::int64_t kIronWolves = 11;

// Id 0 stands for a garrison and -1 for a new march. The army gets four columns whatever the list
// holds: one past the list's end, or one with a count of zero, stays there without a unit. An
// entry's place in the list is its column id, which the fights' replays and reports name again as
// "ATTACKER_0", "ATTACKER_1" and so on.
pb::army::Army order(int id, std::vector<std::pair<std::int64_t, int>> columns) {
    pb::army::Army army;
    army.set_id(id);
    army.set_cityid(kCityId);
    for (int i = 0; i < 4; ++i) {
        pb::army::Column& column = *army.add_columns();
        column.set_id(i);
        if (i < static_cast<int>(columns.size()) && columns[i].second > 0) {
            pb::unit::Unit& unit = *column.add_unit();
            unit.set_unittypeid(columns[i].first);
            unit.set_count(columns[i].second);
            unit.set_level(1);
            unit.set_columnid(-1);
        }
    }
    return army;
}

/// As the attack window sends it: target type 0, whatever the target.
pb::army::Army attack(Cell target, std::vector<std::pair<std::int64_t, int>> columns,
                      cm::AttackType type = cm::AT_RESOURCES) {
    // The sandbox puts an id of its own in place of the -1. The first march of a new player gets
    // 1, a number that several tests below use directly.
    pb::army::Army army = order(-1, std::move(columns));
    pb::army::TargetData& data = *army.mutable_targetdata();
    data.set_wx(target.x);
    data.set_wy(target.y);
    data.set_attacktype(type);
    data.set_targettype(cm::TT_CITY);
    return army;
}

// The hours matter to a garrison, whose price in ore covers that interval.
proto::ArmyEdit_in edit(pb::army::Army army, int hours = 1) {
    proto::ArmyEdit_in request;
    request.set_cityid(kCityId);
    *request.mutable_army() = std::move(army);
    request.set_intervalinhours(hours);
    request.set_diamonds(0);
    return request;
}

/// What the replay shows left of each column at the end of a log: a stack loses each blow's damage rounded up, and
/// counts as many units as its hit points make.
std::map<std::string, int> leftInLog(const pb::fight::FightAnimationData& log) {
    // `hp` is what the whole stack has left and `hp1` what one unit has. Five units of 10 start
    // with 50; a blow of 12.3 takes 13 and leaves 37, which is 3.7 units and counts as 4.
    struct Stack {
        std::int64_t packId;
        double hp;
        double hp1;
    };
    std::map<std::string, Stack> stacks;
    for (const auto* columns : {&log.settings().attackercolumns(), &log.settings().defendercolumns()}) {
        for (const auto& column : *columns) {
            // One pack stands for the whole column, so each column in the settings needs a first
            // line with a pack in it.
            const auto& pack = column.lines(0).packs(0);
            stacks[column.id()] = {pack.id(), pack.hp(), pack.hp1()};
        }
    }
    for (const auto& round : log.rounds()) {
        for (const auto& hit : round.hits()) {
            for (const auto& blow : hit.hitpacks()) {
                // `at` throws on a column that the settings do not list, so a replay whose blows
                // go astray fails the test instead of being passed over.
                Stack& stack = stacks.at(blow.targetcolumnid());
                if (blow.targetfightpackid() == stack.packId) {
                    // A blow may exceed what is left. The stack stops at zero, since a negative
                    // rest would count as a negative number of units.
                    stack.hp = std::max(0.0, stack.hp - std::ceil(blow.damage()));
                }
            }
        }
    }
    std::map<std::string, int> left;
    for (const auto& [id, stack] : stacks) {
        // A wounded unit is still a unit, hence the rounding up.
        left[id] = static_cast<int>(std::ceil(stack.hp / stack.hp1));
    }
    return left;
}

/// The same, as a battle report's units, column by column: "ATTACKER_1" or "DEFENDER_1" for column 1.
std::map<std::string, int> leftInReport(const google::protobuf::RepeatedPtrField<pb::unit::Unit>& before,
                                        const google::protobuf::RepeatedPtrField<pb::unit::Unit>& after,
                                        const std::string& side) {
    std::map<std::string, int> left;
    // Columns that were wiped out are not sure to appear among the units afterwards. Entering each
    // column with zero first keeps them in the map, as `leftInLog` does, so that the two can be
    // compared as a whole.
    for (const auto& unit : before) {
        left[side + "_" + std::to_string(unit.columnid())] = 0;
    }
    for (const auto& unit : after) {
        // Adds instead of assigning, in case a column's units come in more than one entry.
        left[side + "_" + std::to_string(unit.columnid())] += unit.count();
    }
    return left;
}

/// A camp of the home jar, whose guards are five pikemen.
struct Camp {
    Cell cell;
    std::int64_t typeId;
    std::int64_t dropId;
};

// One player who has just logged in, on a server whose clock stands at `kStartMs` until a test
// advances it. Times in replies can therefore be compared exactly, down to the millisecond.
class ArmiesTest : public testing::Test {
protected:
    ArmiesTest() { game.logIn(); }

    // Takes the first camp that the home jar lists and swaps its guards for five pikemen of level
    // 1, so that an attack by ten or more troops wins. The guards belong to the camp's type in the
    // world's data, so other camps of that type change with it. Call it before the army sets out
    // or at least before it arrives.
    Camp weakCamp() {
        proto::GetJarData_in request;
        request.set_x(1);
        request.set_y(1);
        const auto jar = ask<proto::GetJarData_out>(std::move(request));
        for (const cm::Location& place : jar.locations()) {
            if (place.targettype() == cm::TT_EXT) {
                // A place comes as a jar and a cell within it, while orders name world cells: jar
                // 1 and cell 4 make 14.
                Camp camp{{place.zonex() * 10 + place.inzonex(), place.zoney() * 10 + place.inzoney()},
                          place.citytypeid(),
                          0};
                server.with([&](Realm& realm) {
                    // The lookup's result is dereferenced unchecked, so the type that the map
                    // names must be in the world's data.
                    auto& type = *findById(*realm.world().data.mutable_towertype(), camp.typeId);
                    type.mutable_mobs()->clear_columns();
                    auto& unit = *type.mutable_mobs()->add_columns()->add_unit();
                    unit.set_unittypeid(kPikeman);
                    unit.set_count(5);
                    unit.set_level(1);
                    camp.dropId = type.dropid();
                });
                return camp;
            }
        }
        // Reported as a failure without ending the test, because a function that returns a value
        // cannot use a fatal assertion. The caller goes on with a camp of zeros.
        ADD_FAILURE() << "the home jar has no camp";
        return {};
    }

    // An emptied stack stays in the map with a count of 0, and tests check for such pairs. The map
    // is sorted by type id, so pikemen (4993) come before knights (5007) and crossbowmen (5008)
    // wherever a test lists all the elements.
    std::map<std::int64_t, int> reserve() {
        std::map<std::int64_t, int> counts;
        server.with([&](Realm& realm) {
            for (const auto& stack : realm.city().reserve()) {
                counts[stack.unittypeid()] = stack.count();
            }
        });
        return counts;
    }

    // A resource without an account counts as 0, the same as an empty one.
    std::int64_t amount(cm::Resource resource) {
        std::int64_t count = 0;
        server.with([&](Realm& realm) {
            for (const auto& account : realm.city().accounts()) {
                count += account.resource() == resource ? account.count() : 0;
            }
        });
        return count;
    }

    /// The next push of that kind, past the echoes.
    template <class Task>
    std::pair<Task, proto::Update> push(proto::MessageIds id) {
        // Frames that do not match are read and dropped, so pushes have to be asked for in the
        // order in which they arrive. Ten frames bound the search, and a push that does not come
        // is then a failure and not an endless loop.
        for (int frames = 0; frames < 10; ++frames) {
            const Frame frame = game.receive();
            proto::Notification_out envelope;
            // A push is wrapped twice: the frame says that it is a notification, and the envelope
            // says which one. The envelope's `data` is the task in serialised form, and its
            // `update` is the change of state that goes with it.
            if (frame.operation.id == proto::Notification && envelope.ParseFromString(frame.payload) &&
                envelope.message() == id) {
                Task task;
                EXPECT_TRUE(task.ParseFromString(envelope.data()));
                return {task, envelope.update()};
            }
        }
        ADD_FAILURE() << "no push " << proto::MessageIds_Name(id);
        return {};
    }

    /// The reply, past the pushes that came before it.
    template <class Out, class In>
    Out ask(In&& request) {
        // The request is handed on as a temporary, so a test that asks the same thing twice passes
        // a copy, such as `proto::ArmyRelease_in(release)`, and moves the original the last time.
        return game.askPastPushes<Out>(std::forward<In>(request));
    }

    // Declared before the peer, which is connected to it: the server is made first and destroyed
    // last.
    Sandbox server{{.clock = stoppedAt(kStartMs)}};
    Peer game{server};
};

// Follows one army through its whole life: order, march, fight, way home, opening of the chest and
// release. Each stage is checked against the one before, so the troops that end up in the reserve
// are those that the replay showed standing.
TEST_F(ArmiesTest, AMarchFightsAtItsTimeComesHomeWithLootAndLossesAndIsReleased) {
    const Camp camp = weakCamp();
    // A camp that could be captured would be, instead of giving its drop box.
    server.with([&](Realm& realm) {
        findById(*realm.world().data.mutable_towertype(), camp.typeId)->set_canbecaptured(false);
    });
    const auto sent = ask<proto::ArmyEdit_out>(edit(attack(camp.cell, {{kCrossbowman, 10}, {kPikeman, 20}})));
    ASSERT_EQ(sent.code(), cm::OK);
    ASSERT_EQ(sent.update().armies_size(), 1);
    ASSERT_EQ(sent.update().armies(0).type(), cm::ADD);
    const pb::army::Army army = sent.update().armies(0).army(0);
    EXPECT_EQ(army.id(), 1);
    EXPECT_EQ(army.targetdata().targettype(), cm::TT_EXT);
    EXPECT_EQ(army.targetdata().towertypeid(), camp.typeId);
    // The path is the straight line at three seconds a cell, cut to whole seconds and never under
    // ten. From (12, 11) to (15, 15) it would be 5 cells and 15 seconds; 3 cells would make 9 and
    // be raised to 10.
    const double cells = std::hypot(camp.cell.x - kHome.x, camp.cell.y - kHome.y);
    const std::int64_t pathMs = std::max<std::int64_t>(static_cast<std::int64_t>(cells * 3), 10) * 1000;
    EXPECT_EQ(army.pathtime(), pathMs);
    EXPECT_EQ(army.attacktime(), kStartMs + pathMs);
    EXPECT_LT(army.blocktime(), army.attacktime());
    EXPECT_FALSE(army.attackftid().empty());
    // The order took the whole reserve of 20 pikemen and 10 crossbowmen, and both stacks stay
    // behind empty. Other stacks may be there too, hence the superset.
    EXPECT_THAT(reserve(), testing::IsSupersetOf({std::pair{kPikeman, 0}, std::pair{kCrossbowman, 0}}));
    ASSERT_EQ(sent.update().cities_size(), 1);
    EXPECT_EQ(sent.update().cities(0).city().reserve_size(), 2);

    // The clock moves by exactly the path time, which brings it to the attack time and no further.
    server.advance(std::chrono::milliseconds(pathMs));
    const auto [fight, afterFight] = push<proto::FightEnd_ntfc_task>(proto::FightEnd_ntfc);
    EXPECT_EQ(fight.status(), cm::WINNER);
    EXPECT_EQ(fight.role(), pb::fight::ATTACKER);
    EXPECT_EQ(fight.task().armyid(), 1);
    // The way home takes as long as the way out, so the army is back two paths after the start.
    EXPECT_EQ(fight.arrivetime(), kStartMs + 2 * pathMs);
    EXPECT_FALSE(fight.dllog().empty()) << "its letter offers the replay";
    ASSERT_EQ(afterFight.armies_size(), 1);
    const pb::army::Army returning = afterFight.armies(0).army(0);
    // The march home carries the fight's id, which also marks the army as returning.
    EXPECT_EQ(returning.returnftid(), fight.ftid());
    ASSERT_EQ(returning.loot_size(), 1);
    EXPECT_EQ(returning.loot(0).type(), cm::OT_DROPBOX);
    EXPECT_EQ(returning.loot(0).spec(), camp.dropId);
    const std::string foughtId = std::to_string(fight.task().id());
    std::map<std::string, int> left;
    // The replay is read inside `with`, and the count is carried out in `left`. A fatal assertion
    // in the lambda ends the lambda alone; `left` would then stay empty and the checks below would
    // fail in turn.
    server.with([&](Realm& realm) {
        const pb::fight::FightAnimationData* log = foughtLog(realm, foughtId);
        ASSERT_NE(log, nullptr) << "the report's replay";
        EXPECT_EQ(log->settings().attackercolumns_size(), 2);
        EXPECT_EQ(log->settings().deltaattackerstrength(), 0) << "a camp brings no valor";
        EXPECT_EQ(log->settings().walldefensestat(), 0) << "nor has it walls";
        left = leftInLog(*log);
    });
    EXPECT_EQ(left["DEFENDER_0"], 0);
    EXPECT_EQ(returning.columns(0).unit(0).count(), left["ATTACKER_0"]);
    EXPECT_EQ(returning.columns(1).unit(0).count(), left["ATTACKER_1"]);
    // Column 0 held the crossbowmen and column 1 the pikemen. The counts are kept by type because
    // the reserve, checked at the end, knows no columns.
    const std::map<std::int64_t, int> leftByType{{kCrossbowman, left["ATTACKER_0"]}, {kPikeman, left["ATTACKER_1"]}};

    proto::ArmyRelease_in release;
    release.set_armyid(1);
    release.set_cityid(kCityId);
    // An army cannot be dissolved while it is still on its way home.
    EXPECT_EQ(ask<proto::ArmyRelease_out>(proto::ArmyRelease_in(release)).code(), cm::ARMY_ON_THE_WAY);

    server.advance(std::chrono::milliseconds(pathMs));
    const auto [home, afterReturn] = push<proto::ArmyBack_ntfc_task>(proto::ArmyBack_ntfc);
    EXPECT_EQ(home.armyid(), 1);
    EXPECT_TRUE(afterReturn.armies(0).army(0).back());
    // It is home now, but a closed chest still bars the release. The refusal names the chest, so
    // the order of the next steps is fixed: open first, release afterwards.
    EXPECT_EQ(ask<proto::ArmyRelease_out>(proto::ArmyRelease_in(release)).code(), cm::DROPBOX);

    proto::ArmyGetDropItem_in open;
    open.set_index(0);
    open.set_armyid(1);
    open.set_cityid(kCityId);
    // The chest holds 125 (halfway between 50 and 200); the stores have room for 25 of it.
    std::map<cm::Resource, std::int64_t> room;
    // Each store but the diamonds is filled up to 25 below its capacity. The test cannot know
    // which resource the chest will hold, so all of them have to be short of room.
    server.with([&](Realm& realm) {
        for (cm::Account& account : *realm.city().mutable_accounts()) {
            if (account.resource() != cm::DIAMOND) {
                room[account.resource()] = capacityOf(realm, account.resource());
                account.set_count(room[account.resource()] - 25);
            }
        }
    });
    const auto opened = ask<proto::ArmyGetDropItem_out>(proto::ArmyGetDropItem_in(open));
    ASSERT_EQ(opened.code(), cm::OK);
    ASSERT_EQ(opened.robdata_size(), 1);
    EXPECT_EQ(opened.robdata(0).type(), cm::OT_RESOURCE);
    // Which resource was drawn is read from the reply, and the rest of the checks follow it. Of
    // the 125 found, 25 went into the store and 100 wait in the army.
    const auto found = static_cast<cm::Resource>(opened.robdata(0).spec());
    ASSERT_TRUE(room.contains(found));
    EXPECT_EQ(opened.robdata(0).stealvalue(), 25) << "what the stores received, and no more";
    EXPECT_EQ(amount(found), room[found]) << "the stores receive the chest as it opens";
    ASSERT_EQ(opened.update().armies_size(), 1);
    const auto& kept = opened.update().armies(0).army(0).loot();
    ASSERT_EQ(kept.size(), 1) << "the chest has left the loot";
    EXPECT_EQ(kept[0].type(), cm::OT_RESOURCE);
    EXPECT_EQ(kept[0].spec(), found);
    EXPECT_EQ(kept[0].stealvalue(), 100) << "what the stores could not hold waits in the army";
    // The entry at index 0 is a plain resource by now, so there is no box left to open.
    EXPECT_EQ(ask<proto::ArmyGetDropItem_out>(std::move(open)).code(), cm::NOTABOX);

    // A resource that waits in the loot does not bar the release as the chest did. The army is
    // removed and its survivors join the reserve.
    const auto released = ask<proto::ArmyRelease_out>(std::move(release));
    ASSERT_EQ(released.code(), cm::OK);
    EXPECT_EQ(released.update().armies(0).type(), cm::REMOVE);
    EXPECT_THAT(reserve(), testing::IsSupersetOf({std::pair{kPikeman, leftByType.at(kPikeman)},
                                                  std::pair{kCrossbowman, leftByType.at(kCrossbowman)}}));
    server.with([](Realm& realm) { EXPECT_EQ(realm.city().attackarmies_size(), 0); });
}

// Sends as many pikemen as the hall's limit allows, so that it tells whether a beginner can win a
// first fight against another player within the rules.
TEST_F(ArmiesTest, ANewPlayersFullAttackWithinTheLimitBeatsTheWeakestNeighbour) {
    int most = 0;
    server.with([&](Realm& realm) {
        const pb::unit::UnitType& pikeman = troopTypeOf(realm, kPikeman);
        const std::int64_t price = troopStatOf(realm, pikeman, troopLevelOf(realm, pikeman), pb::statvalue::ATTACK1000);
        // The limit is a sum of costs and not of heads: divided by one pikeman's price and rounded
        // down, it gives the greatest number that still fits.
        most = static_cast<int>(hallStatOf(realm, pb::statvalue::LIMIT_ATTACK_ARMY_COST) / price);
    });
    // The starting reserve holds 20 pikemen. If the limit allowed more, the order would be refused
    // for want of troops and the test would no longer be about the limit.
    ASSERT_LE(most, 20) << "no more than the reserve holds";
    const auto sent = ask<proto::ArmyEdit_out>(edit(attack(kRooksCity, {{kPikeman, most}})));
    ASSERT_EQ(sent.code(), cm::OK);
    proto::GetGuestCity_in look;
    look.set_x(kRooksCity.x);
    look.set_y(kRooksCity.y);
    // The id -1 leaves the place to decide whose city is meant.
    look.set_userid(-1);
    // The promise is read before the army arrives, since the fight itself changes the figures that
    // it rests on. The army is already on its way, which makes no difference to it.
    const std::int64_t promised = ask<proto::GetGuestCity_out>(std::move(look)).city().deltastrengthifwin();
    ASSERT_GT(promised, 0);
    // The figures from before the fight, because the push carries the new totals and not the gains
    // alone.
    const std::int64_t valor = server.with([](Realm& realm) { return realm.user().strength(); });
    const std::int64_t souls = server.with([](Realm& realm) { return realm.user().spirits(); });

    server.advance(std::chrono::milliseconds(sent.update().armies(0).army(0).pathtime()));
    const auto [report, update] = push<proto::FightEnd_ntfc_task>(proto::FightEnd_ntfc);
    EXPECT_EQ(report.status(), cm::WINNER);
    // Valor is one figure: the guest city's promise, the report's, the replay's and the player's own.
    EXPECT_EQ(report.deltaattackerstrength(), promised);
    EXPECT_LT(report.deltadefenderstrength(), 0);
    const std::string ftId = std::to_string(report.task().id());
    EXPECT_EQ(server.with([&](Realm& realm) { return foughtLog(realm, ftId)->settings().deltaattackerstrength(); }),
              promised);
    EXPECT_EQ(update.user().strength(), valor + promised);
    EXPECT_EQ(server.with([](Realm& realm) { return realm.user().strength(); }), valor + promised);
    // The winner gathers souls, which raise ranks: the report's, the replay's and the player's own.
    EXPECT_GT(report.attackerspirits(), 0);
    EXPECT_EQ(report.defenderspirits(), 0);
    EXPECT_EQ(server.with([&](Realm& realm) { return foughtLog(realm, ftId)->settings().attackerspirits(); }),
              report.attackerspirits());
    EXPECT_EQ(update.user().spirits(), souls + report.attackerspirits());

    // The replay counts the loot that the report lists.
    const auto log = server.with([&](Realm& realm) { return *foughtLog(realm, ftId); });
    // Both lists are summed by resource, as the same one may come in several entries. What is
    // compared is the total and not how it was split.
    std::map<int, std::int64_t> reported;
    std::map<int, std::int64_t> replayed;
    for (const cm::RobData& taken : report.loot()) {
        reported[taken.spec()] += taken.stealvalue();
    }
    // The loot stands in the replay's last round, after the rounds of blows.
    for (const cm::RobData& taken : log.rounds(log.rounds_size() - 1).townresources()) {
        replayed[taken.spec()] += taken.stealvalue();
    }
    // Two empty maps would be equal too, so something must have been taken for the comparison to
    // mean anything.
    EXPECT_FALSE(reported.empty());
    EXPECT_EQ(replayed, reported);
}

// The camp keeps its own guards here, unlike in `weakCamp`, so the outcome is not fixed
// beforehand. The checks are written to hold for a victory, a defeat and a draw alike.
TEST_F(ArmiesTest, AFightRunsRoundsUntilOneSideIsGoneAndTheReportTellsWhatTheReplayShows) {
    proto::GetJarData_in request;
    request.set_x(1);
    request.set_y(1);
    std::optional<Cell> camp;
    const auto jar = ask<proto::GetJarData_out>(std::move(request));
    for (const cm::Location& place : jar.locations()) {
        // The first camp on the list is taken and the later ones are passed over.
        if (place.targettype() == cm::TT_EXT && !camp) {
            camp = Cell{place.zonex() * 10 + place.inzonex(), place.zoney() * 10 + place.inzoney()};
        }
    }
    ASSERT_TRUE(camp);
    const auto sent = ask<proto::ArmyEdit_out>(edit(attack(*camp, {{kCrossbowman, 10}, {kPikeman, 20}})));
    ASSERT_EQ(sent.code(), cm::OK);
    server.advance(std::chrono::milliseconds(sent.update().armies(0).army(0).pathtime()));
    const auto [report, update] = push<proto::FightEnd_ntfc_task>(proto::FightEnd_ntfc);
    const std::string ftId = std::to_string(report.task().id());
    const auto log = server.with([&](Realm& realm) { return *foughtLog(realm, ftId); });

    EXPECT_GT(log.rounds_size(), 2) << "more than one round of blows, and the loot";
    const std::map<std::string, int> left = leftInLog(log);
    std::map<std::string, int> attackers;
    std::map<std::string, int> defenders;
    // Splits the replay's columns by the prefix of their ids; a column that is not an attacker's
    // counts as a defender's.
    for (const auto& [id, count] : left) {
        (id.starts_with("ATTACKER") ? attackers : defenders)[id] = count;
    }
    // Whole maps are compared, so a column that only one of the two tells of fails as well as a
    // wrong count. The player attacked, which makes "my side" the attacker's.
    EXPECT_EQ(leftInReport(report.mysidebefore(), report.mysideafter(), "ATTACKER"), attackers);
    EXPECT_EQ(leftInReport(report.opositesidebefore(), report.opositesideafter(), "DEFENDER"), defenders);
    const auto anyLeft = [](const std::map<std::string, int>& side) {
        return std::any_of(side.begin(), side.end(), [](const auto& column) { return column.second > 0; });
    };
    // The attacker wins only when no defender is left; otherwise both stand after the last round, or the attacker
    // has fallen.
    EXPECT_EQ(report.status() == cm::WINNER || report.status() == cm::WINNER_CAMP_CAPTURED, !anyLeft(defenders));
    // With troops on both sides the fight must have run to its limit: 1 + 10 + 1 = 12 rounds. If
    // one side fell, it may have ended sooner and nothing is asked.
    if (anyLeft(defenders) && anyLeft(attackers)) {
        EXPECT_EQ(log.rounds_size(), 12) << "the line-up, ten rounds of blows, and the loot";
    }
    // A draw names nobody as the winner, just as a defeat by a camp does: both read 0.
    EXPECT_EQ(log.settings().winneruserid(), anyLeft(defenders) ? 0 : kPlayerId);
}

// The same weak camp as in the first test, but left open to capture, so that even a plain attack
// takes it.
TEST_F(ArmiesTest, ACapturedCampIsHeldUntilItsTime) {
    const Camp camp = weakCamp();
    // The map's attack at a camp is a plain one.
    const auto sent = ask<proto::ArmyEdit_out>(edit(attack(camp.cell, {{kPikeman, 20}, {kCrossbowman, 10}})));
    ASSERT_EQ(sent.code(), cm::OK);
    server.advance(std::chrono::milliseconds(sent.update().armies(0).army(0).pathtime()));
    const auto [fight, update] = push<proto::FightEnd_ntfc_task>(proto::FightEnd_ntfc);
    EXPECT_EQ(fight.status(), cm::WINNER_CAMP_CAPTURED);
    ASSERT_EQ(update.towers_size(), 1);
    EXPECT_EQ(update.towers(0).tower().towertypeid(), camp.typeId);
    // A held camp is known by the id made from its cell. Later orders for its garrison name it by
    // that id.
    EXPECT_EQ(update.towers(0).tower().id(), sandbox::cellId(camp.cell.x, camp.cell.y));
    EXPECT_EQ(update.towers(0).tower().altar().x(), camp.cell.x) << "the altar stands on the camp";
    EXPECT_EQ(update.towers(0).tower().altar().y(), camp.cell.y);
    EXPECT_GT(update.towers(0).tower().altar().id(), 0);
    // The capture reward that the target finder shows for the camp: the chest of its drop.
    const auto& loot = update.armies(0).army(0).loot();
    ASSERT_EQ(loot.size(), 1);
    EXPECT_EQ(loot[0].type(), cm::OT_DROPBOX);
    EXPECT_EQ(loot[0].spec(), camp.dropId);

    EXPECT_EQ(ask<proto::GetTowersInfo_out>(proto::GetTowersInfo_in()).towers_size(), 1);
    // The camp was taken at the clock's present time, so a day later its time is just up and the
    // list is empty again.
    server.advance(24h);
    EXPECT_EQ(ask<proto::GetTowersInfo_out>(proto::GetTowersInfo_in()).towers_size(), 0);
}

// A garrison for a held camp is an order with id 0, like one for the city; the `extid` set on the
// request is what sends it to the camp. The test saves one, replaces it and lets the camp's time
// run out, following the reserve at each step.
TEST_F(ArmiesTest, AHeldCampTakesAGarrisonThatComesHomeWhenTheCampIsLetGo) {
    const Camp camp = weakCamp();
    const std::int64_t campId = sandbox::cellId(camp.cell.x, camp.cell.y);
    proto::ArmyEdit_in garrison = edit(order(0, {{kPikeman, 4}, {kCrossbowman, 2}}), 24);
    garrison.set_extid(campId);
    // A copy goes out here because the same order is sent again once the camp is held.
    EXPECT_EQ(ask<proto::ArmyEdit_out>(proto::ArmyEdit_in(garrison)).code(), cm::CB_TOWERNOTFIND) << "not held yet";

    const auto sent =
        ask<proto::ArmyEdit_out>(edit(attack(camp.cell, {{kPikeman, 10}, {kCrossbowman, 5}}, cm::AT_CAPTURE)));
    ASSERT_EQ(sent.code(), cm::OK);
    const std::int64_t pathMs = sent.update().armies(0).army(0).pathtime();
    server.advance(std::chrono::milliseconds(pathMs));
    // The camp must be captured, not merely beaten, or there would be nothing to hold.
    ASSERT_EQ(push<proto::FightEnd_ntfc_task>(proto::FightEnd_ntfc).first.status(), cm::WINNER_CAMP_CAPTURED);

    const std::int64_t ore = amount(cm::ORE);
    const auto saved = ask<proto::ArmyEdit_out>(proto::ArmyEdit_in(garrison));
    ASSERT_EQ(saved.code(), cm::OK);
    // Four pikemen at 2 ore and two crossbowmen at 3 make 14 for the 24 hours.
    EXPECT_EQ(amount(cm::ORE), ore - (4 * 2 + 2 * 3));
    ASSERT_EQ(saved.update().armies_size(), 1);
    EXPECT_EQ(saved.update().armies(0).type(), cm::ADD);
    const pb::army::Army standing = saved.update().armies(0).army(0);
    EXPECT_EQ(standing.towerid(), campId);
    // The march that took the camp has id 1 and is still in the list, so the garrison cannot share
    // its id.
    EXPECT_GT(standing.id(), 1) << "an army of its own, beside the march";
    EXPECT_EQ(standing.targetdata().wx(), camp.cell.x);
    EXPECT_EQ(standing.targetdata().towertypeid(), camp.typeId);
    EXPECT_EQ(standing.columns(1).unit(0).count(), 2);
    // 20 pikemen less 10 on the march and 4 in the camp leave 6; 10 crossbowmen less 5 and 2 leave
    // 3.
    EXPECT_THAT(reserve(), testing::IsSupersetOf({std::pair{kPikeman, 6}, std::pair{kCrossbowman, 3}}));

    // A second order replaces the first, whose troops come back; it does not count as a march.
    garrison = edit(order(0, {{kPikeman, 8}}), 24);
    // The request was made anew, so the camp's id has to be set again; without it the order would
    // be for the city's own garrison.
    garrison.set_extid(campId);
    const auto again = ask<proto::ArmyEdit_out>(proto::ArmyEdit_in(garrison));
    ASSERT_EQ(again.code(), cm::OK);
    EXPECT_EQ(again.update().armies(0).type(), cm::CHANGE);
    EXPECT_EQ(again.update().armies(0).army(0).id(), standing.id());
    // The first garrison comes back before the second leaves: 6 + 4 - 8 = 2 pikemen and 3 + 2 = 5
    // crossbowmen.
    EXPECT_THAT(reserve(), testing::IsSupersetOf({std::pair{kPikeman, 2}, std::pair{kCrossbowman, 5}}));
    // The hall allows two marches. One is still on its way home and this is the second, so a
    // garrison that counted as a march would have it refused.
    EXPECT_EQ(ask<proto::ArmyEdit_out>(edit(attack(camp.cell, {{kCrossbowman, 1}}))).code(), cm::OK);

    server.advance(24h);
    // The camp's end must take its garrison off the list of armies as well, as an army with a
    // tower's id would otherwise stand in a camp that nobody holds.
    server.with([&](Realm& realm) {
        EXPECT_TRUE(realm.city().owned().empty());
        EXPECT_EQ(std::count_if(realm.city().attackarmies().begin(), realm.city().attackarmies().end(),
                                [](const pb::army::Army& army) { return army.towerid() != 0; }),
                  0);
    });
    // The 2 in reserve and the 8 from the camp make 10. The rest of the pikemen are still with the
    // march that took it, which has not been released.
    EXPECT_THAT(reserve(), testing::Contains(std::pair{kPikeman, 10})) << "the garrison came home with the camp";
}

// The capture order at a player's city makes a spot there instead of taking the place over, and
// the spot has an end of its own.
TEST_F(ArmiesTest, ASpotInANeighboursCityIsHeldForADay) {
    // Without a hall, nobody guards the city.
    server.with([](Realm& realm) { personAt(realm, kOdosCity.x, kOdosCity.y)->mutable_sud_()->set_thlevel(0); });
    const auto sent = ask<proto::ArmyEdit_out>(edit(attack(kOdosCity, {{kPikeman, 5}}, cm::AT_CAPTURE)));
    ASSERT_EQ(sent.code(), cm::OK);
    const std::int64_t pathMs = sent.update().armies(0).army(0).pathtime();
    server.advance(std::chrono::milliseconds(pathMs));
    const auto [fight, update] = push<proto::FightEnd_ntfc_task>(proto::FightEnd_ntfc);
    ASSERT_EQ(fight.status(), cm::WINNER_SPOT_MADE);
    ASSERT_EQ(update.spots_size(), 1);
    // The day, 86'400'000 milliseconds, counts from the army's arrival and not from the order.
    EXPECT_EQ(update.spots(0).spot().spot().cooldowntill(), kStartMs + pathMs + 86'400'000);
    EXPECT_EQ(ask<proto::GetTowersInfo_out>(proto::GetTowersInfo_in()).spots_size(), 1);

    // The clock stands at the arrival, so this step ends exactly when the spot does.
    server.advance(24h);
    EXPECT_EQ(ask<proto::GetTowersInfo_out>(proto::GetTowersInfo_in()).spots_size(), 0);
}

TEST_F(ArmiesTest, ACalledBackMarchTurnsRoundAndAnHourglassBringsItHome) {
    const Camp camp = weakCamp();
    const auto sent = ask<proto::ArmyEdit_out>(edit(attack(camp.cell, {{kPikeman, 5}})));
    ASSERT_EQ(sent.code(), cm::OK);
    // Four seconds are less than the shortest path of ten, so the army is still on its way out
    // wherever the camp lies.
    server.advance(4s);

    proto::ArmyBack_in back;
    back.set_armyid(1);
    back.set_cityid(kCityId);
    const auto turned = ask<proto::ArmyBack_out>(proto::ArmyBack_in(back));
    ASSERT_EQ(turned.code(), cm::OK);
    const pb::army::Army returning = turned.update().armies(0).army(0);
    EXPECT_FALSE(returning.returnftid().empty());
    // It has been out for 4 seconds and needs the same 4 to come back, so it is home at 8. The way
    // home is told by its start and its length, not by an arrival time.
    EXPECT_EQ(returning.attacktime() + returning.pathtime(), kStartMs + 8'000);
    // An army that has already turned cannot be turned again.
    EXPECT_EQ(ask<proto::ArmyBack_out>(std::move(back)).code(), cm::ARMY_ON_THE_WAY);

    proto::ItemsUse_in use;
    use.add_items(kMarchHourglass);
    use.set_subject(cm::OT_ARMY);
    use.set_cmdid(go::ICI_SPEEDUP);
    // For an army the item's target is the army's id, here the first march.
    use.set_spec(1);
    use.set_diamonds(0);
    const auto sped = ask<proto::ItemsUse_out>(std::move(use));
    ASSERT_EQ(sped.code(), cm::OK);
    // One of five hourglasses is gone. Its minute is more than the 4 seconds that were left, so
    // the army is due at once.
    EXPECT_EQ(sped.update().items(0).item().count(), 4);
    // The arrival is handled as the clock moves, so a single millisecond is enough to bring the
    // push.
    server.advance(1ms);
    const auto [home, update] = push<proto::ArmyBack_ntfc_task>(proto::ArmyBack_ntfc);
    // It came home without having fought, and the push has to tell that apart from a return after
    // a battle.
    EXPECT_FALSE(home.afterfight());
    EXPECT_TRUE(update.armies(0).army(0).back());
}

TEST_F(ArmiesTest, TheLastQuarterOfAMarchCannotBeSpedUp) {
    const auto sent = ask<proto::ArmyEdit_out>(edit(attack(kOdosCity, {{kPikeman, 5}})));
    ASSERT_EQ(sent.code(), cm::OK);
    // Four fifths of the path is past the three quarters up to which a march can be hurried. On a
    // path of 10 seconds that is 8, with 2 to go.
    server.advance(std::chrono::milliseconds(sent.update().armies(0).army(0).pathtime() * 4 / 5));
    proto::ItemsUse_in use;
    use.add_items(kMarchHourglass);
    use.set_subject(cm::OT_ARMY);
    use.set_cmdid(go::ICI_SPEEDUP);
    use.set_spec(1);
    EXPECT_EQ(ask<proto::ItemsUse_out>(std::move(use)).code(), cm::ARMY_SPEEDUP_FORBIDEN);
}

// Each case names what is wrong, how the realm is prepared for it and the code that is expected.
// Apart from the code, the city and the user must be the same afterwards down to the byte, so a
// refusal may not have taken troops, ore or boosters first.
TEST_F(ArmiesTest, AnOrderThatCannotBeMetIsRefusedAndChangesNothing) {
    struct Case {
        const char* what;
        std::function<void(Realm&)> arrange;
        pb::army::Army army;
        cm::ErrorCodes code;
    };
    // The troops of these two orders are fine, so the booster alone is the reason for the refusal.
    pb::army::Army withBanner = attack(kOdosCity, {{kPikeman, 5}});
    auto* banner = withBanner.add_inventory_items();
    banner->set_item_type_id(kWarBanner);
    banner->set_count(2);  // of at most 1
    pb::army::Army withWard = attack(kOdosCity, {{kPikeman, 5}});
    withWard.add_inventory_items()->set_item_type_id(kStoneWard);
    withWard.mutable_inventory_items(0)->set_count(1);
    // Two marches are put into the city directly, which is as many as the hall allows and saves
    // sending them.
    const auto twoMarches = [](Realm& realm) {
        for (int id = 1; id <= 2; ++id) {
            auto& march = *realm.city().add_attackarmies();
            march.set_id(id);
            march.set_cityid(kCityId);
        }
    };
    // The first stack is the pikemen. With 1000 of them the order for 600 is covered by the
    // reserve, and the cost limit is what stops it.
    const auto manyPikemen = [](Realm& realm) { realm.city().mutable_reserve(0)->set_count(1000); };
    const Case cases[] = {
        {"as many armies away as the hall allows", twoMarches, attack(kOdosCity, {{kPikeman, 5}}), cm::MAX_ARMY},
        {"more units than the reserve holds", {}, attack(kOdosCity, {{kPikeman, 21}}), cm::INCORRECTUNITS},
        {"a unit type of nobody", {}, attack(kOdosCity, {{12345, 1}}), cm::INCORRECTUNITS},
        {"no units", {}, attack(kOdosCity, {}), cm::INCORRECTUNITS},
        {"two stacks of one type beyond the reserve",
         {},
         attack(kOdosCity, {{kPikeman, 15}, {kPikeman, 15}}),
         cm::INCORRECTUNITS},
        {"nothing on the cell", {}, attack({14, 10}, {{kPikeman, 5}}), cm::WRONG_TARGET_LOCATION},
        {"a shielded city", {}, attack({18, 12}, {{kPikeman, 5}}), cm::UNDER_SHIELD},
        {"a clan mate's city", {}, attack(kSigrunsCity, {{kPikeman, 5}}), cm::SAME_GUILD},
        {"above the cost limit against a player", manyPikemen, attack(kOdosCity, {{kPikeman, 600}}), cm::LIMIT_COST},
        {"more boosters than an army may carry", {}, withBanner, cm::LOW_ITEMS},
        {"a garrison's booster", {}, withWard, cm::LOW_ITEMS},
        {"an army that exists",
         {},
         [] {
             auto army = attack(kOdosCity, {{kPikeman, 5}});
             army.set_id(3);
             return army;
         }(),
         cm::ARMY_WRONG_ID},
    };
    // Each case gets a sandbox and a peer of its own, since `arrange` changes the realm and the
    // next case has to start from a new player.
    for (const Case& each : cases) {
        SCOPED_TRACE(each.what);
        Sandbox fresh({.clock = stoppedAt(kStartMs)});
        Peer peer(fresh);
        peer.logIn();
        // A case without preparations leaves the function empty, and calling an empty one would
        // throw.
        if (each.arrange) {
            fresh.with(each.arrange);
        }
        // City and user are taken in serialised form, which covers their fields without listing
        // them.
        const auto state = [&] {
            std::tuple<std::string, std::string, int> now;
            fresh.with([&](Realm& realm) {
                now = {realm.city().SerializeAsString(), realm.user().SerializeAsString(), 0};
            });
            return now;
        };
        const auto before = state();
        EXPECT_EQ(peer.ask<proto::ArmyEdit_out>(edit(each.army)).code(), each.code);
        EXPECT_EQ(state(), before);
    }
}

// A new garrison is drawn from the reserve and the old garrison together. 20 crossbowmen and 35
// pikemen are more than the reserve alone holds, so the order works because the troops on duty are
// given back first.
TEST_F(ArmiesTest, AGarrisonCostsTheOreOfItsTroopsAndGivesBackTheOneBefore) {
    // 10 crossbowmen, 30 pikemen and 4 knights stand in the garrison; 20 pikemen and 10 crossbowmen in reserve.
    pb::army::Army garrison = order(0, {{kCrossbowman, 20}, {kPikeman, 35}, {kKnight, 4}});
    garrison.add_inventory_items()->set_item_type_id(kStoneWard);
    garrison.mutable_inventory_items(0)->set_count(1);
    // No order runs whose time left would pay for part of it, and no raid comes through the day to kill its troops.
    server.with([](Realm& realm) {
        realm.city().mutable_defencearmy()->clear_defenceprice();
        realm.city().set_colldowntill(kStartMs + 48 * 3'600'000);
    });
    const std::int64_t ore = amount(cm::ORE);
    const auto saved = ask<proto::ArmyEdit_out>(edit(garrison, 24));
    ASSERT_EQ(saved.code(), cm::OK);
    // 20 x 3 + 35 x 2 + 4 x 6 ore for 24 hours.
    EXPECT_EQ(amount(cm::ORE), ore - 154);
    // Pikemen: 20 + 30 - 35 = 15. Crossbowmen: 10 + 10 - 20 = 0. Knights: 4 stood there and 4
    // stand there again, which leaves an empty stack.
    EXPECT_THAT(reserve(),
                testing::ElementsAre(std::pair{kPikeman, 15}, std::pair{kKnight, 0}, std::pair{kCrossbowman, 0}));
    const go::City& change = saved.update().cities(0).city();
    // The order's start, length and sum are kept with the garrison, because the time that is left
    // of it counts towards the price of the next one.
    EXPECT_EQ(change.defencearmy().defenceprice().starttime(), kStartMs);
    EXPECT_EQ(change.defencearmy().defenceprice().interval(), 24);
    EXPECT_EQ(change.defencearmy().defenceprice().summ(), 154);
    ASSERT_EQ(change.defencearmy().inventory_items_size(), 1);
    EXPECT_EQ(saved.update().items(0).item().itemtypeid(), kStoneWard);

    // There are 50 pikemen in all, in reserve and garrison, so 51 is one too many.
    EXPECT_EQ(ask<proto::ArmyEdit_out>(edit(order(0, {{kPikeman, 51}}), 24)).code(), cm::INCORRECTUNITS);
    server.with([](Realm& realm) { realm.city().mutable_accounts(1)->set_count(10); });
    // Once the day has run out, other troops pay for themselves; before, its time left would pay for them.
    server.advance(std::chrono::hours(24));
    // Fifty pikemen cost 50 * 2 = 100 ore, and 10 is what the account was left with.
    EXPECT_EQ(ask<proto::ArmyEdit_out>(edit(order(0, {{kPikeman, 50}}), 24)).code(), cm::CB_NOTENOUGHTRESOURCES);

    // The stack of a type that serves in the garrison is taken away; the next step of the clock
    // has to bring it back with a count of 0, so that the troops have a place to return to.
    server.with([](Realm& realm) { realm.city().mutable_reserve()->RemoveLast(); });
    server.advance(1ms);
    EXPECT_THAT(reserve(), testing::Contains(std::pair{kKnight, 0})) << "a garrison's type keeps its stack";

    proto::ArmyRelease_in release;
    // Id 0 releases the garrison, as it orders one.
    release.set_armyid(0);
    release.set_cityid(kCityId);
    ASSERT_EQ(ask<proto::ArmyRelease_out>(std::move(release)).code(), cm::OK);
    // The refused orders took nothing: 15 + 35 = 50 pikemen, 4 knights and 20 crossbowmen are the
    // troops from the start.
    EXPECT_THAT(reserve(),
                testing::ElementsAre(std::pair{kPikeman, 50}, std::pair{kKnight, 4}, std::pair{kCrossbowman, 20}));
    server.with([](Realm& realm) { EXPECT_FALSE(isManned(realm.city().defencearmy())); });
}

TEST_F(ArmiesTest, AnArmyCarriesAndSpendsOnePieceOfABoosterWhateverCountItsOrderAsks) {
    // A booster's modifiers count once for its type: a second piece would buy nothing.
    constexpr std::int64_t kHorseshoes = 43829102;  // at most 3 against a player
    constexpr std::int64_t kWatchHorn = 43829104;   // at most 2 in a garrison
    const auto held = [&](std::int64_t typeId) {
        std::int64_t count = 0;
        server.with([&](Realm& realm) {
            for (const go::Item& item : realm.user().items()) {
                count += item.itemtypeid() == typeId ? item.count() : 0;
            }
        });
        return count;
    };
    // The army is taken by value and given back changed, so a case can be written in one
    // expression.
    const auto with = [](pb::army::Army army, std::int64_t typeId, int count) {
        auto& booster = *army.add_inventory_items();
        booster.set_item_type_id(typeId);
        booster.set_count(count);
        return army;
    };
    struct Case {
        const char* what;
        std::int64_t typeId;
        pb::army::Army army;
    };
    // Both orders ask for the greatest count that is allowed, so they are accepted, and yet one
    // piece is spent.
    const Case cases[] = {
        {"a garrison", kWatchHorn, with(order(0, {{kPikeman, 30}}), kWatchHorn, 2)},
        {"a march", kHorseshoes, with(attack(kOdosCity, {{kPikeman, 5}}), kHorseshoes, 3)},
    };
    // Marches long enough for the horseshoes to shorten them.
    server.with([](Realm& realm) { realm.world().data.mutable_globalconstants(0)->set_minattacktimesec(0); });
    for (const Case& each : cases) {
        SCOPED_TRACE(each.what);
        const std::int64_t before = held(each.typeId);
        // The player must own as many as the order asks for, or it would be refused before the
        // count matters.
        ASSERT_GE(before, each.army.inventory_items(0).count());
        const auto reply = ask<proto::ArmyEdit_out>(edit(each.army, 24));
        ASSERT_EQ(reply.code(), cm::OK);
        EXPECT_EQ(held(each.typeId), before - 1);
        server.with([&](Realm& realm) {
            const pb::army::Army& army =
                each.army.id() == 0 ? realm.city().defencearmy() : *realm.city().attackarmies().rbegin();
            ASSERT_EQ(army.inventory_items_size(), 1);
            EXPECT_EQ(army.inventory_items(0).count(), 1) << "the army carries what was paid for";
        });
    }
}

TEST_F(ArmiesTest, AWorldWhoseFiguresLiePastTheEndsOfTheirTypesStillAnswersOrdersWithinThem) {
    constexpr std::int64_t kMost = std::numeric_limits<std::int64_t>::max();
    // The greatest 32-bit number of seconds, in milliseconds. The arithmetic is done in 64 bits,
    // because the product does not fit in 32.
    constexpr std::int64_t kLongestMarchMs = std::int64_t{std::numeric_limits<std::int32_t>::max()} * 1000;
    // The orders below are ordinary ones, so the world's extreme figures have to be held at the
    // end of their range instead of wrapping round into a negative time or limit.
    server.with([](Realm& realm) {
        // A cell that takes ages to cross, and a hall whose limits lie at the end of 64 bits, past what a float holds
        // of them.
        realm.world().data.mutable_globalconstants(0)->set_secondsacrossposition(1e300);
        setHallStat(realm, pb::statvalue::LIMIT_DEFENCE_ARMY_COST, kMost);
        setHallStat(realm, pb::statvalue::LIMIT_ATTACK_ARMY_COST, kMost);
        // And a garrison ordered for more hours than milliseconds hold.
        realm.city().mutable_defencearmy()->mutable_defenceprice()->set_interval(kMost);
    });

    const auto sent = ask<proto::ArmyEdit_out>(edit(attack(kRooksCity, {{kPikeman, 1}})));
    ASSERT_EQ(sent.code(), cm::OK);
    const pb::army::Army& march = sent.update().armies(0).army(0);
    EXPECT_EQ(march.pathtime(), kLongestMarchMs) << "the longest march that the finder can tell";
    EXPECT_EQ(march.attacktime(), kStartMs + kLongestMarchMs);
    // The start plus that many hours is past the last millisecond that fits, so the end of the
    // order is held at the maximum.
    server.with([&](Realm& realm) { EXPECT_EQ(garrisonOrderEndMs(realm), kMost); });

    // Replacing that garrison reckons with the time left of the old order, and the new order must
    // still come out with its own 24 hours.
    const auto saved = ask<proto::ArmyEdit_out>(edit(order(0, {{kPikeman, 5}}), 24));
    ASSERT_EQ(saved.code(), cm::OK);
    EXPECT_EQ(saved.update().cities(0).city().defencearmy().defenceprice().interval(), 24);
}

TEST_F(ArmiesTest, ANeighboursColumnsShowWhenBoughtAndTheGuestCityIsFoundByPlaceOrId) {
    proto::GetGuestCity_in byPlace;
    byPlace.set_x(kBrannochsCity.x);
    byPlace.set_y(kBrannochsCity.y);
    const auto looked = ask<proto::GetGuestCity_out>(std::move(byPlace));
    ASSERT_EQ(looked.code(), cm::OK);
    EXPECT_EQ(looked.city().sud().id(), kBrannoch);
    EXPECT_EQ(looked.city().columnalreadyopen(), 0);
    ASSERT_EQ(looked.city().units_size(), 4);
    // The reply has an entry for each of the four columns, bought or not. A type of 0 says that
    // there is a column whose troops are not shown, and -1 that there is none.
    EXPECT_EQ(looked.city().units(0).unittypeid(), 0);   // hidden
    EXPECT_EQ(looked.city().units(3).unittypeid(), -1);  // empty below hall 5
    EXPECT_EQ(looked.city().storages_size(), 3);
    EXPECT_FALSE(looked.city().buildings().empty());

    const std::int64_t diamonds = [&] {
        std::int64_t count = 0;
        server.with([&](Realm& realm) { count = realm.user().diamonds(); });
        return count;
    }();
    proto::BuyColumn_in buy;
    buy.set_userid(kBrannoch);
    buy.set_cityid(kCityId);
    const auto bought = ask<proto::BuyColumn_out>(proto::BuyColumn_in(buy));
    ASSERT_EQ(bought.code(), cm::OK);
    // Each look into a column costs ten diamonds.
    EXPECT_EQ(bought.update().user().diamonds(), diamonds - 10);
    EXPECT_EQ(bought.city().units(0).unittypeid(), kCrossbowman);
    // The city has 12 crossbowmen and the reply says 10, so a buyer learns the size of a column
    // only roughly.
    EXPECT_EQ(bought.city().units(0).count(), 10);  // of 12
    EXPECT_EQ(bought.city().units(0).columnid(), 14);
    EXPECT_EQ(ask<proto::BuyColumn_out>(proto::BuyColumn_in(buy)).update().user().diamonds(), 0);

    proto::GetGuestCity_in byId;
    byId.set_userid(kBrannoch);
    const auto again = ask<proto::GetGuestCity_out>(std::move(byId));
    // What was bought lasts: a later look, this time by the player's id, still shows the second
    // column.
    EXPECT_EQ(again.city().columnalreadyopen(), 1);
    EXPECT_EQ(again.city().units(1).unittypeid(), kPikeman);

    // One diamond short of the price, with another neighbour whose columns have not been bought.
    server.with([](Realm& realm) { realm.user().set_diamonds(9); });
    buy.set_userid(103);
    EXPECT_EQ(ask<proto::BuyColumn_out>(std::move(buy)).code(), cm::LOWDIAMONDS);
    proto::GuildGetArmyHelp_in help;
    help.set_armyid(1);
    // A new player is a member of the Iron Wolves.
    EXPECT_EQ(ask<proto::GuildGetArmyHelp_out>(proto::GuildGetArmyHelp_in(help)).code(), cm::OK);
    // The player is struck from the members of each clan in the world, whichever it was, so that
    // the same request now meets somebody without a clan.
    server.with([](Realm& realm) {
        for (pb::guild::Guild& clan : *clans(realm).mutable_guilds()) {
            auto& members = *clan.mutable_members_();
            members.erase(std::remove_if(members.begin(), members.end(),
                                         [&](const auto& member) { return member.id() == realm.user().id(); }),
                          members.end());
        }
        return 0;
    });
    EXPECT_EQ(ask<proto::GuildGetArmyHelp_out>(std::move(help)).code(), cm::NOT_IN_GUILD);
    proto::GetGuestCity_in nobody;
    nobody.set_userid(999);
    EXPECT_EQ(ask<proto::GetGuestCity_out>(std::move(nobody)).code(), cm::NOTFIND);
}

TEST_F(ArmiesTest, ANeighbourWarnsOfTheirAttackWhichBarsTeleportsAndThenStrikesTheGarrison) {
    // Mirela raids every 30 minutes, and warns two minutes before she strikes.
    server.advance(1679s);
    server.with([](Realm& realm) { EXPECT_FALSE(isUnderAttack(realm)) << "not yet"; });
    server.advance(1s);
    const auto [warning, none] = push<proto::NotifyBeforeAttack_ntfc_task>(proto::NotifyBeforeAttack_ntfc);
    EXPECT_EQ(warning.userid(), kMirela);
    EXPECT_EQ(warning.fighttime(), kStartMs + 1'800'000);
    EXPECT_EQ(warning.targetdata().userid(), kPlayerId);

    proto::GetJarData_in home;
    home.set_x(1);
    home.set_y(1);
    const auto jar = ask<proto::GetJarData_out>(std::move(home));
    ASSERT_FALSE(jar.zonejar().cities().empty());
    // A city point is given in pixels within the jar. Divided by a cell's size and added to 10,
    // where jar 1 begins, it makes the world cell that a teleport asks for.
    const go::CityPoint& point = jar.zonejar().cities(jar.zonejar().cities_size() - 1);
    proto::Teleport_in teleport;
    teleport.set_cityid(kCityId);
    teleport.set_x(10 + point.point().x() / kCellPixels);
    teleport.set_y(10 + point.point().y() / kCellPixels);
    // The place itself is one that the map offers; the coming attack is what bars the move.
    EXPECT_EQ(ask<proto::Teleport_out>(std::move(teleport)).code(), cm::UNDER_ATTACK);

    // The player's figures before the fight, to be compared with the totals that the report's push
    // carries.
    const std::int64_t valor = server.with([](Realm& realm) { return realm.user().strength(); });
    const std::int64_t souls = server.with([](Realm& realm) { return realm.user().spirits(); });
    server.advance(120s);
    const auto [report, update] = push<proto::FightEnd_ntfc_task>(proto::FightEnd_ntfc);
    EXPECT_EQ(report.role(), pb::fight::DEFENDER);
    EXPECT_EQ(report.status(), cm::WINNER) << "a full garrison holds her off";
    // The fight has the id that its warning had, so a game can take the notice down when the
    // report arrives.
    EXPECT_EQ(report.fightid(), warning.fightid()) << "the report ends the warning";
    const std::string raidId = std::to_string(report.task().id());
    // The log is copied out, and an empty one stands for a replay that is not there. The check on
    // the rounds then fails before anything reads its columns.
    const auto log = server.with([&](Realm& realm) {
        const pb::fight::FightAnimationData* kept = foughtLog(realm, raidId);
        return kept ? *kept : pb::fight::FightAnimationData();
    });
    ASSERT_GE(log.rounds_size(), 2) << "the report's replay";
    const std::map<std::string, int> left = leftInLog(log);
    std::map<std::string, int> garrison;
    for (const auto& [id, count] : left) {
        if (id.starts_with("DEFENDER")) {
            garrison[id] = count;
        }
    }
    // The player is the defender this time, so "my side" is compared with the replay's defenders.
    EXPECT_EQ(leftInReport(report.mysidebefore(), report.mysideafter(), "DEFENDER"), garrison);
    ASSERT_EQ(update.cities_size(), 1);
    EXPECT_TRUE(update.cities(0).city().has_defencearmy());

    // The city's gate and walls raise its garrison's hit points, and the replay shows by how much.
    EXPECT_GT(log.settings().walldefensestat(), 0);
    const auto& guards = log.settings().defendercolumns(0).lines(0).packs(0);
    const double plainHitPoints = server.with([&](Realm& realm) {
        const auto& type = troopTypeOf(realm, guards.typeid_());
        return static_cast<double>(troopStatOf(realm, type, guards.level(), pb::statvalue::HITPOINTS));
    });
    // The wall's figure is a percentage: a unit of 100 hit points behind walls of 20 stands in the
    // replay with 100 * 1.2 = 120, rounded to a whole number.
    EXPECT_EQ(guards.hp1(), std::round(plainHitPoints * (1 + log.settings().walldefensestat() / 100)));

    // Valor is one figure: the report's, the replay's and the player's own.
    EXPECT_GT(report.deltadefenderstrength(), 0);
    EXPECT_EQ(log.settings().deltadefenderstrength(), report.deltadefenderstrength());
    EXPECT_EQ(log.settings().deltaattackerstrength(), report.deltaattackerstrength());
    EXPECT_EQ(update.user().strength(), valor + report.deltadefenderstrength());
    EXPECT_GT(report.defenderspirits(), 0) << "the defender who holds gathers the souls";
    EXPECT_EQ(log.settings().defenderspirits(), report.defenderspirits());
    EXPECT_EQ(update.user().spirits(), souls + report.defenderspirits());
}

// Two sandboxes run one after the other on one save file, the second with a clock an hour ahead.
// The raid that fell due in between has to be fought at its own time, and before the login's reply
// is made, so that the game starts from its result.
TEST(RaidsWhileDown, ARaidDueWhileTheSandboxWasDownLandsAsOfItsTimeBeforeTheLogin) {
    const drive::ScratchFolder folder;
    const std::filesystem::path saveFile = std::filesystem::path(folder.path) / "player.save";
    {
        // The world meets Mirela, who is due half an hour later; then the sandbox goes down with the game.
        Sandbox first({.clock = stoppedAt(kStartMs), .saveFile = saveFile});
        // A new save's account, once past the lessons.
        first.with(passLessons);
        Peer(first).logIn();
        // The world needs time to run for the raid to be planned. A minute is enough for that and
        // far too little for it to land.
        first.advance(60s);
    }
    // It starts again on the same save an hour on, as `./play` does.
    constexpr std::int64_t kDueMs = kStartMs + 1'800'000;
    constexpr std::int64_t kBackMs = kStartMs + 3'600'000;
    // The first sandbox has been destroyed at the end of its block, so the file is complete when
    // the second one reads it.
    Sandbox second({.clock = stoppedAt(kBackMs), .saveFile = saveFile});
    Peer peer(second);
    // Not `logIn`: what the fight changed brings the clan's news before the list of the wounded.
    const auto login = peer.ask<proto::Login_out>(proto::Login_in());
    peer.ask<proto::GetABTests_out>(proto::GetABTests_in());
    ASSERT_EQ(login.code(), cm::OK);
    EXPECT_FALSE(second.with([](Realm& realm) { return isUnderAttack(realm); })) << "nobody on the way";
    const auto reports = second.with([](Realm& realm) {
        std::vector<std::pair<proto::FightEnd_ntfc_task, std::int64_t>> raids;
        for (const go::Letter& letter : inbox(realm)) {
            proto::FightEnd_ntfc_task report;
            // An attack time after the start leaves out battle letters that are older than this
            // test's raid. The order of the conditions matters: the report is empty until the
            // letter's data has been parsed into it.
            if (letter.lettertype() == go::BATTLE && report.ParsePartialFromString(letter.data()) &&
                report.role() == pb::fight::DEFENDER && report.task().attacktime() > kStartMs) {
                raids.emplace_back(report, letter.posttimems());
            }
        }
        return raids;
    });
    ASSERT_EQ(reports.size(), 1u) << "one raid landed, the one that fell due";
    const auto& [report, posted] = reports[0];
    EXPECT_EQ(report.attackerid(), kMirela);
    EXPECT_EQ(report.task().attacktime(), kDueMs) << "as of its time";
    EXPECT_EQ(posted, kDueMs);
    // The login's state is the one after the fight: the garrison that it left.
    const auto troops = [](const auto& units) {
        std::int64_t count = 0;
        for (const pb::unit::Unit& unit : units) {
            count += unit.count();
        }
        return count;
    };
    // Had the fight cost nothing, the garrison would be the same before and after it, and the
    // comparison below could not tell which of the two the login had sent.
    ASSERT_LT(troops(report.mysideafter()), troops(report.mysidebefore())) << "the fight cost the garrison troops";
    std::int64_t standing = 0;
    for (const pb::army::Column& column : login.country().cities(0).defencearmy().columns()) {
        standing += troops(column.unit());
    }
    EXPECT_EQ(standing, troops(report.mysideafter()));

    // She comes again an interval after the start, warned of as she sets out.
    second.advance(1679s);
    EXPECT_FALSE(second.with([](Realm& realm) { return isUnderAttack(realm); }));
    second.advance(1s);
    EXPECT_TRUE(second.with([](Realm& realm) { return isUnderAttack(realm); }));
}

TEST(RaidsWhileDown, RaidsDueWhileTheSandboxWasDownLandInTheOrderOfTheirTimes) {
    const drive::ScratchFolder folder;
    const std::filesystem::path saveFile = std::filesystem::path(folder.path) / "player.save";
    // Grimwald is due twenty minutes on, Mirela forty, listed the other way round among the people.
    constexpr std::int64_t kGrimwaldDueMs = kStartMs + 1'200'000;
    constexpr std::int64_t kMirelaDueMs = kStartMs + 2'400'000;
    {
        Sandbox first({.clock = stoppedAt(kStartMs), .saveFile = saveFile});
        first.with(passLessons);
        Peer(first).logIn();
        first.advance(60s);
        // The two times are written into the raids' own records, which the save then carries over.
        // Whoever goes through the people in their listed order would let Mirela fight first.
        first.with([](Realm& realm) {
            realm.record<proto::NotifyBeforeAttack_ntfc_task>("raid" + std::to_string(kGrimwald))
                .set_fighttime(kGrimwaldDueMs);
            realm.record<proto::NotifyBeforeAttack_ntfc_task>("raid" + std::to_string(kMirela))
                .set_fighttime(kMirelaDueMs);
        });
    }
    Sandbox second({.clock = stoppedAt(kStartMs + 3'600'000), .saveFile = saveFile});
    // Nobody logs in here; a step of the clock is enough to let the overdue raids land.
    second.advance(1s);
    const auto reports = second.with([](Realm& realm) {
        std::vector<proto::FightEnd_ntfc_task> raids;
        for (const go::Letter& letter : inbox(realm)) {
            proto::FightEnd_ntfc_task report;
            if (letter.lettertype() == go::BATTLE && report.ParsePartialFromString(letter.data()) &&
                report.role() == pb::fight::DEFENDER && report.task().attacktime() > kStartMs) {
                raids.push_back(report);
            }
        }
        // Sorted by the time of attack, so the test does not depend on the order of the inbox.
        // What it does depend on is the troop counts below, which show who really fought first.
        std::ranges::sort(raids, {}, [](const auto& report) { return report.task().attacktime(); });
        return raids;
    });
    ASSERT_EQ(reports.size(), 2u) << "both raids landed";
    EXPECT_EQ(reports[0].attackerid(), kGrimwald);
    EXPECT_EQ(reports[1].attackerid(), kMirela);
    const auto troops = [](const auto& units) {
        std::int64_t count = 0;
        for (const pb::unit::Unit& unit : units) {
            count += unit.count();
        }
        return count;
    };
    // With no losses in the first fight both orders would look alike, so there have to be some.
    ASSERT_LT(troops(reports[0].mysideafter()), troops(reports[0].mysidebefore())) << "Grimwald's fight cost troops";
    // The second raid starts from what the first one left, which holds only if Grimwald's fight
    // was settled before Mirela's.
    EXPECT_EQ(troops(reports[1].mysidebefore()), troops(reports[0].mysideafter()))
        << "Mirela, who came later, met the garrison that Grimwald left";
}

TEST(RaidWarnings, ARaidOnItsWayIsAnnouncedAgainAtEveryLoginUntilItStrikes) {
    Sandbox server({.clock = stoppedAt(kStartMs)});
    // The warnings that come with a login, which ride on the answer to GetABTests.
    const auto warningsAtLogin = [&] {
        // Each call is a new peer, like a game that has been started again.
        Peer peer(server);
        peer.ask<proto::Login_out>(proto::Login_in());
        peer.send(proto::GetABTests_in());
        std::vector<proto::NotifyBeforeAttack_ntfc_task> warnings;
        // The first frame gets the full patience. After that half a second of silence means that
        // nothing more is coming, which also lets an empty answer end without a failure.
        for (int frames = 0; frames < 10 && peer.hasInput(frames == 0 ? Peer::kPatienceMs : 500); ++frames) {
            const Frame frame = peer.receive();
            proto::Notification_out envelope;
            if (frame.operation.id == proto::Notification && envelope.ParseFromString(frame.payload) &&
                envelope.message() == proto::NotifyBeforeAttack_ntfc) {
                EXPECT_TRUE(warnings.emplace_back().ParseFromString(envelope.data()));
            }
        }
        return warnings;
    };
    EXPECT_THAT(warningsAtLogin(), testing::IsEmpty()) << "nobody is on the way yet";

    // Mirela sets out 28 minutes on, while the player is away.
    server.advance(1700s);
    const auto back = warningsAtLogin();
    ASSERT_EQ(back.size(), 1u) << "the warning that went out to nobody";
    EXPECT_EQ(back[0].userid(), kMirela);
    EXPECT_EQ(back[0].fighttime(), kStartMs + 1'800'000);
    EXPECT_EQ(back[0].targetdata().userid(), kPlayerId);

    server.advance(60s);
    // Now at 1760 seconds, still before the strike, so the warning is repeated, with the same id
    // as before.
    const auto again = warningsAtLogin();
    ASSERT_EQ(again.size(), 1u) << "a restart on the way";
    EXPECT_EQ(again[0].fightid(), back[0].fightid()) << "one attack, one notice";

    // This passes 1800 seconds: the raid has struck and there is nothing left to warn of.
    server.advance(60s);
    EXPECT_THAT(warningsAtLogin(), testing::IsEmpty()) << "once it has struck, its letter tells it";
}

TEST_F(ArmiesTest, NobodyRaidsAMemberOfTheirOwnClan) {
    // Whoever attacked the player, and whether they were of the player's clan.
    const auto battles = [&] {
        // The clan is judged at the time of this call and not at that of the fight.
        return server.with([](Realm& realm) {
            std::vector<std::pair<std::int64_t, bool>> attackers;
            for (const go::Letter& letter : inbox(realm)) {
                proto::FightEnd_ntfc_task report;
                if (letter.lettertype() == go::BATTLE && report.ParsePartialFromString(letter.data()) &&
                    report.role() == pb::fight::DEFENDER) {
                    attackers.emplace_back(report.attackerid(),
                                           profileOf(realm, report.attackerid())->guildid() == playerClanId(realm));
                }
            }
            return attackers;
        });
    };
    // Long enough for both raiders to have struck at least once, and then for a raid that was
    // announced just before to land as well.
    server.advance(5000s);
    server.advance(kWarningTime);
    const auto before = battles();
    EXPECT_THAT(before, testing::IsSupersetOf({std::pair{kMirela, false}, std::pair{kGrimwald, false}}));
    EXPECT_THAT(before, testing::Each(testing::Field(&std::pair<std::int64_t, bool>::second, false)))
        << "a letter would offer revenge on a clan mate";

    // Once the player has joined Mirela's clan, she stays at home.
    server.with([](Realm& realm) {
        leaveClans(realm);
        clanRecord(realm, kOrderOfTheDawn)->add_members_()->set_id(realm.user().id());
    });
    server.advance(2h);
    server.advance(kWarningTime);
    auto after = battles();
    // The letters from before are cut off the front by their number, which relies on new letters
    // being added at the end of the inbox.
    after.erase(after.begin(), after.begin() + static_cast<std::ptrdiff_t>(before.size()));
    EXPECT_THAT(after, testing::Not(testing::Contains(std::pair{kMirela, true})));
    // Grimwald is in another clan and goes on raiding, which shows that Mirela's absence comes
    // from the membership and not from raids having stopped.
    EXPECT_THAT(after, testing::Contains(std::pair{kGrimwald, false}));
}

TEST_F(ArmiesTest, NoRaidSetsOutOrStrikesWhileTheCityIsUnderAShield) {
    // The raids that have struck the player, by the letters that tell them.
    const auto raidsStruck = [&] {
        return server.with([](Realm& realm) {
            int count = 0;
            for (const go::Letter& letter : inbox(realm)) {
                proto::FightEnd_ntfc_task report;
                // Evaluated from left to right: the letter's kind first, then the parsing, and
                // then the fields that the parsing has filled. The result adds 0 or 1.
                count += letter.lettertype() == go::BATTLE && report.ParsePartialFromString(letter.data()) &&
                         report.role() == pb::fight::DEFENDER && report.task().attacktime() > kStartMs;
            }
            return count;
        });
    };
    const auto buyShield = [&](std::int64_t type) {
        proto::BuyShield1_in request;
        request.set_cityid(kCityId);
        request.set_shieldtypeid(type);
        return ask<proto::BuyShield1_out>(std::move(request)).code();
    };

    // Mirela is on her way when the player raises the free four-hour truce: her army turns back.
    server.advance(1680s);
    // The shield has to go up between the warning and the strike, so she must really be on her way
    // at this point.
    ASSERT_TRUE(server.with([](Realm& realm) { return isUnderAttack(realm); }));
    ASSERT_EQ(buyShield(1), cm::OK);
    server.advance(120s);
    EXPECT_EQ(raidsStruck(), 0) << "the truce was up when she arrived";
    EXPECT_FALSE(server.with([](Realm& realm) { return isUnderAttack(realm); }));

    // Nobody sets out while it holds, neither she nor Grimwald, who is due within it.
    for (int quarter = 0; quarter < 15; ++quarter) {
        server.advance(15min);
        EXPECT_FALSE(server.with([](Realm& realm) { return isUnderAttack(realm); })) << "quarter " << quarter;
    }
    EXPECT_EQ(raidsStruck(), 0);

    // Once it is down, the raids come again.
    server.advance(40min);
    server.advance(kWarningTime);
    EXPECT_GE(raidsStruck(), 1);
}

TEST_F(ArmiesTest, ARaidsLetterTakesRevengeToTheRaidersOwnCity) {
    server.advance(5000s);
    server.advance(kWarningTime);
    server.with([](Realm& realm) {
        int defences = 0;
        for (const go::Letter& letter : inbox(realm)) {
            proto::FightEnd_ntfc_task report;
            // Letters that are not a defence with a task are passed over, so the checks below deal
            // with raids alone.
            if (letter.lettertype() != go::BATTLE || !report.ParsePartialFromString(letter.data()) ||
                report.role() != pb::fight::DEFENDER || !report.has_task()) {
                continue;
            }
            ++defences;
            const auto& everyone = people(realm).locations();
            const auto raider = std::ranges::find_if(
                everyone, [&](const cm::Location& person) { return person.sud_().id() == report.attackerid(); });
            ASSERT_NE(raider, everyone.end());
            // The letter gives the raider's place in world cells and the people's list as a jar
            // and a cell, so the second is converted before they are compared.
            EXPECT_EQ(report.attackerdata().wx(), raider->zonex() * kJarCells + raider->inzonex());
            EXPECT_EQ(report.attackerdata().wy(), raider->zoney() * kJarCells + raider->inzoney());
            EXPECT_FALSE(report.attackerdata().wx() == realm.city().x() &&
                         report.attackerdata().wy() == realm.city().y())
                << "revenge would lead to the player's own city";
        }
        // Without at least two raids the loop might have checked nothing.
        EXPECT_GE(defences, 2);
    });
}

TEST_F(ArmiesTest, TheFinderOffersNoClanMateAndNobodyAttacksOne) {
    // The clan's members are collected and the gold is raised in the same visit to the realm. A
    // million covers the paid searches that follow, 12 * 1500 = 18'000.
    const auto mates = server.with([](Realm& realm) {
        for (auto& account : *realm.city().mutable_accounts()) {
            account.set_count(account.resource() == cm::GOLD ? 1'000'000 : account.count());
        }
        std::set<std::int64_t> ids;
        for (const auto& member : clanRecord(realm, kIronWolves)->members_()) {
            ids.insert(member.id());
        }
        return ids;
    });
    ASSERT_TRUE(mates.contains(kPlayerId));
    // Paid searches a second apart go round all the people.
    std::set<std::int64_t> offered;
    for (int search = 0; search < 12; ++search) {
        proto::Thief3Next_in request;
        request.add_tabs(0);
        request.set_gold(1500);
        const auto found = ask<proto::Thief3Next_out>(std::move(request));
        ASSERT_EQ(found.code(), cm::OK);
        for (const go::NextTarget& target : found.targets()) {
            offered.insert(target.userid());
            EXPECT_NE(target.sud().guildid(), kIronWolves) << target.sud().nickname();
        }
        server.advance(1s);
    }
    // Enough different people have been offered to make it telling that no clan mate was among
    // them.
    EXPECT_GE(offered.size(), 8u);
    for (const std::int64_t id : offered) {
        EXPECT_FALSE(mates.contains(id)) << "offered clan mate " << id;
    }

    // An offer kept from before the player joined is neither sold nor kept.
    server.with([](Realm& realm) {
        // The finder keeps its offers in a record of its own. Those of tab 0 are swapped for a
        // single one, a clan mate's city, as if it had been found before the player joined.
        auto& kept = *realm.record<proto::Thief3Next_out>("finder").mutable_targets();
        kept.erase(std::remove_if(kept.begin(), kept.end(), [](const go::NextTarget& t) { return t.tab() == 0; }),
                   kept.end());
        go::NextTarget& old = *kept.Add();
        old.set_tab(0);
        old.set_id(2);
        old.set_userid(127);  // Sigrun
        old.set_x(kSigrunsCity.x);
        old.set_y(kSigrunsCity.y);
    });
    proto::Thief3Buy_in view;
    view.set_tabid(0);
    view.set_id(2);
    view.set_diamonds(5);
    const auto diamonds = server.with([](Realm& realm) { return realm.user().diamonds(); });
    // Refused before it is paid for, so the diamonds are the same afterwards.
    EXPECT_EQ(ask<proto::Thief3Buy_out>(proto::Thief3Buy_in(view)).code(), cm::SAME_GUILD);
    EXPECT_EQ(server.with([](Realm& realm) { return realm.user().diamonds(); }), diamonds);
    // A look without gold shows the offers that are kept instead of paying for new ones. The clan
    // mate must have gone from them, and somebody else must be there.
    proto::Thief3Next_in look;
    look.add_tabs(0);
    const auto now = ask<proto::Thief3Next_out>(std::move(look));
    ASSERT_GT(now.targets_size(), 0);
    for (const go::NextTarget& target : now.targets()) {
        EXPECT_FALSE(mates.contains(target.userid())) << "kept clan mate " << target.userid();
    }

    // Whoever has left the clan may attack its members.
    EXPECT_EQ(ask<proto::ArmyEdit_out>(edit(attack(kSigrunsCity, {{kPikeman, 5}}))).code(), cm::SAME_GUILD);
    server.with([](Realm& realm) { leaveClans(realm); });
    EXPECT_EQ(ask<proto::ArmyEdit_out>(edit(attack(kSigrunsCity, {{kPikeman, 5}}))).code(), cm::OK);
}

TEST_F(ArmiesTest, TheFinderAndTheDailyEventsTellTheMarchThatAnArmySentThereMakes) {
    server.with([](Realm& realm) { realm.user().set_diamonds(1000); });
    // Collects the travel times that the finder and the daily events announce, each with its cell,
    // and then sends one pikeman to each to see whether the march takes as long.
    std::vector<std::pair<Cell, std::int64_t>> told;
    proto::Thief3Next_in look;
    look.add_tabs(1);
    look.add_tabs(2);
    const auto found = ask<proto::Thief3Next_out>(std::move(look));
    for (const go::NextTarget& target : found.targets()) {
        // The finder tells the time in seconds and the daily events in milliseconds. The seconds
        // are widened before they are multiplied, so that long marches fit.
        told.emplace_back(Cell{target.x(), target.y()}, std::int64_t{target.distance()} * 1000);
    }
    for (int bought = 0; bought < 2; ++bought) {
        const auto event = ask<proto::AddDailyEvent_out>(proto::AddDailyEvent_in{});
        ASSERT_EQ(event.code(), cm::OK);
        const auto& cell = event.new_daily_event().target_coordinates();
        told.emplace_back(Cell{cell.x(), cell.y()},
                          static_cast<std::int64_t>(event.new_daily_event().attack_time_milliseconds()));
    }
    ASSERT_GE(told.size(), 4u);
    std::set<std::int64_t> times;
    for (const auto& [cell, ms] : told) {
        const auto sent = ask<proto::ArmyEdit_out>(edit(attack(cell, {{kPikeman, 1}})));
        ASSERT_EQ(sent.code(), cm::OK) << cell.x << "," << cell.y;
        const pb::army::Army& army = sent.update().armies(0).army(0);
        EXPECT_EQ(army.pathtime(), ms) << "to " << cell.x << "," << cell.y;
        times.insert(ms);
        // Out of the way of the next, which the limit of marches would refuse.
        server.with([](Realm& realm) { realm.city().clear_attackarmies(); });
    }
    // If all the places had the same time, say the minimum, the checks above would pass without
    // telling whether distance counts.
    EXPECT_GT(times.size(), 1u) << "places at different distances are marches of different lengths";
}

TEST_F(ArmiesTest, ADailyTargetStandsForTheArmySentAtItUntilItIsTakenOrTheArmyTurnsBack) {
    // Diamonds for the daily events that are bought below, one for each army.
    server.with([](Realm& realm) { realm.user().set_diamonds(1000); });
    const auto onTheMap = [&](Cell cell) {
        bool there = false;
        server.with([&](Realm& realm) { there = locationAt(realm, cell.x, cell.y).has_value(); });
        return there;
    };
    // Buys a daily event, sends an army at it and returns the cell with the army. In passing it
    // checks that the target is on the map while the army marches.
    const auto sendAtAnEvent = [&](int pikemen = 1) {
        const auto event = ask<proto::AddDailyEvent_out>(proto::AddDailyEvent_in{});
        EXPECT_EQ(event.code(), cm::OK);
        const Cell cell{event.new_daily_event().target_coordinates().x(),
                        event.new_daily_event().target_coordinates().y()};
        const auto sent = ask<proto::ArmyEdit_out>(edit(attack(cell, {{kPikeman, pikemen}})));
        EXPECT_EQ(sent.code(), cm::OK);
        EXPECT_TRUE(onTheMap(cell)) << "while the army marches on " << cell.x << "," << cell.y;
        return std::pair{cell, sent.update().armies(0).army(0)};
    };

    const auto [turnedFrom, turning] = sendAtAnEvent();
    // Two seconds are less than any path, so the army is still on its way out when it is called
    // back.
    server.advance(2s);
    proto::ArmyBack_in back;
    back.set_armyid(turning.id());
    back.set_cityid(kCityId);
    ASSERT_EQ(ask<proto::ArmyBack_out>(std::move(back)).code(), cm::OK);
    EXPECT_FALSE(onTheMap(turnedFrom)) << "once the army turns back";

    // A lone pikeman loses to the camp's guards, and the camp stays for another try.
    server.with([](Realm& realm) { realm.city().clear_attackarmies(); });
    const auto [heldOut, beaten] = sendAtAnEvent();
    server.advance(std::chrono::milliseconds(beaten.pathtime()));
    ASSERT_EQ(push<proto::FightEnd_ntfc_task>(proto::FightEnd_ntfc).first.status(), cm::LOOSER);
    EXPECT_TRUE(onTheMap(heldOut)) << "once the army has lost there";

    // The guards of all the camp types go, because it is not known beforehand which type the next
    // event will pick. Five pikemen then meet no resistance.
    server.with([](Realm& realm) {
        realm.city().clear_attackarmies();
        for (go::TowerType& camp : *realm.world().data.mutable_towertype()) {
            if (camp.has_mobs()) {
                camp.clear_mobs();
            }
        }
    });
    const auto [taken, winning] = sendAtAnEvent(5);
    server.advance(std::chrono::milliseconds(winning.pathtime()));
    // A win may come with a capture or without one, so the check rules out a defeat instead of
    // naming one status.
    ASSERT_NE(push<proto::FightEnd_ntfc_task>(proto::FightEnd_ntfc).first.status(), cm::LOOSER);
    EXPECT_FALSE(onTheMap(taken)) << "once the army has taken it";
}

TEST_F(ArmiesTest, AnExpeditionGoesOnlyToASpotOfTheFinderWithinItsSlotsAndExploresIt) {
    // The day brings one spot, and a paid search another.
    std::vector<Cell> spots;
    // Without gold the finder gives the day's free spot, and with gold a search is paid for. Each
    // call must bring exactly one target, which is added to `spots`.
    const auto search = [&](std::optional<int> gold) {
        proto::Thief3Next_in request;
        request.add_tabs(3);
        if (gold) {
            request.set_gold(*gold);
        }
        const auto found = ask<proto::Thief3Next_out>(std::move(request));
        EXPECT_EQ(found.targets_size(), 1);
        for (const go::NextTarget& target : found.targets()) {
            EXPECT_EQ(target.tab(), 3);
            spots.push_back({target.x(), target.y()});
        }
    };
    search(std::nullopt);
    ASSERT_EQ(spots.size(), 1u);
    // The same army as for an attack, but with the target type of an expedition, which alone
    // decides how the order is treated.
    const auto expeditionTo = [](Cell target) {
        pb::army::Army army = attack(target, {{kPikeman, 5}});
        army.mutable_targetdata()->set_targettype(cm::TT_EXPEDITION);
        return army;
    };
    const Camp camp = weakCamp();
    // Where it may go, and what may go there.
    EXPECT_EQ(ask<proto::ArmyEdit_out>(edit(expeditionTo(camp.cell))).code(), cm::WRONG_TARGET_LOCATION);
    EXPECT_EQ(ask<proto::ArmyEdit_out>(edit(attack(spots[0], {{kPikeman, 5}}))).code(), cm::WRONG_TARGET_LOCATION);
    const auto sent = ask<proto::ArmyEdit_out>(edit(expeditionTo(spots[0])));
    ASSERT_EQ(sent.code(), cm::OK);
    const pb::army::Army army = sent.update().armies(0).army(0);
    EXPECT_EQ(army.targetdata().targettype(), cm::TT_EXPEDITION);
    search(500);
    ASSERT_EQ(spots.size(), 2u);
    // The hall gives this player one slot for expeditions, apart from those of the armies.
    EXPECT_EQ(ask<proto::ArmyEdit_out>(edit(expeditionTo(spots[1]))).code(), cm::MAX_ARMY);
    EXPECT_EQ(ask<proto::ArmyEdit_out>(edit(attack(camp.cell, {{kCrossbowman, 5}}))).code(), cm::OK);

    server.advance(std::chrono::milliseconds(army.pathtime()));
    // An expedition ends with a push of its own and not with a fight's report, and its update
    // shows the army already on the way home.
    const auto [ended, afterEnd] = push<proto::Expedition_end_ntfc_task>(proto::Expedition_end_ntfc);
    EXPECT_EQ(ended.task().armyid(), army.id());
    ASSERT_EQ(afterEnd.armies_size(), 1);
    EXPECT_FALSE(afterEnd.armies(0).army(0).returnftid().empty());
    server.with([&](Realm& realm) {
        const pb::army::Army* back = findById(realm.city().attackarmies(), army.id());
        ASSERT_TRUE(back);
        EXPECT_FALSE(back->returnftid().empty()) << "it turned home without a fight";
        EXPECT_EQ(back->fightid(), 0);
        ASSERT_EQ(back->loot_size(), 1);
        EXPECT_EQ(back->loot(0).type(), cm::OT_DROPBOX);
        const auto& letters = inbox(realm);
        EXPECT_TRUE(std::any_of(letters.begin(), letters.end(), [](const go::Letter& letter) {
            go::ExpEvenType event;
            return letter.lettertype() == go::EXPEDITION && event.ParseFromString(letter.data()) && event.id() != 0;
        })) << "a letter tells what it met";
        // The explored spot leaves the map and, as the search below shows, the finder's offers
        // too, while the second spot stays in both.
        EXPECT_FALSE(locationAt(realm, spots[0].x, spots[0].y)) << "the spot has been explored";
        EXPECT_TRUE(locationAt(realm, spots[1].x, spots[1].y)) << "the others wait";
    });
    proto::Thief3Next_in again;
    again.add_tabs(3);
    const auto offered = ask<proto::Thief3Next_out>(std::move(again));
    ASSERT_EQ(offered.targets_size(), 1) << "the finder no longer offers the explored spot";
    EXPECT_EQ(offered.targets(0).x(), spots[1].x);
    EXPECT_EQ(offered.targets(0).y(), spots[1].y);
}

TEST(Expeditions, EveryEventBringsTheChestThatTheFinderShowsForTheSpot) {
    // Works on a realm directly, without a server or a peer, because exploring a spot needs
    // nothing but the army and the world's data.
    Realm realm(World(), {});
    for (const go::TowerType& spot : realm.world().data.towertype()) {
        if (!isExpeditionSpot(spot)) {
            continue;
        }
        const go::DropBox* shown = nullptr;
        // Goes through all the boxes without stopping, so of several with the spot's drop id the
        // last one counts.
        for (const go::DropBox& box : realm.world().data.dropbox()) {
            shown = box.dropid() == spot.dropid() ? &box : shown;
        }
        ASSERT_TRUE(shown) << "the chest of spot " << spot.id();
        // Each army meets an event of its own, drawn by its id.
        for (int id = 1; id <= 12; ++id) {
            // The army is made by hand with just what exploring needs here: an id, an arrival, the
            // type of the spot and some troops.
            pb::army::Army army;
            army.set_id(id);
            army.set_attacktime(kStartMs + id);
            army.mutable_targetdata()->set_towertypeid(spot.id());
            army.add_columns()->add_unit()->set_count(10);
            exploreAtTarget(realm, army);
            ASSERT_EQ(army.loot_size(), 1) << spot.id();
            // The chest has to be the same for all twelve armies, whichever event each of them
            // met.
            EXPECT_EQ(army.loot(0).spec(), shown->id()) << "spot " << spot.id() << ", army " << id;
        }
    }
}

}  // namespace
}  // namespace sandbox
