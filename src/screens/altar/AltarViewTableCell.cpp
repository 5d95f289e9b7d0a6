/*
 * Draws one recipe of the altar table and lets the player choose how many to craft at once.
 * setReceipt starts a recipe with a batch of one, updateView works out time, cost, restrictions
 * and picture from it, and swithTo then shows the parts that belong to the waiting, running or
 * finished state. updateView must run before swithTo, which relies on the restriction flag and
 * label visibility that it leaves behind. Presses go on to the AltarView, which holds the handlers
 * that act on them.
 */
#include "screens/altar/AltarViewTableCell.h"

#include <algorithm>

#include "engine/action/Actions.h"
#include "engine/control/Button.h"
#include "engine/render/Sprite.h"
#include "engine/text/Label.h"
#include "logic/content/ContentManager.h"
#include "logic/core/FormatText.h"
#include "logic/core/Formats.h"
#include "logic/core/Logger.h"
#include "logic/core/StringUtils.h"
#include "logic/model/Client.h"
#include "logic/model/army/Unit.h"
#include "logic/model/city/Building.h"
#include "logic/model/city/City.h"
#include "logic/model/inventory/Inventory.h"
#include "logic/model/inventory/InventoryModel.h"
#include "logic/platform/Settings.h"
#include "logic/ports/Popups.h"
#include "logic/rules/LocString.h"
#include "logic/rules/RestrictParser.h"
#include "logic/rules/StaticData.h"
#include "screens/altar/AltarView.h"
#include "screens/army/UnitInfoView.h"
#include "screens/building/description/BuildingDescriptionView.h"
#include "screens/city/building/CityBuildingView.h"
#include "screens/city/grid/AnimationLayer.h"
#include "screens/inventory/InventoryCell.h"
#include "screens/shop/ShopInfoView.h"
#include "ui/layout/LayoutHelper.h"
#include "ui/widget/Fonts.h"
#include "ui/widget/GraphicUtils.h"
#include "ui/widget/GridGroupLayer.h"
#include "ui/widget/Metrics.h"
#include "ui/widget/alert/AlertBoxView.h"
#include "ui/widget/text/TextColors.h"
#include "ui/widget/text/ValueLineCreator.h"

namespace {

constexpr TextId kRequiredHead{20073008};
constexpr TextId kCraftText{672276};
constexpr TextId kSpeedUpText{11007};
constexpr TextId kCollectText{11030};
constexpr TextId kBuiltOfLimit{23605};
constexpr engine::Color kRed{255, 0, 0};
constexpr const char* kProductBack = "back_new_info.png";
// held reads this resource from the user's diamonds; other resources come from the current city.
constexpr int64_t kDiamondResource = 1;
constexpr int kConfirmTag = 1;
constexpr int kInfoPriority = kFirstTouchPriority + 79;
constexpr float kRestrictionShare = 0.8f;
constexpr float kTurnPause = 0.3f;
constexpr float kTurnTime = 0.4f;
constexpr int kPictureZ = 10;

std::string titleOf(int64_t id) {
    return id == 0 ? std::string() : locString(TextId{id});
}

// Stops at the first stack of the type, unlike allItemsCount: stacks of 3 and 5 give 3 here and 8
// there. It serves the product's display, while requirements are checked against the sum.
int64_t firstItemCount(int64_t itemTypeId) {
    for (const auto& [id, item] : Client::sharedInstance()->getInventory()->getItems()) {
        if (item->getTypeId() == itemTypeId) {
            return item->getCount();
        }
    }
    return 0;
}

int64_t allItemsCount(int64_t itemTypeId) {
    int64_t count = 0;
    for (const auto& [id, item] : Client::sharedInstance()->getInventory()->getItems()) {
        if (item->getTypeId() == itemTypeId) {
            count += item->getCount();
        }
    }
    return count;
}

// A unit type that the city doesn't have gives null, which counts as 0.
int64_t unitCount(int64_t unitTypeId) {
    const mclient::Unit* unit = Client::sharedInstance()->getCurCity()->UnitByID(unitTypeId);
    return unit ? unit->getCount() : 0;
}

/// What the player has of a required object.
int64_t held(const cm::GameObject& object) {
    Client* client = Client::sharedInstance();
    switch (object.type()) {
    case cm::OT_RESOURCE:
        return object.spec() == kDiamondResource
                   ? client->getUser().diamonds()
                   : client->getCurCity()->getCurrentAmount(cm::OT_RESOURCE, static_cast<cm::Resource>(object.spec()));
    case cm::OT_ITEM:
        return allItemsCount(object.spec());
    case cm::OT_UNIT:
        return unitCount(object.spec());
    default:
        return 0;
    }
}

}  // namespace

