/*
 * Answers questions about the loaded static tables: texts, error messages, icons, unit traits,
 * buffs, shop tabs and sales. Most methods look up one record by id and fall back to a neutral
 * value (0, false, an empty string or null) when the id is unknown, so callers need not check
 * first. Texts pass through getLocString, which tries the loaded strings, then the built-in ones,
 * and notes ids found in neither. The time-based answers compare server times with
 * ProcessCenter::now() at each call and should not be stored.
 */
#include <algorithm>
#include <span>

#include "engine/base/Log.h"
#include "logic/core/LangUtils.h"
#include "logic/core/Numbers.h"
#include "logic/core/TextSource.h"
#include "logic/model/Client.h"
#include "logic/model/ProcessCenter.h"
#include "logic/model/city/Building.h"
#include "logic/model/city/City.h"
#include "logic/model/stat/Technology.h"
#include "logic/platform/ApplicationMetrics.h"
#include "logic/platform/Settings.h"
#include "logic/rules/LocString.h"
#include "logic/rules/StaticData.h"

namespace {

/// A diagnostic: the first ids are enough to find what is missing, and a server cannot grow the set for ever.
constexpr size_t kMaxMissingTextIds = 1024;

// Filled from getLocString, which is const, so the set lives outside StaticData and is shared by
// all its instances.
std::set<int64_t> missingTextIds;

}  // namespace

// The reference is to the live set, which may grow with later text lookups; copy it for a fixed
// snapshot.
const std::set<int64_t>& missingTexts() {
    return missingTextIds;
}

namespace {

using pb::unit::UnitType;

constexpr int64_t kClanHelpGroup = 42086898;
constexpr int64_t kMsPerMinute = 60000;

struct Icon {
    int value;
    const char* picture;
};

// Shown for a known unit whose class, race or fraction has no picture; an unknown unit id gives an
// empty string instead.
constexpr char kUnknownIcon[] = "ico_riddler.png";

constexpr Icon kFractionIcons[] = {
    {pb::unit::BARABARIANS, "ico_class_barbarian.png"},
    {pb::unit::EMPIRES, "ico_class_orden.png"},
    {pb::unit::WIZARDS, "ico_class_wizard.png"},
    {pb::unit::UNIQUE, "ico_legend.png"},
    {pb::unit::STAR_HUNTERS, "ico_invasion_arm.png"},
    {pb::unit::PLAGUED_SWARM, "ico_invasion_fraction.png"},
    {pb::unit::UF_AMAZON, "ico_amazon.png"},
};

constexpr Icon kWarIcons[] = {
    {pb::unit::ARCHERS, "ico_arrows_mini.png"},
    {pb::unit::INFANTRY, "ico_marines_mini.png"},
    {pb::unit::CAVALRY, "ico_cavalry_mini.png"},
    {pb::unit::UT_UNIQUE, "ico_legend.png"},
};

constexpr Icon kRaceIcons[] = {
    {pb::unit::HUMAN, "ico_human.png"},
    {pb::unit::FELLIDS, "ico_kot.png"},
    {pb::unit::ZAURIAN, "ico_lizard.png"},
    {pb::unit::GNOME, "ico_gnom.png"},
    {pb::unit::AMAZON, "ico_amazon.png"},
    {pb::unit::VAMPS, "ico_vampire.png"},
    {pb::unit::BOARLING, "ico_boar.png"},
    {pb::unit::ELEMENTAL, "ico_elem.png"},
    {pb::unit::FROSTLING, "ico_frostling.png"},
    {pb::unit::MEHANOID, "ico_meh.png"},
    {pb::unit::INVADER, "ico_invasion_beasts.png"},
    {pb::unit::BEAST, "ico_invasion_beasts.png"},
};

// The first row with the value wins, so values should not repeat within a table, though pictures
// may: INVADER and BEAST share one.
const char* iconOf(std::span<const Icon> icons, int value) {
    const auto found = std::ranges::find(icons, value, &Icon::value);
    return found == icons.end() ? kUnknownIcon : found->picture;
}

// A class can be missing in two ways, by the field being unset or by holding NOTYPE, and both
// count as none.
bool hasClass(const UnitType& type) {
    return type.has_unittype() && type.unittype() != pb::unit::NOTYPE;
}

const go::Thief3TabSettings* findTab(int tab) {
    const auto& tabs = StaticData::current().getThiefTabSettings();
    // std::ssize is signed, so the comparison with the int tab involves no unsigned conversion;
    // negative and too large tabs both give null.
    return tab >= 0 && tab < std::ssize(tabs) ? &tabs[tab] : nullptr;
}

}  // namespace

