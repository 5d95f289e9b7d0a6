/*
 * Draws a general's small portrait with a badge and a selection frame, either from a bare id or
 * from a shared tavern item. With an item, the portrait subscribes to the item's change signal, so
 * a selection made elsewhere reaches the frame through updateSelecting. The badge's one label
 * serves both the price and the countdown, and each countdown update rewrites it.
 */
#include "screens/general/GeneralPortrait.h"

#include "general.pb.h"

#include "engine/render/Sprite.h"
#include "engine/text/Label.h"
#include "logic/content/ContentManager.h"
#include "logic/core/Formats.h"
#include "logic/model/Client.h"
#include "logic/rules/ModelsFacade.h"
#include "logic/rules/models/GeneralModel.h"
#include "ui/layout/LayoutHelper.h"

namespace {

constexpr int kTimeParts = 2;

}  // namespace

GeneralPortrait* GeneralPortrait::load() {
    return loadLayout<GeneralPortrait>("GeneralPortrait");
}

// The item is shared and can outlive this portrait, so the connection has to go first, or a later
// change would call into a destroyed object.
GeneralPortrait::~GeneralPortrait() {
    if (item_) {
        item_->changed.disconnect(this, &GeneralPortrait::updateSelecting);
    }
    stop();
}

void GeneralPortrait::bind(engine::Binder& layout) {
    layout.member("stateLayer", stateLayer_);
    layout.member("stateSprite", stateSprite_);
    layout.member("statePlate", statePlate_);
    layout.member("generalSprite", generalSprite_);
    layout.member("timeLabel", timeLabel_);
    layout.member("selectLayer", selectLayer_);
}

void GeneralPortrait::onLayoutLoaded() {
    setVisibleSelectedFrame(false);
    setState(GeneralState::Free, 0);
}

engine::SpriteFrame* GeneralPortrait::getFrame(const std::string& name) {
    return ContentManager::current().spriteFrameInternal(name + ".png");
}

void GeneralPortrait::setGeneralId(int64_t generalId) {
    generalId_ = generalId;
    const auto& description =
        Client::sharedInstance()->getModelsFacade()->getGeneralModel()->findStaticDataGeneral(generalId);
    // An empty name skips the lookup, which would otherwise ask for a file called just ".png".
    // Both an empty name and a missing frame end at the default picture.
    engine::SpriteFrame* frame =
        description.small_icon_name().empty() ? nullptr : getFrame(description.small_icon_name());
    setSpriteFrame(frame ? frame : getFrame(kDefaultFrameName));
}

void GeneralPortrait::setGeneralData(std::shared_ptr<GeneralItemData> item) {
    stateLayer_->setVisible(false);
    timeLabel_->setText("");
    // The old item is disconnected before it is replaced. Otherwise a reused portrait would still
    // react to changes of a general it no longer shows.
    if (item_) {
        item_->changed.disconnect(this, &GeneralPortrait::updateSelecting);
    }
    item_ = std::move(item);
    if (!item_) {
        return;
    }
    item_->changed.connect(this, &GeneralPortrait::updateSelecting);
    generalId_ = item_->generalId;
    ContentManager& content = ContentManager::current();
    engine::SpriteFrame* portrait = content.spriteFrameInternal(item_->portraitFrameName);
    setSpriteFrame(portrait ? portrait : getFrame(kDefaultFrameName));
    bool atRest = false;
    if (engine::SpriteFrame* badge = content.spriteFrameInternal(item_->stateIconName)) {
        stateLayer_->setVisible(true);
        stateSprite_->setFrame(badge);
        // Compares frame pointers, not names: the general is at rest when his state's picture is
        // the very frame that the client holds for the transparent one.
        atRest = badge == getFrame(kFreeFrameName);
    }
    // Runs after the state's picture, so a price wins over it: its text becomes the caption, and
    // its icon, if there is one, replaces the picture.
    if (const auto& price = item_->price) {
        stateLayer_->setVisible(true);
        timeLabel_->setText(price->text);
        if (engine::SpriteFrame* icon =
                price->iconName.empty() ? nullptr : content.spriteFrameInternal(price->iconName)) {
            stateSprite_->setFrame(icon);
        }
    }
    // A hired general at rest has neither a caption nor a state's picture on his badge, and an empty plate under
    // his portrait would read as a caption gone missing.
    statePlate_->setVisible(!atRest || !timeLabel_->text().empty());
    updateSelecting();
    showCountdown(item_->stateEndTime);
}

// Also the handler of the item's change signal. Without an item the frame is hidden.
void GeneralPortrait::updateSelecting() {
    setVisibleSelectedFrame(item_ && item_->isSelected);
}

void GeneralPortrait::setState(GeneralState, int64_t finishTime) {
    timeLabel_->setText("");
    stateLayer_->setVisible(false);
    // If the client lacks this frame, the sprite keeps the picture it had.
    if (engine::SpriteFrame* frame = getFrame(kFreeFrameName)) {
        stateSprite_->setFrame(frame);
    }
    setFinishTime(finishTime);
    start();
}

void GeneralPortrait::showCountdown(int64_t stateEndTime) {
    if (stateEndTime > 0) {
        setFinishTime(stateEndTime);
        start();
    } else {
        stop();
    }
}

// Replaces the whole caption, so a price written by setGeneralData stays only while no countdown
// runs.
void GeneralPortrait::update() {
    timeLabel_->setText(GraphicUtils::makeTimeFormatString(getLeftTime(), true, kTimeParts, false));
}

void GeneralPortrait::setVisibleSelectedFrame(bool visible) {
    selectLayer_->setVisible(visible);
}

bool GeneralPortrait::isSelectedFrameVisible() const {
    return selectLayer_->isVisible();
}
