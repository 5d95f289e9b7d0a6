/*
 * Carries out the taps in the daily event window. Going to an event closes the window and opens
 * the map at the target; dropping or buying one first pushes a dialog whose green button calls the
 * matching confirm method. Between those two steps the id of the event to drop waits in
 * removeEventId_. A purchase the diamonds do not cover leads to another dialog, which opens the
 * shop of the current scene. initialize must run before a delete or buy tap, since it makes the
 * dialogs they push.
 */
#include "screens/dailyevent/DailyEventWindowController.h"

#include "logic/command/MapCommands.h"
#include "logic/core/Logger.h"
#include "logic/model/Bill.h"
#include "logic/model/BillConverter.h"
#include "logic/model/Client.h"
#include "logic/model/GeometryDataConverter.h"
#include "logic/model/event/DailyEventModel.h"
#include "logic/model/event/DailyEventServerDelegate.h"
#include "logic/model/game/ExternalService.h"
#include "logic/model/game/Model.h"
#include "logic/model/window/MainView.h"
#include "logic/model/window/WindowModel.h"
#include "logic/net/Server.h"
#include "screens/city/CityView.h"
#include "screens/dailyevent/DailyEventWindowManager.h"
#include "screens/map/MapView.h"
#include "screens/startup/LoadingView.h"

namespace {

// Cells along one side of a jar, the unit in which map data is requested.
constexpr int kJarCells = 10;
/// What the not-enough-diamonds handlers of the scenes take for their shop button.
constexpr int kShopButtonTag = 1;

constexpr TextId kAddTitle{1694298};      // "Attention"
constexpr TextId kAddText{43797683};      // "Pay the price shown and go on?"
constexpr TextId kRemoveTitle{43795705};  // "Are you sure?"
constexpr TextId kRemoveText{43795706};   // "Drop this event? It cannot be undone."
constexpr TextId kShortTitle{1694324};    // "Not enough resources"
constexpr TextId kShortText{1694329};     // "Buy the missing resources with diamonds?"
constexpr TextId kYes{12407};

}  // namespace

// model_ is declared before the members that read it and so is set first. They must use model_ and
// not the parameter, which has been moved from by then.
DailyEventWindowController::DailyEventWindowController(std::shared_ptr<DailyEventWindowManager> windowManager,
                                                       std::shared_ptr<Model> model,
                                                       const std::shared_ptr<ExternalService>& externalService)
    : model_(std::move(model)),
      windowModel_(model_->getWindowModel()),
      dailyEventModel_(model_->getDailyEventModel()),
      windowManager_(std::move(windowManager)),
      dailyEventServerDelegate_(externalService->getServer()->getDailyEventDelegate()) {}

// Kept out of the constructor because shared_from_this works only once a shared pointer owns the
// controller. Each dialog is made once here and pushed again on every later tap.
void DailyEventWindowController::initialize() {
    const auto confirmation = [this](TextId title, TextId text, void (DailyEventWindowController::*action)()) {
        auto dialog = std::make_shared<DialogWindowManager>(model_);
        dialog->setSprite(DialogWindowSprite::ALERT_10);
        dialog->setTitle(title);
        dialog->setDescription(text);
        dialog->addLabelButton(LabelButtonColor::GREEN, kYes, WeakFunction::create(shared_from_this(), action));
        return dialog;
    };
    addConfirmDialog_ = confirmation(kAddTitle, kAddText, &DailyEventWindowController::addDailyEventConfirm);
    removeConfirmDialog_ =
        confirmation(kRemoveTitle, kRemoveText, &DailyEventWindowController::removeDailyEventConfirm);
}

void DailyEventWindowController::closeWindow() {
    windowModel_->removeState(WindowState::DAILY_EVENT);
}

