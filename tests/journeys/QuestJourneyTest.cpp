/*
 * Plays through the quest list, the quest window and the paths that lead out of it: claiming a
 * reward, following the link to a task, and coming back. The sandbox realm holds the server's
 * quests and is set before enterCity(); a later change there reaches the client by a push or a new
 * connection. Some tests write to the client's quest model directly instead, to see how the open
 * list follows it. The helpers find windows and rows by the names and texts on screen, so the
 * quest titles here must match the sample data.
 */
#include <gmock/gmock.h>

#include "client.pb.h"
#include "game.pb.h"
#include "quest_command.pb.h"

#include "drive/Driver.h"
#include "engine/control/Button.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/text/Label.h"
#include "logic/content/ContentManager.h"
#include "logic/model/Client.h"
#include "logic/model/city/City.h"
#include "logic/model/game/Game.h"
#include "logic/model/game/Model.h"
#include "logic/model/quest/QuestModel.h"
#include "logic/model/window/WindowModel.h"
#include "logic/platform/Settings.h"
#include "logic/rules/StaticData.h"
#include "screens/city/CityView.h"
#include "screens/knowledge/CityStateKnowledge.h"
#include "screens/knowledge/KnoweledgeTableCell.h"
#include "screens/knowledge/KnoweledgeView.h"
#include "screens/quest/QuestTable.h"
#include "screens/quest/QuestView.h"
#include "support/Drawn.h"
#include "support/JourneyTest.h"
#include "support/Stores.h"

namespace {

using testing::Contains;

// Quest ids of the sample line, used both in the server's realm and in the client's model.
constexpr int64_t kTownQuest = 501;
constexpr int64_t kArmyQuest = 502;
constexpr int64_t kResearchQuest = 503;
constexpr int64_t kOreMineQuest = 506;
// The id of a building in the city, compared with the id that the upgrade window was opened for.
constexpr int kHall = 0;
constexpr int64_t kPlateArmour = 202;
// Compared with whole label texts, so it must match the game's wording to the letter.
constexpr const char* kEmptyText = "Nothing here for now. New ones will come soon!";

// Points into the realm itself, so writes through it change the server's data. It is null for a
// quest the player does not have, and the callers dereference it unchecked: pass only ids of the
// sample line.
pb::quest::QuestEntity* questIn(sandbox::Realm& realm, int64_t questId) {
    for (pb::quest::QuestEntity& quest : *realm.player().mutable_userquestsentity()->mutable_quests()) {
        if (quest.id() == questId) {
            return &quest;
        }
    }
    return nullptr;
}

/// Opens a waiting quest of the line, as a claim would.
void open(sandbox::Realm& realm, int64_t questId) {
    // Both the quest and its first objective change status, so the quest must have at least one
    // objective.
    pb::quest::QuestEntity& quest = *questIn(realm, questId);
    quest.set_status(pb::quest::QUESTSTATUS_AVAILABLE);
    quest.mutable_objectives(0)->set_status(pb::quest::QUESTOBJECTIVESTATUS_AVAILABLE);
}

/// Whether a guide arrow stands among the scene's children.
bool showsArrow() {
    // An arrow is known by its picture: the same texture and the same rectangle in it. The texture
    // alone would not do, since several pictures can share one. Hidden sprites and those deeper
    // than the scene's direct children do not count.
    const engine::SpriteFrame* arrow = ContentManager::current().spriteFrameInternal("arrow.png");
    for (const auto& child : engine::Director::instance().runningScene()->children()) {
        const auto* sprite = dynamic_cast<const engine::Sprite*>(child.get());
        if (sprite && sprite->isVisible() && sprite->frame()->texture() == arrow->texture() &&
            sprite->frame()->rect() == arrow->rect()) {
            return true;
        }
    }
    return false;
}

// Counts exact matches among all descendants, at any depth and whether visible or not; the node
// passed in is not counted itself.
int labelsReading(const engine::Node& node, const std::string& text) {
    int count = 0;
    for (const auto& child : node.children()) {
        const auto* label = dynamic_cast<const engine::Label*>(child.get());
        count += (label && label->text() == text ? 1 : 0) + labelsReading(*child, text);
    }
    return count;
}

/// The sample player, whose lessons are over: the town and ore mine quests under way (orders 1 and 2) and the army
/// quest finished (order 9), with the rest of the line waiting behind them.
class QuestJourney : public JourneyTest {
protected:
    // Runs before a test's own changes and before enterCity(). The news is marked as shown at the
    // start time, and the city is loaded without walkers.
    QuestJourney() {
        Settings::sharedInstance()->setNewsLastShowMs(kStartTimeMs);
        server().with([](sandbox::Realm& realm) { realm.city().clear_walkers(); });
    }

