#pragma once

#include <string_view>

#include "engine/render/Sprite.h"
#include "engine/scene/Tintable.h"
#include "engine/text/Text.h"

namespace engine {

/// A text in one of the named fonts, anchored at its centre. See `Text` for setText, setFont, wrapping and alignment.
class Label : public TintedNode, public Text {
public:
    explicit Label(std::string_view text = {}, std::string_view font = {}, float fontSize = 0);

    void draw(Renderer& renderer) override {
        if (!drawText(renderer, *this, shader())) {
            noteChange();
        }
    }

private:
    void textLaidOut(Size size) override;
    void noteDrawsAnew() override { noteChange(); }
};

/// A text in a system font of any size, optionally in a fixed box. It counts as a sprite.
class SystemLabel : public Sprite, public Text {
public:
    static constexpr std::string_view kDefaultFont = "Tahoma";

    explicit SystemLabel(std::string_view text = {}, std::string_view font = kDefaultFont, float fontSize = 0,
                         Size box = {});

    void draw(Renderer& renderer) override {
        if (!drawText(renderer, *this, shader())) {
            noteChange();
        }
    }

private:
    void textLaidOut(Size size) override;
    void noteDrawsAnew() override { noteChange(); }
};

}  // namespace engine
