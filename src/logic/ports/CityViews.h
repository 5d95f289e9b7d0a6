#pragma once

#include <cstdint>
#include <string>

#include "static.pb.h"

#include "logic/ports/Port.h"

class CityBuildingView;
class CityView;

/// The yields of a mine that the server counts: their float shows its count, once its reply has come.
inline bool isCountedYield(cm::Resource resource) {
    return resource == cm::GOLD || resource == cm::ORE || resource == cm::WOOD || resource == cm::DIAMOND;
}

/// How a city and its buildings drive the views that are attached to them.
class CityViews : public Port<CityViews> {
public:
    /// The bubble over a mine.
    enum CollectBubble { NOT_READY = 1, READY = 2, FULL = 3 };

    virtual void updateByServerTime(CityView*, int64_t /*serverTimeMs*/) {}

    virtual void setID(CityBuildingView*, int /*buildingId*/) {}
    virtual void updateView(CityBuildingView*) {}
    virtual void setCollectIcon(CityBuildingView*, cm::Resource, CollectBubble) {}
    virtual void onCollected(CityBuildingView*, int64_t /*amount*/, cm::Resource) {}
    /// Called before the record is applied; `stored` is null for a new process.
    virtual void processChangeInform(CityBuildingView*, const pb::process::Process* /*stored*/,
                                     const go::UpdateProcess&) {}
    virtual void updateProcessView(CityBuildingView*, const pb::process::Process&, int64_t /*serverTimeMs*/) {}
    virtual void removeProcessView(CityBuildingView*, const pb::process::Process&) {}
    virtual void setProcessID(CityBuildingView*, const std::string& /*oldId*/, const std::string& /*newId*/) {}
};
