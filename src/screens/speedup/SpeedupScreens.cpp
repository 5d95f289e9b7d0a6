#include "screens/speedup/SpeedupScreens.h"

#include "engine/layout/LayoutRegistry.h"
#include "screens/inventory/InventoryCell.h"
#include "screens/speedup/SpeedupItemCell.h"
#include "screens/speedup/SpeedupView.h"
#include "ui/widget/Metrics.h"
#include "ui/widget/window/AdvancedWindow.h"

namespace {

/// The speed-up window that the window framework's windows open, over them.
class SpeedupWindows : public Speedups {
    void showSpeedupView(const SpeedupModel& model) override {
        SpeedupView* view = SpeedupView::Load();
        view->setProgressSettings(model);
        if (engine::Node* window = view->getWindow()) {
            window->setZOrder(kFrameworkWindowsZOrder);
        }
    }
};

}  // namespace

void registerSpeedup() {
    engine::LayoutRegistry& registry = engine::LayoutRegistry::instance();
    registry.add<InventoryCell>("InventoryCell");
    registry.add<SpeedupItemCell>("SpeedupItemCell");
    registry.add<SpeedupView>("SpeedupView");
    Speedups::install<SpeedupWindows>();
}
