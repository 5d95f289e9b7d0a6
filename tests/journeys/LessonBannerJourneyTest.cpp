#include <string>
#include <utility>
#include <vector>

#include <gmock/gmock.h>

#include "army_command.pb.h"
#include "quest_command.pb.h"

#include "engine/render/NineSlice.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/text/Text.h"
#include "journeys/LessonJourney.h"
#include "screens/hud/Hud.h"
#include "screens/hud/HudButtons.h"
#include "screens/hud/ResourcePanelView.h"
#include "screens/hud/UserPanel.h"
#include "screens/startup/toast/PopupMessagePanelView.h"
#include "support/DrawnPixels.h"

// The banners that a lesson's step brings stand clear of the player's plate, the counters, the chat button and the
// buttons of the bottom bar, as the lesson's hint does, at whatever shape the screen has.
namespace {

using Name = TutorialGetNodeName;

constexpr int64_t kDefenceLesson = 10;
constexpr int64_t kReleaseLesson = 13;
constexpr int64_t kStorehouse = 43693612;
constexpr int64_t kPikeman = 4993;
/// What a banner keeps off the buttons around it where it has room, in points.
constexpr float kAir = 4;

bool hasArea(const engine::Rect& box) {
    return box.size.width > 0 && box.size.height > 0;
}

/// What a node draws: its pictures and texts, with those of its children.
engine::Rect drawnBox(const engine::Node& node) {
    const bool drawn = dynamic_cast<const engine::Sprite*>(&node) || dynamic_cast<const engine::NineSlice*>(&node) ||
                       dynamic_cast<const engine::Text*>(&node);
    engine::Rect box = drawn && node.isVisible() ? node.worldBoundingBox() : engine::Rect{};
    for (const auto& child : node.children()) {
        if (const engine::Rect inner = child->isVisible() ? drawnBox(*child) : engine::Rect{}; hasArea(inner)) {
            box = hasArea(box) ? box.united(inner) : inner;
        }
    }
    return box;
}

/// The plate, the counters, the chat button and the bar's buttons, by name and as they are drawn.
void collectHud(const engine::Node& node, std::vector<std::pair<std::string, engine::Rect>>& out) {
    for (const auto& child : node.children()) {
        if (!child->isVisible() || dynamic_cast<const PopupMessagePanelView*>(child.get())) {
            continue;
        }
        if (dynamic_cast<const UserPanel*>(child.get()) || dynamic_cast<const ResourcePanelView*>(child.get()) ||
            dynamic_cast<const ChatButton*>(child.get()) || dynamic_cast<const ActionButtonHud*>(child.get()) ||
            dynamic_cast<const Hud*>(child.get())) {
            out.emplace_back(child->name(), drawnBox(*child));
            continue;
        }
        collectHud(*child, out);
    }
}

class LessonBannerJourney : public LessonJourney, public testing::WithParamInterface<engine::Size> {
protected:
    /// The release lesson as its arrows lead: the army button, then Release in the army's window.
    void releaseTheArmy() {
        enterAtLesson(kReleaseLesson);
        settle();
        driver_.advance(0.5f);
        ASSERT_EQ(unlocked(), pointedAt(Name::HUD_ARMY_BUTTON)) << driver_.dump();
        tapPointed();
        driver_.wait("ArmyInfoWindow");
        driver_.advance(0.5f);
        ASSERT_EQ(unlocked(), pointedAt(Name::ARMY_RELEASE_BUTTON)) << driver_.dump();
        tapPointed();
    }

    LessonBannerJourney() { engine::Director::instance().setFrameSize(GetParam()); }

    void tapPointed() {
        engine::Node* target = unlocked();
        ASSERT_TRUE(target) << driver_.dump();
        driver_.tap(*target);
        settle();
    }

