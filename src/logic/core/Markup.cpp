/*
 * Cuts a text with tags in square brackets into `PartToken`s and turns smiley codes into such
 * tags. `splitStringByTags` sends the stretches between tags to `splitLineBySymbol`, and each tag
 * first to `valueMapFromTag` and then to `getTypeFromTag`, which needs the values.
 * `convertSmilies` writes "[img=...]" into the text, so it has to run before the split if the
 * pictures are to become tokens.
 */
#include "logic/core/Markup.h"

#include <algorithm>
#include <string_view>

#include "engine/base/Log.h"
#include "logic/core/StringUtils.h"

namespace StringUtils {
namespace {

// `getSmiliesOrder` keeps the order of this table, while `getSmiliesMap` sorts by code. A code
// must occur only once: the map would keep a single picture for it, but the order would list it
// twice.
constexpr std::pair<const char*, const char*> kSmilies[] = {
    {":)", "smile"},
    {":(", "sad"},
    {":D", "laugh"},
    {";)", "wink"},
    {"(inlove)", "love"},
    {"(devil)", "devil"},
    {"(angel)", "angel"},
    {":O", "surprise"},
    {";(", "cry"},
    {"(y)", "yes"},
    {"(handshake)", "handshake"},
    {"(n)", "smile_no"},
    {"(angry)", "angry"},
    {">_>", "boring"},
    {"(bruise)", "bruise"},
    {"(candy)", "candy"},
    {"(chest)", "chest"},
    {"(crystal)", "crystal"},
    {"(.)", "cute"},
    {"(fear)", "fear"},
    {"(ghost)", "ghost"},
    {"<3", "heart"},
    {">)", "joker"},
    {"(kiss)", "kiss"},
    {"(laugh)", "laugh"},
    {"(pickle)", "pickle"},
    {":|", "pokerface"},
    {"(be)", "puke"},
    {":@", "roar"},
    {"(skull)", "skull"},
    {"(zzz)", "sleep"},
    {"(smile2)", "smile2"},
    {">_<", "stress"},
    {"-_-", "think"},
    {"`@", "time"},
    {"~_^", "wasntme"},
    {"(facepalm)", "facepalm"},
    {"(flowers)", "smile_flower"},
    {"(fire)", "smile_fire"},
    {"(tea)", "smile_cup"},
    {"(so_it_goes)", "so_it_goes"},
    {":-P", "smile_annoy"},
};

std::string trimSpaces(const std::string& text) {
    const size_t first = text.find_first_not_of(' ');
    return first == std::string::npos ? std::string() : text.substr(first, text.find_last_not_of(' ') - first + 1);
}

bool isArmyHelp(const TagValues& values) {
    const auto action = values.find("action");
    return action != values.end() &&
           (action->second == "GUILD_ASK_ARMY_HELP" || action->second == "GUILD_SEND_ARMY_HELP");
}

}  // namespace

// Zero stands for a missing key as well as for a value that is no number or overflows; only the
// latter two leave a trace. Reading stops at the first character that does not fit, so "12abc"
// gives 12.
int64_t PartToken::getIntByKey(const std::string& key) const {
    const auto value = values.find(key);
    if (value == values.end()) {
        return 0;
    }
    std::istringstream stream(value->second);
    if (int64_t number = 0; stream >> number) {
        return number;
    }
    engine::trace("[PartToken] getIntByKey cast error for key:%s", key.c_str());
    return 0;
}

// "Hi[id=5]you" becomes the word "Hi ", a tag with the text "id=5", the value 5 under "id" and the
// type `ID`, and the word "you ".
std::vector<PartToken> splitStringByTags(const std::string& text) {
    std::vector<PartToken> tokens;
    size_t start = 0;
    while (true) {
        const size_t open = text.find('[', start);
        const size_t close = text.find(']', open);
        // Without a "[" the search for "]" starts at `npos` and fails too, so one check covers
        // both. A bracket that is never closed stays in the text as plain words.
        if (close == std::string::npos) {
            break;
        }

        splitLineBySymbol(text.substr(start, open - start), ' ', tokens);
        // The reference holds only until the vector grows again, so the tag is completed before
        // the next token is added.
        PartToken& tag = tokens.emplace_back();
        tag.text = text.substr(open + 1, close - open - 1);
        tag.values = valueMapFromTag(tag.text);
        tag.tagType = getTypeFromTag(tag.text, tag.values);
        start = close + 1;
    }
    splitLineBySymbol(text.substr(start), ' ', tokens);
    return tokens;
}

void splitLineBySymbol(std::string line, char symbol, std::vector<PartToken>& tokens) {
    std::replace(line.begin(), line.end(), '\n', ' ');
    for (const std::string& word : split(line, symbol)) {
        // The split removes the separator, so every word gets a blank back, the last one included.
        tokens.push_back({word + ' ', TEXT, {}});
    }
}

TagValues valueMapFromTag(const std::string& tagText) {
    TagValues values;
    for (const std::string& part : split(tagText, ',')) {
        if (const size_t equals = part.find('='); equals != std::string::npos) {
            // Only the first "=" divides, so "a=b=c" stores "b=c" under "a". The key is trimmed
            // but the value keeps its blanks, and a repeated key overwrites the earlier value.
            values[trimSpaces(part.substr(0, equals))] = part.substr(equals + 1);
        } else if (!part.empty()) {
            engine::trace("[StringUtils] valueMapFromTag - undefined token:%s for string%s", part.c_str(),
                          tagText.c_str());
        }
    }
    return values;
}

// Looks for parts of the text, not for whole keys, and the first match decides: a tag with both
// "fight=" and "message=" is a `FIGHT`. Blanks are removed first so that "img = x" matches as
// well.
TagType getTypeFromTag(std::string tagText, const TagValues& values) {
    std::erase(tagText, ' ');
    const auto has = [&](std::string_view part) { return tagText.find(part) != std::string::npos; };

    if (has("img=")) {
        return IMAGE;
    }
    // "id=" is also the end of "titleid=" and "tabid=", so a tag with either of those is left to
    // the checks below.
    if (has("id=") && !has("titleid=") && !has("tabid=")) {
        return ID;
    }
    if (has("fight=")) {
        return FIGHT;
    }
    if (has("OT=")) {
        return OBJECT;
    }
    if (has("coordx=")) {
        return COORDINATES;
    }
    if (has("action=")) {
        return isArmyHelp(values) ? ARMY_HELP_ACTION : ACTION;
    }
    if (has("message=")) {
        return MESSAGE;
    }
    if (has("promocode=")) {
        return PROMOCODE;
    }
    return TEXT;
}

const std::map<std::string, std::string>& getSmiliesMap() {
    static const std::map<std::string, std::string> pictures(std::begin(kSmilies), std::end(kSmilies));
    return pictures;
}

const std::vector<std::string>& getSmiliesOrder() {
    static const auto codes = [] {
        std::vector<std::string> order;
        for (const auto& [code, picture] : kSmilies) {
            order.emplace_back(code);
        }
        return order;
    }();
    return codes;
}

int convertSmilies(std::string& text, int limit) {
    int total = 0;
    // Codes are replaced in the sorted order of the map, not as they appear in the text. With a
    // limit of 1, "<3 :)" becomes "<3 [img=smile]", because ":" sorts before "<".
    for (const auto& [code, picture] : getSmiliesMap()) {
        if (total >= limit) {
            break;
        }
        int count = 0;
        // `limit - total` is what remains of the limit, and the check above keeps it positive.
        text = replace(std::move(text), code, "[img=" + picture + "]", count, limit - total);
        total += count;
    }
    return total;
}

}  // namespace StringUtils