std::string locString(TextId id) {
    return StaticData::current().getLocString(id);
}

namespace {

class StaticDataTexts final : public TextSource {
public:
    // Goes through StaticData::current() at each call, so no text or instance is held here.
    std::string text(TextId id) override { return locString(id); }
};

const PortServer<StaticDataTexts> served;

}  // namespace

std::string StaticData::getLocString(TextId id) const {
    // A zero id means that no text was asked for, so it is neither traced nor added to the missing
    // ids.
    if (!id) {
        return {};
    }
    // A text found in the table is returned even when it is empty; the built-in texts are
    // consulted only when the id is absent.
    if (const std::string* text = find(strings_, id.value)) {
        return *text;
    }
    std::string builtIn = LangUtils::getPredefinedLocString(id, Settings::sharedInstance()->getLanguage());
    if (builtIn.empty()) {
        // Past the limit an unknown id is still traced, just no longer collected.
        if (missingTextIds.size() < kMaxMissingTextIds) {
            missingTextIds.insert(id.value);
        }
        engine::trace("No localization string id = %lld", static_cast<long long>(id.value));
    }
    return builtIn;
}

// Goes from code to text id to text, and each failing step has its own English message, so the
// result tells which table is at fault. The messages are static because a reference is returned; a
// found text is a reference into strings_ and lasts only as long as that entry.
const std::string& StaticData::getErrorDecription(cm::ErrorCodes code) const {
    static const std::string kNoTable = "Error table didn't load";
    static const std::string kNoCode = "No error code in ErrorTable";
    static const std::string kNoText = "No error description";
    static const std::string kEmptyText = "Empty error description";

    if (errorTextIds_.empty()) {
        return kNoTable;
    }
    const int64_t* textId = find(errorTextIds_, static_cast<uint32_t>(code));
    if (textId == nullptr) {
        return kNoCode;
    }
    const std::string* text = find(strings_, *textId);
    if (text == nullptr) {
        return kNoText;
    }
    return text->empty() ? kEmptyText : *text;
}

// Makes the same two lookups as getErrorDecription, but any gap ends in a localized general
// sentence instead of a diagnostic, which makes it fit to show to a player.
std::string StaticData::getRefusalText(cm::ErrorCodes code) const {
    constexpr TextId kCannotBeDone{42006981};  // "This cannot be done right now."
    const int64_t* textId = find(errorTextIds_, static_cast<uint32_t>(code));
    const std::string* text = textId ? find(strings_, *textId) : nullptr;
    return text && !text->empty() ? *text : getLocString(kCannotBeDone);
}

std::string StaticData::getIconForItem(int64_t itemTypeId) const {
    const go::ItemType* type = find(itemTypes_, itemTypeId);
    return type ? type->altbaseresourcename() + ".png" : "";
}

// Tells which object's icon stands for a drop line: the dropped object itself, or a substitute
// named by the line. On false, shown is left as the caller had it, so check the result before
// using it.
bool StaticData::getIconDrop(const go::DropLine& line, ObjectKey& shown) {
    switch (line.iconshow()) {
    case go::ICO_SHOW_ANY:
        shown = {line.droptype(), line.dropspec()};
        return true;
    case go::ICO_SHOW_FROM:
        shown = {line.icontype(), line.iconspec()};
        return true;
    default:
        return false;
    }
}

