/*
 * Turns a request for an alert into an AlertBox on the running scene. The plain show functions
 * have the box built and laid out with its buttons first, then hand it to shown, which adds it to
 * the scene. showAlertDefault instead takes a row from alert_presets, lets buttonOf and messageOf
 * work the caller's tag, value and object into it, and goes through AlertBox::show. ScreenAlerts
 * offers this through the Alerts port once installPort has run, except showDialog, which pushes a
 * dialog onto the window model.
 */
#include "ui/widget/alert/AlertBoxView.h"

#include "common.pb.h"

#include "engine/control/Button.h"
#include "logic/core/FormatText.h"
#include "logic/core/Formats.h"
#include "logic/core/WeakFunction.h"
#include "logic/model/game/Game.h"
#include "logic/model/game/Model.h"
#include "logic/model/window/WindowModel.h"
#include "logic/rules/LocString.h"
#include "logic/rules/StaticData.h"
#include "ui/widget/Metrics.h"
#include "ui/widget/alert/AlertPresets.h"
#include "ui/window/dialog/DialogWindowManager.h"

using alert_presets::Extra;
using alert_presets::Price;

namespace {

// For alerts without handler or buttons; those that take them go in at kQuestionZOrder. Presets
// use neither, as AlertBox::show adds at kTopZOrder.
constexpr int kPlainAlertZOrder = 100;
constexpr int kQuestionZOrder = 0;
constexpr TextId kFinishForFreeText{40160059};
constexpr TextId kCloseDialogText{40175125};
constexpr int kFortressLimitConstant = 207;

std::string messageOf(const alert_presets::Row& row, int value, const engine::Object* object) {
    const std::string text = locString(row.message);
    // Null for a null object and for one that boxes something else. ObjectText then shows the text
    // unformatted, ObjectTextOrEmpty an empty message.
    const auto* objectText = dynamic_cast<const engine::Boxed<std::string>*>(object);
    switch (row.extra) {
    case Extra::ObjectText:
        return objectText ? formatText(text, objectText->value()) : text;
    case Extra::ObjectTextOrEmpty:
        return objectText ? formatText(text, objectText->value()) : "";
    case Extra::ErrorName:
        // Here the value is an error code, and the message gets its name in the protobuf enum, not
        // a translated text.
        return formatText(text, cm::ErrorCodes_Name(value));
    case Extra::FortressLimit:
        return formatText(text, StaticData::current().getGlobalIntByKey(kFortressLimitConstant));
    case Extra::Duration:
        return formatText(text, GraphicUtils::makeTimeFormatString(value, true, 2, false));
    case Extra::OtherMessageWhenFree:
        // The same limit as for the price in AlertBox::button: a value of 25 keeps the row's text
        // and shows 25 over a priced button, while 0 shows no price and changes the text to match.
        return value > 0 ? text : locString(kFinishForFreeText);
    default:
        return text;
    }
}

engine::Button* buttonOf(const alert_presets::ButtonRow& row, int tag, int value, engine::Object* object) {
    // Price::One shows 1 whatever the value is. A price of 0 leaves the button without a price and
    // without a boxed one.
    const int price = row.price == Price::Value ? value : row.price == Price::One ? 1 : 0;
    engine::Button* button = AlertBox::button(locString(row.title), row.style, row.tagged ? tag : 0, price,
                                              row.priceIcon, {scaled(row.priceShift), 0});
    // Replaces the price that AlertBox::button boxed as the user object: with a value of 300 a
    // priced button still shows 300, but the handler gets the object.
    if (row.carriesObject && object) {
        button->setUserObject(object);
    }
    return button;
}

class ScreenAlerts : public Alerts {
    void showAlertDefault(AlertPreset preset, AlertHandler handler, int tag, int value,
                          engine::Object* object) override {
        AlertBoxView::showAlertDefault(preset, std::move(handler), tag, value, object);
    }

    void showNotice(const std::string& title, const std::string& message) override {
        AlertBoxView::showAlert(AlertBox::PIC_ALERT_03, title, message);
    }

    void showDialog(TextId title, TextId description) override {
        const auto dialog = std::make_shared<DialogWindowManager>(Game::getModel());
        dialog->setSprite(DialogWindowSprite::ALERT_02);
        dialog->setTitle(title);
        dialog->setDescription(description);
        // The dialog keeps this callback itself, so one that owned the dialog would form a cycle
        // and the dialog would never be freed; hence the weak form.
        dialog->addLabelButton(LabelButtonColor::BLUE, kCloseDialogText,
                               WeakFunction::create(dialog, &DialogWindowManager::closeWindow));
        Game::getModel()->getWindowModel()->pushState(dialog);
    }
};

}  // namespace

AlertBox* AlertBoxView::shown(AlertBox* alert, int zOrder) {
    // Without a running scene this adds nothing, and the alert is returned unshown.
    alert->addToScene(zOrder);
    return alert;
}

AlertBox* AlertBoxView::showAlert(AlertBox::PicMessage picture, const std::string& title, const std::string& message) {
    return shown(AlertBox::createAlert(picture, title, message), kPlainAlertZOrder);
}

AlertBox* AlertBoxView::showAlert(AlertBox::PicMessage picture, const std::string& title, const std::string& message,
                                  AlertHandler handler, const AlertBox::Buttons& buttons) {
    return shown(AlertBox::createAlert(picture, title, message, std::move(handler), buttons), kQuestionZOrder);
}

AlertBox* AlertBoxView::showAlertWithTags(AlertBox::PicMessage picture, const std::string& title,
                                          const std::string& message) {
    return shown(AlertBox::createAlertWithTags(picture, title, message), kPlainAlertZOrder);
}

AlertBox* AlertBoxView::showAlertWithTags(AlertBox::PicMessage picture, const std::string& title,
                                          const std::string& message, AlertHandler handler,
                                          const AlertBox::Buttons& buttons) {
    return shown(AlertBox::createAlertWithTags(picture, title, message, std::move(handler), buttons), kQuestionZOrder);
}

AlertBox* AlertBoxView::askOfWindowUnder(AlertBox::PicMessage picture, const std::string& title,
                                         const std::string& message, AlertHandler handler,
                                         const AlertBox::Buttons& buttons) {
    AlertBox* alert = AlertBox::createAlertWithTags(picture, title, message, std::move(handler), buttons);
    // Has to come before shown, since addToScene reads the flag while it places the alert.
    alert->leaveWindowsUnderInSight();
    return shown(alert, kQuestionZOrder);
}

AlertBox* AlertBoxView::showAlertDefault(DefAlertType type, AlertHandler handler, int tag, int value,
                                         engine::Object* object) {
    const alert_presets::Row* row = alert_presets::find(type);
    if (!row) {
        return nullptr;
    }
    AlertBox::Buttons buttons;
    for (const alert_presets::ButtonRow& button : row->buttons) {
        buttons.push_back(buttonOf(button, tag, value, object));
    }
    AlertBox* alert = AlertBox::createAlert(row->picture, locString(row->title), messageOf(*row, value, object),
                                            std::move(handler), buttons);
    // createAlert has laid the board out without content, so show lays it out again when there is
    // some. An object that is no node casts to null, and the alert appears without content.
    alert->show(row->extra == Extra::ObjectAsContent ? dynamic_cast<engine::Node*>(object) : nullptr);
    return alert;
}

void AlertBoxView::installPort() {
    Alerts::install<ScreenAlerts>();
}
