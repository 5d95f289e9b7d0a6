/*
 * Drives a sandbox server through a logged-in peer to check how a city moves, either to a chosen
 * cell or to a random one. A request goes out through the peer, and its effect is then read twice:
 * from the reply and from the realm itself, which the server hands to a lambda. The jar data
 * supplies the free cells that serve as targets, so the tests don't fix those cells by number. The
 * clock stands still until a test advances it, which lets cooldowns and raids be checked to the
 * second. Refusals are checked by comparing a snapshot of the realm taken before with one taken
 * after.
 */
#include <functional>
#include <set>

#include <gmock/gmock.h>

#include "map_command.pb.h"

#include "sandbox/Peer.h"
#include "sandbox/features/Armies.h"
#include "sandbox/features/Map.h"
#include "sandbox/features/People.h"

namespace sandbox {
namespace {

using Cell = std::pair<int, int>;

constexpr std::int64_t kStartMs = 1'700'000'000'000;
constexpr std::int64_t kPlayerId = 7;
constexpr int kCityId = 0;
constexpr Cell kHome{15, 15};
constexpr Cell kNeighbour{12, 11};  // Brannoch's city
constexpr Cell kClosed{14, 10};
constexpr int kTeleportItem = 50;
constexpr int kWildPortal = 61;  // the player's item that teleports to a place of chance
// The same number as kWildPortal, but this one is an id among the glory rewards, while the other
// is an id among the player's items.
constexpr std::int64_t kGloryReward = 61;
/// Shorter than the time between two echoes, which would come before a reply.
constexpr int kGloryRestSeconds = 60;

// A location holds the jar's coordinates and the place inside that jar, so the map cell is jar *
// kJarCells + place. Jar 1 and place 2 give kJarCells + 2.
Cell cellOf(const cm::Location& location) {
    return {location.zonex() * kJarCells + location.inzonex(), location.zoney() * kJarCells + location.inzoney()};
}

/// A jar's free places for a city, as a client finds them in the jar's data.
std::vector<Cell> freePoints(const proto::GetJarData_out& jar) {
    // Holds the map cell of each location listed in the jar, in the same coordinates as the city
    // points below, so that the two can be compared.
    std::set<Cell> standing;
    for (const cm::Location& location : jar.locations()) {
        standing.insert(cellOf(location));
    }
    std::vector<Cell> free;
    for (const go::CityPoint& point : jar.zonejar().cities()) {
        // City points are given in pixels from the jar's corner. The integer division drops the
        // rest within a cell before the jar's own offset is added.
        const Cell cell{jar.indata().x() * kJarCells + point.point().x() / kCellPixels,
                        jar.indata().y() * kJarCells + point.point().y() / kCellPixels};
        if (!standing.contains(cell)) {
            free.push_back(cell);
        }
    }
    // The order is that of the jar's city points, so front(), back() and an index name the same
    // cell as long as the jar doesn't change.
    return free;
}

/// Three teleports before, one teleport item, and glory enough for the glory reward that teleports.
void arrange(Realm& realm) {
    // The price depends on this counter. With three teleports before and a start price of 10, the
    // tests expect 80 diamonds.
    realm.country().mutable_teleportdata()->set_nonrandomteleportcounter(3);
    // An item leads to its effect in two steps: item 50 names type 990, and type 990 names command
    // 90, whose commandid is the teleport. If one link is broken, the item no longer counts as a
    // teleport item.
    auto& command = *realm.world().data.add_itemcommands();
    command.set_id(90);
    command.set_commandid(go::ICI_TELEPORT);
    auto& type = *realm.world().data.add_itemtypes();
    type.set_id(990);
    type.set_itemcommandid(command.id());
    auto& item = *realm.user().add_items();
    item.set_id(kTeleportItem);
    item.set_itemtypeid(type.id());
    item.set_count(1);
    // The rewards that came with the world are removed first, so the one added here is the sole
    // glory reward and its minimum and cooldown are the ones the tests know.
    realm.world().data.clear_gloryrewards();
    auto& reward = *realm.world().data.add_gloryrewards();
    reward.set_id(kGloryReward);
    reward.set_type(go::GRT_TELEPORT);
    reward.set_minglory(100);
    reward.set_colldowntimesec(kGloryRestSeconds);
    // 150 lies above the reward's minimum of 100, so the first use passes.
    realm.record<go::GloryHall>("gloryHall").set_gloryvalue(150);
}

/// The chosen teleport of the home jar's zone, whose start price is 10, after three teleports before.
class TeleportTest : public testing::Test {
protected:
    TeleportTest() {
        game.logIn();
        server.with(arrange);
    }

