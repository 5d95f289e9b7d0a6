/*
 * Plays through the clan window from the clan house's menu: searching, joining, founding, roles,
 * editing, levels, gifts and the quick help. A test first changes the sandbox server's realm, then
 * enters the city so that the client loads that state, opens the window and presses nodes by name.
 * It then checks three sides: the messages that the server received, the client's own model, and
 * what is drawn. The later part repeats the layout checks over several screen shapes, measuring
 * boxes, drawn letters and the holes of the quick help's curtain. The helpers that look up rows
 * fetch them by id, because the lists are rebuilt while a test runs.
 */
#include <algorithm>
#include <functional>
#include <stdexcept>
#include <string>

#include <gmock/gmock.h>

#include "guild_command.pb.h"

#include "engine/control/Button.h"
#include "engine/control/EditBox.h"
#include "engine/control/ScrollView.h"
#include "engine/control/TextField.h"
#include "engine/input/Keyboard.h"
#include "engine/render/NineSlice.h"
#include "engine/scene/Director.h"
#include "engine/scene/Tintable.h"
#include "engine/text/Label.h"
#include "logic/command/CityCommands.h"
#include "logic/command/ClanCommands.h"
#include "logic/model/Client.h"
#include "logic/model/Country.h"
#include "logic/model/city/Building.h"
#include "logic/model/city/City.h"
#include "logic/model/clan/MyGuild.h"
#include "sandbox/features/Clan.h"
#include "sandbox/features/People.h"
#include "screens/city/CityView.h"
#include "screens/city/building/CityBuildingView.h"
#include "screens/clan/CityStateClan.h"
#include "screens/clan/ClanCreateLayer.h"
#include "screens/clan/ClanSearchLayer.h"
#include "screens/clan/ClanSearchTableCell.h"
#include "screens/clan/ClanSummary.h"
#include "screens/clan/ClanSummaryTable.h"
#include "screens/clan/ClanSummaryTableCell.h"
#include "screens/clan/ClanTabardCreator.h"
#include "screens/clan/ClanView.h"
#include "support/DrawnPixels.h"
#include "support/JourneyTest.h"
#include "support/ScreenSize.h"
#include "support/Shape.h"
#include "ui/layout/LayoutHelper.h"
#include "ui/widget/LayerPanZoom.h"
#include "ui/widget/Metrics.h"
#include "ui/widget/badge/UserDataView.h"
#include "ui/widget/popup/BuildingPopupMenuView.h"
#include "ui/widget/window/AdvancedWindow.h"

namespace {

// This is the id of one building in the player's city, as getBuildingByID() takes it, not a
// building type.
constexpr int kClanHouse = 39;
constexpr int64_t kSigrun = 127;
constexpr int64_t kLysandra = 110;
constexpr int64_t kWolves = 11;

/// The clan window as a player meets it: from the clan house's menu.
class ClanJourney : public JourneyTest {
protected:
    static CityView& scene() { return *CityView::current(); }
    static City& city() { return *Client::sharedInstance()->getCurCity(); }
    static MyGuild& myGuild() { return *Client::sharedInstance()->getMyGuild(); }
    // Dereferences the view without a check, so it may be called only once the clan state has its
    // window. After a restart of the game it has to be called again, since a reference taken
    // earlier belongs to the window that went.
    static ClanView& window() { return *scene().getStateClan()->getClanView(); }

    // Changes the server's realm only. Call it before enterCity(), or the client will already have
    // loaded the player with a clan.
    void withoutClan() {
        server().with([](sandbox::Realm& realm) {
            sandbox::leaveClans(realm);
            return 0;
        });
    }

    void open() {
        CityBuildingView& view = *city().getBuildingByID(kClanHouse)->getBuildingView();
        // The camera jumps to the house first, so that the point tapped next lies on the screen.
        // The tap aims 20 units above the origin of the house's node, in the node's own
        // coordinates.
        scene().getZoomedLayer()->fastLookTo(view.position());
        driver_.tap(view.toWorld({0, 20}));
        driver_.advance(0.4f);
        shot("clan-house");
        press("BuildingContextMenu/Clan");
    }

    void setGold(int64_t gold) {
        server().with([=](sandbox::Realm& realm) {
            // Only an account that already exists is changed. In a city without a gold account the
            // loop would set nothing.
            for (cm::Account& account : *realm.city().mutable_accounts()) {
                if (account.resource() == cm::GOLD) {
                    account.set_count(gold);
                }
            }
            return 0;
        });
    }

    /// Makes the player the head of the wolves, whose other members become plain members.
    void headTheWolves() {
        server().with([](sandbox::Realm& realm) {
            // The roles of all members are written, not just the player's, so whoever was head or
            // held another rank before loses it. The player must be on the clan's member list for
            // the clan to have a head afterwards.
            for (pb::guild::GuildMember& member : *sandbox::clanRecord(realm, kWolves)->mutable_members_()) {
                member.set_role(member.id() == realm.user().id() ? pb::guild::HEAD : pb::guild::MEMBER);
            }
            return 0;
        });
    }

    /// Tells the client that the clan changed, as another member's action would.
    void announceClanChange() {
        // The pushed record carries no members, yet a test that removes one on the server finds
        // the shorter list in the client after this call. The push is thus what makes the client
        // take up the realm's present state; a change made in the realm alone goes unnoticed.
        proto::GUpdate_task task;
        task.mutable_guild()->set_id(kWolves);
        task.mutable_guild()->set_title("IRON");
        task.mutable_guild()->set_headuserid(0);
        server().push(proto::GUpdate, task);
        settle();
        driver_.advance(0.2f);
    }

    void closeHelp() {
        // Does nothing when no quick help is open, so a test can call it after any step that may
        // have brought the help up. Left open, the help would lie over the window that the next
        // press is meant for.
        if (driver_.shows("buttonHelpClose")) {
            press("buttonHelpClose");
        }
    }

    /// The player's clan from the house, its members' list scrolled to their head.
    ClanSummaryTable& openMembersAtTheirHead() {
        // Enters the city itself, so changes to the realm must be made before this call and the
        // test must not enter again.
        enterCity();
        open();
        closeHelp();
        ClanSummaryTable& table = *window().getSummary()->getTable();
        table.getTableView()->scrollToTop();
        driver_.advance(0.2f);
        return table;
    }

    void type(engine::EditBox& box, const std::string& text) {
        // The tap gives the box the keyboard and the old text is then cleared, as typing would
        // otherwise add to it. An empty string for the text just leaves the box empty.
        driver_.tap(box);
        box.setText("");
        driver_.type(text);
    }

    // Settles first, so that what the last press set going has reached the server. The list grows
    // over the whole test: the founding test reads one update after its first try and two after
    // the second, so a count that stays the same proves that nothing new was sent.
    template <class In>
    std::vector<In> sent() {
        settle();
        return server().received<In>();
    }

    void press(const std::string& name) {
        driver_.tap(name);
        settle();
        driver_.advance(0.2f);
    }
    // The node is not used again after the tap, because the press may rebuild the list that it
    // stands in. For the same reason callers should look a row up again before they press it a
    // second time.
    void press(engine::Node& node) {
        driver_.tap(node);
        settle();
        driver_.advance(0.2f);
    }

    /// The row of a clan in a clan list, as it stands on screen.
    static ClanSearchTableCell& rowOf(ClanSearchLayer& list, int64_t clanId) {
        // The walk does not stop at a match, so if two rows had the same clan the last one in tree
        // order would be returned. A missing row throws, which ends the test with the clan's id in
        // place of a null reference.
        ClanSearchTableCell* found = nullptr;
        std::function<void(engine::Node&)> walk = [&](engine::Node& node) {
            if (auto* row = dynamic_cast<ClanSearchTableCell*>(&node); row && row->getGuild().id() == clanId) {
                found = row;
            }
            for (engine::Node* child : node.children()) {
                walk(*child);
            }
        };
        walk(list);
        if (!found) {
            throw std::runtime_error("no row of clan " + std::to_string(clanId));
        }
        return *found;
    }

