#pragma once

#include <string>

#include "engine/input/Layer.h"
#include "engine/layout/Binder.h"
#include "logic/core/TextId.h"
#include "logic/model/stat/Bufs.h"

class AdvancedWindow;
class TimeLayer;

namespace engine {
class Button;
class Label;
class NineSlice;
}  // namespace engine

/// A square that shows one active buff or debuff; a press explains it.
class BufCell : public engine::Layer, public engine::LayoutOwner {
public:
    bool init() override { return true; }
    static BufCell* Load();

    /// The cell keeps the buff for as long as it shows it.
    void setModel(mclient::BufModel* buff);
    mclient::BufModel* getModel() const { return model_; }
    engine::Button* getButtonCell() const { return buttonCell_; }

private:
    void bind(engine::Binder& layout) override;
    void onButtonPress();
    void loadDetails();

    engine::Ref<mclient::BufModel> model_;
    engine::Ref<engine::Node> layerBackground_;
    engine::Ref<engine::Node> layerPicture_;
    engine::Ref<engine::Button> buttonCell_;
};

/// A framed popup with a buff's name, description and the time it has left, which closes when the buff ends; or a
/// plain explanation with a header and a text.
class BufInfoView : public engine::Layer, public engine::LayoutOwner, public BufUpdateProtocol {
public:
    bool init() override { return true; }
    static constexpr TextId kInformationText{1116233};  // "Information"
    static constexpr TextId kEndsInText{125843};        // "Ends in"

    static BufInfoView* Load(mclient::BufModel* buff, int touchPriority);
    static BufInfoView* Load(const std::string& header, const std::string& text, int touchPriority);

    ~BufInfoView() override;

    mclient::BufModel* getModel() const { return model_; }
    void onRemoveBuf(mclient::BufModel* buff) override;

private:
    static BufInfoView* frame(BufInfoView* view, int touchPriority);

    void bind(engine::Binder& layout) override;
    void onLayoutLoaded() override;
    void setDescription(const std::string& text);
    void loadDetails();
    void onCloseButtonPress();

    /// Kept while the popup shows it.
    engine::Ref<mclient::BufModel> model_;
    engine::Weak<AdvancedWindow> window_;
    bool listening_ = false;

    engine::Ref<engine::NineSlice> spriteHeadGreen_;
    engine::Ref<engine::NineSlice> spriteHeadRed_;
    engine::Ref<engine::NineSlice> spriteHeadMed_;
    engine::Ref<engine::Label> labelName_;
    engine::Ref<engine::Label> labelHeader_;
    engine::Ref<engine::Label> labelDescription_;
    engine::Ref<TimeLayer> timeLayer_;
    engine::Ref<engine::NineSlice> scaleSpriteBack_;
};
