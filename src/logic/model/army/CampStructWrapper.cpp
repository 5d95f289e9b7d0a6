/*
 * Fills one common description of a capturable place from either a tower or a spot. Both paths
 * flatten zone locations into map cells, look up the title and compute the capture share from a
 * distance. They differ in where that distance starts: the current city for a tower, the owner's
 * cell for a spot.
 */
#include "logic/model/army/CampStructWrapper.h"

#include <cmath>

#include "logic/model/Client.h"
#include "logic/model/city/Building.h"
#include "logic/model/city/CampCraft.h"
#include "logic/model/city/City.h"
#include "logic/rules/LocString.h"
#include "logic/rules/StaticData.h"

namespace {

using pb::constants::GlobalConstants;

constexpr int kJarCells = 10;

// Zone 3 and inner cell 4 give 3 * 10 + 4 = 34.
int cellX(const cm::Location& location) {
    return location.zonex() * kJarCells + location.inzonex();
}

int cellY(const cm::Location& location) {
    return location.zoney() * kJarCells + location.inzoney();
}

std::string titleOf(int64_t campTypeId) {
    const auto* type = StaticData::find(StaticData::current().getCampTypeMap(), campTypeId);
    // An unknown type, or one without a title, gives an empty string.
    return type && type->title2id() != 0 ? locString(type->title2id()) : "";
}

}  // namespace

CampStructWrapper::CampStructWrapper() {
    // An id of 0 marks the user and the altar as absent until a record supplies them.
    user_.set_id(0);
    altar_.set_id(0);
}

void CampStructWrapper::initWithTower(const go::Tower& tower) {
    const City* city = Client::sharedInstance()->getCurCity();
    type_ = CAMP;
    towerId_ = tower.id();
    releaseAt_ = tower.releaseatms();
    title_ = titleOf(tower.towertypeid());
    vampireX_ = cellX(tower.vampirecitylocation());
    vampireY_ = cellY(tower.vampirecitylocation());
    if (tower.has_vampiresud()) {
        user_ = tower.vampiresud();
    }
    if (tower.has_altar()) {
        altar_ = tower.altar();
        x_ = altar_.x();
        y_ = altar_.y();
        // The craft is known only if the altar is a building of the current city.
        if (const Building* building = city->getBuildingByID(altar_.id())) {
            for (const auto& [id, process] : building->getProcesses()) {
                // The state is a set of bits, so other bits may be set as well. If several
                // processes match, the last one visited wins.
                if ((process.buildingstate() & pb::process::PRODUCING) &&
                    process.processoutput() == pb::process::TO_CRAFT) {
                    activeReceiptId_ = process.spec();
                    craftFinishAt_ = process.finishtimems();
                }
            }
        }
    }
    effectively_ = captureShareAtDistance(x_ - city->getX(), y_ - city->getY());
}

void CampStructWrapper::initWithLocation(const go::SpotInfo& info) {
    type_ = SPOT;
    towerId_ = info.id();
    releaseAt_ = info.spot().cooldowntill();
    title_ = titleOf(info.spot().citytypeid());
    activeReceiptId_ = info.spot().activereceitid();
    x_ = cellX(info.spot());
    y_ = cellY(info.spot());
    vampireX_ = cellX(info.owner());
    vampireY_ = cellY(info.owner());
    if (info.owner().has_sud_()) {
        user_ = info.owner().sud_();
    }
    effectively_ = captureShareAtDistance(x_ - vampireX_, y_ - vampireY_);
}
