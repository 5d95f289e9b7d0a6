/*
 * Makes the city known to the layout registry by name and registers the look and auto-show states,
 * which scenes created afterwards will own.
 */
#include "screens/city/CityScreen.h"

#include "engine/layout/LayoutRegistry.h"
#include "screens/city/CityStateAutoShow.h"
#include "screens/city/CityStateLook.h"
#include "screens/city/CityView.h"

void registerCityScreen() {
    engine::LayoutRegistry::instance().addLayer("CityView", [] { return CityView::create(); });
    CityStates::add<CityStateLook>(CityStateId::Look);
    CityStates::add<CityStateAutoShow>(CityStateId::AutoShow);
}
