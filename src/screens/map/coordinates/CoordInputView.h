#pragma once

#include <optional>

#include "engine/base/Geometry.h"
#include "engine/base/Invocation.h"
#include "engine/control/EditBox.h"
#include "engine/input/Layer.h"
#include "engine/layout/Binder.h"

namespace engine {
class Button;
class Label;
}  // namespace engine

class stubEditBoxDelegate;

/// Two four-digit fields and a go button that take the player to any cell of the world map, or, in teleport mode, move
/// the player's city there.
class CoordInputView : public engine::Layer, public engine::LayoutOwner, public engine::EditBoxDelegate {
public:
    bool init() override { return true; }
    static constexpr int kMaxDigits = 4;
    static constexpr int kMaxCoordinate = 9999;

    static CoordInputView* LOAD();

    CoordInputView();
    ~CoordInputView() override;

    /// The cell of two texts, or none unless both are non-empty digits up to `kMaxCoordinate`.
    static std::optional<engine::Point> parseCell(std::string_view x, std::string_view y);

    /// Runs when the window closes; its sender is the window when the window closed itself.
    void setCloseCallback(engine::Invocation callback) { closeCallback_ = std::move(callback); }
    void setShowTeleport(bool teleport);
    bool getShowTeleport() const { return showTeleport_; }

    engine::EditBox* getXinput() const { return xInput_; }
    void setXinput(engine::EditBox* box) { xInput_ = box; }
    engine::EditBox* getYinput() const { return yInput_; }
    void setYinput(engine::EditBox* box) { yInput_ = box; }

    void onCloseButtonPress(engine::Object* sender);
    void onGoButtonPress();

private:
    void bind(engine::Binder& layout) override;
    void onLayoutLoaded() override;
    void createTextInput();
    engine::Ref<engine::EditBox> createField(engine::Layer& holder, const char* placeholder,
                                             engine::EditBox::ReturnKind returnKind,
                                             engine::Ref<stubEditBoxDelegate>& proxy);

    engine::Ref<engine::Button> goButton_;
    engine::Ref<engine::Layer> xInputLayer_;
    engine::Ref<engine::Layer> yInputLayer_;
    engine::Ref<engine::Layer> headerLayer_;
    engine::Ref<engine::Label> messageLabel_;

    engine::Ref<engine::EditBox> xInput_;
    engine::Ref<engine::EditBox> yInput_;
    engine::Ref<stubEditBoxDelegate> xInputDelegate_;
    engine::Ref<stubEditBoxDelegate> yInputDelegate_;

    engine::Invocation closeCallback_;
    bool showTeleport_ = false;
};