AltarViewTableCell* AltarViewTableCell::Load() {
    return loadLayout<AltarViewTableCell>("AltarViewTableCell");
}

// May be null, so the press handlers check it before use.
AltarView* AltarViewTableCell::getAltarDelegate() const {
    return altarDelegate_.get();
}

void AltarViewTableCell::setAltarDelegate(AltarView* delegate) {
    altarDelegate_ = delegate;
}

// onLayoutLoaded uses these members at once, so each must be bound by then.
void AltarViewTableCell::bind(engine::Binder& layout) {
    layout.member("nameHeadLabel", nameHeadLabel_);
    layout.member("resPriceLayer", resPriceLayer_);
    layout.member("priseHead", priseHead_);
    layout.member("restrictionString", restrictionString_);
    layout.member("globalPriceLayer", globalPriceLayer_);
    layout.member("timeLabel", timeLabel_);
    layout.member("objectPositionNode", objectPositionNode_);
    layout.member("craftButton", craftButton_);
    layout.member("globalTimeLayer", globalTimeLayer_);
    layout.member("globalObjectLayer", globalObjectLayer_);
    layout.member("objCountLayer", objCountLayer_);
    layout.member("doneSprite", doneSprite_);
    layout.member("speedUpButton", speedUpButton_);
    layout.member("collectButton", collectButton_);
    layout.member("remHourglass", remHourglass_);
    layout.member("remTimeLayer", remTimeLayer_);
    layout.member("remTimeLabel", remTimeLabel_);
    layout.member("infoButton", infoButton_);
    layout.member("layerPicture", layerPicture_);
    layout.member("btCountString", btCountString_);
    layout.member("objCountLabel", objCountLabel_);
    layout.member("counterLayer", counterLayer_);
    layout.member("minusButton", minusButton_);
    layout.member("plusButton", plusButton_);
    layout.member("countLabel", countLabel_);
    layout.member("gridGroupLayer", gridGroupLayer_);
    layout.selector("onCraftButtonPress", &AltarViewTableCell::onCraftButtonPress);
    layout.selector("onSpeedUpButtonPress", &AltarViewTableCell::onSpeedUpButtonPress);
    layout.selector("onCollectButtonPress", &AltarViewTableCell::onCollectButtonPress);
    layout.selector("onInfoButtonPress", &AltarViewTableCell::onInfoButtonPress);
    layout.selector("onMinusButtonPress", &AltarViewTableCell::onMinusButtonPress);
    layout.selector("onPlusButtonPress", &AltarViewTableCell::onPlusButtonPress);
}

void AltarViewTableCell::onLayoutLoaded() {
    for (engine::Button* button : {infoButton_, minusButton_, plusButton_}) {
        button->setTouchPriority(kTouchPriority);
    }
    // The text wraps at 80 percent of the cell's width: a cell 360 wide gives lines of up to 288.
    restrictionString_->setWrapWidth(kRestrictionShare * contentSize().width);
    restrictionString_->setAlignment(engine::TextAlign::Center);
    GraphicUtils::initButton(craftButton_, kCraftText, kFirstTouchPriority);
    GraphicUtils::initButton(speedUpButton_, kSpeedUpText, kFirstTouchPriority);
    GraphicUtils::initButton(collectButton_, kCollectText, kFirstTouchPriority);
    // Light titles, as on the other green, blue and gold buttons.
    for (engine::Button* button : {craftButton_, speedUpButton_, collectButton_}) {
        button->setTitleFont(fonts::kBodyShadow);
    }
    priseHead_->setText(locString(kRequiredHead));
    countLabel_->setText("1");
    // The counter appears only after setMaxCraftTime has given a limit of at least one second.
    counterLayer_->setVisible(false);
}

