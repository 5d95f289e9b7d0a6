/*
 * A tabbed window view that is its own layout owner, its table's data source and a listener for
 * armies, camps, spots and server time. Model events come in through the overridden handlers. Row
 * views are held in containers of their own, two of them keyed by id, while tableRows_ is the flat
 * list from which the table takes its row count. state_ names the current tab and starts as
 * STATE_NONE. A change to the rows therefore concerns both the owning container and the flat list,
 * and the table has to be reloaded after it.
 */
#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "engine/base/Invocation.h"
#include "engine/control/TableView.h"
#include "engine/layout/Binder.h"
#include "logic/model/ProcessCenter.h"
#include "logic/model/army/ArmyCenterProtocol.h"
#include "logic/model/army/CampStructWrapper.h"
#include "logic/model/informer/CampChangeInformer.h"
#include "logic/net/Router.h"

namespace engine {
class Button;
class Label;
}  // namespace engine

namespace mclient {
class Army;
}

class AdvancedWindow;
class ArmyBar;
class ArmyInfo;
class BaseDescriptionTable;
class KingdomBarCamp;

/// The older army centre: a tabbed window of the city's armies away or waiting at home, its expeditions, its captured
/// camps and expedition spots, and how many units of each kind stand where. It follows the model while it is open.
class ArmyCenterView : public Router::RouterListener,
                       public engine::LayoutOwner,
                       public engine::TableDataSource,
                       public ProcessCenter::ServerTimeListener,
                       public mclient::ArmyCenterProtocol,
                       public CampChangeInterface {
public:
    // Does no work and reports success. The overload that takes a bool is a separate method, so a
    // call without an argument does not reach it.
    bool init() override { return true; }
    // STATE_NONE stands for the time before a tab is chosen. The tabs count from 1, so 0 is not a
    // state.
    enum ArmyCenterState { STATE_NONE = -1, STATE_ARMIES = 1, STATE_CAMPS = 2, STATE_INFO = 3, STATE_EXPEDITIONS = 4 };

    // Counted up from the lowest int, so neither sum can overflow. The close button's number lies
    // 15 below the window's, and that order is lost if only one of the two is moved.
    static constexpr int kWindowPriority = std::numeric_limits<int>::min() + 100;
    static constexpr int kCloseButtonPriority = std::numeric_limits<int>::min() + 85;

    /// Builds, fills and shows the framed window on the given tab.
    static AdvancedWindow* openWindow(ArmyCenterState state);
    static ArmyCenterView* createFromLayout();
    ~ArmyCenterView() override;

    bool init(bool start);
    void setState(ArmyCenterState state);
    ArmyCenterState getState() const { return state_; }
    void loadDetails();
    AdvancedWindow* getWindow() const { return window_; }
    void setWindow(AdvancedWindow* window) { window_ = window; }
    engine::Node* getActiveArea() const { return activeArea_; }
    engine::TableView* getTableView() const { return tableView_; }
    /// The row of the lowest army id, or null.
    ArmyBar* getRandomArmyBarView() const;
    // Gives out the live vector, not a copy: iterators and references taken from it become invalid
    // when rows are added or removed.
    const std::vector<engine::TableCell*>& getRows() const { return tableRows_; }

    void onServerTime(int64_t nowMs) override;
    void onArmyUpdate(mclient::Army* army) override;
    void onArmyAdd(mclient::Army* army) override;
    void onArmyRemove(mclient::Army* army) override;
    void onCampAdd(const go::Tower& tower) override;
    void onCampUpdate(const go::Tower& tower) override;
    void onCampRemove(const go::Tower& tower) override;
    void onSpotAdd(const go::SpotInfo& spot) override;
    void onSpotUpdate(const go::SpotInfo& spot) override;
    void onSpotRemove(const go::SpotInfo& spot) override;

    void onCancelArmyClick(engine::Object* sender);
    void openShop();
    /// A march's speed-up window has closed: the guide is back in the army centre.
    void onSpeedupClose(engine::Object* sender);
    void onGotoClick(engine::Object* sender);
    void onEditAltarClick(engine::Object* sender);
    void onCloseWindow();
    void onButtonHelpPress();

    // Read afresh on each call, so after tableRows_ changes the table must be reloaded before it
    // asks for a cell by an old index.
    size_t numberOfCellsInTableView(engine::TableView* /*table*/) override { return tableRows_.size(); }
    engine::TableCell* tableCellAtIndex(engine::TableView* table, size_t index) override;
    engine::Size tableCellSizeForIndex(engine::TableView* table, size_t index) override;
    engine::Size cellSizeForTable(engine::TableView* table) override;

private:
    void bind(engine::Binder& layout) override;
    void onLayoutLoaded() override;
    void onTabButtonPress(engine::Object* sender);
    void onGuildGetArmyHelp(const GameServer::rttiMsg& envelope);
    void setTabBadges();

    static ArmyCenterState tabOf(const mclient::Army& army);
    void updateArmyView(mclient::Army* army, int64_t nowMs, bool refresh);
    void removeArmyView(int id);
    void removeArmyViews();
    void removeGarrisonViews();
    void removeInfoViews();
    void refreshArmyDescriptions();
    void refreshArmyCount();
    void refreshCampsHead();
    void addCampRow(int64_t id, CampStructWrapper* model);
    void removeCampRow(int64_t id);
    void correctionArmyViews();
    void reloadKeepingOffset();
    void loadInfo();
    void updateHelpBlockState();
    void placeHelpTitle();
    void fitHelpButton();
    // The flag is taken by reference so that the call can change the caller's member; the camp,
    // army and expedition tables each have one below.
    void fillDescription(BaseDescriptionTable* table, bool& filled, int which);

    // A plain pointer does not keep its node alive; it is usable only while something else holds
    // the node.
    engine::Node* activeArea_ = nullptr;
    engine::Label* labelEmpty_ = nullptr;
    // A Ref holds the label itself, so it survives being taken out of its parent.
    engine::Ref<engine::Label> labelArmiesCount_;
    engine::Ref<engine::Node> campsHeadLayer_;
    engine::Ref<engine::Label> spotedCampsLabel_;
    engine::Ref<engine::Label> capturedCampsLabel_;
    BaseDescriptionTable* campsDescriptionTable_ = nullptr;
    BaseDescriptionTable* armyDescriptionTable_ = nullptr;
    BaseDescriptionTable* expeditionDescriptionTable_ = nullptr;
    engine::Node* layerMid_ = nullptr;
    BaseDescriptionTable* armyInfoTable_ = nullptr;
    engine::Node* infoHead_ = nullptr;
    engine::Label* labelInfoReserve_ = nullptr;
    engine::Label* labelInfoDefence_ = nullptr;
    engine::Label* labelInfoAttack_ = nullptr;
    engine::Label* labelInfoHire_ = nullptr;
    engine::Node* layerHelp_ = nullptr;
    engine::Button* buttonHelp_ = nullptr;
    engine::Node* layerHelpBonus_ = nullptr;
    engine::Label* labelBonusHead_ = nullptr;
    engine::Label* labelBonusValue_ = nullptr;
    engine::Ref<engine::Label> helpTitle_;
    engine::Node* helpIcon_ = nullptr;
    /// The help button as the layout sets it: its size and the right edge that it keeps as it widens.
    engine::Size helpButtonSize_;
    // With a right edge of 300, widening from 80 to 120 moves the left edge from 220 to 180.
    float helpButtonRight_ = 0;

    ArmyCenterState state_ = STATE_NONE;
    engine::Size rowSize_;
    bool campDescriptionFilled_ = false;
    bool armyDescriptionFilled_ = false;
    bool expeditionDescriptionFilled_ = false;
    AdvancedWindow* window_ = nullptr;
    // Ordered by army id, so the first entry is the row of the lowest id; an empty map is the case
    // where there is no such row.
    std::map<int, engine::Ref<ArmyBar>> armyRows_;
    // Camps and spots can share this row type, because KingdomBarCamp tells them apart by its
    // model's type.
    std::map<int64_t, engine::Ref<KingdomBarCamp>> campRows_;
    // Raw pointers in display order. They own nothing, so a row has to leave this list before its
    // last Ref is dropped.
    std::vector<engine::TableCell*> tableRows_;
    // An ArmyInfo has a sort key but no id, hence a plain list.
    std::vector<engine::Ref<ArmyInfo>> infoRows_;
    engine::Ref<engine::TableView> tableView_;
    bool listening_ = false;
};
