#include <span>
#include <string>
#include <vector>

#include <gmock/gmock.h>

#include "engine/control/TableView.h"
#include "engine/scene/Director.h"
#include "logic/model/Client.h"
#include "logic/model/city/Building.h"
#include "logic/model/city/City.h"
#include "sandbox/Realm.h"
#include "screens/barracks/BarracksCell.h"
#include "screens/barracks/BarracksWindow.h"
#include "screens/city/CityView.h"
#include "screens/city/HudClearance.h"
#include "screens/city/building/CityBuildingView.h"
#include "support/BuildingTaps.h"
#include "support/DrawnPixels.h"
#include "support/ListRows.h"
#include "support/ShapesJourney.h"
#include "ui/window/button/LabelButton.h"

namespace {

constexpr int kBarracks = 1;
constexpr int64_t kPikemen = 4993;
/// The welcome's six hourglasses of half an hour's training.
constexpr int64_t kGrandTrainingHourglass = 43694868;
constexpr int64_t kWelcomeHourglasses = 6;

/// The windows that players met at a phone's height on a tall screen, their lists cut off above half a screen of
/// room.
class TallWindows : public ShapesJourney {
protected:
    /// Before the login: the welcome's hourglasses of training in the bag.
    static void holdTheWelcomesHourglasses(sandbox::Realm& realm) {
        go::Item& item = *realm.user().add_items();
        item.set_id(9501);
        item.set_itemtypeid(kGrandTrainingHourglass);
        item.set_count(kWelcomeHourglasses);
    }

    void press(engine::Node& node) {
        driver_.tap(node);
        settle();
        driver_.advance(0.2f);
    }

    /// The barracks' row of pikemen, which stands in view as the window opens.
    BarracksCell& pikemen() {
        std::vector<engine::TableView*> lists;
        collectLists(driver_.wait("BarracksWindow"), lists);
        const auto& managers = driver_.wait<BarracksWindow>("BarracksWindow").getManager()->getCellManagerVector();
        for (size_t index = 0; index < managers.size() && !lists.empty(); ++index) {
            if (auto* cell = dynamic_cast<BarracksCell*>(lists.front()->cellAtIndex(index));
                cell && managers[index]->getUnitTypeId() == kPikemen) {
                return *cell;
            }
        }
        throw std::runtime_error("no row of pikemen in view");
    }

    /// The window's list shows every row whole as it opens, and the window covers none of the HUD.
    void expectEveryRowInSight(const std::string& shows, const std::string& shotName) {
        SCOPED_TRACE(shows);
        engine::Node& window = driver_.wait(shows);
        settle();
        driver_.advance(0.5f);
        shot(shotName);
        std::vector<engine::TableView*> lists;
        collectLists(window, lists);
        ASSERT_FALSE(lists.empty()) << driver_.dump();
        EXPECT_THAT(rowsCutWhereItStands(*lists.front()), testing::IsEmpty())
            << "the list from " << lists.front()->worldBoundingBox().minY() << " to "
            << lists.front()->worldBoundingBox().maxY();
        for (const auto& names : {std::span<const char* const>(kPlate), std::span<const char* const>(kCounters),
                                  std::span<const char* const>(kChatAndBar)}) {
            for (const char* name : names) {
                const engine::Node* part = driver_.find(name);
                ASSERT_NE(part, nullptr) << name;
                EXPECT_FALSE(hudClearance::drawnBox(window).intersects(hudClearance::drawnBox(*part)))
                    << name << " under the window";
            }
        }
        driver_.back();
        settle();
        driver_.advance(0.5f);
    }
};

TEST_P(TallWindows, TheBagAndTheNoticesGrowIntoTheRoomToShowEveryRow) {
    atEveryShape([this](const Shape& shape) {
        driver_.tap("inventoryButton");
        expectEveryRowInSight("InventoryWindow", "tall-bag-" + sizeName(shape));
        driver_.tap("notificationButton");
        expectEveryRowInSight("NotificationWindow", "tall-notices-" + sizeName(shape));
    });
}

TEST_P(TallWindows, TheTrainingsSpeedUpShowsTheRowOfTheWelcomesHourglasses) {
    server().with(holdTheWelcomesHourglasses);
    atEveryShape([this](const Shape& shape) {
        CityBuildingView& barracks =
            *Client::sharedInstance()->getCurCity()->getBuildingByID(kBarracks)->getBuildingView();
        driver_.tap(building_taps::roofOf(barracks));
        driver_.advance(0.4f);
        if (!driver_.shows("BuildingContextMenu/Train")) {
            // A first tap takes the troops that the barracks has trained.
            settle();
            driver_.tap(building_taps::roofOf(barracks));
            driver_.advance(0.4f);
        }
        press(driver_.wait("BuildingContextMenu/Train"));
        driver_.wait("BarracksWindow");
        settle();
        // One pikeman chosen, trained, and the training's speed-up; on a later phone the training goes on.
        for (int pressed = 0; pressed < 3 && !driver_.shows("SpeedupView"); ++pressed) {
            press(*pikemen().getDoButton());
            driver_.advance(1);
        }
        expectEveryRowInSight("SpeedupView", "tall-speedup-" + sizeName(shape));
        driver_.back();
        settle();
        driver_.advance(0.5f);
    });
}

INSTANTIATE_TEST_SUITE_P(Shapes, TallWindows, testing::Values(Shapes{{2224, 1668}, {2778, 1284}}), shapesName);

}  // namespace
