#pragma once

#include <optional>
#include <unordered_map>

#include "engine/render/NineSlice.h"
#include "engine/render/Sprite.h"
#include "engine/text/Label.h"
#include "logic/model/tutorial/TutorialNodeFilter.h"
#include "screens/building/menu/ContextMenuState.h"
#include "ui/window/VerticalLayer.h"
#include "ui/window/button/IconButton.h"

class TimerNew;

/// The panel beside a tapped building: its title, its description and a column of actions.
class BuildingContextMenu : public engine::Layer, public engine::LayoutOwner {
public:
    static constexpr char kLayout[] = "BuildingContextMenu";

    /// Called once. The menu keeps the visitor, which gets the presses.
    void renderContextMenuState(const ContextMenuState& state, std::shared_ptr<ContextMenuButtonVisitor> visitor);

private:
    void bind(engine::Binder& layout) override;
    void onLayoutLoaded() override;
    void runShowAnimation();
    void emitTutorialSignal();

    void addActionButton(const std::shared_ptr<ContextMenuActionButtonState>& state);
    void assignStateControllerToButton(SkinnableButton& button, std::shared_ptr<ContextMenuButtonState> state);
    void passControllerToState(vestra::shared_ptr<SkinnableButton> button);
    void passNodeToSignal(TutorialNodeFilter filter, engine::Ref<engine::Node>& node);
    static int generateTag();

    void refreshLayout();
    void updateSize();
    void updatePosition();

    std::shared_ptr<ContextMenuButtonVisitor> visitor_;
    /// Where its building stands on the screen, when the menu belongs to one.
    std::optional<engine::Rect> buildingBox_;
    std::shared_ptr<TimerNew> timer_;
    /// By the tags of their buttons.
    std::unordered_map<int, std::shared_ptr<ContextMenuButtonState>> buttonStates_;

    engine::Ref<engine::NineSlice> background_;
    engine::Ref<engine::Label> titleLabel_;
    engine::Ref<IconButton> infoButton_;
    engine::Ref<engine::Layer> descriptionLayer_;
    engine::Ref<engine::NineSlice> descriptionBackground_;
    engine::Ref<engine::Label> descriptionHeaderLabel_;
    engine::Ref<engine::Label> descriptionBodyLabel_;
    engine::Ref<engine::Layer> mineLayer_;
    engine::Ref<VerticalLayer> actionButtonLayer_;
};
