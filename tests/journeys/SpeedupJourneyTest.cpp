/*
 * Drives the speed-up window over a running upgrade and checks what the sandbox server receives
 * from it. Each test begins with openOverAnUpgrade, which starts the upgrade by a real command,
 * rewrites its finish time on the server and opens the window with matching times. Used items only
 * lower the price at first; they go out in one ItemsUse request when the player pays or closes the
 * window. The tests cover both ways out and the bar over the building.
 */
#include <gmock/gmock.h>

#include "engine/text/Label.h"
#include "logic/command/BuildingCommands.h"
#include "logic/model/Client.h"
#include "logic/model/city/Building.h"
#include "logic/model/city/City.h"
#include "logic/platform/Settings.h"
#include "logic/ports/Speedups.h"
#include "screens/city/building/CityBuildingView.h"
#include "screens/speedup/SpeedupView.h"
#include "support/JourneyTest.h"
#include "ui/widget/progress/ProgressBarView.h"

namespace {

constexpr int kBarracks = 1;
constexpr int kMinuteItem = 1;

class SpeedupJourney : public JourneyTest {
protected:
    /// An upgrade with ten minutes left, at a diamond a minute, and two items of a minute each.
    void openOverAnUpgrade() {
        Settings::sharedInstance()->setNewsLastShowMs(kStartTimeMs);
        server().with([](sandbox::Realm& realm) {
            realm.world().data.mutable_globalconstants(0)->set_speed_up_factor(1);
            realm.user().clear_items();
            go::Item& item = *realm.user().add_items();
            item.set_id(kMinuteItem);
            item.set_itemtypeid(realm.world().data.itemtypes(0).id());
            item.set_count(2);
        });
        enterCity();
        gameCommand::CBUpgrade::create(0, kBarracks, 0)->execute();
        settle();
        // Read after settle, when the server has the upgrade: process 0 must exist before its
        // finish time can be moved.
        const int64_t now = ProcessCenter::now();
        server().with([&](sandbox::Realm& realm) {
            realm.city().mutable_building(kBarracks)->mutable_processes(0)->set_finishtimems(now + 600'000);
        });
        // The window gets its times by hand, with the finish the server now holds. 200 s gone and
        // 600 s left make a bar of 800 s, and 600 s at a diamond a minute cost 10.
        SpeedupView::Load()->setProgressSettings("Barracks", kBarracks, cm::OT_BUILDING, now - 200'000, now + 600'000,
                                                 0, 0);
        driver_.advance(0.5f);
    }

    std::string price() { return driver_.wait<engine::Label>("labelPrice").text(); }
};

TEST_F(SpeedupJourney, ItemsLowerThePriceAndGoOutWithTheDiamonds) {
    openOverAnUpgrade();
    shot("speedup");
    EXPECT_EQ(price(), "10");

    driver_.tap("buttonUse");
    driver_.tap("buttonUse");
    settle();
    // Two items of a minute each leave 8 of the 10 minutes to pay for.
    EXPECT_EQ(price(), "8");
    EXPECT_TRUE(server().received<proto::ItemsUse_in>().empty());

    driver_.tap("buttonSpeedup");
    settle();
    // The toast of the spent items says how many went.
    EXPECT_TRUE(driver_.shows("Spent:"));
    EXPECT_TRUE(driver_.shows("x2"));
    shot("speedup-spent");
    driver_.advance(2);
    const auto sent = server().received<proto::ItemsUse_in>();
    ASSERT_EQ(sent.size(), 1u);
    // The request repeats an item's id for each unit used and carries no count.
    EXPECT_THAT(sent[0].items(), testing::ElementsAre(kMinuteItem, kMinuteItem));
    EXPECT_EQ(sent[0].diamonds(), 8);
    EXPECT_EQ(Client::sharedInstance()->getCurCity()->getBuildingByID(kBarracks)->getLevel(), 3);
}

// A work finished with diamonds plays its bar to the end for a moment, and counts no time on it as it does.
TEST_F(SpeedupJourney, AWorkFinishedAtOnceShowsNoTimeLeftOnItsBar) {
    openOverAnUpgrade();
    driver_.tap("buttonSpeedup");
    const Building& building = *Client::sharedInstance()->getCurCity()->getBuildingByID(kBarracks);
    CityBuildingView& barracks = *building.getBuildingView();
    // The bar plays the end only for a moment once the answer has come, which a settle behind a slow server runs past.
    settleOrUntil([&] { return building.getProcesses().empty(); });
    // Counts the visible bars met, since the label checks below would also pass if no bar showed
    // at all.
    int seen = 0;
    // 40 frames of 1/30 s watch about 1.3 s.
    for (int frame = 0; frame < 40; ++frame) {
        for (const engine::Node* bar : barracks.children()) {
            if (!dynamic_cast<const ProgressBarView*>(bar) || !bar->isVisible()) {
                continue;
            }
            ++seen;
            for (const engine::Node* part : bar->children()) {
                if (const auto* label = dynamic_cast<const engine::Label*>(part); label && part->name() == "label") {
                    EXPECT_EQ(label->text(), "") << "frame " << frame;
                }
            }
        }
        driver_.advance(1.0f / 30);
    }
    EXPECT_GT(seen, 0) << "the bar plays the end of the work";
}

TEST_F(SpeedupJourney, ClosingSendsTheItemsThatWereUsed) {
    openOverAnUpgrade();
    driver_.tap("buttonUse");
    driver_.back();
    driver_.advance(1);
    settle();
    const auto sent = server().received<proto::ItemsUse_in>();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_THAT(sent[0].items(), testing::ElementsAre(kMinuteItem));
    // No diamonds, because closing uses up the item without finishing the work.
    EXPECT_EQ(sent[0].diamonds(), 0);
}

}  // namespace
