/*
 * Ties the layer name "GuestCityView" to a factory, so the layout registry can create the view by
 * name.
 */
#include "screens/guest/GuestScreen.h"

#include "engine/layout/LayoutRegistry.h"
#include "screens/guest/GuestCityView.h"

void registerGuestScreen() {
    engine::LayoutRegistry& registry = engine::LayoutRegistry::instance();
    registry.addLayer("GuestCityView", []() -> engine::Node* { return GuestCityView::create(); });
}
