#pragma once

#include "engine/control/Button.h"
#include "engine/layout/Binder.h"
#include "engine/render/NineSlice.h"
#include "engine/text/Label.h"
#include "ui/window/BasicManagedView.h"
#include "ui/window/VerticalLayer.h"

struct DropDownMenuData {
    engine::Signal<> selectedItemChangedSignal;
    /// The owner emits it after changing `valueVector`.
    engine::Signal<> valueVectorChangedSignal;
    engine::Signal<> valueVectorShowedChangedSignal;
    std::string selectedItem;
    std::vector<std::string> valueVector;
    bool isValueVectorShowed = false;
};

/// Opens and closes a drop-down menu, and changes its selection.
class DropDownMenuControllerAbstract {
public:
    explicit DropDownMenuControllerAbstract(std::shared_ptr<DropDownMenuData> data) : data_(std::move(data)) {}
    virtual ~DropDownMenuControllerAbstract() = default;

    void invertIsValueVectorShowed();
    /// Closes the list, unless the item is the selected one or is unknown.
    void selectMenuItem(const std::string& item);

protected:
    /// Comes after a new item has been stored, before the views hear of it.
    virtual void processingChangeSelectedItem() = 0;

    std::shared_ptr<DropDownMenuData> data_;
};

class DropDownMenuItem : public engine::Layer,
                         public engine::LayoutOwner,
                         public BasicDataView<std::string>,
                         public BasicControllerView<DropDownMenuControllerAbstract> {
public:
    void bind(engine::Binder& layout) override;
    void onLayoutLoaded() override;

private:
    void assignDataProcessing() override;
    void onButtonPress();

    engine::Ref<engine::Button> button_;
    engine::Ref<engine::Label> label_;
};

/// A choice among a few texts, on a background that grows with the list. Give it its controller before its data.
class DropDownMenu : public engine::Layer,
                     public engine::LayoutOwner,
                     public BasicDataView<DropDownMenuData>,
                     public BasicControllerView<DropDownMenuControllerAbstract> {
public:
    void bind(engine::Binder& layout) override;
    void onLayoutLoaded() override;

private:
    void assignDataProcessing() override;
    void deassignDataProcessing() override;
    void onSelectedItemButtonPress();
    void updateExpandingMenu();
    void updateSelectedItem();
    void renderItemVector();
    void resizeBackground();

    engine::Ref<engine::Button> selectedItemButton_;
    engine::Ref<engine::Label> selectedItemLabel_;
    engine::Ref<engine::Layer> itemListBackgroundLayer_;
    engine::Ref<engine::NineSlice> itemListBackground_;
    engine::Ref<VerticalLayer> itemListLayer_;
};