    /// Over two seconds, while the banner with those words shows, it covers nothing of the HUD's.
    void expectBannerClearOfHud(const std::string& words) {
        const engine::Scene& scene = *engine::Director::instance().runningScene();
        bool seen = false;
        for (int frame = 0; frame < 60; ++frame) {
            driver_.advance(1.f / 30);
            const engine::Node* panel = driver_.find("PopupMessagePanelView");
            if (!panel || !driver_.shows("PopupMessagePanelView/" + words)) {
                continue;
            }
            seen = true;
            const engine::Rect banner = drawnBox(*panel);
            std::vector<std::pair<std::string, engine::Rect>> hud;
            collectHud(scene, hud);
            ASSERT_GE(hud.size(), 4u) << driver_.dump();
            for (const auto& [name, box] : hud) {
                const engine::Rect common = banner.intersection(box);
                ASSERT_FALSE(hasArea(common)) << "the banner \"" << words << "\" at " << banner.minX() << ","
                                              << banner.minY() << " " << banner.size.width << "x" << banner.size.height
                                              << " covers " << name << " at " << box.minX() << "," << box.minY() << "\n"
                                              << driver_.dump();
            }
        }
        EXPECT_TRUE(seen) << "no banner says \"" << words << "\"\n" << driver_.dump();
    }
};

TEST_P(LessonBannerJourney, TheReleasedTroopsBannerStandsClearOfTheHud) {
    ASSERT_NO_FATAL_FAILURE(releaseTheArmy());
    ASSERT_EQ(server().received<proto::ArmyRelease_in>().size(), 1u);
    shot("lesson-banner-release");
    expectBannerClearOfHud("The troops are back in the reserve");
}

TEST_P(LessonBannerJourney, TheQuestRewardsBannerStandsClearOfTheHud) {
    enterAtLesson(kRewardLesson);
    driver_.advance(0.5f);
    ASSERT_EQ(unlocked(), pointedAt(Name::HUD_QUEST_BUTTON)) << driver_.dump();
    tapPointed();
    driver_.wait("QuestTable");
    driver_.advance(0.5f);
    tapPointed();
    driver_.wait("QuestView");
    driver_.advance(0.5f);
    ASSERT_EQ(unlocked(), pointedAt(Name::QUEST_CONFIRM_BUTTON)) << driver_.dump();
    tapPointed();
    ASSERT_EQ(server().received<proto::ClaimQuestReward_in>().size(), 1u);
    shot("lesson-banner-reward");
    expectBannerClearOfHud("Received:");
}

/// The player of the lesson line at the shapes of his phones, who taps on while the banners of a step still show.
class LessonBannerPlayerJourney : public LessonBannerJourney {
protected:
    /// The rows of the banners as they are drawn, faded ones as long as they are still half there.
    DrawnPixels bannerPixels() {
        const engine::Node* panel = driver_.find("PopupMessagePanelView");
        std::vector<const engine::Node*> rows;
        for (const auto& row : panel ? panel->children() : std::vector<engine::Ref<engine::Node>>()) {
            rows.push_back(row.get());
        }
        return DrawnPixels(rows);
    }

