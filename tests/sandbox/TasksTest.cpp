/*
 * Checks a player's random tasks: collecting points, opening the chest they fill, dropping a task,
 * and which deeds in the game move which task. The fixture logs a peer in to a sandbox with a
 * stopped clock; requests go through the peer, and state is prepared or read through
 * Sandbox::with. The parameterized part runs one deed at a time from a table, against a task list
 * reset to zero, and compares all progress afterwards with the single task expected to move, if
 * any.
 */
#include <algorithm>
#include <chrono>
#include <functional>
#include <map>
#include <ostream>

#include "army_command.pb.h"
#include "city_command.pb.h"
#include "game.pb.h"
#include "map_command.pb.h"

#include "sandbox/Economy.h"
#include "sandbox/Peer.h"
#include "sandbox/features/Armies.h"

namespace sandbox {
namespace {

constexpr std::int64_t kStartMs = 1'700'000'000'000;
// Named for the state in which a new player's list holds these tasks. The ids overlap with the set
// further down, which is named for what a task asks: 7801 and 7803 occur in both.
constexpr std::int64_t kDoneTask = 7801;
constexpr std::int64_t kTaskUnderWay = 7802;
constexpr std::int64_t kCoolingTask = 7803;
constexpr std::int64_t kChestDrop = 7700;

// The server is declared before the peer, because the peer connects to it on construction and must
// be gone before the server ends.
class TasksTest : public testing::Test {
protected:
    TasksTest() { game.logIn(); }

    // Returns a copy taken at this moment. It does not follow later changes, so tests call it
    // again after a request and can compare both states.
    go::TaskData tasks() {
        go::TaskData data;
        server.with([&](Realm& realm) { data = realm.user().taskdata(); });
        return data;
    }

    static bool holds(const go::TaskData& data, std::int64_t id) {
        return std::any_of(data.random().begin(), data.random().end(), [&](auto& item) { return item.id() == id; });
    }

    proto::TaskRandomGetPoints_out collect(std::int64_t taskId) {
        proto::TaskRandomGetPoints_in request;
        request.set_taskid(taskId);
        return game.ask<proto::TaskRandomGetPoints_out>(std::move(request));
    }

    proto::TaskRandomForget_out forget(std::int64_t taskId) {
        proto::TaskRandomForget_in request;
        request.set_taskid(taskId);
        return game.ask<proto::TaskRandomForget_out>(std::move(request));
    }

