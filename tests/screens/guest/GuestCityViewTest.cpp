/*
 * Visits another lord's city by way of the loading screen and checks what the guest view shows,
 * which windows it opens and where it leads on leaving. A test shapes city_, then calls visit(),
 * which makes the server answer with that city, logs in if needed and waits until the view has
 * loaded it. Later changes to city_ reach the screen with the next visit. The sandbox server
 * records the requests, so tests can also prove that nothing was sent. The last test builds views
 * directly, to check what happens when one guest city follows another.
 */
#include <map>
#include <optional>
#include <set>
#include <utility>

#include <gmock/gmock.h>

#include "map_command.pb.h"
#include "unit.pb.h"

#include "engine/control/Button.h"
#include "engine/text/Label.h"
#include "logic/command/MapCommands.h"
#include "logic/model/Client.h"
#include "logic/model/army/Army.h"
#include "logic/model/army/Column.h"
#include "logic/model/army/Unit.h"
#include "logic/model/city/Building.h"
#include "logic/model/city/City.h"
#include "logic/model/clan/MyGuild.h"
#include "logic/model/social/FriendsCenter.h"
#include "logic/model/window/MainView.h"
#include "logic/rules/StaticData.h"
#include "screens/army/ArmyViewUnit.h"
#include "screens/army/attack/ArmyAttackView.h"
#include "screens/army/attack/ArmyViewColumnCell.h"
#include "screens/chat/ChatView.h"
#include "screens/city/walker/AnimationMovingCenter.h"
#include "screens/finder/TargetFindView.h"
#include "screens/guest/GuestCityView.h"
#include "screens/shop/ShopWindow.h"
#include "screens/startup/LoadingView.h"
#include "support/OnlineTest.h"
#include "support/ViewTest.h"
#include "ui/layout/LayoutHelper.h"

namespace {

constexpr int64_t kOwner = 4242;
constexpr int kCityX = 123;
constexpr int kCityY = 45;

/// A guest city that the test builds and the server hands out, reached as the transition screen reaches it.
class GuestCityViewTest : public Online<ViewTest> {
protected:
    // The owner's id goes into the sud record, where the friend and purchase tests expect it to be
    // read. The unit type comes from the sandbox's own data, so the client can resolve it when it
    // builds the army.
    GuestCityViewTest() {
        city_.set_nick("Ottokar");
        city_.mutable_coordinates()->set_x(kCityX);
        city_.mutable_coordinates()->set_y(kCityY);
        city_.mutable_sud()->set_id(kOwner);
        city_.mutable_sud()->set_nickname("Ottokar");
        unitType_ = server().with([](sandbox::Realm& realm) { return realm.world().data.unittypes(0).id(); });
    }
    // The friends outlive a test: a visit after this one would find the owner a friend still.
    ~GuestCityViewTest() override { Client::sharedInstance()->getFriendsCenter()->friends.erase(kOwner); }

    // The handler holds its own copy of the city, so changes made afterwards do not leak into an
    // answer. Another call is needed to serve them.
    void answerWith(const go::GuestCity& city) {
        server().on([city](sandbox::Realm&, const proto::GetGuestCity_in&, proto::GetGuestCity_out& reply) {
            reply.set_code(cm::OK);
            *reply.mutable_city() = city;
        });
    }

    // Opens the city and returns the running view. The reference is good until that view is left
    // or the next visit begins, since a visit first waits for the earlier view to go.
    GuestCityView& visit(loadingScreen::NextScene kind = loadingScreen::GUEST_CITY) {
        answerWith(city_);
        // std::exchange returns the old flag and sets it, so the login happens on the first visit
        // alone. A test that logs in by itself must set loggedIn_ first.
        if (!std::exchange(loggedIn_, true)) {
            logIn();
        }
        LoadingView::showLoading(kind, loadingScreen::LOOK, gameCommand::GetGuestCity::create(kCityX, kCityY, nullptr));
        // The scene of an earlier visit goes first.
        driver_.waitUntil([] { return !GuestCityView::current(); });
        // The view exists before it runs, and it can run without a city, so all three conditions
        // are needed before a test may look at the columns.
        driver_.waitUntil([] {
            const GuestCityView* guest = GuestCityView::current();
            return guest && guest->isRunning() && guest->isCityLoaded();
        });
        settle();
        return *GuestCityView::current();
    }

