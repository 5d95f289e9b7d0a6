#include <string>
#include <utility>
#include <vector>

#include <gmock/gmock.h>

#include "army_command.pb.h"
#include "quest_command.pb.h"

#include "engine/render/NineSlice.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/text/Text.h"
#include "journeys/LessonJourney.h"
#include "screens/hud/Hud.h"
#include "screens/hud/HudButtons.h"
#include "screens/hud/ResourcePanelView.h"
#include "screens/hud/UserPanel.h"
#include "screens/startup/toast/PopupMessagePanelView.h"

// The banners that a lesson's step brings stand clear of the player's plate, the counters, the chat button and the
// buttons of the bottom bar, as the lesson's hint does, at whatever shape the screen has.
namespace {

using Name = TutorialGetNodeName;

constexpr int64_t kReleaseLesson = 13;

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
    enterAtLesson(kReleaseLesson);
    settle();
    driver_.advance(0.5f);
    ASSERT_EQ(unlocked(), pointedAt(Name::HUD_ARMY_BUTTON)) << driver_.dump();
    tapPointed();
    driver_.wait("ArmyInfoWindow");
    driver_.advance(0.5f);
    ASSERT_EQ(unlocked(), pointedAt(Name::ARMY_RELEASE_BUTTON)) << driver_.dump();
    tapPointed();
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

INSTANTIATE_TEST_SUITE_P(BannerShapes, LessonBannerJourney,
                         testing::Values(engine::Size{1334, 750}, engine::Size{1136, 640}, engine::Size{2532, 1170}),
                         [](const testing::TestParamInfo<engine::Size>& info) {
                             return std::to_string(static_cast<int>(info.param.width)) + "x" +
                                    std::to_string(static_cast<int>(info.param.height));
                         });

}  // namespace
