#pragma once

#include <cstdint>
#include <memory>

#include "ui/window/dialog/DialogWindowManager.h"

class DailyEventModel;
class DailyEventServerDelegate;
class DailyEventWindowManager;
class ExternalService;
class Model;
class WindowModel;

/// What the daily event window's buttons do: close it, go to an event's target, delete an event and buy one at once,
/// the last two after a confirmation. A row names its event by id, so a list that changes under an open dialog
/// never turns the action on another event.
class DailyEventWindowController : public std::enable_shared_from_this<DailyEventWindowController> {
public:
    DailyEventWindowController(std::shared_ptr<DailyEventWindowManager> windowManager, std::shared_ptr<Model> model,
                               const std::shared_ptr<ExternalService>& externalService);
    /// Makes the dialogs; call it once the controller is held by a shared pointer.
    void initialize();

    void closeWindow();
    /// Closes the window and takes the player to the event's target on the world map.
    void tapShowDailyEventButton(int64_t eventId);
    void tapDeleteDailyEventButton(int64_t eventId);
    void addDailyEvent();

    void addDailyEventConfirm();
    void removeDailyEventConfirm();

private:
    std::shared_ptr<Model> model_;
    std::shared_ptr<WindowModel> windowModel_;
    std::shared_ptr<DailyEventModel> dailyEventModel_;
    std::shared_ptr<DailyEventWindowManager> windowManager_;
    std::shared_ptr<DailyEventServerDelegate> dailyEventServerDelegate_;
    std::shared_ptr<DialogWindowManager> addConfirmDialog_;
    std::shared_ptr<DialogWindowManager> removeConfirmDialog_;
    int64_t removeEventId_ = 0;
};

/// Says that the diamonds do not reach, with the price, and offers the resource shop of the scene that shows.
class NotEnoughDiamondDialogWindowManager : public DialogWindowManager,
                                            public std::enable_shared_from_this<NotEnoughDiamondDialogWindowManager> {
public:
    static std::shared_ptr<NotEnoughDiamondDialogWindowManager> create(const std::shared_ptr<Model>& model, int amount);

    explicit NotEnoughDiamondDialogWindowManager(std::shared_ptr<Model> model)
        : DialogWindowManager(std::move(model)) {}

    void openShopWindow();
};
