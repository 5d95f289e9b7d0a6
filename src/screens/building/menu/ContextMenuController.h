#pragma once

#include <map>
#include <memory>

#include "screens/building/menu/BuildingContextMenu.h"

class Model;
class WindowManager;

/// Puts a `BuildingContextMenu` on the scene for each state that the `ContextMenuModel` shows, and takes it away.
class ContextMenuController {
public:
    explicit ContextMenuController(std::shared_ptr<Model> model);
    ~ContextMenuController();

private:
    void showContextMenu(const std::shared_ptr<ContextMenuState>& state);
    void hideContextMenu(const std::shared_ptr<ContextMenuState>& state);
    std::shared_ptr<ContextMenuButtonVisitor> createContextMenuButtonVisitor() const;

    std::shared_ptr<Model> model_;
    std::shared_ptr<WindowManager> windowManager_;
    std::map<std::shared_ptr<ContextMenuState>, engine::Ref<BuildingContextMenu>> menus_;
};
