/*
 * Turns game events into popup messages: it picks a text and a color, adds a picture or a
 * PopupLine, and passes the result to addMessage. Resources, units, items and bufs go through
 * showLine, fixed announcements through showPicture and bare text through showPopupString; these
 * three also write to the chat model, while addLine does not. Builders that take an update compare
 * its totals with what the client holds at that moment. Loot marked epic or unique also goes to
 * the country model as a notification.
 */
#include <algorithm>

#include "army.pb.h"

#include "logic/core/FormatText.h"
#include "logic/core/Formats.h"
#include "logic/core/StringUtils.h"
#include "logic/model/Client.h"
#include "logic/model/Country.h"
#include "logic/model/army/Unit.h"
#include "logic/model/chat/ChatModel.h"
#include "logic/model/city/City.h"
#include "logic/model/city/StoreRoom.h"
#include "logic/model/inventory/Inventory.h"
#include "logic/model/notice/PopupMessageCenter.h"
#include "logic/model/stat/BufModel.h"
#include "logic/ports/PopupLines.h"
#include "logic/rules/LocString.h"
#include "logic/rules/StaticData.h"

namespace {

using engine::kRed;
using engine::kWhite;

constexpr engine::Color kGold{246, 215, 93};
constexpr engine::Color kDarkRed{209, 34, 0};
constexpr engine::Color kGreen{13, 149, 0};

constexpr float kPlainIcon = 1;
constexpr float kLargeIcon = 1.5f;
constexpr int64_t kSecondsPerHour = 3600;

constexpr TextId kReceivedText{40132831};
constexpr TextId kSpentText{40320429};
constexpr TextId kLostText{44196401};
constexpr TextId kRobbedText{44198803};  // "Carried off:"
constexpr TextId kRefundText{40547913};
constexpr TextId kBoxText{40129217};
constexpr TextId kExpiredText{42018647};
constexpr TextId kArmyReturnedText{40115631};
constexpr TextId kArmyLimitText{19340};
constexpr TextId kArmySentText{31022653};
constexpr TextId kGiftSentText{40173337};
constexpr TextId kSpecialGiftSentText{42144860};
constexpr TextId kDefenceSetText{31022650};
constexpr TextId kGeneralAloneText{44189504};
constexpr TextId kWorkerAddedText{40347897};
constexpr TextId kExpeditionEndedText{40919564};
constexpr TextId kShieldSetText{40123808};
constexpr TextId kCraftedText{40153869};
constexpr TextId kCraftShareText{40152783};
constexpr TextId kPortalOpenedText{40540456};
constexpr TextId kPortalNextText{40540459};
constexpr TextId kStorageFilledText{23319};
constexpr TextId kShieldUsedText{31022123};
constexpr TextId kCavesAddedText{31022126};
constexpr TextId kDefenceProlongedText{31022129};
constexpr const char* kBufEndedText = "Спало:";

// The order matters: showBuy pairs the type at index i with units[i] of the offer. The size of
// this list also sets the length of that array, so a type added here gives both offers a further
// slot that stays 0 until it is filled in.
constexpr std::array<int64_t, 3> kNewbieUnitTypes{30100754, 30100791, 30100793};

// What a purchase is announced to contain. For "gp_offer_newbie" that reads as 2500 diamonds, then
// 2000 of unit type 30100754, 1500 of 30100791 and 500 of 30100793.
struct NewbieOffer {
    std::string_view productId;
    int diamonds;
    std::array<int, kNewbieUnitTypes.size()> units;
};

// showBuy shows these amounts as they stand and does not compare them with what the account
// received.
constexpr NewbieOffer kNewbieOffers[] = {
    {"gp_offer_newbie", 2500, {2000, 1500, 500}},
    {"gp_offer_newbie_2", 5000, {4000, 3000, 1000}},
};

Client& client() {
    return *Client::sharedInstance();
}

void echo(const std::string& text) {
    client().getChatModel()->addEventMessage(text);
}

// The count is passed apart from line.count because the two can differ: an item line holds 1 but
// is echoed with 0. The arguments must keep the order of the format's specifiers.
void echoLine(const std::string& text, const PopupLine& line, int64_t count) {
    echo(formatText("%s [OT=%d,spec=%lld,count=%lld]", text.c_str(), line.type, line.typeId, count));
}

PopupLine resourceLine(int64_t resource, int64_t count) {
    return {.type = cm::OT_RESOURCE, .typeId = resource, .count = count, .showCount = true, .fontColor = kWhite};
}

// Leaves showCount at its default, so a caller that wants the number seen sets showCount itself or
// puts the number in a label. Items pass no color, which leaves fontColor unset.
PopupLine namedLine(cm::ObjectType type, int64_t typeId, int64_t count, std::optional<engine::Color> color) {
    return {.type = type, .typeId = typeId, .count = count, .showName = true, .fontColor = color};
}

// The account carries a new total, not a difference: 1500 in the update against 1200 held gives
// 300. Spending gives a negative result, and once the update has been applied the result is 0, so
// nothing would be announced.
int64_t gainOf(const cm::Account& account) {
    return account.count() - client().getCurCity()->getCurrentAmount(cm::OT_RESOURCE, account.resource());
}

std::string durationText(int64_t seconds) {
    return GraphicUtils::makeTimeFormatString(seconds, false, 2, false);
}

// An empty result means that the command has no text of its own, and showPopupItemUse then shows
// nothing.
std::string itemUseText(go::ItemCommandIds command, const InventoryModel& item) {
    switch (command) {
    case go::ICI_DEFENCE_ARMY_PROLONG:
        // This item states its length in hours while durationText takes seconds, so 8 hours become
        // 28800. The shield below already states seconds and is passed on unchanged.
        return formatText(locString(kDefenceProlongedText),
                          durationText(item.getIntByKey(go::ICK_HOURS) * kSecondsPerHour).c_str());
    case go::ICI_SHIELD:
        return formatText(locString(kShieldUsedText), durationText(item.getIntByKey(go::ICK_TIME_SEC)).c_str());
    case go::ICI_CAVE_ADD_COMPANY:
        return formatText(locString(kCavesAddedText), item.getIntByKey(go::ICK_COUNT));
    default:
        return {};
    }
}

}  // namespace