int StaticData::getUnitClass(int64_t unitTypeId) const {
    const UnitType* type = find(unitTypes_.records, unitTypeId);
    return type ? type->unittype() : 0;
}

int StaticData::getUnitFraction(int64_t unitTypeId) const {
    const UnitType* type = find(unitTypes_.records, unitTypeId);
    // The fraction counts only for units that have a class; without one the answer is 0 even if a
    // fraction is set.
    return type && hasClass(*type) ? type->unitfraction() : 0;
}

int StaticData::getUnitRace(int64_t unitTypeId) const {
    const UnitType* type = find(unitTypes_.records, unitTypeId);
    return type ? type->unitrace() : 0;
}

bool StaticData::isUnitInvisible(int64_t unitTypeId) const {
    const UnitType* type = find(unitTypes_.records, unitTypeId);
    return type && type->has_hidefromintelligence() && type->hidefromintelligence();
}

bool StaticData::isUnitSingleInStack(int64_t unitTypeId) const {
    const UnitType* type = find(unitTypes_.records, unitTypeId);
    // The limit must be present and exactly 1; an unset limit does not make a unit single.
    return type && type->has_maxcountincolumn() && type->maxcountincolumn() == 1;
}

bool StaticData::isUnitSingleInArmy(int64_t unitTypeId) const {
    const UnitType* type = find(unitTypes_.records, unitTypeId);
    return type && type->has_maxcountinarmy() && type->maxcountinarmy() == 1;
}

bool StaticData::isUnitUnique(int64_t unitTypeId) const {
    const UnitType* type = find(unitTypes_.records, unitTypeId);
    return type && isUnitUnique(*type);
}

bool StaticData::isUnitUnique(const UnitType& type) {
    return type.has_unittype() && type.unittype() == pb::unit::UT_UNIQUE;
}

std::string StaticData::getUnitFractionIcon(int64_t unitTypeId) const {
    const UnitType* type = find(unitTypes_.records, unitTypeId);
    // An unknown id gives an empty string, while a known type lacking a class or a fraction gets
    // the unknown icon from the overload below.
    return type ? getUnitFractionIcon(*type) : "";
}

std::string StaticData::getUnitFractionIcon(const UnitType& type) {
    return hasClass(type) && type.has_unitfraction() ? iconOf(kFractionIcons, type.unitfraction()) : kUnknownIcon;
}

std::string StaticData::getUnitWarIcon(int64_t unitTypeId) const {
    const UnitType* type = find(unitTypes_.records, unitTypeId);
    return type ? getUnitWarIcon(*type) : "";
}

std::string StaticData::getUnitWarIcon(const UnitType& type) {
    // A class with no row in the table also ends as the unknown icon, through iconOf.
    return type.has_unittype() ? iconOf(kWarIcons, type.unittype()) : kUnknownIcon;
}

std::string StaticData::getUnitRaceIcon(int64_t unitTypeId) const {
    const UnitType* type = find(unitTypes_.records, unitTypeId);
    return type ? getUnitRaceIcon(*type) : "";
}

std::string StaticData::getUnitRaceIcon(const UnitType& type) {
    return iconOf(kRaceIcons, type.unitrace());
}

// Gives -1 for an unknown unit type, so callers must not use the result as an index or a count
// unchecked.
int StaticData::getUnitRock(int64_t unitTypeId, int64_t level) const {
    const UnitType* type = find(unitTypes_.records, unitTypeId);
    return type ? getUnitRock(*type, level) : -1;
}

int StaticData::getUnitRock(const UnitType& type, int64_t level) {
    const auto* technology = mclient::Technology::create(static_cast<int>(level), type.technologyid());
    return truncatedTo<int>(technology->getStat(pb::statvalue::ROCK_NUMBER, -1));
}