    // Looks below one given row, which matters because the parts bear the same names in each row
    // of a list.
    static engine::Node& partOf(engine::Node& row, const std::string& name) {
        engine::Node* found = findNamed<engine::Node>(row, name);
        if (!found) {
            throw std::runtime_error("no " + name);
        }
        return *found;
    }
};

TEST_F(ClanJourney, WithoutAClanTheSearchListsOpenClansAndAJoinAsks) {
    withoutClan();
    enterCity();
    open();
    // Opening the window without a clan asks for the list exactly once, with the range 0 to 100.
    const auto lists = sent<proto::GGetList_in>();
    ASSERT_EQ(lists.size(), 1u);
    EXPECT_EQ(lists[0].from(), 0);
    EXPECT_EQ(lists[0].to(), 100);
    EXPECT_TRUE(lists[0].shortform());
    EXPECT_TRUE(lists[0].notcomplete());
    ClanSearchLayer& panel = *window().getSearchLayer();
    ASSERT_EQ(panel.getClans().size(), 3u);

    press("Iron Wolves");
    // Pressing a clan's row fetches that clan by its id. The name search further down uses the
    // same message with a title, so tests that count these requests must know which of the two
    // steps came before.
    ASSERT_EQ(sent<proto::GFind_in>().size(), 1u);
    EXPECT_EQ(sent<proto::GFind_in>()[0].id(), kWolves);
    closeHelp();
    press("joinButton");
    const auto requests = sent<proto::GRequestPlace_in>();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].gid(), kWolves);
    EXPECT_EQ(requests[0].cityid(), 0);
    EXPECT_FALSE(requests[0].has_diamonds());
    EXPECT_TRUE(driver_.shows("Your request has been sent."));
    shot("clan-requested");

    // The refusal is set up ahead of the request that it is to meet.
    server().refuse(proto::GRequestPlace, cm::NOTFIND);
    press("ClanSearchLayer/backButton");
    press("Order of the Dawn");
    closeHelp();
    // The command is run directly, without a press on a Join button, so this part depends only on
    // how the client tells the player of a NOTFIND answer.
    gameCommand::GRequestPlace::create(12, 0, 0)->execute(false);
    settle();
    driver_.advance(0.2f);
    EXPECT_TRUE(driver_.shows("AlertBox/This clan cannot take you"));
}

TEST_F(ClanJourney, GoldThatOnlyEqualsTheJoinPriceBuysItForNoDiamonds) {
    withoutClan();
    setGold(50);  // the wolves have opened: what joining them costs
    enterCity();
    open();
    press("Iron Wolves");
    closeHelp();
    press("joinButton");
    ASSERT_TRUE(driver_.shows("AlertBox"));
    press("AlertBox/Yes");
    const auto requests = sent<proto::GRequestPlace_in>();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].gid(), kWolves);
    // With 50 gold against a price of 50 the shortfall is 50 - 50 = 0, so the request must have no
    // diamonds field at all. A check that wanted more gold than the price would treat the player
    // as short here.
    EXPECT_FALSE(requests[0].has_diamonds());
}

TEST_F(ClanJourney, EachArrowOfTheEmblemStepsItsPartAndTheOtherArrowStepsItBack) {
    withoutClan();
    enterCity();
    open();
    press("AdvancedWindow/My clan");
    ClanTabardCreator& emblem = *window().getCreateLayer()->getTabardCreator();
    // The colour shows as the tint of the fourth zone's picture.
    const auto tint = [&] {
        // The picture is taken anew at each call, as the last child of the zone's layer, because a
        // step may replace it. An empty layer or a child that cannot be tinted gives a default
        // colour, which keeps the comparison from reading a null pointer.
        engine::Layer& fourth = *emblem.getZoneLayer(4);
        auto* picture =
            fourth.children().empty() ? nullptr : dynamic_cast<engine::TintedNode*>(fourth.children().back().get());
        return picture ? picture->color() : engine::Color{};
    };
    const engine::Color untinted = tint();
    press("ClanTabardCreator/buttonRight_z0");
    EXPECT_NE(tint(), untinted) << "the next colour tints the emblem";
    press("ClanTabardCreator/buttonLeft_z0");
    // Each zone is stepped right and back, then left and back, so it ends where it began and the
    // next zone starts from an unchanged emblem. Stepping left from the starting choice must show
    // a different one, even if the start is the first of its row.
    for (int zone = ClanTabardCreator::kColourZone; zone <= ClanTabardCreator::kLastSignZone; ++zone) {
        SCOPED_TRACE(zone);
        const int64_t first = emblem.getChosen(zone);
        press("ClanTabardCreator/buttonRight_z" + std::to_string(zone));
        const int64_t next = emblem.getChosen(zone);
        EXPECT_NE(next, first) << "the right arrow shows the next one";
        press("ClanTabardCreator/buttonLeft_z" + std::to_string(zone));
        EXPECT_EQ(emblem.getChosen(zone), first) << "the left arrow the one before";
        press("ClanTabardCreator/buttonLeft_z" + std::to_string(zone));
        EXPECT_NE(emblem.getChosen(zone), first);
        press("ClanTabardCreator/buttonRight_z" + std::to_string(zone));
        EXPECT_EQ(emblem.getChosen(zone), first);
    }
}

TEST_F(ClanJourney, SearchTakesTwoLettersAndListsOnlyTheClansThatItFinds) {
    withoutClan();
    enterCity();
    open();
    ClanSearchLayer& search = *window().getSearchLayer();
    ASSERT_EQ(search.getClans().size(), 3u);
    auto& button = driver_.wait<engine::Button>("ClanSearchLayer/searchButton");
    type(*search.getGuildNameInput(), "W");
    EXPECT_FALSE(button.isEnabled()) << "one letter finds nothing";
    type(*search.getGuildNameInput(), "Wolves");
    ASSERT_TRUE(button.isEnabled());
    press("ClanSearchLayer/searchButton");
    const auto finds = sent<proto::GFind_in>();
    // One request in all: the single letter typed before has sent nothing, and the full word is
    // searched only on the press.
    ASSERT_EQ(finds.size(), 1u);
    EXPECT_EQ(finds[0].title(), "Wolves");
    // The three clans listed before are replaced by the one found. The result does not join the
    // old list.
    ASSERT_EQ(search.getClans().size(), 1u);
    EXPECT_EQ(search.getClans()[0].realtitle(), "Iron Wolves");
    EXPECT_TRUE(driver_.shows("ClanSearchLayer/Iron Wolves"));
    EXPECT_FALSE(driver_.shows("ClanSearchLayer/Order of the Dawn"));
    shot("clan-search-found");
}

