#include <algorithm>
#include <chrono>

#include "game.pb.h"

#include "sandbox/Economy.h"
#include "sandbox/Peer.h"

namespace sandbox {
namespace {

constexpr std::int64_t kStartMs = 1'700'000'000'000;
constexpr std::int64_t kDoneTask = 7801;
constexpr std::int64_t kTaskUnderWay = 7802;
constexpr std::int64_t kCoolingTask = 7803;
constexpr std::int64_t kChestDrop = 7700;

class TasksTest : public testing::Test {
protected:
    TasksTest() { game.logIn(); }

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

    server.advance(std::chrono::minutes(31));
    const go::TaskData after = tasks();
    EXPECT_FALSE(holds(after, kCoolingTask));
    EXPECT_FALSE(holds(after, kTaskUnderWay));
    EXPECT_EQ(after.random_size(), 3);
}

}  // namespace
}  // namespace sandbox