    /// The first launch, read as a player reads it: for `tenths` of a second from the coming of the welcome gift's
    /// banners, they lie on none of the welcome window's picture, gifts, words and button.
    void readTheWelcome(int tenths) {
        const auto welcomed = [this] {
            return driver_.shows("TutorialWindow/beginButton") && driver_.shows("PopupMessagePanelView/Received:");
        };
        // The banners come with the start's answers, which a settle behind a slow server would run past.
        enterAs(kStartTimeMs, 0, welcomed);
        driver_.waitUntil(welcomed, "the welcome and its gift's banners");
        for (int step = 1; step <= tenths; ++step) {
            driver_.advance(1.f / 10);
            if (step == 10) {
                shot("lesson-banner-welcome");
            }
            const DrawnPixels banners = bannerPixels();
            if (banners.empty()) {
                continue;
            }
            for (const char* part : {"imageLayer", "horizontalLayer", "descriptionLabel", "beginButton"}) {
                const engine::Node* node = driver_.find(std::string("TutorialWindow/") + part);
                ASSERT_NE(node, nullptr) << part << "\n" << driver_.dump();
                EXPECT_FALSE(banners.meets(DrawnPixels(*node, banners.box())))
                    << "the banners at " << banners.box().minX() << "," << banners.box().minY() << " "
                    << banners.box().size.width << "x" << banners.box().size.height << " lie on the welcome's " << part
                    << " at " << node->worldBoundingBox().minX() << "," << node->worldBoundingBox().minY() << " "
                    << node->worldBoundingBox().size.width << "x" << node->worldBoundingBox().size.height << " "
                    << step * 100 << " ms after they came\n"
                    << driver_.dump();
            }
            if (HasFailure()) {
                return;
            }
        }
    }
};

TEST_P(LessonBannerPlayerJourney, TheWelcomesGiftBannerLeavesTheFirstStepsArrowInSightWhileItFades) {
    ASSERT_NO_FATAL_FAILURE(readTheWelcome(10));
    // The player reads the window and goes on while the banners of the gift, placed beside it, still show.
    driver_.tap("TutorialWindow/beginButton");
    int seen = 0;
    int withArrow = 0;
    for (int frame = 0; frame < 180; ++frame) {
        driver_.advance(1.f / 30);
        const engine::Sprite* arrow = TutorialView::sharedInstance()->getArrow();
        if (!arrow || !arrow->parent() || !arrow->isVisible() || driver_.shows("TutorialWindow")) {
            continue;
        }
        // The banners see the arrow from the frame after it comes, as they do every change of what they keep off.
        const DrawnPixels banners = bannerPixels();
        if (++withArrow == 1 || banners.empty()) {
            continue;
        }
        if (++seen == 1) {
            shot("lesson-banner-first-arrow");
        }
        EXPECT_FALSE(banners.meets(DrawnPixels(*arrow, banners.box())))
            << "a banner at " << banners.box().minX() << "," << banners.box().minY() << " " << banners.box().size.width
            << "x" << banners.box().size.height << " lies on the arrow at " << arrow->worldBoundingBox().minX() << ","
            << arrow->worldBoundingBox().minY() << " in frame " << frame << "\n"
            << driver_.dump();
        if (HasFailure()) {
            break;
        }
    }
    EXPECT_GT(seen, 0) << "no banner showed with the first step's arrow\n" << driver_.dump();
}

TEST_P(LessonBannerPlayerJourney, TheBannersOfTheSavedDefenceLeaveTheArrowAtBuyAndItsButtonInSight) {
    enterAtLesson(kDefenceLesson);
    driver_.advance(0.5f);
    ASSERT_EQ(unlocked(), pointedAt(Name::HUD_DEFENCE_BUTTON)) << driver_.dump();
    tapPointed();
    driver_.wait("ArmyDefenceView");
    driver_.advance(0.5f);
    driver_.tap(*pointedAt(Name::ARMY_TABLE_UNIT_CELL, kPikeman));
    driver_.advance(0.5f);
    tapPointed();
    driver_.advance(0.5f);
    ASSERT_TRUE(driver_.shows("PopupMessagePanelView/The defenders have taken their posts")) << driver_.dump();
    // On at once to the next lesson's hammer, while the banners of the garrison and of the gift still show.
    for (int tries = 0; tries < 30 && unlocked() != pointedAt(Name::HUD_BUILDING_BUTTON); ++tries) {
        driver_.advance(1.f / 10);
    }
    ASSERT_EQ(unlocked(), pointedAt(Name::HUD_BUILDING_BUTTON)) << driver_.dump();
    tapPointed();
    int seen = 0;
    for (int frame = 0; frame < 120; ++frame) {
        driver_.advance(1.f / 30);
        const engine::Node* buy = pointedAt(Name::SHOP_ITEM_BUY_BUTTON, kStorehouse);
        const engine::Sprite* arrow = TutorialView::sharedInstance()->getArrow();
        if (!buy || unlocked() != buy || !arrow || !arrow->parent() || !arrow->isVisible()) {
            continue;
        }
        const DrawnPixels banners = bannerPixels();
        if (banners.empty()) {
            continue;
        }
        // Where the window leaves no room beside it, the banners that came before it have gone.
        if (++seen == 1) {
            shot("lesson-banner-at-buy");
        }
        ASSERT_FALSE(banners.meets(DrawnPixels(*arrow, banners.box())))
            << "a banner at " << banners.box().minX() << "," << banners.box().minY() << " " << banners.box().size.width
            << "x" << banners.box().size.height << " lies on the arrow at " << arrow->worldBoundingBox().minX() << ","
            << arrow->worldBoundingBox().minY() << " in frame " << frame << "\n"
            << driver_.dump();
        ASSERT_FALSE(banners.meets(DrawnPixels(*buy, banners.box())))
            << "a banner lies on Buy in frame " << frame << "\n"
            << driver_.dump();
        // Nor does it stand flush against the chat button or the bar's buttons, where there is room to keep off them.
        const engine::Rect band = drawnBox(*driver_.find("PopupMessagePanelView"));
        for (const char* name : kChatAndBar) {
            const engine::Node* button = driver_.find(name);
            const engine::Rect box = button && button->isVisible() ? drawnBox(*button) : engine::Rect{};
            const float dx = std::max({box.minX() - band.maxX(), band.minX() - box.maxX(), 0.f});
            const float dy = std::max({box.minY() - band.maxY(), band.minY() - box.maxY(), 0.f});
            EXPECT_FALSE(hasArea(box) && std::max(dx, dy) < kAir)
                << "a banner at " << band.minX() << "," << band.minY() << " " << band.size.width << "x"
                << band.size.height << " meets " << name << " in frame " << frame;
        }
    }
}

TEST_P(LessonBannerPlayerJourney, TheReleasedTroopsBannerKeepsOffTheEndWindowThatOpensWhileItFades) {
    ASSERT_NO_FATAL_FAILURE(releaseTheArmy());
    driver_.advance(3.5f);
    ASSERT_TRUE(driver_.shows("PopupMessagePanelView/The troops are back in the reserve")) << driver_.dump();
    // The lesson's last words read, the player goes on to the end window while the banner fades.
    driver_.tap("TutorialPaperLayer/beginButton");
    int withWindow = 0;
    for (int frame = 0; frame < 120; ++frame) {
        driver_.advance(1.f / 30);
        const engine::Node* window = driver_.find("TutorialWindow");
        if (!window) {
            continue;
        }
        if (++withWindow == 1) {
            shot("lesson-banner-end-window");
        }
        // The window came after the banner, which keeps off all of it, even its parts that say little, or goes.
        const DrawnPixels banners = bannerPixels();
        ASSERT_FALSE(!banners.empty() && banners.meets(DrawnPixels(*window, banners.box())))
            << "the banner at " << banners.box().minX() << "," << banners.box().minY() << " "
            << banners.box().size.width << "x" << banners.box().size.height << " lies on the end window in frame "
            << frame << "\n"
            << driver_.dump();
    }
    EXPECT_GT(withWindow, 0) << "the end window never opened\n" << driver_.dump();
}

/// The welcome at the shapes where its window leaves no room for the gift's banners beside it, and at those of the
/// usual phones.
using LessonWelcomeBannerJourney = LessonBannerPlayerJourney;

TEST_P(LessonWelcomeBannerJourney, TheWelcomesGiftBannersLeaveItsPictureGiftsAndWordsInSight) {
    readTheWelcome(25);
}

INSTANTIATE_TEST_SUITE_P(BannerShapes, LessonWelcomeBannerJourney,
                         testing::Values(engine::Size{1520, 680}, engine::Size{1136, 640}, engine::Size{1024, 768},
                                         engine::Size{1280, 720}, engine::Size{2560, 1080}, engine::Size{2532, 1170}),
                         [](const testing::TestParamInfo<engine::Size>& info) {
                             return std::to_string(static_cast<int>(info.param.width)) + "x" +
                                    std::to_string(static_cast<int>(info.param.height));
                         });

INSTANTIATE_TEST_SUITE_P(BannerShapes, LessonBannerPlayerJourney,
                         testing::Values(engine::Size{1400, 650}, engine::Size{2280, 1080}, engine::Size{2048, 1536}),
                         [](const testing::TestParamInfo<engine::Size>& info) {
                             return std::to_string(static_cast<int>(info.param.width)) + "x" +
                                    std::to_string(static_cast<int>(info.param.height));
                         });

INSTANTIATE_TEST_SUITE_P(BannerShapes, LessonBannerJourney,
                         testing::Values(engine::Size{1334, 750}, engine::Size{1136, 640}, engine::Size{2532, 1170}),
                         [](const testing::TestParamInfo<engine::Size>& info) {
                             return std::to_string(static_cast<int>(info.param.width)) + "x" +
                                    std::to_string(static_cast<int>(info.param.height));
                         });

}  // namespace