// A reused cell may come from another recipe or state, so the batch goes back to 1 and the state
// to READY. A running or finished craft has to be put on afterwards with swithTo.
void AltarViewTableCell::setReceipt(const go::CraftReceipt& receipt) {
    receipt_ = receipt;
    receiptCount_ = 1;
    updateView();
    swithTo(READY);
}

// Hides all the parts that depend on the state and shows only those of the new one, so no state
// has to know what the last one showed. A value that is not listed leaves them all hidden.
void AltarViewTableCell::swithTo(int state) {
    state_ = state;
    for (engine::Node* node : std::initializer_list<engine::Node*>{
             globalPriceLayer_, globalTimeLayer_, globalObjectLayer_, doneSprite_, craftButton_, speedUpButton_,
             collectButton_, remTimeLayer_, counterLayer_}) {
        node->setVisible(false);
    }
    switch (state) {
    case READY:
        globalPriceLayer_->setVisible(true);
        globalTimeLayer_->setVisible(true);
        globalObjectLayer_->setVisible(true);
        // updateView found out whether the recipe is barred; without this flag the switch to READY
        // would bring a barred recipe's craft button back.
        craftButton_->setVisible(!restricted_);
        showCounterLayer();
        remHourglass_->stopAllActions();
        turnAction_ = nullptr;
        break;
    case CRAFTING:
        globalObjectLayer_->setVisible(true);
        // Recipes that can't be accelerated show the time left but no button.
        speedUpButton_->setVisible(receipt_.canbeacelerated());
        remTimeLayer_->setVisible(true);
        remTimeLabel_->setText("0");
        // The action is only prepared here; setTime starts it with the first time it gets.
        // Switching to CRAFTING again keeps the present one, so the hourglass doesn't jump. One
        // cycle takes 0.3 + 0.4 = 0.7 seconds and turns it by half.
        if (!turnAction_) {
            turnAction_ = engine::action::repeatForever(engine::action::sequence(
                {engine::action::delay(kTurnPause), engine::action::rotateBy(kTurnTime, 180)}));
        }
        break;
    case FINISHED:
        globalObjectLayer_->setVisible(true);
        doneSprite_->setVisible(true);
        collectButton_->setVisible(true);
        remHourglass_->setRotation(0);
        // Clearing turnAction_ together with the stop matters, as a later setTime would otherwise
        // start the turning again.
        remHourglass_->stopAllActions();
        turnAction_ = nullptr;
        break;
    default:
        break;
    }
}

// Takes milliseconds and is called at each server tick while the craft runs.
void AltarViewTableCell::setTime(int64_t ms) {
    runTime_ = ms;
    remTimeLabel_->setText(GraphicUtils::makeTimeFormatString(ms, true, 2, false));
    // The action is started only when none runs on the hourglass; otherwise each tick would start
    // the turn afresh and it would never finish.
    if (turnAction_ && remHourglass_->actionCount() == 0) {
        remHourglass_->setRotation(0);
        remHourglass_->runAction(turnAction_);
    }
}

// Shows or hides the counter by the new limit but leaves the plus button alone; updateView has to
// follow for that.
void AltarViewTableCell::setMaxCraftTime(int64_t seconds) {
    maxCraftTimeSec_ = seconds;
    showCounterLayer();
}

// Choosing a number makes sense only when there is a time limit and the recipe is not barred by a
// restriction or a full building count. Both labels are set by updateView, so this is called after
// it. It does not look at the state, so swithTo must follow for a running craft.
void AltarViewTableCell::showCounterLayer() {
    counterLayer_->setVisible(maxCraftTimeSec_ >= 1 && !restrictionString_->isVisible() &&
                              !btCountString_->isVisible());
}

// Changes only whether the buttons can be pressed, not whether they are visible. The counter's
// buttons go along, as a batch size is of no use while another craft holds the altar.
void AltarViewTableCell::showCraftButton(bool enabled) {
    GraphicUtils::setEnableButton(craftButton_, enabled);
    minusButton_->setEnabled(enabled);
    plusButton_->setEnabled(enabled);
}

