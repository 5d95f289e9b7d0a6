/*
 * Ties layout names to the startup classes and window states to their windows. It has to run
 * before a layout or window of this folder is opened by name or state.
 */
#include "screens/startup/Startup.h"

#include "engine/layout/LayoutRegistry.h"
#include "screens/startup/LoadingScene.h"
#include "screens/startup/LoadingView.h"
#include "screens/startup/UpdateView.h"
#include "screens/startup/consent/AcceptPolicyWindow.h"
#include "screens/startup/debug/widgetStatisticServer.h"
#include "screens/startup/support/SupportWindow.h"
#include "screens/startup/widgetBuildInfo.h"
#include "ui/window/root/WindowRegistration.h"

void registerStartup() {
    engine::LayoutRegistry& registry = engine::LayoutRegistry::instance();
    // One class serves two layout names, so both have to stay registered.
    registry.addLayer<LoadingScene>("LoadingLayer");
    registry.addLayer<LoadingScene>("LoadingScene");
    registry.addLayer<LoadingView>("LoadingView");
    registry.add<UpdateView>("UpdateView");
    registry.add<widgetBuildInfo>("widgetBuildInfo");
    registry.add<widgetStatisticServer>("widgetWorkingStat");

    registerWindow<AcceptPolicyWindow, AcceptPolicyWindowManager>(WindowState::CONSENT, "AcceptPolicyWindow");
    // The id carried by the window state becomes the manager's reason.
    registerFactoryWindow<SupportWindowFactory, SupportWindowManager>(
        WindowState::SUPPORT, [](auto& manager, const WindowState& state) { manager.setReason(state.getId()); });
}
