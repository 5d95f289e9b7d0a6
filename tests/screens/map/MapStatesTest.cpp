/*
 * Exercises the map's states from the outside: coordinate entry, queued windows, links, the
 * nickname window and the account switch. Each fixture test starts with the map open, enters a
 * state through setState or the state's own init, lets time pass on the driver, and then checks
 * the current state, the visible windows or the jars asked of the server. Time has to be advanced
 * explicitly, since windows open and close, and links run, over later frames.
 */
#include <gmock/gmock.h>

#include "map_command.pb.h"

#include "engine/control/EditBox.h"
#include "logic/model/Client.h"
#include "logic/model/InterfaceAction.h"
#include "logic/model/window/WindowManagerOld.h"
#include "screens/map/MapStateTest.h"
#include "screens/map/coordinates/CoordInputView.h"
#include "screens/map/coordinates/MapStateCoordInput.h"
#include "screens/map/states/MapSocialStates.h"
#include "screens/map/states/MapStateAutoShow.h"
#include "screens/map/states/MapViewInterfaceAction.h"
#include "screens/nickname/NickChangeView.h"

namespace {

using testing::ElementsAre;
using testing::HasSubstr;

TEST(CoordInput, TakesOnlyDigitsUpToFourPlaces) {
    // Leading zeros and 9999 pass; a sign, a space, a letter, an empty field or a fifth digit
    // fails, and one bad field spoils the pair. The eleven-digit entry would not fit an int, so it
    // has to be refused and not wrapped.
    const struct {
        const char* x;
        const char* y;
        bool valid;
    } kCases[] = {
        {"0", "0", true}, {"9999", "10", true}, {"0009", "00", true},  {"5a", "1", false}, {"-5", "1", false},
        {"1", "", false}, {"", "1", false},     {"10000", "1", false}, {" 1", "1", false}, {"1", "99999999999", false},
    };
    for (const auto& each : kCases) {
        EXPECT_EQ(CoordInputView::parseCell(each.x, each.y).has_value(), each.valid) << each.x << " " << each.y;
    }
    EXPECT_EQ(CoordInputView::parseCell("0009", "00"), (engine::Point{9, 0}));
}

class MapStatesTest : public MapStateTest {
protected:
    void SetUp() override { openMap(); }

    void typeInto(engine::EditBox& box, std::string_view text) {
        // The tap gives the box the focus that the typed text goes to.
        driver_.tap(box);
        driver_.type(text);
    }

    // Lists the jars requested so far, oldest first, so back() is the latest.
    std::vector<std::pair<int, int>> jarRequests() {
        std::vector<std::pair<int, int>> cells;
        for (const auto& request : server().received<proto::GetJarData_in>()) {
            cells.emplace_back(request.x(), request.y());
        }
        return cells;
    }