// Recalculates the whole cell for the present batch. It first puts back what an earlier recipe or
// batch may have changed, then only takes away: a lack of time or goods disables the craft button,
// and a restriction hides it. It shows that button whatever the state is, so outside READY swithTo
// has to come after it.
void AltarViewTableCell::updateView() {
    objCountLayer_->setVisible(true);
    restricted_ = false;
    craftButton_->setVisible(true);
    GraphicUtils::setEnableButton(craftButton_, true);
    nameHeadLabel_->setText(titleOf(receipt_.titleid()));
    for (engine::Label* label : {restrictionString_, btCountString_}) {
        label->setText("");
        label->setVisible(false);
    }
    // The pictures of the last drawing must go, as showProduct adds new ones on each call.
    layerPicture_->removeAllChildren();
    objectPositionNode_->removeAllChildren();

    // The cast comes before the multiplication, so a long craft time with a large batch is worked
    // out in 64 bits.
    const int64_t total = static_cast<int64_t>(receiptCount_) * receipt_.crafttimesec();
    timeLabel_->setText(GraphicUtils::makeTimeFormatString(total, false, 2, false));
    minusButton_->setEnabled(receiptCount_ > 1);
    // The plus button asks whether one more would still fit. At 600 seconds each and a limit of
    // 1800, a batch of 2 gives 600 + 1200 = 1800 and may grow; a batch of 3 gives 2400 and may
    // not.
    plusButton_->setEnabled(receipt_.crafttimesec() + total <= maxCraftTimeSec_);
    // A single craft is allowed even when it takes longer than the limit, which binds only batches
    // of two or more. A limit of 0 means that none is set.
    if (receiptCount_ >= 2 && total > maxCraftTimeSec_ && maxCraftTimeSec_ != 0) {
        timeLabel_->setColor(kRed);
        GraphicUtils::setEnableButton(craftButton_, false);
    } else {
        // The colour is taken from the label of the remaining time, which is not recoloured here,
        // so a reused cell loses its red.
        timeLabel_->setColor(remTimeLabel_->color());
    }
    // Shows what the batch yields, not its size: 5 pieces for each craft and a batch of 3 give 15.
    countLabel_->setText(std::to_string(static_cast<int64_t>(receipt_.count()) * receiptCount_));

    priseHead_->setVisible(!receipt_.requireddata().empty());
    gridGroupLayer_->removeAllChildren();
    gridGroupLayer_->setColumnCount(3);
    gridGroupLayer_->setFixWidth(true);
    // The requirements are laid out from last to first, each multiplied by the batch: 200 of a
    // resource with a batch of 3 needs 600. One that falls short is written in red and is enough
    // to disable the craft button.
    for (auto entry = receipt_.requireddata().rbegin(); entry != receipt_.requireddata().rend(); ++entry) {
        const int64_t need = entry->count() * receiptCount_;
        const bool lacking = held(*entry) < need;
        ValueLineCreator* line = ValueLineCreator::createWithObjectType(
            entry->type(), entry->spec(), need, entry->type() == cm::OT_UNIT, true, kBrownText, fonts::kBody);
        line->setFontColor(lacking ? kRed : kBrownText);
        if (lacking) {
            GraphicUtils::setEnableButton(craftButton_, false);
        }
        line->pushLabel(" ", kBrownText);
        line->setTouchPriority(kTouchPriority);
        gridGroupLayer_->addChild(line);
    }
    gridGroupLayer_->centerAlignment();

    std::string restriction;
    const bool hasRestriction = RestrictParser::restrictExist(receipt_.id(), proto::CraftRun);
    // The call fills in the text when the recipe is barred. Only a recipe that passes goes on to
    // the building limit, so just one of the two reasons is shown.
    if (hasRestriction && RestrictParser::restrictForId(restriction, receipt_.id(), proto::CraftRun, 0)) {
        restrictionString_->setText(restriction);
        restrictionString_->setColor(kRed);
        restrictionString_->setVisible(true);
        craftButton_->setVisible(false);
        // Kept for swithTo, which decides about the craft button again when the cell turns READY.
        restricted_ = true;
    } else {
        if (hasRestriction) {
            const float s = GraphicUtils::LayoutHelper::sharedInstance()->getScaleFactor();
            // The count stands just above the restriction's label: a label at 40 with a height of
            // 20 and a scale of 1 puts it at 62.
            btCountString_->setPosition(
                {btCountString_->position().x,
                 restrictionString_->position().y + restrictionString_->contentSize().height + 2 * s});
        }
        showBuildingLimit();
    }

    // showProduct both draws the product and returns how many the player has. It also hides the
    // count layer for items, so it must run after the layer was shown at the top.
    objCountLabel_->setText(StringUtils::getStringByAmount(showProduct()));
    const cm::ObjectType type = receipt_.type();
    // These are the four types for which onInfoButtonPress opens something.
    infoButton_->setVisible(type == cm::OT_ITEM || type == cm::OT_BUILDING || type == cm::OT_UNIT ||
                            type == cm::OT_DROPBOX);
}

