#pragma once

#include <memory>

#include "engine/base/Ref.h"
#include "engine/base/Signal.h"
#include "logic/model/tutorial/TutorialEvent.h"
#include "logic/model/tutorial/TutorialNodeFilter.h"

class CityBuildingView;

namespace engine {
class Node;
}

/// The hub between the tutorial and the rest of the game, so that neither knows the other.
class TutorialStream {
public:
    static std::shared_ptr<TutorialStream> getInstance();

    /// Emits on `eventSignal`. An event that no step waits for is lost.
    static void post(const std::shared_ptr<TutorialEvent>& event);
    static void post(TutorialEventType type) { post(TutorialEvent::create(type)); }

    engine::Signal<std::shared_ptr<TutorialEvent>> eventSignal;
    /// A view that owns the node asked for stores it in the holder, and otherwise leaves that alone. The last one wins.
    engine::Signal<TutorialNodeFilter, engine::Ref<engine::Node>&> nodeSignal;
    engine::Signal<TutorialNodeFilter, engine::Ref<CityBuildingView>&> buildingSignal;
};
