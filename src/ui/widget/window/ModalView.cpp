#include "ui/widget/window/ModalView.h"

#include "engine/input/TouchDispatcher.h"
#include "logic/model/Client.h"
#include "logic/platform/Settings.h"
#include "ui/widget/Metrics.h"

namespace GraphicUtils {

ModalView* ModalView::create(engine::Node* base, int priority) {
    auto* view = engine::create<ModalView>();
    view->setBase(base);
    view->listenAt(priority);
    return view;
}

ModalView* ModalView::createWithTouchDelegate(engine::Node* base) {
    return create(base, kWindowTouchPriority);
}

ModalView::~ModalView() {
    if (base_) {
        engine::TouchDispatcher::instance().removeCover(base_);
    }
}

void ModalView::setBase(engine::Node* base) {
    if (listening_ && base_) {
        engine::TouchDispatcher::instance().removeCover(base_);
    }
    base_ = base;
    if (listening_) {
        engine::TouchDispatcher::instance().addCover(base_);
    }
}

void ModalView::listenAt(int priority) {
    keepUntilFrameEnd();
    engine::TouchDispatcher::instance().remove(this);
    engine::TouchDispatcher::instance().addTargeted(this, priority, true);
    listening_ = true;
    engine::TouchDispatcher::instance().addCover(base_);
    // Mends a press begun under the window before it came, which fired there on the lift.
    engine::TouchDispatcher::instance().takeTouches(this);
}

void ModalView::resume() {
    onOut_ = onIn_ = nullptr;
    engine::TouchDispatcher::instance().remove(this);
    listening_ = false;
    if (base_) {
        engine::TouchDispatcher::instance().removeCover(base_);
    }
}

bool ModalView::touchBegan(engine::Touch& touch) {
    // Mends a tap lost when it came in the frame whose back key closed the window: the window that has left the
    // scene lives to the frame's end, and its guard swallowed the tap meant for what lies under it.
    if (!base_ || !base_->isRunning()) {
        return false;
    }
    if (!isInside(touch)) {
        begunOutside_.insert(touch.id());
    }
    return true;
}

void ModalView::touchEnded(engine::Touch& touch) {
    const bool beganOutside = begunOutside_.erase(touch.id()) > 0;
    if (!base_ || !base_->isRunning()) {
        return;
    }
    const bool isTap =
        touch.startLocation().distanceTo(touch.location()) < Client::sharedInstance()->getSettings()->getTapDistance();
    if (beganOutside && !isInside(touch)) {
        onOut_.invoke(this);
    } else if (!beganOutside && isInside(touch) && isTap) {
        onIn_.invoke(this);
    }
}

bool ModalView::isInside(const engine::Touch& touch) const {
    if (base_ && engine::Rect({}, base_->contentSize()).contains(base_->toLocal(touch.location()))) {
        return true;
    }
    for (const auto& part : parts_) {
        if (!part || !part->isVisible()) {
            continue;
        }
        if (const engine::Rect own = part->worldBoundingBox();
            own.size.width > 0 && own.size.height > 0 && own.contains(touch.location())) {
            return true;
        }
        for (const engine::Node* child : part->children()) {
            if (child->isVisible() && child->worldBoundingBox().contains(touch.location())) {
                return true;
            }
        }
    }
    return false;
}

}  // namespace GraphicUtils
