#pragma once

#include <array>
#include <map>
#include <optional>
#include <set>
#include <vector>

#include "engine/base/Signal.h"
#include "engine/input/Layer.h"
#include "engine/layout/Binder.h"
#include "logic/model/notice/GameNotificationCenter.h"
#include "logic/model/quest/TaskCenter.h"

class NotificationsTable;

namespace engine {
class Button;
class Label;
class Sprite;
}  // namespace engine

/// The character that keeps one notice of each type, shows the icons of new ones, and knows what pressing one does.
class NotificationTroll : public engine::Layer,
                          public engine::LayoutOwner,
                          public GameNotificationListener,
                          public TaskListener {
public:
    enum TrollState { TROLL_NONE = 0, TROLL_QUIET = 1, TROLL_ALARM = 2 };
    using Press = engine::Delegate<engine::Object*>;

    static NotificationTroll* load();
    /// New notices first, then by group, then by their sort key.
    static bool compareNotifs(const GameNotification& a, const GameNotification& b);

    ~NotificationTroll() override;

    void addInvocation(NoticeType type, Press press);
    void removeInvocation(NoticeType type) { presses_.erase(type); }
    void removeAllInvocation() { presses_.clear(); }
    void useInvocation(NoticeType type, engine::Object* sender);

    void addBlockFilter(NoticeType type) { blocked_.insert(type); }
    void removeBlockFilter(NoticeType type) { blocked_.erase(type); }

    /// Starts listening anew, and so hears of every standing notice again.
    void doSubscribe();
    engine::Button* getButtonOpenNotif() const { return buttonOpenNotif_; }

    TrollState getState() const { return state_; }
    /// Going quiet clears the icons.
    void setState(TrollState state);

    const std::vector<GameNotification>& getNotifs() const { return notices_; }
    void setNotifs(const std::vector<GameNotification>& notices) { notices_ = notices; }
    GameNotification* getNotifByType(NoticeType type);
    /// The table that lists the notices reloads with every change; it attaches and detaches itself.
    NotificationsTable* getTable() const { return table_; }
    void setTable(NotificationsTable* table) { table_ = table; }
    void refreshTable();
    /// Marks every kept notice as seen, in the centre too.
    void setViewed();

    /// From now on the character is seen exactly while it keeps a notice of that type: the scenes show it while an
    /// attack is on its way.
    void showWhileKept(NoticeType type);

    void onAdd(const GameNotification& notice) override;
    void onUpdate(const GameNotification& notice) override;
    void onDelete(int id) override;

private:
    struct NotifIcon {
        engine::Layer* layer = nullptr;
        engine::Sprite* back = nullptr;
        engine::Sprite* icon = nullptr;
        engine::Layer* arrowLayer = nullptr;
        engine::Sprite* arrow = nullptr;
        engine::Label* title = nullptr;
        engine::Button* button = nullptr;
        NoticeType type{};
        std::string backName;
        std::string iconName;
    };

    void bind(engine::Binder& layout) override;
    void onLayoutLoaded() override;
    void alarm(const GameNotification& notice);
    void showIcon(const GameNotification& notice);
    /// An icon leads where its notice does; one whose notice leads nowhere opens the list of notices.
    void onIconPress(engine::Object* sender);
    void doBlink();
    void blinkAfter(float seconds);
    void showIfKept();

    engine::Sprite* spriteBack_ = nullptr;
    engine::Sprite* spriteAlarm_ = nullptr;
    engine::Sprite* spriteEyes_ = nullptr;
    engine::Button* buttonOpenNotif_ = nullptr;
    std::array<NotifIcon, 3> icons_;
    size_t shownIcons_ = 0;

    std::vector<GameNotification> notices_;
    std::map<NoticeType, Press> presses_;
    std::set<NoticeType> blocked_;
    TrollState state_ = TROLL_NONE;
    NotificationsTable* table_ = nullptr;
    std::optional<NoticeType> shownWhile_;
};
