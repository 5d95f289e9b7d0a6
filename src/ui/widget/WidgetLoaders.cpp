#include "ui/widget/WidgetLoaders.h"

#include "engine/layout/LayoutRegistry.h"
#include "ui/widget/badge/CountIndicator.h"
#include "ui/widget/control/CheckBox.h"
#include "ui/widget/progress/SpinnerComponent.h"

void registerWidgets(engine::LayoutRegistry& registry) {
    registry.add<CheckBox>("CheckBox");
    registry.add<CountIndicator>("CountIndicator");
    registry.add<SpinnerComponent>("SpinnerComponent");
}