    WindowManagerOld& windows() { return WindowManagerOld::current(); }
};

TEST_F(MapStatesTest, TheCoordinatesLeadToTheJarOfTheCellAndAWrongEntryOnlyClearsTheFields) {
    map_->setState(MapStateId::CoordInput);
    driver_.advance(0.1f);
    CoordInputView& view = *state<MapStateCoordInput>(MapStateId::CoordInput).getCoordView();
    EXPECT_TRUE(driver_.shows("CoordInputView/Enter the coordinates of a place on the world map."));
    shot("map-coordinates");

    typeInto(*view.getXinput(), "99999");
    // The field itself stops at four characters, so the fifth 9 is lost while typing.
    EXPECT_EQ(view.getXinput()->text(), "9999");
    // Set directly and not typed, so that a letter reaches the button's own check whatever the
    // field would let through.
    view.getYinput()->setText("5a");
    driver_.tap("goButton");
    EXPECT_EQ(view.getXinput()->text(), "");
    EXPECT_EQ(view.getYinput()->text(), "");
    // A wrong entry clears both fields, including the valid one, and stays in the state.
    EXPECT_TRUE(map_->isInState(MapStateId::CoordInput));

    typeInto(*view.getXinput(), "9999");
    typeInto(*view.getYinput(), "10");
    // Opening the map may have asked for jars already, so the check below needs a request beyond
    // this count.
    const size_t before = jarRequests().size();
    driver_.tap("goButton");
    EXPECT_TRUE(map_->isInState(MapStateId::Look));
    settle();
    driver_.advance(1);
    settle();
    const auto requests = jarRequests();
    ASSERT_GT(requests.size(), before);
    // Cell (9999, 10) lies in jar (9999 / 10, 10 / 10) = (999, 1).
    EXPECT_EQ(requests.back(), (std::pair{999, 1}));
}

TEST_F(MapStatesTest, TheCoordinatesCloseByTheirFrame) {
    map_->setState(MapStateId::CoordInput);
    driver_.advance(0.1f);
    // Closing by the frame must also bring the map back to the look state, not just hide the
    // window.
    driver_.tap("AdvancedWindow/closeButton");
    EXPECT_TRUE(map_->isInState(MapStateId::Look));
    driver_.advance(0.1f);
    EXPECT_FALSE(driver_.shows("CoordInputView"));
}

TEST_F(MapStatesTest, TheAutoShowTakesTheMapsKindsWhenTheMapIsIdleAndLeavesTheOthers) {
    using Kind = WindowManagerOld::AutoShowWindowType;
    MapStateAutoShow& autoShow = state<MapStateAutoShow>(MapStateId::AutoShow);
    // Counts a kind in the live queue: 1 while it waits, 0 once it has been taken.
    const auto queued = [this](Kind kind) {
        const auto& queue = windows().getAutoShowQueue();
        return std::count(queue.begin(), queue.end(), kind);
    };
    // The three go in as CTF_JOIN, RARE_DROP, EPIC_DROP, yet the checks below see EPIC_DROP taken
    // first and RARE_DROP next, one at a time.
    windows().pushAutoShowState(WindowManagerOld::CTF_JOIN, true);
    windows().pushAutoShowState(WindowManagerOld::RARE_DROP, true);
    windows().pushAutoShowState(WindowManagerOld::EPIC_DROP, true);
    // Not while another state is current.
    map_->setState(MapStateId::CoordInput);
    driver_.advance(0.5f);
    EXPECT_EQ(queued(WindowManagerOld::EPIC_DROP), 1);

    // The window lasts to the end of its frame.
    map_->setState(MapStateId::Look);
    autoShow.checkQuene();
    EXPECT_EQ(queued(WindowManagerOld::EPIC_DROP), 1);
    // One frame removes the closed window. Before that the map does not count as idle, though its
    // state is already Look.
    driver_.advance(kFrameSeconds);

    autoShow.checkQuene();
    EXPECT_EQ(queued(WindowManagerOld::EPIC_DROP), 0);
    EXPECT_EQ(queued(WindowManagerOld::RARE_DROP), 1);
    EXPECT_TRUE(windows().isAlreadyShowBefore(WindowManagerOld::EPIC_DROP));
    EXPECT_TRUE(map_->isInState(MapStateId::Look));

    // The periodic check takes the next, and passes the city's kinds over.
    driver_.advance(0.2f);
    EXPECT_EQ(queued(WindowManagerOld::RARE_DROP), 0);
    EXPECT_EQ(queued(WindowManagerOld::CTF_JOIN), 1);
    EXPECT_TRUE(map_->isInState(MapStateId::Look));
}

TEST_F(MapStatesTest, AnEpicDropLeavesWhateverThePlayerOpensAfterIt) {
    windows().pushAutoShowState(WindowManagerOld::EPIC_DROP, false);
    driver_.advance(0.2f);
    const auto& queue = windows().getAutoShowQueue();
    EXPECT_EQ(std::count(queue.begin(), queue.end(), WindowManagerOld::EPIC_DROP), 0);
    map_->setState(MapStateId::CoordInput);
    // Nine seconds let anything the drop left running come to its end; none of it may throw the
    // player out of the state opened since.
    driver_.advance(9);
    EXPECT_TRUE(map_->isInState(MapStateId::CoordInput));
}

TEST_F(MapStatesTest, ALinkRunsOnceAMomentLaterAndOnlyTheNewest) {
    MapViewInterfaceAction& runner = state<MapViewInterfaceAction>(MapStateId::InterfaceAction);
    runner.init(InterfaceAction::create("[action=UpgradeBuilding, spec=1702]"));
    // The second init replaces the action still waiting from the first. Had the first run as well,
    // it would have logged the unsupported action that the console check below rules out.
    runner.init(InterfaceAction::create("[action=SpeedupArmy]"));
    EXPECT_FALSE(driver_.shows("AlertBox"));
    driver_.advance(0.2f);
    // No army is out.
    EXPECT_TRUE(driver_.shows("AlertBox/None of your armies is on the march."));
    EXPECT_THAT(console(), testing::Not(HasSubstr("unsupported action")));
    // The action is dropped once run, so it cannot run again.
    EXPECT_EQ(runner.getPendingAction(), nullptr);
    driver_.tap("AlertBox/OK");

    runner.init(InterfaceAction::create("[action=UpgradeBuilding, spec=1702]"));
    driver_.advance(0.2f);
    EXPECT_THAT(console(), HasSubstr("[MapViewInterfaceAction] unsupported action"));
    EXPECT_FALSE(driver_.shows("AlertBox"));
    EXPECT_TRUE(map_->isInState(MapStateId::Look));

    // A drop without a tab leads to the player's cave, in the jar of the city.
    runner.init(InterfaceAction::create("[action=GetDropCave]"));
    driver_.advance(0.2f);
    settle();
    driver_.advance(1);
    settle();
    ASSERT_FALSE(jarRequests().empty());
    // The city stands at (15, 15), and 15 / 10 gives jar (1, 1).
    EXPECT_EQ(jarRequests().back(), (std::pair{1, 1}));
}

TEST_F(MapStatesTest, TheNicknameWindowKeepsItsNameAndGivesWayToTheShop) {
    auto& nick = state<MapStateNickChange>(MapStateId::NickChange);
    nick.init("Wanderer");
    map_->setState(nick);
    driver_.advance(0.5f);
    EXPECT_EQ(driver_.wait<NickChangeView>("NickChangeView").getNickTextinput()->text(), "Wanderer");
    driver_.tap("AdvancedWindow/closeButton");
    driver_.advance(0.5f);
    EXPECT_TRUE(map_->isInState(MapStateId::Look));
    EXPECT_FALSE(driver_.shows("NickChangeView"));

    // Entered again without another init: the name given once has to survive the closing of the
    // window.
    map_->setState(nick);
    driver_.advance(0.5f);
    EXPECT_EQ(driver_.wait<NickChangeView>("NickChangeView").getNickTextinput()->text(), "Wanderer");
    shot("map-nickname");
}

TEST_F(MapStatesTest, TheAccountSwitchShowsBothAccountsAndClosesToTheLookState) {
    auto& offer = state<MapStateSocialOffer>(MapStateId::SocialOffer);
    // Both social states are given their data by init before setState, as the window is built from
    // it on entry.
    offer.init(go::AP_FB, loadingScreen::LOOK, false);
    map_->setState(offer);
    driver_.advance(0.5f);
    EXPECT_TRUE(driver_.shows("SocialOfferView"));
    driver_.back();
    driver_.advance(0.5f);

    auto& choice = state<MapStateSocialSwitch>(MapStateId::SocialSwitch);
    cm::ShortUserData other;
    other.set_id(88);
    other.set_nickname("Morgana");
    other.set_thlevel(9);
    choice.init(other, go::AP_FB, "fb-1", loadingScreen::LOOK);
    map_->setState(choice);
    driver_.advance(0.5f);
    EXPECT_TRUE(driver_.shows("SocialAccountSwitch/Morgana"));
    // The player's own account has to be shown next to the other one, which was passed to init.
    EXPECT_TRUE(driver_.shows("SocialAccountSwitch/Wanderer"));
    shot("map-account-switch");
    map_->setState(MapStateId::Look);
    driver_.advance(0.5f);
    EXPECT_FALSE(driver_.shows("SocialAccountSwitch"));
}

}  // namespace
