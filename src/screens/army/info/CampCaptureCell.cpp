/*
 * Turns one camp or spotted place into the texts, time panels and buttons of a table row, and
 * draws them. The manager's refresh reads the wrapper, the server time and the craft receipts and
 * leaves the results in its fields; processManagerAssignment then copies those into the nodes that
 * bind has tied to the layout. So refresh has to run before a cell gets the manager, because the
 * panel and button managers don't exist until then. Presses go the other way, from the button
 * managers to enterIntoActivity, attackAggressor and gotoCamp.
 */
#include "screens/army/info/CampCaptureCell.h"

#include "engine/render/Sprite.h"
#include "engine/text/Label.h"
#include "logic/core/FormatText.h"
#include "logic/core/Formats.h"
#include "logic/model/Client.h"
#include "logic/model/army/CampStructWrapper.h"
#include "logic/model/city/City.h"
#include "logic/model/game/LocaleModel.h"
#include "logic/model/game/Model.h"
#include "logic/model/game/TimeModel.h"
#include "logic/model/inventory/InventoryModel.h"
#include "logic/rules/StaticData.h"
#include "screens/altar/AltarView.h"
#include "screens/startup/LoadingView.h"
#include "ui/window/button/LabelButton.h"
#include "ui/window/image/AvatarPanel.h"
#include "ui/window/indicator/TimePanel.h"

namespace {

constexpr TextId kOwnershipTitle{40147403};  // "Held for: "
constexpr TextId kInactivity{40147409};      // "Nothing is made"
constexpr TextId kActivityTitle{125843};     // "Ends in"
constexpr TextId kActivityComplete{1066299};
constexpr TextId kEnter{262827};
constexpr TextId kBesiegedBy{40159489};
constexpr TextId kOwner{40159486};
constexpr TextId kAttack{10632};
constexpr TextId kEfficiencyTitle{40147406};
constexpr TextId kGoTo{1066266};

}  // namespace

// The button managers can't be made here, because shared_from_this works only once a shared_ptr
// owns the object. The wrapper must not be null, as refresh dereferences it untested.
CampCaptureCellManager::CampCaptureCellManager(const std::shared_ptr<Model>& model,
                                               const std::shared_ptr<ExternalService>& externalService,
                                               std::shared_ptr<CampStructWrapper> wrapper)
    : model_(model), externalService_(externalService), wrapper_(std::move(wrapper)) {}

std::string CampCaptureCellManager::localized(int64_t textId) const {
    return model_->getLocaleModel()->getLocalizedString(textId);
}

// Called on each refresh, so the panel and button managers are replaced every time, and a cell has
// to be assigned the manager again to get the new ones.
void CampCaptureCellManager::initializeStaticData() {
    ownershipTitleString_ = localized(kOwnershipTitle.value);
    ownershipTimePanelManager_ = std::make_shared<TimePanelManager>(model_);
    inactivityString_ = localized(kInactivity.value);
    activityTitleTimeString_ = localized(kActivityTitle.value);
    activityCompleteString_ = localized(kActivityComplete.value);
    activityTimePanelManager_ = std::make_shared<TimePanelManager>(model_);
    const auto self = shared_from_this();
    enterButtonManager_ = std::make_shared<LabelButtonManager>(
        model_, LabelButtonColor::BLUE, kEnter, WeakFunction::create(self, &CampCaptureCellManager::enterIntoActivity));
    // Only a starting value: refresh picks between this text and kOwner once it has read the
    // camp's state.
    besiegementTitleString_ = localized(kBesiegedBy.value);
    besiegementAvatarPanelManager_ = std::make_shared<AvatarPanelManager>(externalService_);
    attackButtonManager_ = std::make_shared<LabelButtonManager>(
        model_, LabelButtonColor::BLUE, kAttack, WeakFunction::create(self, &CampCaptureCellManager::attackAggressor));
    efficiencyTitleString_ = localized(kEfficiencyTitle.value);
    gotoButtonManager_ = std::make_shared<LabelButtonManager>(
        model_, LabelButtonColor::GREEN, kGoTo, WeakFunction::create(self, &CampCaptureCellManager::gotoCamp));
}

