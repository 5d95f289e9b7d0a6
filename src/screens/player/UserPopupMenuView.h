#pragma once

#include <limits>
#include <string>

#include "common.pb.h"

#include "engine/base/Geometry.h"
#include "engine/base/Invocation.h"
#include "engine/base/Object.h"
#include "engine/base/Ref.h"
#include "logic/model/window/WindowManagerOld.h"
#include "logic/ports/Popups.h"

class BuildingPopupMenuView;

namespace GraphicUtils {
class ModalView;
}
namespace engine {
class Button;
}

/// The small menu at a touch point over a player: a header with the nickname and buttons to look at the player's city
/// and to write to the player, or a header with any title and the caller's buttons. A touch outside closes it, and so
/// does the back key, before the window under it.
///
/// Its owner keeps it. Destroying it closes the menu, without the exit callback.
class UserPopupMenuView : public engine::Object, public BackButtonInterface {
public:
    static constexpr int kFirstButtonIndex = 6;

    ~UserPopupMenuView() override;

    /// `at` is in world coordinates. The device player's own record gets no buttons.
    void updateEditMenu(int touchPriority, const cm::ShortUserData& player, engine::Point at, bool allowLook,
                        bool allowMail);
    void updateEmptyMenuWithTitle(int touchPriority, const std::string& title, engine::Point at);
    /// Adds a button to the open menu, below those added before.
    engine::Button* addButton(const std::string& icon, const std::string& text, engine::EventHandler handler,
                              Popups::IconColor color);

    BuildingPopupMenuView* getPopup() const { return popup_; }
    const cm::ShortUserData& getPlayer() const { return player_; }
    int getButtonTouchPriority() const { return buttonTouchPriority_; }
    /// Runs on every close, also the one that starts each showing.
    void setExitSelector(engine::EventHandler handler);

    void onClose();
    void keyBackClicked() override { onClose(); }
    void onLook();
    void onMail();

private:
    bool show(int touchPriority, const std::string& title, engine::Point at);
    void close(bool tellOwner);

    cm::ShortUserData player_;
    engine::Ref<GraphicUtils::ModalView> modalView_;
    engine::Ref<BuildingPopupMenuView> popup_;
    int buttonTouchPriority_ = std::numeric_limits<int>::min();
    int nextButtonIndex_ = kFirstButtonIndex;
    /// Where the menu was asked for, in the scene: it is placed there again as it grows.
    engine::Point at_;
    engine::EventHandler exit_;
};