TEST_F(ClanJourney, FoundingSendsTheFormAndKeepsItWhenTheNameIsTaken) {
    withoutClan();
    setGold(5000);
    enterCity();
    open();
    press("AdvancedWindow/My clan");
    ClanCreateLayer& form = *window().getCreateLayer();
    type(*form.getGuildNameInput(), "Iron Wolves");
    // The three values fail in different ways: a letter after a digit, nothing at all, and eleven
    // digits, which is more than 2147483647, the largest 32-bit signed integer. The alert is
    // closed in each round, since the next round types into the form beneath it.
    for (const char* rate : {"7a", "", "99999999999"}) {
        type(*form.getRateInput(), rate);
        press("createButton");
        EXPECT_TRUE(driver_.shows("AlertBox/The valor needed must be a whole number.")) << rate;
        press("AlertBox/closeButton");
    }
    EXPECT_TRUE(sent<proto::GUpdate_in>().empty());

    // Leading zeros are allowed: "007" goes out as the number 7, while the box goes on showing the
    // text as it was typed.
    type(*form.getRateInput(), "007");
    // The button gives the description box the keyboard, so the words are typed with no tap on the
    // box itself.
    press("ClanCreateLayer/openKeyboardButton");
    driver_.type("We keep the fire.");
    press("createButton");
    auto requests = sent<proto::GUpdate_in>();
    ASSERT_EQ(requests.size(), 1u);
    // Founding and editing use the same message. The id tells them apart: -1 here for a clan that
    // does not exist yet, and the clan's own id when a head saves changes.
    EXPECT_EQ(requests[0].id(), -1);
    EXPECT_EQ(requests[0].edge(), 7);
    EXPECT_EQ(requests[0].title(), "Iron Wolves");
    EXPECT_EQ(requests[0].infomessage(), "");
    EXPECT_FALSE(requests[0].has_diamonds());
    EXPECT_EQ(requests[0].icon().id(), -1);
    EXPECT_EQ(requests[0].icon().zs_size(), 5);
    // The name is taken: the form says so and keeps what was typed.
    EXPECT_TRUE(driver_.shows("A clan of that name exists already."));
    EXPECT_EQ(form.getGuildNameInput()->text(), "Iron Wolves");
    EXPECT_EQ(form.getRateInput()->text(), "007");
    shot("clan-create-refused");

    EXPECT_EQ(form.getGuildDescriptionInput()->text(), "We keep the fire.");
    // Only the name is typed again. The second request still carries the description, which shows
    // that the refusal left the form's contents in use and not just on view.
    type(*form.getGuildNameInput(), "Hearth Guard");
    press("createButton");
    driver_.advance(1);
    settle();
    requests = sent<proto::GUpdate_in>();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[1].decsription(), "We keep the fire.");
    ASSERT_TRUE(myGuild().HasGuild());
    EXPECT_EQ(myGuild().getGuild().guild().realtitle(), "Hearth Guard");
    // The summary is dereferenced right after this, so a null must stop the test here.
    ASSERT_NE(window().getSummary(), nullptr);
    EXPECT_TRUE(window().getSummary()->isVisible());
    EXPECT_TRUE(driver_.shows("ClanSummary/We keep the fire.")) << "the description typed in the form";
    EXPECT_FALSE(form.isVisible());
    closeHelp();
    shot("clan-founded");
    // And when the window opens again, and after a restart.
    // The townsfolk who walk by the clan house would take the taps on it: the window opens from the city's state.
    press("AdvancedWindow/closeButton");
    scene().setState(CityStateId::Clan);
    settle();
    closeHelp();
    EXPECT_TRUE(driver_.shows("ClanSummary/We keep the fire.")) << "when the window opens again";
    // Starting again discards the client's state, so the description seen afterwards can only have
    // come back from the server.
    dropAndAwaitCity();
    scene().setState(CityStateId::Clan);
    settle();
    closeHelp();
    EXPECT_TRUE(driver_.shows("ClanSummary/We keep the fire.")) << "after a restart";
}

TEST_F(ClanJourney, AHeadGivesRolesOnlyInAClanOfMoreThanTenMembers) {
    // Must come before enterCity(): the client then loads the player as head, and the menu of a
    // member offers the roles.
    headTheWolves();
    enterCity();
    open();
    closeHelp();
    ClanSummary& summary = *window().getSummary();
    press(*summary.getTable()->getCellById(kSigrun)->getEditButton());
    press("BuildingPopupMenuView/Clan general");
    press("AlertBox/Yes");
    const auto updates = sent<proto::GMemberUpdate_in>();
    ASSERT_EQ(updates.size(), 1u);
    EXPECT_EQ(updates[0].memberid(), kSigrun);
    EXPECT_EQ(updates[0].newrole(), pb::guild::GENERAL);

    server().with([](sandbox::Realm& realm) {
        auto& members = *sandbox::clanRecord(realm, kWolves)->mutable_members_();
        // The member with this id must be in the clan, because erase() may not be given the end
        // iterator that find_if returns when nothing matches.
        members.erase(std::find_if(members.begin(), members.end(), [](const auto& each) { return each.id() == 133; }));
        return 0;
    });
    announceClanChange();
    // The clan has gone from 11 members to 10. The rule asks for more than 10, so 11 was just
    // enough for the first role and 10 is just too few for the second.
    ASSERT_EQ(myGuild().getGuild().guild().members__size(), 10);
    // The row is looked up again by id, as the announced change has made the rows anew.
    press(*summary.getTable()->getCellById(kSigrun)->getEditButton());
    press("BuildingPopupMenuView/Deputy head");
    EXPECT_TRUE(driver_.shows("AlertBox/Only a clan of more than 10 members gives roles."));
    press("AlertBox/OK");
    // Still the one update from before: the client turns the second role down by itself and the
    // server is not asked.
    EXPECT_EQ(sent<proto::GMemberUpdate_in>().size(), 1u);
}

TEST_F(ClanJourney, AHeadRewritesTheClansWordsAndItsValorNeededAndWritesToAll) {
    headTheWolves();
    enterCity();
    open();
    closeHelp();
    ClanSummary& summary = *window().getSummary();
    press("ClanSummary/Edit");
    ASSERT_TRUE(driver_.shows("ClanSummary/openKeyboardButton"));
    // Each pencil gives its own box the keyboard.
    press("ClanSummary/openKeyboardButton");
    // The boxes are compared by address: the keyboard's focus must be this very box. If a pencil
    // gave the focus to the other one, the words typed next would land in the wrong text.
    ASSERT_EQ(engine::Keyboard::instance().focus(), summary.getGuildDescriptionInput());
    summary.getGuildDescriptionInput()->setText("");
    driver_.type("We guard the pass.");
    press("ClanSummary/buttonInputPrivate");
    ASSERT_EQ(engine::Keyboard::instance().focus(), summary.getInputPrivateDescription());
    summary.getInputPrivateDescription()->setText("");
    driver_.type("Muster at dawn.");
    // Another member's doing refills the window while the head writes: Save stays alone under the boxes.
    announceClanChange();
    shot("clan-edit");
    EXPECT_FALSE(driver_.shows("ClanSummary/leaveButton")) << "Leave in the place of Save";
    EXPECT_FALSE(driver_.shows("ClanSummary/Edit"));
    EXPECT_FALSE(driver_.shows("ClanSummary/buttonBroadcast"));
    EXPECT_EQ(summary.getInputPrivateDescription()->text(), "Muster at dawn.");

    // A valor that is no whole number is told, and the words wait in their boxes.
    type(*summary.getRateInput(), "4o");
    press("ClanSummary/saveButton");
    EXPECT_TRUE(driver_.shows("AlertBox/The valor needed must be a whole number."));
    press("AlertBox/closeButton");
    EXPECT_TRUE(sent<proto::GUpdate_in>().empty());
    EXPECT_TRUE(driver_.shows("ClanSummary/saveButton"));
    EXPECT_EQ(summary.getGuildDescriptionInput()->text(), "We guard the pass.");

    type(*summary.getRateInput(), "40");
    press("ClanSummary/saveButton");
    const auto updates = sent<proto::GUpdate_in>();
    // A single update in all, so the save with "4o" sent nothing and did not send the descriptions
    // on their own either.
    ASSERT_EQ(updates.size(), 1u);
    EXPECT_EQ(updates[0].id(), kWolves);
    EXPECT_EQ(updates[0].decsription(), "We guard the pass.");
    EXPECT_EQ(updates[0].infomessage(), "Muster at dawn.");
    EXPECT_EQ(updates[0].edge(), 40);
    // A successful save ends the editing: Save goes and Edit comes back, where the refused save
    // above left the boxes open.
    EXPECT_FALSE(driver_.shows("ClanSummary/saveButton"));
    EXPECT_TRUE(driver_.shows("ClanSummary/Edit"));

    press("ClanSummary/buttonBroadcast");
    ASSERT_TRUE(driver_.shows("NewLetterView/Iron Wolves")) << "a letter to the whole clan";
    shot("clan-write-to-all");
}

TEST_F(ClanJourney, TheMenuActsOnThePlayerItOpenedForAfterTheClanIsReadAgain) {
    headTheWolves();
    enterCity();
    open();
    closeHelp();
    ClanSummary& summary = *window().getSummary();
    press(*summary.getTable()->getCellById(kSigrun)->getEditButton());
    press("BuildingPopupMenuView/Clan general");
    // The rows are made anew while the confirmation is open.
    announceClanChange();
    press("AlertBox/Yes");
    const auto updates = sent<proto::GMemberUpdate_in>();
    ASSERT_EQ(updates.size(), 1u);
    // The row whose button opened the menu has been replaced by now, so the confirmed command must
    // have kept the member's id and not leant on the row.
    EXPECT_EQ(updates[0].memberid(), kSigrun);
}