void CampCaptureCellManager::refresh() {
    // Has to come first, as the lines below call into the time and avatar panel managers that it
    // makes.
    initializeStaticData();
    const CampStructWrapper& camp = *wrapper_;
    titleString_ = camp.getTitle();
    ownershipTimePanelManager_->setTargetServerTime(camp.getReleaseAt());
    active_ = camp.hasProdusing();
    // For an idle camp the object fields aren't computed, and the cell doesn't read them while
    // active_ is false.
    if (active_) {
        refreshCraftingObjectData();
    }
    const int64_t now = model_->getTimeModel()->getServerTime();
    // The finish moment itself counts as complete: with a finish at 5000, a server time of 4999
    // still counts down and 5000 doesn't. An idle camp is compared too, but the cell ignores the
    // result.
    activityCompleted_ = now >= camp.getCraftFinishAt();
    if (!activityCompleted_) {
        activityTimePanelManager_->setTargetServerTime(camp.getCraftFinishAt());
    }
    besiegementLayerVisible_ = camp.hasUser();
    if (besiegementLayerVisible_) {
        const cm::ShortUserData& user = camp.getUser();
        besiegementAvatarPanelManager_->setAvatarUrl(user.avatarurl());
        besiegementLevelString_ = std::to_string(user.thlevel());
        besiegementNicknameString_ = user.nickname();
    }
    // Each coordinate is padded with zeros to four characters: 7 and 123 give "x: 0007 y: 0123".
    targetCoordinatesString_ = formatText("x: %04d y: %04d", camp.getX(), camp.getY());
    efficiencyValueString_ = formatText("%d%%", camp.getEffectively());
    releaseAt_ = camp.getReleaseAt();
    // Both conditions are needed. With a vampire and a release time of 9000 the sprite shows and
    // the title is kBesiegedBy; with a release time of 0 the sprite is hidden and the title is
    // kOwner.
    spotSpriteVisible_ = camp.hasVampire() && releaseAt_ > 0;
    besiegementTitleString_ = localized((spotSpriteVisible_ ? kBesiegedBy : kOwner).value);
}

void CampCaptureCellManager::refreshCraftingObjectData() {
    const go::CraftReceipt* receipt =
        StaticData::find(StaticData::current().getCraftReceiptMap(), wrapper_->getActiveReceiptId());
    if (!receipt) {
        return;
    }
    switch (receipt->type()) {
    case cm::OT_RESOURCE:
        // The file is named after the resource, so a base name of wood gives wood.png. Resources
        // are the one kind drawn over the background sprite, which also makes the cell shrink the
        // picture.
        objectSpriteName_ = formatText("%s.png", receipt->baseresourcename());
        objectBackgroundSpriteVisible_ = true;
        break;
    case cm::OT_ITEM: {
        const engine::Ref<InventoryModel> item =
            InventoryModel::create(receipt->spec(), static_cast<int>(receipt->count()));
        objectSpriteName_ = item->getSpriteNameBig();
        objectBackgroundSpriteVisible_ = false;
        break;
    }
    case cm::OT_UNIT:
        objectSpriteName_ = formatText("%s.png", receipt->baseresourcename());
        objectBackgroundSpriteVisible_ = false;
        break;
    default:
        break;
    }
    objectCountString_ = GraphicUtils::makeMoneyFormatString(receipt->count(), " ", 3);
}

// Finds the altar by its id among the buildings of the current city and passes the camp's tower id
// on to the window. If either lookup fails, the press does nothing.
void CampCaptureCellManager::enterIntoActivity() {
    if (!wrapper_->hasAltar()) {
        return;
    }
    const int altarId = static_cast<int>(wrapper_->getAltar().id());
    if (Building* altar = Client::sharedInstance()->getCurCity()->getBuildingByID(altarId)) {
        AltarView::openWindow(altar, nullptr, wrapper_->getTowerId(), 0);
    }
}

// Only moves to the map; no attack is started here. The coordinates are the vampire's, while
// gotoCamp uses the camp's own.
void CampCaptureCellManager::attackAggressor() {
    LoadingView::showMapAt(wrapper_->getVampireX(), wrapper_->getVampireY());
}

void CampCaptureCellManager::gotoCamp() {
    LoadingView::showMapAt(wrapper_->getX(), wrapper_->getY());
}

