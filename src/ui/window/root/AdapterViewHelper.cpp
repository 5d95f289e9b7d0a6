/*
 * Hangs nodes into the current `RootView`, windows under its centre node and context menus under a
 * parent of their own.
 */
#include "ui/window/root/AdapterViewHelper.h"

#include "logic/core/Logger.h"
#include "logic/model/window/RootView.h"

engine::Point AdapterViewHelper::getScreenCenter() {
    const RootView* root = RootView::current();
    return root ? root->getScreenCenterPoint() : engine::Point();
}

void AdapterViewHelper::addNodeCenterChild(engine::Node* node) {
    const RootView* root = RootView::current();
    // Null when there is no root and also when the root has no centre node; either way the node is
    // left unattached and an error is logged.
    if (engine::Node* center = root ? root->getNodeScreenCenter() : nullptr) {
        center->addChild(node);
    } else {
        LOG_ERROR("Can't add window to scene");
    }
}

void AdapterViewHelper::addSceneChild(engine::Node* node) {
    RootView* root = RootView::current();
    if (engine::Node* parent = root ? root->getContextMenuParent() : nullptr) {
        parent->addChild(node);
    } else {
        LOG_ERROR("Can't add context menu to scene");
    }
}