TEST_F(ClanJourney, EnoughScoreAndCrystalsRaiseTheLevelAndCloseTheWindow) {
    headTheWolves();
    enterCity();
    open();
    closeHelp();
    // The summary and the levels window each have a button of this name. The window's name in
    // front picks the right one.
    press("ClanSummary/buttonUpgrade");
    ASSERT_TRUE(driver_.shows("ClanLevels"));
    press("ClanLevels/buttonUpgrade");
    shot("clan-level-confirm");
    press("AlertBox/Yes");
    const auto upgrades = sent<proto::GuildUpgradeLevel_in>();
    ASSERT_EQ(upgrades.size(), 1u);
    EXPECT_EQ(upgrades[0].price().resource(), cm::purple_cryst);
    // The price is sent along with the request, as a resource and its count: 20 of the purple
    // crystals.
    EXPECT_EQ(upgrades[0].price().count(), 20);
    EXPECT_FALSE(driver_.shows("ClanLevels"));
    driver_.advance(1);
    settle();
    EXPECT_EQ(myGuild().getGuild().guild().guildlevel(), 4);
}

TEST_F(ClanJourney, ASearchListThatIsNotRenewedKeepsItsOrder) {
    withoutClan();
    enterCity();
    open();
    ClanSearchLayer& panel = *window().getSearchLayer();
    // Copies the names out of the list, so that the order noted before the refused renewal cannot
    // change along with the panel's own data.
    const auto titles = [&] {
        std::vector<std::string> shown;
        for (const pb::guild::Guild& clan : panel.getClans()) {
            shown.push_back(clan.realtitle());
        }
        return shown;
    };
    const auto before = titles();
    ASSERT_EQ(before.size(), 3u);
    server().refuse(proto::GGetList, cm::INCORRECTDATA);
    // With the list on show this button asks for the list again; with a clan open it leads back to
    // the list. Here the request meets the refusal set up on the line before.
    press("ClanSearchLayer/backButton");
    EXPECT_EQ(titles(), before);
}

TEST_F(ClanJourney, EachTabShowsItsPanelAndKeepsIt) {
    withoutClan();
    enterCity();
    open();
    EXPECT_EQ(window().getCurrentTab(), ClanView::kSearchTab);
    ClanSearchLayer* search = window().getSearchLayer();
    ASSERT_NE(search, nullptr);
    EXPECT_TRUE(search->isVisible());
    shot("clan-search");
    press("AdvancedWindow/My clan");
    ASSERT_NE(window().getCreateLayer(), nullptr);
    EXPECT_TRUE(window().getCreateLayer()->isVisible());
    EXPECT_FALSE(search->isVisible());
    shot("clan-create");
    press("AdvancedWindow/Top 100");
    ASSERT_NE(window().getTopLayer(), nullptr);
    EXPECT_TRUE(window().getTopLayer()->getIsTop100());
    // The top list has four clans, where the search of the same realm lists three.
    EXPECT_EQ(window().getTopLayer()->getClans().size(), 4u);
    shot("clan-top");
    press("AdvancedWindow/Information");
    EXPECT_TRUE(driver_.shows("Found a clan"));
    shot("clan-help");
    press("AdvancedWindow/Search");
    // The pointer is compared, not the contents: coming back to the tab must show the panel made
    // at first, not a new one.
    EXPECT_EQ(window().getSearchLayer(), search);
    press("Order of the Dawn");
    EXPECT_TRUE(search->isBackMode());
    EXPECT_EQ(search->getSelectedClan().realtitle(), "Order of the Dawn");
    closeHelp();
    shot("clan-other");
}

TEST_F(ClanJourney, AnotherClansQuickHelpInvitesToJoinOnlyAPlayerOfNoClan) {
    enterCity();
    open();
    closeHelp();
    press("AdvancedWindow/Search");
    press("Order of the Dawn");
    ASSERT_TRUE(driver_.shows("layerFastHelp/buttonHelpClose")) << "the first visit shows the quick help";
    EXPECT_TRUE(driver_.shows("layerFastHelp/These are its members.")) << "a member has no Join button here";
}

TEST_F(ClanJourney, APlainMemberMayLookAndWriteButGiveNoRole) {
    enterCity();
    open();
    shot("clan-own-help");
    closeHelp();
    shot("clan-own");
    ClanSummary& summary = *window().getSummary();
    // A row near the player's own, which the table shows first.
    ClanSummaryTableCell* row = summary.getTable()->getCellById(kLysandra);
    ASSERT_NE(row, nullptr);
    press(*row->getEditButton());
    EXPECT_TRUE(driver_.shows("BuildingPopupMenuView/Visit"));
    EXPECT_TRUE(driver_.shows("BuildingPopupMenuView/Write"));
    EXPECT_FALSE(driver_.shows("BuildingPopupMenuView/Clan general"));
    EXPECT_FALSE(driver_.shows("BuildingPopupMenuView/Send away"));
    shot("clan-menu");
    driver_.back();
    EXPECT_FALSE(driver_.shows("BuildingPopupMenuView/Visit")) << "the back key closes the menu first";
    EXPECT_TRUE(driver_.shows("ClanSummary"));
    press("ClanSummary/buttonUpgrade");
    EXPECT_TRUE(driver_.shows("ClanLevels"));
    shot("clan-levels");

    // The clan has the score and the player the crystals, but only its head and his helpers may raise it.
    press("ClanLevels/buttonUpgrade");
    EXPECT_FALSE(driver_.shows("AlertBox/Yes")) << "a yes that the server would refuse without a word";
    EXPECT_TRUE(driver_.shows("AlertBox/Only the clan's head and his helpers can raise its level."));
    shot("clan-levels-member");
    press("AlertBox/OK");
    // The client stops this press before it reaches the server. That differs from the answer to a
    // request to join, tested next, which is sent and refused by the server.
    EXPECT_TRUE(sent<proto::GuildUpgradeLevel_in>().empty());
    EXPECT_TRUE(driver_.shows("ClanLevels"));
}

TEST_F(ClanJourney, APlainMemberWhoAnswersARequestIsToldWhyItIsRefused) {
    constexpr int64_t kNettle = 126;
    server().with([](sandbox::Realm& realm) {
        // The request is written into the realm before the city is entered, so the clan already
        // has it when the client first loads it.
        pb::guild::GuildMemberProposal& request = *sandbox::requestsTo(realm, kWolves).Add();
        request.set_id(kNettle);
        request.set_guildid(kWolves);
        return 0;
    });
    // The requests head the list, which opens on the player's own row.
    ClanSummaryTable& table = openMembersAtTheirHead();
    ClanSummaryTableCell* row = table.getCellById(kNettle);
    ASSERT_NE(row, nullptr);
    press(*row->getEditButton());
    shot("clan-request-menu");
    // Any member is offered to take a request in; only the head and his helper may.
    press("BuildingPopupMenuView/Take in");
    // The press does send the request and the refusal comes from the server. The checks that
    // follow make sure that the client did not take the newcomer in ahead of the answer: no role
    // for him, and his request still in the clan's list.
    ASSERT_EQ(sent<proto::GRequestApprove_in>().size(), 1u);
    EXPECT_TRUE(driver_.shows("Your rank does not allow that."));
    shot("clan-request-refused");
    EXPECT_EQ(myGuild().getRole(kNettle), pb::guild::NOTINGUILD);
    EXPECT_EQ(myGuild().getGuild().proposals_size(), 1) << "the request stays";
}

/// Where a row lies against the table's view: 0 is the view's foot.
engine::Rect rowInView(const ClanSummaryTable& table, const ClanSummaryTableCell& row) {
    engine::Rect rect = row.worldBoundingBox();
    // Only the height is moved. With a row's lower edge at 300 and the view's foot at 250, the
    // result is 50; the horizontal position stays in world coordinates.
    rect.origin.y -= table.getTableView()->worldBoundingBox().minY();
    return rect;
}

