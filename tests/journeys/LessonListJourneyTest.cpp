#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include <gmock/gmock.h>

#include "engine/control/TableView.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Tintable.h"
#include "journeys/LessonJourney.h"
#include "logic/rules/ModelsFacade.h"
#include "logic/rules/models/TutorialModel.h"
#include "screens/city/building/CityBuildingView.h"
#include "screens/knowledge/KnoweledgeView.h"
#include "screens/shop/ShopWindow.h"
#include "screens/speedup/SpeedupView.h"
#include "screens/startup/toast/PopupMessagePanelView.h"

namespace {

using engine::Rect;

constexpr float kPatienceSeconds = 300;
/// How long the player looks at a list before tapping in it.
constexpr float kReadingSeconds = 4;
/// Less than a pixel of a row beyond the list's edge is no cut.
constexpr float kTolerance = 1;
/// How often the player's eye goes over the list while reading it.
constexpr float kGlanceSeconds = 0.25f;
/// Longer than a few banners last and fade.
constexpr float kBannerSeconds = 20;

/// A new player on a screen of one shape, led through the lessons that open a list at one of its rows.
class LessonListJourney : public LessonJourney, public testing::WithParamInterface<LessonShape> {
protected:
    LessonListJourney() { engine::Director::instance().setFrameSize({GetParam().width, GetParam().height}); }

    static TutorialModel& lessons() { return *Client::sharedInstance()->getModelsFacade()->getTutorialModel(); }

    /// The row of a table that holds the node, and its table.
    static const engine::TableView* tableOf(const engine::Node& node, const engine::TableCell*& row) {
        row = nullptr;
        for (const engine::Node* each = &node; each; each = each->parent()) {
            if (const auto* table = dynamic_cast<const engine::TableView*>(each)) {
                return row ? table : nullptr;
            }
            if (const auto* cell = dynamic_cast<const engine::TableCell*>(each); cell && !row) {
                row = cell;
            }
        }
        return nullptr;
    }

    /// Where a row of the table stands on the screen, at the size that its source gives it.
    static Rect rowBox(const engine::TableView& table, const engine::TableCell& row) {
        const engine::Size size =
            table.dataSource()->tableCellSizeForIndex(const_cast<engine::TableView*>(&table), row.index());
        const engine::Point low = table.container()->toWorld(row.position());
        const engine::Point high = table.container()->toWorld(row.position() + engine::Point{size.width, size.height});
        return {low, {high.x - low.x, high.y - low.y}};
    }

    /// The window that holds the table.
    static std::string listName(const engine::TableView& table) {
        for (const engine::Node* node = &table; node; node = node->parent()) {
            if (dynamic_cast<const KnoweledgeView*>(node)) {
                return "research";
            }
            if (dynamic_cast<const ShopWindow*>(node)) {
                return "shop";
            }
            if (dynamic_cast<const SpeedupView*>(node)) {
                return "speed-up";
            }
        }
        return "other";
    }

    /// The row that the lesson points into shows whole, and so does every row at the list's top edge.
    void expectListWhole(const std::string& moment) {
        const engine::Node* target = unlocked();
        const engine::TableCell* row = nullptr;
        const engine::TableView* table = target && target->parent() ? tableOf(*target, row) : nullptr;
        if (!table || !table->dataSource()) {
            return;
        }
        const std::string list = listName(*table) + " list";
        lists_.insert(listName(*table));
        const Rect view = table->worldBoundingBox();
        const Rect pointed = rowBox(*table, *row);
        EXPECT_TRUE(pointed.minY() > view.minY() - kTolerance && pointed.maxY() < view.maxY() + kTolerance)
            << "the " << list << "'s row " << row->index() << " that the lesson points into is cut " << moment << "\n"
            << driver_.dump();
        for (const engine::Node* child : table->container()->children()) {
            const auto* cell = dynamic_cast<const engine::TableCell*>(child);
            if (!cell || !cell->isVisible() || cell->index() == engine::TableCell::kNoIndex) {
                continue;
            }
            const Rect box = rowBox(*table, *cell);
            EXPECT_FALSE(box.minY() < view.maxY() - kTolerance && box.maxY() > view.maxY() + kTolerance)
                << "the " << list << "'s row " << cell->index() << " is cut by its top edge, "
                << view.maxY() - box.minY() << " of " << box.size.height << " in sight, " << moment << "\n"
                << driver_.dump();
        }
    }

    /// The boxes of the banners that are to be seen: their rows and their ground, until they have faded out.
    static void collectBanners(const engine::Node& node, std::vector<Rect>& boxes) {
        if (!node.isVisible()) {
            return;
        }
        if (dynamic_cast<const PopupMessagePanelView*>(&node)) {
            const auto opaque = [](const engine::Node& part) {
                return part.tintable() && part.tintable()->opacity() > 0;
            };
            for (const auto& part : node.children()) {
                const bool shows =
                    dynamic_cast<const PopupMessageView*>(part.get())
                        ? std::ranges::any_of(part->children(),
                                              [&](const auto& each) { return each->isVisible() && opaque(*each); })
                        : opaque(*part);
                if (part->isVisible() && shows) {
                    boxes.push_back(part->worldBoundingBox());
                }
            }
            return;
        }
        for (const auto& child : node.children()) {
            collectBanners(*child, boxes);
        }
    }

