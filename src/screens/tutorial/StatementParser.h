#pragma once

#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "logic/model/map/Location.h"

class Building;

namespace mclient {
class Army;
}

/// Reads the guide's conditions: queries such as "building(type==1702,level==1,state==upgrade)", with "camp",
/// "army" and "unit" in place of "building", and statements that combine them with comparisons, as in
/// "clicked==2||building(type==12863,value<8)". Keywords become numbers of the player's state, and the evaluator
/// does the rest. A statement holds at most one query, at its end. An expression that the evaluator rejects is
/// logged and counts as false.
class StatementParser {
public:
    /// Without whitespace; in argument mode also without everything up to the first "(" and the first ")" after it.
    static std::string clearString(const std::string& text, bool arguments);
    /// Split at every ","; never empty.
    static std::vector<std::string> getArguments(const std::string& text);
    static bool eval(const std::string& expression);
    /// The whole first match of an extended regular expression, or "".
    static std::string findCommand(const std::string& statement, const std::string& pattern);

    /// The current city's buildings, in its order.
    std::vector<engine::Ref<Building>> getBuildings(const std::string& query) const;
    /// The camps of the shown jar that lessons may use.
    std::vector<mclient::Location> getCamps(const std::string& query) const;
    /// The current city's armies that are away.
    std::vector<mclient::Army*> getArmies(const std::string& query) const;

    bool parseBuildings(const std::string& query) const { return !getBuildings(query).empty(); }
    bool parseCamps(const std::string& query) const { return !getCamps(query).empty(); }
    bool parseArmies(const std::string& query) const { return !getArmies(query).empty(); }
    /// Over the units that some barracks hires.
    bool parseUnits(const std::string& query) const;
    bool parseStatement(const std::string& statement) const;
};
