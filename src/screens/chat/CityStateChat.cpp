#include "screens/chat/CityStateChat.h"

#include <utility>

#include "engine/layout/LayoutRegistry.h"
#include "screens/chat/ChatView.h"
#include "screens/chat/ChatViewFightLog.h"
#include "screens/chat/ChatViewTable.h"
#include "screens/chat/ChatViewTableCell.h"
#include "screens/chat/ChatViewUserInfo.h"
#include "screens/city/CityStates.h"

void CityStateChat::onIn() {
    ChatView* view = ChatView::load();
    if (!view) {
        return;
    }
    view->setText(std::exchange(textStart_, {}));
    const int tab = std::exchange(tabOpen_, 0);
    view->switchTab(ChatView::convertChatTab(tab != 0 ? tab : ChatView::kLanguageTab));
    showCentred(view);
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
}
