/*
 * Joins a manager that holds the window's data to a view that draws it. The manager hears both
 * centres, rebuilds its rows and chest texts and calls its observers; the view then reads
 * everything back through the getters. The observer calls carry no data, so the manager's state
 * must be complete before they are made. The view registers its callbacks when a manager is
 * assigned and drops them when it is taken away.
 */
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/input/Layer.h"
#include "engine/layout/Binder.h"
#include "logic/core/ObservableSubject.h"
#include "logic/model/notice/GameNotificationCenter.h"
#include "logic/model/quest/TaskCenter.h"
#include "ui/window/ManageableView.h"
#include "ui/window/frame/WindowTabPanelManager.h"

class DailyQuestCellManager;
class IconButton;
class Model;
class NotificationCellManager;
class WindowBasisLayer;
class WindowBasisManager;

namespace engine {
class Label;
}  // namespace engine

// What the manager calls after a rebuild. An implementer fetches the new rows from the manager,
// since the calls only say which kind was rebuilt.
class NotificationWindowManagerObserver {
public:
    virtual ~NotificationWindowManagerObserver() = default;
    virtual void processNotificationCellManagersRefresh() = 0;
    virtual void processDailyQuestCellManagersRefresh() = 0;
};

/// The notification window: the standing notices by their sort key, and the daily tasks with the key chest that their
/// points fill. It listens to both centres while its window is open.
class NotificationWindowManager : public ViewManager,
                                  public GameNotificationListener,
                                  public TaskListener,
                                  public ObservableSubject<NotificationWindowManagerObserver>,
                                  public std::enable_shared_from_this<NotificationWindowManager> {
public:
    // Serves both as the number of points that opens the chest and as the second number of the
    // count, as in "7/10".
    static constexpr int kChestKeys = 10;
    // The values are tab indices and must follow the order in which the constructor adds the tabs.
    enum Tab { TAB_NOTICES = 0, TAB_DAILY_QUESTS = 1 };

    explicit NotificationWindowManager(std::shared_ptr<Model> model);

    void refresh() override;
    void activate() override;
    void deactivate() override;

    void onAdd(const GameNotification& notice) override;
    void onUpdate(const GameNotification& notice) override;
    void onDelete(int id) override;

    // The task passed in is ignored in all four calls: the rows are made anew from the centre's
    // whole list, so it does not matter which task changed.
    void onAddTask(TaskModel*) override { refreshDailyQuestCellManagers(); }
    void onChangeTask(TaskModel*) override { refreshDailyQuestCellManagers(); }
    void onRemoveTask(TaskModel*) override { refreshDailyQuestCellManagers(); }
    void onUpdateTasks() override { refreshDailyQuestCellManagers(); }

    void handleInfoButtonPress();
    void handleOpenedChestButtonPress();

    const std::shared_ptr<WindowBasisManager>& getWindowBasisManager() const { return windowBasisManager_; }
    // Returned by reference: the next refresh clears and refills the vector, so a caller that
    // keeps rows longer needs its own copy.
    const std::vector<std::shared_ptr<NotificationCellManager>>& getNotificationCellManagerVector() const {
        return notificationCellManagers_;
    }
    const std::vector<std::shared_ptr<DailyQuestCellManager>>& getDailyQuestCellManagerVector() const {
        return dailyQuestCellManagers_;
    }
    // The two key texts are brought up to date only while the chest is closed, and the opened text
    // only while it is open, so check isIsChestOpened first.
    const std::string& getKeyTitleString() const { return keyTitle_; }
    const std::string& getKeyCountString() const { return keyCount_; }
    const std::string& getOpenedChestString() const { return openedChest_; }
    bool isIsChestOpened() const { return chestOpened_; }

private:
    void refreshNotificationCellManagers();
    void refreshDailyQuestCellManagers();
    void refreshChest();
    void collectChest();
    /// Closes the window: once the chest is taken, or for the player to make room for it first.
    void close();

    // Must stay declared before windowBasisManager_, whose initializer reads it; members are
    // initialized in the order of declaration.
    std::shared_ptr<Model> model_;
    std::shared_ptr<WindowBasisManager> windowBasisManager_;
    // After each rebuild this is sorted by falling sort key and holds no notice of a hidden type,
    // in the same order as the rows below.
    std::vector<GameNotification> notices_;
    std::vector<std::shared_ptr<NotificationCellManager>> notificationCellManagers_;
    std::vector<std::shared_ptr<DailyQuestCellManager>> dailyQuestCellManagers_;
    std::string keyTitle_;
    std::string keyCount_;
    std::string openedChest_;
    bool chestOpened_ = false;
};

/// The window of the HUD's notification button: notices on one tab, daily tasks and the chest on the other.
class NotificationWindow : public engine::Layer,
                           public engine::LayoutOwner,
                           public ObservingView<NotificationWindowManager, NotificationWindowManagerObserver> {
public:
    static constexpr char kLayout[] = "NotificationWindow";

    ~NotificationWindow() override;

    // Either call redraws the selected tab, even when the rows that changed belong to the other
    // one.
    void processNotificationCellManagersRefresh() override { renderSelectedTable(); }
    void processDailyQuestCellManagersRefresh() override { renderSelectedTable(); }

private:
    void bind(engine::Binder& layout) override;
    void processManagerAssignment() override;
    void processManagerDeassignment() override;
    void disconnect();
    void renderSelectedTable();
    void clearWindow();
    void renderNotificationTable();
    void renderDailyEventTable();
    void renderChest();

    engine::Ref<WindowBasisLayer> basisLayer_;
    engine::Ref<engine::Layer> notificationLayer_;
    engine::Ref<engine::Layer> notificationTableLayer_;
    engine::Ref<engine::Layer> dailyQuestLayer_;
    engine::Ref<engine::Layer> dailyQuestTableLayer_;
    engine::Ref<engine::Layer> keyLayer_;
    engine::Ref<engine::Label> keyTitleLabel_;
    engine::Ref<engine::Label> keyCountLabel_;
    engine::Ref<IconButton> infoButton_;
    engine::Ref<IconButton> openedChestButton_;
    engine::Ref<engine::Layer> closedChestLayer_;
    engine::Ref<engine::Label> openedChestLabel_;
    // Kept only to disconnect from the panel later, and weak so that the view does not keep the
    // panel alive.
    std::weak_ptr<WindowTabPanelManager> tabPanel_;
};