// The initializer does not name the id, so the member's default draws the next one from the
// counter. addMessage stores a copy with that same id, which is why the id returned here can later
// be used to withdraw the message.
int PopupMessageCenter::addLine(const std::string& text, engine::Color color, const PopupLine& line) {
    const PopupMessage message{.text = text, .color = color, .node = PopupLines::get().create(line)};
    addMessage(message);
    return message.id;
}

int PopupMessageCenter::showLine(const std::string& text, engine::Color color, const PopupLine& line,
                                 int64_t echoedCount) {
    const int id = addLine(text, color, line);
    echoLine(text, line, echoedCount);
    return id;
}

void PopupMessageCenter::showPicture(const std::string& text, const std::string& picture, float scale,
                                     engine::Color color) {
    addMessage({.text = text, .color = color, .picture = picture, .iconScale = scale});
    // The chat tag names the picture without its extension: "ico_defense.png" becomes
    // "[img=ico_defense]" before the text.
    echo(stringFormat("[img=%s] %s", StringUtils::replace(picture, ".png", "").c_str(), text.c_str()));
}

int PopupMessageCenter::showPopupString(const std::string& text, const engine::Color& color) {
    const PopupMessage message{.text = text, .color = color};
    addMessage(message);
    echo(text);
    return message.id;
}

void PopupMessageCenter::showPopupLocString(TextId id, const engine::Color& color) {
    // An empty localized text counts as "nothing to say", so neither a blank popup nor a blank
    // chat line appears.
    if (const std::string text = locString(id); !text.empty()) {
        showPopupString(text, color);
    }
}

