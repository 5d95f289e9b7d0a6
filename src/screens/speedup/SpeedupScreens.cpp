/*
 * Makes the speed-up window's layouts loadable by name and installs the port through which other
 * screens open it. The port loads a new window for each call and gives it the model at once.
 */
#include "screens/speedup/SpeedupScreens.h"

#include "engine/layout/LayoutRegistry.h"
#include "screens/inventory/InventoryCell.h"
#include "screens/speedup/SpeedupItemCell.h"
#include "screens/speedup/SpeedupView.h"

namespace {

class SpeedupWindows : public Speedups {
    void showSpeedupView(const SpeedupModel& model) override { SpeedupView::Load()->setProgressSettings(model); }
};

}  // namespace

void registerSpeedup() {
    engine::LayoutRegistry& registry = engine::LayoutRegistry::instance();
    registry.add<InventoryCell>("InventoryCell");
    registry.add<SpeedupItemCell>("SpeedupItemCell");
    registry.add<SpeedupView>("SpeedupView");
    Speedups::install<SpeedupWindows>();
}
