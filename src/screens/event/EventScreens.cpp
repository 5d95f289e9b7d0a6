/*
 * Puts four event views into the layout registry under their class names and ties a city state to
 * its id; SpecialEventWindow::load() asks for one of these names, so registration has to come
 * first.
 */
#include "screens/event/EventScreens.h"

#include "engine/layout/LayoutRegistry.h"
#include "screens/city/CityStates.h"
#include "screens/event/BaseDescriptionView.h"
#include "screens/event/CTFJoinView.h"
#include "screens/event/CityStateSpecialEvent.h"
#include "screens/event/SpecialEventWindow.h"

void registerEventScreens() {
    engine::LayoutRegistry& registry = engine::LayoutRegistry::instance();
    registry.add<CTFJoinView>("CTFJoinView");
    registry.add<SpecialEventWindow>("SpecialEventWindow");
    registry.add<SpecialEventItem>("SpecialEventItem");
    registry.add<BaseDescriptionView>("BaseDescriptionView");
    CityStates::add<CityStateSpecialEvent>(CityStateId::SpecialEvent);
}
