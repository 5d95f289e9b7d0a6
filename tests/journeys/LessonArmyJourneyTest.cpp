#include <algorithm>
#include <chrono>
#include <cmath>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include <gmock/gmock.h>

#include "army_command.pb.h"
#include "city_builder_command.pb.h"
#include "game.pb.h"

#include "engine/control/Button.h"
#include "engine/render/NineSlice.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Director.h"
#include "engine/text/Label.h"
#include "engine/text/Text.h"
#include "journeys/LessonJourney.h"
#include "logic/content/ContentManager.h"
#include "logic/model/Client.h"
#include "logic/model/army/Army.h"
#include "logic/model/city/Building.h"
#include "logic/model/city/City.h"
#include "logic/rules/LocString.h"
#include "sandbox/Economy.h"
#include "sandbox/features/Troops.h"
#include "screens/army/ArmyViewTable.h"
#include "screens/army/ArmyViewTableCell.h"
#include "screens/army/defence/ArmyDefenceView.h"
#include "screens/army/defence/CityStateArmyDefence.h"
#include "screens/city/CityView.h"
#include "screens/city/building/CityBuildingView.h"
#include "screens/placement/CityPlacementState.h"
#include "screens/tutorial/NodeAreas.h"
#include "support/DrawnPixels.h"
#include "ui/widget/GraphicUtils.h"
#include "ui/widget/LayerPanZoom.h"
#include "ui/widget/Metrics.h"

namespace {

using Name = TutorialGetNodeName;
using testing::Contains;

constexpr char kStorehouseHint[] =
    "Every town needs room for its goods. Tap the hammer to open Buildings, and buy a Storehouse.";
constexpr char kReceivedBanner[] = "PopupMessagePanelView/Received:";
constexpr char kDefenceHint[] =
    "Your garrison is paid for less than an hour more, and your walls need defenders. Open the defence.";
constexpr char kSaveHint[] = "Save the defence. The garrison is paid the ore shown above the button.";
constexpr int64_t kDefenceLesson = 10;
constexpr int64_t kStorehouseLesson = 11;
constexpr int64_t kStorehouseSpeedupLesson = 12;
constexpr int64_t kReleaseLesson = 13;
constexpr int64_t kStorehouse = 43693612;
constexpr int64_t kPikeman = 4993;
constexpr int64_t kArcher = 5008;

class LessonArmyJourney : public LessonJourney {
protected:
    static City& city() { return *Client::sharedInstance()->getCurCity(); }
    static CityView& scene() { return *CityView::current(); }

    /// Taps what the lesson points at, which must be what it lets through.
    void tapPointed() {
        engine::Node* target = unlocked();
        ASSERT_TRUE(target) << driver_.dump();
        driver_.tap(*target);
    }

    /// A building view takes its taps on its ground, at its foot.
    void tapBuilding(const CityBuildingView& view) { driver_.tap(view.toWorld({0, 20})); }

    bool hintSays(const std::string& text) { return driver_.shows("TutorialPaperLayer/" + text); }

    static Building* storehouse() { return city().getBuildingByTypeID(kStorehouse); }

    /// Leads lesson 10 into its window.
    void openDefenceLesson() {
        enterAtLesson(kDefenceLesson);
        driver_.advance(0.5f);
        EXPECT_TRUE(locked());
        // The words tell why the garrison's time left, which the window shows, is short.
        ASSERT_TRUE(hintSays(kDefenceHint)) << driver_.dump();
        EXPECT_EQ(unlocked(), pointedAt(Name::HUD_DEFENCE_BUTTON));
        shot("lesson-defence-hud");
        EXPECT_ANY_THROW(driver_.tap("questButton"));
        tapPointed();
        driver_.wait("ArmyDefenceView");
        driver_.advance(0.5f);
        ASSERT_TRUE(hintSays("Put Pikemen into the defence.")) << driver_.dump();
    }

    /// Leads lesson 11 through: shop, buy button, confirm.
    void buildStorehouse() {
        ASSERT_TRUE(hintSays(kStorehouseHint)) << driver_.dump();
        EXPECT_EQ(unlocked(), pointedAt(Name::HUD_BUILDING_BUTTON));
        shot("lesson-storehouse-hud");
        EXPECT_ANY_THROW(driver_.tap("questButton"));
        tapPointed();
        driver_.advance(1);
        ASSERT_TRUE(unlocked()) << driver_.dump();
        EXPECT_EQ(unlocked(), pointedAt(Name::SHOP_ITEM_BUY_BUTTON, kStorehouse));
        shot("lesson-storehouse-shop");
        EXPECT_ANY_THROW(driver_.tap("ShopWindow/closeButton"));
        tapPointed();
        driver_.advance(1);
        ASSERT_TRUE(hintSays("This is a good place for it. Tap the tick to build it here.")) << driver_.dump();
        EXPECT_EQ(unlocked(), pointedAt(Name::BUILD_CONFIRM_BUTTON));
        shot("lesson-storehouse-place");
        // A tap beside the preview would cancel the placement.
        EXPECT_ANY_THROW(driver_.tap("soundButton"));
        EXPECT_TRUE(scene().isInState(CityStateId::BuildingBuild));
        tapPointed();
        // The news of the construction floats on a dark rim, which keeps it readable over grass and trees. It rises
        // from the tap, as the building stands at once, and a slow server's answer comes after it has gone.
        const auto rims = [] {
            int drawn = 0;
            for (const engine::Node* message : scene().getZoomedLayer()->children()) {
                for (const engine::Node* part : message->children()) {
                    const auto* label = dynamic_cast<const engine::Label*>(part);
                    drawn += label && part->name() == "messageRim" && label->text() == "Construction started";
                }
            }
            return drawn;
        };
        EXPECT_EQ(rims(), 4);
        settle();
        driver_.advance(0.5f);
        EXPECT_THAT(server().receivedIds(), Contains(proto::CBPlaceBuilding).Times(1));
        ASSERT_TRUE(storehouse());
    }

