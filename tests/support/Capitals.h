#pragma once

#include "engine/scene/Director.h"
#include "engine/text/FontFace.h"
#include "engine/text/FontTable.h"
#include "engine/text/Label.h"

/// The least height of capitals on the screen, in pixels, that a player reads: those of the chat's box on a phone's
/// small screen.
inline constexpr float kReadableCapitals = 10.5f;

/// The height on the screen of a capital of `label`, in pixels.
inline float capitalsOf(const engine::Label& label) {
    const engine::TextLayout& layout = label.layout();
    if (!layout.font || !layout.font->face || label.contentSize().height <= 0) {
        return 0;
    }
    const float onScreen = label.worldBoundingBox().size.height / label.contentSize().height *
                           engine::Director::instance().pixelsPerPoint();
    return static_cast<float>(layout.font->face->rasterize(U'H', layout.fontSize, 0, 0).height) * onScreen;
}