// Does not check the count, so 0 would be shown as a gain of 0. showPopupShares and showGains
// therefore test for a positive amount before they call this.
void PopupMessageCenter::showPopupResourceGot(int64_t resource, int64_t count) {
    if (const std::string text = locString(kReceivedText); !text.empty()) {
        showLine(text, kGold, resourceLine(resource, count), count);
    }
}

void PopupMessageCenter::showPopupResourceLost(int64_t resource, int64_t count) {
    // A count of 0 or less is dropped silently, which lets showPopupLosses pass on shares that
    // lost nothing.
    if (const std::string text = locString(kLostText); !text.empty() && count > 0) {
        showLine(text, kDarkRed, resourceLine(resource, count), count);
    }
}

int PopupMessageCenter::showPopupResourceRobbed(int64_t resource, int64_t count) {
    if (const std::string text = locString(kRobbedText); !text.empty() && count > 0) {
        return showLine(text, kDarkRed, resourceLine(resource, count), count);
    }
    // Cannot be mistaken for a message, because ids count up from 0.
    return -1;
}

// Gains are announced in a first pass and losses in a second. Two shares with 100 stored and 20
// lost, and 0 stored and 50 lost, give one gain of 100 followed by losses of 20 and 50.
void PopupMessageCenter::showPopupShares(const std::vector<StoreShare>& shares) {
    for (const StoreShare& share : shares) {
        if (share.stored > 0) {
            showPopupResourceGot(share.resource, share.stored);
        }
    }
    showPopupLosses(shares);
}

void PopupMessageCenter::showPopupLosses(const std::vector<StoreShare>& shares) {
    for (const StoreShare& share : shares) {
        showPopupResourceLost(share.resource, share.lost());
    }
}

void PopupMessageCenter::showPopupResGotByDelBuild(int64_t resource, int64_t count) {
    if (const std::string format = locString(kRefundText); !format.empty()) {
        // The text is used as a format, and its argument is left blank because the line beside it
        // already shows the resource and the count.
        showLine(formatText(format, ""), kGold, resourceLine(resource, count), count);
    }
}

void PopupMessageCenter::showPopupUnitGot(int64_t unitTypeId, int64_t count) {
    if (const std::string text = locString(kReceivedText); !text.empty()) {
        PopupLine line = namedLine(cm::OT_UNIT, unitTypeId, count, kWhite);
        // The number goes into a label in front of the unit's name, as ": 50 " for 50 units, since
        // namedLine does not turn on the line's own count.
        line.labelBefore = PopupLine::Label{formatText(": %lld ", count), PopupLine::kCountColor};
        showLine(text, kGold, line, count);
    }
}

// Unknown and hidden bufs give no message. A debuf differs only in the color of its name; the text
// before it stays gold.
void PopupMessageCenter::showPopupBufGot(int64_t bufTypeId) {
    const auto* type = StaticData::find(StaticData::current().getBufTypeMap(), bufTypeId);
    if (type && !type->hidden()) {
        showLine(locString(kReceivedText), kGold,
                 namedLine(cm::OT_BUF, bufTypeId, 0, type->debuf() ? kDarkRed : kGreen), 0);
    }
}

void PopupMessageCenter::showPopupBoxGot(int64_t boxTypeId) {
    const std::string box = locString(kBoxText);
    const PopupLine line{.type = cm::OT_DROPBOX,
                         .typeId = boxTypeId,
                         .count = 1,
                         .fontColor = kWhite,
                         .labelAfter = PopupLine::Label{box, kRed}};
    // showLine would echo the same text that it shows. Here the popup says that something was
    // received, with the box as a red label, while the chat line starts with the box text itself,
    // so the two steps are made separately.
    addLine(locString(kReceivedText), kGold, line);
    echoLine(box, line, 0);
}

