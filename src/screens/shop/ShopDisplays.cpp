/*
 * Fills the contents of three kinds of shop card. Each `showItem` first calls the base, which
 * clears the previous item and keeps the id, then looks the id up in the static data and stops
 * there when it is unknown. After that it writes title, time, price entries and error into the
 * base, from which the card reads them. There is one error text and the last `setError` wins, so
 * the order of the checks decides which reason the player sees.
 */
#include "screens/shop/ShopDisplays.h"

#include "engine/render/Sprite.h"
#include "engine/text/Label.h"
#include "logic/content/ContentManager.h"
#include "logic/core/FormatText.h"
#include "logic/core/Formats.h"
#include "logic/core/Numbers.h"
#include "logic/model/Client.h"
#include "logic/model/city/Building.h"
#include "logic/model/city/City.h"
#include "logic/model/city/StoreRoom.h"
#include "logic/model/social/FriendsCenter.h"
#include "logic/rules/LocString.h"
#include "logic/rules/RestrictParser.h"
#include "logic/rules/StaticData.h"
#include "screens/building/description/BuildingDescriptionView.h"
#include "screens/city/building/CityBuildingView.h"
#include "screens/city/grid/AnimationLayer.h"
#include "screens/city/walker/AnimationMovingCenter.h"
#include "screens/shop/ShopRules.h"
#include "ui/layout/LayoutHelper.h"
#include "ui/widget/GraphicUtils.h"

namespace {

constexpr TextId kFreeText{40160059};
constexpr TextId kNeedsGloryText{40308774};
constexpr TextId kCooldownText{44200101};  // "Cooldown %s"
constexpr TextId kNoRoomText{684248};
constexpr TextId kBonusText{20016579};

constexpr float kFootpathRise = 10;
/// Where the card's note of what the stores cannot hold ends, above the foot of a bank display.
constexpr float kNoteTop = 74;
// A fraction of the display's width, not a length.
constexpr float kNotePictureX = 0.3f;
constexpr int64_t kSecondsPerHour = 3600;
// Thirty days, 2592000 seconds, because `setTimeMs` takes seconds.
constexpr int64_t kBotSeconds = 30 * 24 * kSecondsPerHour;

// A card has one flag, so the first match wins: an item that is both discounted and popular shows
// its discount.
ShopItemDisplay::StatusItem statusOf(const mclient::ResourceShopItem& item) {
    if (item.discount != 0) {
        return ShopItemDisplay::kDiscount;
    }
    if (item.isBankItem12618 || item.lotLabel == pb::bankdata::LABEL_POPULAR) {
        return ShopItemDisplay::kPopular;
    }
    if (item.isBankItem12619) {
        return ShopItemDisplay::kBestOffer;
    }
    // The `||` binds tighter than the `?`, so either condition alone makes a bargain.
    return item.action || item.lotLabel == pb::bankdata::LABEL_BARGAIN ? ShopItemDisplay::kBargain
                                                                       : ShopItemDisplay::kNoStatus;
}

}  // namespace

ShopDisplayBuilding* ShopDisplayBuilding::load() {
    return loadLayout<ShopDisplayBuilding>("ShopDisplayBuilding");
}

void ShopDisplayBuilding::bind(engine::Binder& layout) {
    layout.member("buildingImageLayer", buildingImageLayer_);
    layout.member("buildingCountLabel", buildingCountLabel_);
}

// Without a preview building all three numbers are 0, which `showItem` takes for a type without a
// limit and without an error.
ShopDisplayBuilding::Counter ShopDisplayBuilding::getCounterBuilding(int64_t buildingTypeId) {
    const engine::Ref<Building> building = shop::previewInCity(buildingTypeId);
    if (!building) {
        return {};
    }
    const auto maximum = truncatedTo<int>(building->getStat(pb::statvalue::BTCOUNT));
    return {shop::countOwned(buildingTypeId), maximum,
            Client::sharedInstance()->getCurCity()->getNextAvalibleBuildingType(buildingTypeId, maximum)};
}

void ShopDisplayBuilding::showItem(int64_t buildingTypeId) {
    ShopItemDisplay::showItem(buildingTypeId);
    const go::BuildingType* type = StaticData::find(StaticData::current().getBuildingTypes(), buildingTypeId);
    if (!type) {
        return;
    }
    // This may set the error that a storage is too small. The checks below come later on purpose
    // of order: a missing hall level replaces that error, and a restriction replaces both.
    setBuildTimeAndPrice();
    setTitleId(type->titleid());
    showPicture(type->footpath());

    const auto [count, maximum, nextHallLevel] = getCounterBuilding(buildingTypeId);
    buildingCountLabel_->setText(formatText("%d/%d", count, maximum));
    buildingCountLabel_->setVisible(maximum != 0);
    // With 2 of 2 built and 5 as the next hall level, the card names level 5 instead of a price.
    // With a maximum of 0 the count always reaches it, so the hall level alone decides.
    if (count >= maximum && nextHallLevel > 0) {
        setError(shop::needsHallLevelText(nextHallLevel));
    }
    // `restrictForId` writes its explanation into `reason`, which is shown as it stands.
    if (std::string reason; RestrictParser::restrictExist(buildingTypeId, proto::CBPlaceBuilding) &&
                            RestrictParser::restrictForId(reason, buildingTypeId, proto::CBPlaceBuilding, 1)) {
        setError(reason);
    }
}

