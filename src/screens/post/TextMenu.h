#pragma once

#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "logic/ports/Popups.h"

class UserPopupMenuView;

/// The menu of a piece of a marked-up text, as a player menu: one at a time, kept until the next one.
class TextMenu {
public:
    TextMenu();
    ~TextMenu();

    void show(const std::string& title, engine::Point world, int touchPriority,
              const std::vector<Popups::MenuButton>& buttons);

private:
    engine::Ref<UserPopupMenuView> menu_;
};