    Sandbox server{{.clock = stoppedAt(kStartMs)}};
    Peer game{server};
};

TEST_F(TasksTest, ADoneTasksPointsFillTheChestWhichDeliversItsUniqueFind) {
    const go::TaskData start = tasks();
    ASSERT_EQ(start.points(), 7);
    // The refusal must not add points either: the total checked below is 7 + 3 = 10, which leaves
    // room for the done task alone.
    EXPECT_EQ(collect(kTaskUnderWay).code(), cm::INCORRECTDATA) << "not done yet";

    const auto collected = collect(kDoneTask);
    ASSERT_EQ(collected.code(), cm::OK);
    const go::TaskData after = tasks();
    EXPECT_EQ(after.points(), 10);
    EXPECT_EQ(after.randomdropid(), kChestDrop);
    EXPECT_FALSE(holds(after, kDoneTask));
    EXPECT_EQ(after.random_size(), start.random_size()) << "another task takes its place";

    // The chest holds 500 gold, 5 diamonds and an item; the gold store has room for 120 of it.
    std::int64_t room = 0;
    server.with([&](Realm& realm) {
        room = capacityOf(realm, cm::GOLD);
        for (cm::Account& account : *realm.city().mutable_accounts()) {
            if (account.resource() == cm::GOLD) {
                // `room` is the whole capacity, not the free part. Filling the store to 120 below
                // it makes the chest's 500 gold overflow, so that the amount delivered differs
                // from the amount listed.
                account.set_count(room - 120);
            }
        }
    });
    proto::TaskRandomGetChest_in open;
    const auto chest = game.ask<proto::TaskRandomGetChest_out>(std::move(open));
    ASSERT_EQ(chest.code(), cm::OK);
    EXPECT_EQ(std::count_if(chest.robdata().begin(), chest.robdata().end(), [](auto& line) { return line.unique(); }),
              1);
    const auto gold = std::find_if(chest.robdata().begin(), chest.robdata().end(), [](const cm::RobData& line) {
        return line.type() == cm::OT_RESOURCE && line.spec() == cm::GOLD;
    });
    ASSERT_NE(gold, chest.robdata().end());
    EXPECT_EQ(gold->stealvalue(), 120) << "the chest names what the stores took, not what full stores lost";
    server.with([&](Realm& realm) { EXPECT_EQ(amountOf(realm, cm::GOLD), room); });
    // Opening the chest resets both the points and the chosen drop, which is why a second attempt
    // is refused.
    EXPECT_EQ(tasks().points(), 0);
    EXPECT_EQ(tasks().randomdropid(), 0);
    proto::TaskRandomGetChest_in again;
    EXPECT_EQ(game.ask<proto::TaskRandomGetChest_out>(std::move(again)).code(), cm::INCORRECTDATA);
}

TEST_F(TasksTest, ADroppedTaskCoolsDownAndGivesWayToANewOne) {
    EXPECT_TRUE(holds(tasks(), kCoolingTask));
    const auto dropped = forget(kTaskUnderWay);
    ASSERT_EQ(dropped.code(), cm::OK);
    EXPECT_GT(dropped.update().taskdata(0).item().cooldowntill(), kStartMs);
    EXPECT_EQ(forget(kTaskUnderWay).code(), cm::INCORRECTDATA) << "already cooling down";

    // Passes the cooldown both of the task just dropped and of the one that was cooling from the
    // start. Both leave the list, and it still counts three tasks.
    server.advance(std::chrono::minutes(31));
    const go::TaskData after = tasks();
    EXPECT_FALSE(holds(after, kCoolingTask));
    EXPECT_FALSE(holds(after, kTaskUnderWay));
    EXPECT_EQ(after.random_size(), 3);
}

/// The daily tasks of the data, by the words they promise.
constexpr std::int64_t kGreetTask = 7801;
constexpr std::int64_t kGoldTask = 7803;
constexpr std::int64_t kBattlesTask = 7804;
constexpr std::int64_t kVisitTask = 7805;
constexpr std::int64_t kBrannoch = 101;

/// One thing that a player does, and the task that it moves, if any.
struct Deed {
    const char* name;
    std::function<void(Sandbox&, Peer&)> doIt;
    // The id of the task expected to advance by one; 0 means that no task may move.
    std::int64_t moves;
};

/// Collects the first mine of that resource.
void collectMine(Sandbox& server, Peer& game, cm::Resource resource) {
    proto::TechPickUp_in collect;
    server.with([&](Realm& realm) {
        for (const go::Building& building : realm.city().building()) {
            for (const auto& process : building.processes()) {
                if (process.processtype() == pb::process::MINING && process.spec() == resource) {
                    collect.set_buildingid(building.id());
                    collect.set_processid(process.id());
                }
            }
        }
    });
    // An empty id means that no such mine was found. A fatal assertion leaves this helper only, so
    // the test body still goes on to its comparison.
    ASSERT_FALSE(collect.processid().empty());
    ASSERT_EQ(game.ask<proto::TechPickUp_out>(std::move(collect)).code(), cm::OK);
}

void clickWalker(Sandbox& server, Peer& game, bool own) {
    proto::WalkerClick_in click;
    server.with([&](Realm& realm) {
        // The walker's id is taken from the player's own city in both cases; the owner's id alone
        // tells a friend's townsfolk from one's own.
        click.set_id(realm.city().walkers(0).id());
        click.set_walkersownerid(own ? realm.user().id() : kBrannoch);
    });
    ASSERT_EQ(game.ask<proto::WalkerClick_out>(std::move(click)).code(), cm::OK);
}

/// Sends five pikemen against Odo's city, whose hall is brought down so that they win, and waits for the fight.
void winAtOdosCity(Sandbox& server, Peer& game) {
    constexpr int kOdoX = 13;
    constexpr int kOdoY = 18;
    constexpr std::int64_t kPikeman = 4993;
    server.with([](Realm& realm) { personAt(realm, kOdoX, kOdoY)->mutable_sud_()->set_thlevel(0); });
    proto::ArmyEdit_in send;
    pb::army::Army& army = *send.mutable_army();
    army.set_id(-1);
    // Sends four columns, of which the first holds all the troops and the others stay empty.
    for (int i = 0; i < 4; ++i) {
        pb::army::Column& column = *army.add_columns();
        column.set_id(i);
        if (i == 0) {
            pb::unit::Unit& unit = *column.add_unit();
            unit.set_unittypeid(kPikeman);
            unit.set_count(5);
            unit.set_level(1);
            unit.set_columnid(-1);
        }
    }
    army.mutable_targetdata()->set_wx(kOdoX);
    army.mutable_targetdata()->set_wy(kOdoY);
    army.mutable_targetdata()->set_attacktype(cm::AT_RESOURCES);
    army.mutable_targetdata()->set_targettype(cm::TT_CITY);
    send.set_intervalinhours(1);
    const auto sent = game.ask<proto::ArmyEdit_out>(std::move(send));
    ASSERT_EQ(sent.code(), cm::OK);
    // Moves the clock by exactly the travel time that the reply reports, in milliseconds, so the
    // army has arrived when the helper returns.
    server.advance(std::chrono::milliseconds(sent.update().armies(0).army(0).pathtime()));
}

const Deed kDeeds[] = {
    {"GreetingOnesOwnTownsfolk", [](Sandbox& server, Peer& game) { clickWalker(server, game, true); }, kGreetTask},
    {"GreetingAFriendsTownsfolk", [](Sandbox& server, Peer& game) { clickWalker(server, game, false); }, 0},
    {"GatheringGoldFromAMine", [](Sandbox& server, Peer& game) { collectMine(server, game, cm::GOLD); }, kGoldTask},
    {"GatheringOre", [](Sandbox& server, Peer& game) { collectMine(server, game, cm::ORE); }, 0},
    {"VisitingAFriendsCity",
     [](Sandbox&, Peer& game) {
         proto::GetGuestCity_in visit;
         visit.set_userid(kBrannoch);
         ASSERT_EQ(game.ask<proto::GetGuestCity_out>(std::move(visit)).code(), cm::OK);
     },
     kVisitTask},
    {"WinningAtAnotherLordsCity", winAtOdosCity, kBattlesTask},
    // Mirela strikes half an hour in, and the new player's full garrison holds her off.
    {"HoldingOffARaid", [](Sandbox& server, Peer&) { server.advance(std::chrono::minutes(31)); }, kBattlesTask},
};

// GoogleTest finds this through the namespace of Deed, so it has to stay beside the type. Without
// it, a failure would show the raw bytes of the parameter.
void PrintTo(const Deed& deed, std::ostream* out) {
    *out << deed.name;
}

class TaskDeedsTest : public TasksTest, public testing::WithParamInterface<Deed> {};

TEST_P(TaskDeedsTest, MovesOnlyTheTaskThatAsksForIt) {
    // Every task of the data is held under way, none of them cooling down.
    server.with([](Realm& realm) {
        go::TaskData& data = *realm.user().mutable_taskdata();
        // The list that a new player starts with would blur the result, as its tasks are done or
        // cooling down. After this reset, progress other than 0 can come from the deed alone, so
        // it has to happen before doIt.
        data.clear_random();
        for (const go::Task& task : realm.world().data.tasks()) {
            go::TaskDataItem& item = *data.add_random();
            item.set_id(task.id());
            item.set_points(task.points());
            item.set_current(0);
        }
    });
    GetParam().doIt(server, game);
    std::map<std::int64_t, int> moved;
    const go::TaskData after = tasks();
    for (const go::TaskDataItem& item : after.random()) {
        if (item.current() != 0) {
            moved[item.id()] = item.current();
        }
    }
    std::map<std::int64_t, int> expected;
    if (GetParam().moves != 0) {
        expected[GetParam().moves] = 1;
    }
    // Comparing whole maps checks three things at once: the right task moved, it moved by exactly
    // one, and no other did. Gathering gold must give {7803: 1}, gathering ore an empty map.
    EXPECT_EQ(moved, expected);
}

// The deed's name becomes part of the test's name, so it must be unique in the table and consist
// of letters and digits.
INSTANTIATE_TEST_SUITE_P(Deeds, TaskDeedsTest, testing::ValuesIn(kDeeds),
                         [](const testing::TestParamInfo<Deed>& info) { return std::string(info.param.name); });

TEST_F(TasksTest, EveryTaskOfTheDataHasAType) {
    server.with([](Realm& realm) {
        for (const go::Task& task : realm.world().data.tasks()) {
            // Tests for presence, because an unset enum field reads as its default value and would
            // pass for a real type.
            EXPECT_TRUE(task.has_type()) << task.id();
        }
    });
}

}  // namespace
}  // namespace sandbox
