/*
 * Shows one camp or expedition spot as a table row. updateView redraws what depends on the model's
 * state, and updateTime then refreshes the countdowns and some visibility as time passes, so it
 * counts on updateView having run for the same model. Both return at once when there is no model.
 * A row whose release time has passed does not remove itself; it only raises needRemove_. The
 * press handlers read the model again at the moment of the press.
 */
#include "screens/army/centre/KingdomBarCamp.h"

#include "engine/action/Actions.h"
#include "engine/control/Button.h"
#include "engine/control/Control.h"
#include "engine/render/Sprite.h"
#include "engine/text/Label.h"
#include "logic/content/ContentManager.h"
#include "logic/core/FormatText.h"
#include "logic/core/Formats.h"
#include "logic/core/Numbers.h"
#include "logic/model/Client.h"
#include "logic/model/ProcessCenter.h"
#include "logic/model/inventory/InventoryModel.h"
#include "logic/rules/LocString.h"
#include "logic/rules/StaticData.h"
#include "screens/inventory/InventoryCell.h"
#include "screens/inventory/InventoryInfoView.h"
#include "screens/player/UserPopupMenuView.h"
#include "ui/layout/LayoutHelper.h"
#include "ui/widget/Fonts.h"
#include "ui/widget/badge/UserDataView.h"

namespace {

constexpr TextId kAltarText{262827};
constexpr TextId kGotoText{1066266};
constexpr TextId kEffectText{40147406};
constexpr TextId kCraftRemainText{125843};
constexpr TextId kAttackText{10632};
constexpr TextId kCraftDoneText{1066299};
constexpr TextId kCampVampireText{40159489};
constexpr TextId kSpotVampireText{40159486};
constexpr TextId kIdleText{40147409};
constexpr TextId kReleaseText{40147403};

}  // namespace

KingdomBarCamp* KingdomBarCamp::createFromLayout() {
    return loadLayout<KingdomBarCamp>("cellKingdomCamp");
}

// Defaulted here, where the included widget types are complete, so that members can be destroyed
// properly.
KingdomBarCamp::~KingdomBarCamp() = default;

// The strings are keys in the layout and need not match the C++ names: "onGoto", for one, leads to
// onGotoClick.
void KingdomBarCamp::bind(engine::Binder& layout) {
    layout.member("buttonEdit", buttonEdit_);
    layout.member("labelCoordinates", labelCoordinates_);
    layout.member("labelTitle", labelTitle_);
    layout.member("labelRelease", labelRelease_);
    layout.member("resourceCount", resourceCount_);
    layout.member("resourceBackground", resourceBackground_);
    layout.member("buttonGoto", buttonGoto_);
    layout.member("labelEffectHead", labelEffectHead_);
    layout.member("labelEffectValue", labelEffectValue_);
    layout.member("labelRemainHead", labelRemainHead_);
    layout.member("userData", userData_);
    layout.member("buttonAttack", buttonAttack_);
    layout.member("iconSpot", iconSpot_);
    layout.member("craftTimeLayer", craftTimeLayer_);
    layout.member("craftDoneLabel", craftDoneLabel_);
    layout.member("hourglassSprite", hourglassSprite_);
    layout.member("labelRemainTime", labelRemainTime_);
    layout.member("flagSpriteRed", flagSpriteRed_);
    layout.member("flagSpriteGold", flagSpriteGold_);
    layout.member("resPictureLayer", resPictureLayer_);
    layout.member("labelSpotedHead", labelSpotedHead_);
    layout.member("buttonUserSiege", buttonUserSiege_);
    layout.selector("onEdit", &KingdomBarCamp::onEditClick);
    layout.selector("onGoto", &KingdomBarCamp::onGotoClick);
    layout.selector("onAttack", &KingdomBarCamp::onAttackClick);
    layout.selector("onButtonUserSiegePress", &KingdomBarCamp::onButtonUserSiegePress);
}

void KingdomBarCamp::onLayoutLoaded() {
    // Made once per row and reused for each press on the user area.
    popupMenu_ = engine::create<UserPopupMenuView>();
    buttonEdit_->setTouchPriority(kButtonPriority);
    buttonEdit_->setTitleFont(fonts::kLargeShadow);
    buttonEdit_->setTitle(locString(kAltarText));
    buttonGoto_->setTitleFont(fonts::kLargeShadow);
    buttonGoto_->setTitle(locString(kGotoText));
    buttonGoto_->setTouchPriority(kButtonPriority);
    buttonAttack_->setTitle(locString(kAttackText));
    buttonAttack_->setTouchPriority(kButtonPriority);
    buttonUserSiege_->setTouchPriority(kSiegeButtonPriority);
    labelEffectHead_->setText(locString(kEffectText));
    labelRemainHead_->setText(locString(kCraftRemainText));
    craftDoneLabel_->setText(locString(kCraftDoneText));
    // A starting text only; updateView picks the camp or spot wording each time it draws a model.
    labelSpotedHead_->setText(locString(kCampVampireText));
}

