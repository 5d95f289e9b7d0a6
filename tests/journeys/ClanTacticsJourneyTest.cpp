/*
 * Drives the clan general's window through a sandboxed city: its activity list, its battle log,
 * the clan chat and the fight replay. The fixture makes the player a general in the server's
 * realm, and the tests then enter the city, open the window from the clan house and tap its rows
 * and tabs. Results are checked on three sides: the nodes shown, the client's own model, and the
 * requests or fight logs held by the sandbox server. Each test has to call enterCity() before
 * openClanCommand(), because the helpers reach everything through the current CityView.
 */
#include <cmath>
#include <optional>

#include <gmock/gmock.h>

#include "army_command.pb.h"

#include "engine/control/Button.h"
#include "engine/control/EditBox.h"
#include "logic/model/Client.h"
#include "logic/model/city/Building.h"
#include "logic/model/city/City.h"
#include "logic/platform/Settings.h"
#include "sandbox/features/Fights.h"
#include "sandbox/features/People.h"
#include "screens/chat/ChatView.h"
#include "screens/city/BuildingTypeIds.h"
#include "screens/city/CityView.h"
#include "screens/city/building/CityBuildingView.h"
#include "screens/clan/ClanView.h"
#include "screens/clan/battles/CityStateClanGeneral.h"
#include "screens/clan/battles/ClanActivityLayer.h"
#include "screens/clan/battles/ClanBattlesLayer.h"
#include "support/JourneyTest.h"
#include "ui/widget/window/AdvancedWindow.h"

namespace {

// The constructor promotes the clan member with this id. If no clan lists it, no role changes.
constexpr int64_t kPlayerId = 7;

class ClanTacticsJourney : public JourneyTest {
protected:
    // Runs before the test body, so the role is already in the realm when a test enters the city.
    ClanTacticsJourney() {
        Settings::sharedInstance()->setNewsLastShowMs(kStartTimeMs);
        server().with([](sandbox::Realm& realm) {
            for (pb::guild::Guild& clan : *sandbox::clans(realm).mutable_guilds()) {
                for (pb::guild::GuildMember& member : *clan.mutable_members_()) {
                    if (member.id() == kPlayerId) {
                        member.set_role(pb::guild::GENERAL);
                    }
                }
            }
        });
    }

    static CityStateClanGeneral& state() { return *CityView::current()->getStateClanGeneral(); }
    // Gives null both when the clan view does not exist, as after the window closes, and when the
    // tab holds no panel of the asked type. Tests therefore assert on the result before they
    // dereference it.
    template <class Panel>
    static Panel* panel(ClanView::Tab tab) {
        return state().getClanView() ? dynamic_cast<Panel*>(state().getClanView()->getTabPanel(tab)) : nullptr;
    }

    // A failed ASSERT in here returns from this method only and the calling test runs on, so a
    // test that needs the window should check for it itself.
    void openClanCommand() {
        const Building* house = Client::sharedInstance()->getCurCity()->getBuildingByTypeID(buildingType::kClanHouse);
        ASSERT_NE(house, nullptr);
        CityBuildingView& view = *house->getBuildingView();
        // The look must move before the tap: view.toWorld() below is worked out after the advance,
        // so the point matches where the house then lies on the screen.
        CityView::current()->getZoomedLayer()->fastLookTo(view.position());
        driver_.advance(0.2f);
        // Its roof, which nothing in front of it covers.
        driver_.tap(view.toWorld({0, 85}));
        driver_.advance(0.4f);
        driver_.tap("BuildingContextMenu/Clan general");
        settle();
        driver_.advance(1.2f);
        settle();
    }

    // Searches only the direct children of the table's container, in child order, which need not
    // be the order on the screen. The filter is a plain function pointer, so a lambda passed here
    // can capture nothing, and Row must be named at the call because it cannot be deduced from a
    // lambda.
    template <class Row>
    static Row* firstRow(engine::TableView& table, bool (*wanted)(const Row&)) {
        for (engine::Node* node : table.container()->children()) {
            if (auto* row = dynamic_cast<Row*>(node); row && wanted(*row)) {
                return row;
            }
        }
        return nullptr;
    }

