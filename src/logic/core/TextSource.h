#pragma once

#include <string>

#include "logic/core/Port.h"
#include "logic/core/TextId.h"

/// Where core finds a text of the player's language, such as a month or the unit of a duration. The static data
/// serves it.
class TextSource : public Port<TextSource> {
public:
    virtual std::string text(TextId /*id*/) { return {}; }
};
