/*
 * Drives the target finder through the city screen against the sandbox server: searches, views,
 * refusals, renewals and the look of each tab. A test usually sets the player's wealth in the
 * realm, enters the city, opens a tab and taps, then compares the rows with the requests received
 * and with the client's current targets. Rows and targets are matched by tab and id. Rows belong
 * to the open finder, so whatever is needed after it closes or searches again has to be copied
 * first.
 */
#include <map>
#include <set>

#include <gmock/gmock.h>

#include "map_command.pb.h"

#include "engine/control/Button.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Director.h"
#include "engine/text/Label.h"
#include "journeys/MapWays.h"
#include "logic/content/ContentManager.h"
#include "logic/model/Client.h"
#include "logic/model/ProcessCenter.h"
#include "logic/model/army/Army.h"
#include "logic/model/army/ThiefNextTarget.h"
#include "logic/model/city/Building.h"
#include "logic/model/city/City.h"
#include "logic/model/map/MapCell.h"
#include "logic/rules/ModelsFacade.h"
#include "logic/rules/StaticData.h"
#include "logic/rules/models/InvaderModel.h"
#include "sandbox/World.h"
#include "sandbox/features/Clan.h"
#include "sandbox/features/People.h"
#include "screens/army/attack/ArmyAttackView.h"
#include "screens/city/CityView.h"
#include "screens/finder/CityStateThief.h"
#include "screens/finder/TargetFindView.h"
#include "screens/finder/ThiefCellPlayer.h"
#include "screens/guest/GuestCityView.h"
#include "screens/map/location/MapLocationView.h"
#include "support/JourneyTest.h"

namespace {

constexpr int kSearchPrice = 1500;  // the players' tab's, in the sample world

// Helpers for reaching a tab of the finder and reading its rows by the names of their nodes.
class Finder : public JourneyTest {
protected:
    // Changes the server's realm, not the client, which is why the tests call it before
    // enterCity(). Diamonds are set on the user, but gold is written only to accounts that already
    // exist; none is added.
    void setWealth(int64_t gold, int diamonds) {
        server().with([=](sandbox::Realm& realm) {
            realm.user().set_diamonds(diamonds);
            for (cm::Account& account : *realm.city().mutable_accounts()) {
                if (account.resource() == cm::GOLD) {
                    account.set_count(gold);
                }
            }
        });
    }

    TargetFindView& open(int tab) {
        CityView& city = *CityView::current();
        // The start tab has to be set before the state changes, because opening the finder uses it
        // up. The next opening without a start tab falls back to the players' tab.
        city.getStateThief()->setStartTab(tab);
        city.setState(CityStateId::Thief);
        driver_.advance(0.2f);
        return driver_.wait<TargetFindView>("TargetFindView");
    }

    /// Pays a search of the players' tab with gold, and waits for its rows.
    TargetFindView& search() {
        // The player needs at least kSearchPrice in gold for this. The returned view is good only
        // while the finder stays open.
        TargetFindView& view = open(TargetFindView::kPlayers);
        driver_.tap("buttonFind");
        settle();
        return view;
    }

    // Finds a row by its cell id, since the position in the list says nothing of which target it
    // offers. Gives null when no row has the id. The pointer must not be kept over a new search,
    // which rebuilds the rows.
    ThiefCellPlayer* row(TargetFindView& view, int id) {
        for (size_t index = 0; index < view.getCellCount(); ++index) {
            if (view.getThiefCell(index)->getCellId() == id) {
                return view.getThiefCell(index);
            }
        }
        return nullptr;
    }

    // Searches depth first, starting with the given node itself, and returns the first match or
    // null. Starting from one row keeps the search out of the other rows, which use the same names
    // for their nodes.
    static engine::Node* child(engine::Node& within, std::string_view name) {
        if (within.name() == name) {
            return &within;
        }
        for (const auto& each : within.children()) {
            if (engine::Node* found = child(*each, name)) {
                return found;
            }
        }
        return nullptr;
    }

