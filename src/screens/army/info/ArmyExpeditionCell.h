#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "common.pb.h"

#include "engine/control/TableView.h"
#include "engine/layout/Binder.h"
#include "logic/core/ObservableSubject.h"
#include "logic/model/game/TimeModel.h"
#include "logic/model/tutorial/TutorialNodeFilter.h"
#include "ui/window/ManageableView.h"

class ArmyUnitCellManager;
class DropBoxOpenView;
class GeneralAvatar;
class GeneralAvatarManager;
class LabelButton;
class LabelButtonManager;
class Model;
class RewardPanel;
class RewardPanelManager;
class TimePanel;
class TimePanelManager;

namespace engine {
class Label;
class Sprite;
}  // namespace engine

namespace mclient {
class Army;
}

class ArmyExpeditionCellManagerObserver {
public:
    virtual void updateState() = 0;

protected:
    ~ArmyExpeditionCellManagerObserver() = default;
};

/// One army that the city has sent out: where it is on its way, its target, general, stacks and loot, and the one
/// action that fits: release it at home, or speed up its way there or back.
class ArmyExpeditionCellManager : public ViewManager,
                                  public TimeModelObserver,
                                  public ObservableSubject<ArmyExpeditionCellManagerObserver>,
                                  public std::enable_shared_from_this<ArmyExpeditionCellManager> {
public:
    enum class State : int32_t { Undefined = 0, Home = 1, Attack = 2, Fight = 3, Return = 4 };

    /// The army belongs to the city; nothing is read before the first refresh.
    ArmyExpeditionCellManager(const std::shared_ptr<Model>& model, mclient::Army* army) : model_(model), army_(army) {}

    /// Makes every part anew and finds the state.
    void refresh() override;
    /// Joins the server clock, once.
    void activate() override;
    /// The countdown runs in its own panel, and the row is drawn again when the window hears of the army.
    void processServerTimeUpdating(int64_t) override {}

    mclient::Army* getArmy() const { return army_; }
    State getState() const { return state_; }
    const std::string& getStateSpriteName() const { return stateSpriteName_; }
    const std::string& getStateString() const { return stateString_; }
    const std::string& getTargetNameString() const { return targetNameString_; }
    const std::string& getTargetCoordinatesString() const { return targetCoordinatesString_; }
    const std::string& getTimeTitleString() const { return timeTitleString_; }
    const std::shared_ptr<LabelButtonManager>& getReleaseButtonManager() const { return releaseButtonManager_; }
    const std::shared_ptr<LabelButtonManager>& getSpeedupAttackButtonManager() const {
        return speedupAttackButtonManager_;
    }
    const std::shared_ptr<LabelButtonManager>& getSpeedupReturnButtonManager() const {
        return speedupReturnButtonManager_;
    }
    const std::shared_ptr<TimePanelManager>& getTimeManager() const { return timeManager_; }
    bool isGeneralLayerVisible() const { return generalLayerVisible_; }
    const std::shared_ptr<GeneralAvatarManager>& getGeneralAvatarManager() const { return generalAvatarManager_; }
    const std::string& getGeneralExperienceTitleString() const { return generalExperienceTitleString_; }
    const std::string& getGeneralExperienceValueString() const { return generalExperienceValueString_; }
    const std::vector<std::shared_ptr<ArmyUnitCellManager>>& getArmyUnitCellManagerVector() const {
        return armyUnitCellManagerVector_;
    }
    const std::shared_ptr<RewardPanelManager>& getRewardPanelManager() const { return rewardPanelManager_; }

    /// Unless the army is on its way there and past its block time.
    bool canSpeedUp() const;
    /// The chest that the army brought home and that is still to be opened: the last of its loot, or none. The army
    /// is released only once it is opened.
    const cm::RobData* getDropBox() const;
    /// False for an army at home whose chest was opened and which brings nothing more: its chest's finds went to the
    /// stores as they were told, and an empty panel would say that it brought nothing.
    bool showsReward() const;

    void releaseArmy();
    void release();
    void openDropBox(const cm::RobData& box);
    void speedupArmyAttack();
    void speedupArmyReturn();

private:
    void changeState(State state) { state_ = state; }
    void initializeStaticData();
    void refreshTargetData();
    void refreshGeneralData();
    void refreshArmyData();
    void refreshRewardData();
    void refreshHomeState();
    void refreshAttackState();
    void refreshFightState();
    void refreshReturnState();
    void refreshTimeData(int64_t time);
    std::string localized(int64_t textId) const;

    std::shared_ptr<Model> model_;
    mclient::Army* army_;
    State state_ = State::Undefined;
    std::string stateSpriteName_;
    std::string stateString_;
    std::string targetNameString_;
    std::string targetCoordinatesString_;
    std::string timeTitleString_;
    std::shared_ptr<LabelButtonManager> releaseButtonManager_;
    std::shared_ptr<LabelButtonManager> speedupAttackButtonManager_;
    std::shared_ptr<LabelButtonManager> speedupReturnButtonManager_;
    std::shared_ptr<TimePanelManager> timeManager_;
    bool generalLayerVisible_ = false;
    std::shared_ptr<GeneralAvatarManager> generalAvatarManager_;
    std::string generalExperienceTitleString_;
    std::string generalExperienceValueString_;
    std::vector<std::shared_ptr<ArmyUnitCellManager>> armyUnitCellManagerVector_;
    std::shared_ptr<RewardPanelManager> rewardPanelManager_;
};

/// The row of an army or an expedition. It is drawn anew each time the table binds it.
class ArmyExpeditionCell : public ManageableView<ArmyExpeditionCellManager>,
                           public ArmyExpeditionCellManagerObserver,
                           public engine::TableCell,
                           public engine::LayoutOwner {
public:
    static constexpr char kLayout[] = "ArmyExpeditionCell";

    ~ArmyExpeditionCell() override;

    void updateState() override { renderCell(); }
    LabelButton* getActionButton() const { return button_; }

private:
    void bind(engine::Binder& layout) override;
    void onLayoutLoaded() override;
    void processManagerAssignment() override;
    void renderCell();
    void clearCell();
    void renderTimeData();
    void renderGeneralData();
    void renderArmyData();
    void renderRewardData();
    void renderDropBox(const cm::RobData& box);
    void onDropBoxOpen();
    void assignButtonManager(const std::shared_ptr<LabelButtonManager>& manager);
    /// The tutorial's request for the button of an army's row.
    void getButton(TutorialNodeFilter filter, engine::Ref<engine::Node>& node);

    engine::Ref<engine::Sprite> stateSprite_;
    engine::Ref<engine::Label> stateLabel_;
    engine::Ref<engine::Label> targetNameLabel_;
    engine::Ref<engine::Label> targetCoordinatesLabel_;
    engine::Ref<engine::Node> timeLayer_;
    engine::Ref<engine::Label> timeTitleLabel_;
    engine::Ref<engine::Label> timeValueLabel_;
    engine::Ref<TimePanel> timePanel_;
    engine::Ref<LabelButton> button_;
    engine::Ref<engine::Node> generalLayer_;
    engine::Ref<GeneralAvatar> generalAvatar_;
    engine::Ref<engine::Label> generalExperienceTitleLabel_;
    engine::Ref<engine::Label> generalExperienceValueLabel_;
    engine::Ref<engine::Node> armyTableLayer_;
    engine::Ref<RewardPanel> rewardPanel_;
    engine::Ref<DropBoxOpenView> dropBox_;
};