// Each name has to match a member of the layout. The two methods below use these fields without a
// null test, so bind has to come before them.
void CampCaptureCell::bind(engine::Binder& layout) {
    layout.member("titleLabel", titleLabel_);
    layout.member("ownershipTitleLabel", ownershipTitleLabel_);
    layout.member("ownershipTimePanel", ownershipTimePanel_);
    layout.member("inactivityLayer", inactivityLayer_);
    layout.member("inactivityLabel", inactivityLabel_);
    layout.member("activityLayer", activityLayer_);
    layout.member("objectBackgroundSprite", objectBackgroundSprite_);
    layout.member("objectSprite", objectSprite_);
    layout.member("objectCountLabel", objectCountLabel_);
    layout.member("spotSprite", spotSprite_);
    layout.member("activityTimeTitleLabel", activityTimeTitleLabel_);
    layout.member("activityTimePanel", activityTimePanel_);
    layout.member("activityCompleteLabel", activityCompleteLabel_);
    layout.member("enterButton", enterButton_);
    layout.member("besiegementLayer", besiegementLayer_);
    layout.member("besiegementTitleLabel", besiegementTitleLabel_);
    layout.member("besiegementAvatarPanel", besiegementAvatarPanel_);
    layout.member("besiegementNicknameLabel", besiegementNicknameLabel_);
    layout.member("besiegementLevelLabel", besiegementLevelLabel_);
    layout.member("attackButton", attackButton_);
    layout.member("targetCoordinatesLabel", targetCoordinatesLabel_);
    layout.member("efficiencyTitleLabel", efficiencyTitleLabel_);
    layout.member("efficiencyValueLabel", efficiencyValueLabel_);
    layout.member("gotoButton", gotoButton_);
}

void CampCaptureCell::onLayoutLoaded() {
    inactivityLabel_->setWrapWidth(kInactivityWidth);
    inactivityLabel_->setAlignment(engine::TextAlign::Center);
}

// Visibility is set both ways for the parts that depend on the row, so a cell given another
// manager doesn't keep showing layers of the earlier one.
void CampCaptureCell::processManagerAssignment() {
    const CampCaptureCellManager& row = *manager_;
    titleLabel_->setText(row.getTitleString());
    ownershipTitleLabel_->setText(row.getOwnershipTitleString());
    ownershipTimePanel_->setManager(row.getOwnershipTimePanelManager());

    inactivityLayer_->setVisible(!row.isActive());
    activityLayer_->setVisible(row.isActive());
    if (row.isActive()) {
        objectBackgroundSprite_->setVisible(row.isObjectBackgroundSpriteVisible());
        if (engine::SpriteFrame* frame = graphics_.getSpriteFrame(row.getObjectSpriteName())) {
            objectSprite_->setFrame(frame);
        }
        // Over the background the picture shrinks to 0.74. The scale is set in the other case too,
        // since the sprite may still carry the one from an earlier row.
        objectSprite_->setScale(row.isObjectBackgroundSpriteVisible() ? kObjectOverBackgroundScale : 1.0f);
        objectCountLabel_->setText(row.getObjectCountString());
        // The completed text and the countdown exclude each other. After completion refresh gives
        // the time panel manager no target, so it isn't attached to the panel then.
        activityTimeTitleLabel_->setVisible(!row.isActivityCompleted());
        activityTimePanel_->setVisible(!row.isActivityCompleted());
        activityCompleteLabel_->setVisible(row.isActivityCompleted());
        if (row.isActivityCompleted()) {
            activityCompleteLabel_->setText(row.getActivityCompleteString());
        } else {
            activityTimeTitleLabel_->setText(row.getActivityTitleTimeString());
            activityTimePanel_->setManager(row.getActivityTimePanelManager());
        }
    } else {
        inactivityLabel_->setText(row.getInactivityString());
    }

    enterButton_->setManager(row.getEnterButtonManager());
    // A spotted place has a release time of 0 or less, and so shows neither the altar button nor
    // the ownership countdown.
    const bool held = row.getReleaseAt() > 0;
    enterButton_->setVisible(held);
    ownershipTimePanel_->setVisible(held);
    ownershipTitleLabel_->setVisible(held);

    besiegementLayer_->setVisible(row.isBesiegementLayerVisible());
    if (row.isBesiegementLayerVisible()) {
        besiegementTitleLabel_->setText(row.getBesiegementTitleString());
        besiegementAvatarPanel_->setManager(row.getBesiegementAvatarPanelManager());
        besiegementNicknameLabel_->setText(row.getBesiegementNicknameString());
        besiegementLevelLabel_->setText(row.getBesiegementLevelString());
        attackButton_->setManager(row.getAttackButtonManager());
        // The layer also names the owner of a spotted place, and there the button stays hidden.
        attackButton_->setVisible(held);
    }

    targetCoordinatesLabel_->setText(row.getTargetCoordinatesString());
    efficiencyTitleLabel_->setText(row.getEfficiencyTitleString());
    efficiencyValueLabel_->setText(row.getEfficiencyValueString());
    gotoButton_->setManager(row.getGotoButtonManager());
    spotSprite_->setVisible(row.isSpotSpriteVisible());
}
