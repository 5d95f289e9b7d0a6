#pragma once

#include <string>

#include "engine/base/Delegate.h"
#include "logic/core/TextId.h"
#include "logic/ports/AlertPreset.h"
#include "logic/ports/Port.h"

/// Gets the tag and the user object of the alert button that was pressed.
using AlertHandler = engine::Delegate<int, engine::Object*>;

/// Shows the player a ready-made alert.
class Alerts : public Port<Alerts> {
public:
    /// See `AlertBoxView::showAlertDefault`.
    virtual void showAlertDefault(AlertPreset, AlertHandler /*handler*/ = {}, int /*tag*/ = 0, int /*value*/ = 0,
                                  engine::Object* /*object*/ = nullptr) {}
    /// An alert that only tells the player something.
    virtual void showNotice(const std::string& /*title*/, const std::string& /*message*/) {}
    /// The same as a dialog on the stack of windows.
    virtual void showDialog(TextId /*title*/, TextId /*description*/) {}
};
