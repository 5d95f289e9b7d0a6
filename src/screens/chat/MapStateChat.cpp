/*
 * Opens the chat at the centre of the map's screen with the start text and tab set beforehand,
 * which one entry uses up. The view's close signal leads to offInfo through clickClose.
 */
#include "screens/chat/MapStateChat.h"

#include <utility>

#include "screens/chat/ChatView.h"
#include "screens/map/MapView.h"

void MapStateChat::onIn() {
    ChatView* view = ChatView::openWith(std::exchange(textStart_, {}), std::exchange(tabOpen_, 0));
    if (!view) {
        return;
    }
    holdWindow(view);
    view->setIgnoresAnchor(false);
    view->setPosition(mapView->getScreenCenterPoint());
    view->getCloseSignal().connect(this, &MapStateChat::clickClose);
    mapView->getNodeScreenCenter()->addChild(view);
    keepClearOfHud(*view);
}
