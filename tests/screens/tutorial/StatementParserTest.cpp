/*
 * Checks how statement text is cleaned, split and evaluated, first on plain strings and then
 * against the state of a logged-in player. Queries for buildings and units are tried alone and
 * inside larger expressions, and the last test adds the conditions on screen state, view and last
 * touch that TutorialController puts around the text.
 */
#include <gmock/gmock.h>

#include "logic/model/city/Building.h"
#include "screens/tutorial/GuideController.h"
#include "screens/tutorial/StatementParser.h"
#include "screens/tutorial/TutorialLayer.h"
#include "support/OnlineTest.h"

namespace {

using testing::ElementsAre;

TEST(StatementText, CleaningAndSplittingFollowTheWrittenForm) {
    // With true the outer word and its brackets go as well as the blanks; with false only the
    // blanks do.
    EXPECT_EQ(StatementParser::clearString("find( button == ok )", true), "button==ok");
    EXPECT_EQ(StatementParser::clearString("find( button == ok )", false), "find(button==ok)");
    EXPECT_THAT(StatementParser::getArguments("a,b"), ElementsAre("a", "b"));
    EXPECT_THAT(StatementParser::getArguments("a,"), ElementsAre("a", ""));
    EXPECT_THAT(StatementParser::getArguments(""), ElementsAre(""));
    // The pattern's .* runs on to the end of the text, so whatever followed the query would be
    // returned with it.
    EXPECT_EQ(StatementParser::findCommand("clicked==2||building(type==1)", "building(.*)"), "building(type==1)");
    EXPECT_EQ(StatementParser::findCommand("1==1", "building(.*)"), "");
}

TEST(StatementText, PlainExpressionsAndRejectedOnesAreReadWithoutAThrow) {
    const StatementParser parser;
    EXPECT_TRUE(parser.parseStatement("1 == 1"));
    EXPECT_TRUE(parser.parseStatement("pi > 3 && e < 3"));
    EXPECT_FALSE(parser.parseStatement("1==upgrade"));
    EXPECT_FALSE(parser.parseStatement("1==(2"));
    EXPECT_FALSE(StatementParser::eval(""));
}

class StatementParserTest : public OnlineTest {
protected:
    // The queries name no player, so the login has to come before a test body asks for ids or
    // levels.
    StatementParserTest() { logIn(); }

    // Keeps the order in which getBuildings returns them; ElementsAre compares that order too.
    std::vector<int64_t> idsOf(const std::string& query) const {
        std::vector<int64_t> ids;
        for (const auto& building : parser_.getBuildings(query)) {
            ids.push_back(building->getID());
        }
        return ids;
    }

    StatementParser parser_;
};

TEST_F(StatementParserTest, BuildingQueriesPickByTypeLevelAndTheirFirstWordsOnly) {
    EXPECT_THAT(idsOf("building(type==3102)"), ElementsAre(19, 20, 21, 22));
    EXPECT_THAT(idsOf("building( type == 1702 , level > 1 )"), ElementsAre(0));
    // With the line above, this pins building 0 to a level over 1 but not over 3.
    EXPECT_THAT(idsOf("building(type==1702,level>3)"), ElementsAre());
    // Only the first "level" is replaced; the second counts as 0.
    EXPECT_THAT(idsOf("building(type==1702,level>1&&level>2)"), ElementsAre());
    EXPECT_THAT(idsOf("building(type==1702,state==upgrade)"), ElementsAre());
    EXPECT_THAT(idsOf("camp(type==1702)"), ElementsAre());

    EXPECT_TRUE(parser_.parseStatement("building(type==1700)"));
    EXPECT_FALSE(parser_.parseStatement("!building(type==1700)"));
    // No building has type 99, so the query fails and the negation holds.
    EXPECT_TRUE(parser_.parseStatement("!building(type==99)"));
}

TEST_F(StatementParserTest, UnitQueriesAndMixedStatementsReadThePlayersState) {
    EXPECT_TRUE(parser_.parseUnits("unit(type==4993,count>0)"));
    EXPECT_FALSE(parser_.parseUnits("unit(type==4993,count>100000)"));
    EXPECT_FALSE(parser_.parseUnits("unit(type==99)"));
    EXPECT_FALSE(parser_.parseUnits("building(type==1702)"));
    EXPECT_TRUE(parser_.parseStatement("0==1||unit( type == 5008 , level == 1 )"));
    EXPECT_FALSE(parser_.parseStatement("1==1&&unit(type==5008,level==2)"));
    EXPECT_TRUE(parser_.parseStatement("1==1&&building(type==3102,value<8)"));
    EXPECT_TRUE(parser_.getArmies("building(type==1702)").empty());
}

TEST_F(StatementParserTest, AStatementHoldsOnlyOnItsScreenAndReadsTheLastTouchedArea) {
    GuideController* guide = GuideController::sharedInstance();
    // The id is written through the returned reference into the shared controller, where parseStat
    // finds it as "clicked"; hence the same statement turns false once the id is 0.
    guide->getLastTouchId() = 2;
    const TutorialStep::Statement clicked{.text = "clicked==2"};
    EXPECT_TRUE(TutorialController::parseStat(clicked));
    guide->getLastTouchId() = 0;
    EXPECT_FALSE(TutorialController::parseStat(clicked));

    guide->setCurrentState(TutorialStep::GameStateLook);
    EXPECT_TRUE(TutorialController::parseStat({.text = "1==1", .state = TutorialStep::GameStateLook}));
    // The text 1==1 holds by itself, so a false result here comes from the state alone, and in the
    // next line from the view.
    EXPECT_FALSE(TutorialController::parseStat({.text = "1==1", .state = TutorialStep::GameStatePost}));
    EXPECT_FALSE(TutorialController::parseStat({.text = "1==1", .view = TutorialStep::Scene::City}));
    EXPECT_FALSE(TutorialController::parseStat({.text = "1==1", .view = static_cast<TutorialStep::Scene>(3)}));
    EXPECT_FALSE(TutorialController::parseStat({.text = "armyset", .state = TutorialStep::GameStateLook}));
}

}  // namespace
