#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "engine/base/Object.h"
#include "logic/core/TextId.h"

namespace StringUtils {
struct PartToken;
}

/// An action link of a quest, task or notice, such as "[action=UpgradeBuilding, spec=1702]".
class InterfaceAction : public engine::Object {
public:
    enum ActionKey { spec = 0, level = 1, tabid = 2 };

    enum ActionType : int32_t {
        NONE = 0,
        UPGRADE_BUILDING = 1,
        UPGRADE_TECHNOLOGY = 2,
        BUILD_BUILDING = 3,
        REMOVE_BUILDING = 4,
        SPEEDUP_BUILDING = 5,
        SPEEDUP_ARMY = 6,
        SPEEDUP_TECHNOLOGY = 7,
        SPEEDUP_CRAFT_RECIPE = 8,
        CRAFT_RECIPE = 9,
        SET_DEFENCE = 11,
        SHOW_GLORY = 12,
        SHOW_SPIRITS = 13,
        TO_INVENTORY = 14,
        TO_RECIPE = 15,
        TO_CLAN = 16,
        GET_DROP_CAVE = 17,
        GET_DROP_THIEF = 18,
    };

    enum TargetScene { ANY_SCENE = 0, CITY_SCENE = 1, MAP_SCENE = 2 };

    /// Null unless the text begins with an action tag. An unknown action gives the type `NONE`.
    static InterfaceAction* create(const std::string& markup);
    static InterfaceAction* create(const StringUtils::PartToken& token);
    static InterfaceAction* create(ActionType type, std::map<ActionKey, std::string> keys);

    void initWithToken(const StringUtils::PartToken& token);

    ActionType getType() const { return type_; }
    TargetScene getTargetScene() const;
    TextId getTitleId() const { return titleId_; }
    const std::string& getTitle() const { return title_; }

    bool containsKey(ActionKey key) const { return keys_.contains(key); }
    /// Zero or empty for a key that is absent or unreadable.
    int64_t getIntByKey(ActionKey key) const;
    float getFloatByKey(ActionKey key) const;
    std::string getStringByKey(ActionKey key) const;

    /// Runs the action, after a change of scene if it needs one.
    void execute();

private:
    std::map<ActionKey, std::string> keys_;
    ActionType type_ = NONE;
    TextId titleId_;
    std::string title_;
};
