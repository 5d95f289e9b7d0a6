/*
 * Keeps one factory per state id for all scenes and builds each scene's own states from them.
 */
#include "screens/map/MapStates.h"

#include "screens/map/MapStateLook.h"

std::map<MapStateId, MapStates::Factory>& MapStates::factories() {
    // Built on first use, so registering does not depend on static initialisation order.
    static std::map<MapStateId, Factory> registered;
    return registered;
}

void MapStates::createStates(MapView* scene) {
    // The scene is never without its idle state.
    factories().try_emplace(MapStateId::Look,
                            [](MapView* map) -> engine::Ref<MapState> { return engine::makeRef<MapStateLook>(map); });
    for (const auto& [id, create] : factories()) {
        states_[id] = create(scene);
    }
}

// An unregistered Cave yields Look; before createStates or after releaseStates, at() throws.
MapState& MapStates::getStateOrLook(MapStateId id) const {
    const auto found = states_.find(id);
    return *(found == states_.end() ? states_.at(MapStateId::Look) : found->second);
}
