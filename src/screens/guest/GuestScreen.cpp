#include "screens/guest/GuestScreen.h"

#include "engine/layout/LayoutRegistry.h"
#include "screens/guest/GuestCityView.h"

void registerGuestScreen() {
    engine::LayoutRegistry& registry = engine::LayoutRegistry::instance();
    registry.add("GuestCityView", []() -> engine::Node* { return GuestCityView::create(); });
}
