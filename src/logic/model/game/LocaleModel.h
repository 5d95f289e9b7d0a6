#pragma once

#include <string>

#include "logic/core/TextId.h"

/// The downloaded texts, without the built-in fallbacks.
class LocaleModel {
public:
    /// Empty for an id without a text. The reference lasts until the next language file is merged.
    const std::string& getLocalizedString(TextId id) const;
};
