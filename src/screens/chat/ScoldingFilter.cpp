/*
 * Decodes a text into code points and tests it word by word against a fixed list. The constructor
 * puts the list through the same decoding, so both sides compare as 32-bit strings, and words_
 * doesn't change afterwards. checkString stops at the first word it refuses. checkCaps works apart
 * from it on the raw bytes and needs the text as typed, since a lower-cased one has no capitals
 * left to count.
 */
#include "screens/chat/ScoldingFilter.h"

#include <algorithm>
#include <array>
#include <string_view>

#include <utf8cpp/utf8.h>

#include "logic/core/Logger.h"
#include "logic/core/StringUtils.h"

namespace {

// Lower case, as the filter compares them after lower-casing the text.
constexpr auto kWords = std::to_array<std::string_view>({
    // Latin
    "fuck",
    "fucker",
    "fucking",
    "fuk",
    "fck",
    "shit",
    "shitty",
    "shithead",
    "bullshit",
    "bitch",
    "bitches",
    "cunt",
    "dick",
    "dickhead",
    "cock",
    "pussy",
    "asshole",
    "arsehole",
    "bastard",
    "slut",
    "whore",
    "wanker",
    "twat",
    "prick",
    "motherfucker",
    "retard",
    "faggot",
    "fag",
    "nigger",
    "nigga",
    "douche",
    "douchebag",
    "jerkoff",
    "dumbass",
    "jackass",
    "bollocks",
    "bugger",
    "scumbag",
    "tosser",
    "knobhead",
    "piss",
    "pissed",
    "crap",
    "suck",
    "sucker",
    "idiot",
    "moron",
    "stfu",
    "wtf",
    "kys",
    "nazi",
    "huy",
    "hui",
    "blyat",
    "blyad",
    "suka",
    "pidor",
    "pidar",
    "ebat",
    "nahui",
    "pizdec",
    "pizda",
    "mudak",
    "gandon",
    "zalupa",
    "huilo",
    "debil",
    "dolboeb",
    "shluha",
    // Cyrillic
    "хуй",
    "хуя",
    "хуё",
    "хуе",
    "хую",
    "хуи",
    "хер",
    "нахуй",
    "нахер",
    "похуй",
    "хуйня",
    "хуйло",
    "хуило",
    "пизда",
    "пизды",
    "пизде",
    "пизду",
    "пиздец",
    "пиздёж",
    "пиздеж",
    "пиздюк",
    "пиздато",
    "распиздяй",
    "ебать",
    "ебал",
    "ебала",
    "ебало",
    "ебан",
    "ебаный",
    "ёбаный",
    "ебаная",
    "ебанат",
    "ебанько",
    "ебун",
    "заебал",
    "заебала",
    "заебись",
    "уебок",
    "уёбок",
    "уебан",
    "уёбище",
    "уебище",
    "долбоеб",
    "долбоёб",
    "ебись",
    "выебал",
    "выебок",
    "ебли",
    "ебля",
    "бля",
    "блять",
    "блядь",
    "бляди",
    "блядина",
    "блядство",
    "сука",
    "суки",
    "сучка",
    "сучара",
    "сучий",
    "мудак",
    "мудаки",
    "мудила",
    "мудло",
    "мудозвон",
    "гандон",
    "гондон",
    "пидор",
    "пидар",
    "пидорас",
    "пидарас",
    "пидоры",
    "педик",
    "педрила",
    "залупа",
    "шлюха",
    "шлюхи",
    "шалава",
    "манда",
    "мандавошка",
    "дрочить",
    "дрочила",
    "дрочер",
    "херня",
    "хрен",
    "говно",
    "говнюк",
    "говна",
    "жопа",
    "жопу",
    "жопой",
    "срать",
    "сраный",
    "засранец",
    "ссать",
    "дерьмо",
    "дебил",
    "дебилы",
    "идиот",
    "идиоты",
    "кретин",
    "придурок",
    "урод",
    "уроды",
    "ублюдок",
    "тварь",
    "скотина",
    "гнида",
    "чмо",
    "лох",
    "лошара",
    "даун",
    "олигофрен",
    "козёл",
    "козел",
    "падла",
    "падлы",
    "сволочь",
    "мразь",
    "выродок",
    "дебилоид",
    "отсоси",
    "соси",
    "хуесос",
    "хуеплёт",
    "членосос",
    "жид",
    "чурка",
    "хач",
    "нацист",
    "фашист",
    "нах",
    "пох",
    "ёб",
    "еб",
    "ебу",
    "хули",
    "нахрен",
    "охуел",
    "охуеть",
    "ахуеть",
    "пиздабол",
    "пиздобол",
    "курва",
    "шмара",
    "мудень",
    "бздун",
    "пердун",
    "хуесосина",
    // Ukrainian
    "срака",
    "дупа",
    "підор",
    "підар",
    "мудило",
    "лайно",
    "гівно",
});

// The range А to я is contiguous in Unicode but leaves out Ё, ё and the Ukrainian І, Ї, Є and Ґ,
// so these are tested one by one.
bool isCyrillicLetter(char32_t c) {
    return (c >= U'А' && c <= U'я') || c == U'Ё' || c == U'ё' || c == U'І' || c == U'і' || c == U'Ї' || c == U'ї' ||
           c == U'Є' || c == U'є' || c == U'Ґ' || c == U'ґ';
}

bool isLatinLetter(char32_t c) {
    return (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z');
}

// Whatever fails this test separates words: "level_5" is one word, "half-way" is two.
bool isWordCharacter(char32_t c) {
    return isLatinLetter(c) || isCyrillicLetter(c) || (c >= U'0' && c <= U'9') || c == U'_';
}

// Invalid UTF-8 is replaced first because utf8to32 throws on it. The replacement is a space, which
// is no word character, so a broken byte ends a word instead of joining its neighbours.
std::u32string decode(const std::string& text) {
    std::string valid;
    utf8::replace_invalid(text.begin(), text.end(), std::back_inserter(valid), U' ');
    return utf8::utf8to32(valid);
}

}  // namespace

ScoldingFilter::ScoldingFilter() {
    words_.reserve(kWords.size());
    // An entry is compared with a whole run of word characters, so one that contained a space or a
    // hyphen could never match.
    for (std::string_view word : kWords) {
        words_.push_back(decode(std::string(word)));
    }
}

bool ScoldingFilter::checkString(std::string text) const {
    // The text is taken by value, so lower-casing it here leaves the caller's string as it was.
    StringUtils::toLowerCase(text);
    const std::u32string characters = decode(text);
    auto next = characters.begin();
    while (true) {
        const auto start = std::find_if(next, characters.end(), isWordCharacter);
        // An empty text, or one of punctuation alone, ends here at once and is accepted.
        if (start == characters.end()) {
            return false;
        }
        // The search begins on a word character, so the word holds at least one and `next` moves
        // forward in each round, which lets the loop end.
        const auto end = std::find_if_not(start, characters.end(), isWordCharacter);
        const std::u32string word(start, end);
        next = end;
        // The text itself may be private: only the word that refused it is logged.
        if (std::find(words_.begin(), words_.end(), word) != words_.end()) {
            LOG_WARNING("[ScoldingFilter::checkString] found! '%s'", utf8::utf32to8(word).c_str());
            return true;
        }
        // Each word is judged alone: "hello мир" is accepted, while "кот" with a Latin "o" is
        // refused. Digits and underscores belong to neither alphabet, so "кот2" isn't mixed.
        if (std::any_of(word.begin(), word.end(), isLatinLetter) &&
            std::any_of(word.begin(), word.end(), isCyrillicLetter)) {
            LOG_WARNING("[ScoldingFilter::checkString] Multiple languages! '%s'", utf8::utf32to8(word).c_str());
            return true;
        }
    }
}

bool ScoldingFilter::checkCaps(const std::string& text) const {
    // Counts bytes, not characters. It only saves work, as fewer than four bytes can't hold the
    // five letters needed below.
    if (text.size() < 4) {
        return false;
    }
    const auto lower = std::count_if(text.begin(), text.end(), [](char c) { return c >= 'a' && c <= 'z'; });
    const auto upper = std::count_if(text.begin(), text.end(), [](char c) { return c >= 'A' && c <= 'Z'; });
    // Takes at least five letters and a strict majority of capitals: "HELLO" is 5 to 0 and gives
    // true, "HELlow" is 3 to 3 and gives false, and "STOP" has only four letters. Bytes of
    // Cyrillic letters fall in neither range.
    return lower + upper > 4 && upper > lower;
}
