/*
 * Answers whether a condition holds in the client's present state, by turning it into arithmetic
 * text. A query's arguments are split at the commas; for each candidate object a copy of them has
 * its keywords replaced by that object's numbers, is joined with "&&" and goes to eval.
 * parseStatement puts a true or a false comparison in place of a query and evaluates what is left.
 * The data is read from Client and StaticData on every call, so an answer holds only for the
 * moment it is given.
 */
#include "screens/tutorial/StatementParser.h"

#include <cctype>
#include <cstdio>
#include <stdexcept>

#include <regex.h>

#include "logic/core/Logger.h"
#include "logic/core/Parser.h"
#include "logic/model/Client.h"
#include "logic/model/ProcessCenter.h"
#include "logic/model/army/Army.h"
#include "logic/model/army/Unit.h"
#include "logic/model/city/Building.h"
#include "logic/model/city/City.h"
#include "logic/model/map/MapJar.h"
#include "logic/rules/StaticData.h"

namespace {

// Both constants must be readable by the evaluator and contain none of the words that
// parseStatement's patterns look for, or its loop would not end.
constexpr char kTrue[] = "1==1";
constexpr char kFalse[] = "1==0";

/// Replaces the first occurrence only; true when there was one.
bool replaceFirst(std::string& text, const std::string& word, const std::string& by) {
    // A second "level" in the same argument stays a name and counts as 0, so a range needs two
    // arguments: "level>1,level<5".
    const size_t at = text.find(word);
    if (at == std::string::npos) {
        return false;
    }
    text.replace(at, word.size(), by);
    return true;
}

bool contains(const std::string& text, const std::string& word) {
    return text.find(word) != std::string::npos;
}

std::string joined(const std::vector<std::string>& arguments) {
    std::string text;
    for (const std::string& argument : arguments) {
        text += (text.empty() ? "" : "&&") + argument;
    }
    return text;
}

/// The arguments of a query, or none when it lacks its keyword.
std::vector<std::string> argumentsOf(const std::string& query, const std::string& keyword) {
    // getArguments gives at least one element, so an empty result can only mean a missing keyword.
    // "building(type==1702,level==1)" gives "type==1702" and "level==1".
    if (!contains(query, keyword)) {
        return {};
    }
    return StatementParser::getArguments(StatementParser::clearString(query, true));
}

// Conditions must spell the words exactly as they stand here; a state without a word of its own
// counts as "free".
const char* stateWord(pb::process::BuildingState state) {
    switch (state) {
    case pb::process::BUILDING:
        return "building";
    case pb::process::BUILDINGUPGRADE:
        return "upgrade";
    case pb::process::PRODUCING:
        return "produsing";
    default:
        return "free";
    }
}

/// "home", "return", "block", "attack", or null for an army with none of these.
const char* statusWord(const mclient::Army& army) {
    // The order decides when several hold: an army with getBack() set is "home" even if it has an
    // attack target. With a target, the block time itself still counts as "attack", and only later
    // moments as "block".
    if (army.getBack()) {
        return "home";
    }
    if (!army.getReturnFtId().empty()) {
        return "return";
    }
    if (!army.getAttackFtId().empty()) {
        return ProcessCenter::now() > army.getBlockTime() ? "block" : "attack";
    }
    return nullptr;
}

}  // namespace

std::string StatementParser::clearString(const std::string& text, bool arguments) {
    std::string cleared;
    for (const char c : text) {
        if (!std::isspace(static_cast<unsigned char>(c))) {
            cleared += c;
        }
    }
    if (arguments) {
        // The opening goes first, so that the search for ")" starts behind it. Text without "("
        // stays whole, and text behind the removed ")" is kept.
        if (const size_t open = cleared.find('('); open != std::string::npos) {
            cleared.erase(0, open + 1);
            if (const size_t close = cleared.find(')'); close != std::string::npos) {
                cleared.erase(close, 1);
            }
        }
    }
    return cleared;
}

std::vector<std::string> StatementParser::getArguments(const std::string& text) {
    // Starts with one empty argument, so back() is valid from the first character on; "a,,b" gives
    // "a", "" and "b".
    std::vector<std::string> arguments(1);
    for (const char c : text) {
        if (c == ',') {
            arguments.emplace_back();
        } else {
            arguments.back() += c;
        }
    }
    return arguments;
}

bool StatementParser::eval(const std::string& expression) {
    // The evaluator knows "pi" and "e"; any other name counts as 0, so a keyword left unreplaced is false.
    Parser parser(expression);
    try {
        return parser.Evaluate() > 0;
    } catch (const std::exception& error) {
        LOG_ERROR("The condition \"%s\" cannot be read: %s", expression.c_str(), error.what());
        return false;
    }
}

std::string StatementParser::findCommand(const std::string& statement, const std::string& pattern) {
    regex_t compiled;
    if (regcomp(&compiled, pattern.c_str(), REG_EXTENDED) != 0) {
        std::puts("Could not compile regular expression.");
        return {};
    }
    // With room for one match, regexec reports the whole match and no groups. rm_so is the offset
    // of its first character and rm_eo the one behind its last, so their difference is the length.
    regmatch_t match;
    std::string found;
    if (regexec(&compiled, statement.c_str(), 1, &match, 0) == 0) {
        found = statement.substr(static_cast<size_t>(match.rm_so), static_cast<size_t>(match.rm_eo - match.rm_so));
    }
    regfree(&compiled);
    return found;
}

