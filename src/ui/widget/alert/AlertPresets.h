#pragma once

#include <vector>

#include "logic/core/TextId.h"
#include "ui/widget/alert/AlertBox.h"

namespace alert_presets {

enum class Price { None, Value, One };

/// A button of a preset. Unless told otherwise it has the caller's tag and no price.
struct ButtonRow {
    ButtonRow& untagged() { return tagged = false, *this; }
    ButtonRow& priced() { return price = Price::Value, *this; }
    ButtonRow& costsOne() { return price = Price::One, *this; }
    ButtonRow& icon(const char* name) { return priceIcon = name, *this; }
    ButtonRow& priceShiftedBy(float x) { return priceShift = x, *this; }
    ButtonRow& withObject() { return carriesObject = true, *this; }

    TextId title;
    AlertBox::AButtons style;
    bool tagged = true;
    Price price = Price::None;
    const char* priceIcon = "";
    float priceShift = 0;
    bool carriesObject = false;
};

/// What else a preset makes of the caller's value or object.
enum class Extra {
    None,
    ObjectAsContent,
    ObjectText,         ///< It fills the message; without it the message stands as it is.
    ObjectTextOrEmpty,  ///< It fills the message; without it there is no message.
    ErrorName,
    FortressLimit,
    Duration,
    OtherMessageWhenFree,
};

struct Row {
    AlertPreset preset;
    AlertBox::PicMessage picture;
    TextId title;
    TextId message;
    std::vector<ButtonRow> buttons;
    Extra extra = Extra::None;
};

/// Null for a number that is no preset.
const Row* find(AlertPreset preset);

}  // namespace alert_presets