TEST_F(ClanJourney, TheMembersListOpensOnThePlayersWholeRowAndStaysPutAfterAGift) {
    enterCity();
    open();
    closeHelp();
    ClanSummaryTable& table = *window().getSummary()->getTable();
    // With a list that fits the view, the check on the opening position would pass without any
    // scrolling.
    ASSERT_GT(table.getCellArray().size(), 5u) << "more members than the view holds";
    const ClanSummaryTableCell* mine = table.getCellById(Client::sharedInstance()->getUser().id());
    ASSERT_NE(mine, nullptr);
    const float height = table.getTableView()->viewSize().height;
    const engine::Rect row = rowInView(table, *mine);
    // Half a unit is allowed at both ends for rounding. The row has to lie wholly between the
    // view's foot at 0 and its height.
    EXPECT_GE(row.minY(), -0.5f) << "the player's own row is cut at the foot of the list";
    EXPECT_LE(row.maxY(), height + 0.5f) << "the player's own row is cut at the head of the list";
    shot("clan-members");

    // A gift to the topmost member who may have one leaves the list where the player scrolled it.
    table.getTableView()->scrollToTop();
    driver_.advance(0.2f);
    const engine::Point top = table.getTableView()->contentOffset();
    ClanSummaryTableCell* receiver = nullptr;
    // The array is walked from its end because its last cell is the topmost row. The walk stops at
    // the first row that has a visible gift button and lies whole in the view, so that the press
    // can reach it.
    for (auto each = table.getCellArray().rbegin(); each != table.getCellArray().rend() && !receiver; ++each) {
        const engine::Rect place = rowInView(table, **each);
        if ((*each)->getGiftButton()->isVisible() && place.minY() >= 0 && place.maxY() <= height) {
            receiver = each->get();
        }
    }
    ASSERT_NE(receiver, nullptr);
    press(*receiver->getGiftButton());
    EXPECT_EQ(sent<proto::GSendGift_in>().size(), 1u);
    driver_.advance(0.5f);
    // The offsets must be equal, with no tolerance: the list may be rebuilt after the gift, but it
    // has to stand where it stood.
    EXPECT_EQ(table.getTableView()->contentOffset(), top) << "the list jumped after the gift";
}

TEST_F(ClanJourney, ThePlayersOwnRowShowsTheHallsLevelAsSoonAsItRises) {
    enterCity();
    const int level = city().getHall()->getLevel();
    // The command is run directly and not through the building's window, so the test does not
    // depend on that window.
    gameCommand::CBFastUpgrade::create(0, Building::kHallId, 75)->execute(false);
    driver_.wait("NewBuildingLevelView");
    settle();
    driver_.tap("confirmButton");
    settle();
    driver_.advance(3);
    // This window may or may not come up at this point. When it does, it has to be closed before
    // the house can be tapped.
    if (driver_.shows("RateWindow/closeButton")) {
        driver_.tap("RateWindow/closeButton");
        driver_.advance(2);
    }
    ASSERT_EQ(city().getHall()->getLevel(), level + 1);
    // Walkers with gold to gather have come by meanwhile: a tap may gather theirs first.
    CityBuildingView& house = *city().getBuildingByID(kClanHouse)->getBuildingView();
    scene().getZoomedLayer()->fastLookTo(house.position());
    // Tries the tap up to five times and stops as soon as the menu is there. If it never comes,
    // the press after the loop has nothing to press.
    for (int taps = 0; taps < 5 && !driver_.shows("BuildingContextMenu/Clan"); ++taps) {
        driver_.tap(house.toWorld({0, 20}));
        driver_.advance(0.4f);
    }
    press("BuildingContextMenu/Clan");
    closeHelp();
    const ClanSummaryTableCell* mine =
        window().getSummary()->getTable()->getCellById(Client::sharedInstance()->getUser().id());
    ASSERT_NE(mine, nullptr);
    // The level is checked twice: here in the data that the row holds, and below in the label that
    // is drawn, which could lag behind the data.
    EXPECT_EQ(mine->getUserData().thlevel(), level + 1);
    // Searches depth first for the level's label by type and name. The && binds before the ?:, so
    // a child that is not that label is searched in its turn.
    std::function<const engine::Label*(const engine::Node&)> badge = [&](const engine::Node& node) {
        for (const auto& child : node.children()) {
            const auto* label = dynamic_cast<const engine::Label*>(child.get());
            if (const engine::Label* found = label && child->name() == "userInfoLevel" ? label : badge(*child)) {
                return found;
            }
        }
        // The cast is needed because a lambda without a declared return type must return the same
        // type everywhere, and a bare nullptr has a type of its own.
        return static_cast<const engine::Label*>(nullptr);
    };
    const engine::Label* shown = badge(*mine->getUserDataView());
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->text(), std::to_string(level + 1));
}

TEST_F(ClanJourney, AnotherClansMembersListOpensAtItsHead) {
    withoutClan();
    enterCity();
    open();
    ClanSearchLayer& search = *window().getSearchLayer();
    // The clans are opened one after the other in the same panel, and the first list is scrolled
    // to its other end before leaving. An offset carried over would show at the second clan.
    for (const char* name : {"Order of the Dawn", "Iron Wolves"}) {
        press(name);
        closeHelp();
        ClanSummaryTable& table = *search.getSummary()->getTable();
        ASSERT_NE(table.getTableView(), nullptr) << name;
        // The least offset is the one that shows the head of the list, so a list opened there has
        // not been scrolled at all.
        EXPECT_EQ(table.getTableView()->contentOffset(), table.getTableView()->minContentOffset())
            << name << " opens scrolled down";
        shot(std::string("clan-other-") + name);
        // The player reads on down the list before going back to the search.
        table.getTableView()->setContentOffsetClamped(table.getTableView()->maxContentOffset());
        press("ClanSearchLayer/Back");
    }
}

