/*
 * Turns an action tag from markup, or a type with ready-made keys, into an object that navigation
 * can run. Parsing takes the first tag, finds its type in a table of links and keeps the known
 * parameters as text. They become numbers only when a getter asks. The same table tells which
 * scene the action needs.
 */
#include "logic/model/InterfaceAction.h"

#include <algorithm>
#include <optional>
#include <sstream>

#include "engine/base/Log.h"
#include "logic/core/Markup.h"
#include "logic/core/StringUtils.h"
#include "logic/ports/Navigation.h"

namespace {

struct Link {
    InterfaceAction::ActionType type;
    const char* text;
    InterfaceAction::TargetScene scene;
};

using enum InterfaceAction::ActionType;
using enum InterfaceAction::TargetScene;

// The texts are compared with the markup regardless of case, so their spelling is part of the
// format: "UpgradeTehnology" is recognised, "UpgradeTechnology" gives NONE. A type without a row
// here cannot be parsed from markup and counts as ANY_SCENE.
constexpr Link kLinks[] = {
    {UPGRADE_BUILDING, "UpgradeBuilding", CITY_SCENE},
    {UPGRADE_TECHNOLOGY, "UpgradeTehnology", CITY_SCENE},
    {BUILD_BUILDING, "BuildBuilding", CITY_SCENE},
    {REMOVE_BUILDING, "RemoveBuilding", CITY_SCENE},
    {SPEEDUP_BUILDING, "SpeedupBuilding", CITY_SCENE},
    {SPEEDUP_ARMY, "SpeedupArmy", ANY_SCENE},
    {SPEEDUP_TECHNOLOGY, "SpeedupTehnology", CITY_SCENE},
    {SPEEDUP_CRAFT_RECIPE, "SpeedupCraftRecipe", CITY_SCENE},
    {CRAFT_RECIPE, "CraftRecipe", CITY_SCENE},
    {SET_DEFENCE, "SetDefence", CITY_SCENE},
    {SHOW_GLORY, "ShowGlory", CITY_SCENE},
    {SHOW_SPIRITS, "ShowSirits", CITY_SCENE},
    {TO_INVENTORY, "ToInventory", ANY_SCENE},
    {TO_RECIPE, "ToRecipe", CITY_SCENE},
    {TO_CLAN, "ToClan", CITY_SCENE},
    {GET_DROP_CAVE, "GetDropCave", MAP_SCENE},
    {GET_DROP_THIEF, "GetDropThief", ANY_SCENE},
};

// Takes its argument by value, so the caller's text is not altered.
std::string lowerCase(std::string text) {
    StringUtils::toLowerCase(text);
    return text;
}

InterfaceAction::ActionType typeOf(const StringUtils::PartToken& token) {
    const auto action = token.values.find("action");
    if (action != token.values.end()) {
        const std::string text = lowerCase(action->second);
        for (const Link& link : kLinks) {
            if (lowerCase(link.text) == text) {
                return link.type;
            }
        }
    }
    engine::trace("[InterfaceAction] undefined action");
    return NONE;
}

// Reads a leading number and ignores what follows: "12abc" gives 12, and "1.5" read as an integer
// gives 1. Empty text, text with no number in front and values too large for the type give no
// result.
template <class Number>
std::optional<Number> read(const std::string& text) {
    std::istringstream stream(text);
    Number number{};
    return stream >> number ? std::optional(number) : std::nullopt;
}

}  // namespace

// Only the first token counts, and whatever follows it is ignored. Callers must expect null here,
// unlike with the overload that takes a token.
InterfaceAction* InterfaceAction::create(const std::string& markup) {
    const auto tokens = StringUtils::splitStringByTags(markup);
    if (tokens.empty()) {
        engine::trace("[InterfaceAction] bad tag!!");
        return nullptr;
    }
    if (tokens.front().tagType != StringUtils::ACTION) {
        engine::trace("[InterfaceAction] bad tag type!! %i", tokens.front().tagType);
        return nullptr;
    }
    return create(tokens.front());
}

// Returns an object even for a token of another kind; initWithToken() then leaves the type at NONE
// and the keys empty.
InterfaceAction* InterfaceAction::create(const StringUtils::PartToken& token) {
    auto* action = engine::create<InterfaceAction>();
    action->initWithToken(token);
    return action;
}

InterfaceAction* InterfaceAction::create(ActionType type, std::map<ActionKey, std::string> keys) {
    auto* action = engine::create<InterfaceAction>();
    action->type_ = type;
    action->keys_ = std::move(keys);
    return action;
}

void InterfaceAction::initWithToken(const StringUtils::PartToken& token) {
    if (token.tagType != StringUtils::ACTION) {
        engine::trace("[InterfaceAction] unsupported tag");
        return;
    }
    type_ = typeOf(token);
    for (const auto& [writtenKey, value] : token.values) {
        // Keys match in any case, so "TabId" and "tabid" fill the same slot and the one visited
        // later wins. Unknown keys are dropped, while values keep their case.
        const std::string key = lowerCase(writtenKey);
        if (key == "spec") {
            keys_[spec] = value;
        } else if (key == "level") {
            keys_[level] = value;
        } else if (key == "tabid") {
            keys_[tabid] = value;
        } else if (key == "title") {
            title_ = value;
        } else if (key == "titleid") {
            const auto id = read<int64_t>(value);
            if (!id) {
                engine::trace("[InterfaceAction] titleid cast error");
            }
            // An unreadable id is traced and stored as 0; the rest of the token is still read.
            titleId_ = id.value_or(0);
        }
    }
}

// For example, GET_DROP_CAVE gives MAP_SCENE, while NONE has no row and gives ANY_SCENE.
InterfaceAction::TargetScene InterfaceAction::getTargetScene() const {
    const Link* link = std::ranges::find(kLinks, type_, &Link::type);
    return link == std::end(kLinks) ? ANY_SCENE : link->scene;
}

int64_t InterfaceAction::getIntByKey(ActionKey key) const {
    const auto number = read<int64_t>(getStringByKey(key));
    // An absent key reads as empty text and quietly gives 0. The trace is kept for a key that is
    // present but holds no number, so a caller who must tell the two apart needs containsKey().
    if (!number && containsKey(key)) {
        engine::trace("[InterfaceAction] getIntByKey cast error for key:%i", key);
    }
    return number.value_or(0);
}

float InterfaceAction::getFloatByKey(ActionKey key) const {
    const auto number = read<float>(getStringByKey(key));
    if (!number && containsKey(key)) {
        engine::trace("[InterfaceAction] getFloatByKey cast error for  key:%i", key);
    }
    return number.value_or(0.0f);
}

std::string InterfaceAction::getStringByKey(ActionKey key) const {
    const auto found = keys_.find(key);
    return found == keys_.end() ? "" : found->second;
}

void InterfaceAction::execute() {
    Navigation::get().switchAction(this);
}
