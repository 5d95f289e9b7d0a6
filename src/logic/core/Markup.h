#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

// The markup of game texts: plain words, and tags such as "[img=smile]" or "[OT=3,spec=12,count=5]".
namespace StringUtils {

enum TagType : int32_t {
    TEXT = 0,
    IMAGE = 1,
    ID = 2,
    FIGHT = 3,
    OBJECT = 4,
    COORDINATES = 5,
    ACTION = 6,
    ARMY_HELP_ACTION = 7,
    MESSAGE = 8,
    PROMOCODE = 9,
};

using TagValues = std::map<std::string, std::string>;

/// One word or tag of a text.
struct PartToken {
    /// 0 when the key is absent or its value is no number.
    int64_t getIntByKey(const std::string& key) const;

    /// A word followed by one space, or what stands between a tag's brackets.
    std::string text;
    TagType tagType = TEXT;
    TagValues values;
};

/// Any text is accepted: a bracket without its partner is part of a word.
std::vector<PartToken> splitStringByTags(const std::string& text);
/// Appends one word token per piece of the line; a newline counts as a space.
void splitLineBySymbol(std::string line, char symbol, std::vector<PartToken>& tokens);
TagValues valueMapFromTag(const std::string& tagText);
TagType getTypeFromTag(std::string tagText, const TagValues& values);

/// Smiley code to picture name.
const std::map<std::string, std::string>& getSmiliesMap();
/// The codes in the order in which a picker offers them.
const std::vector<std::string>& getSmiliesOrder();
/// Turns at most `limit` smiley codes into picture tags, and returns how many.
int convertSmilies(std::string& text, int limit);

}  // namespace StringUtils