    void press(engine::Node& node) {
        driver_.tap(node);
        settle();
        driver_.advance(0.3f);
    }
    void press(std::string_view name) {
        driver_.tap(name);
        settle();
        driver_.advance(0.3f);
    }

    /// The share of a side's hit points that the log's blows leave it, in percent.
    static double leftOf(const pb::fight::FightAnimationData& log, bool defenders) {
        // Replays the log's damage on paper. With packs of 100 and 50 hit points, a blow of 30.2
        // on the first costs 31 and leaves 69, and a blow of 60 on the second leaves 0, so the
        // side keeps 69 of 150, or 46 percent.
        double start = 0;
        double left = 0;
        const auto& columns = defenders ? log.settings().defendercolumns() : log.settings().attackercolumns();
        for (const pb::fight::FightColumn& column : columns) {
            for (const auto& line : column.lines()) {
                for (const pb::fight::FightPack& pack : line.packs()) {
                    double hp = pack.hp();
                    for (const auto& round : log.rounds()) {
                        for (const auto& hit : round.hits()) {
                            for (const auto& blow : hit.hitpacks()) {
                                // A blow is matched by column and pack id alone, without its side,
                                // so the sum relies on attackers and defenders not sharing such a
                                // pair of ids.
                                if (blow.targetcolumnid() == column.id() && blow.targetfightpackid() == pack.id()) {
                                    // Each blow is rounded up on its own, so two blows of 0.5 cost
                                    // 2 points, not 1. The floor at zero keeps surplus damage to
                                    // one pack from eating into the total of the others.
                                    hp = std::max(0.0, hp - std::ceil(static_cast<float>(blow.damage())));
                                }
                            }
                        }
                    }
                    start += pack.hp();
                    left += hp;
                }
            }
        }
        // A side without hit points counts as 0 percent, the same as one wiped out, and the
        // division by zero is avoided.
        return start > 0 ? left / start * 100 : 0;
    }

