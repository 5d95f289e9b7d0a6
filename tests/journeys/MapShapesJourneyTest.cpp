/*
 * Opens a camp from the target finder and checks that the map brings it to a clear part of the
 * screen, for several screen shapes. The finder's first camp row is matched to its record in the
 * client's target list, and that record gives the cell and type expected on the map. After the
 * row's view button is tapped, the camp's drawn area must lie inside the window, with its foot and
 * picture centre outside the HUD's boxes. The screen size is set in the fixture's constructor, so
 * it holds before the test enters the city.
 */
#include <algorithm>
#include <string>
#include <vector>

#include <gmock/gmock.h>

#include "engine/render/Sprite.h"
#include "engine/scene/Director.h"
#include "journeys/MapWays.h"
#include "logic/model/Client.h"
#include "screens/finder/TargetFindView.h"
#include "screens/finder/ThiefCellPlayer.h"
#include "screens/map/MapView.h"
#include "screens/map/location/MapCampView.h"
#include "support/JourneyTest.h"
#include "support/Shape.h"

namespace {

/// The world map at every shape of screen, from the small tablet to the wide phone.
class MapShapes : public JourneyTest, public testing::WithParamInterface<Shape> {
protected:
    MapShapes() { engine::Director::instance().setFrameSize({GetParam().width, GetParam().height}); }

    // Names screenshots by width alone, such as "-1024". The widths in the list below all differ,
    // so no shape overwrites another's picture; a second shape of the same width would.
    std::string suffix() const { return "-" + std::to_string(static_cast<int>(GetParam().width)); }

    static engine::Rect box(const engine::Node& node) { return node.worldBoundingBox(); }

    /// Where the node's pictures are drawn, all together.
    static engine::Rect drawn(const engine::Node& node) {
        // Starts from the node's own box and widens it by each visible sprite child, recursively.
        // A box from (10,10) to (50,50) with a child from (0,20) to (30,70) gives low (0,10) and
        // high (50,70), so a size of 50 by 60. A child that is hidden or is no sprite is passed
        // over together with all beneath it.
        engine::Rect all = box(node);
        for (const engine::Node* child : node.children()) {
            if (child->isVisible() && dynamic_cast<const engine::Sprite*>(child)) {
                const engine::Rect part = drawn(*child);
                const engine::Point low{std::min(all.minX(), part.minX()), std::min(all.minY(), part.minY())};
                const engine::Point high{std::max(all.maxX(), part.maxX()), std::max(all.maxY(), part.maxY())};
                all = {low, {high.x - low.x, high.y - low.y}};
            }
        }
        return all;
    }

    // Searches depth first and returns the first match, or null. The root's own name is not
    // compared.
    static engine::Node* nodeOf(engine::Node& root, const std::string& name) {
        for (engine::Node* child : root.children()) {
            if (child->name() == name) {
                return child;
            }
            if (engine::Node* found = nodeOf(*child, name)) {
                return found;
            }
        }
        return nullptr;
    }
};

TEST_P(MapShapes, ACampViewedFromTheFinderStandsInTheOpenPartOfTheScreen) {
    enterCity();
    driver_.tap("thiefButton");
    TargetFindView& finder = driver_.wait<TargetFindView>("TargetFindView");
    settle();
    driver_.tap("TargetFindView/Camps");
    settle();
    driver_.advance(0.2f);
    ThiefCellPlayer* row = finder.getThiefCell(0);
    ASSERT_NE(row, nullptr) << driver_.dump();
    const auto& targets = Client::sharedInstance()->getCurrentTargets();
    // An id is matched together with its tab, so a target of another tab with the same id is not
    // taken for the camp.
    const auto record = std::ranges::find_if(targets, [&](const ThiefNextTarget& target) {
        return target.target.tab() == TargetFindView::kCamps && target.target.id() == row->getCellId();
    });
    ASSERT_NE(record, targets.end());
    engine::Node* view = nodeOf(*row, "buttonView");
    ASSERT_NE(view, nullptr);
    driver_.tap(*view);
    mapWays::awaitMap(game_);
    shot("finder-camp-view" + suffix());

    const auto* camp = dynamic_cast<const MapCampView*>(mapWays::nodeAt(record->target.x(), record->target.y()));
    ASSERT_NE(camp, nullptr) << "no camp at " << record->target.x() << ":" << record->target.y();
    EXPECT_EQ(camp->getTypeId(), record->target.towertypeid()) << "the row's camp";
    const engine::Rect seen = drawn(*camp);
    const engine::Size window = engine::Director::instance().windowSize();
    EXPECT_TRUE(seen.minX() >= 0 && seen.maxX() <= window.width && seen.minY() >= 0 && seen.maxY() <= window.height)
        << "the camp whole on the screen";
    // Its foot, where the map centres it, and the middle of its picture are clear of the HUD's panels and buttons.
    const engine::Point foot = camp->toWorld({0, 0});
    // A name that finds no node fails the test, so renaming a HUD node cannot quietly drop it from
    // the check.
    for (const char* name :
         {"resPanel", "currentUserPanel", "settingTopPanel", "eventButtonLayer", "thiefButton", "chatButton",
          "coordButton", "ButtomRight", "squareButtons", "buttonTop", "buttonButtom", "buttonLeft", "buttonRight"}) {
        const engine::Node* node = driver_.find(name);
        ASSERT_NE(node, nullptr) << name;
        for (const engine::Point point : {foot, seen.center()}) {
            EXPECT_FALSE(box(*node).contains(point)) << "the camp under " << name;
        }
    }
}

// Width over height runs from 1.33 at 1024x768 to 2.33 at 1680x720; the last two share 2.22 at
// different sizes.
INSTANTIATE_TEST_SUITE_P(Shapes, MapShapes,
                         testing::Values(Shape{1024, 768}, Shape{1280, 720}, Shape{1680, 720}, Shape{1920, 864},
                                         Shape{2000, 900}),
                         shapeName);

}  // namespace
