/*
 * Checks the sandbox's made-up population: its people, their clans, and the cities they hold on
 * the map. Each test of the main fixture has its own server with a stopped clock and a raw client
 * that is already logged in. Some checks read the server's realm directly through with(), others
 * send requests and look at the answers, so both the stored data and what is served are covered.
 * The last test goes through the real game client and its own lookup lists instead.
 */
#include <map>
#include <set>

#include <gmock/gmock.h>
#include <httplib.h>

#include "guild_command.pb.h"

#include "logic/model/Client.h"
#include "logic/model/lookup/GuildList.h"
#include "logic/model/lookup/NickList.h"
#include "sandbox/Peer.h"
#include "sandbox/features/Map.h"
#include "sandbox/features/People.h"
#include "support/OnlineTest.h"

namespace sandbox {
namespace {

using namespace std::chrono_literals;
using testing::ElementsAre;
using testing::Property;
using Cell = std::pair<int, int>;

// The server's clock stands at this time until a test advances it, so shield times can be compared
// exactly.
constexpr std::int64_t kStartMs = 1'700'000'000'000;
constexpr std::int64_t kPlayerId = 7;
constexpr Cell kHome{15, 15};

Cell cellOf(const cm::Location& location) {
    return {location.zonex() * kJarCells + location.inzonex(), location.zoney() * kJarCells + location.inzoney()};
}

/// The world's people and clans, as the sandbox keeps them and as a client asks for them.
class PeopleTest : public testing::Test {
protected:
    PeopleTest() { game.logIn(); }

    // Reads the cities from the realm itself, without a request. The result is copied out, so it
    // can be used after with() returns.
    std::vector<cm::Location> cities(int jarX, int jarY) {
        std::vector<cm::Location> found;
        server.with([&](Realm& realm) { found = citiesInJar(realm, jarX, jarY); });
        return found;
    }

    proto::GFind_out find(const std::string& text) {
        proto::GFind_in request;
        request.set_title(text);
        return game.ask<proto::GFind_out>(std::move(request));
    }

