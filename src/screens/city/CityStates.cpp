/*
 * Creates one state per registered factory for a scene, and on release stops their timers before
 * dropping them.
 */
#include "screens/city/CityStates.h"

#include "engine/base/Scheduler.h"

// A local static is built on first use, so registration does not depend on initialisation order.
std::map<CityStateId, CityStates::Factory>& CityStates::factories() {
    static std::map<CityStateId, Factory> registered;
    return registered;
}

void CityStates::releaseStates() {
    for (const auto& [id, state] : states_) {
        engine::Scheduler::instance().unscheduleAll(state.get());
    }
    states_.clear();
}

void CityStates::createStates(CityView* scene) {
    for (const auto& [id, create] : factories()) {
        states_[id] = create(scene);
    }
}
