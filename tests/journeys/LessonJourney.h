#pragma once

#include <algorithm>
#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tutorial_command.pb.h"

#include "engine/render/Sprite.h"
#include "engine/scene/Node.h"
#include "logic/model/Client.h"
#include "logic/model/city/Building.h"
#include "logic/model/city/City.h"
#include "logic/model/tutorial/TutorialNodeFilter.h"
#include "logic/model/tutorial/TutorialStream.h"
#include "logic/rules/ModelsFacade.h"
#include "logic/rules/models/TutorialModel.h"
#include "sandbox/features/Lessons.h"
#include "screens/city/building/CityBuildingView.h"
#include "screens/tutorial/TutorialView.h"
#include "support/DrawnPixels.h"
#include "support/JourneyTest.h"
#include "support/Shape.h"

/// A screen's shape, for a lesson journey that runs at several.
using LessonShape = Shape;

inline std::string lessonShapeName(const testing::TestParamInfo<LessonShape>& info) {
    return shapeName(info);
}

/// A young account, led through the lessons of the sample world.
class LessonJourney : public JourneyTest {
protected:
    /// How long an arrow takes to sway out and back.
    static constexpr float kSwaySeconds = 1.4f;
    static constexpr int64_t kLessonsStartMs = 1492801200000;
    static constexpr int64_t kWelcomeLesson = 1;

    static constexpr int64_t kUpgradeLesson = 3;
    static constexpr int64_t kRewardLesson = 4;
    static constexpr int kOreMineId = 7;
    static constexpr int64_t kOreMineQuest = 506;
    static constexpr int64_t kResearchQuest = 503;

    /// As a brand-new account would be, but made at that time, and led from the lesson after `completed`, with what
    /// the lessons before leave that a later one stands on: the Ore Mine that the upgrade lesson raised, and the
    /// claim of the quest that it finished, which opened the research quest.
    void enterAs(int64_t createTimeMs, int64_t completed = 0, const std::function<bool()>& reached = {}) {
        server().with([&](sandbox::Realm& realm) {
            sandbox::openAccount(realm);
            realm.user().set_createtimems(createTimeMs);
            if (completed > 0) {
                realm.user().set_completed_beginner_tutorial_id(completed);
            }
            if (completed >= kUpgradeLesson) {
                for (go::Building& building : *realm.city().mutable_building()) {
                    if (building.id() == kOreMineId) {
                        building.set_level(std::max(building.level(), 2));
                    }
                }
            }
            for (pb::quest::QuestEntity& quest : *realm.player().mutable_userquestsentity()->mutable_quests()) {
                if (quest.id() == kOreMineQuest && completed >= kUpgradeLesson) {
                    quest.set_status(completed >= kRewardLesson ? pb::quest::QUESTSTATUS_CLAIMED
                                                                : pb::quest::QUESTSTATUS_FINISHED);
                    for (pb::quest::QuestObjectiveEntity& objective : *quest.mutable_objectives()) {
                        objective.set_status(pb::quest::QUESTOBJECTIVESTATUS_FINISHED);
                        objective.set_progress(2);
                    }
                } else if (completed >= kRewardLesson && quest.id() == kResearchQuest &&
                           quest.status() == pb::quest::QUESTSTATUS_WAIT) {
                    quest.set_status(pb::quest::QUESTSTATUS_AVAILABLE);
                    for (pb::quest::QuestObjectiveEntity& objective : *quest.mutable_objectives()) {
                        objective.set_status(pb::quest::QUESTOBJECTIVESTATUS_AVAILABLE);
                    }
                }
            }
        });
        enterCity(reached);
    }

    /// Enters with the lessons up to `completed` behind, the goods of the welcome lesson in hand, and so much gold
    /// if it is given.
    void enterAfter(int64_t completed, std::optional<int64_t> gold = {}) {
        server().with([&](sandbox::Realm& realm) {
            proto::Update update;
            sandbox::carryOutLesson(realm, kWelcomeLesson, update);
            for (cm::Account& account : *realm.city().mutable_accounts()) {
                if (gold && account.resource() == cm::GOLD) {
                    account.set_count(*gold);
                }
            }
        });
        enterAs(kStartTimeMs, completed);
        driver_.advance(1);
    }

    /// The lesson that the client leads now, or would lead next.
    static int64_t lessonUnderWay() {
        return Client::sharedInstance()->getModelsFacade()->getTutorialModel()->getNextTutorialId();
    }

