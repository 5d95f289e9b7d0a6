#include "screens/startup/Startup.h"

#include "engine/layout/LayoutRegistry.h"
#include "screens/startup/LoadingScene.h"
#include "screens/startup/LoadingView.h"
#include "screens/startup/UpdateView.h"
#include "screens/startup/widgetBuildInfo.h"

void registerStartup() {
    engine::LayoutRegistry& registry = engine::LayoutRegistry::instance();
    registry.add<LoadingScene>("LoadingLayer");
    registry.add<LoadingView>("LoadingView");
    registry.add<UpdateView>("UpdateView");
    registry.add<widgetBuildInfo>("widgetBuildInfo");
}
