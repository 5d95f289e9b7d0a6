/*
 * Supplies a button's picture and text and runs its callback when it is pressed. Both setEnabled
 * and handlePress pass on shared_from_this, so the manager must be owned by a shared_ptr.
 */
#include "ui/window/button/LabelButtonManager.h"

#include "logic/core/Logger.h"
#include "logic/model/game/LocaleModel.h"
#include "logic/model/game/Model.h"

std::string LabelButtonManager::getBackgroundSpriteName() const {
    // Disabled wins over the colour.
    if (!enabled_) {
        return kGrayBackground;
    }
    switch (color_) {
    case LabelButtonColor::GREEN:
        return kGreenBackground;
    case LabelButtonColor::BLUE:
        return kBlueBackground;
    }
    LOG_WARNING("Can't detect background sprite for button color %d", static_cast<int>(color_));
    return {};
}

std::string LabelButtonManager::getLabelText() const {
    return model_->getLocaleModel()->getLocalizedString(labelId_);
}

void LabelButtonManager::setEnabled(bool enabled) {
    enabled_ = enabled;
    notifyObservers(&LabelButtonManagerObserver::handleButtonEnablingChange, shared_from_this());
}

void LabelButtonManager::handlePress() {
    // The callback may close the dialog that owns this manager.
    const auto held = shared_from_this();
    // The local copy keeps the function alive while it runs, even if it calls setCallback on this
    // manager.
    if (const auto callback = callback_) {
        (*callback)();
    }
    notifyObservers(&LabelButtonManagerObserver::handleButtonPress, held);
}
