/*
 * Keeps the locations of one map square, filled whole from a reply and then changed one at a time,
 * with each accepted change passed on through the informer.
 */
#include "logic/model/map/MapJar.h"

#include "map_command.pb.h"

namespace mclient {

// Locations and zone jar are replaced outright; background, position, race and description keep
// their old values where the reply has none.
void MapJar::init(const proto::GetJarData_out& reply) {
    tmxDataId_ = reply.has_tmxdataid() ? reply.tmxdataid() : tmxDataId_;
    locations_.clear();
    for (const cm::Location& location : reply.locations()) {
        locations_[location.id()] = location;
    }
    if (reply.has_indata()) {
        x_ = reply.indata().x();
        y_ = reply.indata().y();
    }
    zoneJar_ = reply.zonejar();
    dominator_ = zoneJar_.has_mainrace() ? zoneJar_.mainrace() : dominator_;
    description_ = zoneJar_.has_descriptionid() ? zoneJar_.descriptionid() : description_;
}

void MapJar::onChangeLocation(const cm::Location& location, cm::ActionType action) {
    if (location.zonex() == x_ && location.zoney() == y_) {
        // Stored first, so that a listener that reads the locations finds the new one.
        locations_[location.id()] = location;
        informer_.onChangeLocation(location, action);
    }
}

}  // namespace mclient
