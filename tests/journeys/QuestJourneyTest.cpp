#include <gmock/gmock.h>

#include "game.pb.h"
#include "quest_command.pb.h"

#include "engine/text/Label.h"
#include "logic/model/Client.h"
#include "logic/model/city/City.h"
#include "logic/model/quest/QuestModel.h"
#include "screens/quest/QuestTable.h"
#include "screens/quest/QuestView.h"
#include "support/JourneyTest.h"

namespace {

using testing::Contains;

constexpr int64_t kTownQuest = 501;
constexpr int64_t kArmyQuest = 502;

/// The sample player's quests: the town quest under way (order 1) and the army quest finished (order 9).
class QuestJourney : public JourneyTest {
protected:
    QuestJourney() { enterCity(); }

    std::string count() { return dynamic_cast<engine::Label&>(driver_.wait("QuestTable/countLabel")).text(); }
};

TEST_F(QuestJourney, AFinishedQuestLeadsTheListAndItsClaimPaysAndTakesItsRowAway) {
    driver_.tap("questButton");
    driver_.wait("QuestTable");
    EXPECT_EQ(count(), "2");
    EXPECT_TRUE(driver_.shows("QuestTable/Defenders of the Realm"));
    shot("quest-list");
    const auto heightOf = [&](std::string_view title) { return driver_.wait(title).toWorld({}).y; };
    EXPECT_GT(heightOf("Defenders of the Realm"), heightOf("A Town Fit for a Lord"));

    driver_.tap("Defenders of the Realm");
    driver_.wait("QuestView");
    shot("quest-window");
    const int64_t ore = Client::sharedInstance()->getCurCity()->getCurrentAmount(cm::OT_RESOURCE, cm::ORE);
    driver_.tap("QuestView/buttonConfirm");
    settle();
    EXPECT_FALSE(driver_.shows("QuestView"));
    EXPECT_THAT(server().receivedIds(), Contains(proto::ClaimQuestReward).Times(1));
    ASSERT_EQ(server().received<proto::ClaimQuestReward_in>().back().questid(), kArmyQuest);
    EXPECT_EQ(count(), "1");
    EXPECT_FALSE(driver_.shows("QuestTable/Defenders of the Realm"));
    EXPECT_GT(Client::sharedInstance()->getCurCity()->getCurrentAmount(cm::OT_RESOURCE, cm::ORE), ore);

    // A claim of a quest that is not finished is refused, and the list keeps it.
    Client::sharedInstance()->getQuestModel()->getQuestReward(kTownQuest);
    settle();
    EXPECT_TRUE(driver_.shows("QuestTable/A Town Fit for a Lord"));
}

TEST_F(QuestJourney, TheLastQuestGoneLeavesOneEmptyListLabelAndAQuestBackRemovesIt) {
    driver_.tap("questButton");
    driver_.wait("QuestTable");
    QuestModel& quests = *Client::sharedInstance()->getQuestModel();
    pb::quest::UserQuestsEntity none;
    none.set_id(1);
    none.set_userid(7);
    quests.updateQuests(none);
    step();
    EXPECT_EQ(count(), "0");
    EXPECT_FALSE(driver_.shows("QuestTable/QuestCell"));
    EXPECT_TRUE(driver_.shows("QuestTable/Nothing here for now. New ones will come soon!"));
    quests.updateQuests(none);
    step();
    shot("quest-empty");

    pb::quest::UserQuestsEntity one = none;
    auto& quest = *one.add_quests();
    quest.set_id(kTownQuest);
    quest.set_status(pb::quest::QUESTSTATUS_AVAILABLE);
    quest.set_get_at(0);
    quests.updateQuests(one);
    step();
    EXPECT_EQ(count(), "1");
    EXPECT_FALSE(driver_.shows("QuestTable/Nothing here for now. New ones will come soon!"));
    EXPECT_TRUE(driver_.shows("QuestTable/A Town Fit for a Lord"));
}

}  // namespace