// The sign of the count chooses the text and its size the label: 5 gives "x5" as received, 1 gives
// no label, and -1 gives "x1" as spent. A count of 0 reads as received, without a label.
void PopupMessageCenter::showPopupItem(InventoryModel* item, int count) {
    PopupLine line = namedLine(cm::OT_ITEM, item->getTypeId(), 1, std::nullopt);
    // A spent count comes negative; the player is told how many went, even when it was one.
    if (count > 1 || count < 0) {
        line.labelAfter = PopupLine::Label{stringFormat("x%d", count < 0 ? -count : count), kWhite};
    }
    showLine(locString(count < 0 ? kSpentText : kReceivedText), kGold, line, 0);
}

void PopupMessageCenter::showPopupItem(int64_t itemTypeId, int count) {
    // The model is built only to reach the other overload, which reads nothing from it but the
    // type id.
    showPopupItem(InventoryModel::create(itemTypeId, count), count);
}

void PopupMessageCenter::showPopupItemExpired(InventoryModel* item) {
    showLine(locString(kExpiredText), kDarkRed, namedLine(cm::OT_ITEM, item->getTypeId(), 1, std::nullopt), 0);
}

// Only the first item id of the request is looked up, and it is looked up in the client's
// inventory. An item that has already left the inventory gives no message, so this has to run
// before the item is removed.
void PopupMessageCenter::showPopupItemUse(const proto::ItemsUse_in& request) {
    const auto* item =
        request.items().empty() ? nullptr : StaticData::find(client().getInventory()->getItems(), request.items(0));
    if (!item) {
        return;
    }
    if (const std::string text = itemUseText(request.cmdid(), **item); !text.empty()) {
        showPopupString(text, kWhite);
    }
}

void PopupMessageCenter::showPopupBufAdd(mclient::BufModel* buf) {
    showLine(locString(kReceivedText), kWhite, namedLine(cm::OT_BUF, buf->getTypeId(), 1, kWhite), 0);
}

void PopupMessageCenter::showPopupBufRemove(mclient::BufModel* buf) {
    showLine(kBufEndedText, kDarkRed, namedLine(cm::OT_BUF, buf->getTypeId(), 1, kWhite), 0);
}

void PopupMessageCenter::showPopupCraftRun(int64_t recipeId, int times) {
    const auto* recipe = StaticData::find(StaticData::current().getCraftReceiptMap(), recipeId);
    if (!recipe) {
        return;
    }
    for (const cm::GameObject& spent : recipe->requireddata()) {
        // The inventory announces the items itself.
        if (spent.type() != cm::OT_ITEM) {
            // A number of runs below 1 counts as one: 40 per run gives 120 for 3 runs and 40 for
            // 0. The count is widened first so that the product is computed in 64 bits.
            const int64_t count = int64_t{spent.count()} * std::max(times, 1);
            PopupLine line = namedLine(spent.type(), spent.spec(), count, kWhite);
            // namedLine shows only the name, but what was spent needs its amount as well.
            line.showCount = true;
            showLine(locString(kSpentText), kGold, line, count);
        }
    }
}

void PopupMessageCenter::showPopupArmyReturnToReserve() {
    showPicture(locString(kArmyReturnedText), "ico_defense.png", kLargeIcon);
}

void PopupMessageCenter::showPopupArmyMaxCount() {
    showPicture(locString(kArmyLimitText), "icon_fight.png", kLargeIcon);
}

void PopupMessageCenter::showPopupArmySent() {
    // showArmySend shows the same text with another picture at the plain size, so a change to
    // kArmySentText reaches both.
    showPicture(locString(kArmySentText), "icon_fight.png", kLargeIcon);
}

void PopupMessageCenter::showGiftSend() {
    showPicture(locString(kGiftSentText), "ico_dragon_blood.png", kLargeIcon);
}

