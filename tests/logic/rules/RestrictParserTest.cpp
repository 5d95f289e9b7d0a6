/*
 * Tests the expressions that decide whether an action is restricted. One test evaluates them
 * directly against hand-made facts; the other goes through static data and the user, where a
 * restriction is picked by its spec and message. A true expression means the action is allowed, so
 * isRestricted returns the opposite.
 */
#include "logic/model/Client.h"
#include "logic/rules/RestrictParser.h"
#include "logic/rules/StaticData.h"
#include "support/LogicTest.h"
#include "support/Messages.h"

namespace {

using RestrictParserTest = LogicTest;

TEST_F(RestrictParserTest, ConditionsSayWhenAnActionIsAllowed) {
    const RestrictParser::Facts facts{.selfLevel = 9,
                                      .rank = 3,
                                      .strength = 1000,
                                      .inClan = true,
                                      .clanHasFortress = false,
                                      .buildingsByType = {{5, {.highestLevel = 4, .count = 2}}},
                                      .activeBufTypes = {12}};

    for (const char* met : {"SELFLEVEL<10", "BT5LEVEL>=3 &&\r\n GUILD=1", "BT7COUNT=0", "BT5COUNT==2", "BF12EXISTS",
                            "VALOR>=1000", "BT5LEVE=4", "BT5LEVELLL=4", "BTLEVEL=0", "BT99999999999999COUNT=0"}) {
        EXPECT_FALSE(RestrictParser::isRestricted(met, facts)) << met;
    }
    for (const char* failed : {"SELFLEVEL<9", "RANKLEVEL!=3", "RANKLEVEL=4", "ACTIVEMORWICK", "BF13EXISTS", "0-1", "",
                               "BT5LEVEL>=", "(1", "BT5", "="}) {
        EXPECT_TRUE(RestrictParser::isRestricted(failed, facts)) << failed;
    }
}

TEST_F(RestrictParserTest, TheRestrictionWithTheHighestIdDecides) {
    StaticData::current().set(message<go::VersionData>(R"(
        restrictions { id: 2 spec: 7 messageId: 23 expression: "VALOR>SELFLEVEL" descriptionId: 20 }
        restrictions { id: 1 spec: 7 messageId: 23 expression: "0" }
        locStrings { locId: 20 textData: "Too weak" })"));
    Client::sharedInstance()->getUser().set_strength(5);

    std::string text = "untouched";
    EXPECT_FALSE(RestrictParser::restrictExist(7, proto::TechUpgrade));
    EXPECT_FALSE(RestrictParser::restrictForId(text, 7, proto::TechUpgrade, 0));
    EXPECT_EQ(text, "untouched");
    // The last argument serves as SELFLEVEL: 5 > 4 allows, 5 > 5 restricts. Had id 1 decided, its
    // 0 would restrict here too.
    EXPECT_FALSE(RestrictParser::restrictForId(text, 7, proto::CBUpgrade, 4));
    EXPECT_TRUE(RestrictParser::restrictForId(text, 7, proto::CBUpgrade, 5));
    EXPECT_EQ(text, "Too weak");
}

}  // namespace
