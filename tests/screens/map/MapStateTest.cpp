/*
 * Builds locations by hand and puts them straight into the client's jar, so state tests can run
 * without fetching and drawing a background. openMap comes first, as it logs in and creates the
 * map that `state` reads.
 */
#include "screens/map/MapStateTest.h"

#include "map_command.pb.h"

#include "logic/model/Client.h"
#include "logic/model/map/MapCell.h"
#include "logic/model/map/MapJar.h"
#include "ui/layout/LayoutHelper.h"

namespace mapTest {

// Puts the pixel at the middle of a 400 pixel cell: (15, 12) gives x 200 + 400 * 5 = 2200 and y
// 200 + 400 * 2 = 1000.
cm::Location place(int x, int y, cm::TargetType kind) {
    cm::Location location;
    location.set_id(cellId(x, y));
    location.set_targettype(kind);
    location.set_zonex(x / 10);
    location.set_zoney(y / 10);
    location.set_inzonex(x % 10);
    location.set_inzoney(y % 10);
    location.set_xpx(200 + 400 * (x % 10));
    location.set_ypx(200 + 400 * (y % 10));
    return location;
}

cm::Location city(int x, int y, int64_t owner, const std::string& nick) {
    cm::Location location = place(x, y, cm::TT_CITY);
    location.set_nick(nick);
    location.set_citytypeid(1);
    location.mutable_sud_()->set_id(owner);
    location.mutable_sud_()->set_nickname(nick);
    location.mutable_sud_()->set_thlevel(6);
    return location;
}

cm::Location camp(int x, int y, int64_t campType) {
    cm::Location location = place(x, y, cm::TT_EXT);
    location.set_citytypeid(campType);
    return location;
}

}  // namespace mapTest

void MapStateTest::openMap() {
    logIn();
    map_ = loadLayout<MapView>("screenMap");
    show(map_);
    driver_.advance(0.1f);
}

// The reply is always for jar (1, 1), so locations belong in cells 10 to 19 on both axes.
void MapStateTest::setJar(const std::vector<cm::Location>& locations) {
    proto::GetJarData_out reply;
    reply.set_code(cm::OK);
    reply.mutable_indata()->set_x(1);
    reply.mutable_indata()->set_y(1);
    for (const cm::Location& location : locations) {
        *reply.add_locations() = location;
    }
    Client::sharedInstance()->getMapJar()->init(reply);
}
