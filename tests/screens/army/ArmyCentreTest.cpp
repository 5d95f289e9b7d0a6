/*
 * Runs the army centre against a sandbox server and checks which rows, labels and buttons it shows
 * and which requests reach the server. A test opens the window on one tab, pushes army updates
 * straight into the city model, moves the clock, then looks at the screen or at the messages
 * received. Camps and spots take another path: a test fills two lists on the fixture, and the
 * server copies them into its answer when the tab asks, so they have to be filled before the tab
 * opens. The fixtures log in from their constructors, after their changes to the sample world are
 * registered.
 */
#include "army_command.pb.h"
#include "clan_command.pb.h"
#include "map_command.pb.h"

#include "engine/control/Button.h"
#include "engine/text/Label.h"
#include "logic/model/Client.h"
#include "logic/model/ProcessCenter.h"
#include "logic/model/city/Building.h"
#include "logic/model/city/City.h"
#include "logic/model/tutorial/TutorialStream.h"
#include "logic/model/window/MainView.h"
#include "sandbox/features/People.h"
#include "screens/army/centre/ArmyBar.h"
#include "screens/army/centre/ArmyCenterView.h"
#include "screens/army/centre/ArmyInfo.h"
#include "screens/army/centre/KingdomBarCamp.h"
#include "screens/army/help/BattleHelp.h"
#include "screens/city/BuildingTypeIds.h"
#include "screens/startup/LoadingView.h"
#include "screens/tutorial/GuideController.h"
#include "support/Marches.h"
#include "support/Messages.h"
#include "support/OnlineTest.h"
#include "support/ViewTest.h"
#include "ui/widget/alert/AlertBox.h"
#include "ui/widget/window/AdvancedWindow.h"

namespace {

// The army text in march() spells this number out as unitTypeId, so the two have to change
// together.
constexpr int64_t kPikeman = 4993;  // infantry of the empires
// Matches the id written in march(); release and recall requests are checked against it.
constexpr int kArmyId = 1;
// One minute, which the bar prints as "1m". The last quarter of such a march is its last 15
// seconds.
constexpr int64_t kMarchMs = 60'000;

// Logs in a player and holds what the tests share: a sample march, a way to push it into the city,
// and the camps and spots that the server reports.
class ArmyCentre : public Online<ViewTest> {
protected:
    /// `world` changes the sample world before the login.
    explicit ArmyCentre(const std::function<void(sandbox::Realm&)>& world = {}) {
        // The handler reads the two lists when a request comes, not when it is registered, so a
        // test can fill them after the login and still have them served.
        server().on([this](sandbox::Realm&, const proto::GetTowersInfo_in&, proto::GetTowersInfo_out& reply) {
            *reply.mutable_towers() = towers_;
            *reply.mutable_spots() = spots_;
        });
        // These tests play a player without a clan.
        server().with([](sandbox::Realm& realm) {
            // Goes through each clan, so it does not matter which one the sample world put the
            // player in. remove_if only moves the kept members forward; erase then cuts off the
            // tail.
            for (pb::guild::Guild& clan : *sandbox::clans(realm).mutable_guilds()) {
                auto& members = *clan.mutable_members_();
                members.erase(std::remove_if(members.begin(), members.end(),
                                             [&](const auto& member) { return member.id() == realm.user().id(); }),
                              members.end());
            }
            return 0;
        });
        // An empty std::function tests false, so the plain fixture skips this.
        if (world) {
            server().with(world);
        }
        logIn();
    }
    // A camp row's Go to leaves for the map, which the loading screen keeps as the scene to come and which stands as
    // the root of the windows: a test after this one in the same process would open its own over that map, off screen.
    ~ArmyCentre() override {
        LoadingView::reset();
        MainView::sharedInstance()->setRootView(nullptr);
    }

    static City& city() { return *Client::sharedInstance()->getCurCity(); }
    static int64_t now() { return ProcessCenter::now(); }