void PopupMessageCenter::showDefenceArmySet(const pb::army::Army& saved) {
    // One unit stack above zero in one column is enough. Columns that are empty, or hold only
    // stacks with a count of 0, still count as unmanned.
    const bool manned = std::ranges::any_of(saved.columns(), [](const pb::army::Column& column) {
        return std::ranges::any_of(column.unit(), [](const pb::unit::Unit& unit) { return unit.count() > 0; });
    });
    // Mends "The defenders have taken their posts" over a general saved without troops, which leaves the city
    // not garrisoned.
    showPicture(locString(manned ? kDefenceSetText : kGeneralAloneText), "ico_defense.png", kLargeIcon);
}

void PopupMessageCenter::showArmySend() {
    showPicture(locString(kArmySentText), "ico_btm_attack.png", kPlainIcon);
}

void PopupMessageCenter::showPopupAddWorker() {
    showPicture(locString(kWorkerAddedText), "resource_workpeople.png", kPlainIcon);
}

void PopupMessageCenter::showPopupExpeditionEnd() {
    showPicture(locString(kExpeditionEndedText), "ico_btm_attack.png", kPlainIcon);
}

void PopupMessageCenter::showClanGiftSend(bool special) {
    showPicture(locString(special ? kSpecialGiftSentText : kGiftSentText), "ico_giftbox_red.png", kPlainIcon);
}

void PopupMessageCenter::showShieldSet(int64_t shieldTypeId) {
    const auto* shield = StaticData::find(StaticData::current().getShieldTypes(), shieldTypeId);
    // An unknown shield type and a type without a localized title both end as an empty name, and
    // the method then returns without a message.
    const std::string name = shield ? locString(shield->titleid()) : "";
    if (name.empty()) {
        return;
    }
    if (const std::string format = locString(kShieldSetText); !format.empty()) {
        showPicture(formatText(format, name.c_str()), "ico_defense_shield.png", kPlainIcon);
    }
}

void PopupMessageCenter::showPopupCraft(int64_t resource, int64_t amount, int percent, bool second) {
    // Lets showPopupCraftUpdate pass on accounts that did not grow: a difference of 0 or -30 ends
    // here.
    if (amount < 1) {
        return;
    }
    const std::string grouped = GraphicUtils::makeMoneyFormatString(amount);
    const std::string picture = getResourcePicture(resource);
    if (const std::string format = locString(kCraftedText); !format.empty()) {
        // The text ends in a lone percent sign, which has to be doubled.
        showPicture(formatText(format + "%", grouped.c_str(), percent), picture, kLargeIcon);
    }
    // The share message repeats the amount of the first one; no division is made here. Without a
    // second player the format is left empty, which skips the block.
    if (const std::string format = second ? locString(kCraftShareText) : ""; !format.empty()) {
        showPicture(formatText(format, grouped.c_str()), picture, kLargeIcon, kRed);
    }
}

void PopupMessageCenter::showPopupCraftUpdate(const proto::Update& update, int percent,
                                              const cm::ShortUserData& player) {
    for (const go::City& city : update.country().cities()) {
        for (const cm::Account& account : city.accounts()) {
            // The default player has no id, so a caller that leaves it out gets only the first
            // message for each gain.
            showPopupCraft(account.resource(), gainOf(account), percent, player.has_id() && player.id() > 0);
        }
    }
}

// An update can carry cities in two places, and both are measured against the same holdings, since
// showing a gain does not change what the client holds.
void PopupMessageCenter::showPopupUpdate(const proto::Update& update) {
    for (const go::City& city : update.country().cities()) {
        showGains(city);
    }
    for (const go::UpdateCity& change : update.cities()) {
        showGains(change.city());
    }
}

