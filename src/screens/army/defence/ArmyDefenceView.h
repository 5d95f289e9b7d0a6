#pragma once

#include <array>
#include <cstdint>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Invocation.h"
#include "engine/layout/Binder.h"
#include "logic/core/Timer.h"
#include "logic/model/army/ArmyCellInfo.h"
#include "logic/model/tutorial/TutorialNodeFilter.h"
#include "logic/net/Router.h"
#include "screens/army/ArmyColumnEditor.h"
#include "ui/widget/window/TextureWindow.h"

namespace engine {
class Button;
class Label;
class Sprite;
}  // namespace engine
namespace go {
class Building;
}
namespace mclient {
class Army;
}

class ArmyViewColumnCell2;
class ArmyViewTable;
class ArmyViewTableCell;
class BoosterSelectionPanel;
class GeneralAddToArmy;
class PlusMinusBar;

/// The window in which the player sets the garrison of the city or of a captured camp: four columns of units, a
/// general, two boosters, and the price per day against the garrison's cost limit. Its opener sets the army, adds the
/// window and removes it when the close callback comes.
class ArmyDefenceView : public Router::RouterListener,
                        public ArmyColumnEditor,
                        public engine::LayoutOwner,
                        public TextureWindowLayer {
public:
    static constexpr int64_t kNoCamp = -1;
    static constexpr int64_t kNoLimit = std::numeric_limits<int32_t>::max();
    /// Hours of one garrison order.
    static constexpr int kOrderHours = 24;

    static ArmyDefenceView* LOAD();

    ArmyDefenceView();
    ~ArmyDefenceView() override;

    bool init() override { return true; }
    void onEnter() override;

    // The opening.
    void setCloseCallback(engine::EventHandler handler) { closeCallback_ = std::move(handler); }
    void setShowBarrackCallback(engine::EventHandler handler) { barrackCallback_ = std::move(handler); }
    void setStorageCallback(engine::EventHandler handler) { storageCallback_ = std::move(handler); }
    void setShopCallback(engine::EventHandler handler) { shopCallback_ = std::move(handler); }
    /// The window keeps the army; it changes only what the server's answer brings. Null edits an empty garrison.
    void setArmy(mclient::Army* army);
    void setArmyForCamp(mclient::Army* army, int64_t campId);
    void setTargetPrefs(int x, int y);
    void setWalls(const std::vector<go::Building>& buildings);
    /// The openers' news of an army. When it is this window's garrison and its troops are no longer those the window
    /// was loaded with, the window is loaded anew from it.
    void updateArmy(mclient::Army* army);

    // For the opener and for tests.
    Timer* getTimer() const { return orderTimer_; }
    mclient::Army* getDefenceArmy() const { return defenceArmy_; }
    /// The army that the last save sent, or null.
    mclient::Army* getArmyToSave() const { return armyToSave_; }
    ArmyViewColumnCell2* getDefenceColumn(int index) const { return defenceColumns_.at(static_cast<size_t>(index)); }
    ArmyViewTable* getTable() const { return tableLayer_; }
    GeneralAddToArmy* getGeneralView() const { return generalView_; }
    BoosterSelectionPanel* getBoosterPanel() const { return boosterSelectionPanel_; }
    engine::Button* getActionButton() const { return actionButton_; }
    int64_t getGarrisonPrice() const { return garrisonPrice_; }
    /// What a save charges now: the price, less what the time left of a running order is worth when its troops
    /// change, and nothing where that time pays for a whole day of the new troops or more.
    int64_t getOreDue() const;
    int64_t getCostLimit() const { return costLimit_; }
    int64_t getCampId() const { return campId_; }

    // ArmyDelegate.
    void selectColumn(ArmyViewColumnCell2& column) override;
    using ArmyColumnEditor::selectColumn;
    int getTime() override { return kOrderHours; }
    void onColumnPriceChanged() override;
    void slideValueChanged(float value) override;
    void unschelduleSlider() override;
    bool isDefence() override { return true; }

    // Editing (ArmyDefenceViewColumns.cpp).
    void cellAddPress(ArmyViewTableCell* cell);
    void addCellToOpenColumn(ArmyViewTableCell* cell);
    int getCount(int columnIndex, const ArmyCellInfo& row) const;
    int getUsedCount(int64_t unitTypeId) const;
    void checkUnitRestiction();
    void calculateMoney();

    // Saving (ArmyDefenceViewSave.cpp).
    void onActionButtonPress();
    void alertSetDefenceArmy(int tag, engine::Object* object);
    void onTimeChange(float seconds);
    void setTimerEnabled(bool on, float seconds = 0);
    void onButtonHelpPress();

private:
    std::array<engine::Ref<ArmyViewColumnCell2>, kColumns>& editedColumns() override { return defenceColumns_; }
    /// Tells the window of its countdown; the timer holds it, not the window.
    class TimeProtocol : public TimerListenerInterface {
    public:
        explicit TimeProtocol(ArmyDefenceView* view) : view_(view) {}
        void onTimeChange(float time) override;
        void forget() { view_ = nullptr; }

    private:
        ArmyDefenceView* view_;
    };

    static constexpr int kSaveTag = 100;
    static constexpr int kReleaseTag = 101;
    static constexpr int kGeneralAloneTag = 102;
    static constexpr int kBoostersOffTag = 103;
    static constexpr int kBuyOreTag = 104;

    void bind(engine::Binder& layout) override;
    void onLayoutLoaded() override;
    void loadInterface();
    void updateView();
    void loadArmy();
    void loadCannons();
    void updateLimits();
    void updateGeneralInArmy() { updateLimits(); }
    void passNodeToTutorial(TutorialNodeFilter filter, engine::Ref<engine::Node>& node);
    void onCloseButtonPress();
    void onButtonBarrackPress();
    /// Whether the columns hold the troops of the garrison's order, and the save button, price and header that follow.
    void markChanged();
    bool holdsOrderedTroops() const;
    /// The troops of each column of the garrison as the server holds them: unit type and count.
    using Troops = std::array<std::vector<std::pair<int64_t, int>>, kColumns>;
    Troops orderedTroops() const;
    bool paidTimeRuns() const;
    /// Whether a save starts a new order in place of one that still runs: other troops than it holds.
    bool reorders() const;
    int64_t msLeft() const;
    int64_t unusedOre() const;
    /// How long the time left of the running order lasts for the columns' troops, at their price.
    int64_t msPaidFor() const;
    /// How long a new order of the columns' troops runs: a day, or as long as the time left pays for.
    int64_t msOfNewOrder() const;
    /// The time left of the order, or the time that the new one would run: what a save leaves.
    void showPaidTime();
    bool carriesBoosters() const;
    /// Whether the standing garrison holds anything that a release would take back: troops, a general or boosters.
    bool holdsAnything() const;
    /// What a save of no troops would take that the player has paid for, as its question says it, or empty: a
    /// release's, or with the general kept, a general-alone save's.
    std::string lossesOfSave(bool generalAlone) const;
    /// The title and the words of the question of a save of troops that leaves out boosters that the running order
    /// carries, which were spent as they went in and which nothing gives back; empty words when it leaves out none.
    std::pair<std::string, std::string> boostersTakenOff() const;
    /// The time left of the running order, as the questions name it.
    std::string paidTimeLeftText() const;

    // Editing (ArmyDefenceViewColumns.cpp).
    void loadUnits();
    void followSlider() override;
    void pollSlider(float);

    // Saving (ArmyDefenceViewSave.cpp).
    void loadPaidTime();
    void doPostArmy();
    /// When the ore due is more than the stores hold, says by how much and offers the rest for diamonds; the save
    /// waits for the answer.
    bool offersMissingOre();
    void alertBuyMissingOre(int tag, engine::Object* object);
    void initHelpButton();
    void onGuildGetArmyHelp(const GameServer::rttiMsg& envelope);
    /// Says that only a member of a clan may ask it for help.
    void showNoClan();
    void stopTimer();

    engine::Ref<TextureWindow> textureWindow_;
    engine::Ref<engine::Sprite> backgroundSprite_;
    engine::Ref<engine::Layer> selectLayer_;
    engine::Ref<engine::Button> actionButton_;
    engine::Ref<engine::Button> buttonHelp_;
    std::array<engine::Ref<ArmyViewColumnCell2>, kColumns> defenceColumns_;
    std::array<engine::Ref<engine::Sprite>, kColumns> resourceBackgrounds_;
    engine::Ref<engine::Label> priceLabel_;
    engine::Ref<engine::Label> pastTime_;
    engine::Ref<engine::Label> restrictionLabel_;
    engine::Ref<engine::Label> labelEmptyTable_;
    engine::Ref<engine::Label> priceHeader_;
    engine::Ref<engine::Label> labelHeadTimeRemaining_;
    engine::Ref<engine::Label> labelProgressCoordinates_;
    engine::Ref<engine::Label> labelNoArmy_;
    engine::Ref<engine::Button> buttonBarrack_;
    engine::Ref<engine::Label> labelLimitValue_;
    engine::Ref<engine::Layer> layerWalls_;
    engine::Ref<GeneralAddToArmy> generalView_;
    engine::Ref<BoosterSelectionPanel> boosterSelectionPanel_;

    engine::EventHandler closeCallback_;
    engine::EventHandler storageCallback_;
    engine::EventHandler barrackCallback_;
    engine::EventHandler shopCallback_;
    engine::Ref<mclient::Army> defenceArmy_;
    engine::Ref<mclient::Army> armyToSave_;
    int64_t garrisonPrice_ = 0;
    /// What the last question of missing ore offered: the ore, and the diamonds that it costs.
    int64_t missingOre_ = 0;
    int64_t oreDiamonds_ = 0;
    engine::Ref<Timer> orderTimer_;
    engine::Ref<TimeProtocol> timeListener_;
    engine::Color normalPriceColour_{255, 255, 255};
    int64_t campId_ = kNoCamp;
    bool compositionUnchanged_ = true;
    bool clanHelpBonus_ = false;
    int64_t costLimit_ = kNoLimit;
    /// The garrison's troops when the window was last loaded.
    Troops loadedTroops_;
};
