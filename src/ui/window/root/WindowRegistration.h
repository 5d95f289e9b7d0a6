#pragma once

#include <functional>
#include <memory>
#include <string>
#include <type_traits>

#include "engine/layout/LayoutRegistry.h"
#include "logic/model/game/Game.h"
#include "ui/layout/LayoutHelper.h"
#include "ui/window/GraphicsManager.h"
#include "ui/window/root/ViewModel.h"
#include "ui/window/root/WindowController.h"

/// Tells a manager what a state asks for, before its window is built.
template <class Manager>
using WindowPreparation = std::type_identity_t<std::function<void(Manager&, const WindowState&)>>;

/// For a window that the two functions below cannot describe.
inline void setWindowRow(WindowState::Type type, WindowBuilder::Row row) {
    Game::getWindowController()->getBuilder().setRow(type, std::move(row));
}

/// Binds a `ManageableView` or a `BasicManagedView`, which may be null, and returns it.
template <class Window, class Manager>
Window* bindWindow(Window* window, const std::shared_ptr<Manager>& manager) {
    if (!window) {
        return nullptr;
    }
    if constexpr (requires { window->setManager(manager); }) {
        window->setManager(manager);
    } else {
        window->setViewManager(manager, GraphicsManager::getGraphicsManagerSharedInstance());
    }
    return window;
}

/// Registers the window's loader under the name of its layout, its manager, and its row of the builder.
template <class Window, class Manager>
void registerWindow(WindowState::Type type, const std::string& layout, WindowPreparation<Manager> prepare = {}) {
    engine::LayoutRegistry::instance().add<Window>(layout);
    setWindowRow(type, [=, manager = Game::getViewModel()->add<Manager>()](const std::shared_ptr<WindowState>& state) {
        if (prepare) {
            prepare(*manager, *state);
        }
        return bindWindow(loadLayout<Window>(layout), manager);
    });
}

/// The same for a window that an `AbstractWindowFactory` builds.
template <class Factory, class Manager>
void registerFactoryWindow(WindowState::Type type, WindowPreparation<Manager> prepare = {}) {
    Factory().registerLoaders();
    setWindowRow(type, [=, manager = Game::getViewModel()->add<Manager>()](const std::shared_ptr<WindowState>& state) {
        if (prepare) {
            prepare(*manager, *state);
        }
        return bindWindow(Factory().buildWindow(), manager);
    });
}
