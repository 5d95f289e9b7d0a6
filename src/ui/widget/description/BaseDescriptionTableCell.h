#pragma once

#include <vector>

#include "engine/base/Invocation.h"
#include "engine/control/TableView.h"
#include "engine/layout/Binder.h"
#include "ui/widget/description/BaseDescriptionModel.h"

class LabelExtension;

namespace engine {
class Button;
class Label;
class NineSlice;
class Sprite;
}  // namespace engine

/// A header, a picture and a message. The cell grows with the message, and is meant for one model.
class BaseDescriptionTableCell : public engine::TableCell, public engine::LayoutOwner {
public:
    enum class flagTypeColor { Scroll = 0, Red = 1, Green = 2 };

    static BaseDescriptionTableCell* Load();

    virtual void setModel(BaseDescriptionModel* model);
    void setTitleFlagType(flagTypeColor type);

    /// What the button of a walker row calls, for the invocation's control event. Set it before the model.
    const engine::Invocation& getGoInvocation() const { return goInvocation_; }
    void setGoInvocation(engine::Invocation invocation) { goInvocation_ = std::move(invocation); }

    void startAnimations();
    void update(float seconds) override;

private:
    void bind(engine::Binder& layout) override;
    void onLayoutLoaded() override;
    void showIcon(const std::string& name);
    void showWalker(const BaseDescriptionModel::WalkerPreview& walker, bool enabled);
    engine::Button* makeGoButton(int kind, bool enabled) const;
    void showBody(engine::Node* body);

    engine::Layer* layerDescription_ = nullptr;
    LabelExtension* messageLabel_ = nullptr;
    engine::Label* headerLabel_ = nullptr;
    engine::Layer* imageLayer_ = nullptr;
    engine::Layer* cellLayer_ = nullptr;
    engine::NineSlice* background_ = nullptr;
    engine::Sprite* titleFlag_ = nullptr;
    flagTypeColor flagType_ = flagTypeColor::Scroll;
    engine::Ref<engine::Node> body_;
    std::vector<engine::Ref<engine::Node>> animations_;
    engine::Invocation goInvocation_;
};
