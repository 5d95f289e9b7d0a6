#pragma once

#include "engine/base/Ref.h"
#include "logic/ports/Popups.h"

class UserPopupMenuView;

/// The popups of texts whose menus are player menus: one menu at a time, kept until the next one.
class MenuPopups : public Popups {
public:
    MenuPopups();
    ~MenuPopups() override;

    void showMenu(const std::string& title, engine::Point world, int touchPriority,
                  const std::vector<MenuButton>& buttons) override;

private:
    engine::Ref<UserPopupMenuView> menu_;
};