    // Must be declared before the client: members are built in this order, and the client connects
    // to the server's port while it is being built. On the way down the client closes first.
    Sandbox server{{.clock = stoppedAt(kStartMs)}};
    Peer game{server};
};

// Looks at the whole population at once: ids, nicknames and cells must be unique, avatars and
// ranks must exist in the world's data, and no member may belong to two clans.
TEST_F(PeopleTest, TheWorldsPeopleStandApartOnOpenCellsAndMostAreInOneOfFourClans) {
    cm::LocationList everybody;
    pb::guild::GuildList allClans;
    std::set<std::string> avatars;
    std::map<int, std::int64_t> rankEdges;
    // Copies everything that is needed out of the realm, so that the checks can run outside the
    // callback.
    server.with([&](Realm& realm) {
        everybody = people(realm);
        allClans = clans(realm);
        for (const auto& avatar : realm.world().data.defaultavatars()) {
            avatars.insert(avatar.avatarurl());
        }
        for (const auto& rank : realm.world().data.ranklevels()) {
            rankEdges[static_cast<int>(rank.id())] = rank.edge();
        }
    });
    ASSERT_GE(everybody.locations_size(), 30);
    ASSERT_LE(everybody.locations_size(), 40);

    std::set<std::int64_t> ids;
    std::set<std::string> nicknames;
    // Starts with the player's own cell, so that anyone placed there fails as a duplicate.
    std::set<Cell> taken{kHome};
    int nearHome = 0;
    int shielded = 0;
    for (const cm::Location& person : everybody.locations()) {
        const cm::ShortUserData& profile = person.sud_();
        SCOPED_TRACE(profile.nickname());
        EXPECT_TRUE(ids.insert(profile.id()).second);
        EXPECT_TRUE(nicknames.insert(profile.nickname()).second);
        EXPECT_TRUE(avatars.contains(profile.avatarurl()));
        EXPECT_TRUE(rankEdges.contains(profile.rank()));
        EXPECT_TRUE(profile.thlevel() >= 1 && profile.thlevel() <= 10);

        const Cell cell = cellOf(person);
        EXPECT_TRUE(person.inzonex() < kJarCells && person.inzoney() < kJarCells);
        EXPECT_TRUE(isOpenCell(cell.first, cell.second));
        EXPECT_TRUE(taken.insert(cell).second);
        // Adds one for a person in the player's jar. Dividing by the jar's size gives the jar, so
        // cells 10 to 19 count as jar 1.
        nearHome += cell.first / kJarCells == 1 && cell.second / kJarCells == 1;
        shielded += person.has_cooldowntimesec();
    }
    EXPECT_TRUE(nearHome >= 6 && nearHome <= 10) << nearHome;
    EXPECT_EQ(shielded, 1);
    EXPECT_TRUE(taken.contains({7, 5}));

    ASSERT_EQ(allClans.guilds_size(), 4);
    std::set<std::int64_t> members;
    for (const pb::guild::Guild& clan : allClans.guilds()) {
        SCOPED_TRACE(clan.realtitle());
        EXPECT_FALSE(clan.title().empty() || clan.realtitle().empty() || clan.guildicon_().zs().empty());
        // The head of a clan comes first in its list of members.
        EXPECT_EQ(clan.members_(0).role(), pb::guild::HEAD);
        for (const pb::guild::GuildMember& member : clan.members_()) {
            // The player belongs to the Iron Wolves, so that a new player has a clan to talk to.
            EXPECT_TRUE(ids.contains(member.id()) || (member.id() == 7 && clan.id() == 11)) << member.id();
            EXPECT_TRUE(members.insert(member.id()).second) << member.id();
        }
    }
    // More than half of the people but not all: with 35 people, 35 / 2 is 17, so 18 to 34 members
    // pass.
    EXPECT_GT(members.size(), ids.size() / 2);
    EXPECT_LT(members.size(), ids.size());
}

TEST_F(PeopleTest, ProfilesNicknamesAndIdsAreLookedUpWithAvatarsAndClans) {
    proto::GetSUDbyIds_in profiles;
    // The id 999 belongs to nobody. It is left out of the answer without an error, and the others
    // keep the order of the request, so the third profile is that of 105, who has no clan.
    for (const std::int64_t id : {std::int64_t{101}, kPlayerId, std::int64_t{999}, std::int64_t{105}}) {
        profiles.add_ids(id);
    }
    const auto found = game.ask<proto::GetSUDbyIds_out>(std::move(profiles));
    ASSERT_EQ(found.suds_size(), 3);
    const cm::ShortUserData& brannoch = found.suds(0);
    EXPECT_EQ(brannoch.nickname(), "Brannoch");
    EXPECT_EQ(brannoch.guildid(), 11);
    EXPECT_EQ(brannoch.guildname(), "Iron Wolves");
    EXPECT_EQ(found.suds(1).id(), kPlayerId);
    EXPECT_FALSE(found.suds(2).has_guildid());
    // The avatar's address is complete, but the HTTP client already knows the host and wants only
    // the path, so the server's base address is cut off the front.
    const auto avatar = httplib::Client(server.baseUrl()).Get(brannoch.avatarurl().substr(server.baseUrl().size()));
    ASSERT_TRUE(avatar);
    EXPECT_EQ(avatar->status, 200);

    proto::IdToNic_in nicknames;
    nicknames.add_ids(104);
    const auto named = game.ask<proto::IdToNic_out>(std::move(nicknames));
    ASSERT_EQ(named.userinfo_size(), 1);
    EXPECT_EQ(named.userinfo(0).nick(), "Ярослава");
    EXPECT_EQ(named.userinfo(0).guildid(), 13);

    proto::NicToId_in ids;
    ids.add_nicks("Odo Bold");
    ids.add_nicks("Wanderer");
    // The answers follow the order of the nicknames asked for. "Wanderer" is the player's own.
    EXPECT_THAT(game.ask<proto::NicToId_out>(std::move(ids)).ids(), ElementsAre(105, kPlayerId));
    proto::NicToId_in nobody;
    nobody.add_nicks("Nobody");
    // When no nickname is known, the reply carries an error code, unlike the profile request
    // above, which just skips an unknown id.
    EXPECT_EQ(game.ask<proto::NicToId_out>(std::move(nobody)).code(), cm::NOTFIND);
}

// A search by id answers with one clan in guilds, and a search by name with a list in glist. An
// unknown id gives an error code, while an unknown name gives an empty list.
TEST_F(PeopleTest, ClansAreFoundByIdAndByNameWithTheirMembers) {
    proto::GFind_in byId;
    byId.set_id(11);
    const auto wolves = game.ask<proto::GFind_out>(std::move(byId));
    ASSERT_EQ(wolves.code(), cm::OK);
    const pb::guild::Guild& clan = wolves.guilds();
    EXPECT_EQ(clan.realtitle(), "Iron Wolves");
    EXPECT_EQ(clan.headuserid(), 108);
    // The count and the strength are stored on the clan apart from its members, so both are
    // checked against the list itself.
    EXPECT_EQ(clan.memscount_(), clan.members__size());
    std::int64_t strength = 0;
    for (const pb::guild::GuildMember& member : clan.members_()) {
        EXPECT_EQ(member.guildid(), 11);
        EXPECT_EQ(member.sud_().id(), member.id());
        EXPECT_EQ(member.sud_().guildid(), 11);
        strength += member.sud_().strength();
    }
    EXPECT_EQ(clan.strength(), strength);
    EXPECT_EQ(clan.members_(1).sud_().nickname(), "Brannoch");

    proto::GFind_in unknown;
    unknown.set_id(99);
    EXPECT_EQ(game.ask<proto::GFind_out>(std::move(unknown)).code(), cm::GUILDNOTFIND);

    const auto titles = [](const proto::GFind_out& reply) {
        std::vector<std::string> found;
        for (const auto& clan : reply.glist()) {
            found.push_back(clan.realtitle());
        }
        return found;
    };
    EXPECT_THAT(titles(find("dawn")), ElementsAre("Order of the Dawn"));
    EXPECT_THAT(titles(find("Ветер")), ElementsAre("Северный Ветер"));
    // The search ignores case and matches parts of words: "OR" finds "Order". The second title has
    // no Latin letters, so its match must come from something other than realtitle.
    EXPECT_THAT(titles(find("OR")), ElementsAre("Order of the Dawn", "Северный Ветер"));
    EXPECT_THAT(titles(find("guild of none")), testing::IsEmpty());
}

TEST_F(PeopleTest, AJarShowsTheCitiesThatStandInItAsTheMapDrawsThem) {
    const auto home = cities(1, 1);
    // The population test asks for at least six people in this jar; the player's own city makes
    // seven.
    ASSERT_GE(home.size(), 7u);
    int shielded = 0;
    std::set<std::int64_t> clans;
    const cm::Location* own = nullptr;
    for (const cm::Location& city : home) {
        SCOPED_TRACE(city.nick());
        const auto [cx, cy] = cellOf(city);
        EXPECT_EQ(city.id(), sandbox::cellId(cx, cy));
        EXPECT_EQ(std::pair(city.zonex(), city.zoney()), std::pair(1, 1));
        EXPECT_EQ(std::pair(city.xpx(), city.ypx()),
                  std::pair(city.inzonex() * kCellPixels + 200, city.inzoney() * kCellPixels + 200));
        EXPECT_EQ(city.targettype(), cm::TT_CITY);
        EXPECT_EQ(city.userid(), city.sud_().id());
        EXPECT_EQ(city.nick(), city.sud_().nickname());
        EXPECT_EQ(city.level(), city.sud_().thlevel());
        EXPECT_EQ(city.citytypeid(), 1);
        EXPECT_THAT(city.sud_().avatarurl(), testing::StartsWith(server.baseUrl() + "/gdata/defavas/avatar_"));
        EXPECT_EQ(city.guildid(), city.sud_().guildid());
        // cooldowntill is a point in time, not a duration, so a shield counts only while it lies
        // after the stopped clock.
        shielded += city.cooldowntill() > kStartMs;
        if (city.has_guildid()) {
            clans.insert(city.guildid());
        }
        // Points into the vector above, which must not grow or go away while the pointer is in
        // use.
        own = city.userid() == kPlayerId ? &city : own;
    }
    ASSERT_TRUE(own);
    EXPECT_EQ(cellOf(*own), kHome);
    EXPECT_EQ(own->level(), 3);
    EXPECT_EQ(shielded, 1);
    EXPECT_GE(clans.size(), 2u);

    const auto stranger = cities(0, 0);
    // The same cell is required to be taken in the population test; here it must also belong to
    // the expected nickname.
    EXPECT_THAT(stranger, testing::Contains(testing::AllOf(Property(&cm::Location::id, sandbox::cellId(7, 5)),
                                                           Property(&cm::Location::nick, "Grimwald"))));
    EXPECT_TRUE(cities(500, 500).empty());
}

// Walks the clock up to the last millisecond of a shield and then onto its end. With a shield of
// 1000 ms, the end stays at start + 1000 when the clock shows start + 999, and becomes start +
// 2000 once it shows start + 1000.
TEST_F(PeopleTest, AShieldThatRunsOutIsRaisedAgain) {
    const auto shieldIn = [&](int jarX, int jarY) {
        for (const cm::Location& city : cities(jarX, jarY)) {
            if (city.has_cooldowntill()) {
                return city.cooldowntill();
            }
        }
        // Zero means that no city in the jar has a shield, which fails the first check after this.
        return std::int64_t{0};
    };
    const std::int64_t first = shieldIn(1, 1);
    EXPECT_GT(first, kStartMs);
    // Leaves the clock one millisecond before the end, since it started at kStartMs.
    server.advance(std::chrono::milliseconds(first - kStartMs - 1));
    EXPECT_EQ(shieldIn(1, 1), first);
    server.advance(1ms);
    // The new shield lasts as long as the first and is counted from the moment that one ended.
    EXPECT_EQ(shieldIn(1, 1), first + (first - kStartMs));
}

/// The client's lookups, which the map's labels use for the owners' clans.
class PeopleLookupTest : public OnlineTest {};

TEST_F(PeopleLookupTest, TheClientLearnsClanNamesAndNicknamesFromTheSandbox) {
    logIn();
    Client& client = *Client::sharedInstance();
    std::vector<std::string> clans;
    for (const std::int64_t id : {11, 13}) {
        // The callback writes to a local variable, so the results are read only after settle() has
        // let the answers come in.
        client.getGuildList()->getGuild(id, [&](const pb::guild::Guild& clan) { clans.push_back(clan.realtitle()); });
    }
    std::string nickname;
    client.getNickList()->getNick(120, [&](const go::UserInfo& user) { nickname = user.nick(); });
    settle();
    // The order in which the two clans are reported is left open.
    EXPECT_THAT(clans, testing::UnorderedElementsAre("Iron Wolves", "Северный Ветер"));
    EXPECT_EQ(nickname, "Снежана");
}

}  // namespace
}  // namespace sandbox
