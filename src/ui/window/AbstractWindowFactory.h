#pragma once

#include <string>

#include "engine/layout/LayoutRegistry.h"
#include "ui/layout/LayoutHelper.h"

/// Builds a window whose layout has custom nodes of its own.
template <class Window>
class AbstractWindowFactory {
public:
    virtual ~AbstractWindowFactory() = default;

    /// Names that have a loader keep it.
    void registerLoaders() {
        engine::LayoutRegistry::instance().add<Window>(getLayoutFileName());
        registerNoWindowLoaders();
    }

    /// Autoreleased; null when the layout is broken.
    Window* buildWindow() {
        registerLoaders();
        return loadLayout<Window>(getLayoutFileName());
    }

protected:
    /// Also the class name of the layout's root.
    virtual std::string getLayoutFileName() = 0;
    virtual void registerNoWindowLoaders() {}
};
