/*
 * Declares the dialog's view, which holds the nodes bound from the layout and fills them when a
 * manager is assigned. It keeps no dialog data of its own: what it draws is read from the manager.
 */
#pragma once

#include "engine/input/Layer.h"
#include "engine/layout/Binder.h"
#include "engine/render/NineSlice.h"
#include "engine/text/Label.h"
#include "ui/window/dialog/DialogWindowManager.h"

class HorizontalLayer;
class PricePanel;
class VerticalLayer;
class WindowBasisLayer;

/// A picture, a title, a text, and rows of buffs, of prices and of buttons.
class DialogWindow : public engine::Layer, public engine::LayoutOwner, public ManageableView<DialogWindowManager> {
public:
    void bind(engine::Binder& layout) override;
    void onLayoutLoaded() override;

private:
    void processManagerAssignment() override;
    void renderBuf();
    // To be called once the buff views are in place, since the background's height follows from
    // the body.
    void refreshContainersSizes();
    void renderButtons();

    engine::Ref<WindowBasisLayer> basisLayer_;
    engine::Ref<engine::Sprite> sprite_;
    engine::Ref<engine::Label> titleLabel_;
    engine::Ref<VerticalLayer> bodyLayer_;
    // Holds the buff views, which are replaced at each binding.
    engine::Ref<HorizontalLayer> contentLayer_;
    engine::Ref<engine::Label> descriptionLabel_;
    engine::Ref<engine::NineSlice> descriptionBackground_;
    engine::Ref<PricePanel> pricePanel_;
    engine::Ref<HorizontalLayer> buttonLayer_;
};