    static std::vector<Rect> banners() {
        std::vector<Rect> boxes;
        collectBanners(*engine::Director::instance().runningScene(), boxes);
        return boxes;
    }

    /// No banner stands over the row or card that holds what the lesson points at, while it shows.
    void expectBannersClear(const std::string& moment) {
        const engine::Node* target = unlocked();
        const engine::TableCell* row = nullptr;
        const engine::TableView* table = target && target->parent() ? tableOf(*target, row) : nullptr;
        if (!table || !table->dataSource()) {
            return;
        }
        const Rect card = rowBox(*table, *row).intersection(table->worldBoundingBox());
        if (card.size.width <= 0 || card.size.height <= 0) {
            return;
        }
        for (const Rect& banner : banners()) {
            EXPECT_FALSE(banner.intersection(card).size.width > kTolerance &&
                         banner.intersection(card).size.height > kTolerance)
                << "a banner stands over the " << listName(*table) << " list's row " << row->index()
                << " that the lesson points into, " << moment << "\n"
                << driver_.dump();
        }
    }

    /// Looks a while at the list that a step points into, and at the shop until the banners that came with it have
    /// gone; no banner hides the row that the step speaks of.
    void readList(const std::string& moment) {
        const engine::Node* target = unlocked();
        const engine::TableCell* row = nullptr;
        const bool shop = target && tableOf(*target, row) && listName(*tableOf(*target, row)) == "shop";
        bool told = false;
        const bool failedBefore = HasFailure();
        for (float seen = 0; seen < kReadingSeconds || (shop && !banners().empty() && seen < kBannerSeconds);
             seen += kGlanceSeconds) {
            told = told || !banners().empty();
            expectBannersClear(moment);
            if (HasFailure() && !failedBefore) {
                shot("banner-over-row");
                break;
            }
            driver_.advance(kGlanceSeconds);
        }
        shopBanners_ = shopBanners_ || (shop && told);
    }

    void tapTarget(engine::Node& target) {
        if (auto* building = dynamic_cast<CityBuildingView*>(&target)) {
            driver_.tap(building->toWorld({0, 20}));
        } else {
            driver_.tap(target);
        }
    }

    /// Does what each step asks, looking a while at every list that a step points into.
    void followLessons() {
        float idle = 0;
        engine::Node* tapped = nullptr;
        int shots = 0;
        while (!lessons().isAllTutorialsCompleted() || locked()) {
            settle();
            driver_.advance(1);
            const std::string moment = "in lesson " + std::to_string(lessons().getNextTutorialId());
            engine::Node* target = unlocked();
            const engine::TableCell* row = nullptr;
            if (target && target->parent() && target != tapped && tableOf(*target, row)) {
                expectListWhole(moment + " as it shows");
                shot("list-" + std::to_string(++shots));
                readList(moment + " while it is read");
                expectListWhole(moment + " once read");
                shot("list-" + std::to_string(shots) + "-read");
            }
            if (driver_.shows("TutorialWindow/beginButton")) {
                driver_.tap("TutorialWindow/beginButton");
            } else if (driver_.shows("TutorialPaperLayer/beginButton")) {
                driver_.tap("TutorialPaperLayer/beginButton");
            } else if (target && target->parent() && target != tapped) {
                try {
                    tapTarget(*target);
                } catch (const drive::Failure& failure) {
                    FAIL() << failure.what() << " " << moment << "\n" << driver_.dump();
                }
                tapped = target;
            } else {
                idle += 1;
                ASSERT_LT(idle, kPatienceSeconds) << "the lessons hang\n" << driver_.dump();
                // A target that took its tap and stays has not been taken up yet.
                if (idle > 5) {
                    tapped = nullptr;
                }
                continue;
            }
            idle = 0;
        }
    }

    std::set<std::string> lists_;
    bool shopBanners_ = false;
};

TEST_P(LessonListJourney, AListThatALessonOpensAtARowShowsThatRowAndNoRowCutAtItsTop) {
    enterAfter(5, 5000);
    followLessons();
    EXPECT_THAT(lists_, testing::IsSupersetOf({"research", "shop", "speed-up"}));
    EXPECT_TRUE(shopBanners_) << "the shop opens as the defenders' posts and the lesson's gift are told";
}

INSTANTIATE_TEST_SUITE_P(Shapes, LessonListJourney,
                         testing::Values(LessonShape{1024, 768}, LessonShape{1280, 720}, LessonShape{2000, 900},
                                         LessonShape{1680, 720}),
                         lessonShapeName);

}  // namespace
