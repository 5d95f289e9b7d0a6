#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>

#include "game.pb.h"

/// Checks the designers' conditions on an action, such as "BT5LEVEL>=3 && GUILD=1" for upgrading some building.
///
/// | keyword       | value                                                  |
/// |---------------|--------------------------------------------------------|
/// | SELFLEVEL     | the level that the caller passes                       |
/// | RANKLEVEL     | the player's rank                                      |
/// | VALOR         | the player's strength                                  |
/// | GUILD         | 1 in a clan                                            |
/// | ACTIVEMORWICK | 1 when the clan has won a fortress                     |
/// | BTnLEVEL      | the highest level among the city's buildings of type n |
/// | BTnCOUNT      | how many buildings of type n the city has              |
/// | BFnEXISTS     | 1 while a buff of type n is active                     |
class RestrictParser {
public:
    /// What the keywords stand for.
    struct Facts {
        struct Buildings {
            int highestLevel = 0;
            int count = 0;
        };

        int selfLevel = 0;
        int64_t rank = 0;
        int64_t strength = 0;
        bool inClan = false;
        bool clanHasFortress = false;
        std::map<int64_t, Buildings> buildingsByType;
        std::set<int64_t> activeBufTypes;
    };

    /// Whether sending `messageId` for the object type `spec` has a condition.
    static bool restrictExist(int64_t spec, proto::MessageIds messageId);

    /// Whether that action is forbidden now. When it has a condition, `text` receives the description of it.
    static bool restrictForId(std::string& text, int64_t spec, proto::MessageIds messageId, int selfLevel);

    /// Whether `condition` fails. One that cannot be evaluated counts as failed.
    static bool isRestricted(std::string condition, const Facts& facts);
};
