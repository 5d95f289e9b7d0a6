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

    MapStates::add<MapStateObjectIn>(MapStateId::ObjectIn);
    MapStates::add<MapStateNickChange>(MapStateId::NickChange);
    MapStates::add<MapStateCoordInput>(MapStateId::CoordInput);
    MapStates::add<MapStateAutoShow>(MapStateId::AutoShow);
    // TODO(notice): MapStateNotifications, which shows NotificationsView::load(the map's NotificationTroll, first
    // set to state 1) framed in the bottom-centre node, with tabs 1 (40169499, "ico_event.png") and 2 (41978201,
    // "icon_tab_adventures.png"), and subscribes the character again with doSubscribe.
    MapStates::add<MapViewInterfaceAction>(MapStateId::InterfaceAction);
    MapStates::add<MapStateSocialOffer>(MapStateId::SocialOffer);
    MapStates::add<MapStateSocialSwitch>(MapStateId::SocialSwitch);
}