    // For a visible troop the count is the lower bound and the column id field carries the upper
    // one: 10 and 15 show as "10-15", while 10 and 10 show as "10". The position of the record
    // decides the column. Type -1 stands for an empty column and type 0 for one the visitor can't
    // see.
    pb::unit::Unit& addUnit(int64_t typeId, int count, int high) {
        pb::unit::Unit& unit = *city_.add_units();
        unit.set_unittypeid(typeId);
        unit.set_count(count);
        unit.set_columnid(high);
        unit.set_level(1);
        return unit;
    }

    // A missing label gives a readable text instead of a null pointer, so a failed comparison says
    // what went wrong.
    std::string label(const std::string& name) {
        const auto* text = dynamic_cast<engine::Label*>(driver_.find(name));
        return text ? text->text() : "<missing>";
    }

    // A button that isn't found counts as not touchable, so a false result alone does not prove
    // that it is on the screen.
    bool touchable(const std::string& name) {
        auto* button = dynamic_cast<engine::Button*>(driver_.find(name));
        return button && button->isTouchEnabled();
    }

    // What the next visit() serves. It keeps its fields between visits of one test, so a loop has
    // to clear what the previous round set.
    go::GuestCity city_;
    int64_t unitType_ = 0;
    bool loggedIn_ = false;
};

TEST_F(GuestCityViewTest, TheColumnsShowWhatTheServerLetsBeSeenAndExtraRecordsAreIgnored) {
    addUnit(unitType_, 10, 15);
    addUnit(-1, 0, 0);
    addUnit(0, 0, 0);
    addUnit(unitType_, 10, 10);
    // The fifth record is one more than the four columns. It must neither show up nor add a column
    // to the army.
    addUnit(unitType_, 7, 7);
    GuestCityView& guest = visit();

    EXPECT_EQ(guest.getColumnCell(0)->getCountText(), "from 10\nto 15");
    EXPECT_EQ(guest.getDefenceUnit(0)->getCountText(), "10-15");
    EXPECT_FALSE(guest.getColumnCell(0)->isQuestionShown());

    EXPECT_EQ(guest.getColumnCell(1)->getPlace(), "Not garrisoned");
    EXPECT_FALSE(guest.getColumnCell(1)->isQuestionShown());
    EXPECT_FALSE(guest.getDefenceUnit(1)->isVisible());

    // A hidden column differs from an empty one: it shows the question mark and fog, where the
    // empty one names its state and hides its defence unit.
    EXPECT_TRUE(guest.getColumnCell(2)->isQuestionShown());
    EXPECT_TRUE(guest.getDefenceUnit(2)->isFogVisible());

    EXPECT_EQ(guest.getColumnCell(3)->getCountText(), "10");
    EXPECT_EQ(guest.getDefenceUnit(3)->getCountText(), "10");

    // The army built for the guest city has the id -1 and aims at the city's own coordinates.
    const mclient::Army& army = *guest.getGuestArmy();
    EXPECT_EQ(army.getID(), -1);
    EXPECT_EQ(army.getTarget().wx, kCityX);
    EXPECT_EQ(army.getTarget().wy, kCityY);
    ASSERT_EQ(army.getColumns().size(), 4u);
    const auto units = army.getColumn(0)->getChildrenOf<mclient::Unit>();
    ASSERT_EQ(units.size(), 1u);
    // The range survives in the unit itself, with the lower bound 10 as its count and the upper
    // bound 15 as its column id.
    EXPECT_EQ(units[0]->getCount(), 10);
    EXPECT_EQ(units[0]->getColumnid(), 15);

    // A known column describes its troop.
    driver_.tap(*findNamed<engine::Button>(*guest.getColumnCell(0), "infoButton"));
    EXPECT_TRUE(driver_.shows("UnitInfoView"));
}

TEST_F(GuestCityViewTest, TheStatisticsShowKnownFiguresAndExplainUnknownOnes) {
    struct Case {
        int win;
        int loss;
        // Optional, because a known rate of 0 must read "0%" while an unset one reads "---".
        std::optional<int> attackRate;
        const char* left;
        const char* right;
        const char* rate;
    };
    // The unknown case comes last on purpose of the steps after the loop: they tap the two
    // buttons, which can be touched only while the figures are unknown.
    for (const Case& each : {Case{5, -3, 0, "+5", "-3", "0%"}, Case{0, 0, std::nullopt, "---", "", "---"}}) {
        SCOPED_TRACE(each.left);
        city_.set_deltastrengthifwin(each.win);
        city_.set_deltastrengthifloose(each.loss);
        // city_ still holds the rate of the round before. Without the clear, the second case would
        // serve 0 and show "0%".
        city_.clear_percentsattackwins();
        if (each.attackRate) {
            city_.set_percentsattackwins(*each.attackRate);
        }
        visit();
        EXPECT_EQ(label("labelStatisticLeftValor"), each.left);
        EXPECT_EQ(label("labelStatisticRightValor"), each.right);
        // Two zeros together mean that the valor is unknown, and just then the button is there to
        // explain it.
        EXPECT_EQ(touchable("buttonStatisticValor"), each.win == 0 && each.loss == 0);
        EXPECT_EQ(label("labelStatisticLeftLose"), each.rate);
        EXPECT_EQ(touchable("buttonStatisticLose"), !each.attackRate);
        EXPECT_EQ(label("labelStatisticLeftWin"), "---");
        EXPECT_EQ(label("clanNameLabel"), "No clan");
    }
    // The unknown figures explain themselves, each with its own words.
    driver_.tap("buttonStatisticValor");
    EXPECT_TRUE(
        driver_.shows("AlertBox/How much valor you win or lose is known only once both of you have fought "
                      "someone of your strength."));
    driver_.tap("AlertBox/OK");
    EXPECT_FALSE(driver_.shows("AlertBox"));
    driver_.tap("buttonStatisticLose");
    EXPECT_TRUE(driver_.shows("AlertBox/This lord has not fought enough battles yet for a win rate to mean anything."));
}

TEST_F(GuestCityViewTest, AClanMatesCityShowsItsClanOnAPanelOfOneRow) {
    logIn();
    // The login had to come early because the clan's id is read from the client. The flag keeps
    // visit() from logging in a second time.
    loggedIn_ = true;
    const int64_t clan = Client::sharedInstance()->getMyGuild()->getGuild().guild().id();
    ASSERT_NE(clan, 0) << "a new player belongs to a clan of the sample world";
    city_.mutable_sud()->set_guildid(clan);
    city_.mutable_sud()->set_guildname("Iron Wolves");
    visit();
    shot("guest-city-clan-mate");
    EXPECT_EQ(label("clanNameLabel"), "Iron Wolves");
    EXPECT_FALSE(driver_.shows("layerStatisticValor"));
    const engine::Rect panel = driver_.wait("spriteStatisticBack").worldBoundingBox();
    const engine::Rect name = driver_.wait("clanNameLabel").worldBoundingBox();
    EXPECT_GE(name.minY(), panel.minY());
    // The y axis points up, so this is the gap between the lower edge of the name and that of the
    // panel. With the valor row hidden the panel has to shrink, or the gap would grow past 20.
    EXPECT_LE(name.minY() - panel.minY(), 20) << "the panel stands empty below the clan's name";
}

TEST_F(GuestCityViewTest, ShortOfDiamondsTheShopIsOfferedAndNothingIsBought) {
    addUnit(0, 0, 0);
    GuestCityView& guest = visit(loadingScreen::GUEST_CITY);
    // Set on the client after the visit, so the view opens normally and just the purchase finds
    // too little.
    Client::sharedInstance()->getUser().set_diamonds(5);
    // Calls the handler directly with the purchase tag, as if the offer had been accepted. No
    // sender is needed.
    guest.alertHandler(GuestCityView::kBuyColumnsTag, nullptr);
    settle();
    EXPECT_TRUE(server().received<proto::BuyColumn_in>().empty());
    EXPECT_TRUE(driver_.shows("AlertBox"));
    shot("guest-city-no-diamonds");
}

TEST_F(GuestCityViewTest, ColumnsBoughtForAnotherOwnerOnlyCloseTheOffer) {
    addUnit(0, 0, 0);
    server().on([](sandbox::Realm&, const proto::BuyColumn_in& request, proto::BuyColumn_out& reply) {
        reply.set_code(cm::OK);
        *reply.mutable_indata() = request;
        // The reply succeeds but describes the city of owner 4243, not 4242. Its one column has
        // type -1, which would read "Not garrisoned" if the view took it over.
        reply.mutable_city()->mutable_sud()->set_id(kOwner + 1);
        reply.mutable_city()->add_units()->set_unittypeid(-1);
    });
    GuestCityView& guest = visit();
    Client::sharedInstance()->getUser().set_diamonds(100);
    guest.alertHandler(GuestCityView::kBuyColumnsTag, nullptr);
    settle();
    ASSERT_EQ(server().received<proto::BuyColumn_in>().size(), 1u);
    EXPECT_EQ(server().received<proto::BuyColumn_in>()[0].userid(), kOwner);
    // The purchase itself was answered, so the offer goes away although the columns stay as they
    // were.
    EXPECT_FALSE(driver_.shows("scoutButton"));
    // The question mark and the empty place show that the foreign column was not applied.
    EXPECT_TRUE(guest.getColumnCell(0)->isQuestionShown());
    EXPECT_EQ(guest.getColumnCell(0)->getPlace(), "");
}

TEST_F(GuestCityViewTest, AFriendsCityOffersNoAttack) {
    logIn();
    loggedIn_ = true;
    // operator[] inserts an empty entry, and the presence of the owner's key is enough to make a
    // friend. It has to be there before the view opens. The fixture's destructor takes it out
    // again.
    Client::sharedInstance()->getFriendsCenter()->friends[kOwner];
    GuestCityView& guest = visit(loadingScreen::GUEST_CITY_ANONYM_WITH_ATTACK);
    // Attack mode is on, so the hidden defence layer comes from the friendship and not from the
    // kind of visit.
    EXPECT_TRUE(guest.getAttackMode());
    EXPECT_TRUE(guest.getAnonymMode());
    EXPECT_FALSE(driver_.shows("defenceLayer"));
}

TEST_F(GuestCityViewTest, TheBackKeyClosesTheOpenAlertAndLeavesForTheMap) {
    visit();
    driver_.tap("buttonStatisticWin");
    ASSERT_TRUE(driver_.shows("AlertBox"));
    // Drops what was recorded so far, so a map request found below must come from leaving the
    // city.
    server().forgetRequests();
    // A single press has to do both: close the alert and leave the city.
    driver_.back();
    driver_.waitUntil([] { return !GuestCityView::current(); });
    driver_.advance(1);
    settle();
    EXPECT_FALSE(server().received<proto::GetJarData_in>().empty());
}

TEST_F(GuestCityViewTest, TheMapOpensAroundTheVisitedCityOrInAnonymousModeAroundTheOwnOne) {
    for (const auto kind : {loadingScreen::GUEST_CITY, loadingScreen::GUEST_CITY_ANONYM}) {
        GuestCityView& guest = visit(kind);
        // Plain GUEST_CITY allows an attack, while GUEST_CITY_ANONYM does not and hides the
        // defence layer too.
        EXPECT_EQ(guest.getAttackMode(), kind == loadingScreen::GUEST_CITY);
        EXPECT_EQ(driver_.shows("defenceLayer"), kind == loadingScreen::GUEST_CITY);
        server().forgetRequests();
        guest.showMap();
        // The view is gone after this wait, so guest must not be used below it. The next round
        // gets a new one from visit().
        driver_.waitUntil([] { return !GuestCityView::current(); });
        driver_.advance(1);
        settle();
        const auto jars = server().received<proto::GetJarData_in>();
        ASSERT_FALSE(jars.empty());
        const City& own = *Client::sharedInstance()->getCurCity();
        const bool anonymous = kind == loadingScreen::GUEST_CITY_ANONYM;
        // The map is requested in squares of ten by ten, and integer division drops the rest: 123
        // and 45 give the square 12, 4. An anonymous visit must not give the place away, so there
        // the player's own city is the centre.
        EXPECT_EQ(jars[0].x(), (anonymous ? own.getX() : kCityX) / 10);
        EXPECT_EQ(jars[0].y(), (anonymous ? own.getY() : kCityY) / 10);
    }
}

TEST_F(GuestCityViewTest, WithoutACityTheAttackButtonsDoNothing) {
    logIn();
    // The server refuses the city, so visit() is no use here: it would wait for a loaded city that
    // never comes. The test starts the loading screen itself and waits for a running view alone.
    server().refuse(proto::GetGuestCity, cm::INCORRECTDATA);
    LoadingView::showLoading(loadingScreen::GUEST_CITY, loadingScreen::LOOK,
                             gameCommand::GetGuestCity::create(kCityX, kCityY, nullptr));
    driver_.waitUntil([] { return GuestCityView::current() && GuestCityView::current()->isRunning(); });
    settle();
    GuestCityView& guest = *GuestCityView::current();
    EXPECT_FALSE(guest.isCityLoaded());
    EXPECT_FALSE(guest.getGuestArmy());
    driver_.tap("attackButton");
    driver_.tap("captureButton");
    settle();
    EXPECT_FALSE(driver_.shows("AlertBox"));
    // An idle router shows that the two taps left no request on its way, in addition to no alert
    // on the screen.
    EXPECT_TRUE(router().isIdle());
}

TEST_F(GuestCityViewTest, TheDefenceLineTakesTheCitysWallLevelsAndLevelOneForTheRest) {
    // Type 13887 comes twice, at level 4 and then at 6, and its pieces are expected at 6 alone.
    for (const auto& [type, level] : {std::pair{13887, 4}, {12968, 2}, {13887, 6}}) {
        go::Building& wall = *city_.add_buildings();
        // The size already counts the new wall, so the ids are 51, 52 and 53. Together with the
        // position -40 they differ from what the line is expected to hold, which shows that it
        // takes over the levels but not these records.
        wall.set_id(static_cast<int>(city_.buildings_size()) + 50);
        wall.set_buildingtypeid(type);
        wall.set_level(level);
        wall.set_x(-40);
        wall.set_y(-40);
    }
    const auto line = visit().defenceLine();
    ASSERT_EQ(line.size(), 12u);
    std::map<int64_t, std::set<int>> levels;
    for (const go::Building& piece : line) {
        // Collecting the levels in a set per type exposes a line with mixed levels: it would leave
        // more than one entry.
        levels[piece.buildingtypeid()].insert(piece.level());
    }
    EXPECT_EQ(levels[13887], std::set<int>{6});
    EXPECT_EQ(levels[12968], std::set<int>{2});
    // The city has no wall of this type or of 13889, so their pieces fall back to level 1.
    EXPECT_EQ(levels[28743], std::set<int>{1});
    EXPECT_EQ(levels[13889], std::set<int>{1});
    EXPECT_EQ(line[6].x(), 0);
    // Pieces are numbered from 1 in line order, so index 6 has the id 7.
    EXPECT_EQ(line[6].id(), 7);
}

TEST_F(GuestCityViewTest, TheAttackWindowTakesTheServersMarchAndHidesWhereAnAnonymousCityIs) {
    city_.set_pathtime(125);
    GuestCityView& guest = visit(loadingScreen::GUEST_CITY_ANONYM_WITH_ATTACK);
    driver_.tap("attackButton");
    ASSERT_TRUE(guest.getAttackView());
    // The server's path time is in seconds: 125 is two minutes and 5 seconds.
    EXPECT_EQ(label("ArmyAttackView/timeValueLabel"), "March: 2m 5s");
    // The client asked for the city by its coordinates, yet an anonymous visit must not print
    // them. The owner's name is still shown.
    EXPECT_EQ(label("ArmyAttackView/labelProgressCoordinates"), "X: ???? Y: ????");
    EXPECT_EQ(label("ArmyAttackView/targetPvpValueLabel"), "Ottokar");
    // The most that can be taken is bounded by the gold capacity of the visitor's own hall, not by
    // anything in the visited city.
    EXPECT_EQ(
        guest.getAttackView()->getMaxResAmount(),
        static_cast<int64_t>(Client::sharedInstance()->getCurCity()->getHall()->getStat(pb::statvalue::GOLD_CAPACITY)));

    // Its close button leaves the visitor where they are.
    driver_.tap("ArmyAttackView/closeButton");
    step();
    EXPECT_FALSE(guest.getAttackView());
    EXPECT_FALSE(driver_.shows("ArmyAttackView"));
    EXPECT_EQ(GuestCityView::current(), &guest);
    // Closing the window must not lead to the map, which would have asked for its squares.
    EXPECT_TRUE(server().received<proto::GetJarData_in>().empty());
    driver_.tap("captureButton");
    EXPECT_TRUE(driver_.shows("ArmyAttackView/Capture the city"));
    // Called directly while the capture window is still open, to reach the handler a second time.
    guest.onCapAttackClick();
    int windows = 0;
    for (engine::Node* child : guest.children()) {
        // The comparison adds 1 for each child that is an attack window, so a leftover window
        // would make the sum 2.
        windows += dynamic_cast<ArmyAttackView*>(child) != nullptr;
    }
    EXPECT_EQ(windows, 1) << "a second press replaces the window";
}

TEST_F(GuestCityViewTest, TheHudOpensTheChatAndTheTargetFinderAndTheShopTakesThePlaceOfTheFinder) {
    GuestCityView& guest = visit();
    // The handler closes an open finder before it shows the shop. Here there is none, and it has
    // to cope with the null.
    guest.onShopResClick();
    EXPECT_TRUE(driver_.shows("nodeScreenCenter/ShopWindow")) << "no finder to close on the way";
    guest.closeShop();
    step();

    driver_.tap("chatButton");
    ASSERT_TRUE(guest.getChatWindow());
    EXPECT_TRUE(driver_.shows("nodeScreenCenter/ChatView"));
    driver_.tap("ChatView/closeButton");
    step();
    EXPECT_FALSE(guest.getChatWindow());
    EXPECT_FALSE(driver_.shows("ChatView"));

    driver_.tap("thiefButton");
    ASSERT_TRUE(guest.getTargetFinder());
    EXPECT_EQ(guest.getTargetFinder()->getCurrentTab(), TargetFindView::kPlayers);
    guest.onShopResClick();
    // The view has to drop its pointer to the finder as well as take the window off the screen.
    EXPECT_FALSE(guest.getTargetFinder());
    EXPECT_FALSE(driver_.shows("TargetFindView"));
    EXPECT_TRUE(driver_.shows("nodeScreenCenter/ShopWindow"));
}

TEST_F(GuestCityViewTest, AGuestCityLeftForAnotherLeavesTheWalkersOfItsSuccessorGoing) {
    // Both views exist at once, as they do while one city gives way to the next. The one created
    // last becomes the root view.
    engine::Ref<GuestCityView> first = GuestCityView::create();
    engine::Ref<GuestCityView> second = GuestCityView::create();
    AnimationMovingCenter::current().start(AMCS_GUEST);
    // The older view goes while the newer one is in charge. Its cleanup must leave the root view
    // and the walkers alone, since both now belong to the second.
    first.reset();
    step();
    EXPECT_EQ(MainView::sharedInstance()->getRootView(), second.get());
    EXPECT_TRUE(AnimationMovingCenter::current().isActive(AMCS_GUEST));

    // Now the view that goes is the root view itself, so it has to clear the root pointer and stop
    // the walkers.
    second.reset();
    step();
    EXPECT_EQ(MainView::sharedInstance()->getRootView(), nullptr);
    EXPECT_FALSE(AnimationMovingCenter::current().isActive(AMCS_GUEST));
}

}  // namespace
