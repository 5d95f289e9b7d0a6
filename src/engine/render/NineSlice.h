#pragma once

#include <memory>

#include "engine/render/SpriteFrame.h"
#include "engine/scene/Tintable.h"

namespace engine {

/// A picture that fills its content size by stretching its middle and keeping its corners. Anchored at its centre.
class NineSlice : public TintedNode {
public:
    /// The widths of the borders that do not stretch. All zero stands for a third of the picture each.
    struct Insets {
        float left = 0, top = 0, right = 0, bottom = 0;

        bool operator==(const Insets&) const = default;
    };

    NineSlice();
    explicit NineSlice(SpriteFrame* frame);
    NineSlice(SpriteFrame* frame, Insets insets);
    ~NineSlice() override;

    SpriteFrame* frame() const { return frame_.get(); }
    /// Shows the frame at its own size, with the default insets.
    virtual void setFrame(SpriteFrame* frame);
    /// The size of the frame's whole picture. Insets count in it, also when the frame is trimmed.
    Size originalSize() const;

    Insets insets() const { return insets_; }
    void setInsets(Insets insets) {
        insets_ = insets;
        noteChange();
    }

    /// The size last asked for through setPreferredSize(), or the frame's. Controls lay their grounds out by it.
    Size preferredSize() const { return preferredSize_; }
    /// Also sets the content size. Below the sum of the borders, these shrink.
    void setPreferredSize(Size size);

    void draw(Renderer& renderer) override;

private:
    struct Cut;
    /// Cuts the picture into the quads that fill the content size.
    void cutQuads(Cut& kept, const Texture& texture, Rgba color) const;

    Ref<SpriteFrame> frame_;
    Insets insets_;
    Size preferredSize_{};
    /// The quads of the latest drawing, and what they were cut for.
    std::unique_ptr<Cut> cut_;
};

}  // namespace engine