    static CityView& scene() { return *CityView::current(); }
    // Returned as text, so tests compare it with "3" rather than with a number.
    std::string count() { return driver_.wait<engine::Label>("QuestTable/countLabel").text(); }

    // Works with the list open or closed: the quest button is tapped only when no list is showing.
    void openQuest(const std::string& title) {
        if (!driver_.shows("QuestTable")) {
            driver_.tap("questButton");
            driver_.wait("QuestTable");
        }
        driver_.tap("QuestTable/" + title);
        driver_.wait("QuestView");
        driver_.advance(0.2f);
    }

    // Time passes on both sides of settle(): first for the press to take effect, then for the
    // screen that the link opened.
    void pressAbout() {
        driver_.tap("QuestView/buttonAbout");
        driver_.advance(0.2f);
        settle();
        driver_.advance(0.2f);
    }

    // The army quest is finished from the start, so it can be claimed at once. The claim opens the
    // research quest that waits behind it.
    void claimArmyQuest() {
        openQuest("Defenders of the Realm");
        driver_.tap("QuestView/buttonConfirm");
        settle();
        driver_.advance(0.2f);
    }

    // False when the knowledge has no row in the table, so it can be asked of any id while the
    // knowledge screen is open.
    bool arrowOnLearn(int64_t knowledgeId) {
        const KnoweledgeTableCell* row = scene().getStateKnoweledge()->getTable()->getCellById(knowledgeId);
        return row && row->getLearnButton()->isVisible() && showsArrow();
    }
};

TEST_F(QuestJourney, AFinishedQuestLeadsTheListAndItsClaimPaysTakesItsRowAwayAndOpensTheNext) {
    enterCity();
    driver_.tap("questButton");
    driver_.wait("QuestTable");
    // The town, ore mine and army quests.
    EXPECT_EQ(count(), "3");
    EXPECT_FALSE(driver_.shows("QuestTable/The Armourer's Craft")) << "a waiting quest is not listed";
    shot("quest-list");
    // The row's height in world coordinates, where y grows upward: the greater value is the row
    // nearer the top.
    const auto heightOf = [&](std::string_view title) { return driver_.wait(title).toWorld({}).y; };
    EXPECT_GT(heightOf("Defenders of the Realm"), heightOf("A Town Fit for a Lord"));

    openQuest("Defenders of the Realm");
    shot("quest-window");
    EXPECT_FALSE(driver_.shows("QuestView/buttonAbout"));
    EXPECT_TRUE(driver_.shows("QuestView/buttonConfirm/Collect")) << "the prize is claimed, nothing is released";
    // Noted before the claim, so that the reward shows as an increase in the city's ore.
    const int64_t ore = Client::sharedInstance()->getCurCity()->getCurrentAmount(cm::OT_RESOURCE, cm::ORE);
    driver_.tap("QuestView/buttonConfirm");
    settle();
    driver_.advance(0.2f);
    EXPECT_FALSE(driver_.shows("QuestView"));
    EXPECT_THAT(server().receivedIds(), Contains(proto::ClaimQuestReward).Times(1));
    ASSERT_EQ(server().received<proto::ClaimQuestReward_in>().back().questid(), kArmyQuest);
    EXPECT_FALSE(driver_.shows("QuestTable/Defenders of the Realm"));
    EXPECT_TRUE(driver_.shows("QuestTable/The Armourer's Craft"));
    // Still three: the claimed quest left and the one behind it took its place in the count.
    EXPECT_EQ(count(), "3");
    EXPECT_GT(Client::sharedInstance()->getCurCity()->getCurrentAmount(cm::OT_RESOURCE, cm::ORE), ore);
    // The new quest is not finished, so it does not lead the list and stands below the town quest.
    EXPECT_LT(heightOf("The Armourer's Craft"), heightOf("A Town Fit for a Lord"));

    // A refused claim brings no quest state, and the list keeps the quest.
    Client::sharedInstance()->getQuestModel()->getQuestReward(kTownQuest);
    settle();
    driver_.advance(0.2f);
    EXPECT_TRUE(driver_.shows("QuestTable/A Town Fit for a Lord"));
    EXPECT_EQ(count(), "3");
}

// Over the list the quest's window shows the only close button, and the list's ribbon, which stands out above it, does
// not show over it; once it is closed the list's own are back, and its close button closes the list.
TEST_F(QuestJourney, OverTheListOnlyTheQuestsWindowShowsACloseButtonAndAHeader) {
    enterCity();
    engine::Node& running = *engine::Director::instance().runningScene();
    driver_.tap("questButton");
    driver_.wait("QuestTable");
    driver_.advance(0.5f);
    // Kept from before the quest's window opens, so that the very same header can be looked for
    // later. There must be exactly one, as its first element is used below.
    const std::vector<engine::Node*> listHeader = headersInSight(running);
    ASSERT_EQ(listHeader.size(), 1u) << driver_.dump();
    driver_.tap("A Town Fit for a Lord");
    engine::Node* questClose = &driver_.wait("QuestView/closeButton");
    driver_.advance(0.5f);
    shot("quest-over-list");
    // The list's close button is still part of the scene but must be out of sight, or a tap could
    // close the wrong window.
    EXPECT_THAT(closeButtonsInSight(running), testing::ElementsAre(questClose)) << driver_.dump();
    EXPECT_THAT(headersInSight(running), testing::Not(testing::Contains(listHeader[0]))) << driver_.dump();
    driver_.tap(*questClose);
    driver_.advance(0.5f);
    EXPECT_FALSE(driver_.shows("QuestView"));
    engine::Node* listClose = &driver_.wait("QuestTable/closeButton");
    EXPECT_THAT(closeButtonsInSight(running), testing::ElementsAre(listClose));
    // Compares the nodes, not just their number: the list's own header has to return.
    EXPECT_EQ(headersInSight(running), listHeader);
    driver_.tap(*listClose);
    driver_.advance(0.5f);
    EXPECT_FALSE(driver_.shows("QuestTable"));
}

TEST_F(QuestJourney, AClaimIntoFullStoresAsksFirstAndThenTellsWhatWasStoredAndWhatWasLost) {
    // The army quest brings 800 ore and 800 wood: the ore store is full, the wood store has room for 300.
    server().with([](sandbox::Realm& realm) {
        // Must come before enterCity(), as the client works out the room from the stores it loads.
        leaveRoom(realm, cm::ORE, 0);
        leaveRoom(realm, cm::WOOD, 300);
    });
    enterCity();
    openQuest("Defenders of the Realm");
    driver_.tap("QuestView/buttonConfirm");
    settle();
    EXPECT_TRUE(driver_.shows("AlertBox/Room for 0 of 800"));
    EXPECT_TRUE(driver_.shows("AlertBox/Room for 300 of 800"));
    shot("quest-claim-into-full-stores");
    // The question is asked on the client's side alone; the server hears of the claim only once
    // the player agrees.
    EXPECT_TRUE(server().received<proto::ClaimQuestReward_in>().empty()) << "nothing is claimed before the answer";

    // The player waits: the quest stays for later.
    driver_.tap("AlertBox/closeButton");
    settle();
    EXPECT_FALSE(driver_.shows("AlertBox"));
    EXPECT_TRUE(driver_.shows("QuestView/buttonConfirm"));
    EXPECT_TRUE(server().received<proto::ClaimQuestReward_in>().empty());

    // Or he goes to make room: the window steps aside for the store's upgrade, and the quest stays in the list.
    driver_.tap("QuestView/buttonConfirm");
    settle();
    driver_.tap("AlertBox/Upgrade");
    settle();
    driver_.advance(0.5f);
    EXPECT_FALSE(driver_.shows("QuestView")) << "the window would stand over the shop";
    EXPECT_TRUE(server().received<proto::ClaimQuestReward_in>().empty());
    // Leaves the place where the upgrade led, so that the quest can be opened from the city again.
    driver_.back();
    settle();
    driver_.advance(0.5f);

    openQuest("Defenders of the Realm");
    driver_.tap("QuestView/buttonConfirm");
    settle();
    driver_.tap("AlertBox/Collect");
    settle();
    driver_.advance(0.2f);
    // Three presses of the button, but only the last was answered with a collect, so one claim is
    // sent.
    ASSERT_EQ(server().received<proto::ClaimQuestReward_in>().size(), 1u);
    // Of 800 ore with no room, all 800 are lost; of 800 wood with room for 300, 300 are received
    // and 500 lost.
    EXPECT_THAT(toasts(driver_), testing::IsSupersetOf({"Received: 300", "No room in storage, lost: 800",
                                                        "No room in storage, lost: 500"}));
    shot("quest-claim-losses");
}

TEST_F(QuestJourney, EveryQuestsDescriptionEndsInsideItsPanel) {
    enterCity();
    constexpr float kPanelEdge = 8;  // the parchment's own frame
    // Goes through every quest in the static data, not only those the player has, so a new quest
    // with a long text is covered too.
    for (const auto& [id, description] : StaticData::current().getQuestMap()) {
        SCOPED_TRACE(id);
        // Opened straight from the description, without the list; the reference keeps the window
        // alive while it is measured.
        engine::Ref<QuestView> view = QuestView::openWindow(description);
        const engine::Label* label = nullptr;
        const engine::Node* panel = nullptr;
        for (engine::Node* child : view->children()) {
            if (child->name() == "labelDescription") {
                label = dynamic_cast<engine::Label*>(child);
            } else if (child->name() == "descriptionPanel") {
                panel = child;
            }
        }
        ASSERT_NE(label, nullptr);
        ASSERT_NE(panel, nullptr);
        // The label's box may reach further down than its words, so the end of the text is
        // measured: its height within the label on top of the label's lower edge. Label and panel
        // are children of the same view, so their boxes can be compared.
        const float textBottom = label->boundingBox().minY() + label->endOfText().y;
        // With y growing upward, a panel whose lower edge is at 100 needs the text to end at 108
        // or above.
        EXPECT_GE(textBottom, panel->boundingBox().minY() + kPanelEdge)
            << "the last line runs into the panel's edge: " << label->text();
    }
}

TEST_F(QuestJourney, AboutRunsTheLinkOfTheLastUnfinishedObjective) {
    // The town quest gains a research objective that comes later in the quest and first on screen.
    server().with([](sandbox::Realm& realm) {
        for (auto& description : *realm.world().data.mutable_questdescriptions()) {
            if (description.id() == kTownQuest) {
                pb::quest::QuestObjectiveDescription& research = *description.add_objectives();
                // Copies the town quest's first objective whole and then overwrites what makes it
                // a research task, so the remaining fields stay filled in.
                research = description.objectives(0);
                research.set_id(5012);
                // Added last in the quest but with order 0: this sets the order of the data and
                // the order on screen against each other, which shows which of the two the button
                // follows.
                research.set_order(0);
                research.set_objectivetype(pb::quest::OBJECTIVE_TASK_RESEARCH);
                research.set_titleid(42390009);
                pb::quest::QOT_Research task;
                task.set_knowledgetypeid(kPlateArmour);
                task.set_level(1);
                // The task travels as serialized bytes inside the objective, so it must be
                // complete before this line.
                research.set_data(task.SerializeAsString());
            }
        }
        pb::quest::QuestObjectiveEntity& objective = *questIn(realm, kTownQuest)->add_objectives();
        // The same id as in the description above, which ties the player's progress to that
        // objective.
        objective.set_id(5012);
        objective.set_status(pb::quest::QUESTOBJECTIVESTATUS_AVAILABLE);
        objective.set_progress(0);
    });
    enterCity();
    // Marks the technology help as already shown before the link leads to the knowledge screen.
    Client::sharedInstance()->getClientData().add_helpshaveshown(pb::client::TECHNOLOGY);

    openQuest("A Town Fit for a Lord");
    shot("quest-two-objectives");
    EXPECT_TRUE(driver_.shows("QuestView/buttonAbout/Show me")) << "it leads to the task; it visits nobody";
    pressAbout();
    EXPECT_FALSE(driver_.shows("QuestView"));
    EXPECT_FALSE(driver_.shows("QuestTable"));
    ASSERT_TRUE(scene().isInState(CityStateId::Knowledge)) << driver_.dump();
    // The link led to the later objective, though the hall's upgrade was unfinished as well.
    EXPECT_TRUE(arrowOnLearn(kPlateArmour));
    driver_.tap("closeButton");
    driver_.advance(0.5f);

    // Once the research is done, the hall's upgrade is what is left.
    server().with([](sandbox::Realm& realm) {
        // Index 1 is the research added above; index 0 is the quest's own objective, which stays
        // unfinished.
        questIn(realm, kTownQuest)->mutable_objectives(1)->set_status(pb::quest::QUESTOBJECTIVESTATUS_FINISHED);
    });
    // The change was made in the realm without a push, so the client learns of it by connecting
    // anew.
    dropAndAwaitCity();
    openQuest("A Town Fit for a Lord");
    pressAbout();
    ASSERT_TRUE(scene().isInState(CityStateId::BuildingInfo)) << driver_.dump();
    const auto window = Game::getModel()->getWindowModel()->getTopState();
    // Checked first, since the two lines after it read from the window.
    ASSERT_TRUE(window);
    EXPECT_EQ(window->getType(), WindowState::BUILDING_UPGRADE);
    EXPECT_EQ(window->getId(), kHall);
}

TEST_F(QuestJourney, AResearchMadeThroughTheAboutButtonFinishesItsQuest) {
    enterCity();
    Client::sharedInstance()->getClientData().add_helpshaveshown(pb::client::TECHNOLOGY);
    // The research quest waits behind the army quest and is not listed until that one is claimed.
    claimArmyQuest();
    openQuest("The Armourer's Craft");
    EXPECT_TRUE(driver_.shows("QuestView/Research Plate Armour to level 1 (now 0)"));
    pressAbout();
    ASSERT_TRUE(scene().isInState(CityStateId::Knowledge));
    ASSERT_TRUE(arrowOnLearn(kPlateArmour));
    driver_.tap(*scene().getStateKnoweledge()->getTable()->getCellById(kPlateArmour)->getLearnButton());
    settle();
    // Its first level takes three minutes.
    driver_.leap(185);
    settle();
    // The research was started on the knowledge screen, and the quest's state followed without any
    // action on the quest itself.
    EXPECT_EQ(Client::sharedInstance()->getQuestModel()->getQuestEntity(kResearchQuest)->status(),
              pb::quest::QUESTSTATUS_FINISHED);
    driver_.tap("closeButton");
    driver_.advance(0.5f);

    // Finished, it comes first, and its window offers the reward.
    driver_.tap("questButton");
    driver_.wait("QuestTable");
    const auto heightOf = [&](std::string_view title) { return driver_.wait(title).toWorld({}).y; };
    // The same quest stood below the town quest while it was open; being finished moves it to the
    // top.
    EXPECT_GT(heightOf("The Armourer's Craft"), heightOf("A Town Fit for a Lord"));
    openQuest("The Armourer's Craft");
    EXPECT_TRUE(driver_.shows("QuestView/buttonConfirm"));
    EXPECT_TRUE(driver_.shows("QuestView/Research Plate Armour to level 1 (now 1)"));
}

TEST_F(QuestJourney, AQuestWithoutALinkOffersOnlyItsRewardAndEveryQuestOfTheLineIsListed) {
    server().with([](sandbox::Realm& realm) {
        for (const int64_t questId : {503, 504, 505}) {
            open(realm, questId);
        }
        // As the lessons leave it, so that the list has room for the rest.
        questIn(realm, kOreMineQuest)->set_status(pb::quest::QUESTSTATUS_CLAIMED);
    });
    enterCity();
    driver_.tap("questButton");
    driver_.wait("QuestTable");
    EXPECT_EQ(count(), "5");
    shot("quest-many");

    openQuest("Ore for the Forges");
    shot("quest-collect");
    EXPECT_FALSE(driver_.shows("QuestView/buttonAbout"));
    auto& confirm = driver_.wait<engine::Button>("QuestView/buttonConfirm");
    // The button is shown although the quest is unfinished, but it is disabled.
    EXPECT_FALSE(confirm.isEnabled());
    try {
        driver_.tap(confirm);
    } catch (const drive::Failure&) {
        // A darkened button may take no touch at all; either way it claims nothing.
    }
    // Gives a claim the time to arrive, so that its absence means something.
    settle();
    EXPECT_THAT(server().receivedIds(), testing::Not(Contains(proto::ClaimQuestReward)));
}

TEST_F(QuestJourney, TheLastQuestGoneLeavesOneEmptyListLabelAndAQuestBackRemovesIt) {
    enterCity();
    driver_.tap("questButton");
    driver_.wait("QuestTable");
    // Written to the model directly, so the open list has to follow the change without a message
    // from the server.
    QuestModel& quests = *Client::sharedInstance()->getQuestModel();
    // A valid set of quests for the player that holds none, unlike a missing one.
    pb::quest::UserQuestsEntity none;
    none.set_id(1);
    none.set_userid(7);
    quests.updateQuests(none);
    step();
    EXPECT_EQ(count(), "0");
    EXPECT_FALSE(driver_.shows("QuestTable/QuestCell"));
    // The same empty set a second time: the list is refreshed while its label already stands, and
    // a second label must not be laid over the first.
    quests.updateQuests(none);
    step();
    EXPECT_EQ(labelsReading(driver_.wait("QuestTable"), kEmptyText), 1);
    shot("quest-empty");

    // Starts from the empty set to keep its ids, then adds one quest.
    pb::quest::UserQuestsEntity one = none;
    auto& quest = *one.add_quests();
    quest.set_id(kTownQuest);
    quest.set_status(pb::quest::QUESTSTATUS_AVAILABLE);
    quest.set_get_at(0);
    quests.updateQuests(one);
    step();
    EXPECT_EQ(count(), "1");
    // The label has to go when a row comes, or it would stand behind the quest.
    EXPECT_EQ(labelsReading(driver_.wait("QuestTable"), kEmptyText), 0);
    EXPECT_TRUE(driver_.shows("QuestTable/A Town Fit for a Lord"));
    shot("quest-one");
}

TEST_F(QuestJourney, AListOpenedEmptyFillsWhenAQuestComes) {
    // Emptied before the city is entered, so the list has never held a row when it opens; the test
    // before it empties a filled list.
    server().with([](sandbox::Realm& realm) { realm.player().mutable_userquestsentity()->clear_quests(); });
    enterCity();
    driver_.tap("questButton");
    driver_.wait("QuestTable");
    EXPECT_EQ(count(), "0");
    EXPECT_EQ(labelsReading(driver_.wait("QuestTable"), kEmptyText), 1);

    pb::quest::UserQuestsEntity one;
    one.set_id(1);
    one.set_userid(7);
    auto& quest = *one.add_quests();
    quest.set_id(kArmyQuest);
    quest.set_status(pb::quest::QUESTSTATUS_FINISHED);
    quest.set_get_at(0);
    proto::UpdateUserQuestsEntity_ntfc_task task;
    *task.mutable_userquestsentity() = one;
    // Sent as the server's own notification, so the path from the message to the open list is
    // covered as well.
    server().push(proto::UpdateUserQuestsEntity_ntfc, task);
    settle();
    driver_.advance(0.2f);
    EXPECT_EQ(count(), "1");
    EXPECT_EQ(labelsReading(driver_.wait("QuestTable"), kEmptyText), 0);
    EXPECT_TRUE(driver_.shows("QuestTable/Defenders of the Realm"));
}

}  // namespace