    static std::string text(engine::Node& within, const char* name) {
        // A missing node and a node that is no label both end as null here. The caller then gets a
        // text such as "(no label labelNick)", so the comparison fails with the name in its
        // message instead of crashing.
        auto* label = dynamic_cast<engine::Label*>(child(within, name));
        return label ? label->text() : std::string("(no label ") + name + ")";
    }
};

TEST_F(Finder, AGoldSearchFillsThePlayersTabAndAViewOpensThePersonsCityWithItsAttack) {
    // The search takes 1500 and leaves 1000, enough for the view at 100.
    setWealth(kSearchPrice + 1000, 0);
    enterCity();
    TargetFindView& view = search();
    const auto searches = server().received<proto::Thief3Next_in>();
    ASSERT_FALSE(searches.empty());
    // The sign-in sends a request of this type as well, so the paid search is the last one
    // received, not the only one.
    const proto::Thief3Next_in& paid = searches.back();
    ASSERT_EQ(paid.tabs_size(), 1);
    EXPECT_EQ(paid.tabs(0), 0);
    EXPECT_EQ(paid.gold(), kSearchPrice);
    // A search is paid in one currency, and the other field stays unset rather than zero.
    EXPECT_FALSE(paid.has_diamonds());
    ASSERT_GT(view.getCellCount(), 1u);
    shot("finder-players");

    ThiefCellPlayer* plain = row(view, 1);
    ThiefCellPlayer* premium = row(view, 7);
    ASSERT_TRUE(plain && premium);
    EXPECT_EQ(text(*plain, "labelCostRes"), "100") << "the hall's price of 200 at the base of 0.5";
    const auto& targets = Client::sharedInstance()->getCurrentTargets();
    const auto sample = std::find_if(targets.begin(), targets.end(), [](const ThiefNextTarget& t) {
        return t.target.tab() == 0 && t.target.id() == 1;
    });
    ASSERT_NE(sample, targets.end());
    // Only the start of the label is compared, as long as the nickname is, so the label may carry
    // more text after the name.
    EXPECT_EQ(text(*plain, "labelNick").substr(0, sample->target.sud().nickname().size()),
              sample->target.sud().nickname());
    // An empty nickname would match the start of any label and make the check above worthless.
    EXPECT_FALSE(sample->target.sud().nickname().empty());

    driver_.tap(*child(*plain, "buttonView"));
    settle();
    const auto views = server().received<proto::Thief3Buy_in>();
    ASSERT_EQ(views.size(), 1u);
    EXPECT_EQ(views[0].tabid(), 0);
    EXPECT_EQ(views[0].id(), 1);
    EXPECT_FALSE(views[0].has_diamonds());
    // The view leads to the cell on which the person's city stands: its jar's and its own place in the jar.
    const int64_t person = sample->target.userid();
    // These values stay if no location belongs to the person, and the comparison with the bought
    // cell then fails.
    std::pair<int, int> city{-1, -1};
    server().with([&](sandbox::Realm& realm) {
        for (const cm::Location& location : sandbox::people(realm).locations()) {
            if (location.sud_().id() == person) {
                // A jar is a square block of map cells. With zonex 2 and inzonex 3, x is two jar
                // widths plus 3, and y is worked out the same way.
                city = {location.zonex() * sandbox::kJarCells + location.inzonex(),
                        location.zoney() * sandbox::kJarCells + location.inzoney()};
            }
        }
    });
    // The target is looked up anew because the answer to the view has changed the list, and an
    // iterator taken before that need not hold any more.
    const auto bought = std::find_if(targets.begin(), targets.end(), [](const ThiefNextTarget& t) {
        return t.target.tab() == 0 && t.target.id() == 1;
    });
    ASSERT_NE(bought, targets.end());
    EXPECT_EQ(std::make_pair(bought->boughtX, bought->boughtY), city) << "the city of " << person;
    // His city itself, not the map around it, whose menu has no attack.
    driver_.waitUntil([] {
        // There may be no guest city yet, so null is ruled out before the view is asked whether it
        // runs and has its city.
        const GuestCityView* guest = GuestCityView::current();
        return guest && guest->isRunning() && guest->isCityLoaded();
    });
    settle();
    const auto asked = server().received<proto::GetGuestCity_in>();
    // One request means that the finder went straight to this city and loaded it once.
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(std::make_pair(asked[0].x(), asked[0].y()), city);
    EXPECT_EQ(GuestCityView::current()->getCity().sud().id(), person);
    driver_.advance(0.5f);
    EXPECT_TRUE(driver_.shows("attackButton"));
}

TEST_F(Finder, ThePeopleThatASearchFoundAreStillThereAfterARestart) {
    setWealth(kSearchPrice + 1000, 0);
    enterCity();
    TargetFindView& view = search();
    // The names are copied as strings, because the rows are gone once the finder closes.
    std::vector<std::string> found;
    for (size_t index = 0; index < view.getCellCount(); ++index) {
        found.push_back(text(*view.getThiefCell(index), "labelNick"));
    }
    ASSERT_FALSE(found.empty());
    driver_.tap("closeButton");
    settle();

    // A new start of the game knows no targets until the sign-in's request has filled the lists again.
    Client::sharedInstance()->setCurrentNextTarget(nullptr);
    dropAndAwaitCity();
    // This opens the tab without tapping the search button, so its rows can only come from the
    // answer to the sign-in.
    TargetFindView& again = open(TargetFindView::kPlayers);
    std::vector<std::string> shown;
    for (size_t index = 0; index < again.getCellCount(); ++index) {
        shown.push_back(text(*again.getThiefCell(index), "labelNick"));
    }
    // Comparing the whole lists also checks that the rows kept their order.
    EXPECT_EQ(shown, found) << "the server still holds them";
    EXPECT_EQ(server().received<proto::Thief3Next_in>().size(), 3u) << "the search and two sign-ins, none paid again";
}

TEST_F(Finder, APremiumTargetAsksFirstAndPaysWithDiamonds) {
    // The gold covers the search exactly, so the view that follows can be paid only with the
    // diamonds.
    setWealth(kSearchPrice, 500);
    enterCity();
    TargetFindView& view = search();
    ThiefCellPlayer* premium = row(view, 7);
    ASSERT_TRUE(premium);
    const int price = premium->getPrice();
    EXPECT_GT(price, 0);
    driver_.tap(*child(*premium, "buttonView"));
    EXPECT_TRUE(server().received<proto::Thief3Buy_in>().empty()) << "nothing before the confirmation";
    driver_.tap("AlertBox/Yes");
    settle();
    const auto views = server().received<proto::Thief3Buy_in>();
    ASSERT_EQ(views.size(), 1u);
    EXPECT_EQ(views[0].diamonds(), price) << "the finder has gone with the city by now";
}

TEST_F(Finder, ARefusedViewGreysItsRowWithTheReason) {
    setWealth(kSearchPrice + 1000, 0);
    enterCity();
    TargetFindView& view = search();
    ThiefCellPlayer* plain = row(view, 1);
    ASSERT_TRUE(plain);
    // The server has forgotten the offer by the time the player asks.
    server().with([](sandbox::Realm& realm) { realm.dropRecord("finder"); });
    // The client still shows the row as it was, so the tap does send the request and the refusal
    // comes from the server.
    driver_.tap(*child(*plain, "buttonView"));
    settle();
    EXPECT_TRUE(child(*plain, "nodeWarning")->isVisible());
    EXPECT_EQ(text(*plain, "labelWarning"), "The target is gone");
    EXPECT_FALSE(child(*plain, "buttonView")->isVisible());
    // Passes the row a time tick by hand, which must not put its view button back in place of the
    // warning.
    plain->onServerTime(ProcessCenter::now());
    EXPECT_TRUE(child(*plain, "nodeWarning")->isVisible()) << "the warning stays until the rows are rebuilt";
    shot("finder-refused");
}

TEST_F(Finder, AClanMateIsNeitherViewedNorOfferedAgain) {
    // Enough for two searches, since the second one has to show that the clan mate is left out.
    setWealth(2 * kSearchPrice + 1000, 0);
    enterCity();
    TargetFindView& view = search();
    ThiefCellPlayer* plain = row(view, 1);
    ASSERT_TRUE(plain);
    // The one offered joins the player's clan before the player asks for his city.
    const int64_t mate = server().with([](sandbox::Realm& realm) {
        // Stays 0 when the record holds no such offer, and the assertion after this block then
        // stops the test.
        int64_t userId = 0;
        for (const go::NextTarget& target : realm.record<proto::Thief3Next_out>("finder").targets()) {
            if (target.tab() == TargetFindView::kPlayers && target.id() == 1) {
                userId = target.userid();
            }
        }
        // The player leaves his old clan first, then both he and the offered person are added to
        // the realm's first clan.
        sandbox::leaveClans(realm);
        auto* clan = sandbox::clanRecord(realm, sandbox::clans(realm).guilds(0).id());
        clan->add_members_()->set_id(realm.user().id());
        clan->add_members_()->set_id(userId);
        return userId;
    });
    ASSERT_NE(mate, 0);
    driver_.tap(*child(*plain, "buttonView"));
    settle();
    // This has to be an assertion that stops the test: had the finder closed, the row used next
    // would no longer exist.
    ASSERT_TRUE(driver_.shows("TargetFindView")) << "the finder went on to the clan mate's city";
    EXPECT_TRUE(child(*plain, "nodeWarning")->isVisible());
    EXPECT_EQ(text(*plain, "labelWarning"), "The target cannot be viewed");

    // The search rebuilds the rows, so the row pointer from before must not be used from here on.
    driver_.tap("buttonFind");
    settle();
    // With no rows at all, the loop below could pass without having compared anything.
    ASSERT_GT(view.getCellCount(), 0u);
    for (const ThiefNextTarget& record : Client::sharedInstance()->getCurrentTargets()) {
        EXPECT_NE(record.target.userid(), mate);
    }
}

TEST_F(Finder, TheSearchPageReadsOnTheWoodAndAHeaderWithoutALineShowsNoEmptyPanel) {
    enterCity();
    TargetFindView& players = open(TargetFindView::kPlayers);
    ASSERT_TRUE(child(players, "layerSearch")->isVisible());
    for (const char* name : {"labelFindText", "emptyLabel"}) {
        auto* label = dynamic_cast<engine::Label*>(child(players, name));
        ASSERT_NE(label, nullptr) << name;
        const engine::Color ink = label->tintable()->color();
        // The three channels together must exceed 480, a mean above 160 of 255. A light grey of
        // e8e8e8 gives 696 and passes, while a mid grey of 808080 gives 384 and fails.
        EXPECT_GT(ink.r + ink.g + ink.b, 3 * 160) << name << " is dark on the dark wood";
    }
    // The players' tab has no header line, so its dark panel would stand empty.
    EXPECT_FALSE(child(players, "headerBack")->isVisible());
    // The finder is closed before the next open(), because it is entering the thief state that
    // makes the city open the finder with the new start tab.
    driver_.tap("TargetFindView/closeButton");
    driver_.advance(0.2f);

    TargetFindView& camps = open(TargetFindView::kCamps);
    EXPECT_TRUE(child(camps, "headerBack")->isVisible()) << "the camps' header line stands on it";
}

TEST_F(Finder, TheSearchPageSaysNothingBeforeASearchAndCallsTheHallByItsName) {
    enterCity();
    TargetFindView& players = open(TargetFindView::kPlayers);
    ASSERT_TRUE(child(players, "layerSearch")->isVisible());
    // The path limits the search to the finder, so the same text elsewhere on the screen does not
    // count.
    EXPECT_FALSE(driver_.shows("TargetFindView/Nothing")) << "no search has been made to find nothing";
    shot("finder-search");
    driver_.tap("TargetFindView/closeButton");
    driver_.advance(0.2f);

    // The sample town hall is below level 5, which the adventures wait for.
    TargetFindView& adventures = open(TargetFindView::kAdventures);
    EXPECT_EQ(text(adventures, "labelFindText"), "Adventures open at town hall level 5.");
    // The closed tab greys its two buttons side by side, the one not over the other.
    ASSERT_TRUE(child(adventures, "buttonRefresh")->isVisible());
    // Both boxes are taken in world coordinates, so they can be compared whatever nodes the
    // buttons hang from.
    EXPECT_FALSE(child(adventures, "buttonFind")
                     ->worldBoundingBox()
                     .intersects(child(adventures, "buttonRefresh")->worldBoundingBox()));
    shot("finder-adventures");
}

TEST_F(Finder, EachSearchPageShowsTheMarkOfItsOwnTab) {
    enterCity();
    const std::pair<int, const char*> pages[] = {{TargetFindView::kPlayers, "icon_tab_players.png"},
                                                 {TargetFindView::kCamps, "icon_tab_castle.png"},
                                                 {TargetFindView::kExpeditions, "icon_tab_expedition.png"},
                                                 {TargetFindView::kAdventures, "icon_tab_adventures.png"},
                                                 {TargetFindView::kEvents, "icon_snow_box.png"}};
    // Zero means that no page has been measured yet; the first page sets the height that the
    // others must match.
    float height = 0;
    for (const auto& [tab, picture] : pages) {
        TargetFindView& view = open(tab);
        const auto* mark = dynamic_cast<engine::Sprite*>(child(view, "searchPicture"));
        ASSERT_NE(mark, nullptr);
        const engine::SpriteFrame& expected = *ContentManager::current().spriteFrame(picture);
        // Frames are told apart by texture and rectangle together, since pictures packed into one
        // texture differ only by their rectangle.
        EXPECT_EQ(mark->frame()->texture(), expected.texture()) << "the page of tab " << tab;
        EXPECT_EQ(mark->frame()->rect(), expected.rect()) << "the page of tab " << tab;
        if (height == 0) {
            height = mark->contentSize().height * mark->scale();
        }
        // The size on the page is the content's height times the scale: a picture of 200 at 0.5
        // and one of 100 at 1 both count as 100.
        EXPECT_NEAR(mark->contentSize().height * mark->scale(), height, 0.5f) << "as large on every page";
        driver_.tap("TargetFindView/closeButton");
        driver_.advance(0.2f);
    }
}

TEST_F(Finder, ATabWithoutAButtonStillOpensItsPage) {
    enterCity();
    for (const int tab : {TargetFindView::kEvents, TargetFindView::kInvasions}) {
        TargetFindView& view = open(tab);
        EXPECT_EQ(view.getCurrentTab(), tab);
        EXPECT_TRUE(child(view, "layerHeader")->isVisible()) << tab;
        // Either page will do here; what must not happen is a tab that opens with neither.
        EXPECT_TRUE(child(view, "layerSearch")->isVisible() || child(view, "layerResult")->isVisible()) << tab;
        driver_.tap("TargetFindView/closeButton");
        driver_.advance(0.2f);
        // Closing has to bring the city back to its look state, or the next round of the loop
        // could not enter the thief state afresh.
        EXPECT_EQ(CityView::current()->getCurrentState()->toString(), "LOOK MODE");
    }
    EXPECT_EQ(open(TargetFindView::kAdventures).getCurrentTab(), TargetFindView::kAdventures);
    driver_.tap("TargetFindView/closeButton");
    // The finder was last open on the adventures, so landing on the players' tab shows that
    // neither the start tab nor the last tab is remembered.
    EXPECT_EQ(open(TargetFindView::kNone).getCurrentTab(), TargetFindView::kPlayers) << "the start tab was used up";
}

TEST_F(Finder, AnAlertLeftOpenByAClosedFinderSendsNothing) {
    setWealth(kSearchPrice, 5000);
    enterCity();
    search();  // which spends all the gold
    TargetFindView& view = *dynamic_cast<TargetFindView*>(driver_.find("TargetFindView"));
    // With no gold left the tap brings up an alert instead of sending a request at once.
    driver_.tap(*child(*view.getThiefCell(0), "buttonView"));
    ASSERT_TRUE(driver_.shows("AlertBox"));
    // Leaving the thief state closes the finder but not the alert, whose answer would still refer
    // to the closed finder.
    CityView::current()->setState(CityStateId::Look);
    driver_.advance(0.2f);
    driver_.tap("AlertBox/Yes");
    settle();
    EXPECT_TRUE(server().received<proto::Thief3Buy_in>().empty());
    // The leftover alert must also not leave the city blocked for touches after it has been
    // answered.
    EXPECT_TRUE(cityTakesTouches());
}

TEST_F(Finder, ARegenerateWithoutAPriceObjectCountsAsFree) {
    enterCity();
    TargetFindView& view = open(TargetFindView::kAdventures);
    // Calls the alert's handler directly with no object to read a price from. It must cope with
    // the null and still send one refresh.
    view.alertHandler(7, nullptr);
    settle();
    EXPECT_EQ(server().received<proto::Thief3Refresh_in>().size(), 1u);
}

TEST_F(Finder, AnExpeditionShowsItsPictureAndWrapsItsDescriptionBeforeItsViewButton) {
    setWealth(100000, 0);
    // The hall's level at which the expeditions open.
    server().with([](sandbox::Realm& realm) {
        // The level is changed in the realm before the sign-in, so the client receives the hall
        // already at level 6.
        for (go::Building& building : *realm.city().mutable_building()) {
            if (building.id() == Building::kHallId) {
                building.set_level(6);
            }
        }
    });
    enterCity();
    TargetFindView& expeditions = open(TargetFindView::kExpeditions);
    driver_.tap("buttonFind");
    settle();
    ASSERT_GT(expeditions.getCellCount(), 0u);
    shot("finder-expeditions");
    for (size_t index = 0; index < expeditions.getCellCount(); ++index) {
        ThiefCellPlayer& row = *expeditions.getThiefCell(index);
        engine::Node* description = child(row, "labelRewardDescription");
        ASSERT_TRUE(description && description->isVisible()) << "the camp type's description";
        ASSERT_FALSE(text(row, "labelRewardDescription").empty());
        // The row shows the picture of the camp type that it offers.
        const auto& targets = Client::sharedInstance()->getCurrentTargets();
        // The id alone is not enough to find the offer, because targets of different tabs may
        // share an id.
        const auto offered = std::ranges::find_if(targets, [&](const ThiefNextTarget& t) {
            return t.target.tab() == TargetFindView::kExpeditions && t.target.id() == row.getCellId();
        });
        ASSERT_NE(offered, targets.end()) << index;
        const go::TowerType* type =
            StaticData::find(StaticData::current().getCampTypeMap(), offered->target.towertypeid());
        ASSERT_NE(type, nullptr) << index;
        // The picture's file is named after the camp type's resource name, so a type without a
        // matching picture fails here with its row and id.
        EXPECT_NE(ContentManager::current().spriteFrameInternal(type->baseresourcename() + ".png"), nullptr)
            << "the picture of row " << index << ", of camp type " << type->id();
        const engine::Rect words = description->worldBoundingBox();
        for (const char* neighbour : {"buttonView", "buttonSpeedup", "nodeCost"}) {
            const engine::Node* node = child(row, neighbour);
            // A neighbour that the row lacks or hides takes up no visible room, so only those on
            // show must keep clear of the words.
            if (node && node->isVisible()) {
                EXPECT_FALSE(words.intersects(node->worldBoundingBox())) << neighbour << " of row " << index;
            }
        }
        // The description must also wrap before the right edge of the row, even where no neighbour
        // stands beside it.
        EXPECT_LE(words.maxX(), child(row, "layerFullCell")->worldBoundingBox().maxX()) << index;
    }
}

}  // namespace

