/*
 * Checks the world map as a logged-in client receives it: what stands in a jar, which jars exist,
 * where a city may move, and the background pictures fetched over HTTP. The fixture logs in first.
 * After that, jar() runs a game command, settles the connection and hands back the collected
 * reply, while download() fetches a gzipped VersionData and parses it. Positions inside a jar are
 * turned into world cells, so that locations, city points and the sandbox's own rules can be
 * compared as plain pairs.
 */
#include <cmath>
#include <set>

#include <gmock/gmock.h>
#include <google/protobuf/io/gzip_stream.h>
#include <google/protobuf/io/zero_copy_stream_impl_lite.h>
#include <httplib.h>

#include "map_command.pb.h"

#include "logic/command/MapCommands.h"
#include "logic/rules/StaticData.h"
#include "sandbox/features/Map.h"
#include "sandbox/features/People.h"
#include "support/OnlineTest.h"

namespace {

using sandbox::isOpenCell;
using sandbox::kCellPixels;
using sandbox::kJarCells;
using testing::IsEmpty;
using Cell = std::pair<int, int>;

constexpr int kJarPixels = kJarCells * kCellPixels;
constexpr Cell kHome{15, 15};

// Collects the jar replies that reach the listener. Messages of another type leave the list alone,
// so its size tells how many jar answers came.
struct JarReplies : Router::RouterListener {
    void onMessageRecived(int, const GameServer::rttiMsg& envelope) override {
        if (const auto* reply = envelope.as<proto::GetJarData_out>()) {
            replies.push_back(*reply);
        }
    }
    std::vector<proto::GetJarData_out> replies;
};

// Joins the jar and the cell inside it into one world cell. The tests take jar 1 to begin at cell
// 10, so zonex 1 with inzonex 5 gives 1 * 10 + 5 = 15, the home column.
Cell cellOf(const cm::Location& location) {
    return {location.zonex() * kJarCells + location.inzonex(), location.zoney() * kJarCells + location.inzoney()};
}

/// The world map as the sandbox serves it: jars over the game connection, backgrounds over HTTP.
class MapTest : public OnlineTest {
protected:
    MapTest() { logIn(); }

    // Asks for one jar and waits for its answer. Exactly one reply is expected, for refused jars
    // too; when none came, the check fails and an empty message is returned, because front() must
    // not be called on an empty vector.
    proto::GetJarData_out jar(int x, int y) {
        const auto listener = engine::makeRef<JarReplies>();
        gameCommand::GetJarData::create(x, y, listener)->execute(false);
        // The reply is delivered while the connection settles, so the listener may be read only
        // after this.
        settle();
        EXPECT_EQ(listener->replies.size(), 1u);
        return listener->replies.empty() ? proto::GetJarData_out() : listener->replies.front();
    }

    httplib::Result get(const std::string& path) { return httplib::Client(server().baseUrl()).Get(path); }

    // Fetches a file and unpacks it. The checks are EXPECT because gtest's ASSERT macros work only
    // in functions that return void; a failed download therefore gives an empty message and the
    // test goes on.
    go::VersionData download(const std::string& path) {
        const auto reply = get(path);
        go::VersionData file;
        EXPECT_TRUE(reply && reply->status == 200) << path;
        if (reply) {
            // The stream reads straight from the reply's body without copying it, so the reply has
            // to outlive both streams.
            google::protobuf::io::ArrayInputStream bytes(reply->body.data(), static_cast<int>(reply->body.size()));
            google::protobuf::io::GzipInputStream inflated(&bytes);
            EXPECT_TRUE(file.ParseFromZeroCopyStream(&inflated)) << path;
        }
        return file;
    }

