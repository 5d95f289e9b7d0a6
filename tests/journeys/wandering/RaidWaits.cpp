#include <algorithm>
#include <optional>
#include <string>

#include "journeys/MapWays.h"
#include "journeys/wandering/Errands.h"
#include "logic/model/Client.h"
#include "logic/model/ProcessCenter.h"
#include "screens/city/CityView.h"
#include "screens/map/MapView.h"

namespace wandering {
namespace {

/// Of a hundred steps while a raid is on its way, so many wait for it to land.
constexpr int kRaidWaits = 100;
/// The longest that the player waits for a raid, in seconds; past it he goes on with the game.
constexpr int kLongestRaidWait = 900;
/// How long past the landing the player stays where he waited, at most, in seconds.
constexpr int kLongestLinger = 30;

/// Where the player is when the raid that he waits for lands, each in turn.
enum class Place { City, Map, Away };
constexpr const char* kPlaceNames[] = {"in the city", "on the map", "with the game ended"};

/// When the first of the raids that the game warned of lands, by the server's clock; none while none is on its way.
std::optional<int64_t> nextLanding() {
    const int64_t now = ProcessCenter::now();
    std::optional<int64_t> first;
    for (const auto& [fight, warning] : Client::sharedInstance()->getAttackNotifications()) {
        if (warning.fightTime > now && (!first || warning.fightTime < *first)) {
            first = warning.fightTime;
        }
    }
    return first;
}

}  // namespace

std::optional<Step> awaitARaid(WanderingPlayerJourney& player) {
    const std::optional<int64_t> lands = nextLanding();
    if (!lands || (!CityView::current() && !MapView::current()) || player.roll(100) >= kRaidWaits) {
        return std::nullopt;
    }
    const int64_t left = (*lands - ProcessCenter::now()) / 1000;
    const int seconds = static_cast<int>(std::min<int64_t>(left, kLongestRaidWait)) + 1 + player.roll(kLongestLinger);
    auto place = static_cast<Place>((player.GetParam() + player.raidsAwaited()) % std::size(kPlaceNames));
    // The map opens from the idle city, to which the back key brings the player from a window over it.
    if (place == Place::Map && !MapView::current() && !backToTheCity(player)) {
        place = CityView::current() ? Place::City : Place::Away;
    }
    if (place == Place::City && !CityView::current()) {
        place = Place::Map;
    }
    const char* where = kPlaceNames[static_cast<int>(place)];
    player.note("errand: wait " + std::to_string(seconds) + " s " + where + " for the raid that lands in " +
                std::to_string(left) + " s");
    player.awaited(where);
    switch (place) {
    case Place::City:
        player.lieStill(seconds);
        return Step::Pause;
    case Place::Map:
        if (!MapView::current()) {
            mapWays::openMap(player.game_);
        }
        player.lieStill(seconds);
        goHomeFromTheMap(player);
        return Step::Pause;
    case Place::Away:
        player.awayFor(seconds);
        return Step::Restart;
    }
    return std::nullopt;
}

}  // namespace wandering
