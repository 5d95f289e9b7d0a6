/*
 * Tells whether a tap had an effect by comparing the state before it with the state after. An
 * Answer must be built before the tap and checked after it, since its constructor takes the
 * snapshot.
 */
#include "journeys/wandering/Controls.h"

#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "journeys/wandering/WanderingPlayerJourney.h"
#include "support/Census.h"

namespace wandering {

bool mayStayQuiet(const engine::Node& control) {
    return census::quietReason(control.name(), census::classesUp(control)) != nullptr;
}

Answer::Answer(WanderingPlayerJourney& player)
    : player_(player),
      screen_(census::screenSignature()),
      asked_(player.server().receivedIds().size()),
      told_(player.toasts().size()),
      held_(player.saved()),
      scene_(engine::Director::instance().runningScene()) {}

void Answer::check(const engine::Node& control, const std::string& name) const {
    const bool quiet = control.isRunning() && mayStayQuiet(control);
    // One difference is enough to count as an answer; the fault needs all of these to be
    // unchanged. The old scene is only compared by address, so it need not outlive the tap.
    if (!quiet && scene_ == engine::Director::instance().runningScene() && census::screenSignature() == screen_ &&
        player_.server().receivedIds().size() == asked_ && player_.toasts().size() == told_ &&
        player_.saved().counts == held_.counts) {
        player_.fault("a tap on " + name + " of " + ownerOf(control) +
                      " changed neither the screen nor the game, and said nothing");
    }
}

}  // namespace wandering