// Only increases are announced; a total that fell or stayed the same passes in silence.
void PopupMessageCenter::showGains(const go::City& city) {
    for (const cm::Account& account : city.accounts()) {
        if (const int64_t gain = gainOf(account); gain > 0) {
            showPopupResourceGot(account.resource(), gain);
        }
    }
    for (const pb::unit::Unit& stack : city.reserve()) {
        const mclient::Unit* held = client().getCurRealCity()->UnitByID(stack.unittypeid());
        // A unit type that the city does not hold yet counts as 0, so a stack of 120 is a gain of
        // 120; with 100 held it is a gain of 20.
        if (const int64_t gain = stack.count() - (held ? held->getCount() : 0); gain > 0) {
            showPopupUnitGot(stack.unittypeid(), gain);
        }
    }
}

// The type decides the message, and the two flags are tested on their own afterwards. A type
// without a message can still raise a notification, and loot with both flags raises both.
void PopupMessageCenter::showPopupRobData(const cm::RobData& rob) {
    switch (rob.type()) {
    case cm::OT_UNIT:
        showPopupUnitGot(rob.spec(), rob.stealvalue());
        break;
    case cm::OT_BUF:
        showPopupBufGot(rob.spec());
        break;
    case cm::OT_RESOURCE:
        showPopupResourceGot(rob.spec(), rob.stealvalue());
        break;
    case cm::OT_DROPBOX:
        showPopupBoxGot(rob.spec());
        break;
    default:
        break;
    }
    if (rob.epic()) {
        showEpicDrop(client().getUser().sud_(), rob);
    }
    if (rob.unique()) {
        showRareDrop(rob);
    }
}

void PopupMessageCenter::showPopupRobData(const std::vector<cm::RobData>& loot) {
    // Copies the loot into the protobuf container so that the loop exists only once, in the
    // overload below.
    showPopupRobData(Loot(loot.begin(), loot.end()));
}

void PopupMessageCenter::showPopupRobData(const Loot& loot) {
    for (const cm::RobData& rob : loot) {
        showPopupRobData(rob);
    }
}

void PopupMessageCenter::showPopupPortal(const Loot& loot) {
    showPopupString(locString(kPortalOpenedText), kWhite);
    showPopupRobData(loot);
    // The waiting time is taken from the static data as it is, with no clock subtracted, so it is
    // right only directly after the portal was opened.
    const std::string wait =
        GraphicUtils::makeTimeFormatString(StaticData::current().getTimeToNextClickPortal(), true, 3, false);
    showPopupString(formatText(locString(kPortalNextText), wait.c_str()), kWhite);
}

// A product id outside the table shows nothing, so other purchases can be passed in as well. The
// second offer gives 5000 diamonds, units of 4000, 3000 and 1000, and then three storage messages.
void PopupMessageCenter::showBuy(const std::string& productId) {
    for (const NewbieOffer& offer : kNewbieOffers) {
        if (offer.productId != productId) {
            continue;
        }
        showPopupResourceGot(cm::DIAMOND, offer.diamonds);
        for (size_t i = 0; i < kNewbieUnitTypes.size(); ++i) {
            showPopupUnitGot(kNewbieUnitTypes[i], offer.units[i]);
        }
        for (const cm::Resource resource : {cm::GOLD, cm::ORE, cm::WOOD}) {
            // Goes straight to addMessage, so these three appear on screen without a line in the
            // chat.
            addMessage({.text = locString(kStorageFilledText), .picture = getResourcePicture(resource)});
        }
    }
}

void PopupMessageCenter::showEpicDrop(const cm::ShortUserData&, const cm::RobData& rob) {
    // The loot and the user are copied into the event, so nothing in it refers back to the
    // caller's data.
    go::GameEvent event;
    *event.mutable_data() = rob;
    *event.mutable__sud() = client().getUser().sud_();
    client().getCountry()->addEpicDropNotif(event, 0, 0);
}

void PopupMessageCenter::showRareDrop(const cm::RobData& rob) {
    client().getCountry()->addRareDropNotif(rob);
}