// Bars a building recipe once the city has as many of that building as it may. Other product types
// have no such limit and leave at once.
void AltarViewTableCell::showBuildingLimit() {
    if (receipt_.type() != cm::OT_BUILDING) {
        return;
    }
    City* city = Client::sharedInstance()->getCurCity();
    // The limit is a stat of the building, so a level 1 building of the type is made just to be
    // asked, with the city as its surroundings.
    const engine::Ref<Building> probe = Building::create(1, receipt_.spec());
    probe->previewUnder(city);
    const auto& stored = city->getWarehouse().buildings();
    // Buildings stored in the warehouse count as well as those standing: 2 in the city and 1 in
    // store make 3, which reaches a limit of 3.
    const int built = city->getChildCount(cm::OT_BUILDING, receipt_.spec()) +
                      static_cast<int>(std::count_if(stored.begin(), stored.end(), [&](const go::Building& building) {
                          return building.buildingtypeid() == receipt_.spec();
                      }));
    // Without the stat the limit becomes -1, and the check below takes anything under 1 as no
    // limit to show.
    const int limit =
        probe->checkStat(pb::statvalue::BTCOUNT) ? static_cast<int>(probe->getStat(pb::statvalue::BTCOUNT)) : -1;
    LOG_WARNING("Building count = %i, building max count = %i", built, limit);
    if (limit < 1) {
        return;
    }
    btCountString_->setText(formatText("%s %i/%i", locString(kBuiltOfLimit), built, limit));
    if (built == limit) {
        btCountString_->setColor(kRed);
        btCountString_->setVisible(true);
        craftButton_->setVisible(false);
        restricted_ = true;
    } else {
        // The text is emptied while there is still room, and the label stays hidden as updateView
        // left it, so the counter can be shown.
        btCountString_->setText("");
    }
}

/// Pictures of units and chests come larger than the product's place.
void AltarViewTableCell::addProductPicture(engine::Sprite* sprite, int zOrder) {
    const engine::Size room = objectPositionNode_->contentSize();
    const engine::Size size = sprite->contentSize();
    if (size.width > room.width || size.height > room.height) {
        sprite->setScale(std::min(room.width / size.width, room.height / size.height));
    }
    sprite->setPosition(room.center());
    objectPositionNode_->addChild(sprite, zOrder);
}

void AltarViewTableCell::addBackground() {
    engine::Sprite* back = ContentManager::current().sprite(kProductBack);
    if (back) {
        back->setPosition(objectPositionNode_->contentSize().center());
        // The order of -1 puts it behind pictures added to the same node with 0, and a missing
        // sprite just leaves the place without a background.
        objectPositionNode_->addChild(back, -1);
    }
}

