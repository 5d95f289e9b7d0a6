/*
 * Opens a small popup over the running scene, fills it with buttons and closes it again. Each
 * showing goes through show, which first closes the menu before it, so one object serves many
 * openings. The id in player_ is what onLook and onMail work from: it is set after the popup is up
 * and cleared by close. Both handlers therefore start their own screen first and close the menu
 * last.
 */
#include "screens/player/UserPopupMenuView.h"

#include "engine/control/Button.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "logic/command/MapCommands.h"
#include "logic/model/Client.h"
#include "logic/rules/LocString.h"
#include "screens/post/NewLetterView.h"
#include "screens/startup/LoadingView.h"
#include "ui/widget/Fonts.h"
#include "ui/widget/popup/BuildingPopupMenuView.h"
#include "ui/widget/window/ModalView.h"

namespace {

constexpr TextId kLookText{40503864};  // "Visit"
constexpr TextId kMailText{25066};     // "Write"
constexpr const char* kLookIcon = "icon_context_look.png";
constexpr const char* kMailIcon = "icon_context_mail.png";
/// The new-letter window listens this much sooner than the menu's buttons.
constexpr int kLetterPriorityStep = 10;

}  // namespace

UserPopupMenuView::~UserPopupMenuView() {
    // Also takes this object off the window manager's list if the menu is still open.
    close(false);
}

// Returns false when the popup can't be loaded; the earlier menu is closed by then and popup_
// stays empty.
bool UserPopupMenuView::show(int touchPriority, const std::string& title, engine::Point at) {
    onClose();
    BuildingPopupMenuView* popup = BuildingPopupMenuView::Load();
    if (!popup) {
        return false;
    }
    popup_ = popup;
    nextButtonIndex_ = kFirstButtonIndex;
    // A lower number listens sooner. With a touchPriority of -200 the modal layer has -200, the
    // buttons -201 and the letter window -211.
    buttonTouchPriority_ = touchPriority - 1;

    engine::Scene* scene = engine::Director::instance().runningScene();
    scene->addChild(popup);
    popup->resetClickHandlers();
    popup->setHeaderLabel(title);
    popup->setMineLayerVisiable(false);
    popup->showInfoNode(false);
    popup->showInfoIcon(false);

    // Done once popup_ is set, because close unregisters only when there is a popup.
    WindowManagerOld::current().registerWindow(this);
    modalView_ = GraphicUtils::ModalView::create(popup, touchPriority);
    modalView_->setOnOut(engine::Invocation(this, &UserPopupMenuView::onClose));
    popup->updateView(kFirstButtonIndex);
    at_ = scene->toLocal(at);
    popup->setPosition(at_);
    return true;
}

// player_ has no id after this, so onLook and onMail would do nothing; the caller adds buttons
// with handlers of its own.
void UserPopupMenuView::updateEmptyMenuWithTitle(int touchPriority, const std::string& title, engine::Point at) {
    show(touchPriority, title, at);
}

void UserPopupMenuView::updateEditMenu(int touchPriority, const cm::ShortUserData& player, engine::Point at,
                                       bool allowLook, bool allowMail) {
    if (!show(touchPriority, player.nickname(), at)) {
        return;
    }
    if (player.id() != Client::sharedInstance()->getUser().id()) {
        if (allowLook) {
            addButton(kLookIcon, locString(kLookText), engine::EventHandler(this, &UserPopupMenuView::onLook),
                      Popups::IconColor::Green);
        }
        if (allowMail) {
            addButton(kMailIcon, locString(kMailText), engine::EventHandler(this, &UserPopupMenuView::onMail),
                      Popups::IconColor::Green);
        }
    }
    // Must follow show, whose closing step clears the id. The device player's own record is kept
    // too, though it gets no buttons.
    player_ = player;
}

// Returns null when no menu is open. Indexes count down from 6: "Visit" takes 6 and "Write" 5, or
// "Write" takes 6 when looking is not allowed.
engine::Button* UserPopupMenuView::addButton(const std::string& icon, const std::string& text,
                                             engine::EventHandler handler, Popups::IconColor color) {
    if (!popup_) {
        return nullptr;
    }
    engine::Button* button = popup_->getButtonByIndex(nextButtonIndex_--, icon, color);
    button->setVisible(true);
    button->setTitleFont(fonts::kBodyShadow);
    button->setTitle(text);
    button->addHandler(std::move(handler));
    button->setTouchPriority(buttonTouchPriority_);
    popup_->updateView(kFirstButtonIndex);
    // Each button makes the menu taller: it is kept on the screen again.
    popup_->setPosition(at_);
    return button;
}

// An empty handler is ignored, so the earlier one stays in force and can't be removed this way.
void UserPopupMenuView::setExitSelector(engine::EventHandler handler) {
    if (handler) {
        exit_ = std::move(handler);
    }
}

void UserPopupMenuView::onClose() {
    close(true);
}

// Can be called with nothing open: the modal view and popup parts are then skipped, but the exit
// handler still runs if tellOwner is set.
void UserPopupMenuView::close(bool tellOwner) {
    if (modalView_) {
        modalView_->resume();
        modalView_.reset();
    }
    if (popup_) {
        popup_->removeFromParent();
        popup_.reset();
        WindowManagerOld::current().unregisterWindow(this);
    }
    // Clears the id alone; the nickname and other fields stay readable through getPlayer.
    player_.clear_id();
    // Comes last, so the handler finds the menu already closed.
    if (tellOwner && exit_) {
        exit_(nullptr, 0);
    }
}

void UserPopupMenuView::onLook() {
    if (!player_.has_id()) {
        return;
    }
    LoadingView::showLoading(loadingScreen::GUEST_CITY_ANONYM, loadingScreen::LOOK,
                             gameCommand::GetGuestCity::create(player_.id(), nullptr), {0, 0},
                             LoadingView::kNoResource);
    // Not before the command is made, as closing clears the id it needs.
    onClose();
}

void UserPopupMenuView::onMail() {
    if (!player_.has_id()) {
        return;
    }
    NewLetterView::createWithId(player_.id(), buttonTouchPriority_ - kLetterPriorityStep);
    onClose();
}
