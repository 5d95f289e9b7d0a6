#include <algorithm>
#include <iostream>

#include "engine/base/Object.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/Texture.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "logic/core/StringUtils.h"
#include "logic/model/Client.h"
#include "logic/model/city/Building.h"
#include "logic/model/city/City.h"
#include "logic/model/notice/GameNotificationCenter.h"
#include "logic/platform/SoundTables.h"
#include "screens/city/CityView.h"
#include "screens/city/building/CityBuildingView.h"
#include "screens/map/MapView.h"
#include "support/JourneyTest.h"
#include "ui/widget/LayerPanZoom.h"

namespace {

constexpr int kClanHouse = 39;
constexpr int kRounds = 20;
constexpr int kTrips = 50;
/// The longest period of the fortresses' war, fighting or peace, and the steps in which time is let run up to one.
constexpr float kFortressPeriodSeconds = 15 * 60;
constexpr float kLeapSeconds = 10;
/// The gold and ore mines, the sawmill and the crystal cave.
constexpr int64_t kMines[] = {2786, 1713, 2792, 12863};

/// What the engine still holds once a way through the game has come back to where it began.
class LiveObjects : public JourneyTest {
protected:
    LiveObjects() {
        server().with([](sandbox::Realm& realm) {
            // Walkers come and go at random.
            realm.city().clear_walkers();
            // What comes with the time that the way takes, a mine's bubble or a raid's warning, would end a round
            // otherwise than the first, the more so as a slow server draws the way out.
            auto& buildings = *realm.city().mutable_building();
            const auto isMine = [](const go::Building& building) {
                return std::ranges::find(kMines, building.buildingtypeid()) != std::end(kMines);
            };
            buildings.erase(std::remove_if(buildings.begin(), buildings.end(), isMine), buildings.end());
            realm.record<pb::army::TargetDataList>("raiders").Clear();
        });
    }

    /// The music's fades are one timeline that ends just before its track does, which would end partway through the
    /// rounds and take its objects with it: the sooner as a slow server draws them out, and at any moment where a
    /// game before this one in the process began the track. Played in silence a track never ends, so no timeline
    /// follows this one.
    void outlastTheMusicsFades() {
        float longestTrack = 0;
        for (const soundTables::Track& track : soundTables::playlist()) {
            longestTrack = std::max(longestTrack, track.seconds);
        }
        driver_.leap(longestTrack);
    }

    /// Waits until the game has come to rest, and counts.
    size_t liveAtRest() {
        settle();
        // A new scene takes a few frames to come to rest.
        driver_.advance(1);
        // What only the caches hold comes and goes with the order in which pictures were last used.
        engine::SpriteFrame::dropUnused();
        engine::Texture::dropUnused();
        return engine::Object::liveCount();
    }

    void press(std::string_view name) {
        driver_.tap(name);
        settle();
    }

    void back() {
        driver_.back();
        settle();
    }

    /// The city, the map, a battle report from the map's mail, the clan house's window, the city's mail.
    size_t tripAround() {
        press("mapButton");
        driver_.waitUntil([] {
            const MapView* map = MapView::current();
            return map && map->isRunning() && map->getObjectLayer() != nullptr;
        });
        settle();
        press("postButton");
        driver_.wait("PostView");
        press("AdvancedWindow/Battles");
        press("openFight");
        driver_.wait("ArmyResultAnimationView");
        driver_.advance(1);
        press("ArmyResultAnimationView/closeButton");
        if (driver_.shows("PostView")) {
            back();
        }
        press("cityButton");
        awaitCity();

        CityView& city = *CityView::current();
        CityBuildingView& house =
            *Client::sharedInstance()->getCurCity()->getBuildingByID(kClanHouse)->getBuildingView();
        city.getZoomedLayer()->fastLookTo(house.position());
        driver_.advance(0.4f);
        driver_.tap(house.toWorld({0, 20}));
        driver_.advance(0.4f);
        press("BuildingContextMenu/Clan");
        driver_.wait("ClanView");
        if (driver_.shows("buttonHelpClose")) {
            press("buttonHelpClose");
        }
        back();
        EXPECT_FALSE(driver_.shows("ClanView"));

        press("postButton");
        driver_.wait("PostView");
        back();
        EXPECT_TRUE(cityTakesTouches()) << driver_.dump();
        return liveAtRest();
    }
};

TEST_F(LiveObjects, TwentyReloginsLeaveNoneBehind) {
    enterCity();
    outlastTheMusicsFades();
    const auto afterRelogin = [&] {
        dropAndAwaitCity();
        return liveAtRest();
    };
    const size_t afterFirst = afterRelogin();
    for (int relogin = 2; relogin <= kRounds; ++relogin) {
        ASSERT_EQ(afterRelogin(), afterFirst) << "after relogin " << relogin;
    }
}

TEST_F(LiveObjects, FiftyTripsThroughTheMapAReportTheClanAndTheMailLeaveNoneBehind) {
    enterCity();
    outlastTheMusicsFades();
    // Each period of the fortresses' war marks their notice new, and the owl rings for it with a ribbon: the trips
    // begin with it new, so that a period that begins during them, the sooner as a slow server draws them out, changes
    // nothing.
    const auto fortressNoticeIsNew = [] {
        const GameNotification* notice =
            Client::sharedInstance()->getGameNotificationCenter()->getNotification(NT_MORWICK_TIME);
        return notice && notice->isNew();
    };
    for (float waited = 0; waited < kFortressPeriodSeconds && !fortressNoticeIsNew(); waited += kLeapSeconds) {
        driver_.leap(kLeapSeconds);
    }
    ASSERT_TRUE(fortressNoticeIsNew()) << "a new period of the fortresses' war";
    settle();
    std::vector<size_t> counts{tripAround()};
    for (int trip = 2; trip <= kTrips; ++trip) {
        counts.push_back(tripAround());
        ASSERT_EQ(counts.back(), counts.front()) << "after trip " << trip;
    }
    std::cout << "Live objects after each trip: " << StringUtils::join(counts, " ") << std::endl;
}

}  // namespace
