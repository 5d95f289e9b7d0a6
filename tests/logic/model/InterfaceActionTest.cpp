/*
 * Parses bracketed action links and checks the type, target scene and integer parameters that come
 * out, first for a good link and then for malformed or unknown ones.
 */
#include "logic/model/InterfaceAction.h"
#include "support/LogicTest.h"

namespace {

using InterfaceActionTest = LogicTest;

TEST_F(InterfaceActionTest, ReadsALinkInAnyLetterCase) {
    const auto* action = InterfaceAction::create("[action=getdropcave, SPEC=4, spec=5, LEVEL=2, tabid=x, titleid=77]");

    ASSERT_NE(action, nullptr);
    EXPECT_EQ(action->getType(), InterfaceAction::GET_DROP_CAVE);
    EXPECT_EQ(action->getTargetScene(), InterfaceAction::MAP_SCENE);
    // Keys are matched without regard to case, so SPEC and spec are one key and the later value,
    // 5, wins over 4.
    EXPECT_EQ(action->getIntByKey(InterfaceAction::spec), 5);
    EXPECT_EQ(action->getIntByKey(InterfaceAction::level), 2);
    // The value x is not a number and reads as 0.
    EXPECT_EQ(action->getIntByKey(InterfaceAction::tabid), 0);
    EXPECT_EQ(action->getTitleId().value, 77);
}

TEST_F(InterfaceActionTest, BadLinks) {
    EXPECT_EQ(InterfaceAction::create(""), nullptr);
    EXPECT_EQ(InterfaceAction::create("go [action=ToClan]"), nullptr);

    // An unknown action still gives an object, with its parameters readable; null is kept for text
    // that is no link, such as an empty one or one with words before the bracket.
    const auto* unknown = InterfaceAction::create("[action=HireUnit, spec=3]");
    EXPECT_EQ(unknown->getType(), InterfaceAction::NONE);
    EXPECT_EQ(unknown->getTargetScene(), InterfaceAction::ANY_SCENE);
    EXPECT_EQ(unknown->getIntByKey(InterfaceAction::spec), 3);
}

}  // namespace
