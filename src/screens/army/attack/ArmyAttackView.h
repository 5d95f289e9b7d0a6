#pragma once

#include <array>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "common.pb.h"
#include "static.pb.h"

#include "engine/base/Color.h"
#include "engine/base/Invocation.h"
#include "engine/layout/Binder.h"
#include "logic/model/army/ArmyCellInfo.h"
#include "logic/net/Router.h"
#include "screens/army/ArmyColumnEditor.h"
#include "ui/widget/window/TextureWindow.h"

namespace engine {
class Button;
class ColorLayer;
class Label;
class Sprite;
}  // namespace engine
namespace mclient {
class Army;
}

class ArmyViewColumnCell2;
class ArmyViewTable;
class BoosterSelectionPanel;
class ArmyViewTableCell;
class CheckBox;
class GeneralAddToArmy;
class InvaderHealth;
class PlusMinusBar;

namespace armyAttack {
/// What the opener asks of the attack window.
enum ArmyAttackType : int32_t { attack = 0, captureCamp = 1, captureCity = 2 };
}  // namespace armyAttack

/// The window in which the player composes four columns against one target and sends them: the target and its
/// defenders above, the own columns, their cost and the march below, and the free troops to choose from. Its opener
/// sets the target, adds the window, and removes it when the close callback comes.
class ArmyAttackView : public Router::RouterListener,
                       public ArmyColumnEditor,
                       public engine::LayoutOwner,
                       public TextureWindowLayer {
public:
    /// Which of the repeat and send buttons shows.
    enum buttonArmyMode : int32_t {
        repeatArmy = 0,
        repeatNone = 1,
        sendArmy = 2,
        sendBlocked = 3,
        sendOverResource = 4
    };

    static constexpr int64_t kNone = -1;
    static constexpr int64_t kNoLimit = std::numeric_limits<int32_t>::max();
    /// An invader in this phase is harmed by troops alone, and takes no boosters.
    static constexpr int kInvaderWithoutBoosterPhase = 3;

    /// Builds the window, asks for the client data and takes the last army's button.
    static ArmyAttackView* LOAD();

    ArmyAttackView();
    ~ArmyAttackView() override;

    bool init() override { return true; }

    // The opening.
    void setTargetPrefs(armyAttack::ArmyAttackType kind, int x, int y, const std::string& name, bool pvpRules,
                        bool confirmSend, const cm::Location* location);
    void setShowCoordinates(bool show);
    /// The handler gets the window when its close button closed it, and nothing when it closed itself.
    void setCloseCallback(engine::EventHandler handler);
    void setShopCallback(engine::EventHandler handler);
    void setTouchPriorityCloseButton(int priority);
    /// Seconds; shown from the next time that the journey is written.
    void setPathTime(int64_t seconds) { pathTime_ = seconds; }
    void setMorwickTypeId(int64_t typeId) { morwickTypeId_ = typeId; }
    void setArmyForUser(mclient::Army* army);
    void setArmyForCamp(mclient::Army* army, int64_t campId, bool flag);
    void setArmyForExpedition(mclient::Army* army, int64_t expeditionTypeId);
    void setArmyForInvader(mclient::Army* army, int64_t invaderId, int invaderPhase, int64_t hitpoints,
                           int64_t maxHealth);
    void setArmyForCave(mclient::Army* army, int64_t caveLocationId, const go::CaveRoom& room);
    void setArmyForMorwick(mclient::Army* army, int64_t typeId, int64_t roomId, int32_t provision);
    void setWalls(const std::vector<go::Building>& buildings);

    // For other screens.
    bool isArmySet() const;
    bool isArmyEmpty() const;
    /// The army sent, or null while none was.
    mclient::Army* getAttackArmy() const;
    engine::Button* getActionButton() const { return actionButton_; }
    engine::Button* getRepeatButton() const { return repeatButton_; }
    engine::Button* getButtonDelete() const { return buttonDelete_; }
    engine::Button* getButtonBack() const { return buttonBack_; }
    ArmyViewTable* getTable() const { return tableLayer_; }
    BoosterSelectionPanel* getBoosterPanel() const { return boosterSelectionPanel_; }
    ArmyViewColumnCell2* getAttackColumn(int index) const;
    ArmyViewColumnCell2* getEnemyColumn(int index) const;
    buttonArmyMode getButtonMode() const { return buttonMode_; }
    int64_t getArmyCost() const { return armyCost_; }
    int64_t getCostLimit() const { return costLimit_; }
    const std::array<int64_t, kColumns>& getEnemyColumnValues() const { return enemyColumnValues_; }
    /// Seconds.
    int64_t getJourneyTime() const;

    // ArmyDelegate.
    void selectColumn(ArmyViewColumnCell2& column) override;
    using ArmyColumnEditor::selectColumn;
    void onColumnPriceChanged() override;
    void slideValueChanged(float value) override;
    void unschelduleSlider() override;
    bool isDefence() override { return false; }

    // Composition (ArmyAttackViewUnits.cpp).
    void cellAddPress(ArmyViewTableCell* cell);
    int getCount(int columnIndex, const ArmyCellInfo& row) const;
    int getUsedCount(int64_t unitTypeId) const;
    void checkUnitRestiction();
    void loadArmy();

    // Sending (ArmyAttackViewSend.cpp).
    void updateLimits();
    void updateJourneyTimeLabel();
    void alertHandler(int tag, engine::Object* object);

private:
    struct ChosenBooster {
        int64_t itemTypeId = 0;
        int count = 0;
    };

    void bind(engine::Binder& layout) override;
    void onLayoutLoaded() override;
    void loadInterface();
    void refreshInterface();
    void setButtonMode(buttonArmyMode mode);
    void updateView();
    void onConfirmPayment(const GameServer::rttiMsg& message);
    void onCloseButtonPress(engine::Node* sender, int event);
    void closeSelf();
    void onButtonBarrackPress();
    bool isFortress() const { return morwickTypeId_ != kNone; }
    std::array<engine::Ref<ArmyViewColumnCell2>, kColumns>& editedColumns() override { return attackColumns_; }
    void showWhetherUnitsTakeTaps() override;

    // Units (ArmyAttackViewUnits.cpp).
    std::vector<int64_t> approvedUnits() const;
    /// The camp's or the invader's type, which also names the boosters that the target allows; null for others.
    const go::TowerType* targetTowerType() const;
    /// Keeps the rows of the given types even when none of them is left.
    void loadUnits(const std::vector<int64_t>& heldTypes);
    void followSlider() override;
    void pollSlider(float);
    void addCellToOpenColumn(ArmyViewTableCell* cell);
    void onRepeatButtonPress();
    void saveArmy(const mclient::Army& army);
    void checkLastArmy();

    // Sending (ArmyAttackViewSend.cpp).
    void calculateMoney();
    /// Disables the send button when the cost does not fit.
    void applyCostTest();
    int64_t effectiveLimit() const;
    /// Leaving out the chosen booster of that type, if any.
    float journeySeconds(bool withBoosters, int64_t leftOutTypeId = 0) const;
    /// Whether a chosen booster only hastens, and the march is as short without it.
    bool hastensForNothing() const;
    void onActionButtonPress();
    void setArmyAttack();
    void doAttack();
    void createArmy(int diamonds);
    bool isDailyEvent() const;
    /// The boosters chosen for the army.
    std::vector<ChosenBooster> chosenBoosters() const;
    int64_t chosenGeneralId() const;
    void followGeneral();

    // The target (ArmyAttackViewTarget.cpp).
    void showJourneyInfo(bool showPlayerLine, bool keepPositions);
    void setInterfaceToPVP();
    void setInterfaceToMorwick();
    /// The fortress's provisions in the limit's line.
    void showProvisionsLine();
    engine::Sprite* getLocationView() const;
    void setLocationViewBack(engine::Node* layer);
    static void fitIntoFrame(engine::Sprite& picture, const engine::Rect& frame);
    static void setCampIcon(engine::Node* layer, const std::string& pictureName);
    void loadOpponentArmy();

    buttonArmyMode buttonMode_ = repeatNone;
    engine::Ref<TextureWindow> textureWindow_;
    engine::Ref<engine::Layer> armiesLayer_;
    engine::Ref<engine::Layer> selectLayer_;
    engine::Ref<engine::Button> actionButton_;
    engine::Ref<engine::Button> repeatButton_;
    std::array<engine::Ref<ArmyViewColumnCell2>, kColumns> attackColumns_;
    std::array<engine::Ref<ArmyViewColumnCell2>, kColumns> enemyColumns_;
    engine::Ref<engine::Layer> layerPositionEnemyArmyPVP_;
    engine::Ref<engine::Label> priceLabel_;
    engine::Ref<engine::Label> labelEmptyTable_;
    engine::Ref<engine::Label> labelChooseColumn_;
    /// The strip is dimmed: no column is chosen, so its troops take no taps.
    bool unitsAsleep_ = false;
    engine::Ref<engine::Label> labelProgressCoordinates_;
    engine::Ref<engine::Layer> capturedLayer_;
    engine::Ref<engine::Layer> depositedLayer_;
    engine::Ref<engine::Label> capturedLabel_;
    engine::Ref<engine::Label> depositedLabel_;
    engine::Ref<engine::Layer> priceResource_;
    engine::Ref<CheckBox> shareCheckBox_;
    engine::Ref<engine::Layer> layerOpponentArmy_;
    engine::Ref<engine::Node> nodeExpedition_;
    engine::Ref<engine::Node> nodeExpeditionEffects_;
    engine::Ref<engine::Label> labelNoArmy_;
    engine::Ref<engine::Button> buttonBarrack_;
    engine::Ref<engine::Layer> layerTarget_;
    /// The crossed swords that stand in the target's frame for a picture; a city's wall takes their place.
    engine::Ref<engine::Sprite> targetEmblem_;
    engine::Ref<engine::Layer> layerTargetBig_;
    engine::Ref<engine::Layer> layerTargetSmall_;
    engine::Ref<engine::Layer> layerTargetMorwick_;
    engine::Ref<engine::ColorLayer> layerTargetClipper_;
    engine::Ref<engine::Layer> pvpLayer_;
    engine::Ref<engine::Label> targetPvpLabel_;
    engine::Ref<engine::Label> targetPvpValueLabel_;
    engine::Ref<engine::Label> targetValueLabel_;
    engine::Ref<engine::Label> limitLabel_;
    engine::Ref<engine::Label> limitCaption_;
    engine::Ref<engine::Label> timeValueLabel_;
    engine::Ref<engine::Layer> layerCamp_;
    engine::Ref<InvaderHealth> invaderHealth_;
    engine::Ref<engine::Layer> layerWalls_;
    engine::Ref<GeneralAddToArmy> generalView_;
    engine::Ref<BoosterSelectionPanel> boosterSelectionPanel_;

    engine::EventHandler closeCallback_;
    engine::EventHandler shopCallback_;
    int64_t armyCost_ = 0;
    engine::Color normalPriceColour_{233, 218, 174};
    engine::Ref<mclient::Army> attackArmy_;
    int32_t armyAttackMode_ = cm::AT_RESOURCES;
    armyAttack::ArmyAttackType attackKind_ = armyAttack::attack;
    int targetX_ = 0;
    int targetY_ = 0;
    bool pvpRules_ = false;
    bool confirmSend_ = false;
    std::optional<cm::Location> targetLocation_;
    go::CaveRoom caveRoom_;
    int64_t caveLocationId_ = kNone;
    engine::Ref<mclient::Army> opponentArmy_;
    int64_t campId_ = kNone;
    int64_t morwickTypeId_ = kNone;
    int64_t morwickRoomId_ = kNone;
    bool sliderPolling_ = false;
    int64_t pathTime_ = 0;
    bool idleHastenerTold_ = false;
    bool showCoordinates_ = true;
    int64_t expeditionTypeId_ = kNone;
    int64_t invaderId_ = kNone;
    int invaderPhase_ = 0;
    bool armySent_ = false;
    std::array<int64_t, kColumns> enemyColumnValues_{};
    std::string targetName_;
    int64_t costLimit_ = kNoLimit;
    // The target panel's labels move once, however often the view is rebuilt.
    bool journeyShifted_ = false;
    bool locationViewShown_ = false;
};