    static const StaticData& data() { return StaticData::current(); }
};

TEST_F(MapTest, TheHomeJarHoldsTheCityCampsTheCaveAndAnInvaderOnOpenCells) {
    const proto::GetJarData_out home = jar(1, 1);
    ASSERT_EQ(home.code(), cm::OK);
    EXPECT_EQ(home.zonejar().tmxdataid(), home.tmxdataid());
    const auto* zone = StaticData::find(data().getZoneMap(), home.zonejar().zoneid());
    ASSERT_TRUE(zone);
    EXPECT_EQ(zone->startprice(), 10);
    EXPECT_LE(zone->minlevel(), 3);
    EXPECT_FALSE(home.zonejar().tileresourcename().empty());

    std::set<Cell> standing;
    int heldCamps = 0;
    std::set<cm::TargetType> kinds;
    std::set<Cell> cities;
    // Points into the reply's own list, so it stays valid as long as that message is neither
    // changed nor destroyed.
    const cm::Location* city = nullptr;
    for (const cm::Location& location : home.locations()) {
        SCOPED_TRACE(location.ShortDebugString());
        const auto [cx, cy] = cellOf(location);
        EXPECT_EQ(location.id(), sandbox::cellId(cx, cy));
        EXPECT_EQ(std::pair(location.zonex(), location.zoney()), std::pair(1, 1));
        EXPECT_EQ(std::pair(location.xpx(), location.ypx()),
                  std::pair(location.inzonex() * kCellPixels + 200, location.inzoney() * kCellPixels + 200));
        EXPECT_TRUE(isOpenCell(cx, cy));
        // insert() reports false for a cell that is already in the set, so two things on one cell
        // fail here.
        EXPECT_TRUE(standing.insert({cx, cy}).second);
        kinds.insert(location.targettype());
        if (location.targettype() == cm::TT_CITY) {
            cities.insert({cx, cy});
            // Only the city of user 7 is remembered; another city leaves the pointer as it was.
            city = location.sud_().id() == 7 ? &location : city;
            // The checks below look up a camp type, which applies to the other kinds of location
            // and not to cities.
            continue;
        }
        const auto* camp = StaticData::find(data().getCampTypeMap(), location.citytypeid());
        ASSERT_TRUE(camp);
        // Adds one for a camp whose holder has both an id and a nickname. The whole jar must come
        // to exactly one.
        heldCamps += location.sud_().id() > 0 && !location.sud_().nickname().empty();
        // A camp is drawn from its draw data, or shows a picture of its own.
        EXPECT_TRUE(!camp->baseresourcename().empty() ||
                    StaticData::find(data().getCampDrawMap(), camp->campdrawdataid()));
        EXPECT_NE(data().getLocString(camp->title2id()), "");
        if (location.targettype() == cm::TT_CAVE) {
            EXPECT_TRUE(StaticData::find(data().getCaveTypeMap(), camp->cavetypeid()));
        }
    }
    ASSERT_TRUE(city);
    EXPECT_EQ(cellOf(*city), kHome);
    EXPECT_TRUE(kinds.contains(cm::TT_EXT) && kinds.contains(cm::TT_CAVE));
    EXPECT_EQ(heldCamps, 1);

    ASSERT_EQ(home.invaders_size(), 1);
    const auto& invader = home.invaders(0);
    EXPECT_GT(invader.next_level_timestamp(), kStartTimeMs);
    EXPECT_EQ(invader.tower_location_().displayx() % kCellPixels, 200);
    // The invader's position counts pixels from the jar's corner, and jar 1 begins at cell 10. A
    // displayx of 5 * kCellPixels + 200 gives 10 + 5 = 15.
    EXPECT_FALSE(standing.contains({10 + invader.tower_location_().displayx() / kCellPixels,
                                    10 + invader.tower_location_().displayy() / kCellPixels}));

    // Places to stand: the cities' own, and free ones, but never a camp's.
    int free = 0;
    bool cityHasPoint = false;
    for (const go::CityPoint& point : home.zonejar().cities()) {
        const Cell cell{10 + point.point().x() / kCellPixels, 10 + point.point().y() / kCellPixels};
        EXPECT_EQ(point.point().x() % kCellPixels, 200);
        EXPECT_TRUE(isOpenCell(cell.first, cell.second));
        cityHasPoint |= cell == kHome;
        // Counts the points where nothing stands; an occupied point passes the next check only if
        // a city stands there.
        free += !standing.contains(cell);
        EXPECT_TRUE(!standing.contains(cell) || cities.contains(cell)) << point.ShortDebugString();
    }
    EXPECT_TRUE(cityHasPoint);
    EXPECT_GT(free, 5);

    // Asking twice must give the same jar, byte for byte. The indata field is cleared on both
    // sides to keep it out of the comparison, and the partial form serializes without insisting on
    // required fields.
    proto::GetJarData_out again = jar(1, 1);
    again.clear_indata();
    proto::GetJarData_out first = home;
    first.clear_indata();
    EXPECT_EQ(again.SerializePartialAsString(), first.SerializePartialAsString());
}

TEST_F(MapTest, EveryJarOfTheWorldIsServedAndNeighboursLookDifferent) {
    for (const auto& [x, y] : {Cell{0, 0}, Cell{999, 999}, Cell{6, 2}, Cell{2, 7}, Cell{431, 77}}) {
        // Names the jar in a failure message: jar 431, 77 shows as 431077.
        SCOPED_TRACE(x * 1000 + y);
        const proto::GetJarData_out reply = jar(x, y);
        ASSERT_EQ(reply.code(), cm::OK);
        ASSERT_TRUE(StaticData::find(data().getZoneMap(), reply.zonejar().zoneid()));
        // The neighbour is chosen so that it stays inside the world: 0 is compared with 1, but 999
        // with 998, since 1000 is refused below.
        EXPECT_NE(reply.tmxdataid(), jar(x + (x < 999 ? 1 : -1), y).tmxdataid());
        EXPECT_NE(reply.tmxdataid(), jar(x, y + (y < 999 ? 1 : -1)).tmxdataid());
        for (const cm::Location& location : reply.locations()) {
            EXPECT_EQ(cellOf(location).first / kJarCells, x);
            EXPECT_TRUE(isOpenCell(cellOf(location).first, cellOf(location).second));
        }
    }
    // One step past either edge is answered with an error code rather than with silence, as jar()
    // still expects a reply.
    for (const auto& [x, y] : {Cell{1000, 3}, Cell{-1, 0}, Cell{5, 1000}}) {
        EXPECT_EQ(jar(x, y).code(), cm::WRONG_TARGET_LOCATION) << x << ' ' << y;
    }
}

// Compares two views of the same rule: the points a jar reply shows, less the occupied ones, and
// the cells for which isFreeCityPoint() says yes. Both sets must match exactly, so a place missing
// on either side fails.
TEST_F(MapTest, ACityMayMoveOnlyWhereTheJarShowsAFreePlace) {
    for (const auto& [x, y] : {Cell{1, 1}, Cell{4, 2}, Cell{7, 3}}) {
        const proto::GetJarData_out reply = jar(x, y);
        std::set<Cell> shown;
        for (const go::CityPoint& point : reply.zonejar().cities()) {
            shown.insert(
                {x * kJarCells + point.point().x() / kCellPixels, y * kJarCells + point.point().y() / kCellPixels});
        }
        for (const cm::Location& location : reply.locations()) {
            // Takes away the cells where something stands. Erasing a cell that was not shown does
            // nothing.
            shown.erase(cellOf(location));
        }
        // Two empty sets would compare equal and prove nothing.
        ASSERT_FALSE(shown.empty());
        std::set<Cell> free;
        // The init-captures make ordinary copies of x and y, because capturing a structured
        // binding directly is not accepted by every compiler.
        server().with([&, x = x, y = y](sandbox::Realm& realm) {
            for (int cx = x * kJarCells; cx < (x + 1) * kJarCells; ++cx) {
                for (int cy = y * kJarCells; cy < (y + 1) * kJarCells; ++cy) {
                    if (sandbox::isFreeCityPoint(realm, cx, cy)) {
                        free.insert({cx, cy});
                    }
                }
            }
        });
        EXPECT_EQ(free, shown) << x << ' ' << y;
    }
}

TEST_F(MapTest, ACapturableCampWithoutOwnerStandsThreeJarsFromHome) {
    const proto::GetJarData_out east = jar(4, 1);
    const cm::Location* found = nullptr;
    for (const cm::Location& location : east.locations()) {
        const auto [cx, cy] = cellOf(location);
        // An exact comparison works here, as the only cell of this jar at distance 30 lies
        // straight east: (45, 15) gives hypot(30, 0) = 30. The jar's columns are 25 to 34 away and
        // its rows at most 5, which leaves no other whole-number solution.
        if (std::hypot(cx - kHome.first, cy - kHome.second) == 30) {
            found = &location;
        }
    }
    ASSERT_TRUE(found);
    EXPECT_FALSE(found->has_sud_());
    const auto* camp = StaticData::find(data().getCampTypeMap(), found->citytypeid());
    ASSERT_TRUE(camp);
    EXPECT_TRUE(camp->canbecaptured());
}

TEST_F(MapTest, ABackgroundIsServedBesideTheStaticDataAndKeepsOpenCellsClear) {
    const std::int64_t id = jar(1, 1).tmxdataid();
    const go::VersionData file = download("/5/gdata/tmx." + std::to_string(id) + ".bin.gz");
    ASSERT_EQ(file.tmxdata_size(), 1);
    const go::TmxData& tmx = file.tmxdata(0);
    std::vector<const google::protobuf::FieldDescriptor*> sections;
    // ListFields() returns only the fields that are set, so a size of one means that the file
    // carries the background and nothing else.
    file.GetReflection()->ListFields(file, &sections);
    EXPECT_EQ(sections.size(), 1u);
    EXPECT_EQ(tmx.id(), id);
    EXPECT_EQ(tmx.origwidth(), kJarPixels);
    EXPECT_EQ(tmx.origheight(), kJarPixels);

    std::set<std::string> names;
    for (const go::Layer& layer : tmx.layers()) {
        SCOPED_TRACE(layer.ShortDebugString());
        ASSERT_TRUE(layer.x() > 0 && layer.x() < kJarPixels && layer.y() > 0 && layer.y() < kJarPixels);
        const int column = layer.x() / kCellPixels;
        const int row = layer.y() / kCellPixels;
        // Distance from the middle of the cell, which lies 200 pixels from its corner. An offset
        // of 60 gives 140 and passes the limit below, while 61 gives 139 and fails. Both axes must
        // pass, so a picture has to sit towards a corner.
        const int fromCentreX = std::abs(layer.x() % kCellPixels - 200);
        const int fromCentreY = std::abs(layer.y() % kCellPixels - 200);
        // Open cells keep their middle clear, and hold only small plants and lone trees, or flat ground.
        if (isOpenCell(column, row) && layer.name().find("_patch_") == std::string::npos) {
            EXPECT_TRUE(fromCentreX >= 140 && fromCentreY >= 140);
            EXPECT_THAT(layer.name(), testing::ContainsRegex("_(plants|bush|tree)_"));
        }
        names.insert(layer.name());
    }
    EXPECT_GT(names.size(), 8u);

    // Holds the x and y of the city places, not their z, so the count below is of distinct
    // positions.
    std::set<Cell> depths;
    for (const go::Layer& place : tmx.citylayers()) {
        EXPECT_TRUE(isOpenCell(place.x() / kCellPixels, place.y() / kCellPixels));
        EXPECT_GT(place.z(), 1);
        depths.insert({place.x(), place.y()});
    }
    EXPECT_EQ(depths.size(), 80u);

    EXPECT_EQ(get("/5/gdata/tmx.99.bin.gz")->status, 404);
    EXPECT_THAT(download("/5/gdata/static.bin.gz").tmxdata(), IsEmpty());
}

}  // namespace