TEST_F(ClanJourney, ARowsHeadOpensHisMenuAndItsEyeOpensTheClan) {
    withoutClan();
    enterCity();
    open();
    ClanSearchLayer& search = *window().getSearchLayer();
    settle();
    // The head of the wolves, on their row: his menu, over the list, and the clan stays unopened.
    press(partOf(rowOf(search, kWolves), "userButton"));
    ASSERT_TRUE(driver_.shows("BuildingPopupMenuView/Thorvald")) << driver_.dump();
    EXPECT_TRUE(driver_.shows("BuildingPopupMenuView/Visit"));
    EXPECT_FALSE(search.getSummary()->isVisible());
    EXPECT_TRUE(sent<proto::GFind_in>().empty());
    // It hangs below the row that was tapped, unless that would take it into the window's lowest quarter.
    const engine::Rect menu = driver_.wait<BuildingPopupMenuView>("BuildingPopupMenuView").worldBoundingBox();
    const engine::Rect tapped = rowOf(search, kWolves).worldBoundingBox();
    // The highest that the menu's top may lie when it is kept out of the lowest quarter. On a
    // screen 768 high with a menu of 200 that is 768 / 4 + 200 = 392: a row whose foot is at 500
    // must have the menu below 501, while for one at 300 the menu may reach 393.
    const float lowest = engine::Director::instance().visibleSize().height / 4 + menu.size.height;
    EXPECT_LE(menu.maxY(), std::max(tapped.minY(), lowest) + 1) << "the menu covers the row of its head";
    // The menu must also stay near: for a row 80 high with its foot at 500, the menu's top may not
    // lie below 420.
    EXPECT_GE(menu.maxY(), tapped.minY() - tapped.size.height) << "the menu is far from the row of its head";
    shot("clan-search-head");
    // A tap beside the menu only closes it.
    driver_.tap(partOf(rowOf(search, 14), "valorLabel").worldBoundingBox().center());
    settle();
    EXPECT_FALSE(driver_.shows("BuildingPopupMenuView"));
    EXPECT_FALSE(search.getSummary()->isVisible());
    EXPECT_TRUE(sent<proto::GFind_in>().empty());
    // The back key takes one step: the menu, and then the window.
    press(partOf(rowOf(search, kWolves), "userButton"));
    driver_.back();
    settle();
    EXPECT_FALSE(driver_.shows("BuildingPopupMenuView"));
    ASSERT_TRUE(driver_.shows("ClanSearchLayer")) << "the back key closed the clan window under the menu";
    press(partOf(rowOf(search, kWolves), "userButton"));
    press("BuildingPopupMenuView/Write");
    EXPECT_FALSE(driver_.shows("BuildingPopupMenuView"));
    ASSERT_TRUE(driver_.shows("NewLetterView")) << "a letter to the head";
    driver_.back();
    driver_.advance(0.5f);
    ASSERT_FALSE(driver_.shows("NewLetterView"));

    // The eye at a row's end opens that clan.
    press(partOf(rowOf(search, 12), "viewButton"));
    closeHelp();
    // The presses on the head's button asked for no clan, so the eye's request is the first of its
    // kind in this test.
    ASSERT_EQ(sent<proto::GFind_in>().size(), 1u);
    EXPECT_EQ(sent<proto::GFind_in>()[0].id(), 12);
    EXPECT_TRUE(search.getSummary()->isVisible());
    EXPECT_EQ(search.getSummary()->getClan().id(), 12);
    press("ClanSearchLayer/Back");
    // The back key, too, takes one step: from that clan back to the list.
    press(partOf(rowOf(search, 12), "viewButton"));
    ASSERT_TRUE(search.getSummary()->isVisible());
    driver_.back();
    settle();
    ASSERT_TRUE(driver_.shows("ClanSearchLayer")) << "the back key closed the clan window under the clan";
    EXPECT_FALSE(search.getSummary()->isVisible());
    EXPECT_TRUE(rowOf(search, 12).isVisible());

    // And in the top list, where a row names no head.
    press("AdvancedWindow/Top 100");
    ClanSearchLayer& top = *window().getTopLayer();
    settle();
    // The same clan has a row in the search list too, so the row is looked up within the top
    // panel.
    press(partOf(rowOf(top, kWolves), "viewButton"));
    closeHelp();
    EXPECT_TRUE(top.getSummary()->isVisible());
    EXPECT_EQ(top.getSummary()->getClan().id(), kWolves);
    shot("clan-top-opened");

    // The game starts again under an open menu: afterwards the back key knows no menu of the window that went.
    press("AdvancedWindow/Search");
    // The panel is taken from the window again, as the tab has changed since it was last used.
    press(partOf(rowOf(*window().getSearchLayer(), kWolves), "userButton"));
    ASSERT_TRUE(driver_.shows("BuildingPopupMenuView/Thorvald"));
    // The game is restarted with the menu still open. A menu left registered for the back key
    // would swallow the press below, and the question about leaving would not come.
    dropAndAwaitCity();
    EXPECT_FALSE(driver_.shows("BuildingPopupMenuView"));
    driver_.back();
    settle();
    EXPECT_FALSE(driver_.shows("ClanSearchLayer"));
    EXPECT_TRUE(driver_.shows("AlertBox")) << "the back key asks whether to leave the game";
}

class ClanWindowShape : public ClanJourney, public testing::WithParamInterface<Shape> {
protected:
    // The base fixture is complete by the time this body runs, so the frame is resized on a screen
    // that already exists. The city is entered only later, in the test, and is laid out in the new
    // size.
    ClanWindowShape() { engine::Director::instance().setFrameSize({GetParam().width, GetParam().height}); }
};

TEST_P(ClanWindowShape, TheOwnClansWindowLiesWholeOnTheScreen) {
    enterCity();
    open();
    closeHelp();
    shot("clan-own-" + std::to_string(static_cast<int>(GetParam().width)));
    const engine::Size screen = engine::Director::instance().visibleSize();
    const auto* frame = dynamic_cast<const AdvancedWindow*>(driver_.find("AdvancedWindow"));
    // The cast gives null both when the window is missing and when the node of that name has
    // another type. Either way the dump shows what was there.
    ASSERT_NE(frame, nullptr) << driver_.dump();
    const engine::Rect box = frame->worldBoundingBox();
    EXPECT_GE(box.minY(), -0.5f) << "the frame runs off below";
    EXPECT_LE(box.maxY(), screen.height + 0.5f) << "the frame runs off above";
    EXPECT_GE(box.minX(), -0.5f);
    EXPECT_LE(box.maxX(), screen.width + 0.5f);
    // The panel draws its own parchment: it leaves the frame's rim to show on the sides and at the foot.
    const engine::Rect panel = window().getSummary()->worldBoundingBox();
    // The margin of one unit is strict on all four sides, unlike the half unit of tolerance above:
    // a panel that just meets the frame's edge fails.
    EXPECT_GT(panel.minY(), box.minY() + 1) << "the panel hides the frame's foot";
    EXPECT_GT(panel.minX(), box.minX() + 1) << "the panel hides the frame's left side";
    EXPECT_LT(panel.maxX(), box.maxX() - 1) << "the panel hides the frame's right side";
    EXPECT_LT(panel.maxY(), box.maxY() - 1) << "the panel hides the frame's head";
    for (const char* tab : {"Search", "My clan"}) {
        const engine::Node* node = driver_.find(tab);
        ASSERT_NE(node, nullptr) << tab << " is not shown";
        EXPECT_LE(node->worldBoundingBox().maxY(), screen.height + 0.5f) << tab << " runs off above";
    }
}

/// The texts that a player sees of a node, each with the part of it that the lists it lies in leave in sight.
void collectShownTexts(const engine::Node& node, engine::Rect clip,
                       std::vector<std::pair<const engine::Label*, engine::Rect>>& texts) {
    // A hidden node takes its whole branch with it. The quick help is left out because its own
    // notes are what the texts will be compared with.
    if (!node.isVisible() || node.name() == "layerFastHelp") {
        return;
    }
    if (dynamic_cast<const engine::ScrollView*>(&node)) {
        // The clip is passed by value, so a list narrows it only for what lies inside it. Lists
        // within lists narrow it further.
        clip = clip.intersection(node.worldBoundingBox());
    }
    if (const auto* label = dynamic_cast<const engine::Label*>(&node); label && !label->text().empty()) {
        // A text scrolled wholly out of sight is still recorded, with a box that has no area. The
        // callers skip those by their size.
        texts.emplace_back(label, label->worldBoundingBox().intersection(clip));
    }
    for (const auto& child : node.children()) {
        collectShownTexts(*child, clip, texts);
    }
}

