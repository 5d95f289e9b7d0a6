/*
 * Checks the splitting of chat-like text into words and bracketed tags, the type and values read
 * from a tag, and the replacement of smilies by image tags. Word tokens end with a blank, tag
 * tokens hold the text between the brackets.
 */
#include <gtest/gtest.h>

#include "logic/core/Markup.h"

using namespace StringUtils;

TEST(Markup, SplitsWordsAndTags) {
    // A tag runs from the first "[" to the next "]", so "[[x]]" gives the tag "[x" and leaves "]"
    // as a word. Brackets without a partner stay text.
    const std::pair<std::string, std::vector<std::string>> cases[] = {
        {"", {}},
        {" ", {" "}},
        {"a\nb ", {"a ", "b "}},
        {"Hi [img=smile] you", {"Hi ", "img=smile", " ", "you "}},
        {"a [b", {"a ", "[b "}},
        {"a] b [c=1]", {"a] ", "b ", "c=1"}},
        {"[[x]]\xFF", {"[x", "]\xFF "}},
    };
    for (const auto& [text, expected] : cases) {
        std::vector<std::string> texts;
        for (const PartToken& token : splitStringByTags(text)) {
            texts.push_back(token.text);
        }
        EXPECT_EQ(texts, expected) << text;
    }
}

TEST(Markup, TakesTheFirstTagTypeThatMatches) {
    const std::pair<const char*, TagType> cases[] = {
        {"[fight=1,img=a]", IMAGE},
        {"[guildid =7]", ID},
        {"[titleid=5,id=7]", TEXT},
        {"[tabid=5,action=Open]", ACTION},
        {"[fight=1,a=0]", FIGHT},
        {"[OT=3,spec=12]", OBJECT},
        {"[coordx=1,coordy=2]", COORDINATES},
        {"[action=GUILD_SEND_ARMY_HELP]", ARMY_HELP_ACTION},
        {"[action= GUILD_ASK_ARMY_HELP]", ACTION},
        {"[message=1]", MESSAGE},
        {"[promocode=A]", PROMOCODE},
    };
    for (const auto& [text, type] : cases) {
        EXPECT_EQ(splitStringByTags(text).at(0).tagType, type) << text;
    }
}

TEST(Markup, ReadsTagValues) {
    // Keys are trimmed and values are not, a later "k" replaces the earlier one, and pieces
    // without "=" are dropped.
    const PartToken tag = splitStringByTags("[k=1, k =12abc,,stray,a = b=c,big=99999999999999999999]").at(0);
    EXPECT_EQ(tag.values, (TagValues{{"k", "12abc"}, {"a", " b=c"}, {"big", "99999999999999999999"}}));
    EXPECT_EQ(tag.getIntByKey("k"), 12);
    for (const char* key : {"a", "big", "absent"}) {
        EXPECT_EQ(tag.getIntByKey(key), 0) << key;
    }
}

TEST(Markup, ConvertsSmiliesInByteOrderUpToTheLimit) {
    std::string text = ":) :(y) :)";
    EXPECT_EQ(convertSmilies(text, 0), 0);
    // "(" sorts before ":", so "(y)" is replaced before ":(" could claim its bracket. The first
    // ":)" then uses up the limit of 2.
    EXPECT_EQ(convertSmilies(text, 2), 2);
    EXPECT_EQ(text, "[img=smile] :[img=yes] :)");
}