    proto::GetJarData_out jar(int x, int y) {
        proto::GetJarData_in request;
        request.set_x(x);
        request.set_y(y);
        return game.ask<proto::GetJarData_out>(std::move(request));
    }

    // With neither glory nor an item the teleport is paid in diamonds. An itemId that isn't given
    // leaves the field unset, rather than sending an item with id 0.
    proto::Teleport_out teleport(Cell cell, bool useGlory = false, std::optional<int> itemId = {}) {
        proto::Teleport_in request;
        request.set_cityid(kCityId);
        request.set_x(cell.first);
        request.set_y(cell.second);
        request.set_useglory(useGlory);
        if (itemId) {
            request.set_itemid(*itemId);
        }
        return game.ask<proto::Teleport_out>(std::move(request));
    }

    /// The player's diamonds, cell, teleport counter and items.
    std::tuple<std::int64_t, Cell, int, int> state() {
        // The tuple holds values, not references into the realm, so a snapshot stays as it was
        // when a later teleport changes the city.
        std::tuple<std::int64_t, Cell, int, int> now;
        server.with([&](Realm& realm) {
            now = {realm.user().diamonds(), Cell{realm.city().x(), realm.city().y()},
                   realm.country().teleportdata().nonrandomteleportcounter(), realm.user().items_size()};
        });
        return now;
    }

