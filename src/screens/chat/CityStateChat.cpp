/*
 * Opens the chat over the city and ties the chat's layouts and states to their classes. A state's
 * start text and tab are consumed on entry, so they serve a single opening.
 */
#include "screens/chat/CityStateChat.h"

#include <utility>

#include "engine/layout/LayoutRegistry.h"
#include "screens/chat/ChatView.h"
#include "screens/chat/ChatViewFightLog.h"
#include "screens/chat/ChatViewTable.h"
#include "screens/chat/ChatViewTableCell.h"
#include "screens/chat/ChatViewUserInfo.h"
#include "screens/chat/MapStateChat.h"
#include "screens/city/CityStates.h"
#include "screens/map/MapStates.h"

void CityStateChat::onIn() {
    // Both values are reset before openWith is called, so even an opening that returns null uses
    // them up; the next one starts with no text on tab 0.
    if (ChatView* view = ChatView::openWith(std::exchange(textStart_, {}), std::exchange(tabOpen_, 0))) {
        showCentred(view);
    }
}

void registerChatScreens() {
    engine::LayoutRegistry& registry = engine::LayoutRegistry::instance();
    registry.add<ChatView>("ChatView");
    registry.add<ChatViewTable>("ChatViewTable");
    registry.add<ChatViewTableCell>("ChatViewTableCell");
    registry.add<ChatViewUserInfo>("ChatViewUserInfo");
    registry.add<ChatViewFightLog>("ChatViewFightLog");
    registry.add<ChatViewHelp>("ChatViewHelp");
    CityStates::add<CityStateChat>(CityStateId::Chat);
    MapStates::add<MapStateChat>(MapStateId::Chat);
}
