/*
 * Decides whether an action is forbidden by turning a designer's text condition into plain numbers
 * and operators. A restriction is looked up by object type and message, the player's state is
 * gathered into `Facts`, keywords are replaced by values, and `Parser` evaluates the result.
 * `isRestricted` works from the facts it is given, while `restrictForId` first collects them from
 * the client.
 */
#include "logic/rules/RestrictParser.h"

#include <charconv>
#include <stdexcept>
#include <string_view>

#include "logic/core/Logger.h"
#include "logic/core/Parser.h"
#include "logic/core/StringUtils.h"
#include "logic/model/Client.h"
#include "logic/model/city/Building.h"
#include "logic/model/city/City.h"
#include "logic/model/clan/MyGuild.h"
#include "logic/model/fortress/MorwickWorldModel.h"
#include "logic/model/stat/Bufs.h"
#include "logic/rules/StaticData.h"

namespace {

using Facts = RestrictParser::Facts;

/// Of several restrictions on one action, that with the highest id holds.
const go::Restriction* findRestriction(int64_t spec, proto::MessageIds messageId) {
    const auto& restrictions = StaticData::current().getRestrictions();
    // The table is ordered by id, so walking it backwards meets the highest id first.
    for (auto entry = restrictions.rbegin(); entry != restrictions.rend(); ++entry) {
        if (entry->second.spec() == spec && entry->second.messageid() == messageId) {
            return &entry->second;
        }
    }
    return nullptr;
}

Facts currentFacts(int selfLevel) {
    const go::User& user = Client::sharedInstance()->getUser();
    Facts facts;
    facts.selfLevel = selfLevel;
    facts.rank = user.rank();
    facts.strength = user.strength();

    facts.inClan = Client::sharedInstance()->getMyGuild()->HasGuild();

    facts.clanHasFortress = Client::sharedInstance()->getMorwickWorldModel()->hasWinMorwicks();

    for (const Building* building : Client::sharedInstance()->getCurCity()->getBuildings()) {
        // The first building of a type creates a zeroed entry. Two buildings of one type at levels
        // 3 and 5 end as highest level 5, count 2.
        Facts::Buildings& ofType = facts.buildingsByType[building->getTypeID()];
        ofType.highestLevel = std::max(ofType.highestLevel, building->getLevel());
        ++ofType.count;
    }
    for (const mclient::BufModel* buf : Client::sharedInstance()->getBufs()->getActiveBufs()) {
        facts.activeBufTypes.insert(buf->getTypeId());
    }
    return facts;
}

/// Replaces each `prefix`, digits, `suffix` by `valueOf(the digits)`. The suffix's last letter may be missing or
/// repeat.
template <class ValueOf>
void replaceIndexed(std::string& text, std::string_view prefix, std::string_view suffix, ValueOf valueOf) {
    // Matching without the last letter accepts "BT5LEVE", "BT5LEVEL" and "BT5LEVELL" alike.
    const std::string_view stem = suffix.substr(0, suffix.size() - 1);
    for (size_t start = text.find(prefix); start != std::string::npos;) {
        const size_t digits = start + prefix.size();
        const size_t digitsEnd = text.find_first_not_of("0123456789", digits);
        // Another suffix, such as "BT5COUNT" during the LEVEL pass, is left in place for its own
        // pass.
        if (digitsEnd == std::string::npos || text.compare(digitsEnd, stem.size(), stem) != 0) {
            start = text.find(prefix, start + 1);
            continue;
        }
        // Stays 0 when the digits are missing or too large for the type, since `from_chars` then
        // leaves it unchanged.
        int32_t typeId = 0;
        std::from_chars(text.data() + digits, text.data() + digitsEnd, typeId);
        // For "BT5LEVEL>=3" the digits end at 3 and the stem at 7, so `end` is 8 and ">=3"
        // survives. When the keyword closes the text, `end` is `npos` and the replacement runs to
        // the end of the string.
        const size_t end = text.find_first_not_of(suffix.back(), digitsEnd + stem.size());
        text.replace(start, end - start, std::to_string(valueOf(typeId)));
        // The value may complete a keyword that began earlier.
        start = text.find(prefix);
    }
}

void replaceKeywords(std::string& condition, const Facts& facts) {
    // The two flags are widened to integers, so they are written as 0 or 1.
    const std::pair<const char*, int64_t> named[] = {
        {"ACTIVEMORWICK", facts.clanHasFortress}, {"GUILD", facts.inClan},   {"RANKLEVEL", facts.rank},
        {"SELFLEVEL", facts.selfLevel},           {"VALOR", facts.strength},
    };
    for (const auto& [keyword, value] : named) {
        condition = StringUtils::replace(std::move(condition), keyword, std::to_string(value));
    }

    // A type that the city lacks reads as level 0 and count 0, so "BT5LEVEL>=1" becomes "0>=1"
    // instead of an unknown name.
    const auto buildings = [&](int64_t typeId) {
        const auto* found = StaticData::find(facts.buildingsByType, typeId);
        return found ? *found : Facts::Buildings{};
    };
    replaceIndexed(condition, "BT", "LEVEL", [&](int typeId) { return buildings(typeId).highestLevel; });
    replaceIndexed(condition, "BF", "EXISTS", [&](int typeId) { return facts.activeBufTypes.count(typeId); });
    replaceIndexed(condition, "BT", "COUNT", [&](int typeId) { return buildings(typeId).count; });
}

/// Designers compare with a single "=", which the evaluator would take for an assignment.
void doubleLoneEquals(std::string& condition) {
    constexpr std::string_view kOperatorStarts = "<>=!";
    for (size_t at = condition.find('='); at != std::string::npos; at = condition.find('=', at + 1)) {
        const bool endsOperator = at > 0 && kOperatorStarts.find(condition[at - 1]) != std::string_view::npos;
        // Reading one past a trailing "=" yields the string's terminating null, which is no "=".
        if (!endsOperator && condition[at + 1] != '=') {
            // Moves `at` on to the original sign, so the search resumes behind the pair: "1=1"
            // becomes "1==1" and is not doubled again.
            condition.insert(at++, 1, '=');
        }
    }
}

}  // namespace

bool RestrictParser::restrictExist(int64_t spec, proto::MessageIds messageId) {
    return findRestriction(spec, messageId) != nullptr;
}

// Without a restriction `text` keeps its old content and no facts are collected. With one, `text`
// is filled even if the action turns out to be allowed.
bool RestrictParser::restrictForId(std::string& text, int64_t spec, proto::MessageIds messageId, int selfLevel) {
    const go::Restriction* restriction = findRestriction(spec, messageId);
    if (!restriction) {
        return false;
    }
    text = StaticData::current().getLocString(restriction->descriptionid());
    return isRestricted(restriction->expression(), currentFacts(selfLevel));
}

bool RestrictParser::isRestricted(std::string condition, const Facts& facts) {
    condition = StringUtils::replace(std::move(condition), "\r\n", "");
    replaceKeywords(condition, facts);
    doubleLoneEquals(condition);
    try {
        // With a level 4 building of type 5 and a clan, "BT5LEVEL>=3 && GUILD=1" arrives here as
        // "4>=3 && 1==1". Zero or less means the condition failed.
        return Parser(condition).Evaluate() <= 0;
    } catch (const std::runtime_error& error) {
        LOG_ERROR("Bad restriction \"%s\": %s", condition.c_str(), error.what());
        return true;
    }
}