    // Depth first, testing the node itself before its children; null when the tree holds no chat.
    static ChatView* chat(engine::Node& node) {
        if (auto* found = dynamic_cast<ChatView*>(&node)) {
            return found;
        }
        for (const auto& child : node.children()) {
            if (ChatView* found = chat(*child)) {
                return found;
            }
        }
        return nullptr;
    }
};

TEST_F(ClanTacticsJourney, AGeneralSpeedsUpAMateAndLooksAtAnAttacker) {
    enterCity();
    openClanCommand();
    ASSERT_TRUE(CityView::current()->isInState(CityStateId::ClanGeneral));
    ASSERT_TRUE(driver_.shows("ClanActivityLayer"));
    ASSERT_NE(panel<ClanActivityLayer>(ClanView::kActivityTab), nullptr);
    ClanActivityLayer& activity = *panel<ClanActivityLayer>(ClanView::kActivityTab);
    ASSERT_FALSE(activity.getArmies().empty());
    ASSERT_NE(activity.getTable(), nullptr);
    shot("clan-activity");

    ClanActivityTableCell* ours =
        firstRow<ClanActivityTableCell>(*activity.getTable(), [](const auto& row) { return !row.isDanger(); });
    ASSERT_NE(ours, nullptr);
    // Copied before the press, so the later comparison does not depend on the row still being
    // there once the table has changed.
    const int64_t mate = ours->getArmy().userid();
    press(*ours->getSpeedupButton());
    driver_.tap("AlertBox/Speed up");
    settle();
    const auto speedUps = server().received<proto::GArmySpeedUp_in>();
    ASSERT_EQ(speedUps.size(), 1u);
    EXPECT_EQ(speedUps[0].userid(), mate);
    EXPECT_GT(speedUps[0].diamonds(), 0);

    driver_.advance(1.2f);
    settle();
    // The row is looked up afresh, since the speed-up and the time passed may have changed the
    // table's rows.
    ClanActivityTableCell* danger =
        firstRow<ClanActivityTableCell>(*activity.getTable(), [](const auto& row) { return row.isDanger(); });
    ASSERT_NE(danger, nullptr);
    EXPECT_FALSE(danger->areUnitsKnown());
    const int armyId = danger->getArmy().id();
    press(*danger->getViewButton());
    driver_.tap("AlertBox/Scout");
    settle();
    driver_.advance(0.3f);
    ASSERT_EQ(server().received<proto::GArmyShow_in>().size(), 1u);
    // The army is found again by its id in the layer's list, which shows that the scouting reached
    // the client's data and not just the server.
    const auto shown = std::find_if(activity.getArmies().begin(), activity.getArmies().end(),
                                    [&](const pb::army::Army& army) { return army.id() == armyId; });
    ASSERT_NE(shown, activity.getArmies().end());
    EXPECT_GT(shown->columns(0).unit_size(), 0);
}

TEST_F(ClanTacticsJourney, TheGeneralsWindowOpensOnTheActivityAndClosesToTheCity) {
    enterCity();
    openClanCommand();
    ASSERT_TRUE(CityView::current()->isInState(CityStateId::ClanGeneral));
    ASSERT_NE(state().getFrame(), nullptr);
    EXPECT_EQ(state().getFrame()->getSelectedTabId(), ClanView::kActivityTab);
    EXPECT_EQ(state().getClanView()->getCurrentTab(), ClanView::kActivityTab);
    EXPECT_TRUE(driver_.shows("ClanActivityLayer"));
    EXPECT_FALSE(driver_.shows("ClanBattlesLayer"));

    press("AdvancedWindow/Battles");
    EXPECT_EQ(state().getClanView()->getCurrentTab(), ClanView::kBattlesTab);
    EXPECT_TRUE(driver_.shows("ClanBattlesLayer"));
    EXPECT_FALSE(driver_.shows("ClanActivityLayer"));
    // Back on the activity, the panel made first is shown again.
    ClanActivityLayer* activity = panel<ClanActivityLayer>(ClanView::kActivityTab);
    press("AdvancedWindow/Activity");
    EXPECT_EQ(panel<ClanActivityLayer>(ClanView::kActivityTab), activity);
    EXPECT_TRUE(driver_.shows("ClanActivityLayer"));

    press(*state().getFrame()->getCloseButton());
    EXPECT_TRUE(CityView::current()->isInState(CityStateId::Look));
    // The state object outlives the window but its clan view does not, which is the case that
    // panel() guards against.
    EXPECT_EQ(state().getClanView(), nullptr);
    EXPECT_FALSE(driver_.shows("AdvancedWindow"));
}

TEST_F(ClanTacticsJourney, AFightOfTheLogOpensTheClanChatWithItsLink) {
    enterCity();
    openClanCommand();
    press("AdvancedWindow/Battles");
    driver_.advance(0.5f);
    ClanBattlesLayer* battles = panel<ClanBattlesLayer>(ClanView::kBattlesTab);
    ASSERT_NE(battles, nullptr);
    ASSERT_FALSE(battles->getResults().empty());
    shot("clan-battles");

    // The table fills from the bottom, and a fresh one shows its top: the last row is in view.
    auto* row = dynamic_cast<ClanBattlesTableCell*>(battles->getTable()->cellAtIndex(battles->getResults().size() - 1));
    ASSERT_NE(row, nullptr);
    // The link is taken as a string before the press, which leaves the battle log for the chat.
    const std::string link = ClanBattlesLayer::linkOf(row->getResult());
    press(*row->getRefButton());
    driver_.advance(1);
    settle();
    ChatView* view = chat(*CityView::current());
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->getEditBox()->text(), link);
    // The whole text has to match, as "[fight=12,a=1]" does; anything before or after the brackets
    // fails.
    EXPECT_THAT(link, testing::MatchesRegex(R"(\[fight=[0-9]+,a=[01]\])"));
}

