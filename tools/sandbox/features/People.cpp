#include "sandbox/features/People.h"

namespace sandbox {

std::vector<cm::Location> citiesInJar(Realm& realm, int jarX, int jarY) {
    std::vector<cm::Location> cities;
    const go::City& city = realm.city();
    if (city.x() / kJarCells == jarX && city.y() / kJarCells == jarY) {
        cm::Location& own = cities.emplace_back();
        own.set_id(city.x() + city.y() * 65536);
        own.set_userid(realm.user().id());
        own.set_targettype(cm::TT_CITY);
        own.set_zonex(jarX);
        own.set_zoney(jarY);
        own.set_inzonex(city.x() % kJarCells);
        own.set_inzoney(city.y() % kJarCells);
        own.set_xpx(own.inzonex() * kCellPixels + kCellPixels / 2);
        own.set_ypx(own.inzoney() * kCellPixels + kCellPixels / 2);
        *own.mutable_sud_() = realm.profile();
    }
    return cities;
}

}  // namespace sandbox