    // The peer is built on the server, so the server must be declared first: members are
    // constructed in this order and destroyed in reverse.
    Sandbox server{{.clock = stoppedAt(kStartMs)}};
    Peer game{server};
};

TEST_F(TeleportTest, APaidTeleportMovesTheCityToAFreePointOfItsJar) {
    const auto free = freePoints(jar(1, 1));
    ASSERT_FALSE(free.empty());
    const Cell target = free.back();
    const auto [diamonds, home, counter, items] = state();
    // Stops the test early if the city doesn't start at its known home cell, since the checks
    // below speak of a move.
    ASSERT_EQ(home, kHome);

    const auto reply = teleport(target);
    ASSERT_EQ(reply.code(), cm::OK);
    // The price is 80 diamonds, the counter goes from 3 to 4, and the number of items stays the
    // same because no item paid.
    EXPECT_EQ(state(), std::tuple(diamonds - 80, target, counter + 1, items));
    EXPECT_EQ(reply.update().user().diamonds(), diamonds - 80);
    ASSERT_EQ(reply.update().cities_size(), 1);
    EXPECT_EQ(reply.update().cities(0).city().x(), target.first);
    EXPECT_EQ(reply.update().cities(0).city().y(), target.second);
    EXPECT_EQ(reply.update().country().teleportdata().nonrandomteleportcounter(), 4);

    // Asks for the jar again, found by dividing the target cell by kJarCells, to see that the map
    // data shown to clients has moved along with the city.
    const auto there = jar(target.first / kJarCells, target.second / kJarCells);
    EXPECT_THAT(there.locations(),
                testing::Contains(testing::AllOf(
                    testing::Property(&cm::Location::userid, kPlayerId),
                    testing::Property(&cm::Location::id, sandbox::cellId(target.first, target.second)))));
    // The city itself now stands on the target, so the same request is refused the second time.
    EXPECT_EQ(teleport(target).code(), cm::WRONG_TARGET_LOCATION);
}

TEST_F(TeleportTest, AnItemOrTheGloryRewardPaysInsteadOfDiamonds) {
    const auto free = freePoints(jar(1, 1));
    // Three cells are needed: the item pays for the first, glory for the second, and the third is
    // for the repeated use of glory.
    ASSERT_GE(free.size(), 3u);
    const auto [diamonds, home, counter, items] = state();

    // An owned item with another command is refused like a lacking one. The state checked after
    // the next teleport shows one step of the counter, so this refusal left no trace.
    EXPECT_EQ(teleport(free[0], false, 1).code(), cm::LOW_ITEMS);  // a speed-up
    const auto byItem = teleport(free[0], false, kTeleportItem);
    ASSERT_EQ(byItem.code(), cm::OK);
    // The stack held one item, so paying with it removes the whole entry: the update says REMOVE
    // and the player's item list is one shorter.
    ASSERT_EQ(byItem.update().items_size(), 1);
    EXPECT_EQ(byItem.update().items(0).type(), cm::REMOVE);
    EXPECT_EQ(state(), std::tuple(diamonds, free[0], counter + 1, items - 1));
    EXPECT_EQ(teleport(free[1], false, kTeleportItem).code(), cm::LOW_ITEMS);

    const auto byGlory = teleport(free[1], true);
    ASSERT_EQ(byGlory.code(), cm::OK);
    ASSERT_EQ(byGlory.gloryhall().gloryrewarddata_size(), 1);
    EXPECT_EQ(byGlory.gloryhall().gloryrewarddata(0).gloryrewardid(), kGloryReward);
    // The cooldown is kept in milliseconds: 1'700'000'000'000 + 60 * 1000 = 1'700'000'060'000.
    EXPECT_EQ(byGlory.gloryhall().gloryrewarddata(0).cooldowntill(), kStartMs + kGloryRestSeconds * 1000);
    EXPECT_EQ(state(), std::tuple(diamonds, free[1], counter + 2, items - 1));
    // The cooldown causes this refusal, not a lack of glory: the same request passes below after
    // nothing but time has gone by.
    EXPECT_EQ(teleport(free[2], true).code(), cm::LOW_GLORY);
    // One millisecond past the stored end of the cooldown, so the test doesn't depend on whether
    // the exact end already counts as over.
    server.advance(std::chrono::seconds(kGloryRestSeconds) + std::chrono::milliseconds(1));
    EXPECT_EQ(teleport(free[2], true).code(), cm::OK);
}

TEST_F(TeleportTest, RefusesAndChangesNothingWhenThePlaceThePriceOrTheCityForbidIt) {
    // This cell comes from the fixture's server but is used on the fresh ones below, which relies
    // on their starting with the same map.
    const Cell free = freePoints(jar(1, 1)).front();
    // One refusal: a name for the trace, a change to the realm that may be empty, the requested
    // cell and the expected code.
    struct Case {
        const char* what;
        std::function<void(Realm&)> arrange;
        Cell target;
        cm::ErrorCodes code;
    };
    // The first four cases have a bad target and need no change to the realm. The others aim at a
    // free cell, so that the changed realm alone causes the refusal. 79 diamonds is one short of
    // the price of 80. The hall is below a minimum of 4 and above a maximum of 2, so both level
    // cases rest on a hall of level 3.
    const Case cases[] = {
        {"a neighbour's city", {}, kNeighbour, cm::WRONG_TARGET_LOCATION},
        {"the city's own place", {}, kHome, cm::WRONG_TARGET_LOCATION},
        {"woods or water", {}, kClosed, cm::WRONG_TARGET_LOCATION},
        {"beyond the map", {}, {10'000, 5}, cm::WRONG_TARGET_LOCATION},
        {"below the price", [](Realm& realm) { realm.user().set_diamonds(79); }, free, cm::LOWDIAMONDS},
        {"a hall below the zone", [](Realm& realm) { realm.world().data.mutable_zones(0)->set_minlevel(4); }, free,
         cm::THLEVELERROR},
        {"a hall above the zone", [](Realm& realm) { realm.world().data.mutable_zones(0)->set_maxlevel(2); }, free,
         cm::THLEVELERROR},
        {"a zone that is not known", [](Realm& realm) { realm.world().data.clear_zones(); }, free,
         cm::WRONG_TARGET_LOCATION},
        {"an army away",
         [](Realm& realm) {
             auto& army = *realm.city().add_attackarmies();
             army.set_id(1);
             army.set_cityid(kCityId);
         },
         free, cm::ARMY_ON_THE_WAY},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.what);
        // A server of its own for each case, because the changes are lasting: a zone cleared for
        // one case would spoil the next.
        Sandbox fresh({.clock = stoppedAt(kStartMs)});
        Peer peer(fresh);
        peer.logIn();
        fresh.with(arrange);
        // Calling an empty std::function throws, so cases without a change are skipped here. The
        // change comes after the common setup, so it has the last word, as with the diamonds.
        if (each.arrange) {
            fresh.with(each.arrange);
        }
        std::tuple<std::int64_t, Cell, int> before, after;
        const auto record = [&](auto& into) {
            fresh.with([&](Realm& realm) {
                into = {realm.user().diamonds(), Cell{realm.city().x(), realm.city().y()},
                        realm.country().teleportdata().nonrandomteleportcounter()};
            });
        };
        record(before);
        proto::Teleport_in request;
        request.set_cityid(kCityId);
        request.set_x(each.target.first);
        request.set_y(each.target.second);
        EXPECT_EQ(peer.askPastPushes<proto::Teleport_out>(std::move(request)).code(), each.code);
        record(after);
        EXPECT_EQ(after, before);
    }

    // Here the target is free and the price can be paid, so the unknown city id is the reason for
    // the refusal.
    proto::Teleport_in elsewhere;
    elsewhere.set_cityid(5);
    elsewhere.set_x(free.first);
    elsewhere.set_y(free.second);
    EXPECT_EQ(game.ask<proto::Teleport_out>(std::move(elsewhere)).code(), cm::CB_CITYNOTFIND);
}

TEST_F(TeleportTest, ARandomTeleportLandsOnlyWhereACityMayStand) {
    // Puts the city at cell 4, 8, that is 12 - 8 and 11 - 3, so that the first try hits an
    // occupied cell.
    server.with([](Realm& realm) {
        // The first hop of the round leads from here onto Brannoch's city.
        realm.city().set_x(kNeighbour.first - 8);
        realm.city().set_y(kNeighbour.second - 3);
    });
    const auto reply = game.ask<proto::RandomTeleport_out>(proto::RandomTeleport_in());
    ASSERT_EQ(reply.code(), cm::OK);
    const auto [diamonds, cell, counter, items] = state();
    EXPECT_NE(cell, kNeighbour);
    // The landing is still in row 11, where the first hop leads, but not in column 12: the search
    // went on along x until it found a place.
    EXPECT_EQ(cell.second, kNeighbour.second);
    EXPECT_TRUE(isOpenCell(cell.first, cell.second));
}

TEST_F(TeleportTest, ARandomTeleportIsRefusedBeforeAnythingIsSpentWhileARaidIsOnItsWayOrAnArmyIsAway) {
    // Differs from state() in that it reads the counter of random teleports and the number of Wild
    // Portals left. A portal that is used up is gone from the items, so a null pointer counts as
    // 0.
    const auto randomState = [&] {
        std::tuple<std::int64_t, Cell, int, int> now;
        server.with([&](Realm& realm) {
            const go::Item* portal = findById(*realm.user().mutable_items(), kWildPortal);
            now = {realm.user().diamonds(), Cell{realm.city().x(), realm.city().y()},
                   realm.country().teleportdata().randomteleportcounter(), portal ? portal->count() : 0};
        });
        return now;
    };
    // The clock is moved on by many minutes in this test, so pushes may come before the reply, and
    // the request is sent with askPastPushes.
    const auto teleportAtRandom = [&](std::optional<int> itemId) {
        proto::RandomTeleport_in request;
        request.set_cityid(kCityId);
        if (itemId) {
            request.set_itemid(*itemId);
        }
        return game.askPastPushes<proto::RandomTeleport_out>(std::move(request)).code();
    };
    // Mirela raids half an hour after the world first meets her, and sets out two minutes before.
    server.advance(std::chrono::seconds(1680));
    ASSERT_TRUE(server.with([](Realm& realm) { return isUnderAttack(realm); }));
    const auto before = randomState();
    ASSERT_EQ(std::get<3>(before), 1) << "one Wild Portal";
    // Both ways of paying are tried during the raid, and the snapshot shows that neither the
    // portal nor diamonds were taken.
    for (const std::optional<int> item : {std::optional<int>(kWildPortal), std::optional<int>()}) {
        SCOPED_TRACE(item ? "with the Wild Portal" : "for diamonds");
        EXPECT_EQ(teleportAtRandom(item), cm::UNDER_ATTACK);
        EXPECT_EQ(randomState(), before);
    }

    // 1680 + 120 = 1800 seconds, the half hour at which the raid strikes. From then on it no
    // longer blocks a teleport.
    server.advance(std::chrono::seconds(120));
    ASSERT_FALSE(server.with([](Realm& realm) { return isUnderAttack(realm); })) << "she has struck";
    server.with([](Realm& realm) {
        pb::army::Army& army = *realm.city().add_attackarmies();
        army.set_id(1);
        army.set_cityid(kCityId);
    });
    // A new snapshot, since the strike lies between this point and the earlier one.
    const auto struck = randomState();
    EXPECT_EQ(teleportAtRandom(kWildPortal), cm::ARMY_ON_THE_WAY);
    EXPECT_EQ(randomState(), struck);

    // Takes away the army added above, which is the last in the list, so that nothing blocks the
    // teleport any more.
    server.with([](Realm& realm) { realm.city().mutable_attackarmies()->RemoveLast(); });
    ASSERT_EQ(teleportAtRandom(kWildPortal), cm::OK);
    const auto [diamonds, cell, counter, portals] = randomState();
    // The portal pays: diamonds stay, the random counter rises by one and no portal is left.
    EXPECT_EQ(std::tuple(diamonds, counter, portals), std::tuple(std::get<0>(struck), std::get<2>(struck) + 1, 0));
    EXPECT_NE(cell, std::get<1>(struck));
}

}  // namespace
}  // namespace sandbox
