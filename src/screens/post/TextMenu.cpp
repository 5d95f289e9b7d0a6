/*
 * Builds a popup menu from a title and a list of buttons, and holds it until the next show()
 * replaces it.
 */
#include "screens/post/TextMenu.h"

#include "screens/player/UserPopupMenuView.h"

// Defined here because the header only forward-declares the class that menu_ refers to.
TextMenu::TextMenu() = default;
TextMenu::~TextMenu() = default;

void TextMenu::show(const std::string& title, engine::Point world, int touchPriority,
                    const std::vector<Popups::MenuButton>& buttons) {
    menu_ = engine::makeRef<UserPopupMenuView>();
    menu_->updateEmptyMenuWithTitle(touchPriority, title, world);
    for (const Popups::MenuButton& button : buttons) {
        // The menu closes first, and the action may open another in its place.
        UserPopupMenuView* menu = menu_.get();
        menu_->addButton(button.icon, button.title,
                         engine::EventHandler(menu,
                                              [menu, action = button.action] {
                                                  // Keeps the menu alive through onClose() and the
                                                  // action, which may call show() again and so replace
                                                  // menu_.
                                                  engine::Ref<UserPopupMenuView> keep(menu);
                                                  menu->onClose();
                                                  action();
                                              }),
                         button.color);
    }
}
