#include "screens/city/CityStates.h"

std::map<CityStateId, CityStates::Factory>& CityStates::factories() {
    static std::map<CityStateId, Factory> registered;
    return registered;
}

void CityStates::createStates(CityView* scene) {
    for (const auto& [id, create] : factories()) {
        states_[id] = create(scene);
    }
}