    /// An army of ten pikemen on its way to (12, 345), to fight when the march is over.
    pb::army::Army march() const {
        pb::army::Army army = message<pb::army::Army>(R"(
            id: 1 cityId: 0 columns { id: 1 unit { unitTypeId: 4993 count: 10 level: 1 columnId: 1 } }
            targetData { wx: 12 wy: 345 towerTypeId: 0 sud { id: 77 nickName: "Brannoch" } } attackFtId: "fight-1")");
        // Replaces the 0 in the text. The city's id and the current time are known only once the
        // player is logged in. The fight falls one path time after the start, 60 seconds from now.
        army.set_cityid(city().getID());
        army.set_pathtime(kMarchMs);
        army.set_starttime(now());
        army.set_attacktime(now() + kMarchMs);
        return army;
    }
    // Hands the city one record with one army, without passing through the server. The rows change
    // within the call: tests read them right afterwards with no step between.
    static void send(cm::ActionType action, const pb::army::Army& army) {
        google::protobuf::RepeatedPtrField<go::UpdateArmy> records;
        go::UpdateArmy* record = records.Add();
        record->set_type(action);
        *record->add_army() = army;
        city().updateArmy(records);
    }
    // Opens the centre on a tab and returns its content. The cast to a reference throws
    // std::bad_cast if the window holds another view, so a wrong window fails here and not at some
    // later check.
    ArmyCenterView& open(ArmyCenterView::ArmyCenterState tab) {
        AdvancedWindow* window = ArmyCenterView::openWindow(tab);
        if (!window->parent()) {
            show(window);  // no game scene here to take it
        }
        step();
        return dynamic_cast<ArmyCenterView&>(*window->getContent());
    }
    // Dereferences the bar that the view picks, so a row has to exist. The tests call it with one
    // army listed, which leaves no doubt about the bar meant.
    static ArmyBar& bar(ArmyCenterView& view) { return *view.getRandomArmyBarView(); }
    /// Room left in the gold store.
    static int64_t freeGold() {
        // The hall's capacity less the gold already held. Loot equal to this still fits and one
        // unit more does not, which the release test relies on.
        return static_cast<int64_t>(city().getHall()->getStat(pb::statvalue::GOLD_CAPACITY)) -
               city().getCurrentAmount(cm::OT_RESOURCE, cm::GOLD);
    }
    // An army that is back, with gold as its loot. It starts from march() and so keeps army id 1:
    // sent with CHANGE, it updates the row of a march sent earlier.
    pb::army::Army homeWithGold(int64_t gold) const {
        pb::army::Army army = march();
        army.set_back(true);
        army.set_returnftid("return-1");
        cm::RobData* loot = army.add_loot();
        loot->set_type(cm::OT_RESOURCE);
        loot->set_spec(cm::GOLD);
        loot->set_stealvalue(gold);
        return army;
    }
    // The count runs on through a test, so a later check includes the earlier requests: a second
    // release reads as 2.
    template <class In>
    size_t count() {
        return server().received<In>().size();
    }

