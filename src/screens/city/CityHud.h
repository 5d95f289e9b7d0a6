#pragma once

#include <memory>
#include <vector>

#include "engine/layout/Binder.h"
#include "logic/model/inventory/Inventory.h"

class ActionButtonHud;
class AdBox;
class ChatButton;
class CityView;
class EventButtonHud;
class Hud;
class NotificationTroll;
class ResourcePanelView;
class SettingTopPanel;
class SettingTopPanelController;
class UserPanel;
class ShieldIcon;
class UserPanel;

namespace engine {
class Button;
class Layer;
}  // namespace engine

/// The HUD members of the city's layout: what their presses open, and how they follow the models.
class CityHud final : public InventoryUpdateProtocol {
public:
    explicit CityHud(CityView& scene);
    CityHud(const CityHud&) = delete;
    CityHud& operator=(const CityHud&) = delete;
    ~CityHud();

    // The steps of loading, in their order.
    void bind(engine::Binder& layout);
    void init();
    void initNoticePanel();
    void initHudButton();

    void updateByServerTime(int64_t serverTimeMs);
    void updateUser();
    void updateUserStats();
    void updateBuildingButton();
    void onUpdateArmyIndicator();
    void updateIndicatorInventory();
    void onAddItem(InventoryModel*) override { updateIndicatorInventory(); }
    void onChangeItems() override { updateIndicatorInventory(); }

    void showDiscountFlag();
    void showNews();
    void onAuthorizationButtonPress();

    engine::Node* getQuestButton() const;
    /// 0 once the countdown has run out.
    int64_t getSpecialEventFinishTime() const;
    NotificationTroll* getNotificationTroll() const { return troll_; }
    ActionButtonHud* getMapButton() const { return mapButton_; }
    ChatButton* getBtnChat() const { return chatButton_; }
    engine::Button* getBtnBlood() const { return bloodButton_; }
    engine::Layer* getRightLayer() const { return right_; }
    engine::Layer* getBottomRight() const { return bottomRight_; }
    /// The resource counters at the top of the screen.
    ResourcePanelView* getResourcePanel() const { return resPanel_; }
    /// The shield's countdown, under the counters.
    ShieldIcon* getShieldBar() const { return shieldBar_; }
    /// The player's plate, at the top left.
    UserPanel* getUserPanel() const { return userPanel_; }
    /// The row of buttons along the foot of the screen.
    Hud* getBar() const { return bar_; }
    /// The buttons that stand along the screen's left and right edges and in its lower corners, beside the bar: the
    /// events' column, the settings' column, the video offer, the attack and the map buttons.
    std::vector<const engine::Node*> sideButtons() const;

private:
    void initSpecialEventButton();
    void updateQuestPanel();
    void updateTournamentVisibility();
    void updateDailyEventButtonCounter();
    void updateByTimeArmyDefence();
    void updateByTimeContextAction();
    void updatePositionEventButton();

    CityView& scene_;
    std::unique_ptr<SettingTopPanelController> settingController_;
    // These are the scene's descendants, and so outlive this.
    Hud* bar_ = nullptr;
    AdBox* adBox_ = nullptr;
    SettingTopPanel* settingTopPanel_ = nullptr;
    NotificationTroll* troll_ = nullptr;
    UserPanel* userPanel_ = nullptr;
    ResourcePanelView* resPanel_ = nullptr;
    ShieldIcon* shieldBar_ = nullptr;
    ChatButton* chatButton_ = nullptr;
    engine::Button* bloodButton_ = nullptr;
    engine::Layer* right_ = nullptr;
    engine::Layer* bottomRight_ = nullptr;
    engine::Layer* noticePanel_ = nullptr;
    engine::Layer* eventButtonLayer_ = nullptr;
    EventButtonHud* questButton_ = nullptr;
    EventButtonHud* contextActionButton_ = nullptr;
    EventButtonHud* tournamentButton_ = nullptr;
    EventButtonHud* specialEventButton_ = nullptr;
    EventButtonHud* dailyEventButton_ = nullptr;
    ActionButtonHud* thiefButton_ = nullptr;
    ActionButtonHud* mapButton_ = nullptr;
};
