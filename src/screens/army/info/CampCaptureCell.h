/*
 * Splits a camp row into a manager that computes plain values and a cell that draws them. The cell
 * reads the values through const getters when the manager is assigned to it. The observer
 * interface has no callbacks, so nothing declared here tells the cell of a later refresh; new
 * values show once the manager is assigned again. The wrapper remains the source for the button
 * actions, which read it at the time of the press.
 */
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/control/TableView.h"
#include "engine/layout/Binder.h"
#include "logic/core/ObservableSubject.h"
#include "ui/window/ManageableView.h"

class AvatarPanel;
class AvatarPanelManager;
class CampStructWrapper;
class ExternalService;
class LabelButton;
class LabelButtonManager;
class Model;
class TimePanel;
class TimePanelManager;

namespace engine {
class Label;
class Sprite;
}  // namespace engine

// Empty, as the manager has nothing to announce; it only fills the ObservableSubject parameter.
// The protected, non-virtual destructor stops a cell from being deleted through this base.
class CampCaptureCellManagerObserver {
protected:
    ~CampCaptureCellManagerObserver() = default;
};

/// A camp that the player holds, or a place that they have spotted: how long it is held, what its altar makes, who
/// is on the other side, and the ways to its altar, to that player and to the camp on the map.
class CampCaptureCellManager : public ViewManager,
                               public ObservableSubject<CampCaptureCellManagerObserver>,
                               public std::enable_shared_from_this<CampCaptureCellManager> {
public:
    // The object has to be owned by a shared_ptr before refresh is called. Nothing is computed
    // here, so the getters give empty strings, false flags and null managers until then.
    CampCaptureCellManager(const std::shared_ptr<Model>& model, const std::shared_ptr<ExternalService>& externalService,
                           std::shared_ptr<CampStructWrapper> wrapper);

    /// Makes every part anew from the camp and the server time.
    void refresh() override;

    const std::shared_ptr<CampStructWrapper>& getWrapper() const { return wrapper_; }
    // The string getters return references into this object: the text behind them changes with the
    // next refresh, and they must not be used after the manager is gone.
    const std::string& getTitleString() const { return titleString_; }
    const std::string& getOwnershipTitleString() const { return ownershipTitleString_; }
    const std::shared_ptr<TimePanelManager>& getOwnershipTimePanelManager() const { return ownershipTimePanelManager_; }
    // Chooses between the activity and inactivity layers. While it is false, the getters for the
    // object and the craft time say nothing about the camp.
    bool isActive() const { return active_; }
    const std::string& getInactivityString() const { return inactivityString_; }
    bool isObjectBackgroundSpriteVisible() const { return objectBackgroundSpriteVisible_; }
    const std::string& getObjectSpriteName() const { return objectSpriteName_; }
    const std::string& getObjectCountString() const { return objectCountString_; }
    // True for a held camp that has a vampire; the same condition picks the title of the
    // besiegement layer.
    bool isSpotSpriteVisible() const { return spotSpriteVisible_; }
    // Meaningful only together with isActive(), as the finish time of an idle camp is compared as
    // well.
    bool isActivityCompleted() const { return activityCompleted_; }
    const std::string& getActivityTitleTimeString() const { return activityTitleTimeString_; }
    const std::shared_ptr<TimePanelManager>& getActivityTimePanelManager() const { return activityTimePanelManager_; }
    const std::string& getActivityCompleteString() const { return activityCompleteString_; }
    const std::shared_ptr<LabelButtonManager>& getEnterButtonManager() const { return enterButtonManager_; }
    // Depends only on whether the camp has a user, so it can be true for a spotted place too,
    // where the layer shows an owner.
    bool isBesiegementLayerVisible() const { return besiegementLayerVisible_; }
    const std::string& getBesiegementTitleString() const { return besiegementTitleString_; }
    const std::shared_ptr<AvatarPanelManager>& getBesiegementAvatarPanelManager() const {
        return besiegementAvatarPanelManager_;
    }
    const std::string& getBesiegementNicknameString() const { return besiegementNicknameString_; }
    const std::string& getBesiegementLevelString() const { return besiegementLevelString_; }
    const std::shared_ptr<LabelButtonManager>& getAttackButtonManager() const { return attackButtonManager_; }
    const std::string& getTargetCoordinatesString() const { return targetCoordinatesString_; }
    const std::string& getEfficiencyTitleString() const { return efficiencyTitleString_; }
    const std::string& getEfficiencyValueString() const { return efficiencyValueString_; }
    const std::shared_ptr<LabelButtonManager>& getGotoButtonManager() const { return gotoButtonManager_; }
    /// Server milliseconds; 0 or less for a place that is not held.
    int64_t getReleaseAt() const { return releaseAt_; }

    /// Opens the altar of the camp, when the city has it.
    void enterIntoActivity();
    /// Goes to the map at the other player's city.
    void attackAggressor();
    /// Goes to the map at the camp.
    void gotoCamp();

private:
    void initializeStaticData();
    void refreshCraftingObjectData();
    std::string localized(int64_t textId) const;

    std::shared_ptr<Model> model_;
    std::shared_ptr<ExternalService> externalService_;
    // Shared with whoever made the manager, and read again on each press, so the map opens at the
    // coordinates that the wrapper holds at that moment.
    std::shared_ptr<CampStructWrapper> wrapper_;
    std::string titleString_;
    std::string ownershipTitleString_;
    // Null until the first refresh and replaced by each one, as are the other panel and button
    // managers below.
    std::shared_ptr<TimePanelManager> ownershipTimePanelManager_;
    bool active_ = false;
    std::string inactivityString_;
    // Set for resources and cleared for items and units; it also selects the scale of the object's
    // picture.
    bool objectBackgroundSpriteVisible_ = false;
    std::string objectSpriteName_;
    std::string objectCountString_;
    bool spotSpriteVisible_ = false;
    bool activityCompleted_ = false;
    std::string activityTitleTimeString_;
    std::shared_ptr<TimePanelManager> activityTimePanelManager_;
    std::string activityCompleteString_;
    std::shared_ptr<LabelButtonManager> enterButtonManager_;
    bool besiegementLayerVisible_ = false;
    std::string besiegementTitleString_;
    std::shared_ptr<AvatarPanelManager> besiegementAvatarPanelManager_;
    std::string besiegementNicknameString_;
    std::string besiegementLevelString_;
    std::shared_ptr<LabelButtonManager> attackButtonManager_;
    std::string targetCoordinatesString_;
    std::string efficiencyTitleString_;
    std::string efficiencyValueString_;
    std::shared_ptr<LabelButtonManager> gotoButtonManager_;
    // A value above 0 is the row's test for a held camp: otherwise the altar and attack buttons
    // and the ownership countdown are hidden.
    int64_t releaseAt_ = 0;
};