// Adds the picture that suits the product's type and returns the number the player has, which
// updateView writes under it. A picture that can't be found is left out and the count is still
// returned. The nodes must have been emptied before.
int64_t AltarViewTableCell::showProduct() {
    City* city = Client::sharedInstance()->getCurCity();
    const std::string picture = receipt_.baseresourcename().empty() ? "" : receipt_.baseresourcename() + ".png";
    switch (receipt_.type()) {
    case cm::OT_BUILDING: {
        addBackground();
        if (const auto* type = StaticData::find(StaticData::current().getBuildingTypes(), receipt_.spec())) {
            setBuildingPicture(receipt_.spec(), 1,
                               {static_cast<float>(type->width()), static_cast<float>(type->height())});
        }
        // Counts only buildings that stand in the city, whereas showBuildingLimit adds those in
        // the warehouse.
        return city->getChildCount(cm::OT_BUILDING, receipt_.spec());
    }
    case cm::OT_RESOURCE:
        addBackground();
        if (engine::Sprite* sprite = picture.empty() ? nullptr : ContentManager::current().sprite(picture)) {
            setResourcePicture(sprite);
        }
        return city->getCurrentAmount(cm::OT_RESOURCE, static_cast<cm::Resource>(receipt_.spec()));
    case cm::OT_DROPBOX:
        addBackground();
        if (engine::Sprite* sprite = picture.empty() ? nullptr : ContentManager::current().sprite(picture)) {
            addProductPicture(sprite, 0);
        }
        // Chests are not counted, so the label gets 0.
        return 0;
    case cm::OT_ITEM: {
        const int64_t have = firstItemCount(receipt_.spec());
        InventoryCell* cell = InventoryCell::Load();
        cell->setIgnoresAnchor(false);
        // Centred on the picture's place, as the other products are, clear of the recipe's name.
        cell->setAnchor({0.5f, 0.5f});
        cell->setPosition(objectPositionNode_->contentSize().center());
        cell->setTouchPriority(kTouchPriority);
        // A tap on the item itself opens the same information as the info button.
        cell->addTargetWithActionForControlEvents(engine::EventHandler(this, &AltarViewTableCell::onInfoButtonPress),
                                                  engine::Control::kTouchUpInside);
        cell->setModel(InventoryModel::create(receipt_.spec(), static_cast<int>(have)), false);
        objectPositionNode_->addChild(cell, -1);
        // The inventory cell gets the count through its model, so the separate count is hidden.
        // updateView shows the layer again for the next recipe.
        objCountLayer_->setVisible(false);
        return have;
    }
    default: {
        const int64_t have = receipt_.type() == cm::OT_UNIT ? unitCount(receipt_.spec()) : 0;
        if (!picture.empty()) {
            engine::Sprite* sprite = ContentManager::current().sprite(picture);
            if (!sprite) {
                // Units and the remaining types fall back to the plain background when their own
                // picture is missing; with no picture name at all nothing is drawn.
                sprite = ContentManager::current().sprite(kProductBack);
            }
            if (sprite) {
                addProductPicture(sprite, -1);
            }
        }
        return have;
    }
    }
}

// Scales the building so that its footprint, or without one its whole picture, fits the width of
// the place. The picture stands centred on the lower edge.
void AltarViewTableCell::setBuildingPicture(int64_t typeId, int level, engine::Size footprint) {
    AnimationLayer* picture = AnimationLayer::create();
    CityBuildingView::initAnimationLayer(picture, typeId, level);
    const engine::Size room = layerPicture_->contentSize();
    picture->setPosition({room.width * 0.5f, 0});
    const engine::Size size = picture->contentSize();
    float scale = 1;
    if (footprint.width == 0) {
        if (size.width > 0 && size.height > 0) {
            const float s = room.width / size.width;
            // After fitting the width, t tells how much of the height is left. A picture of 100 by
            // 200 in a place of 150 by 150 gives s = 1.5 and t = 150 / 300 = 0.5, so the scale is
            // 0.75 and both sides fit.
            const float t = room.height / (s * size.height);
            scale = t < 1 ? s * t : s;
        }
    } else {
        const engine::Size tile = GraphicUtils::LayoutHelper::sharedInstance()->getFullTileSize();
        scale = room.width / (footprint.width * tile.width);
        // Small buildings are not enlarged but raised by half the height they would have gained.
        // With a place 200 wide, a footprint of 1 by 1 and tiles of 128 by 64, the scale would be
        // 1.5625, so the picture keeps scale 1 and moves up by 50 - 32 = 18.
        if (scale > 1) {
            const float h = footprint.height * tile.height;
            picture->setPosition({room.width * 0.5f, scale * h * 0.5f - h * 0.5f});
            scale = 1;
        }
    }
    picture->setScale(scale);
    layerPicture_->addChild(picture, kPictureZ);
    picture->setAnimation(Settings::sharedInstance()->getAnimatedBuildingInfo());
}