void ShopDisplayBuilding::showPicture(bool hasFootpath) {
    AnimationLayer* picture = AnimationLayer::create();
    CityBuildingView::initAnimationLayer(picture, getItemId(), 1);
    // `addCentred` places the anchor point, so the anchor has to count and lie in the middle for
    // the picture to be centred.
    picture->setIgnoresAnchor(false);
    picture->setAnchor({0.5f, 0.5f});
    scaleSpriteBySize(picture, buildingImageLayer_->contentSize());
    // The layer outlives the item, so without this a second `showItem` would stack its picture on
    // the first.
    buildingImageLayer_->removeAllChildren();
    addCentred(*buildingImageLayer_, picture);
    // Has to follow `addCentred`, which sets the position anew.
    if (hasFootpath) {
        picture->setPositionY(picture->position().y + kFootpathRise);
    }
}

// Reads time and price from the stats of a building made for this purpose at level 1, which is not
// the one that `getCounterBuilding` looks at.
void ShopDisplayBuilding::setBuildTimeAndPrice() {
    const Building* building = Building::create(1, getItemId());
    if (!building) {
        return;
    }
    const auto statOf = [building](pb::statvalue::StatName name) {
        // A negative stat counts as 0, and `addResource` leaves out an amount of 0, so the price
        // lists just what the building really costs.
        return truncatedTo<int64_t>(std::max(0.0, building->getStat(name)));
    };
    setTimeMs(statOf(pb::statvalue::UPGRADE_TIME));
    for (const auto& [stat, resource] : shop::kPriceStats) {
        addResource(resource, statOf(stat));
    }
    // A receipt adds further lines to the price; an id of 0 means that there is none.
    if (const int64_t receiptId = statOf(pb::statvalue::UPGRADE_PRICE_RECEIPT)) {
        for (const auto& line : Building::getInfoUpgradePriceReceipt(receiptId)) {
            // A valid resource goes through the overload that checks storage and stock itself.
            // Anything else brings its own picture and is compared here: 5 needed and 3 held gives
            // an entry that is not enough, which disables the card's buy button.
            if (line.type == cm::OT_RESOURCE && cm::Resource_IsValid(static_cast<int>(line.spec))) {
                addResource(static_cast<cm::Resource>(line.spec), line.countNeeded);
            } else {
                addResource(line.picture, line.countNeeded, line.countHeld >= line.countNeeded);
            }
        }
    }
}

void ShopDisplayBuilding::showInfoItem() {
    if (Building* building = Building::create(1, getItemId())) {
        BuildingDescriptionView::Load()->setBuilding(building, false);
    }
}

ShopDisplayShield* ShopDisplayShield::load() {
    return loadLayout<ShopDisplayShield>("ShopDisplayShield");
}

void ShopDisplayShield::showItem(int64_t shieldTypeId) {
    ShopItemDisplay::showItem(shieldTypeId);
    imageLayer_->removeAllChildren();
    const go::ShieldType* type = StaticData::find(StaticData::current().getShieldTypes(), shieldTypeId);
    if (!type) {
        return;
    }
    setTitleId(type->titleid());
    setDescriptionId(type->descriptionid());
    // Hours become seconds: a cooldown of 12 hours is stored as 43200.
    setTimeMs(type->cooldowntimeinhoures() * kSecondsPerHour);
    addResource(cm::DIAMOND, type->price());
    // `addResource` has added nothing for a price of 0, so without this text the price would be
    // blank.
    if (type->price() == 0) {
        setPrice(locString(kFreeText));
    }
    addCentred(*imageLayer_, ContentManager::current().sprite(type->baseresourcename() + ".png"));

    Client* client = Client::sharedInstance();
    // The glory is negative until the server has told it.
    if (std::max(client->getFriendsCenter()->getGloryValue(), 0) < type->minglory()) {
        setError(locString(kNeedsGloryText) + " " + std::to_string(type->minglory()));
    }
    // Checked after the glory, so a cooldown that still runs replaces that error, while one that
    // is over leaves it standing.
    if (const int64_t* untilMs = StaticData::find(client->getCurCity()->getShieldCoolDown(), shieldTypeId)) {
        blockUntil(*untilMs);
    }
}

