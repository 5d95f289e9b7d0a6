#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"
#include "logic/ports/Port.h"

/// The small windows that a tap on an icon or on a piece of a text opens.
class Popups : public Port<Popups> {
public:
    /// The ground of a menu button's icon.
    enum class IconColor { Unchanged = 0, Green = 1, Blue = 2, Grey = 3 };

    struct MenuButton {
        std::string icon;
        std::string title;
        IconColor color;
        std::function<void()> action;
    };

    /// A toast. It goes to the `PopupMessageCenter`, which needs no screen.
    void showMessage(const std::string& text, engine::Color color);
    virtual void showExplanation(const std::string& /*title*/, const std::string& /*text*/, int /*touchPriority*/) {}
    /// The count of an item's info window that tells no amount held.
    static constexpr int kNoCount = -1;

    /// The info window of an item type, with the amount held, or `kNoCount` for one that the player need not hold.
    virtual void showItem(int64_t /*itemTypeId*/, int /*count*/) {}
    /// The menu closes before it runs a button's action.
    virtual void showMenu(const std::string& /*title*/, engine::Point /*world*/, int /*touchPriority*/,
                          const std::vector<MenuButton>&) {}
    /// The window that gives a promo code to another player.
    virtual void showPromoCodeGift(int64_t /*productId*/, const std::string& /*code*/) {}
    /// The list of promo codes, with this one typed in.
    virtual void showPromoCodeEntry(const std::string& /*code*/) {}
};
