#pragma once

#include <vector>

#include "engine/base/Ref.h"
#include "engine/control/TableView.h"
#include "engine/layout/Binder.h"
#include "engine/scene/Node.h"
#include "logic/model/notice/GameNotificationCenter.h"
#include "logic/model/quest/TaskCenter.h"
#include "ui/widget/Metrics.h"

class AdvancedWindow;
class NotificationTroll;
class NotificationsRandomTable;

namespace engine {
class Button;
class Label;
class Layer;
class NineSlice;
class Sprite;
}  // namespace engine

/// The character's notices, as the rows of a table. The list is the one the character kept when the table was made.
class NotificationsTable : public engine::Node, public engine::TableDataSource, public engine::TableDelegate {
public:
    static constexpr int kTouchPriority = kFirstTouchPriority + 100;

    static NotificationsTable* create(NotificationTroll* troll, engine::Size size);
    /// Lets go of the character, whose notices have then all been seen.
    ~NotificationsTable() override;

    void reloadData();
    const GameNotification* getNotifByType(NoticeType type) const;
    const std::vector<GameNotification>& getNotices() const { return notices_; }

    size_t numberOfCellsInTableView(engine::TableView*) override { return notices_.size(); }
    engine::Size cellSizeForTable(engine::TableView*) override;
    engine::TableCell* tableCellAtIndex(engine::TableView* table, size_t index) override;
    void tableCellTouched(engine::TableView* table, engine::TableCell* cell) override;

private:
    engine::Weak<NotificationTroll> troll_;
    std::vector<GameNotification> notices_;
    engine::Ref<engine::TableView> table_;
};

/// The older notifications window's content: the character's notices on one tab, the daily tasks over the key chest on
/// the other.
class NotificationsView : public engine::Node, public engine::LayoutOwner, public TaskListener {
public:
    enum Tabs { TAB_NONE = 0, TAB_NOTIFICATIONS = 1, TAB_TASKS = 2 };

    static constexpr int kButtonPriority = kFirstTouchPriority + 79;
    static constexpr int kInfoPriority = kFirstTouchPriority + 78;
    static constexpr int kChestKeys = 10;

    /// Null when the layout does not build.
    static NotificationsView* load(NotificationTroll* troll);
    /// The frame's look and tabs, as both scenes show it; then the content picks its tab.
    static void dressWindow(AdvancedWindow* window, NotificationsView* content);

    NotificationsView();
    ~NotificationsView() override;

    void setNotificator(NotificationTroll* troll);
    void setWindow(AdvancedWindow* window);
    void switchTab(Tabs tab);
    void onTabButtonPress(engine::Object* sender);
    engine::Node* getTabButton(Tabs tab) const;
    void updateDailyLayer();
    Tabs getTab() const { return tab_; }

    void onCollectButtonPress();
    void onDropInfoButtonPress();

    NotificationsTable* getNotificationsTable() const { return notificationsTable_; }
    NotificationsRandomTable* getNotificationsRandomTable() const { return randomTable_; }

    void onAddTask(TaskModel*) override { switchTab(tab_); }
    void onChangeTask(TaskModel*) override { switchTab(tab_); }
    void onRemoveTask(TaskModel*) override { switchTab(tab_); }
    void onUpdateTasks() override { switchTab(tab_); }

private:
    void bind(engine::Binder& layout) override;
    void onLayoutLoaded() override;
    void onStorageAnswer(int tag);

    engine::Weak<NotificationTroll> troll_;
    engine::Ref<NotificationsTable> notificationsTable_;
    engine::Ref<NotificationsRandomTable> randomTable_;
    AdvancedWindow* window_ = nullptr;
    Tabs tab_ = TAB_NONE;

    engine::Ref<engine::Layer> layerTable_;
    engine::Ref<engine::Layer> dailyLayer_;
    engine::Ref<engine::NineSlice> scaleProgressFill_;
    engine::Ref<engine::Layer> layerChestClosed_;
    engine::Ref<engine::Layer> layerChestOpened_;
    engine::Ref<engine::Button> dailyCollectButton_;
    engine::Ref<engine::Button> dropInfoButton_;
    engine::Ref<engine::NineSlice> scaleProgressEdge_;
    engine::Ref<engine::Layer> progressNode_;
    engine::Ref<engine::Label> openChestHeader_;
    engine::Ref<engine::Sprite> chestGlowSprite_;
    engine::Ref<engine::Sprite> chestCoverSprite_;
};
