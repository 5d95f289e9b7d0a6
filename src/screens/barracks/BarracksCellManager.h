#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "process.pb.h"
#include "statvalue.pb.h"
#include "unit.pb.h"

#include "engine/base/Ref.h"
#include "logic/core/ObservableSubject.h"
#include "logic/core/TextId.h"
#include "logic/model/game/TimeModel.h"
#include "ui/window/ManageableView.h"
#include "ui/window/input/SliderBar.h"

class Bill;
class Building;
struct CountableBillItem;
class Model;
class PricePanelManager;
class WindowState;

namespace mclient {
class Technology;
}

namespace engine {
class Object;
}  // namespace engine

class BarracksCellManagerObserver;
class SpeedupRefusal;

/// One unit type that a barracks can train: its price and time, how many the player may and can train, and the
/// training of that type that runs. Presses become the train and cancel requests, the speed-up window or a dialog.
///
/// The row follows the barracks through the building model, the clock and its count slider; it changes nothing in
/// the model itself.
class BarracksCellManager : public ViewManager,
                            public ObservableSubject<BarracksCellManagerObserver>,
                            public SliderBarManagerObserver,
                            public TimeModelObserver,
                            public std::enable_shared_from_this<BarracksCellManager> {
public:
    enum State : int32_t {
        INACTIVE = 0,
        READY = 1,
        CHOOSING = 2,  ///< At most one row of a window at a time.
        RECRUITING = 3,
    };

    static constexpr TextId kLevelText{11045};          // "lvl"
    static constexpr TextId kRecruitText{11013};        // "Train"
    static constexpr TextId kRecruitingText{10882};     // "In training:"
    static constexpr TextId kSpeedupText{11007};        // "Speed up"
    static constexpr TextId kCancelText{11010};         // "Cancel"
    static constexpr TextId kSpeedupTitle{10136629};    // "Speed up the training under way"
    static constexpr TextId kSpeedupQuestion{528962};   // "Are you sure?"
    static constexpr TextId kCancelTitle{1694298};      // "Attention"
    static constexpr TextId kCancelQuestion{28290};     // "Stop the work? Only a part of its price is given back."
    static constexpr TextId kDiamondTitle{1694324};     // "Not enough resources"
    static constexpr TextId kDiamondQuestion{1694329};  // "Buy the missing resources with diamonds?"
    static constexpr TextId kYesText{12407};            // "Yes"
    static constexpr TextId kNoText{12411};             // "No"

    BarracksCellManager(std::shared_ptr<Model> model, pb::unit::UnitType unitType, mclient::Technology* technology,
                        Building* building);
    ~BarracksCellManager() override;

    State getState() const { return state_; }
    double getSorter() const { return unitType_.sorter(); }
    int64_t getUnitTypeId() const { return unitType_.id(); }
    const std::string& getUnitSpriteName() const { return unitSpriteName_; }
    int getUnitTechnologyLevel() const { return unitTechnologyLevel_; }
    TextId getUnitTechnologyStringId() const { return kLevelText; }
    TextId getUnitNameId() const { return unitType_.titleid(); }
    TextId getUnitDescriptionId() const { return unitType_.descriptionid(); }
    int64_t getReservedUnitCount() const { return reservedUnitCount_; }
    const std::shared_ptr<PricePanelManager>& getRecruitPriceManager() const { return recruitPriceManager_; }
    const std::shared_ptr<SliderBarManager>& getRecruitSliderBarManager() const { return recruitSliderBarManager_; }
    /// Seconds.
    double getRecruitTime() const { return recruitTime_; }
    TextId getRecruitButtonTextId() const { return kRecruitText; }
    int64_t getRecruitUnitCount() const { return recruitUnitCount_; }
    TextId getRecruitingTitleId() const { return kRecruitingText; }
    int64_t getRecruitingCount() const { return recruitingCount_; }
    /// Milliseconds; below 0 once the training is due and the barracks has not said so yet.
    int64_t getRecruitingTime() const { return recruitingTime_; }
    TextId getRecruitingSpeedupButtonTextId() const { return kSpeedupText; }
    TextId getRecruitingCancelButtonTextId() const { return kCancelText; }
    bool isRestricted() const { return restricted_; }
    const std::string& getRestrictionString() const { return restrictionString_; }

    /// Re-reads the barracks' processes.
    void refresh() override { determineCurrentState(); }
    void activate() override;
    /// Leaves the barracks and falls to `INACTIVE` without telling anyone.
    void deactivate() override;

    void setState(State state);

    void unitButtonPress();
    void doButtonPress();
    void cancelButtonPress() { showCancelRecruitDialogWindow(); }

    void updateSliderBar() override;
    void processServerTimeUpdating(int64_t serverTimeMs) override;
    void updateBuildingProcess(Building* building);

    // What the dialogs call back, through a weak hold on the row.
    void recruitForDiamondsConfirm();
    void speedupProcessConfirm();
    void cancelProcessConfirm();
    void closeDialogWindow();
    /// The speed-up window's close: the training ends at the time that its items have brought it to.
    void speedupClosed(engine::Object* window);
    /// Another row's speed-up window has ended the barracks' training `training`, whose speed-up went for `spec`: this
    /// row too takes the barracks for free until the server's end of it comes, or its refusal.
    void holdEnd(const pb::process::Process& training, int64_t spec);

    /// The most that the hall's stores and the barracks' time limit allow.
    int64_t calculateMaxUnitCountToRecruit() const;
    int64_t calculateMaxUnitCountWithResourceLimit(cm::Resource resource, pb::statvalue::StatName capacity) const;
    /// The most, up to `limit`, that the player can pay now.
    int64_t calculateMaxAvailableUnitCountToRecruit(int64_t limit) const;
    int64_t calculateMaxAvailableUnitWithResourceLimit(cm::Resource resource) const;
    std::shared_ptr<Bill> calculatePriceBill(int64_t count) const;
    int64_t calculateRecruitingTime() const;
    bool checkRestriction();
    void determineCurrentState();
    void updateCurrentState();
    void updateReservedUnitCount();

private:
    std::shared_ptr<CountableBillItem> generateBillItemByStat(pb::statvalue::StatName stat) const;
    pb::statvalue::StatValue getTargetBuildingStatValue(pb::statvalue::StatName stat) const;
    double calculateUnitRecruitTime() const;
    void showSpeedupRecruitDialogWindow();
    void showCancelRecruitDialogWindow();
    void showDiamondRecruitDialogWindow();
    void sendRecruit(int diamonds);
    /// Whether the barracks still holds the training that the speed-up window ended, the server's end not yet come.
    bool endedStillRuns() const;
    /// Forgets the ended training once the server's end of it has come; whether it did.
    bool forgetEndOnceCome();
    /// The server refused what the speed-up window sent: the training runs on.
    void onSpeedupRefused();

    std::shared_ptr<Model> model_;
    pb::unit::UnitType unitType_;
    /// Both die with a relogin, which may come while a dialog still holds the row.
    engine::Weak<mclient::Technology> technology_;
    engine::Weak<Building> building_;
    std::shared_ptr<Bill> unitPrice_;
    std::shared_ptr<Bill> diamondPrice_;
    /// The question whether to speed up or to stop the training under way, which goes when that training does.
    std::weak_ptr<WindowState> trainingQuestion_;
    double unitRecruitTime_ = 0;
    pb::process::Process recruitingProcess_;
    /// The end that a speed-up's items brought the training to, until the barracks' next change brings the server's.
    std::optional<int64_t> spedUpFinishMs_;
    /// The barracks' training that a speed-up window has ended: until the server's end of it comes, the row of its unit
    /// shows its troops in the reserve, and every row the unit ready to train again.
    std::optional<pb::process::Process> ended_;
    engine::Ref<SpeedupRefusal> endRefusal_;
    /// The diamonds of a training asked for while the ended one still ran at the server, sent once its end has come.
    std::optional<int> recruitOnceEnded_;
    State state_ = INACTIVE;
    std::string unitSpriteName_;
    int unitTechnologyLevel_ = 0;
    int64_t reservedUnitCount_ = 0;
    std::shared_ptr<PricePanelManager> recruitPriceManager_;
    double recruitTime_ = 0;
    int64_t recruitUnitCount_ = 0;
    std::shared_ptr<SliderBarManager> recruitSliderBarManager_;
    int64_t recruitingCount_ = 0;
    int64_t recruitingTime_ = 0;
    bool restricted_ = false;
    std::string restrictionString_;
    bool listening_ = false;
};

class BarracksCellManagerObserver {
public:
    virtual ~BarracksCellManagerObserver() = default;

    virtual void changeState(std::shared_ptr<BarracksCellManager> manager, BarracksCellManager::State state) = 0;
    virtual void updateCurrentState() = 0;
    virtual void updateRecruitingTime() = 0;
    virtual void updateReservedUnitCount() = 0;
    /// The row's speed-up window has ended the barracks' training, before the server's end of it.
    virtual void trainingEnded(const BarracksCellManager& /*row*/, const pb::process::Process& /*training*/,
                               int64_t /*spec*/) {}
};
