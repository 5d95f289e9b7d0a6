/*
 * Collects what a dialog is to show and, on refresh, prepares it for the view. Buttons and buffs
 * are built as they are added and survive a refresh, while the frame and price managers are made
 * anew each time. Texts are kept as ids and looked up only in refresh.
 */
#include "ui/window/dialog/DialogWindowManager.h"

#include <array>

#include "logic/model/game/LocaleModel.h"
#include "logic/model/game/Model.h"
#include "ui/window/bill/PricePanel.h"
#include "ui/window/frame/WindowBasisManager.h"
#include "ui/window/indicator/BufSmallView.h"

namespace {

/// In the order of `DialogWindowSprite`.
constexpr std::array kSpriteNames{
    "image_alert_01.png", "image_alert_02.png", "image_alert_10.png", "image_alert_11.png", "image_alert_13.png",
    "image_alert_12.png", "image_alert_06.png", "image_alert_03.png", "image_alert_05.png", "image_alert_04.png",
    "image_alert_08.png", "image_alert_07.png", "image_alert_09.png"};
// Both sides are above 0, so this replaces the size from the button's layout.
constexpr std::pair kButtonSize{120, 40};

}  // namespace

void DialogWindowManager::addLabelButton(LabelButtonColor color, TextId labelId,
                                         std::shared_ptr<WeakFunction> callback) {
    buttons_.push_back(std::make_shared<LabelButtonManager>(model_, color, labelId, std::move(callback)));
    buttons_.back()->setSize(kButtonSize);
}

void DialogWindowManager::addBuf(int64_t bufId) {
    bufs_.push_back(std::make_shared<BufSmallViewManager>(model_, externalService_));
    bufs_.back()->setBufId(bufId);
}

void DialogWindowManager::closeWindow() {
    model_->getWindowModel()->removeState(DIALOG);
}

void DialogWindowManager::refresh() {
    basisManager_ = std::make_shared<WindowBasisManager>(model_->getWindowModel(), getType());
    pricePanelManager_ = std::make_shared<PricePanelManager>();
    title_ = model_->getLocaleModel()->getLocalizedString(titleId_);
    description_ = model_->getLocaleModel()->getLocalizedString(descriptionId_);
    // Without a bill the price manager keeps no price, and the panel draws no cells.
    if (bill_) {
        pricePanelManager_->setPrice(bill_);
    }
    const auto sprite = static_cast<size_t>(sprite_);
    // The 13 names cover the values 0 to 12: ALERT_10 has the value 2 and gives
    // "image_alert_10.png". A value beyond them gives an empty name, which hides the picture.
    spriteName_ = sprite < kSpriteNames.size() ? kSpriteNames[sprite] : "";
}
