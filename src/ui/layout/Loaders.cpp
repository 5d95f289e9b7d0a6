#include "ui/layout/Loaders.h"

#include "engine/layout/LayoutRegistry.h"
#include "ui/widget/GridGroupLayer.h"
#include "ui/widget/HorizontalGroupLayer.h"
#include "ui/widget/WidgetLoaders.h"
#include "ui/window/WindowLoaders.h"

void registerReusableViews(engine::LayoutRegistry& registry) {
    registerWidgets(registry);
    registerWindowElements(registry);
    registry.add<GridGroupLayer>("GridGroupLayer");
    registry.add<HorizontalGroupLayer>("HorizontalGroupLayer");
}