std::vector<engine::Ref<Building>> StatementParser::getBuildings(const std::string& query) const {
    std::vector<engine::Ref<Building>> found;
    const std::vector<std::string> arguments = argumentsOf(query, "building");
    const City* city = Client::sharedInstance()->getCurCity();
    if (arguments.empty() || !city) {
        return found;
    }
    for (const engine::Ref<Building>& building : city->getBuildings()) {
        // A fresh copy for each building, since the replacements use up the keywords. For type
        // 1702 at level 3, "type==1702,level==1" becomes "1702==1702&&3==1", which is false.
        std::vector<std::string> rewritten = arguments;
        for (std::string& argument : rewritten) {
            replaceFirst(argument, "level", std::to_string(building->getLevel()));
            replaceFirst(argument, "type", std::to_string(building->getTypeID()));
            replaceFirst(argument, "value", std::to_string(static_cast<int64_t>(building->getMineAmount())));
            // On a match both sides become 1: "state==upgrade" turns into "1==upgrade", and a
            // process in that state makes it "1==1". Without such a process the word stays, counts
            // as 0, and the comparison fails.
            if (replaceFirst(argument, "state", "1")) {
                for (const auto& [id, process] : building->getProcesses()) {
                    replaceFirst(argument, stateWord(process.buildingstate()), "1");
                }
            }
        }
        if (eval(joined(rewritten))) {
            found.push_back(building);
        }
    }
    return found;
}

std::vector<mclient::Location> StatementParser::getCamps(const std::string& query) const {
    std::vector<mclient::Location> found;
    const std::vector<std::string> arguments = argumentsOf(query, "camp");
    const mclient::MapJar* jar = Client::sharedInstance()->getMapJar();
    if (arguments.empty() || !jar) {
        return found;
    }
    for (const auto& [id, location] : jar->getLocations()) {
        const go::TowerType* camp = StaticData::find(StaticData::current().getCampTypeMap(), location.citytypeid());
        if (!camp) {
            continue;
        }
        std::vector<std::string> rewritten = arguments;
        for (std::string& argument : rewritten) {
            // The level comes from the camp type's static data, not from the location.
            replaceFirst(argument, "level", std::to_string(camp->minelevel()));
            replaceFirst(argument, "type", std::to_string(location.citytypeid()));
        }
        if (eval(joined(rewritten)) && camp->useintutorial()) {
            found.emplace_back(location);
        }
    }
    return found;
}

std::vector<mclient::Army*> StatementParser::getArmies(const std::string& query) const {
    std::vector<mclient::Army*> found;
    const std::vector<std::string> arguments = argumentsOf(query, "army");
    const City* city = Client::sharedInstance()->getCurCity();
    if (arguments.empty() || !city) {
        return found;
    }
    for (mclient::Army* army : city->getArmyAttack()) {
        std::vector<std::string> rewritten = arguments;
        for (std::string& argument : rewritten) {
            // Works as a building's state does: "status==home" becomes "1==home" and, for a
            // matching army, "1==1". A null word leaves the name in place, which counts as 0.
            if (replaceFirst(argument, "status", "1")) {
                if (const char* word = statusWord(*army)) {
                    replaceFirst(argument, word, "1");
                }
            }
        }
        if (eval(joined(rewritten))) {
            found.push_back(army);
        }
    }
    return found;
}

bool StatementParser::parseUnits(const std::string& query) const {
    const std::vector<std::string> arguments = argumentsOf(query, "unit");
    const City* city = Client::sharedInstance()->getCurCity();
    if (arguments.empty() || !city) {
        return false;
    }
    for (const auto& [typeId, type] : StaticData::current().getBuildingTypes()) {
        if (type.function() != go::BARRAK) {
            continue;
        }
        for (const int64_t unitTypeId : type.unittypeids()) {
            const mclient::Unit* unit = city->UnitByID(unitTypeId);
            // A unit that the city does not return is skipped, not taken as a count of 0, so
            // "count==0" cannot hold through it.
            if (!unit) {
                continue;
            }
            std::vector<std::string> rewritten = arguments;
            for (std::string& argument : rewritten) {
                replaceFirst(argument, "level", std::to_string(unit->getLevel()));
                replaceFirst(argument, "type", std::to_string(unit->getTypeID()));
                replaceFirst(argument, "count", std::to_string(unit->getCount()));
            }
            if (eval(joined(rewritten))) {
                return true;
            }
        }
    }
    return false;
}

bool StatementParser::parseStatement(const std::string& statement) const {
    struct Command {
        const char* pattern;
        bool (StatementParser::*holds)(const std::string&) const;
    };
    // In these patterns the parentheses form a group and do not stand for characters, and ".*"
    // runs to the end of the text. A match takes in everything behind the keyword, which is why a
    // query has to stand last.
    static constexpr Command kCommands[] = {
        {"building(.*)", &StatementParser::parseBuildings},
        {"unit(.*)", &StatementParser::parseUnits},
        {"camp(.*)", &StatementParser::parseCamps},
        {"army(.*)", &StatementParser::parseArmies},
    };
    std::string text = clearString(statement, false);
    // Goes on until no pattern matches. With a fitting building,
    // "clicked==2||building(type==12863,value<8)" becomes "clicked==2||1==1", which is left for
    // eval.
    for (bool replaced = true; replaced;) {
        replaced = false;
        for (const Command& command : kCommands) {
            const std::string found = findCommand(text, command.pattern);
            if (!found.empty()) {
                replaceFirst(text, found, (this->*command.holds)(found) ? kTrue : kFalse);
                replaced = true;
            }
        }
    }
    return eval(text);
}