    google::protobuf::RepeatedPtrField<go::Tower> towers_;
    google::protobuf::RepeatedPtrField<go::SpotInfo> spots_;
};

// Takes one army through four states of its bar. The clock alone turns the march into a fight; the
// return and the arrival each need a CHANGE record.
TEST_F(ArmyCentre, AMarchCountsDownThenFightsReturnsAndWaitsAtHome) {
    // This limit is the 3 in "Armies: 1/3".
    city().setMaxAttackArmy(3);
    ArmyCenterView& view = open(ArmyCenterView::STATE_ARMIES);
    EXPECT_TRUE(view.getRows().empty());
    EXPECT_TRUE(driver_.shows("armyDescriptionTable"));

    send(cm::ADD, march());
    ASSERT_EQ(view.getRows().size(), 1u);
    EXPECT_FALSE(driver_.shows("armyDescriptionTable")) << "a row hides the description";
    EXPECT_TRUE(driver_.shows("Armies: 1/3"));
    EXPECT_TRUE(driver_.shows("X: 0012 Y: 0345"));
    EXPECT_TRUE(driver_.shows("Brannoch"));
    EXPECT_EQ(bar(view).getState(), ArmyBar::STATE_MARCH);
    EXPECT_TRUE(bar(view).getSpeedUpButton()->isEnabled());
    EXPECT_TRUE(driver_.shows("1m"));
    engine::Ref<engine::Node> asked;
    // A listener puts the node it finds into `asked`; null afterwards means that no release button
    // was offered.
    TutorialStream::getInstance()->nodeSignal.emit(TutorialGetNodeName::ARMY_RELEASE_BUTTON, asked);
    EXPECT_EQ(asked.get(), nullptr) << "a marching army has nothing to release";
    shot("army-centre-march");

    const int64_t attackAt = city().getArmyById(kArmyId)->getAttackTime();
    // 58.5 of the 60 seconds pass and about 1.5 are left, inside the two seconds in which the bar
    // already shows a fight.
    advance(kMarchMs / 1000.0 - 1.5);
    ASSERT_LT(attackAt - now(), 2000) << "the fight begins two seconds early";
    EXPECT_EQ(bar(view).getState(), ArmyBar::STATE_FIGHT);
    EXPECT_TRUE(bar(view).getSpeedUpButton()->isVisible());
    EXPECT_FALSE(bar(view).getSpeedUpButton()->isEnabled()) << "a fight cannot be sped up";
    advance(1);
    EXPECT_TRUE(driver_.shows("Fighting"));
    shot("army-centre-fight");

    // The way home takes as long as the way out, from the attack time.
    pb::army::Army back = march();
    back.set_attacktime(now());
    // A return id without the back flag means that the army is still on its way. homeWithGold()
    // below sets both, and the bar moves on to the home state.
    back.set_returnftid("return-1");
    send(cm::CHANGE, back);
    EXPECT_EQ(bar(view).getState(), ArmyBar::STATE_RETURN);
    EXPECT_TRUE(driver_.shows("Returning"));
    EXPECT_TRUE(bar(view).getSpeedUpButton()->isEnabled());
    shot("army-centre-return");

    send(cm::CHANGE, homeWithGold(120));
    EXPECT_EQ(bar(view).getState(), ArmyBar::STATE_HOME);
    EXPECT_TRUE(driver_.shows("At home"));
    EXPECT_TRUE(bar(view).getReleaseButton()->isVisible());
    EXPECT_FALSE(bar(view).getSpeedUpButton()->isVisible());
    EXPECT_EQ(bar(view).findValue(cm::OT_RESOURCE, cm::GOLD), 120);
    // Home or out, the army takes one of the city's marches until it is released; the line says no more than that.
    EXPECT_TRUE(driver_.shows("Armies: 1/3")) << driver_.dump();
    // Cleared, so that a button found below can only come from this second request.
    asked = nullptr;
    TutorialStream::getInstance()->nodeSignal.emit(TutorialGetNodeName::ARMY_RELEASE_BUTTON, asked);
    EXPECT_EQ(asked.get(), bar(view).getReleaseButton()) << "the tutorial finds the release of an army at home";
    shot("army-centre-home");

    driver_.tap("Release");
    settle();
    ASSERT_EQ(count<proto::ArmyRelease_in>(), 1u);
    EXPECT_EQ(server().received<proto::ArmyRelease_in>()[0].armyid(), kArmyId);
}

TEST_F(ArmyCentre, ClosingAMarchsSpeedupBringsTheGuideBackToTheCentre) {
    MainView::sharedInstance()->setRootView(scene_);  // where the speed-up window goes
    ArmyCenterView& view = open(ArmyCenterView::STATE_ARMIES);
    send(cm::ADD, march());
    ASSERT_EQ(view.getRows().size(), 1u);
    advance(1);
    driver_.tap(*bar(view).getSpeedUpButton());
    step();
    // The guide's state is read twice: with the speed-up open, and after it closes, when it has to
    // name the centre again.
    GuideController* guide = GuideController::sharedInstance();
    EXPECT_EQ(guide->getCurrentState(), TutorialStep::GameStateSpeedup);
    engine::Node* speedup = driver_.find("SpeedupView");
    ASSERT_NE(speedup, nullptr);
    AdvancedWindow* window = nullptr;
    // The close button belongs to the window around the view, so the loop climbs to the nearest
    // AdvancedWindow. Without one it ends with null, and the assertion below stops the test.
    for (engine::Node* node = speedup; node && !window; node = node->parent()) {
        window = dynamic_cast<AdvancedWindow*>(node);
    }
    ASSERT_NE(window, nullptr);
    driver_.tap(*window->getCloseButton());
    step();
    EXPECT_FALSE(driver_.shows("SpeedupView"));
    EXPECT_EQ(guide->getCurrentState(), TutorialStep::GameStateArmyCenter);
}

TEST_F(ArmyCentre, ASpeedupPressedAsTheBarAppearsSeesTheWholeMarch) {
    MainView::sharedInstance()->setRootView(scene_);
    ArmyCenterView& view = open(ArmyCenterView::STATE_ARMIES);
    pb::army::Army army = march();
    // The distance check applies to marches on a city; with a camp as the target this test would
    // pass without reaching it.
    army.mutable_targetdata()->set_targettype(cm::TT_CITY);
    send(cm::ADD, army);
    ASSERT_EQ(view.getRows().size(), 1u);
    bar(view).onSpeedUpClick();  // before the first server-time tick
    step();
    EXPECT_FALSE(driver_.shows("Too close to the target"));
    EXPECT_TRUE(driver_.shows("SpeedupView")) << "a window that ends at once never shows";
}

TEST_F(ArmyCentre, OnlyAMarchOnAPlayersCityCannotBeSpedUpInItsLastQuarter) {
    MainView::sharedInstance()->setRootView(scene_);
    ArmyCenterView& view = open(ArmyCenterView::STATE_ARMIES);
    pb::army::Army army = march();
    army.mutable_targetdata()->set_targettype(cm::TT_CITY);
    // 48 of the 60 seconds are gone and 12 remain, less than the quarter of 15, so the press is
    // refused.
    army.set_starttime(now() - kMarchMs * 4 / 5);
    army.set_attacktime(army.starttime() + kMarchMs);
    send(cm::ADD, army);
    ASSERT_EQ(view.getRows().size(), 1u);
    driver_.tap(*bar(view).getSpeedUpButton());
    step();
    EXPECT_TRUE(driver_.shows("Too close to the target"));
    EXPECT_FALSE(driver_.shows("SpeedupView"));
    // The alert has to go before the second press: left open, its text would also fail the check
    // that follows.
    driver_.tap("AlertBox/OK");
    step();

    // The target type changes and the times stay, so the different outcome comes from the type
    // alone.
    army.mutable_targetdata()->set_targettype(cm::TT_EXT);
    send(cm::CHANGE, army);
    driver_.tap(*bar(view).getSpeedUpButton());
    step();
    EXPECT_FALSE(driver_.shows("Too close to the target")) << "a camp takes a speed-up to the end";
    EXPECT_TRUE(driver_.shows("SpeedupView"));
}

TEST_F(ArmyCentre, ReleasingMoreLootThanTheStoresHoldAsksFirst) {
    ArmyCenterView& view = open(ArmyCenterView::STATE_ARMIES);
    const int64_t room = freeGold();
    // With no room at all, the second half would send an army with zero gold, which says nothing
    // about loot that fits.
    ASSERT_GT(room, 0);

    // One unit above the free room is the smallest load that does not fit.
    send(cm::ADD, homeWithGold(room + 1));
    bar(view).onReleaseClick();
    ASSERT_TRUE(driver_.shows("AlertBox")) << "the hall can grow, so the storage upgrade is offered";
    EXPECT_TRUE(driver_.shows("Upgrade"));
    // Gives a request that was sent by mistake the time to arrive; otherwise the zero below would
    // prove little.
    settle();
    EXPECT_EQ(count<proto::ArmyRelease_in>(), 0u);
    driver_.tap("Collect");
    settle();
    EXPECT_EQ(count<proto::ArmyRelease_in>(), 1u) << "the blue button releases all the same";
    EXPECT_FALSE(bar(view).getReleaseButton()->isEnabled());

    // The release above left the button disabled. Taking the army out and adding it again gives a
    // new row to press, now with the largest load that fits.
    send(cm::CHANGE, homeWithGold(room));
    send(cm::REMOVE, homeWithGold(room));
    send(cm::ADD, homeWithGold(room));
    bar(view).onReleaseClick();
    EXPECT_FALSE(driver_.shows("AlertBox")) << "loot that fits goes at once";
    settle();
    EXPECT_EQ(count<proto::ArmyRelease_in>(), 2u);
}

TEST_F(ArmyCentre, ADropBoxInTheLootIsOpenedInPlaceOfTheRelease) {
    ArmyCenterView& view = open(ArmyCenterView::STATE_ARMIES);
    pb::army::Army army = homeWithGold(40);
    // The two boxes differ in their index alone, so the request tells which one was opened: index
    // 2. With the gold they make the three items counted below.
    for (int index : {1, 2}) {
        cm::RobData* box = army.add_loot();
        box->set_type(cm::OT_DROPBOX);
        box->set_spec(1);
        box->set_stealvalue(1);
        box->set_index(index);
    }
    send(cm::ADD, army);
    step();
    EXPECT_TRUE(driver_.shows("DropBoxOpenView"));
    EXPECT_FALSE(bar(view).getReleaseButton()->isVisible());
    ASSERT_EQ(bar(view).getItems().size(), 3u);
    EXPECT_EQ(bar(view).getItems()[0].type(), cm::OT_RESOURCE) << "resources stand first";
    shot("army-centre-drop");

    driver_.tap("Open");
    settle();
    ASSERT_EQ(count<proto::ArmyGetDropItem_in>(), 1u);
    EXPECT_EQ(server().received<proto::ArmyGetDropItem_in>()[0].index(), 2) << "the later box";
    EXPECT_EQ(server().received<proto::ArmyGetDropItem_in>()[0].armyid(), kArmyId);
}

// The question outlives the row that asked it: the alert stays open while the army is removed, and
// a "Yes" given then must send no recall.
TEST_F(ArmyCentre, AnAnswerToARowThatIsGoneReachesNothing) {
    ArmyCenterView& view = open(ArmyCenterView::STATE_ARMIES);
    send(cm::ADD, march());
    bar(view).onCancelClick();
    ASSERT_TRUE(driver_.shows("AlertBox"));
    send(cm::REMOVE, march());
    EXPECT_TRUE(view.getRows().empty());
    step();
    driver_.tap("Yes");
    settle();
    EXPECT_EQ(count<proto::ArmyBack_in>(), 0u);

    // The same presses with the row still in place do send the recall, which shows that the zero
    // above comes from the missing row.
    send(cm::ADD, march());
    bar(view).onCancelClick();
    driver_.tap("Yes");
    settle();
    ASSERT_EQ(count<proto::ArmyBack_in>(), 1u);
    EXPECT_EQ(server().received<proto::ArmyBack_in>()[0].armyid(), kArmyId);
}

TEST_F(ArmyCentre, TabsListOnlyTheirOwnArmies) {
    ArmyCenterView& view = open(ArmyCenterView::STATE_EXPEDITIONS);
    send(cm::ADD, march());
    EXPECT_TRUE(view.getRows().empty()) << "an attack is no expedition";
    EXPECT_TRUE(driver_.shows("expeditionDescriptionTable"));
    shot("army-expeditions");
    // The notice depends on the hall's level in the sample city, so it is looked for only below
    // level 5.
    if (city().getHall()->getLevel() < 5) {
        EXPECT_TRUE(driver_.shows("Expeditions are not open yet."));
    }
    // The army came while the other tab was open; changing the tab lists it without a new update.
    view.setState(ArmyCenterView::STATE_ARMIES);
    EXPECT_EQ(view.getRows().size(), 1u);
    // The number on the tab counts armies waiting at home, not rows: a marching army has a row
    // here and still gives 0.
    EXPECT_EQ(view.getWindow()->getCountForTab(ArmyCenterView::STATE_ARMIES), 0);
    send(cm::CHANGE, homeWithGold(5));
    EXPECT_EQ(view.getWindow()->getCountForTab(ArmyCenterView::STATE_ARMIES), 1) << "one army waits at home";
}

TEST_F(ArmyCentre, ASpotPastItsTimeMakesNoRowAndNoRebuild) {
    // One spot ran out a second ago and the other has five seconds left, so a row or a request can
    // be traced to one of them.
    go::SpotInfo& late = *spots_.Add();
    late.set_id(11);
    late.mutable_spot()->set_id(11);
    late.mutable_spot()->set_cooldowntill(now() - 1000);
    go::SpotInfo& soon = *spots_.Add();
    soon.set_id(12);
    soon.mutable_spot()->set_id(12);
    soon.mutable_spot()->set_cooldowntill(now() + 5000);

    ArmyCenterView& view = open(ArmyCenterView::STATE_CAMPS);
    settle();
    EXPECT_EQ(count<proto::GetTowersInfo_in>(), 1u);
    ASSERT_EQ(view.getRows().size(), 1u) << "only the spot whose time runs";
    // Two of the five seconds pass and the second spot still runs, so a new request now could only
    // be the expired spot's doing.
    advance(2);
    settle();
    EXPECT_EQ(count<proto::GetTowersInfo_in>(), 1u) << "a spot that was past its time asks for nothing";
    shot("army-centre-camps");

    // Six seconds in all take the second spot past its time. The server goes on reporting both,
    // but neither has time left, so the rebuilt tab is empty and the three seconds after it bring
    // no further request.
    advance(4);
    settle();
    EXPECT_EQ(count<proto::GetTowersInfo_in>(), 2u) << "one that ran out while shown rebuilds the tab once";
    EXPECT_TRUE(view.getRows().empty());
    advance(3);
    settle();
    EXPECT_EQ(count<proto::GetTowersInfo_in>(), 2u);
}

TEST_F(ArmyCentre, ACampRowShowsItsPlaceAndCountsDown) {
    go::Tower& camp = *towers_.Add();
    camp.set_id(5);
    camp.set_releaseatms(now() + 3'600'000);
    camp.mutable_altar()->set_id(900);
    camp.mutable_altar()->set_x(1234);
    camp.mutable_altar()->set_y(56);
    camp.mutable_vampiresud()->set_id(77);
    camp.mutable_vampiresud()->set_nickname("Brannoch");

    ArmyCenterView& view = open(ArmyCenterView::STATE_CAMPS);
    settle();
    ASSERT_EQ(view.getRows().size(), 1u);
    auto& row = dynamic_cast<KingdomBarCamp&>(*view.getRows()[0]);
    EXPECT_EQ(row.getModel()->getX(), 1234);
    EXPECT_TRUE(driver_.shows("x: 1234 y: 0056"));
    EXPECT_TRUE(driver_.shows("Nothing is made"));
    EXPECT_TRUE(driver_.shows("Attack")) << "another player besieges it";
    EXPECT_FALSE(row.getNeedRemove());
    shot("army-centre-camp");

    driver_.tap("Go to");
    // The request follows the change to the map after a number of steps that the test does not
    // fix, so it waits for the message itself.
    driver_.waitUntil([&] { return count<proto::GetJarData_in>() > 0; });
    const auto jar = server().received<proto::GetJarData_in>().back();
    // The jar's place is the camp's place divided by ten with the fraction dropped: 1234 gives 123
    // and 56 gives 5.
    EXPECT_EQ(jar.x(), 123);
    EXPECT_EQ(jar.y(), 5);
}

/// The player holds a camp whose altar stands in the city.
class ArmyCentreWithAnAltar : public ArmyCentre {
protected:
    static constexpr int64_t kAltar = 100;
    ArmyCentreWithAnAltar()
        : ArmyCentre([](sandbox::Realm& realm) {
              // Added through the fixture's hook, so that the building is already in the city when
              // the player logs in and can be found by kAltar.
              go::Building& altar = *realm.city().add_building();
              altar.set_id(kAltar);
              altar.set_cityid(0);
              altar.set_buildingtypeid(buildingType::kConquestAltar);
              altar.set_level(1);
              altar.set_x(140);
              altar.set_y(28);
          }) {}
};

TEST_F(ArmyCentreWithAnAltar, ACampRowsAltarAndBesiegerAnswerAndItsAttackIsLeftUnbound) {
    const Building* altar = city().getBuildingByID(kAltar);
    ASSERT_NE(altar, nullptr);
    go::Tower& camp = *towers_.Add();
    camp.set_id(5);
    camp.set_releaseatms(now() + 3'600'000);
    // The camp carries the id of a building in the city, which ties the row to the altar that its
    // edit button opens.
    camp.mutable_altar()->set_id(altar->getID());
    camp.mutable_altar()->set_x(1234);
    camp.mutable_altar()->set_y(56);
    camp.mutable_vampiresud()->set_id(77);
    camp.mutable_vampiresud()->set_nickname("Brannoch");
    ArmyCenterView& view = open(ArmyCenterView::STATE_CAMPS);
    settle();
    ASSERT_EQ(view.getRows().size(), 1u);

    // The besieger's menu, which a tap beside it closes.
    driver_.tap("KingdomBarCamp/buttonUserSiege");
    step();
    EXPECT_TRUE(driver_.shows("BuildingPopupMenuView/Brannoch"));
    shot("army-centre-camp-besieger");
    driver_.tap(engine::Point{4, 4});
    step();
    EXPECT_FALSE(driver_.shows("BuildingPopupMenuView/Brannoch"));

    // The army centre hands its camp rows no attack, so the press leaves all as it was.
    const size_t sent = server().receivedIds().size();
    driver_.tap("KingdomBarCamp/buttonAttack");
    settle();
    EXPECT_EQ(server().receivedIds().size(), sent);
    EXPECT_FALSE(driver_.shows("AlertBox"));
    EXPECT_FALSE(driver_.shows("MapView"));

    // The altar opens in its own window, over the centre, where the game's windows stand.
    MainView::sharedInstance()->setRootView(scene_.get());
    driver_.tap("KingdomBarCamp/buttonEdit");
    settle();
    EXPECT_TRUE(driver_.shows("AltarView"));
    shot("army-centre-camp-altar");
    MainView::sharedInstance()->setRootView(nullptr);
}

// The fixture has taken the player out of the clans, so the client answers with a dialog and the
// request is never sent.
TEST_F(ArmyCentre, StrengtheningWithoutAClanShowsTheDialogAndSendsNothing) {
    open(ArmyCenterView::STATE_ARMIES);
    driver_.tap("Ask the clan");
    EXPECT_TRUE(driver_.shows("No clan"));
    settle();
    EXPECT_EQ(count<proto::GuildGetArmyHelp_in>(), 0u);
}

TEST_F(ArmyCentre, TheInfoTabCountsEachKindWhereItStands) {
    pb::army::Army away = march();
    send(cm::ADD, away);
    // A second army under its own id with the same ten pikemen: 10 + 10 gives the 20 checked
    // below.
    away.set_id(2);
    send(cm::ADD, away);
    ArmyCenterView& view = open(ArmyCenterView::STATE_INFO);
    ASSERT_FALSE(view.getRows().empty());
    ASSERT_NE(city().UnitByID(kPikeman), nullptr) << "the sample city keeps pikemen in reserve";
    EXPECT_TRUE(driver_.shows("20")) << "both armies' pikemen are in the attack column";
    // Low enough for the first row to pass. Rows with equal order pass too, since the check is
    // "less or equal".
    double order = -1e300;
    for (engine::TableCell* row : view.getRows()) {
        const double next = dynamic_cast<ArmyInfo&>(*row).getOrder();
        EXPECT_LE(order, next) << "the greatest sorter stands lowest";
        order = next;
    }
    shot("army-centre-info");
}

TEST_F(ArmyCentre, TheBattleHelpClosesByItsOwnButtonAndTheWindows) {
    // Each pass opens a new window, because the press before it closed the last one.
    for (const char* close : {"buttonExit", "closeButton"}) {
        AdvancedWindow* window = BattleHelp::openWindow();
        ASSERT_NE(window, nullptr);
        step();
        EXPECT_TRUE(driver_.shows("BattleHelp"));
        EXPECT_TRUE(driver_.shows("Barbarians"));
        shot("battle-help");
        driver_.tap(close);
        step();
        EXPECT_FALSE(driver_.shows("BattleHelp")) << close;
    }
}

}  // namespace

