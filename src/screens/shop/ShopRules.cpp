/*
 * Works out what a resource pack gives and costs, asks about it and sends the purchase, and
 * answers a few questions about buildings for the shop. One table of ore, gold and wood drives the
 * resource part; a resource outside it falls back to 0, an empty text or a price of 1. A purchase
 * runs from packAmount to packPrice, then confirmExchange and, after a yes, exchange. Nothing is
 * cached: amounts and capacities are read from the client and its current city at each call.
 */
#include "screens/shop/ShopRules.h"

#include <algorithm>
#include <cmath>

#include "logic/core/FormatText.h"
#include "logic/core/Numbers.h"
#include "logic/model/Client.h"
#include "logic/model/city/Building.h"
#include "logic/model/city/City.h"
#include "logic/platform/SoundMgr.h"
#include "logic/rules/LocString.h"
#include "logic/rules/StaticData.h"
#include "ui/widget/alert/AlertBoxView.h"

namespace shop {
namespace {

using pb::constants::GlobalConstants;

constexpr TextId kExchangeTitle{40918486};
constexpr TextId kYesText{12407};
constexpr TextId kNoText{12411};
constexpr TextId kNeedsHallLevelText{11022};

// Everything that differs between the stored resources sits in one row, so supporting another one
// means adding a row and no new branch. The two keys are field numbers of GlobalConstants, under
// which packPrice looks up its factor and exponent.
struct StoredResource {
    cm::Resource resource;
    pb::statvalue::StatName capacity;
    int factorKey;
    int exponentKey;
    TextId question;
    TextId storageTooSmall;
    SoundMgr::Sounds sound;
};

constexpr StoredResource kStoredResources[] = {
    {cm::ORE, pb::statvalue::ORE_CAPACITY, GlobalConstants::kExchangeOreRateAFieldNumber,
     GlobalConstants::kExchangeOreRateBFieldNumber, TextId{40918495}, TextId{262837}, SoundMgr::Sounds::GetDragonite},
    {cm::GOLD, pb::statvalue::GOLD_CAPACITY, GlobalConstants::kExchangeGoldRateAFieldNumber,
     GlobalConstants::kExchangeGoldRateBFieldNumber, TextId{40918489}, TextId{262834}, SoundMgr::Sounds::GetGold},
    {cm::WOOD, pb::statvalue::WOOD_CAPACITY, GlobalConstants::kExchangeWoodRateAFieldNumber,
     GlobalConstants::kExchangeWoodRateBFieldNumber, TextId{40918492}, TextId{262840}, SoundMgr::Sounds::GetWood},
};

// The pointer leads into the constant table and stays valid for the whole run. Null is the sign
// for "not stored", as for cm::DIAMOND, and callers test for it.
const StoredResource* findStored(cm::Resource resource) {
    const auto* found = std::ranges::find(kStoredResources, resource, &StoredResource::resource);
    return found == std::end(kStoredResources) ? nullptr : found;
}

// Dereferences the city at once, so a current city must be loaded before anything that relies on
// this is called.
City& currentCity() {
    return *Client::sharedInstance()->getCurCity();
}

// Wraps a number in the tag form used inside texts: 1500 becomes [OT=0,count=1500].
std::string numberTag(int64_t number) {
    return formatText("[OT=0,count=%lld]", number);
}

}  // namespace

bool isStored(cm::Resource resource) {
    return findStored(resource) != nullptr;
}

// Diamonds belong to the user and the rest to the current city, so switching cities changes every
// result but the diamonds.
int64_t amountHeld(cm::Resource resource) {
    return resource == cm::DIAMOND ? Client::sharedInstance()->getUser().diamonds()
                                   : currentCity().getCurrentAmount(cm::OT_RESOURCE, resource);
}

// The capacity is a stat of the city's hall, cut to a whole number. A city without a hall also
// gives 0, and then packAmount grants nothing.
int64_t capacityOf(cm::Resource resource) {
    const StoredResource* stored = findStored(resource);
    const Building* hall = currentCity().getHall();
    return stored && hall ? truncatedTo<int64_t>(hall->getStat(stored->capacity)) : 0;
}

std::string storageTooSmallText(cm::Resource resource) {
    const StoredResource* stored = findStored(resource);
    return stored ? locString(stored->storageTooSmall) : std::string();
}

// With a capacity of 1000 and 950 held, the room is 50: a tenth would be 100 and a half 500, so
// both give 0, while filling gives 50. With 300 held the three steps give 100, 500 and 700.
int64_t packAmount(cm::Resource resource, int packStep) {
    const int64_t capacity = capacityOf(resource);
    // Both come from the server, and a saturated capacity less a negative amount would leave the type.
    const int64_t room = saturatedDifference(capacity, amountHeld(resource));
    // The divisions drop the fraction, so a capacity below 10 makes the tenth 0. An unknown step
    // is 0 as well.
    const int64_t amount = packStep == kTenthOfStorage  ? capacity / 10
                           : packStep == kHalfOfStorage ? capacity / 2
                           : packStep == kFillStorage   ? room
                                                        : 0;
    // A pack is granted whole or not at all; it is not cut down to the room. A store filled beyond
    // its capacity has negative room, which also ends as 0.
    return amount > 0 && amount <= room ? amount : 0;
}

// The price is the factor times the amount raised to the exponent. With a factor of 0.05 and an
// exponent of 0.5, 10000 units cost 5, while 100 units come to 0.5 and are returned as 1.5.
double packPrice(cm::Resource resource, int64_t amount) {
    const StoredResource* stored = findStored(resource);
    if (!stored) {
        return 1;
    }
    const StaticData& data = StaticData::current();
    const double price = data.getGlobalDoubleByKey(stored->factorKey) *
                         std::pow(static_cast<double>(amount), data.getGlobalDoubleByKey(stored->exponentKey));
    // Adding 1 keeps a small price from becoming 0 once the caller drops the fraction: 0.3 turns
    // into 1.3 and then 1.
    return price < 1 ? price + 1 : price;
}

// Only asks; the handler does the buying when it receives yesTag. That tag must not be 0, or a yes
// could not be told from a no.
void confirmExchange(cm::Resource resource, int64_t amount, int64_t price, AlertHandler handler, int yesTag) {
    const StoredResource* stored = findStored(resource);
    const std::string question =
        stored ? formatText(locString(stored->question), numberTag(amount), numberTag(price)) : std::string();
    AlertBoxView::showAlertWithTags(AlertBox::PIC_ALERT_05, locString(kExchangeTitle), question, std::move(handler),
                                    {AlertBox::button(locString(kYesText), AlertBox::GREEN, yesTag),
                                     AlertBox::button(locString(kNoText), AlertBox::BLUE, 0)});
}

// Sends no price and does not compare the diamonds, so the caller settles both before. A resource
// outside the table is still sent, just without a sound.
void exchange(cm::Resource resource, int64_t amount) {
    Client* client = Client::sharedInstance();
    client->Exchange(client->getCurCityID(), resource, amount);
    if (const StoredResource* stored = findStored(resource)) {
        SoundMgr::sharedInstance()->playEffect(stored->sound);
    }
}

// An unknown type skips the preview and comes back as an empty Ref, which callers must test.
engine::Ref<Building> previewInCity(int64_t typeId) {
    Building* building = Building::create(1, typeId);
    if (building) {
        building->previewUnder(&currentCity());
    }
    return building;
}

// Two standing in the city and one in the warehouse count as 3, so putting a building away does
// not make room for another purchase.
int countOwned(int64_t typeId) {
    const auto& stored = currentCity().getWarehouse().buildings();
    const auto isOfType = [typeId](const go::Building& building) { return building.buildingtypeid() == typeId; };
    return currentCity().getChildCount(cm::OT_BUILDING, typeId) +
           static_cast<int>(std::count_if(stored.begin(), stored.end(), isOfType));
}

std::string needsHallLevelText(int level) {
    return formatText(locString(kNeedsHallLevelText), level);
}

}  // namespace shop