    /// Leads lesson 12 to its speed-up window.
    void openStorehouseSpeedup() {
        ASSERT_TRUE(hintSays("Building takes time. Tap the building site.")) << driver_.dump();
        ASSERT_EQ(unlocked(), static_cast<engine::Node*>(storehouse()->getBuildingView()));
        shot("lesson-speedup-site");
        tapBuilding(*storehouse()->getBuildingView());
        driver_.advance(0.5f);
        ASSERT_TRUE(hintSays("Tap Speed up.")) << driver_.dump();
        EXPECT_EQ(unlocked(), pointedAt(Name::CONTEXT_MENU_SPEEDUP_BUTTON));
        shot("lesson-speedup-menu");
        tapPointed();
        driver_.wait("SpeedupView");
        driver_.advance(0.5f);
        ASSERT_TRUE(hintSays("Tap Speed up to finish at once for diamonds. Keep your hourglasses for later."))
            << driver_.dump();
        EXPECT_EQ(unlocked(), pointedAt(Name::SPEEDUP_BUTTON));
        shot("lesson-speedup-window");
    }
};

TEST_F(LessonArmyJourney, TheDefenceLessonLeadsToThePikemenAndEndsOnTheSavedGarrison) {
    openDefenceLesson();
    ArmyDefenceView& window = *scene().getStateArmyDefence()->getWindow();
    engine::Node* pikemen = pointedAt(Name::ARMY_TABLE_UNIT_CELL, kPikeman);
    ASSERT_TRUE(pikemen);
    EXPECT_EQ(unlocked(), pikemen);
    shot("lesson-defence-units");
    EXPECT_ANY_THROW(driver_.tap(*pointedAt(Name::ARMY_TABLE_UNIT_CELL, kArcher)));
    EXPECT_ANY_THROW(driver_.tap("ArmyDefenceView/textureWindow/closeButton"));

    driver_.tap(*pikemen);
    driver_.advance(0.5f);
    ASSERT_TRUE(hintSays(kSaveHint)) << driver_.dump();
    EXPECT_EQ(unlocked(), static_cast<engine::Node*>(window.getActionButton()));
    shot("lesson-defence-save");
    tapPointed();
    settle();
    driver_.advance(0.5f);
    EXPECT_THAT(server().receivedIds(), Contains(proto::ArmyEdit).Times(1));
    // The next lesson, the storehouse, has begun.
    EXPECT_FALSE(hintSays(kSaveHint));
    EXPECT_TRUE(hintSays(kStorehouseHint)) << driver_.dump();
}

TEST_F(LessonArmyJourney, APlayerWhoComesBackToTheDefenceLessonNextDayFindsTheGarrisonPaidForLessThanAnHour) {
    openDefenceLesson();
    // He leaves the game in the window, and comes back when the order that the lesson spoke of has long run out.
    server().advance(std::chrono::hours(20));
    restart();
    driver_.advance(0.5f);
    ASSERT_TRUE(hintSays(kDefenceHint)) << driver_.dump();
    tapPointed();
    driver_.wait("ArmyDefenceView");
    driver_.advance(0.5f);
    ASSERT_TRUE(hintSays("Put Pikemen into the defence.")) << driver_.dump();
    const auto* left = dynamic_cast<const engine::Label*>(driver_.find("ArmyDefenceView/pastTime"));
    ASSERT_TRUE(left) << driver_.dump();
    EXPECT_THAT(left->text(), testing::MatchesRegex("[1-5]?[0-9]m( [0-9]+s)?")) << "the window's time left";

    // A restart while the order runs gains it no time.
    server().advance(std::chrono::minutes(10));
    restart();
    driver_.advance(0.5f);
    server().with([](sandbox::Realm& realm) {
        const std::int64_t leftMs = sandbox::garrisonOrderEndMs(realm) - realm.nowMs();
        EXPECT_GT(leftMs, 34 * 60'000);
        EXPECT_LE(leftMs, 35 * 60'000);
    });
    shot("lesson-defence-next-day");
}

TEST_F(LessonArmyJourney, TheStorehouseLessonsGiftIsToldWhenGivenAndNotOfferedAgainAfterARestart) {
    const auto goods = [this] {
        std::map<cm::Resource, int64_t> held;
        server().with([&](sandbox::Realm& realm) {
            for (const cm::Resource resource : {cm::GOLD, cm::WOOD, cm::ORE}) {
                held[resource] = sandbox::amountOf(realm, resource);
            }
        });
        return held;
    };
    enterAtLesson(kStorehouseLesson);
    driver_.advance(0.5f);
    ASSERT_TRUE(hintSays(kStorehouseHint)) << driver_.dump();
    EXPECT_TRUE(driver_.shows(kReceivedBanner)) << "the gift came untold\n" << driver_.dump();
    const auto given = goods();
    // The player reads the banners out before he quits.
    for (int second = 0; second < 60 && driver_.shows(kReceivedBanner); ++second) {
        driver_.advance(1);
    }
    ASSERT_FALSE(driver_.shows(kReceivedBanner));

    restart();
    driver_.advance(0.5f);
    ASSERT_TRUE(hintSays(kStorehouseHint)) << driver_.dump();
    EXPECT_FALSE(driver_.shows(kReceivedBanner)) << "a gift told again, and not given\n" << driver_.dump();
    EXPECT_EQ(goods(), given);
    shot("lesson-storehouse-after-restart");
}

/// The same lessons on a wide screen, which shows much of the town around the place that a lesson proposes.
class WideLessonArmyJourney : public LessonArmyJourney {
protected:
    WideLessonArmyJourney() { engine::Director::instance().setFrameSize({2000, 900}); }
};

TEST_F(WideLessonArmyJourney, TheStorehousesProposedPlaceIsNotHiddenBehindABuildingWhereverTheCameraStands) {
    enterAtLesson(kStorehouseLesson);
    driver_.advance(0.5f);
    std::vector<int> buildings;
    for (const engine::Node* child : scene().getObjectLayer()->children()) {
        if (const auto* view = dynamic_cast<const CityBuildingView*>(child); view && view->getModel()) {
            buildings.push_back(view->getModel()->getID());
        }
    }
    ASSERT_GT(buildings.size(), 5u);
    const auto pictureOf = [](const CityBuildingView& view) {
        const engine::Size size = view.getContentSize();
        return engine::Rect{{view.position().x - size.width / 2, view.position().y}, size};
    };
    for (const int looked : buildings) {
        // Where a restart may leave the camera: over any building of the town.
        LayerPanZoom& camera = *scene().getZoomedLayer();
        const engine::Point over = camera.toWorld(city().getBuildingByID(looked)->getBuildingView()->position());
        camera.setPosition(camera.position() + (engine::Director::instance().windowSize().center() - over));
        driver_.advance(0.5f);
        tapPointed();
        driver_.advance(1);
        tapPointed();
        driver_.advance(1);
        ASSERT_TRUE(scene().isInState(CityStateId::BuildingBuild)) << driver_.dump();
        const auto* state = dynamic_cast<CityPlacementState*>(scene().getCurrentState());
        const CityBuildingView& preview = *state->getBuildingView();
        const engine::Rect site = pictureOf(preview);
        const float depth = preview.position().y;
        float hidden = 0;
        for (const engine::Node* child : scene().getObjectLayer()->children()) {
            const auto* view = dynamic_cast<const CityBuildingView*>(child);
            // Drawn in front of the site once it is built: lower on the screen.
            if (view && view != &preview && view->getModel() && view->position().y < depth) {
                const engine::Rect common = site.intersection(pictureOf(*view));
                hidden += std::max(common.size.width, 0.f) * std::max(common.size.height, 0.f);
            }
        }
        EXPECT_LE(hidden, site.size.width * site.size.height / 4)
            << "with the camera over building " << looked << " the proposed place is hidden behind buildings";
        restart();
    }
}

TEST_F(LessonArmyJourney, OtherTroopsPutIntoTheDefenceMoveTheLessonNoFurther) {
    openDefenceLesson();
    ArmyDefenceView& window = *scene().getStateArmyDefence()->getWindow();
    engine::Node* pikemen = pointedAt(Name::ARMY_TABLE_UNIT_CELL, kPikeman);
    window.addCellToOpenColumn(dynamic_cast<ArmyViewTableCell*>(pointedAt(Name::ARMY_TABLE_UNIT_CELL, kArcher)));
    driver_.advance(1);
    EXPECT_TRUE(hintSays("Put Pikemen into the defence."));
    EXPECT_FALSE(hintSays(kSaveHint));
    EXPECT_EQ(unlocked(), pikemen);
}

TEST_F(LessonArmyJourney, TheStorehouseIsBoughtPlacedAndSpedUpAndItsConstructionEndsTheLesson) {
    enterAtLesson(kStorehouseLesson);
    driver_.advance(0.5f);
    buildStorehouse();
    openStorehouseSpeedup();
    tapPointed();
    settle();
    driver_.advance(1);
    EXPECT_FALSE(driver_.shows("SpeedupView"));
    EXPECT_EQ(storehouse()->getLevel(), 1);
    EXPECT_FALSE(storehouse()->getBuildingView()->containsBuildingState(pb::process::BUILDING));
    EXPECT_FALSE(hintSays("Tap Speed up to finish at once for diamonds. Keep your hourglasses for later."));
    EXPECT_TRUE(scene().isInState(CityStateId::Look));
    EXPECT_THAT(completed(), testing::ElementsAre(kStorehouseLesson, kStorehouseSpeedupLesson));
    // The release lesson is next.
    EXPECT_TRUE(hintSays("Your army is back. Open the army centre.")) << driver_.dump();
}

TEST_F(LessonArmyJourney, TheNewsOfASpedUpConstructionStandsApartAndStaysBrightWhileItRises) {
    enterAtLesson(kStorehouseLesson);
    driver_.advance(0.5f);
    buildStorehouse();
    openStorehouseSpeedup();
    tapPointed();
    // The texts that float over the site, and how much of their way up they have gone. They rise over the whole
    // city, so that no building, bubble or badge in front of the site hides them.
    const engine::Node& objects = *scene().getObjectLayer();
    const auto shown = [&] {
        std::map<std::string, const engine::Label*> texts;
        for (const engine::Node* message : scene().getZoomedLayer()->children()) {
            if (message->tag() != GraphicUtils::kMessageTag) {
                continue;
            }
            for (const engine::Node* part : message->children()) {
                if (const auto* label = dynamic_cast<const engine::Label*>(part); label && part->name().empty()) {
                    texts[label->text()] = label;
                }
            }
        }
        return texts;
    };
    // Their way up is counted from when the answer brings them, however long the server takes.
    driver_.waitUntil([&] { return shown().contains("Sped up"); }, "the news of the speed-up");
    driver_.advance(0.2f);
    for (const engine::Node* message : storehouse()->getBuildingView()->children()) {
        EXPECT_NE(message->tag(), GraphicUtils::kMessageTag)
            << "news in the site's own depth, under what stands before it";
    }
    auto texts = shown();
    ASSERT_TRUE(texts.contains("Sped up") && texts.contains("Construction finished")) << driver_.dump();
    EXPECT_GT(texts["Sped up"]->parent()->zOrder(), objects.zOrder());
    shot("lesson-speedup-news");
    const engine::Rect upper = texts["Sped up"]->worldBoundingBox();
    const engine::Rect lower = texts["Construction finished"]->worldBoundingBox();
    EXPECT_GE(upper.minY() - lower.maxY(), scaled(4)) << "the second line stands clear of the first";
    EXPECT_LE(upper.minY() - lower.maxY(), scaled(12)) << "and close enough to read as one piece of news";

    // Halfway up they still read at nearly full strength; they are gone when they have risen.
    driver_.advance(1.25f);
    texts = shown();
    ASSERT_TRUE(texts.contains("Sped up"));
    EXPECT_GE(texts["Sped up"]->opacity(), 200);
    EXPECT_GE(texts["Construction finished"]->opacity(), 200);
    driver_.advance(2);
    EXPECT_TRUE(shown().empty());
}

TEST_F(LessonArmyJourney, AConstructionThatEndsUnderTheSpeedupWindowEndsTheLessonInTheCity) {
    enterAtLesson(kStorehouseLesson);
    driver_.advance(0.5f);
    buildStorehouse();
    openStorehouseSpeedup();
    // The work ends by itself before the player has used anything.
    driver_.waitUntil([] { return !storehouse()->getBuildingView()->containsBuildingState(pb::process::BUILDING); },
                      3600);
    settle();
    driver_.advance(1);
    EXPECT_FALSE(driver_.shows("SpeedupView"));
    EXPECT_TRUE(scene().isInState(CityStateId::Look));
    EXPECT_FALSE(hintSays("Tap Speed up to finish at once for diamonds. Keep your hourglasses for later."));
    EXPECT_TRUE(hintSays("Your army is back. Open the army centre.")) << driver_.dump();
}

TEST_F(LessonArmyJourney, AnAlertThatTheLessonsOwnTargetRaisesTakesItsTapsThroughTheLock) {
    // Without the lesson's gift the player cannot pay for the storehouse, and is offered diamonds for it.
    server().with([](sandbox::Realm& realm) {
        for (cm::Account& account : *realm.city().mutable_accounts()) {
            account.set_count(0);
        }
        for (auto& lesson : *realm.world().data.mutable_tutorials()) {
            if (lesson.id() == kStorehouseLesson) {
                lesson.clear_actions();
            }
        }
    });
    enterAtLesson(kStorehouseLesson);
    driver_.advance(0.5f);
    tapPointed();
    driver_.advance(1);
    tapPointed();
    driver_.advance(1);
    ASSERT_TRUE(hintSays("This is a good place for it. Tap the tick to build it here.")) << driver_.dump();
    tapPointed();
    driver_.wait("AlertBox");
    driver_.advance(0.5f);
    shot("lesson-storehouse-alert");
    driver_.tap("AlertBox/buttonNode/Button");
    settle();
    driver_.advance(1);
    EXPECT_FALSE(driver_.shows("AlertBox"));
    ASSERT_TRUE(storehouse());
    EXPECT_TRUE(hintSays("Building takes time. Tap the building site.")) << driver_.dump();
    // Once the alert is gone the lock holds again.
    EXPECT_ANY_THROW(driver_.tap("questButton"));
}

TEST_F(LessonArmyJourney, AnArmyComesHomeForTheReleaseLessonWhichEndsOnItsHintsButton) {
    enterAtLesson(kReleaseLesson);
    settle();
    driver_.advance(0.5f);
    EXPECT_THAT(started(), Contains(kReleaseLesson));
    ASSERT_EQ(city().getArmyAttack().size(), 1u);
    const int armyId = city().getArmyAttack().front()->getID();
    EXPECT_TRUE(city().getArmyAttack().front()->isAlreadyAtHome());
    ASSERT_TRUE(hintSays("Your army is back. Open the army centre.")) << driver_.dump();
    EXPECT_EQ(unlocked(), pointedAt(Name::HUD_ARMY_BUTTON));
    shot("lesson-release-hud");
    EXPECT_ANY_THROW(driver_.tap("questButton"));
    tapPointed();
    driver_.wait("ArmyInfoWindow");
    driver_.advance(0.5f);
    ASSERT_TRUE(hintSays("Release the army: its troops return to the reserve.")) << driver_.dump();
    EXPECT_EQ(unlocked(), pointedAt(Name::ARMY_RELEASE_BUTTON));
    shot("lesson-release-window");
    tapPointed();
    settle();
    driver_.advance(0.5f);
    const auto released = server().received<proto::ArmyRelease_in>();
    ASSERT_EQ(released.size(), 1u);
    EXPECT_EQ(released[0].armyid(), armyId);
    EXPECT_FALSE(driver_.shows("ArmyInfoWindow"));
    // The notice says where the troops went; the lesson's last words, shown with it, say something of their own.
    EXPECT_TRUE(driver_.shows("PopupMessagePanelView/The troops are back in the reserve")) << driver_.dump();
    const std::string done = locString(TutorialView::sharedInstance()->getHintTextLayer()->getLocId());
    ASSERT_TRUE(hintSays(done)) << driver_.dump();
    EXPECT_EQ(done.find("back in the reserve"), std::string::npos) << "told twice at once: " << done;
    shot("lesson-release-done");
    driver_.tap("TutorialPaperLayer/beginButton");
    settle();
    driver_.advance(0.5f);
    EXPECT_FALSE(hintSays(done));
    EXPECT_TRUE(city().getArmyAttack().empty());
    // The last lesson's window follows.
    driver_.wait("TutorialWindow");
}

/// The same lessons on a screen of one shape.
class LessonArmyShapesJourney : public LessonArmyJourney, public testing::WithParamInterface<engine::Size> {
protected:
    LessonArmyShapesJourney() { engine::Director::instance().setFrameSize(GetParam()); }

    /// The shown nodes of those names under `node`, each under its name.
    static void collectNamed(const engine::Node& node, const std::vector<std::string>& names,
                             std::vector<std::pair<std::string, const engine::Node*>>& out) {
        for (const engine::Node* child : node.children()) {
            if (!child->isVisible()) {
                continue;
            }
            if (std::find(names.begin(), names.end(), child->name()) != names.end()) {
                out.emplace_back(child->name(), child);
            }
            collectNamed(*child, names, out);
        }
    }
};

/// What a node shows: its pictures and texts, with the ribbons and buttons that stand out of its box.
engine::Rect drawnBox(const engine::Node& node) {
    const bool drawn = dynamic_cast<const engine::Sprite*>(&node) || dynamic_cast<const engine::NineSlice*>(&node) ||
                       dynamic_cast<const engine::Text*>(&node);
    engine::Rect box = drawn ? node.worldBoundingBox() : engine::Rect{};
    for (const engine::Node* child : node.children()) {
        if (const engine::Rect inner = child->isVisible() ? drawnBox(*child) : engine::Rect{};
            inner.size.width > 0 && inner.size.height > 0) {
            box = box.size.width > 0 && box.size.height > 0 ? box.united(inner) : inner;
        }
    }
    return box;
}

TEST_P(LessonArmyShapesJourney, TheGarrisonWindowLeavesTheCountersAndTheBarInSightInTheMiddleOfTheScreen) {
    openDefenceLesson();
    shot("lesson-defence-window");
    const ArmyDefenceView& view = *scene().getStateArmyDefence()->getWindow();
    const engine::Rect window = drawnBox(view);
    for (const char* counter : {"resourceBarGold", "resourceBarWood", "resourceBarOre"}) {
        const engine::Node* node = driver_.find(counter);
        ASSERT_TRUE(node) << counter;
        EXPECT_FALSE(window.intersects(node->worldBoundingBox())) << "the window covers " << counter;
    }
    // No pixel of its frame over the chat button or a button of the bar, nor over the badges that stand out of them.
    for (const char* name : kChatAndBar) {
        const engine::Node* button = driver_.find(name);
        if (!button || !button->isVisible()) {
            continue;
        }
        const engine::Rect shown = drawnBox(*button);
        const DrawnPixels upper(view, shown);
        EXPECT_FALSE(!upper.empty() && upper.meets(DrawnPixels(*button, upper.box())))
            << "the window's pixels over " << name << " at " << shown.minX() << "," << shown.minY() << " "
            << shown.size.width << "x" << shown.size.height;
    }
    const engine::Size screen = engine::Director::instance().windowSize();
    const engine::Point middle = view.parent()->toWorld(view.position());
    EXPECT_NEAR(middle.x, screen.width / 2, 1);
    // In the middle, or a little above it where the bar's buttons under it would reach into its foot.
    EXPECT_GE(middle.y, screen.height / 2 - 1);
    EXPECT_LE(middle.y, screen.height / 2 + screen.height / 50);
    EXPECT_GE(window.minY(), -1);
    EXPECT_GE(window.minX(), -1);
    EXPECT_LE(window.maxX(), screen.width + 1);
}

TEST_P(LessonArmyShapesJourney, TheArrowAtSaveSwaysClearOfTheBoosterSlots) {
    openDefenceLesson();
    ArmyDefenceView& window = *scene().getStateArmyDefence()->getWindow();
    driver_.tap(*pointedAt(Name::ARMY_TABLE_UNIT_CELL, kPikeman));
    driver_.advance(0.5f);
    ASSERT_TRUE(hintSays(kSaveHint)) << driver_.dump();
    ASSERT_EQ(unlocked(), static_cast<engine::Node*>(window.getActionButton()));
    std::vector<std::pair<std::string, const engine::Node*>> slots;
    for (const char* slot : {"firstBoost", "secondBoost"}) {
        const engine::Node* node = driver_.find(std::string("ArmyDefenceView/boosterSelectionPanel/") + slot);
        ASSERT_TRUE(node) << slot;
        slots.emplace_back(slot, node);
    }
    shot("lesson-defence-save-arrow");
    // Every frame of a sway, the far end too, by what the arrow and the slots draw: the barbs of its head reach wider
    // than its stem.
    EXPECT_THAT(coveredOverSway(slots, "lesson-defence-save-sway"), testing::IsEmpty()) << "at Save";
    // The arrow still points at Save, which takes the tap.
    tapPointed();
    settle();
    driver_.advance(0.5f);
    EXPECT_THAT(server().receivedIds(), Contains(proto::ArmyEdit).Times(1));
}

TEST_P(LessonArmyShapesJourney, TheArrowAtThePikemanCardLeavesItsBadgesInSight) {
    openDefenceLesson();
    const engine::Node* card = pointedAt(Name::ARMY_TABLE_UNIT_CELL, kPikeman);
    ASSERT_TRUE(card && unlocked() == card) << driver_.dump();
    std::vector<std::pair<std::string, const engine::Node*>> badges;
    collectNamed(*card, {"infoButton", "spriteBackLevel", "levelLabel", "labelCount", "layerHelp"}, badges);
    ASSERT_FALSE(badges.empty()) << driver_.dump();
    shot("lesson-defence-card-arrow");
    EXPECT_THAT(coveredOverSway(badges, "lesson-defence-card-sway"), testing::IsEmpty()) << "at the Pikeman card";
}

TEST_P(LessonArmyShapesJourney, TheArrowAtTheQuestBookCoversNoBadgeOfItsOwnOrOfTheButtonsUnderIt) {
    enterAtLesson(kRewardLesson);
    driver_.advance(0.5f);
    const engine::Node* book = pointedAt(Name::HUD_QUEST_BUTTON);
    ASSERT_TRUE(book && unlocked() == book) << driver_.dump();
    // The counts, timers and marks on the book and on the column of buttons that it heads.
    std::vector<std::pair<std::string, const engine::Node*>> badges;
    for (const char* button :
         {"questButton", "contextActionButton", "tournamentButton", "specialEventButton", "dailyEventButton"}) {
        if (const engine::Node* node = driver_.find(button)) {
            std::vector<std::pair<std::string, const engine::Node*>> own;
            collectNamed(*node, {"notificationCounter", "timerHud", "discountSprite"}, own);
            for (auto& [name, badge] : own) {
                badges.emplace_back(std::string(button) + "/" + name, badge);
            }
        }
    }
    ASSERT_FALSE(badges.empty()) << driver_.dump();
    shot("lesson-reward-book-arrow");
    EXPECT_THAT(coveredOverSway(badges, "lesson-reward-book-sway"), testing::IsEmpty()) << "at the quest book";
}

TEST_P(LessonArmyShapesJourney, TheArrowAtTheHammerComesDownOnItAndSwaysUpClearOfTheBuildersCount) {
    enterAtLesson(kStorehouseLesson);
    driver_.advance(0.5f);
    ASSERT_TRUE(hintSays(kStorehouseHint)) << driver_.dump();
    const engine::Node* hammer = pointedAt(Name::HUD_BUILDING_BUTTON);
    ASSERT_EQ(unlocked(), hammer);
    const engine::Node* count = driver_.find("Hud/buildingButton/indicatorBlack");
    ASSERT_TRUE(count && count->isShown()) << driver_.dump();
    shot("lesson-storehouse-hammer-arrow");
    // The count stands on the hammer's top edge, in the way of an arrow from above: over a whole sway the tip comes
    // down onto the hammer, and the arrow rises clear of the count, which reads whole at the top of its sway.
    const engine::Rect countBox = drawnBox(*count);
    bool onHammer = false;
    bool countClear = false;
    for (float left = 1.5f; left > 0; left -= 1.f / 30) {
        driver_.advance(1.f / 30);
        const engine::Sprite* arrow = TutorialView::sharedInstance()->getArrow();
        ASSERT_TRUE(arrow && arrow->parent());
        onHammer = onHammer || hammer->worldBoundingBox().contains(arrow->toWorld({arrow->contentSize().width / 2, 0}));
        const engine::Rect box = arrow->worldBoundingBox();
        const engine::Rect stem{{box.midX() - box.size.width / 4, box.minY()}, {box.size.width / 2, box.size.height}};
        const engine::Rect common = stem.intersection(countBox);
        countClear = countClear || common.size.width <= 0 || common.size.height <= 0;
    }
    EXPECT_TRUE(onHammer) << "the arrow's tip never comes onto the hammer\n" << driver_.dump();
    EXPECT_TRUE(countClear) << "the arrow never leaves the builders' count in sight\n" << driver_.dump();
}

TEST_P(LessonArmyShapesJourney, TheArrowAtTheSitesSpeedUpKeepsOffCancelAndOffAllButACornerOfTheDescription) {
    enterAtLesson(kStorehouseLesson);
    driver_.advance(0.5f);
    buildStorehouse();
    tapBuilding(*storehouse()->getBuildingView());
    driver_.advance(1.5f);
    ASSERT_TRUE(hintSays("Tap Speed up.")) << driver_.dump();
    const engine::Node* speedUp = pointedAt(Name::CONTEXT_MENU_SPEEDUP_BUTTON);
    ASSERT_EQ(unlocked(), speedUp);
    const engine::Node* panel = driver_.find("BuildingContextMenu/descriptionLayer/descriptionBackground");
    ASSERT_TRUE(panel && panel->isShown()) << driver_.dump();
    const engine::Node* cancel = nullptr;
    for (const engine::Node* button : speedUp->parent()->children()) {
        cancel = button != speedUp ? button : cancel;
    }
    ASSERT_TRUE(cancel);
    shot("lesson-speedup-menu-arrow");
    // Cancel is a button that the arrow would seem to point at: it stays clear in every frame. The description's
    // panel above Speed up weighs less: the barbs, wider than the button is tall with the gaps above and below it,
    // may reach over its corner, but over no more of it than a twentieth of what the arrow draws.
    EXPECT_THAT(coveredOverSway({{"Cancel", cancel}}, "lesson-speedup-menu-sway"), testing::IsEmpty());
    int most = 0;
    int arrowPixels = 0;
    for (float left = kSwaySeconds; left > 0; left -= drive::Driver::kFrameSeconds) {
        driver_.advance(drive::Driver::kFrameSeconds);
        const engine::Sprite* arrow = TutorialView::sharedInstance()->getArrow();
        ASSERT_TRUE(arrow && arrow->parent());
        const DrawnPixels drawn(*arrow);
        const engine::Rect at = drawn.box();
        const DrawnPixels under({panel}, at, DrawnPixels::Of::All, arrow);
        int both = 0;
        for (int x = static_cast<int>(at.minX()); x <= static_cast<int>(at.maxX()); ++x) {
            for (int y = static_cast<int>(at.minY()); y <= static_cast<int>(at.maxY()); ++y) {
                both += drawn.at(x, y) && under.at(x, y);
            }
        }
        most = std::max(most, both);
        arrowPixels = std::max(arrowPixels, drawn.count());
    }
    EXPECT_LT(most, arrowPixels / 20) << "the arrow at Speed up lies over " << most << " pixels of the description";
}

TEST_P(LessonArmyShapesJourney, TheArrowAtTheStorehousesBuyLeavesTheStallsCoinInSight) {
    enterAtLesson(kStorehouseLesson);
    driver_.advance(0.5f);
    ASSERT_TRUE(hintSays(kStorehouseHint)) << driver_.dump();
    tapPointed();
    driver_.advance(1);
    const engine::Node* buy = pointedAt(Name::SHOP_ITEM_BUY_BUTTON, kStorehouse);
    ASSERT_TRUE(buy && unlocked() == buy) << driver_.dump();
    const engine::SpriteFrame* coinPicture = ContentManager::current().spriteFrameInternal("shop_stall_coin.png");
    const engine::Node* coin = nullptr;
    for (const engine::Node* child : driver_.find("ShopWindow")->children()) {
        const auto* sprite = dynamic_cast<const engine::Sprite*>(child);
        const engine::SpriteFrame* frame = sprite ? sprite->frame() : nullptr;
        coin =
            frame && coinPicture && frame->texture() == coinPicture->texture() && frame->rect() == coinPicture->rect()
                ? child
                : coin;
    }
    ASSERT_TRUE(coin) << driver_.dump();
    shot("lesson-storehouse-buy-arrow");
    // The arrow from the left crosses the stall's counter, on which the coin stands, just below it: over its whole
    // sway it passes the coin by.
    EXPECT_THAT(coveredOverSway({{"the stall's coin", coin}}, "lesson-storehouse-buy-sway"), testing::IsEmpty());
}

TEST_P(LessonArmyShapesJourney, TheArrowAtReleaseLeavesThePlateOfTheArmysRewardInSight) {
    enterAtLesson(kReleaseLesson);
    settle();
    driver_.advance(0.5f);
    ASSERT_TRUE(hintSays("Your army is back. Open the army centre.")) << driver_.dump();
    tapPointed();
    driver_.wait("ArmyInfoWindow");
    driver_.advance(0.5f);
    ASSERT_EQ(unlocked(), pointedAt(Name::ARMY_RELEASE_BUTTON));
    // The dark plate that says "No reward" stands just above Release: a panel beside the target, which the arrow
    // slides off. A plate is a coloured layer, which no atlas draws: its box is what shows.
    const engine::Node* plate = driver_.find("ArmyInfoWindow/rewardPanel/blackoutLayerColor");
    ASSERT_TRUE(plate && plate->isShown()) << driver_.dump();
    const engine::Rect box = plate->worldBoundingBox();
    shot("lesson-release-arrow");
    int most = 0;
    for (float left = kSwaySeconds; left > 0; left -= drive::Driver::kFrameSeconds) {
        driver_.advance(drive::Driver::kFrameSeconds);
        const engine::Sprite* arrow = TutorialView::sharedInstance()->getArrow();
        ASSERT_TRUE(arrow && arrow->parent());
        const DrawnPixels drawn(*arrow, box);
        most = std::max(most, drawn.count());
    }
    EXPECT_EQ(most, 0) << "the arrow at Release lies over " << most << " pixels of the reward's plate";
}

/// The same lessons on a low screen.
class LessonArmyLowJourney : public LessonArmyShapesJourney {};

TEST_P(LessonArmyLowJourney, TheHintToSpeedUpTheStorehouseStandsBesideItsMenu) {
    enterAtLesson(kStorehouseLesson);
    driver_.advance(0.5f);
    buildStorehouse();
    ASSERT_TRUE(hintSays("Building takes time. Tap the building site.")) << driver_.dump();
    tapBuilding(*storehouse()->getBuildingView());
    driver_.advance(1.5f);
    ASSERT_TRUE(hintSays("Tap Speed up.")) << driver_.dump();
    const engine::Node* speedUp = pointedAt(Name::CONTEXT_MENU_SPEEDUP_BUTTON);
    ASSERT_EQ(unlocked(), speedUp);
    shot("lesson-speedup-menu-low");
    // Beside the building's menu that holds the button, no farther off than a fifth of the screen's smaller side.
    const engine::Size screen = engine::Director::instance().windowSize();
    const engine::Rect menu = nodeAreas::windowOf(speedUp, {{}, screen})->worldBoundingBox();
    const engine::Rect paper = TutorialView::sharedInstance()->getHintTextLayer()->getTextBox()->worldBoundingBox();
    const float dx = std::max({menu.minX() - paper.maxX(), paper.minX() - menu.maxX(), 0.f});
    const float dy = std::max({menu.minY() - paper.maxY(), paper.minY() - menu.maxY(), 0.f});
    EXPECT_LE(std::hypot(dx, dy), std::min(screen.width, screen.height) / 5)
        << "\"Tap Speed up.\" at " << paper.minX() << "," << paper.minY() << " stands far from the menu at "
        << menu.minX() << "," << menu.minY() << " " << menu.size.width << "x" << menu.size.height;
}

TEST_P(LessonArmyLowJourney, TheArrowAtThePlacementsTickLeavesItsCheckMarkInSight) {
    enterAtLesson(kStorehouseLesson);
    driver_.advance(0.5f);
    ASSERT_TRUE(hintSays(kStorehouseHint)) << driver_.dump();
    tapPointed();
    driver_.advance(1);
    tapPointed();
    driver_.advance(1);
    ASSERT_TRUE(hintSays("This is a good place for it. Tap the tick to build it here.")) << driver_.dump();
    const engine::Node* tick = pointedAt(Name::BUILD_CONFIRM_BUTTON);
    ASSERT_TRUE(tick && unlocked() == tick);
    settle();
    shot("lesson-storehouse-tick-low");
    // The tick's face is a round button with its mark across the middle half: over a whole sway the tip comes onto
    // the button's rim, never onto the mark.
    for (float left = 1.5f; left > 0; left -= 1.f / 30) {
        driver_.advance(1.f / 30);
        const engine::Sprite* arrow = TutorialView::sharedInstance()->getArrow();
        ASSERT_TRUE(arrow && arrow->parent());
        const engine::Point tip = arrow->toWorld({arrow->contentSize().width / 2, 0});
        const engine::Rect face = tick->worldBoundingBox();
        const engine::Rect mark{{face.minX() + face.size.width / 4, face.minY() + face.size.height / 4},
                                {face.size.width / 2, face.size.height / 2}};
        EXPECT_FALSE(mark.contains(tip)) << "the arrow's tip at " << tip.x << "," << tip.y
                                         << " lies on the tick's mark at " << mark.minX() << "," << mark.minY() << " "
                                         << mark.size.width << "x" << mark.size.height << " of its face at "
                                         << face.minX() << "," << face.minY() << " " << face.size.width << "x"
                                         << face.size.height;
    }
}

INSTANTIATE_TEST_SUITE_P(Shapes, LessonArmyLowJourney, testing::Values(engine::Size{1422, 660}),
                         [](const testing::TestParamInfo<engine::Size>& info) {
                             return std::to_string(static_cast<int>(info.param.width)) + "x" +
                                    std::to_string(static_cast<int>(info.param.height));
                         });

INSTANTIATE_TEST_SUITE_P(Shapes, LessonArmyShapesJourney,
                         testing::Values(engine::Size{1024, 768}, engine::Size{1152, 864}, engine::Size{1280, 720},
                                         engine::Size{1560, 720}, engine::Size{1680, 720}, engine::Size{1920, 864},
                                         engine::Size{2000, 900}, engine::Size{1400, 650}, engine::Size{2280, 1080},
                                         engine::Size{1136, 640}, engine::Size{2532, 1170}),
                         [](const testing::TestParamInfo<engine::Size>& info) {
                             return std::to_string(static_cast<int>(info.param.width)) + "x" +
                                    std::to_string(static_cast<int>(info.param.height));
                         });

}  // namespace
