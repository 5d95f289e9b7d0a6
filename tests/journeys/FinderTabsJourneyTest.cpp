#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "screens/finder/TargetFindView.h"
#include "support/ShapesJourney.h"
#include "ui/widget/window/TextureTabWindow.h"

// The target search's tabs and close button stand where the player saw them as the window opened, on every page that
// he chooses, over the city and over the map: a page of more rows grows the window only under its foot.
namespace {

struct Tab {
    const char* title;
    int id;
};

constexpr Tab kTabs[] = {{"Players", TargetFindView::kPlayers},
                         {"Camps", TargetFindView::kCamps},
                         {"Expeditions", TargetFindView::kExpeditions},
                         {"Adventures", TargetFindView::kAdventures}};
constexpr const char* kRoute[] = {"Camps", "Players", "Expeditions", "Camps", "Adventures", "Players"};

class FinderTabs : public ShapesJourney {
protected:
    void press(engine::Node& node) {
        driver_.tap(node);
        settle();
        driver_.advance(0.5f);
        settle();
    }

    /// The tab whole, which holds its title.
    engine::Node& tabWhole(const std::string& tab) {
        engine::Node* part = &driver_.wait("TargetFindView/" + tab);
        while (part->parent() && part->parent()->name() != "horizontalLayer") {
            part = part->parent();
        }
        return *part;
    }

    std::vector<std::pair<std::string, engine::Rect>> standing() {
        std::vector<std::pair<std::string, engine::Rect>> boxes;
        for (const Tab& tab : kTabs) {
            boxes.emplace_back(tab.title, tabWhole(tab.title).worldBoundingBox());
        }
        boxes.emplace_back("closeButton", driver_.wait("TargetFindView/closeButton").worldBoundingBox());
        return boxes;
    }

    /// Taps each tab of the route where it stood as the window opened, sees it chosen, and finds every tab and the
    /// close button where they were then.
    void tapWhereTheyStood(const std::string& shotName) {
        driver_.wait("TargetFindView");
        settle();
        driver_.advance(0.5f);
        settle();
        shot(shotName + "-open");
        const auto before = standing();
        for (const char* tab : kRoute) {
            SCOPED_TRACE(std::string("after ") + tab);
            const auto found = std::ranges::find_if(before, [tab](const auto& each) { return each.first == tab; });
            driver_.tap(found->second.center());
            settle();
            driver_.advance(0.5f);
            settle();
            shot(shotName + "-" + tab);
            ASSERT_TRUE(driver_.shows("TargetFindView")) << "the tap closed the window";
            const auto& window = driver_.wait<TextureTabWindow>("TargetFindView/textureTabWindow");
            const auto chosen =
                std::ranges::find_if(kTabs, [tab](const Tab& each) { return each.title == std::string(tab); });
            EXPECT_EQ(window.getSelectTabId(), chosen->id) << "the tap where " << tab << " stood did not choose it";
            const auto now = standing();
            for (size_t part = 0; part < now.size(); ++part) {
                EXPECT_NEAR(now[part].second.minY(), before[part].second.minY(), 1)
                    << now[part].first << " moved from " << before[part].second.minY();
            }
        }
    }
};

TEST_P(FinderTabs, TheTabsStandWhereTheyStoodOnEveryPageOverTheCityAndTheMap) {
    atEveryShape([this](const Shape& shape) {
        press(driver_.wait("thiefButton"));
        tapWhereTheyStood("finder-tabs-city-" + sizeName(shape));
        press(driver_.wait("TargetFindView/closeButton"));
        press(driver_.wait("mapButton"));
        driver_.wait("MapView");
        driver_.advance(2);
        settle();
        press(driver_.wait("thiefButton"));
        tapWhereTheyStood("finder-tabs-map-" + sizeName(shape));
        press(driver_.wait("TargetFindView/closeButton"));
    });
}

INSTANTIATE_TEST_SUITE_P(Shapes, FinderTabs,
                         testing::Values(Shapes{{1176, 664}, {2224, 1668}}, Shapes{{1640, 720}, {2778, 1284}}),
                         shapesName);

}  // namespace