std::string ShopDisplayShield::describeTime(const std::string& time) const {
    return formatText(locString(kCooldownText), time);
}

ShopDisplayBank* ShopDisplayBank::load() {
    return loadLayout<ShopDisplayBank>("ShopDisplayBank");
}

void ShopDisplayBank::bind(engine::Binder& layout) {
    layout.member("imageLayer", imageLayer_);
    layout.member("resourceLayer", resourceLayer_);
    layout.member("resourceSprite", resourceSprite_);
    layout.member("resourceLabel", resourceLabel_);
    layout.member("bonusLabel", bonusLabel_);
}

// The base's `showItem` calls this override, so the purchase data of the previous item is gone
// before the next is looked up. `promo_` lies outside `goods_` and keeps its value.
void ShopDisplayBank::clearItem() {
    ShopItemDisplay::clearItem();
    imageLayer_->removeAllChildren();
    goods_ = {};
}

void ShopDisplayBank::showItem(int64_t key) {
    ShopItemDisplay::showItem(key);
    const mclient::ResourceShopItem* item = StaticData::find(StaticData::current().getResourceShopItems(), key);
    if (!item) {
        return;
    }
    ContentManager& content = ContentManager::current();
    // Off for resource packs; `fillForStore` turns it on again for a product with a description.
    setShowInfo(false);
    setTitleId(item->titleId);
    setDescriptionId(item->descriptionId);
    resourceSprite_->reset(content.spriteFrame(getSpriteName(item->resource)));
    // An item is either a pack paid for in diamonds or a store product. The pack is tried first,
    // and its refusal changes nothing on the display.
    if (!fillForStock(*item)) {
        fillForStore(*item);
    }
    // While the bot is still running, the error tells when the item is available again; otherwise
    // the card shows how long a new one lasts.
    if (item->realbot && !blockUntil(AnimationMovingCenter::current().getRealBotEnd())) {
        setTimeMs(kBotSeconds);
    }
    if (engine::Sprite* picture = content.sprite(item->baseResourceName + ".png")) {
        // Above the card's note of what the stores cannot hold, when there is one.
        const City* city = Client::sharedInstance()->getCurCity();
        // Depends on the goods that `fillForStore` has set, so it cannot move above the fill.
        const float below = city && !shortOfRoom(*city, getGoods()).empty() ? kNoteTop : 0;
        const engine::Size box{contentSize().width, contentSize().height - below};
        scaleSpriteBySize(picture, box);
        addCentred(*imageLayer_, picture);
        // The height is measured from the foot of the display and then turned into the image
        // layer's own coordinates. For a display 174 high the box is 100, its middle is at 74 + 50
        // = 124, and a layer at 20 gets the picture at 104.
        if (below > 0) {
            // Beside the card's flag, which stands at the right of that height.
            picture->setPosition(
                {contentSize().width * kNotePictureX, below + box.height / 2 - imageLayer_->position().y});
        }
    }
}

bool ShopDisplayBank::fillForStock(const mclient::ResourceShopItem& item) {
    if (!shop::isStored(item.resource) || item.packStep < shop::kTenthOfStorage || item.packStep > shop::kFillStorage) {
        return false;
    }
    const int64_t amount = shop::packAmount(item.resource, item.packStep);
    setResourceValue(amount, 0);
    // `goods_` stays empty here, so the amount to buy remains 0.
    if (amount == 0) {
        setError(locString(kNoRoomText));
    } else {
        goods_.resource = item.resource;
        goods_.amount = amount;
        addResource(cm::DIAMOND, truncatedTo<int64_t>(shop::packPrice(item.resource, amount)));
    }
    // True even when there is no room: the item is still a pack, and `fillForStore` must not
    // overwrite it.
    return true;
}

void ShopDisplayBank::fillForStore(const mclient::ResourceShopItem& item) {
    // A finished text from the store, shown in place of price entries, so no resource is checked
    // against what the player holds.
    setPrice(item.priceText);
    setShowInfo(item.descriptionId > 0);
    setResourceValue(item.base, item.bonus);
    setDiscount(item.discount);
    setItemStatus(statusOf(item));
    // `goods_` identifies the product for the purchase, while `setGoods` below hands the card the
    // resources for its note on storage.
    goods_.bankItemId = item.id;
    goods_.amountMicros = item.priceMicrosText;
    goods_.currencyCode = item.currency;
    setGoods(resourcesOf(item.linked));
}

void ShopDisplayBank::setResourceValue(int64_t amount, int bonus) {
    resourceLayer_->setVisible(amount != 0);
    resourceLabel_->setText(GraphicUtils::makeMoneyFormatString(amount));
    bonusLabel_->setVisible(bonus != 0);
    bonusLabel_->setText("+" + std::to_string(bonus) + " " + locString(kBonusText));
}
