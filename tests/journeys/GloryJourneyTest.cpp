/*
 * Tests the glory hall from the city view to its windows: opening it by a tap on its picture,
 * hiring heroes for diamonds, and the rating tabs. The fixture puts a hall and exactly 100
 * diamonds into the sandbox before any test enters the city, and the prices checked below depend
 * on that sum. Tests change the sandbox or set its replies first, then call enterCity, then
 * openHall, since the helpers read the live city scene. Results are checked on both sides: the
 * requests the sandbox received and what the client shows.
 */
#include <gmock/gmock.h>

#include "city_command.pb.h"
#include "game.pb.h"

#include "engine/control/TableView.h"
#include "logic/model/Client.h"
#include "logic/model/city/Building.h"
#include "logic/model/city/City.h"
#include "logic/platform/Settings.h"
#include "screens/city/CityView.h"
#include "screens/city/building/CityBuildingView.h"
#include "screens/glory/CityStateGlory.h"
#include "screens/glory/GloryView.h"
#include "screens/glory/UserPanelAvatar.h"
#include "support/BuildingTaps.h"
#include "support/JourneyTest.h"
#include "ui/layout/LayoutHelper.h"

namespace {

using building_taps::drawn;
using building_taps::roofOf;

// This is the id of the one building in the city, by which getBuildingByID finds it, while the
// next constant is its building type. The two are not interchangeable.
constexpr int kGloryHall = 90;
constexpr int64_t kGloryHallType = 40306999;
constexpr int64_t kKnight = 40307102;
constexpr int64_t kSquire = 40307101;

class GloryJourney : public JourneyTest {
protected:
    GloryJourney() {
        // Runs before any test enters the city, so the news already has a time of last showing by
        // then.
        Settings::sharedInstance()->setNewsLastShowMs(kStartTimeMs);
        server().with([](sandbox::Realm& realm) {
            realm.city().clear_walkers();
            realm.user().set_diamonds(100);
            go::Building& hall = *realm.city().add_building();
            hall.set_id(kGloryHall);
            hall.set_cityid(0);
            hall.set_buildingtypeid(kGloryHallType);
            hall.set_level(1);
            hall.set_x(146);
            hall.set_y(8);
        });
    }

    // Both accessors dereference without a check, so they may be used only after enterCity, and
    // hall() only once the glory state has its view.
    static CityView& scene() { return *CityView::current(); }
    static GloryView& hall() { return *scene().getStateGlory()->getGloryView(); }

    // For taps that start a request or change the window: it lets them settle, then gives the
    // screen another 0.3 to move on before the next lookup.
    void press(const std::string& name) {
        driver_.tap(name);
        settle();
        driver_.advance(0.3f);
    }

    void openHall() {
        CityBuildingView& view =
            *Client::sharedInstance()->getCurCity()->getBuildingByID(kGloryHall)->getBuildingView();
        // Half the content height is added to the view's position, so that the camera looks at the
        // middle of the building rather than at its foot, and the roof is on screen for the tap.
        scene().getZoomedLayer()->fastLookTo(view.position() + engine::Point{0, view.getContentSize().height / 2});
        settle();
        driver_.tap(roofOf(view));
        driver_.advance(0.4f);
        press("BuildingContextMenu/Glory Hall");
        ASSERT_TRUE(scene().isInState(CityStateId::Glory));
    }

