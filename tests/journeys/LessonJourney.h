#pragma once

#include <cstdint>
#include <vector>

#include "tutorial_command.pb.h"

#include "logic/model/Client.h"
#include "logic/model/city/Building.h"
#include "logic/model/city/City.h"
#include "logic/model/tutorial/TutorialStream.h"
#include "screens/city/building/CityBuildingView.h"
#include "screens/tutorial/TutorialView.h"
#include "support/JourneyTest.h"

/// A young account, led from the lesson after `completed`.
class LessonJourney : public JourneyTest {
protected:
    static constexpr int64_t kLessonsStartMs = 1492801200000;

    void enterAs(int64_t createTimeMs, int64_t completed = 0) {
        server().with([&](sandbox::Realm& realm) {
            realm.user().set_createtimems(createTimeMs);
            if (completed > 0) {
                realm.user().set_completed_beginner_tutorial_id(completed);
            }
        });
        enterCity();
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

    static const CityBuildingView& buildingView(int buildingId) {
        return *Client::sharedInstance()->getCurCity()->getBuildingByID(buildingId)->getBuildingView();
    }

    /// The city takes a building's taps on its ground, at its foot.
    void tapBuilding(int buildingId) { driver_.tap(buildingView(buildingId).toWorld({0, 20})); }

    bool locked() { return TutorialView::sharedInstance()->isLocked(); }
};