void KingdomBarCamp::updateView() {
    if (!model_) {
        return;
    }
    const CampStructWrapper& camp = *model_;
    const bool spot = camp.getType() == CampStructWrapper::SPOT;
    labelTitle_->setText(camp.getTitle());
    // The code below adds a new picture as a child, so the one from the last run has to go first
    // or they would pile up.
    resPictureLayer_->removeAllChildren();
    // Pads to four digits: 7 and 123 give "x: 0007 y: 0123". Longer numbers are not cut.
    labelCoordinates_->setText(formatText("x: %04d y: %04d", camp.getX(), camp.getY()));

    if (camp.hasProdusing()) {
        showProduct();
        if (!spot && camp.hasAltar()) {
            // A finish time equal to the current time counts as done, which agrees with the test
            // in updateTime.
            const bool crafting = ProcessCenter::now() < camp.getCraftFinishAt();
            craftTimeLayer_->setVisible(crafting);
            craftDoneLabel_->setVisible(!crafting);
            // Repeated updates would otherwise start a second endless animation on top of the
            // first.
            hourglassSprite_->stopAllActions();
            if (crafting) {
                // One round lasts 1.1 seconds: a 0.7 second rest, then two turns of 0.2 seconds
                // each. The last step takes no time and sets the angle back to 0, so the next
                // round starts from the same position.
                hourglassSprite_->runAction(engine::action::repeatForever(
                    engine::action::sequence({engine::action::delay(0.7F), engine::action::rotateTo(0.2F, 180),
                                              engine::action::rotateTo(0.2F, 359), engine::action::rotateTo(0, 0)})));
            }
        }
    } else {
        // If the sprite is missing, only the picture is left out; the idle text below is still
        // set.
        if (engine::Sprite* idle = ContentManager::current().sprite("ico_camp_zzz.png")) {
            // Puts the point a fifth of the way along the picture's height at the centre of the
            // area: of a height of 50, 10 lies on one side and 40 on the other.
            idle->setAnchor({0.5F, 0.2F});
            idle->setPosition({resPictureLayer_->contentSize().width / 2, resPictureLayer_->contentSize().height / 2});
            resPictureLayer_->addChild(idle);
        }
        // Alignment, anchor and position are set together because showProduct sets all three for
        // right-aligned text, and a row may pass from one case to the other.
        resourceCount_->setAlignment(engine::TextAlign::Center);
        resourceCount_->setText(locString(kIdleText));
        resourceCount_->setAnchor({0.5F, 0});
        resourceCount_->setPosition({resourceCount_->parent()->contentSize().width / 2, 0});
        labelRemainHead_->setVisible(false);
        craftTimeLayer_->setVisible(false);
        craftDoneLabel_->setVisible(false);
    }
    // Comes after the production block so that it has the last word: a spot shows no edit button
    // and no craft status, whatever was set above.
    if (spot) {
        buttonEdit_->setVisible(false);
        craftTimeLayer_->setVisible(false);
        craftDoneLabel_->setVisible(false);
        labelRemainHead_->setVisible(false);
    }
    labelEffectValue_->setText(formatText("%i%%", camp.getEffectively()));

    if (camp.hasUser()) {
        userData_->setSud(camp.getUser());
        // The player's own camp shows neither the attack button nor the user badge, but the
        // heading stays visible.
        const bool self = camp.getUser().id() == Client::sharedInstance()->getUser().id();
        buttonAttack_->setVisible(!self);
        userData_->setVisible(!self);
        iconSpot_->setVisible(!spot);
        labelSpotedHead_->setVisible(true);
    } else {
        userData_->setVisible(false);
        buttonAttack_->setVisible(false);
        iconSpot_->setVisible(false);
        labelSpotedHead_->setVisible(false);
    }
    // Makes the press area as large as the user badge. It follows setSud so that any change in the
    // badge's size is taken in.
    buttonUserSiege_->setPreferredSize(userData_->contentSize());

    flagSpriteGold_->setVisible(!spot);
    flagSpriteRed_->setVisible(spot);
    // Has to follow the user block, which turns the attack button on for another player's spot;
    // here it is turned off again.
    if (spot) {
        buttonAttack_->setVisible(false);
        labelRelease_->setVisible(false);
        labelSpotedHead_->setText(locString(kSpotVampireText));
    } else {
        labelSpotedHead_->setText(locString(kCampVampireText));
    }
}