    /// The candidate of that bot type in the row of those who could join.
    UserPanelAvatar* candidate(int64_t botTypeId) {
        // Goes through the cells by the data source's count and gives null when no avatar has that
        // type. The tests use null both as a guard before tapping and as proof that a hired hero
        // has left the row.
        engine::TableView* row = hall().getFriendsRowTable();
        for (size_t index = 0; index < row->dataSource()->numberOfCellsInTableView(row); ++index) {
            auto* avatar = dynamic_cast<UserPanelAvatar*>(row->cellAtIndex(index));
            if (avatar && avatar->getBotTypeId() == botTypeId) {
                return avatar;
            }
        }
        return nullptr;
    }
};

TEST_F(GloryJourney, AHallBehindTheAcademyOpensFromItsRoofAndWalls) {
    // Where the shop proposes it: behind the academy, with a pine grove right behind the hall.
    constexpr int kPineGrove = 30;
    // Only moves buildings that are already in the sandbox city. The grove ends up 8 further than
    // the hall on both axes, 136 against 128 and 37 against 29. This must come before enterCity,
    // so that the city opens with the new places.
    server().with([](sandbox::Realm& realm) {
        for (go::Building& building : *realm.city().mutable_building()) {
            if (building.id() == kGloryHall) {
                building.set_x(128);
                building.set_y(29);
            } else if (building.id() == kPineGrove) {
                building.set_x(136);
                building.set_y(37);
            }
        }
    });
    enterCity();
    CityBuildingView& view = *Client::sharedInstance()->getCurCity()->getBuildingByID(kGloryHall)->getBuildingView();
    scene().getZoomedLayer()->fastLookTo(view.position() + engine::Point{0, view.getContentSize().height / 2});
    settle();
    const engine::Sprite& picture = *view.getAnimationLayer()->getMainImage();

    // The top of the roof, and the walls on either side above the footprint's far corner, where no tile of the hall
    // lies under the finger.
    const engine::Size tile = GraphicUtils::LayoutHelper::sharedInstance()->getTileSize();
    const engine::Point roof = roofOf(view);
    // Eight tile heights reach the far corner, and the extra 4 lifts the point just past it. The
    // two wall points then lie 2.5 tile widths to the left and right at that height.
    const float farCorner = tile.height * 8 + 4;
    const std::vector<engine::Point> places{roof, view.toWorld({-tile.width * 2.5f, farCorner}),
                                            view.toWorld({tile.width * 2.5f, farCorner})};
    for (const engine::Point at : places) {
        SCOPED_TRACE(testing::Message() << "tap at " << at.x << ", " << at.y);
        // Guards the test itself: if the picture did not cover the point, a menu that failed to
        // open would say nothing about taps on the hall.
        ASSERT_TRUE(drawn(picture, at)) << "the hall's picture covers the place";
        driver_.tap(at);
        driver_.advance(0.4f);
        EXPECT_TRUE(driver_.shows("BuildingContextMenu/Glory Hall"));
        // Closes the menu so that the next place starts from the plain Look state; otherwise a
        // menu left open by the previous tap could pass for a new one.
        driver_.back();
        driver_.advance(0.4f);
        ASSERT_TRUE(scene().isInState(CityStateId::Look));
    }
    driver_.tap(roof);
    driver_.advance(0.4f);
    press("BuildingContextMenu/Glory Hall");
    EXPECT_TRUE(scene().isInState(CityStateId::Glory));
}

TEST_F(GloryJourney, AHeroTooDearLeadsToTheShopAndACheapOneJoins) {
    enterCity();
    openHall();
    shot("glory-hall");
    // The renewal's countdown stands clear of the window's close button.
    const engine::Rect close = driver_.find("AdvancedWindow/closeButton")->worldBoundingBox();
    for (const char* part : {"timeRefreshLeft/labelRemainHead", "timeRefreshLeft/labelRemainTime"}) {
        EXPECT_FALSE(driver_.find(part)->worldBoundingBox().intersects(close)) << part;
    }
    ASSERT_NE(candidate(kKnight), nullptr);

    driver_.tap(*candidate(kKnight));
    driver_.advance(0.3f);
    press("Add");
    EXPECT_TRUE(driver_.shows("AlertBox/Hire this hero")) << "a hero is hired, not a prize claimed";
    EXPECT_FALSE(driver_.shows("Claim the prize"));
    press("AlertBox/Yes");
    // The knight costs 120 diamonds of the 100 there are: the alert offers the shop, and nothing is bought.
    EXPECT_TRUE(server().received<proto::GHBuyBot_in>().empty());
    press("AlertBox/Yes");
    EXPECT_TRUE(scene().isInState(CityStateId::Shop));

    // Goes from the shop back to the hall by calling the scene directly. The row is looked up
    // afresh afterwards, because candidate() asks the current glory view each time.
    scene().onFriendsButtonPress();
    settle();
    driver_.tap(*candidate(kSquire));
    driver_.advance(0.3f);
    press("Add");
    press("AlertBox/Yes");
    const auto bought = server().received<proto::GHBuyBot_in>();
    // The count covers the whole test, so one request also proves that the attempt on the knight
    // never reached the server.
    ASSERT_EQ(bought.size(), 1u);
    EXPECT_EQ(bought[0].glorybottypeid(), kSquire);
    // The squire costs 50: 100 at the start, nothing spent on the knight, 50 left.
    EXPECT_EQ(Client::sharedInstance()->getUser().diamonds(), 50);
    EXPECT_EQ(hall().getSlot(1)->getBotTypeId(), kSquire);
    EXPECT_EQ(candidate(kSquire), nullptr);
    shot("glory-hall-squire");
}

TEST_F(GloryJourney, TheTopTabAsksForTheGloryRatingAndShowsTheFirstPlaceOnTop) {
    // The reply has to be in place before the tab is pressed. It makes twelve places with user ids
    // 101 to 112; the first has 1234567 and the others 1000 less their place, so 998 for the
    // second and 988 for the twelfth. The request is echoed back in the reply.
    server().on([](sandbox::Realm&, const proto::GetRating_in& request, proto::GetRating_out& reply) {
        for (int place = 1; place <= 12; ++place) {
            cm::RatingValue& value = *reply.add_values();
            value.set_id(place);
            value.set_userid(100 + place);
            value.set_value(place == 1 ? 1234567 : 1000 - place);
            value.mutable_sud_()->set_id(100 + place);
            value.mutable_sud_()->set_nickname("Player" + std::to_string(place));
        }
        *reply.mutable_indata() = request;
    });
    enterCity();
    openHall();
    press("AdvancedWindowTab/Top 100");
    const auto asked = server().received<proto::GetRating_in>();
    ASSERT_FALSE(asked.empty());
    EXPECT_EQ(asked.back().rating(), cm::R_GLORY);
    EXPECT_EQ(asked.back().ratingtype(), cm::RT_CURRENT);
    EXPECT_EQ(asked.back().top(), 100);
    shot("glory-top");
    // The value is shown with its thousands set apart by spaces. Only the first place has it, so
    // the text finds that row, while the second row is found by nickname. A larger y is higher on
    // the screen.
    const engine::Node& first = driver_.wait("1 234 567");
    const engine::Node& second = driver_.wait("Player2");
    EXPECT_GT(first.toWorld({}).y, second.toWorld({}).y);

    press("AdvancedWindowTab/Rewards");
    shot("glory-rewards");
    press("AdvancedWindowTab/Information");
    shot("glory-description");
}

}  // namespace
