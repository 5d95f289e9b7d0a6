#pragma once

#include <map>
#include <string>
#include <string_view>

#include "engine/control/Control.h"

namespace engine {

class Label;
class NineSlice;
class SpriteFrame;

/// A control with a title on a nine-slice background, placed by its centre. What a state does not set is taken from
/// the normal state. Without a preferred size it is as large as its title with the margins, or else as its background.
class Button : public Control {
public:
    Button();
    explicit Button(NineSlice* background);
    explicit Button(std::string_view title, std::string_view font = {}, float fontSize = 0);

    std::string title(ControlState state = ControlState::Normal) const;
    void setTitle(std::string_view title, ControlState state = ControlState::Normal);
    /// A ".fnt" name or a system font.
    void setTitleFont(std::string_view font, ControlState state = ControlState::Normal);
    void setTitleFontSize(float size, ControlState state = ControlState::Normal);
    Color titleColor(ControlState state = ControlState::Normal) const;
    void setTitleColor(Color color, ControlState state = ControlState::Normal);
    /// The one label that shows the title of every state. Its text, font and colour belong to the button.
    Label* titleLabel() const { return label_; }
    Point titleAnchor() const;
    void setTitleAnchor(Point anchor);
    /// Where the title's anchor lies, as a share of the button's size.
    Point titleRelativePosition() const { return titlePosition_; }
    void setTitleRelativePosition(Point share);

    NineSlice* background(ControlState state = ControlState::Normal) const;
    void setBackground(NineSlice* background, ControlState state = ControlState::Normal);
    /// A null frame takes the state's background away.
    void setBackgroundFrame(SpriteFrame* frame, ControlState state = ControlState::Normal);

    Size preferredSize() const { return contentSize(); }
    /// A side of 0 follows the title or the background.
    void setPreferredSize(Size size);
    void setContentSize(Size size) override { setPreferredSize(size); }
    void setMargins(float horizontal, float vertical);

    /// Whether the button is drawn a little larger while pressed, as it is at first. Its scale does not change.
    bool zoomsOnPress() const { return zoomsOnPress_; }
    void setZoomOnPress(bool zooms) {
        zoomsOnPress_ = zooms;
        noteChange();
    }

    /// Tints the backgrounds.
    void setColor(Color color) override;
    /// Reaches every child.
    void setOpacity(uint8_t opacity) override;
    void setShader(ShaderProgram* shader) override;

protected:
    void stateChanged() override { layOut(); }
    void visitContent(Renderer& renderer) override;

private:
    template <class T>
    using PerState = std::map<ControlState, T>;

    void layOut();

    PerState<std::string> titles_;
    PerState<std::string> fonts_;
    PerState<float> fontSizes_;
    PerState<Color> titleColors_;
    PerState<Ref<NineSlice>> backgrounds_;
    Ref<Label> label_;
    Point titlePosition_{0.5f, 0.5f};
    Size requestedSize_;
    Size margins_{8, 2};
    bool zoomsOnPress_ = true;
};

}  // namespace engine