// Needs a model, which updateView has checked. It also relies on the picture layer having been
// emptied.
void KingdomBarCamp::showProduct() {
    const go::CraftReceipt* recipe =
        StaticData::find(StaticData::current().getCraftReceiptMap(), model_->getActiveReceiptId());
    // An unknown recipe id leaves the row with an empty count and no picture.
    if (!recipe) {
        resourceCount_->setText("");
        return;
    }
    const std::string picture = recipe->baseresourcename() + ".png";
    switch (recipe->type()) {
    case cm::OT_RESOURCE:
        if (engine::Sprite* sprite = ContentManager::current().sprite(picture)) {
            const engine::Size area = resPictureLayer_->contentSize();
            // Guards the division against an empty sprite. The scale follows the width alone: a
            // sprite 120 wide in an area 60 wide gets 0.5, and its height shrinks by the same
            // factor.
            if (sprite->contentSize().width > 0) {
                sprite->setScale(area.width / sprite->contentSize().width);
            }
            sprite->setPosition({area.width / 2, area.height / 2});
            resPictureLayer_->addChild(sprite);
        }
        break;
    case cm::OT_ITEM: {
        InventoryCell* cell = InventoryCell::Load();
        cell->setTouchPriority(kItemPriority);
        cell->setModel(InventoryModel::create(recipe->spec(), static_cast<int>(recipe->count())), false);
        cell->addTargetWithActionForControlEvents({this, &KingdomBarCamp::onItemPress},
                                                  engine::Control::kTouchUpInside);
        cell->setPosition({-4, -6});
        resPictureLayer_->addChild(cell);
        resourceBackground_->setVisible(false);
        // The label still receives its text after the switch, but stays hidden for items.
        resourceCount_->setVisible(false);
        break;
    }
    case cm::OT_UNIT:
        // A unit's picture replaces the background's frame and adds no child to the picture layer.
        if (engine::SpriteFrame* frame = ContentManager::current().spriteFrame(picture)) {
            resourceBackground_->setFrame(frame);
        }
        break;
    default:
        break;
    }
    // Undoes the centred placing of the idle text: an anchor of 1 at the parent's full width makes
    // the number end at the right edge.
    resourceCount_->setAlignment(engine::TextAlign::Right);
    resourceCount_->setAnchor({1, 0});
    resourceCount_->setPosition({resourceCount_->parent()->contentSize().width, 0});
    resourceCount_->setText(GraphicUtils::makeMoneyFormatString(recipe->count(), " ", 3));
}

void KingdomBarCamp::updateTime(int64_t nowMs) {
    if (!model_) {
        return;
    }
    const int64_t release = model_->getReleaseAt();
    // Zero or less means that there is no release time, so there is nothing to count down.
    if (release < 1) {
        labelRelease_->setVisible(false);
    } else if (saturatedDifference(release, nowMs) < 1) {
        // Reached once no full millisecond is left: with release and now both at 10000 the
        // difference is 0. The label keeps its last text.
        needRemove_ = true;
    } else {
        std::string heading = locString(kReleaseText);
        // Trims trailing spaces so that exactly one stands before the time, whether the text ends
        // in none or in several. The check for empty comes first because back() must not be called
        // on an empty string.
        while (!heading.empty() && heading.back() == ' ') {
            heading.pop_back();
        }
        labelRelease_->setText(heading + " " +
                               GraphicUtils::makeTimeFormatString(saturatedDifference(release, nowMs), true, 2, false));
    }
    const int64_t finish = model_->getCraftFinishAt();
    // Only a negative finish time means no craft. Unlike the release time, 0 falls through to the
    // next branch and, being long past, counts as finished.
    if (finish < 0) {
        craftTimeLayer_->setVisible(false);
        labelRemainHead_->setVisible(false);
    } else if (saturatedDifference(finish, nowMs) < 1) {
        craftTimeLayer_->setVisible(false);
        // Spots are left out here too, so a tick does not bring back the label that updateView hid
        // for them.
        if (model_->hasProdusing() && model_->getType() == CampStructWrapper::CAMP) {
            craftDoneLabel_->setVisible(true);
        }
    } else {
        // Only the text changes here; whether the layer is visible was settled by updateView.
        labelRemainTime_->setText(
            GraphicUtils::makeTimeFormatString(saturatedDifference(finish, nowMs), true, 2, false));
    }
}

void KingdomBarCamp::onItemPress() {
    // The recipe is looked up at press time, so the window matches the model's current recipe. No
    // model or an unknown recipe opens nothing.
    const go::CraftReceipt* recipe =
        model_ ? StaticData::find(StaticData::current().getCraftReceiptMap(), model_->getActiveReceiptId()) : nullptr;
    if (recipe) {
        InventoryInfoView::Load()->setModel(InventoryModel::create(recipe->spec(), static_cast<int>(recipe->count())));
    }
}

void KingdomBarCamp::onButtonUserSiegePress() {
    // updateView resizes this button but does not hide it when there is no user, so the check has
    // to be made here.
    if (model_ && model_->hasUser()) {
        // Converts the button's origin to world coordinates, so the menu gets the place where the
        // row stands now, even after scrolling.
        popupMenu_->updateEditMenu(kMenuPriority, model_->getUser(), buttonUserSiege_->toWorld({0, 0}), true, true);
    }
}