TEST_F(Finder, TryAgainRenewsTheTabUnlessAnArmyMarchesToItsTargetWhoseRowThenSpeedsItUp) {
    setWealth(100000, 0);
    server().with([](sandbox::Realm& realm) {
        // The diamonds are set here because setWealth() has just put them to 0; the renewal needs
        // them.
        realm.user().set_diamonds(500);
        for (go::Building& building : *realm.city().mutable_building()) {
            if (building.id() == Building::kHallId) {
                building.set_level(6);
            }
        }
    });
    enterCity();
    TargetFindView& expeditions = open(TargetFindView::kExpeditions);
    driver_.tap("buttonFind");
    settle();
    ASSERT_GT(expeditions.getCellCount(), 0u);

    // With no army on the way, Try again asks for its diamonds and renews the tab.
    driver_.tap("TargetFindView/buttonRefresh");
    ASSERT_TRUE(driver_.shows("AlertBox/Spend diamonds on it?"));
    driver_.tap("AlertBox/Yes");
    settle();
    const auto renewals = server().received<proto::Thief3Refresh_in>();
    // Exactly one renewal, and only for the open tab, so the targets of the other tabs are left
    // alone.
    ASSERT_EQ(renewals.size(), 1u);
    ASSERT_EQ(renewals[0].tabs_size(), 1);
    EXPECT_EQ(renewals[0].tabs(0), TargetFindView::kExpeditions);
    // The renewal has rebuilt the rows, which is why the first row is fetched only after it.
    ASSERT_GT(expeditions.getCellCount(), 0u);

    // An army marching to the first row's target: the row follows it, and Try again says why it waits.
    ThiefCellPlayer& first = *expeditions.getThiefCell(0);
    const auto& targets = Client::sharedInstance()->getCurrentTargets();
    const auto offered = std::ranges::find_if(targets, [&](const ThiefNextTarget& t) {
        return t.target.tab() == TargetFindView::kExpeditions && t.target.id() == first.getCellId();
    });
    ASSERT_NE(offered, targets.end());
    City& city = *Client::sharedInstance()->getCurCity();
    pb::army::Army march;
    march.set_id(41);
    march.set_cityid(city.getID());
    // The march gets the same map cell as the offer, and this shared cell is what ties the army to
    // the row.
    march.mutable_targetdata()->set_wx(offered->target.x());
    march.mutable_targetdata()->set_wy(offered->target.y());
    pb::army::Column& column = *march.add_columns();
    column.set_id(1);
    pb::unit::Unit& pikemen = *column.add_unit();
    pikemen.set_unittypeid(4993);
    pikemen.set_count(10);
    // A path of 600,000 ms is ten minutes, counted from now, so the army is still on its way
    // through all the checks below.
    march.set_pathtime(600'000);
    march.set_starttime(ProcessCenter::now());
    march.set_attacktime(ProcessCenter::now() + 600'000);
    // As the server tells of an army that set out.
    google::protobuf::RepeatedPtrField<go::UpdateArmy> records;
    go::UpdateArmy& record = *records.Add();
    record.set_type(cm::ADD);
    *record.add_army() = march;
    // The update goes straight into the client's city and the sandbox realm has no such army, so
    // the test ends once the speed-up window is open.
    city.updateArmy(records);
    driver_.advance(1.2f);
    ASSERT_TRUE(child(first, "buttonSpeedup")->isVisible());
    EXPECT_FALSE(child(first, "buttonView")->isVisible());
    shot("finder-row-marching");

    // Drops the renewal recorded above, so that the empty list below speaks only of the second
    // tap.
    server().forgetRequests();
    driver_.tap("TargetFindView/buttonRefresh");
    EXPECT_TRUE(
        driver_.shows("AlertBox/One of your armies is still marching to a target of this tab. Wait until it arrives, "
                      "or speed it up."));
    driver_.tap("AlertBox/Close");
    settle();
    EXPECT_TRUE(server().received<proto::Thief3Refresh_in>().empty()) << "nothing renewed under the march";

    driver_.tap(*child(first, "buttonSpeedup"));
    settle();
    EXPECT_TRUE(driver_.shows("SpeedupView"));
    shot("finder-row-speedup");
}

// Only the invasions are sorted among themselves: those whose invader the model knows as alive
// move ahead, and targets of other tabs keep their places in the list.
TEST_F(Finder, InvasionsOfALiveInvaderComeFirstAndTheOtherTabsKeepTheirOrder) {
    enterCity();
    google::protobuf::RepeatedPtrField<pb::invaders::InvaderInstance> known;
    pb::invaders::InvaderInstance& live = *known.Add();
    live.set_id(2);
    live.set_type_id(9301);
    live.set_level(1);
    live.set_hitpoints(100);
    // The ordering looks invaders up in this model by id, so the live one has to be there before
    // the call.
    Client::sharedInstance()->getModelsFacade()->getInvaderModel()->updateJarInvaders(known);
    const auto record = [](int tab, int id, int64_t invader) {
        ThiefNextTarget target;
        target.target.set_tab(tab);
        target.target.set_id(id);
        // With 0 the invader field stays unset, which gives a target that names no invader.
        if (invader > 0) {
            target.target.mutable_invader()->set_id(invader);
        }
        return target;
    };
    // The first invader is unknown, so it counts as gone.
    std::vector<ThiefNextTarget> targets{record(5, 1, 1), record(0, 7, 0), record(5, 2, 2), record(1, 3, 0),
                                         record(5, 3, 0)};
    // Tab 5 holds places 0, 2 and 4 with the ids 1, 2, 3. Only the invader of id 2 is alive, so
    // the three places are refilled with 2, 1, 3, while 0/7 and 1/3 stay at places 1 and 3.
    TargetFindView::orderInvasions(targets);
    std::vector<std::pair<int, int>> order;
    for (const ThiefNextTarget& target : targets) {
        order.emplace_back(target.target.tab(), target.target.id());
    }
    EXPECT_THAT(order, testing::ElementsAre(std::pair{5, 2}, std::pair{0, 7}, std::pair{5, 1}, std::pair{1, 3},
                                            std::pair{5, 3}));
}

TEST_F(Finder, TheHelpPageListsWhatEachTabFinds) {
    enterCity();
    TargetFindView& view = open(TargetFindView::kHelp);
    EXPECT_EQ(view.getCurrentTab(), TargetFindView::kHelp);
    // The help page has no targets to head, so a table of descriptions stands where the other tabs
    // have their header and rows.
    EXPECT_FALSE(child(view, "layerHeader")->isVisible());
    EXPECT_TRUE(child(view, "tableDescription")->isVisible());
    EXPECT_TRUE(driver_.shows("Expeditions"));
    shot("finder-help");
}

TEST_F(Finder, CampRowsShowTheirDropAndInvasionRowsTheInvadersHealth) {
    setWealth(100000, 0);
    enterCity();
    TargetFindView& camps = open(TargetFindView::kCamps);
    driver_.tap("buttonFind");
    settle();
    ASSERT_GT(camps.getCellCount(), 0u);
    ThiefCellPlayer& camp = *camps.getThiefCell(0);
    EXPECT_THAT(text(camp, "labelName"), testing::HasSubstr("lvl"));
    EXPECT_FALSE(child(camp, "layerRewardCamp")->children().empty()) << "the camp type's drop";
    // Its view is paid for, and the row says so by its figures.
    std::vector<std::string> captions;
    for (const auto& node : child(camp, "nodeCost")->children()) {
        // The captions are the labels without a name, which tells them from the named labels that
        // hold the figures.
        if (const auto* label = dynamic_cast<const engine::Label*>(node.get()); label && label->name().empty()) {
            captions.push_back(label->text());
        }
    }
    // The order of the child nodes does not matter, but an extra or missing caption does.
    EXPECT_THAT(captions, testing::UnorderedElementsAre("March:", "Price:"));
    EXPECT_EQ(text(camp, "labelCostRes"), std::to_string(camp.getPrice()));
    shot("finder-camps");
    driver_.tap("TargetFindView/closeButton");
    driver_.advance(0.2f);

    TargetFindView& invasions = open(TargetFindView::kInvasions);
    driver_.tap("buttonFind");
    settle();
    ASSERT_GT(invasions.getCellCount(), 0u);
    ThiefCellPlayer& invasion = *invasions.getThiefCell(0);
    EXPECT_TRUE(child(invasion, "invasionLayer")->isVisible());
    // An invasion has no player behind it, so the row must swap the name for the invader's own
    // part.
    EXPECT_FALSE(child(invasion, "nodePlayerName")->isVisible());
    EXPECT_FALSE(child(invasion, "spritePicFrame")->children().empty()) << "the invader's picture";
    ASSERT_TRUE(child(invasion, "invasionElementReward")->isVisible()) << "the invader drops something";
    EXPECT_EQ(text(*child(invasion, "invasionElementReward"), "rewardLabel"), "") << "a drop has no amount to show";
    shot("finder-invasions");
}

namespace {

/// At the 16:9 of a small phone, where a player read "Capture reward:" over a camp's prizes.
class FinderSmallPhone : public Finder {
protected:
    // The size is set in the constructor, before a test enters the city, so the screens are laid
    // out for it from the start. 1176 by 664 is a ratio of about 1.77.
    FinderSmallPhone() { engine::Director::instance().setFrameSize({1176, 664}); }
};

}  // namespace

// Follows one camp from its row in the finder to the opened chest: view, attack, capture, the
// army's return and the payout. The prizes are read from the static data at the start and compared
// with the city's stores at the end.
TEST_F(FinderSmallPhone, ACapturedCampBringsTheCaptureRewardThatItsRowShows) {
    // Room in the stores for what the chest holds.
    setWealth(3000, 0);
    enterCity();
    TargetFindView& camps = open(TargetFindView::kCamps);
    driver_.tap("buttonFind");
    settle();
    ThiefCellPlayer* free = nullptr;
    // Rows may have other headings, so this takes the first one that promises a capture reward and
    // stops there.
    for (size_t index = 0; index < camps.getCellCount() && !free; ++index) {
        if (text(*camps.getThiefCell(index), "labelRewardTitle") == "Capture reward:") {
            free = camps.getThiefCell(index);
        }
    }
    ASSERT_NE(free, nullptr) << "a free camp among the targets";
    const int freeCell = free->getCellId();
    const auto& targets = Client::sharedInstance()->getCurrentTargets();
    const auto found = std::find_if(targets.begin(), targets.end(), [&](const ThiefNextTarget& t) {
        return t.target.tab() == TargetFindView::kCamps && t.target.id() == freeCell;
    });
    ASSERT_NE(found, targets.end());
    // The target is copied whole, because the purchase of the view may change the client's list
    // while the cell is still needed on the map and for the ownership check.
    const go::NextTarget target = found->target;
    // The prizes that the row pictures under its heading: the resources of the camp type's drop.
    std::set<int64_t> pictured;
    // The prizes are reached in steps: the target names its camp type, the type names its drop,
    // and each line of the drop names a resource.
    const go::TowerType* type = StaticData::find(StaticData::current().getCampTypeMap(), target.towertypeid());
    ASSERT_NE(type, nullptr);
    const go::Drop* drop = StaticData::find(StaticData::current().getDropMap(), type->dropid());
    ASSERT_NE(drop, nullptr);
    for (const go::DropLine& line : drop->lines()) {
        // A set keeps a resource once, even if several lines of the drop give it.
        pictured.insert(line.dropspec());
    }
    ASSERT_FALSE(pictured.empty());
    shot("finder-capture-reward");

    driver_.tap(*child(*free, "buttonView"));
    settle();
    mapWays::awaitMap(game_);
    // The guard is thinned on the server before the attack is sent, so that a small army can take
    // the camp.
    server().with(mapWays::guardCampsWithOnePikeman);
    MapLocationView* camp = mapWays::nodeAt(target.x(), target.y());
    ASSERT_NE(camp, nullptr);
    mapWays::tapNode(driver_, *camp);
    driver_.tap("buildingMenu/Capture");
    // The capture may or may not ask for a confirmation, so the alert is answered only if it is
    // there.
    if (driver_.shows("AlertBox/Yes")) {
        driver_.tap("AlertBox/Yes");
    }
    auto& attack = driver_.wait<ArmyAttackView>("ArmyAttackView");
    for (int column = 1; column <= 3; ++column) {
        mapWays::fillColumn(driver_, attack, column, 5);
    }
    driver_.tap("actionButton");
    settle();
    const int64_t campId = cellId(target.x(), target.y());
    // Finds the first army in the city's attack list whose getBack() is set, or null while there
    // is none. The chest is opened only after that.
    const auto atHome = [] {
        for (mclient::Army* army : Client::sharedInstance()->getCurCity()->getArmyAttack()) {
            if (army->getBack()) {
                return army;
            }
        }
        // The cast is needed because both returns of the lambda must have the same type, and a
        // bare nullptr has a type of its own.
        return static_cast<mclient::Army*>(nullptr);
    };
    driver_.waitUntil([&] { return atHome() != nullptr; }, 400);
    settle();
    // Ownership is read from the server's realm, so the result does not depend on what the
    // client's map shows.
    ASSERT_TRUE(server().with([&](sandbox::Realm& realm) {
        return sandbox::findById(realm.city().owned(), campId) != nullptr;
    })) << "the camp is the player's";

    driver_.tap("cityButton");
    driver_.waitUntil([] { return CityView::current() && CityView::current()->isRunning(); });
    settle();
    driver_.tap("armyButton");
    driver_.wait("ArmyInfoWindow");
    settle();
    driver_.advance(0.2f);
    shot("finder-captured-chest");
    // The stores are read just before the chest is opened, so that gold spent on the search and
    // the view does not blur the comparison.
    std::map<int64_t, int64_t> before;
    for (const int64_t resource : pictured) {
        before[resource] = Client::sharedInstance()->getCurCity()->getCurrentAmount(
            cm::OT_RESOURCE, static_cast<cm::Resource>(resource));
    }
    driver_.tap("ArmyInfoWindow/dropBox/buttonOpen");
    settle();
    // Each pictured resource has to grow by itself; a rise in one does not make up for another
    // that the chest left out.
    for (const int64_t resource : pictured) {
        EXPECT_GT(Client::sharedInstance()->getCurCity()->getCurrentAmount(cm::OT_RESOURCE,
                                                                           static_cast<cm::Resource>(resource)),
                  before[resource])
            << "the capture brought none of resource " << resource;
    }
}
