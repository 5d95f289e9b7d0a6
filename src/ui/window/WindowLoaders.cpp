/*
 * Ties class names, as layouts spell them, to the C++ classes that are built for them. It covers
 * the shared building blocks of windows, such as panels, buttons, indicators, inputs and stacking
 * layers, and `DialogWindow` as a whole window. A window built through `AbstractWindowFactory`
 * adds its own root class there, under its layout's name.
 */
#include "ui/window/WindowLoaders.h"

#include "engine/layout/LayoutRegistry.h"
#include "ui/window/GridLayer.h"
#include "ui/window/bill/PricePanel.h"
#include "ui/window/bill/RewardPanel.h"
#include "ui/window/button/LabelButton.h"
#include "ui/window/dialog/DialogWindow.h"
#include "ui/window/frame/WindowBasisLayer.h"
#include "ui/window/frame/WindowTabPanel.h"
#include "ui/window/image/AvatarPanel.h"
#include "ui/window/indicator/BufSmallView.h"
#include "ui/window/indicator/LabelIndicator.h"
#include "ui/window/indicator/ProgressBarNew.h"
#include "ui/window/indicator/TimePanel.h"
#include "ui/window/input/DropDownMenu.h"
#include "ui/window/input/DropDownPanel.h"
#include "ui/window/input/EditBox.h"
#include "ui/window/input/SliderBar.h"

// Has to run before a layout that uses one of these names is loaded. The strings are separate from
// the C++ identifiers: after renaming a class, keep its string unless the layouts change with it.
// Parts that a panel is made of, such as `PricePanelCell` or `DropDownPanelButton`, need entries
// of their own, as each name is looked up by itself.
void registerWindowElements(engine::LayoutRegistry& registry) {
    registry.add<AvatarPanel>("AvatarPanel");
    registry.add<BufSmallView>("BufSmallView");
    registry.add<DialogWindow>("DialogWindow");
    registry.add<DropDownMenu>("DropDownMenu");
    registry.add<DropDownMenuItem>("DropDownMenuItem");
    registry.add<DropDownPanel>("DropDownPanel");
    registry.add<DropDownPanelButton>("DropDownPanelButton");
    registry.add<DropDownPanelCell>("DropDownPanelCell");
    registry.add<EditBox>("EditBox");
    registry.add<GridLayer>("GridLayer");
    registry.add<HorizontalLayer>("HorizontalLayer");
    registry.add<IconButton>("IconButton");
    registry.add<LabelButton>("LabelButton");
    registry.add<LabelIndicator>("LabelIndicator");
    registry.add<LoadableImage>("LoadableImage");
    registry.add<LoadingSpinner>("LoadingSpinner");
    registry.add<PricePanel>("PricePanel");
    registry.add<PricePanelCell>("PricePanelCell");
    registry.add<ProgressBarNew>("ProgressBarNew");
    registry.add<RewardPanel>("RewardPanel");
    registry.add<RewardPanelCell>("RewardPanelCell");
    registry.add<SliderBar>("SliderBar");
    registry.add<TimePanel>("TimePanel");
    registry.add<VerticalLayer>("VerticalLayer");
    registry.add<WindowBasisLayer>("WindowBasisLayer");
    registry.add<WindowTabButton>("WindowTabButton");
    registry.add<WindowTabPanel>("WindowTabPanel");
}