// Membership is decided by the buff's group links, not by anything in the buff itself.
bool StaticData::isBufClanHelp(int64_t bufTypeId) const {
    const auto* groups = find(groupLinksByObject_, {cm::OT_BUF, bufTypeId});
    return groups && groups->contains(kClanHelpGroup);
}

bool StaticData::getBufClanHelpBonus(int64_t bufTypeId, float& bonus) const {
    if (!isBufClanHelp(bufTypeId)) {
        return false;
    }
    for (const auto& [number, level] : guildLevels_) {
        if (level.has_buff() && level.buff() == bufTypeId) {
            if (level.has_helperbonus()) {
                bonus = static_cast<float>(level.helperbonus()) * 100.0f;
            }
            return level.has_helperbonus();
        }
    }
    return false;
}

int64_t StaticData::getNextClickPortalTime() const {
    return Client::sharedInstance()->getRealUser().portaldata().timedata().refreshat();
}

// Turns negative once the refresh time has passed, so callers that display it must handle values
// below zero.
int64_t StaticData::getTimeToNextClickPortal() const {
    return saturatedDifference(getNextClickPortalTime(), ProcessCenter::now());
}

bool StaticData::isTabActive(int tab) {
    const go::Thief3TabSettings* settings = findTab(tab);
    constexpr int kFirstLateTab = 3;
    constexpr int kLateTabsHallLevel = 5;
    const Building* hall = Client::sharedInstance()->getCurCity()->getHall();
    // These two tabs stay closed until the hall reaches level 5, whatever their settings say.
    // Without a hall the level test is skipped and the settings alone decide.
    if ((tab == kFirstLateTab || tab == kAdventuresTab) && hall && hall->getLevel() < kLateTabsHallLevel) {
        return false;
    }
    return settings && settings->active();
}

// Returns the milliseconds to the next refresh, or 0 when the tab has no settings or no data. The
// data may be older than one interval, in which case the refreshes are taken to have gone on at
// the same pace.
int64_t StaticData::getRemainingTimeToRefreshFor(int tab) {
    const go::Thief3TabSettings* settings = findTab(tab);
    const go::Thief3TabData* record = find(Client::sharedInstance()->getTabData(), tab);
    if (settings == nullptr || record == nullptr) {
        return 0;
    }
    // Both times come from the server, so the sums saturate.
    const int64_t interval = saturatedProduct(settings->refreshtimeminutes(), kMsPerMinute);
    const int64_t remaining = saturatedDifference(saturatedSum(record->generatedat(), interval), ProcessCenter::now());
    if (remaining >= 0) {
        return remaining;
    }
    // In C++ the remainder of a negative number is negative or zero, so the interval is added and
    // the remainder taken again. With an interval of 3,600,000 and a remaining time of -5,400,000,
    // the first remainder is -1,800,000 and the result 1,800,000, half an hour. The second
    // remainder turns an exact multiple into 0 instead of a full interval. Testing the interval
    // first keeps a zero from being a divisor.
    return interval > 0 ? (remaining % interval + interval) % interval : 0;
}

// Returns the first sale that is running and has an active picture for this platform, or null. The
// pointer is into salesInfo_ and holds only while that entry does.
const go::SaleInfo* StaticData::getActiveSale() const {
    const int64_t now = ProcessCenter::now();
    const auto isShownHere = [](const auto& art) {
        return art.platform() == ApplicationMetrics::getPlatform() && art.active();
    };
    for (const auto& [id, sale] : salesInfo_) {
        // Both ends are exclusive: a sale from 1000 to 2000 is active from 1001 to 1999. A clock
        // at zero or below matches no sale.
        if (now > 0 && sale.starttimems() < now && now < sale.finishtimems() &&
            std::any_of(sale.artlist().begin(), sale.artlist().end(), isShownHere)) {
            return &sale;
        }
    }
    return nullptr;
}