/// Each note of the quick help over `panel` stands clear of the panel's texts in sight, or on a board that hides them.
void expectNotesClearOfTexts(drive::Driver& driver_, const engine::Node& panel,
                             std::initializer_list<const char*> names) {
    const engine::Size screen = engine::Director::instance().visibleSize();
    std::vector<std::pair<const engine::Label*, engine::Rect>> texts;
    collectShownTexts(panel, {{0, 0}, screen}, texts);
    // In a helper, a failed ASSERT leaves only the helper and the test goes on. Without this one,
    // a panel with no texts would pass the loops below unchecked.
    ASSERT_FALSE(texts.empty());
    // A text beneath a note must be hidden by a board that the note stands on.
    std::vector<engine::Rect> boards;
    if (const engine::Node* help = driver_.find("layerFastHelp")) {
        for (const auto& child : help->children()) {
            const auto* board = dynamic_cast<const engine::NineSlice*>(child.get());
            // Only a visible and fully opaque board counts. Through a translucent one the text
            // beneath could still be read.
            if (board && board->isVisible() && board->opacity() == 255) {
                boards.push_back(board->worldBoundingBox());
            }
        }
    }
    // A note that reaches into a hole gets a veil of its own, which hides what lies under it too.
    std::vector<std::pair<std::string, engine::Rect>> notes;
    for (const char* name : names) {
        const engine::Node* note = driver_.find(std::string("layerFastHelp/") + name);
        ASSERT_NE(note, nullptr) << name;
        notes.emplace_back(name, note->worldBoundingBox());
        // The veil is found among the note's siblings and added as a place of its own, so it is
        // held to the same rules: on the screen, clear of the others and not over a text.
        for (const auto& sibling : note->parent()->children()) {
            if (sibling->name() == "helpVeil" && sibling->isVisible()) {
                notes.emplace_back(std::string(name) + "'s veil", sibling->worldBoundingBox());
            }
        }
    }
    for (size_t one = 0; one < notes.size(); ++one) {
        // Starting one further on compares each pair once and nothing with itself. Boxes that
        // merely touch share no area and count as apart.
        for (size_t other = one + 1; other < notes.size(); ++other) {
            const engine::Rect common = notes[one].second.intersection(notes[other].second);
            EXPECT_TRUE(common.size.width <= 0 || common.size.height <= 0)
                << notes[one].first << " and " << notes[other].first << " run into each other";
        }
    }
    for (const auto& [name, place] : notes) {
        EXPECT_TRUE(place.minX() >= 0 && place.minY() >= 0 && place.maxX() <= screen.width &&
                    place.maxY() <= screen.height)
            << name << " runs off the screen";
        for (const auto& [text, shown] : texts) {
            const engine::Rect common = place.intersection(shown);
            if (common.size.width <= 0 || common.size.height <= 0) {
                continue;
            }
            bool hidden = false;
            for (const engine::Rect& board : boards) {
                const engine::Rect covered = common.intersection(board);
                // One board has to cover the whole overlap by itself. For an overlap of 40 by 10,
                // a board that covers 40 by 10 of it hides the text; two boards that cover 20 by
                // 10 each do not.
                hidden =
                    hidden || (covered.size.width >= common.size.width && covered.size.height >= common.size.height);
            }
            EXPECT_TRUE(hidden) << name << " lies over \"" << text->text() << "\"";
        }
    }
}

/// Each text of `panel` in sight shows whole in a hole of the quick help's curtain, or lies whole under the curtain: a
/// hole whose edge cuts a text leaves the figures that a note points to half dimmed, against the note beside them.
void expectTextsWholeInOrOutOfTheHoles(drive::Driver& driver_, const engine::Node& panel) {
    const engine::Size screen = engine::Director::instance().visibleSize();
    std::vector<std::pair<const engine::Label*, engine::Rect>> texts;
    collectShownTexts(panel, {{0, 0}, screen}, texts);
    // The curtain's holes are cut where the help's lit frames stand, one around each, a margin larger.
    // The holes are the curtain's stencil, drawn where the clipping node holds them rather than where their own parent
    // puts them, whose box may so lie off the screen: they are found by name in the help.
    engine::Node* help = driver_.find("layerFastHelp");
    const engine::Node* holes = help ? findNamed<engine::Node>(*help, "layerHoles") : nullptr;
    const engine::Node* frames = driver_.find("layerFastHelp/layerFrames");
    ASSERT_TRUE(holes && frames);
    // The two lists are paired by index below, so their lengths must agree before any child is
    // read.
    ASSERT_EQ(holes->children().size(), frames->children().size());
    std::vector<engine::Rect> cut;
    for (size_t index = 0; index < holes->children().size(); ++index) {
        const engine::Node& frame = *frames->children()[index];
        const engine::Rect rim = frame.worldBoundingBox();
        // The scale from the frame's own units to the screen also serves for its hole. A frame 200
        // wide that shows 100 wide gives 0.5, so a hole of 220 by 120 becomes 110 by 60; round a
        // centre at 300, 400 its corner lies at 245, 370.
        const float scale = rim.size.width / frame.contentSize().width;
        const engine::Size size = holes->children()[index]->contentSize() * scale;
        cut.push_back({rim.center() - engine::Point{size.width / 2, size.height / 2}, size});
    }
    for (const auto& [text, place] : texts) {
        if (place.size.width <= 0 || place.size.height <= 0) {
            continue;
        }
        // Measures the letters as drawn within the part in sight. A label's box can be larger than
        // its letters, and a hole's edge through that empty rim cuts nothing.
        const DrawnPixels ink(*text, place, DrawnPixels::Of::Texts);
        if (ink.empty()) {
            continue;
        }
        const engine::Rect shown = ink.box();
        for (const engine::Rect& hole : cut) {
            const engine::Rect common = shown.intersection(hole);
            // Two outcomes pass: no common area, or the text whole in the hole. For letters of 100
            // by 20, an overlap of 100 by 20 is whole, while one of 100 by 12 means that the edge
            // runs through them.
            const bool apart = common.size.width <= 0 || common.size.height <= 0;
            const bool whole =
                common.size.width >= shown.size.width - 0.5f && common.size.height >= shown.size.height - 0.5f;
            EXPECT_TRUE(apart || whole) << "the edge of a hole cuts \"" << text->text() << "\" at " << shown.minY()
                                        << ".." << shown.maxY() << ", the hole " << hole.minY() << ".." << hole.maxY();
        }
    }
}

/// The quick help's lit frames, in its holes' order, stand each round its part of the clan, wherever the part went.
void expectFramesRound(drive::Driver& driver_, std::initializer_list<std::pair<const char*, engine::Rect>> parts) {
    const engine::Node* frames = driver_.find("layerFastHelp/layerFrames");
    ASSERT_NE(frames, nullptr);
    // Frames and parts are matched by position, so the caller must name the parts in the order of
    // the help's holes, and name all of them.
    ASSERT_EQ(frames->children().size(), parts.size());
    size_t index = 0;
    for (const auto& [name, part] : parts) {
        const engine::Rect frame = frames->children()[index++]->worldBoundingBox();
        EXPECT_TRUE(frame.minX() <= part.minX() + 0.5f && frame.minY() <= part.minY() + 0.5f &&
                    frame.maxX() >= part.maxX() - 0.5f && frame.maxY() >= part.maxY() - 0.5f)
            << "the frame from " << frame.minY() << " to " << frame.maxY() << " is not round the " << name << " from "
            << part.minY() << " to " << part.maxY();
        // Being large enough is not sufficient, or one frame over everything would pass. The frame
        // may be taller than its part by less than scaled(30); the width has no such limit.
        EXPECT_LT(frame.size.height - part.size.height, scaled(30)) << "the frame round the " << name << " is too tall";
    }
}

TEST_P(ClanWindowShape, TheQuickHelpsNotesStandClearOfTheClansTexts) {
    enterCity();
    open();
    // The help is left open here, unlike in most tests of this file, because it is what is
    // measured.
    ASSERT_TRUE(driver_.shows("layerFastHelp/buttonHelpClose")) << "the first visit shows the quick help";
    shot("clan-quick-help-" + std::to_string(static_cast<int>(GetParam().width)));
    expectNotesClearOfTexts(driver_, *window().getSummary(),
                            {"labelHelpHead", "labelHelpDescription", "labelHelpStats", "labelHelpGift"});
    expectTextsWholeInOrOutOfTheHoles(driver_, *window().getSummary());
    const ClanSummary& summary = *window().getSummary();
    expectFramesRound(
        driver_, {{"card", summary.cardBox()}, {"figures", summary.figuresBox()}, {"members", summary.membersBox()}});
}

TEST_P(ClanWindowShape, TheQuickHelpsNotesStandClearOfAnotherClansTexts) {
    withoutClan();
    enterCity();
    open();
    press("Iron Wolves");
    ASSERT_TRUE(driver_.shows("layerFastHelp/buttonHelpClose")) << "the first visit shows the quick help";
    shot("clan-other-quick-help-" + std::to_string(static_cast<int>(GetParam().width)));
    // The whole search panel is searched for texts, not just the summary in it, since the way back
    // to the list lies outside the summary and has a note too.
    expectNotesClearOfTexts(driver_, *window().getSearchLayer(),
                            {"labelHelpHead", "labelHelpDescription", "labelHelpEnter", "labelHelpBack"});
    expectTextsWholeInOrOutOfTheHoles(driver_, *window().getSearchLayer());
    const ClanSummary& summary = *window().getSearchLayer()->getSummary();
    expectFramesRound(driver_, {{"card", summary.cardBox()},
                                {"members", summary.membersBox()},
                                {"way back", driver_.wait("ClanSearchLayer/layerSearch").worldBoundingBox()}});
}

