#pragma once

#include "ui/widget/alert/AlertBox.h"

/// Builds and shows an alert in one call.
class AlertBoxView {
public:
    using DefAlertType = AlertPreset;

    static AlertBox* showAlert(AlertBox::PicMessage picture, const std::string& title, const std::string& message);
    static AlertBox* showAlert(AlertBox::PicMessage picture, const std::string& title, const std::string& message,
                               AlertHandler handler, const AlertBox::Buttons& buttons);
    static AlertBox* showAlertWithTags(AlertBox::PicMessage picture, const std::string& title,
                                       const std::string& message);
    static AlertBox* showAlertWithTags(AlertBox::PicMessage picture, const std::string& title,
                                       const std::string& message, AlertHandler handler,
                                       const AlertBox::Buttons& buttons);
    /// A question in markup about what the window under it shows, which stays in sight under it at every size.
    static AlertBox* askOfWindowUnder(AlertBox::PicMessage picture, const std::string& title,
                                      const std::string& message, AlertHandler handler,
                                      const AlertBox::Buttons& buttons);

    /// Shows a preset; null for a number that is none. `tag` is that of the main button. Depending on the preset,
    /// `value` is a price or goes into the message, and `object` is content, the main button's user object or a boxed
    /// `std::string` for the message.
    static AlertBox* showAlertDefault(DefAlertType type, AlertHandler handler = {}, int tag = 0, int value = 0,
                                      engine::Object* object = nullptr);

    /// Makes the `Alerts` port show real alerts.
    static void installPort();

private:
    static AlertBox* shown(AlertBox* alert, int zOrder);
};