/// A member of the sample world's clan, with an army on its way, which the clan's help would reach.
class ArmyCentreInAClan : public Online<ViewTest> {
protected:
    // Builds on Online directly: the ArmyCentre constructor would take the player out of the clan.
    ArmyCentreInAClan() {
        server().with([](sandbox::Realm& realm) {
            *realm.city().add_attackarmies() = marchOnBrannoch(realm.city().id(), kStartTimeMs, kMarchMs);
        });
        logIn();
    }
};

TEST_F(ArmyCentreInAClan, AClanWithNoHelpLeftSaysSoAboveTheWindowWhereItsOkIsReached) {
    // The request is sent and answered with this error, so the alert below comes from the server's
    // reply.
    server().refuse(proto::GuildGetArmyHelp, cm::GUILD_ASK_BUFF_OVER);
    AdvancedWindow* window = ArmyCenterView::openWindow(ArmyCenterView::STATE_ARMIES);
    if (!window->parent()) {
        show(window);
    }
    step();
    driver_.tap("Ask the clan");
    settle();
    EXPECT_TRUE(driver_.shows("AlertBox/You cannot ask your clan for more help today."));
    shot("army-centre-no-help-left");
    // A tap that landed on the window underneath would leave the alert open and fail the next
    // check.
    driver_.tap("AlertBox/OK");
    EXPECT_FALSE(driver_.shows("AlertBox"));
    EXPECT_TRUE(driver_.shows("Ask the clan")) << "the window that asked stays";
}