// Checks only that the replay opens; the next test covers its outcome.
TEST_F(ClanTacticsJourney, AFightOfTheLogOpensItsReplay) {
    enterCity();
    openClanCommand();
    press("AdvancedWindow/Battles");
    driver_.advance(0.5f);
    ClanBattlesLayer* battles = panel<ClanBattlesLayer>(ClanView::kBattlesTab);
    ASSERT_NE(battles, nullptr);
    ASSERT_FALSE(battles->getResults().empty());
    auto* row = dynamic_cast<ClanBattlesTableCell*>(battles->getTable()->cellAtIndex(battles->getResults().size() - 1));
    ASSERT_NE(row, nullptr);
    press(*row->getInfoButton());
    driver_.advance(1);
    settle();
    EXPECT_TRUE(driver_.shows("ArmyResultAnimationView"));
    shot("clan-battle-replay");
}

TEST_F(ClanTacticsJourney, EveryMatesFightIsFoughtOutAndItsReplayCrownsTheSideLeftStanding) {
    enterCity();
    openClanCommand();
    press("AdvancedWindow/Battles");
    driver_.advance(0.5f);
    ClanBattlesLayer* battles = panel<ClanBattlesLayer>(ClanView::kBattlesTab);
    ASSERT_NE(battles, nullptr);
    ASSERT_FALSE(battles->getResults().empty());
    // Returns a copy of the log, made inside the call, so that it can be read after the realm's
    // pointer is out of reach. An empty optional means that no log is kept under the fight's id.
    const auto logOf = [&](int64_t fightId) {
        return server().with([&](sandbox::Realm& realm) {
            const pb::fight::FightAnimationData* kept = sandbox::foughtLog(realm, std::to_string(fightId));
            return kept ? std::optional(*kept) : std::nullopt;
        });
    };
    // One side stands at the end of each, and it is the winner: no limit of rounds decides a fight.
    for (const go::FightResult& result : battles->getResults()) {
        const auto log = logOf(result.fightid());
        ASSERT_TRUE(log) << "fight " << result.fightid() << " is kept";
        const bool attackerWon = log->settings().winneruserid() == log->settings().attackerid();
        // The flag picks the loser: when the attacker won it is true and leftOf() sums the
        // defenders, otherwise the attackers. Comparing with exactly 0 works because each beaten
        // pack is clamped to 0.0.
        EXPECT_EQ(leftOf(*log, attackerWon), 0)
            << "fight " << result.fightid() << ": the attackers keep " << leftOf(*log, false) << " %, the defenders "
            << leftOf(*log, true) << " %, and the " << (attackerWon ? "attacker" : "defender") << " wins";
    }

    auto* row = dynamic_cast<ClanBattlesTableCell*>(battles->getTable()->cellAtIndex(battles->getResults().size() - 1));
    ASSERT_NE(row, nullptr);
    const auto log = logOf(row->getResult().fightid());
    ASSERT_TRUE(log);
    // The replay takes the side of the clan's mate.
    const bool defenderView = ClanBattlesLayer::linkOf(row->getResult()).find(",a=0]") != std::string::npos;
    const pb::fight::FightSettings& settings = log->settings();
    // For example, with a=0 and the defender as winner the mate has won, so the summary must show
    // Victory and not Defeat.
    const bool mateWon = settings.winneruserid() == (defenderView ? settings.defenderid() : settings.attackerid());
    const bool attackerWon = settings.winneruserid() == settings.attackerid();
    press(*row->getInfoButton());
    driver_.advance(1);
    settle();
    ASSERT_TRUE(driver_.shows("ArmyResultAnimationSummary"));
    shot("clan-battle-summary");
    int stars = 0;
    for (const char* star : {"vstar1", "vstar2", "vstar3"}) {
        // shows() adds 1 for each star on screen, so the sum runs from 0 to 3.
        stars += driver_.shows(std::string("ArmyResultAnimationSummary/") + star);
    }
    EXPECT_EQ(driver_.shows("ArmyResultAnimationSummary/Victory"), mateWon);
    EXPECT_EQ(driver_.shows("ArmyResultAnimationSummary/Defeat"), !mateWon);
    // Stars are checked only when the attacker won: three if the mate attacked, none if he
    // defended. For a fight that the defender won, the count is left open.
    if (attackerWon) {
        EXPECT_EQ(stars, defenderView ? 0 : 3) << "the defence was wiped out";
    }
}

}  // namespace
