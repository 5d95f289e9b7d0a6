#pragma once

#include <cstdint>
#include <map>

#include "static.pb.h"

#include "logic/core/ListenerSet.h"
#include "logic/model/informer/JarChangeInterface.h"

namespace proto {
class GetJarData_out;
}

/// Passes the changes of the jar on to listeners that it does not own.
class JarChangeInformer final : public JarChangeInterface {
public:
    void addListener(JarChangeInterface* listener) { listeners_.add(listener); }
    void removeListener(JarChangeInterface* listener) { listeners_.remove(listener); }

    void onChangeLocation(const cm::Location& location, cm::ActionType action) override {
        listeners_.notify(&JarChangeInterface::onChangeLocation, location, action);
    }
    void onChangeProcesses(Building* building) override {
        listeners_.notify(&JarChangeInterface::onChangeProcesses, building);
    }
    void onFinishCampCounterUpdate(int finishedCamps) override {
        listeners_.notify(&JarChangeInterface::onFinishCampCounterUpdate, finishedCamps);
    }

private:
    ListenerSet<JarChangeInterface> listeners_;
};

namespace mclient {

/// The square of the world map that the map screen shows.
class MapJar final : public JarChangeInterface {
public:
    /// The cells along one side.
    static constexpr int kSize = 10;

    /// Tells no listener.
    void init(const proto::GetJarData_out& reply);

    /// Ignores a location of another jar. A removed one stays listed, as it was sent.
    void onChangeLocation(const cm::Location& location, cm::ActionType action) override;
    void onChangeProcesses(Building* building) override { informer_.onChangeProcesses(building); }
    void onFinishCampCounterUpdate(int finishedCamps) override { informer_.onFinishCampCounterUpdate(finishedCamps); }

    JarChangeInformer* getInformer() { return &informer_; }
    /// The map background.
    int64_t getTMXDataId() const { return tmxDataId_; }
    void setTMXDataId(int64_t id) { tmxDataId_ = id; }
    /// By id.
    const std::map<int64_t, cm::Location>& getLocations() const { return locations_; }
    int getX() const { return x_; }
    int getY() const { return y_; }
    /// The main race, a `pb::unit::UnitRaces`.
    int getDominator() const { return dominator_; }
    /// A text id.
    int64_t getDescription() const { return description_; }
    const go::ZoneJar& getZoneJar() const { return zoneJar_; }

private:
    int64_t tmxDataId_ = 0;
    std::map<int64_t, cm::Location> locations_;
    int x_ = 0;
    int y_ = 0;
    int dominator_ = 0;
    int64_t description_ = 0;
    go::ZoneJar zoneJar_;
    JarChangeInformer informer_;
};

}  // namespace mclient