/// The row of a held camp or a spotted place, drawn when the table binds it.
class CampCaptureCell : public ManageableView<CampCaptureCellManager>,
                        public CampCaptureCellManagerObserver,
                        public engine::TableCell,
                        public engine::LayoutOwner {
public:
    static constexpr char kLayout[] = "CampCaptureCell";

private:
    static constexpr float kInactivityWidth = 120;
    // Applies only to a picture over the background: one 100 units wide is drawn 74 wide, so the
    // background can show around it.
    static constexpr float kObjectOverBackgroundScale = 0.74f;

    // The order matters: bind fills the fields below, onLayoutLoaded sets what is the same for
    // each row, and processManagerAssignment draws one manager and runs again for another.
    void bind(engine::Binder& layout) override;
    void onLayoutLoaded() override;
    void processManagerAssignment() override;

    engine::Ref<engine::Label> titleLabel_;
    engine::Ref<engine::Label> ownershipTitleLabel_;
    engine::Ref<TimePanel> ownershipTimePanel_;
    // After an assignment exactly one of this layer and activityLayer_ is visible.
    engine::Ref<engine::Node> inactivityLayer_;
    engine::Ref<engine::Label> inactivityLabel_;
    engine::Ref<engine::Node> activityLayer_;
    engine::Ref<engine::Sprite> objectBackgroundSprite_;
    engine::Ref<engine::Sprite> objectSprite_;
    engine::Ref<engine::Label> objectCountLabel_;
    engine::Ref<engine::Sprite> spotSprite_;
    engine::Ref<engine::Label> activityTimeTitleLabel_;
    engine::Ref<TimePanel> activityTimePanel_;
    engine::Ref<engine::Label> activityCompleteLabel_;
    engine::Ref<LabelButton> enterButton_;
    engine::Ref<engine::Node> besiegementLayer_;
    engine::Ref<engine::Label> besiegementTitleLabel_;
    engine::Ref<AvatarPanel> besiegementAvatarPanel_;
    engine::Ref<engine::Label> besiegementNicknameLabel_;
    engine::Ref<engine::Label> besiegementLevelLabel_;
    engine::Ref<LabelButton> attackButton_;
    engine::Ref<engine::Label> targetCoordinatesLabel_;
    engine::Ref<engine::Label> efficiencyTitleLabel_;
    engine::Ref<engine::Label> efficiencyValueLabel_;
    engine::Ref<LabelButton> gotoButton_;
};
