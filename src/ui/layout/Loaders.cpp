/*
 * Fills the layout registry with the reusable view classes, each under the name by which a layout
 * asks for it.
 */
#include "ui/layout/Loaders.h"

#include "engine/layout/LayoutRegistry.h"
#include "ui/widget/GridGroupLayer.h"
#include "ui/widget/HorizontalGroupLayer.h"
#include "ui/widget/WidgetLoaders.h"
#include "ui/widget/alert/AlertBox.h"
#include "ui/widget/window/AdvancedWindow.h"
#include "ui/widget/window/Backgrounds.h"
#include "ui/widget/window/SelectionTableWindow.h"
#include "ui/widget/window/TextureTabWindow.h"
#include "ui/widget/window/WindowHelpView.h"
#include "ui/window/WindowLoaders.h"

// `LayoutHelper::init` calls this once, after setting its hooks and before it returns, so the
// classes are known to layouts read after that.
void registerReusableViews(engine::LayoutRegistry& registry) {
    registerWidgets(registry);
    registerWindowElements(registry);
    // The key is a plain string, independent of the C++ name: renaming a class leaves the key as
    // it is, and a changed key must be changed in the layouts too.
    registry.add<GridGroupLayer>("GridGroupLayer");
    registry.add<HorizontalGroupLayer>("HorizontalGroupLayer");
    registry.add<AdvancedWindow>("AdvancedWindow");
    registry.add<AdvancedWindowTab>("AdvancedWindowTab");
    registry.add<AlertBox>("AlertBox");
    registry.add<BackgroundAlphaColorLayer>("BackgroundAlphaColorLayer");
    registry.add<SelectionTableWindow>("SelectionTableWindow");
    registry.add<TabButtonHud>("TabButtonHud");
    registry.add<TextureSprite>("TextureSprite");
    registry.add<TextureTabWindow>("TextureTabWindow");
    registry.add<TextureWindow>("TextureWindow");
    registry.add<WindowHelpView>("WindowHelpView");
}
