/*
 * Passes a state's requests for a change on to the scene, which owns the current state.
 */
#include "screens/city/CityState.h"

#include "screens/city/CityView.h"

void CityState::switchState(CityState& next) {
    cityView_->setState(next);
}

void CityState::offInfo() {
    cityView_->setState(CityStateId::Look);
}
