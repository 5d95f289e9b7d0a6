#include "screens/offers/ContextActionTable.h"

#include "engine/input/ColorLayer.h"
#include "engine/input/Touch.h"
#include "engine/scene/Director.h"
#include "logic/model/Client.h"
#include "logic/model/offer/ContextActionModel.h"
#include "screens/offers/ContextActionView.h"
#include "screens/offers/SpecialOfferWindow.h"
#include "ui/widget/GraphicUtils.h"
#include "ui/widget/Metrics.h"

bool ContextActionTable::init() {
    if (!Layer::init()) {
        return false;
    }
    engine::ColorLayer* darken = GraphicUtils::createDarkenBackgroundLayer();
    darken->setPosition(contentSize().center());
    addChild(darken, kBottomZOrder);
    initialX_ = position().x;
    groupX_ = initialX_;
    setTouchMode(engine::TouchMode::OneByOne);
    setTouchPriority(kFirstTouchPriority);
    addTouchDelegat();
    return true;
}

void ContextActionTable::addTouchDelegat() {
    setTouchEnabled(true);
}

void ContextActionTable::removeTouchDelegat() {
    setTouchEnabled(false);
}

void ContextActionTable::onEnter() {
    Layer::onEnter();
    // The cards' frames came on screen in the fan's order, the last on top: the front one shows its title and close
    // button.
    for (const auto& card : cards_) {
        if (actionViewOnTop(card)) {
            card->raiseFrame();
        }
    }
    setPositionX(groupX_);
    keepFrontOnScreen();
    takeBackKey();
}

void ContextActionTable::onExit() {
    WindowManagerOld::current().unregisterWindow(this);
    removeTouchDelegat();
    Layer::onExit();
}

void ContextActionTable::takeBackKey() {
    WindowManagerOld& windows = WindowManagerOld::current();
    windows.unregisterWindow(this);
    if (isRunning()) {
        windows.registerWindow(this);
    }
}

ContextActionView* ContextActionTable::createActionView() {
    ContextActionView* card = ContextActionView::load();
    card->cancelDarkenBackground();
    card->setIgnoresAnchor(false);
    card->setPosition(contentSize().center());
    card->showDiscountFlag(SpecialOfferWindow::isSaleRunning());
    return card;
}

void ContextActionTable::clearActions() {
    for (const auto& card : cards_) {
        card->getCloseSignal().disconnect(this, &ContextActionTable::emitCloseSignal);
        card->removeFromParent();
    }
    cards_.clear();
}

void ContextActionTable::loadActions() {
    removeTouchDelegat();
    clearActions();
    float shift = 0;
    for (const auto& item : Client::sharedInstance()->getContextActionModel()->getActionVector()) {
        ContextActionView* card = createActionView();
        const bool odd = cards_.size() % 2 == 1;
        if (odd) {
            shift += kFanShare * card->contentSize().width;
        }
        card->setAction(*item);
        card->setPositionX(card->position().x + (odd ? -shift : shift));
        addChild(card);
        cards_.emplace_back(card);
        selectActionView(card, cards_.size() == 1);
    }
    const size_t count = cards_.size();
    groupX_ = count % 2 == 0 && count > 0 ? initialX_ + shift / static_cast<float>(count) : initialX_;
    setPositionX(groupX_);
    keepFrontOnScreen();
    addTouchDelegat();
    takeBackKey();
}

void ContextActionTable::selectActionView(ContextActionView* card, bool on) {
    card->setZOrder(on ? kTopZOrder : 0);
    card->setScale(on ? 1.0f : kUnselectedScale);
    if (on) {
        card->getCloseSignal().connect(this, &ContextActionTable::emitCloseSignal);
    } else {
        card->getCloseSignal().disconnect(this, &ContextActionTable::emitCloseSignal);
    }
    card->setTouchEnabled(on);
    if (on) {
        card->raiseFrame();
    }
}

void ContextActionTable::keepFrontOnScreen() {
    // The fan is centred as a group, so with an even number of cards the front one stands off centre; on a narrow
    // screen it would run past the edge with its close button. The group then moves just enough to show it whole.
    // Until the screen holds the table, its cards have no place on the screen to measure.
    if (!parent()) {
        return;
    }
    for (const auto& card : cards_) {
        if (!actionViewOnTop(card)) {
            continue;
        }
        // The frame's close button stands out over its corner.
        const float margin = scaled(kEdgeMargin);
        engine::Rect box = card->worldBoundingBox();
        box.origin.x -= margin;
        box.size.width += 2 * margin;
        const float width = engine::Director::instance().visibleSize().width;
        float move = 0;
        if (box.size.width <= width) {
            move = box.maxX() > width ? width - box.maxX() : box.minX() < 0 ? -box.minX() : 0;
        } else {
            move = width / 2 - box.midX();
        }
        setPositionX(position().x + move);
        return;
    }
}

bool ContextActionTable::actionViewOnTop(const ContextActionView* card) const {
    return card->zOrder() == kTopZOrder;
}

void ContextActionTable::emitCloseSignal() {
    removeTouchDelegat();
    closeSignal_.emit();
}

bool ContextActionTable::touchBegan(engine::Touch& touch) {
    const engine::Point point = toLocal(touch.location());
    ContextActionView* hit = nullptr;
    for (const auto& card : cards_) {
        if (card->boundingBox().contains(point)) {
            if (actionViewOnTop(card)) {
                return false;
            }
            hit = card;
        } else {
            selectActionView(card, false);
        }
    }
    if (hit) {
        selectActionView(hit, true);
        setPositionX(groupX_);
        keepFrontOnScreen();
        // Claimed, so that the frames of the cards do not take it for a tap outside them.
        return true;
    }
    emitCloseSignal();
    return true;
}