// The window closes even if the event has gone meanwhile; then no map is opened.
void DailyEventWindowController::tapShowDailyEventButton(int64_t eventId) {
    LOG_INFO("Show daily event button is pressed");
    closeWindow();
    const auto event = dailyEventModel_->getDailyEventDynamic(eventId);
    if (!event) {
        return;
    }
    const int x = event->targetCoordinates->x;
    const int y = event->targetCoordinates->y;
    // The data request takes jar coordinates, found by whole division, and the position takes
    // cells: a target at 57, 123 asks for jar 5, 12 and passes 57, 123 on unchanged.
    LoadingView::showLoading(loadingScreen::MAP, loadingScreen::LOOK,
                             gameCommand::GetJarData::create(x / kJarCells, y / kJarCells, nullptr),
                             {static_cast<float>(x), static_cast<float>(y)}, cm::DIAMOND);
}

// Only remembers the id and asks. The lookup waits until the answer, since the list can change
// while the dialog is open.
void DailyEventWindowController::tapDeleteDailyEventButton(int64_t eventId) {
    LOG_INFO("Delete daily event button is pressed");
    removeEventId_ = eventId;
    windowModel_->pushState(removeConfirmDialog_);
}

void DailyEventWindowController::removeDailyEventConfirm() {
    LOG_INFO("Confirm to remove daily event button is pressed");
    windowModel_->removeState(removeConfirmDialog_);
    // The event may have gone while the dialog was open.
    if (!dailyEventModel_->getDailyEventDynamic(removeEventId_)) {
        return;
    }
    // The local model drops the event right after the request is sent, without waiting here for a
    // reply.
    dailyEventServerDelegate_->sendRemoveDailyEventsRequest(removeEventId_);
    dailyEventModel_->removeDailyEvent(removeEventId_);
}

// Does nothing without a price or with an empty one. The price is read anew at each tap, so the
// reused dialog shows the current one.
void DailyEventWindowController::addDailyEvent() {
    LOG_INFO("Add daily event button is pressed");
    const auto price = dailyEventModel_->getUpdateDailyEventsPrice();
    if (!price || price->items.empty()) {
        return;
    }
    // Only the first item of the price is compared, and it is taken as an amount of diamonds.
    const auto cost = static_cast<int>(price->items.front()->count);
    // Having exactly the price is enough: with a cost of 50, a player with 50 gets the
    // confirmation and one with 49 gets the other dialog, which shows the full 50 and not the
    // missing 1.
    if (Client::sharedInstance()->getUser().diamonds() < cost) {
        windowModel_->pushState(NotEnoughDiamondDialogWindowManager::create(model_, cost));
    } else {
        // The question asks to pay the price shown, so it shows it.
        addConfirmDialog_->setBill(price);
        windowModel_->pushState(addConfirmDialog_);
    }
}

// Only sends the request; neither the diamonds nor the event list is changed here.
void DailyEventWindowController::addDailyEventConfirm() {
    LOG_INFO("Confirm to add daily event button is pressed");
    windowModel_->removeState(addConfirmDialog_);
    dailyEventServerDelegate_->sendAddDailyEventRequest();
}

// A factory rather than constructor code, because the button's handler is bound to the shared
// pointer, which exists only after construction.
std::shared_ptr<NotEnoughDiamondDialogWindowManager> NotEnoughDiamondDialogWindowManager::create(
    const std::shared_ptr<Model>& model, int amount) {
    auto dialog = std::make_shared<NotEnoughDiamondDialogWindowManager>(model);
    dialog->setSprite(DialogWindowSprite::ALERT_05);
    dialog->setTitle(kShortTitle);
    dialog->setDescription(kShortText);
    dialog->setBill(BillConverter().convertBill(cm::DIAMOND, amount));
    dialog->addLabelButton(LabelButtonColor::GREEN, kYes,
                           WeakFunction::create(dialog, &NotEnoughDiamondDialogWindowManager::openShopWindow));
    return dialog;
}

// The root view is either the city or the map, and each has its own way into the shop. With any
// other root, or none, both casts give null and the dialog just closes.
void NotEnoughDiamondDialogWindowManager::openShopWindow() {
    closeWindow();
    engine::Node* root = MainView::sharedInstance()->getRootView();
    if (auto* city = dynamic_cast<CityView*>(root)) {
        city->onShopResClick(nullptr);
    } else if (auto* map = dynamic_cast<MapView*>(root)) {
        map->onNoMoneyNoHoney(kShopButtonTag);
    }
}
