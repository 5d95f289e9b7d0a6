/*
 * Checks on every frame of a running scene for waiting purchases and announces them.
 */
#include "screens/shop/PurchaseNews.h"

#include "logic/net/replies/PurchaseNews.h"

void PurchaseNews::onEnter() {
    Node::onEnter();
    scheduleUpdate();
    // The first check need not wait for a frame.
    update(0);
}

void PurchaseNews::onExit() {
    unscheduleUpdate();
    Node::onExit();
}

void PurchaseNews::update(float) {
    if (purchaseNews::waiting()) {
        purchaseNews::tellWaiting();
    }
}
