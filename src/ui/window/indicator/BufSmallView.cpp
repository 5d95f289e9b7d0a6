/*
 * Looks up a buff by id among the active ones and shows its picture over the background for its
 * kind. The view reads the manager only on assignment, so a later refresh() alone does not redraw
 * it.
 */
#include "ui/window/indicator/BufSmallView.h"

#include "logic/model/Client.h"
#include "logic/model/stat/BufModel.h"
#include "logic/model/stat/Bufs.h"

namespace {

constexpr engine::Size kPictureSize{48, 48};

}  // namespace

void BufSmallViewManager::refresh() {
    for (const auto& buf : Client::sharedInstance()->getBufs()->getActiveBufs()) {
        if (buf->getId() == bufId_) {
            positive_ = !buf->isDebuf();
            spriteName_ = buf->getBaseResouceName();
        }
    }
}

void BufSmallView::bind(engine::Binder& layout) {
    layout.member("backgroundPositiveSprite", positiveBackground_);
    layout.member("backgroundNegativeSprite", negativeBackground_);
    layout.member("bufSprite", bufSprite_);
}

void BufSmallView::processManagerAssignment() {
    positiveBackground_->setVisible(manager_->isPositiveBuf());
    // The exact opposite of the line above, so one background shows at a time.
    negativeBackground_->setVisible(!manager_->isPositiveBuf());
    graphics_.showFitted(*bufSprite_, manager_->getBufSpriteName(), kPictureSize);
}