    /// Enters as a new account whose next lesson is `lesson`, whichever lessons the world lists before it.
    void enterAtLesson(int64_t lesson) {
        int64_t before = 0;
        server().with([&](sandbox::Realm& realm) {
            std::vector<pb::tutorial::TutorialDescription> lessons(realm.world().data.tutorials().begin(),
                                                                   realm.world().data.tutorials().end());
            std::stable_sort(lessons.begin(), lessons.end(),
                             [](const auto& a, const auto& b) { return a.order() < b.order(); });
            for (const auto& each : lessons) {
                if (each.id() == lesson) {
                    break;
                }
                before = each.id();
            }
        });
        ASSERT_GT(before, 0) << "lesson " << lesson << " is not listed after another";
        enterAs(kStartTimeMs, before);
    }

    std::vector<int64_t> started() {
        std::vector<int64_t> ids;
        for (const auto& request : server().received<proto::TutorialStart_in>()) {
            ids.push_back(request.tutorial_id());
        }
        return ids;
    }

    std::vector<int64_t> completed() {
        std::vector<int64_t> ids;
        for (const auto& request : server().received<proto::TutorialComplete_in>()) {
            ids.push_back(request.tutorial_id());
        }
        return ids;
    }

    /// What a lesson's highlight of that name would point at, when something answers.
    static engine::Node* pointedAt(TutorialGetNodeName name, int64_t id = 0) {
        engine::Ref<engine::Node> node;
        TutorialStream::getInstance()->nodeSignal.emit({name, id}, node);
        return node.get();
    }

    /// The node that the overlay lets touches through to, and points at.
    static engine::Node* unlocked() { return TutorialView::sharedInstance()->getTarget(); }

    static const CityBuildingView& buildingView(int buildingId) {
        return *Client::sharedInstance()->getCurCity()->getBuildingByID(buildingId)->getBuildingView();
    }

    /// The city takes a building's taps on its ground, at its foot.
    void tapBuilding(int buildingId) { driver_.tap(buildingView(buildingId).toWorld({0, 20})); }

    static bool locked() { return TutorialView::sharedInstance()->isLocked(); }

    /// Over one whole sway, frame by frame, those of `parts` a drawn pixel of which the arrow's drawn pixels cover in
    /// some frame, each with where the two then stood. Pictures of the sway, a fifth of it apart, take the name
    /// `shots` where it is given.
    std::vector<std::string> coveredOverSway(const std::vector<std::pair<std::string, const engine::Node*>>& parts,
                                             const std::string& shots = {}) {
        std::vector<std::string> covered;
        int frame = 0;
        for (float left = kSwaySeconds; left > 0; left -= drive::Driver::kFrameSeconds, ++frame) {
            driver_.advance(drive::Driver::kFrameSeconds);
            if (!shots.empty() && frame % 7 == 0) {
                shot(shots + "-" + std::to_string(frame));
            }
            const engine::Sprite* arrow = TutorialView::sharedInstance()->getArrow();
            if (!arrow || !arrow->parent()) {
                ADD_FAILURE() << "the arrow went\n" << driver_.dump();
                return covered;
            }
            const DrawnPixels drawn(*arrow);
            const engine::Rect at = drawn.box();
            for (const auto& [what, part] : parts) {
                const std::string named = what + " ";
                if (std::any_of(covered.begin(), covered.end(),
                                [&named](const std::string& each) { return each.starts_with(named); })) {
                    continue;
                }
                const DrawnPixels under({part}, at, DrawnPixels::Of::All, arrow);
                if (!under.empty() && drawn.meets(under)) {
                    const engine::Rect box = under.box();
                    covered.push_back(what + " at " + std::to_string(box.minX()) + "," + std::to_string(box.minY()) +
                                      " " + std::to_string(box.size.width) + "x" + std::to_string(box.size.height) +
                                      " under the arrow at " + std::to_string(at.minX()) + "," +
                                      std::to_string(at.minY()) + " " + std::to_string(at.size.width) + "x" +
                                      std::to_string(at.size.height));
                }
            }
        }
        return covered;
    }

    /// The game starts again against the same server, as after a quit: the lessons go on from what the server has
    /// remembered of them.
    void restart() {
        dropAndAwaitCity();
        driver_.advance(1);
    }
};