// Fills the place as far as the shape allows and, unlike addProductPicture, also enlarges: 60 by
// 60 in 120 by 90 gets min(2, 1.5) = 1.5. A sprite without a size keeps its scale, which avoids a
// division by zero.
void AltarViewTableCell::setResourcePicture(engine::Sprite* sprite) {
    const engine::Size room = layerPicture_->contentSize();
    const engine::Size size = sprite->contentSize();
    if (size.width > 0 && size.height > 0) {
        sprite->setScale(std::min(room.width / size.width, room.height / size.height));
    }
    sprite->setAnchor({0, 0});
    sprite->setIgnoresAnchor(true);
    layerPicture_->addChild(sprite, kPictureZ);
}

// Crafts at once unless the recipe costs diamonds and asks for confirmation. The price covers the
// whole batch: 20 diamonds with a batch of 3 ask about 60.
void AltarViewTableCell::onCraftButtonPress() {
    const auto& required = receipt_.requireddata();
    const auto diamonds = std::find_if(required.begin(), required.end(),
                                       [](const cm::GameObject& object) { return object.spec() == kDiamondResource; });
    const int64_t price = diamonds == required.end() ? 0 : diamonds->count() * receiptCount_;
    AltarView* view = altarDelegate_.get();
    if (!view) {
        return;
    }
    if (price != 0 && receipt_.confirmation_required()) {
        // The answer crafts what the alert was opened for, as the table may have given this cell to another recipe by
        // then. The alert goes with the window.
        AlertBox* alert = AlertBoxView::showAlertDefault(AlertPreset::ConfirmCraft, {}, kConfirmTag,
                                                         static_cast<int>(std::min<int64_t>(price, INT32_MAX)));
        if (alert) {
            alert->buttonPressed.connect(
                [window = altarDelegate_, receipt = receipt_, count = receiptCount_](int tag, engine::Object*) {
                    // The view is looked up again when the answer comes, since the window may have
                    // gone by then. Any tag other than the confirming one crafts nothing.
                    if (AltarView* altar = window.get(); altar && tag == kConfirmTag) {
                        altar->onCraft(receipt, count);
                    }
                });
            view->keepAlert(alert);
        }
        return;
    }
    view->onCraft(receipt_, receiptCount_);
}

void AltarViewTableCell::onSpeedUpButtonPress() {
    if (AltarView* view = altarDelegate_.get()) {
        // The cell passes itself, so the handler can read the recipe and, for a collect, the
        // craft's id from it.
        view->onSpeedUp(this);
    }
}

void AltarViewTableCell::onCollectButtonPress() {
    if (AltarView* view = altarDelegate_.get()) {
        view->onCollect(this);
    }
}

// Opens the description that fits the product; types without one, such as resources, do nothing
// and have no info button. A building is described at level 1, the level at which it is crafted
// here.
void AltarViewTableCell::onInfoButtonPress() {
    switch (receipt_.type()) {
    case cm::OT_UNIT:
        UnitInfoView::Load()->setUnitDefault(receipt_.spec());
        break;
    case cm::OT_BUILDING:
        BuildingDescriptionView::Load()->setBuilding(Building::create(1, receipt_.spec()), false);
        break;
    case cm::OT_DROPBOX:
        ShopInfoView::Load(titleOf(receipt_.titleid()), titleOf(receipt_.descriptionid()), kInfoPriority);
        break;
    case cm::OT_ITEM:
        Popups::get().showItem(receipt_.spec(), static_cast<int>(firstItemCount(receipt_.spec())));
        break;
    default:
        break;
    }
}

void AltarViewTableCell::onMinusButtonPress() {
    // A batch never falls below one, as an empty one would show no time and no cost.
    if (receiptCount_ > 1) {
        --receiptCount_;
        updateView();
    }
}

// Makes no check of its own: updateView has already disabled the plus button when one more craft
// would go over the time limit. The redraw brings time, cost, yield and both buttons up to the new
// number.
void AltarViewTableCell::onPlusButtonPress() {
    ++receiptCount_;
    updateView();
}