// A name of a clan as long as names go ran out of its card towards Back, under the quick help's word on Back.
TEST_P(ClanWindowShape, TheQuickHelpOnAClanOfALongNameLeavesTheNameWholeInItsCardAndClearOfTheNotes) {
    enterCity();
    open();
    closeHelp();
    press("AdvancedWindow/Search");
    press("Order of the Dawn");
    ASSERT_TRUE(driver_.shows("layerFastHelp/buttonHelpClose")) << "the first clan seen shows the quick help";
    shot("clan-long-name-quick-help-" + std::to_string(static_cast<int>(GetParam().width)));
    const ClanSummary& summary = *window().getSearchLayer()->getSummary();
    const auto& name = driver_.wait<engine::Label>("ClanSearchLayer/clanName");
    EXPECT_EQ(name.text(), "Order of the Dawn");
    // Compares the size that the layout settled on with the size that was asked for. A label set
    // at 30 may shrink to 27 to fit, but no further.
    EXPECT_GE(name.layout().fontSize, 0.9f * name.fontSize()) << "the name reads small";
    const engine::Rect letters = DrawnPixels(name, {}, DrawnPixels::Of::Texts).box();
    const engine::Rect card = summary.cardBox();
    // The intersection equals the letters' box only if the card contains all of it, so this one
    // comparison covers all four sides.
    EXPECT_TRUE(card.intersection(letters) == letters)
        << "the name, at " << letters.minX() << ".." << letters.maxX() << ", runs out of its card, " << card.minX()
        << ".." << card.maxX();
    expectNotesClearOfTexts(driver_, *window().getSearchLayer(),
                            {"labelHelpHead", "labelHelpDescription", "labelHelpEnter", "labelHelpBack"});
    expectTextsWholeInOrOutOfTheHoles(driver_, *window().getSearchLayer());
}

// Each test of the fixture runs once for each shape, so four tests by seven shapes make 28 runs.
// The proportions go from 4:3, as in 1024 by 768, to 7:3, as in 1680 by 720.
INSTANTIATE_TEST_SUITE_P(Shapes, ClanWindowShape,
                         testing::Values(Shape{1024, 768}, Shape{1280, 720}, Shape{1680, 720}, Shape{2000, 900},
                                         Shape{1176, 664}, Shape{2220, 1080}, Shape{2224, 1668}),
                         shapeName);

}  // namespace

namespace {

/// A wide phone, chosen before the game opens its screen.
class WideClanJourney : private ScreenSize, public ClanJourney {
protected:
    // Base classes are built in the order in which the class lists them, so ScreenSize has set the
    // size before the journey's fixture starts the game. Swapping the two bases would choose the
    // size too late.
    WideClanJourney() : ScreenSize("1640x720") {}
};

}  // namespace

TEST_F(WideClanJourney, RenewListsEveryClanAgainUnderAnEmptyBox) {
    withoutClan();
    enterCity();
    open();
    ClanSearchLayer& search = *window().getSearchLayer();
    engine::EditBox& box = *search.getGuildNameInput();
    type(box, "Order");
    press("ClanSearchLayer/searchButton");
    // The list is first narrowed to one clan, so that the three after the renewal show a real
    // change.
    ASSERT_EQ(search.getClans().size(), 1u);

    press("ClanSearchLayer/backButton");
    EXPECT_EQ(search.getClans().size(), 3u);
    EXPECT_TRUE(driver_.shows("ClanSearchLayer/Iron Wolves"));
    EXPECT_EQ(box.text(), "") << "the box names no search that the list no longer shows";
    // Emptying the box must also switch the search button off again, by the same rule that keeps
    // it off for a single letter.
    EXPECT_FALSE(driver_.wait<engine::Button>("ClanSearchLayer/searchButton").isEnabled());
    shot("clan-search-renewed");
}

TEST_F(WideClanJourney, AnotherClansNameBesideBackReadsAtItsOwnSize) {
    enterCity();
    open();
    closeHelp();
    press("AdvancedWindow/Search");
    press("Order of the Dawn");
    closeHelp();
    shot("clan-other-wide");
    const auto& name = driver_.wait<engine::Label>("ClanSearchLayer/clanName");
    EXPECT_GE(name.layout().fontSize, 0.9f * name.fontSize()) << name.text();
    // Either the name stands whole or it is cut with an ellipsis; shrinking the letters to make it
    // fit is ruled out by the check above.
    EXPECT_TRUE(name.text() == "Order of the Dawn" || name.text().ends_with("\u2026")) << name.text();
    EXPECT_LT(name.worldBoundingBox().maxX(), driver_.wait("ClanSearchLayer/backButton").worldBoundingBox().minX());
}

TEST_F(WideClanJourney, WithTheDaysGiftsSentTheOtherBoxesLookSpentAndAPressSaysWhenTheNextIsReady) {
    ClanSummaryTable& table = openMembersAtTheirHead();
    const float height = table.getTableView()->viewSize().height;
    // The list is built anew after a gift: its mates are kept by their ids.
    std::vector<int64_t> giftable;
    for (auto each = table.getCellArray().rbegin(); each != table.getCellArray().rend(); ++each) {
        const engine::Rect place = rowInView(table, **each);
        // Only rows with a visible gift button that lie whole in the view are noted, since a press
        // needs them within reach. Going from the array's end puts the topmost first.
        if ((*each)->getGiftButton()->isVisible() && place.minY() >= 0 && place.maxY() <= height) {
            giftable.push_back((*each)->getUserData().id());
        }
    }
    // The button is looked up by the mate's id at each call. The return type is written out
    // because a lambda would otherwise return a copy of the button and not a reference to it.
    const auto box = [&](int64_t mate) -> engine::Button& {
        ClanSummaryTableCell* row = window().getSummary()->getTable()->getCellById(mate);
        if (!row) {
            throw std::runtime_error("no row of mate " + std::to_string(mate));
        }
        return *row->getGiftButton();
    };
    // One mate is to receive the gift, and at least one other must remain whose box can be seen to
    // go dim.
    ASSERT_GE(giftable.size(), 2u) << "two mates with a gift box in view";
    ASSERT_EQ(Client::sharedInstance()->getCountry()->getClanGiftsCountRemain(), 1) << "the house gives one a day";
    for (const int64_t mate : giftable) {
        EXPECT_EQ(box(mate).color(), engine::kWhite) << "a gift is left: every box is live";
    }

    press(box(giftable.front()));
    ASSERT_EQ(sent<proto::GSendGift_in>().size(), 1u);
    ASSERT_EQ(Client::sharedInstance()->getCountry()->getClanGiftsCountRemain(), 0);
    EXPECT_FALSE(box(giftable.front()).isVisible());
    shot("clan-gifts-spent");
    // Starts at the second mate, because the first has had the gift and shows no box any more.
    for (auto row = giftable.begin() + 1; row != giftable.end(); ++row) {
        EXPECT_NE(box(*row).color(), engine::kWhite) << "a box with no gift left looks live";
    }

    // A dim box still answers, with the time of the next gift, and sends nothing.
    const auto shown =
        std::find_if(giftable.begin() + 1, giftable.end(), [&](int64_t mate) { return box(mate).isRunning(); });
    // The mate is picked by whether his box is running in the scene after the rebuild. The check
    // must come before the iterator is read, as it may be the end.
    ASSERT_NE(shown, giftable.end()) << "a dim box in view";
    press(box(*shown));
    // The message goes on with a time that depends on the clock, so only its fixed beginning is
    // looked for in the dump of the screen.
    EXPECT_THAT(driver_.dump(), testing::HasSubstr("The next gift is ready in"));
    EXPECT_EQ(sent<proto::GSendGift_in>().size(), 1u);
}
