/*
 * Joins one item record with the static rules for its type: type, category, kind and command are
 * copied into the model when it is initialised, and the texts and parameters below come from those
 * copies. The command decides whether the item can be used; it has to be on the list for use in
 * the inventory before its requirements are tested. Texts and sprite names fall back to an empty
 * string when there is nothing to show.
 */
#include "logic/model/inventory/InventoryModel.h"

#include <algorithm>
#include <sstream>

#include "logic/content/ContentManager.h"
#include "logic/core/Logger.h"
#include "logic/core/StringUtils.h"
#include "logic/model/Client.h"
#include "logic/model/Country.h"
#include "logic/model/army/Army.h"
#include "logic/model/city/City.h"
#include "logic/model/inventory/Inventory.h"
#include "logic/rules/LocString.h"
#include "logic/rules/StaticData.h"

namespace {

constexpr int kNoId = -1;
constexpr int kQualities = 7;
constexpr int kBackgrounds = 4;

// Leaves `copy` as it was on a miss and returns false, so that lookups can be chained.
template <class Record>
bool copyRecord(const StaticData::Table<Record>& table, int64_t id, Record& copy) {
    const Record* record = StaticData::find(table, id);
    if (record) {
        copy = *record;
    }
    return record != nullptr;
}

std::string textOrEmpty(TextId id) {
    return id ? locString(id) : "";
}

}  // namespace

InventoryModel* InventoryModel::create(const go::Item& item) {
    auto* model = engine::create<InventoryModel>();
    model->initWithItem(item);
    return model;
}

InventoryModel* InventoryModel::create(int64_t itemTypeId, int count) {
    go::Item item;
    item.set_id(kNoId);
    item.set_itemtypeid(itemTypeId);
    item.set_count(count);
    item.set_createtime(ProcessCenter::now());
    return create(item);
}

void InventoryModel::initWithItem(const go::Item& item) {
    item_ = item;
    const StaticData& data = StaticData::current();
    // The order matters: the category and kind ids are read from the `type_` that the first lookup
    // has just filled. A miss ends the chain, and the command is then not looked up.
    if (copyRecord(data.getItemTypeMap(), getTypeId(), type_) &&
        copyRecord(data.getItemTypeTypeMap(), type_.typeid_(), category_) &&
        copyRecord(data.getItemTypeKindMap(), type_.kindid(), kind_)) {
        // Reset beforehand, so a command that is not found leaves -1 and not the id of an earlier
        // one.
        command_.set_id(kNoId);
        copyRecord(data.getItemCommandMap(), type_.itemcommandid(), command_);
    }
}

// Stackable items do not expire. The comparison is strict: an item that finishes at 1000 is still
// valid at 1000 and expired at 1001.
bool InventoryModel::isExpired() const {
    return !isStackable() && getFinishTime() < ProcessCenter::now();
}

bool InventoryModel::isCanUseInInventory() const {
    static constexpr go::ItemCommandIds kCommands[] = {go::ICI_SHIELD,
                                                       go::ICI_MANUFACTURE,
                                                       go::ICI_OPEN,
                                                       go::ICI_SPEEDUP_TOTAL,
                                                       go::ICI_CAVE_ADD_COMPANY,
                                                       go::ICI_CAVE_COMPANY_RESET,
                                                       go::ICI_DEFENCE_ARMY_PROLONG,
                                                       go::ICI_TELEPORT_RANDOM,
                                                       go::ICI_TELEPORT,
                                                       go::ICI_USE_BUF};
    return isCanUse() && std::count(std::begin(kCommands), std::end(kCommands), getCommandId()) > 0;
}

bool InventoryModel::isCanUseByRequirements() const {
    if (!isCanUseInInventory()) {
        return false;
    }
    switch (getCommandId()) {
    case go::ICI_MANUFACTURE:
        return getTypeId() != 0 && isPartsEnought();
    case go::ICI_OPEN: {
        // A missing parameter reads as 0, which here means that no key is needed; otherwise one
        // held item of the key type is enough.
        const int64_t keyTypeId = getIntByKey(go::ICK_REQUIRED_ITEM);
        return keyTypeId == 0 || Client::sharedInstance()->getInventory()->getCountOfType(keyTypeId) > 0;
    }
    case go::ICI_CAVE_ADD_COMPANY:
    case go::ICI_CAVE_COMPANY_RESET:
        return Client::sharedInstance()->getCountry()->getDailyCaves().caves() > 0;
    case go::ICI_DEFENCE_ARMY_PROLONG: {
        const auto* defence = Client::sharedInstance()->getCurCity()->getArmyById(mclient::Army::kDefenceId);
        return defence && defence->getDefencePrice().interval() > 0;
    }
    default:
        return true;
    }
}

// The pointer leads into `command_`, so use it before the next `initWithItem`. The first match
// wins if a key occurs twice.
const std::string* InventoryModel::findParam(go::ItemCommandKeys key) const {
    if (isCanUse()) {
        for (const auto& param : command_.params()) {
            if (param.key() == key) {
                return &param.value();
            }
        }
    }
    return nullptr;
}

// Gives 0 both for an absent parameter, silently, and for unreadable text, with a warning, so a
// caller cannot tell these from a real 0. Reading stops at the first character that does not fit:
// as `int64_t`, "12x" gives 12, while "abc" fails.
template <class Number>
Number InventoryModel::readParam(go::ItemCommandKeys key, const char* reader) const {
    if (const std::string* text = findParam(key)) {
        std::istringstream stream(*text);
        if (Number value{}; stream >> value) {
            return value;
        }
        LOG_WARNING("[InventoryModel] %s cast error for cmd:%lli and key:%s", reader,
                    static_cast<long long>(command_.id()), go::ItemCommandKeys_Name(key).c_str());
    }
    return 0;
}

int64_t InventoryModel::getIntByKey(go::ItemCommandKeys key) const {
    return readParam<int64_t>(key, "getIntByKey");
}

float InventoryModel::getFloatByKey(go::ItemCommandKeys key) const {
    return readParam<float>(key, "getFloatByKey");
}

std::string InventoryModel::getStringByKey(go::ItemCommandKeys key) const {
    const std::string* text = findParam(key);
    return text ? *text : "";
}

std::string InventoryModel::getFrameSpriteName() const {
    // Quality 3 gives item_border_03.png; 0 and 8 lie outside 1 to 7 and give an empty name.
    return getQuality() >= 1 && getQuality() <= kQualities ? stringFormat("item_border_%02d.png", getQuality()) : "";
}

std::string InventoryModel::getBackgroundSpriteName() const {
    if (getBackground() < 1 || getBackground() > kBackgrounds) {
        return "";
    }
    // Background 1 has a file name without a number, while 2 gives item_bg_02.png; 0 and 5 have
    // already returned an empty name.
    return getBackground() == 1 ? "item_bg.png" : stringFormat("item_bg_%02d.png", getBackground());
}

engine::Sprite* InventoryModel::getFrameSprite() const {
    return ContentManager::current().sprite(getFrameSpriteName());
}

engine::Sprite* InventoryModel::getBackgroundSprite() const {
    return ContentManager::current().sprite(getBackgroundSpriteName());
}

std::string InventoryModel::getName() const {
    return textOrEmpty(type_.titleid());
}

std::string InventoryModel::getDescription() const {
    return textOrEmpty(type_.descriptionid());
}

std::string InventoryModel::getIconTitle() const {
    return textOrEmpty(type_.icontextid());
}

std::string InventoryModel::getCmdName() const {
    return textOrEmpty(command_.titleid());
}
