/*
 * Ties each of these map states to its id, and the coordinate input view to its layout name, in
 * one call that has to come before the map looks them up.
 */
#include "screens/map/states/MapStateScreens.h"

#include "engine/layout/LayoutRegistry.h"
#include "screens/map/MapStates.h"
#include "screens/map/coordinates/CoordInputView.h"
#include "screens/map/coordinates/MapStateCoordInput.h"
#include "screens/map/objectin/MapStateObjectIn.h"
#include "screens/map/states/MapSocialStates.h"
#include "screens/map/states/MapStateAutoShow.h"
#include "screens/map/states/MapViewInterfaceAction.h"

void registerMapStateScreens() {
    engine::LayoutRegistry::instance().add<CoordInputView>("CoordInputView");

    // The class has to match the one that callers name in getState for the same id, as
    // MapStateSocialOffer does with SocialSwitch.
    MapStates::add<MapStateObjectIn>(MapStateId::ObjectIn);
    MapStates::add<MapStateNickChange>(MapStateId::NickChange);
    MapStates::add<MapStateCoordInput>(MapStateId::CoordInput);
    MapStates::add<MapStateAutoShow>(MapStateId::AutoShow);
    MapStates::add<MapViewInterfaceAction>(MapStateId::InterfaceAction);
    MapStates::add<MapStateSocialOffer>(MapStateId::SocialOffer);
    MapStates::add<MapStateSocialSwitch>(MapStateId::SocialSwitch);
}
