#pragma once

#include <cstdint>
#include <string>

#include "city_builder_command.pb.h"
#include "city_command.pb.h"

#include "logic/command/Command.h"
#include "logic/command/cmdMatchResult.h"
#include "logic/model/city/idPool.h"

namespace gameCommand {

/// A command for a building that may be a prediction itself, and so have a temporary id for now.
template <class Self, proto::MessageIds Id, class Request>
class BuildingCommand : public Command<Self, Id, Request> {
public:
    bool checkReady() const override { return !idPool::isLocal(this->request_.buildingid()); }

    void updateFakeId(const cmdMatchResult& match) override {
        ServerCommand::updateFakeId(match);
        Request& in = this->request_;
        in.set_buildingid(match.realBuildingId(in.cityid(), in.buildingid()));
        if constexpr (requires { in.ftid(); }) {
            in.set_ftid(match.realProcessId(in.cityid(), in.buildingid(), in.ftid()));
        }
    }

protected:
    static Request requestFor(int cityId, int buildingId) {
        Request in;
        in.set_cityid(cityId);
        in.set_buildingid(buildingId);
        return in;
    }
};

/// Places a new building (`buildingId` is `kNone`) or moves one. Predicts the building, its construction and its price.
class CBPlaceBuilding : public BuildingCommand<CBPlaceBuilding, proto::CBPlaceBuilding, proto::CBPlaceBuilding_in> {
public:
    static CBPlaceBuilding* create(int cityId, int64_t buildingType, int buildingId, int atX, int atY, int diamonds);

    bool initFake(const ModelPack& pack) override;
};

/// Predicts the upgrade process and its price.
class CBUpgrade : public BuildingCommand<CBUpgrade, proto::CBUpgrade, proto::CBUpgrade_in> {
public:
    static CBUpgrade* create(int cityId, int buildingId, int diamonds);

    bool initFake(const ModelPack& pack) override;
};

/// Finishes a process for diamonds. The server works out the price.
class CBSpeedUp : public BuildingCommand<CBSpeedUp, proto::SpeedUp, proto::SpeedUp_in> {
public:
    static CBSpeedUp* create(int cityId, int buildingId, const std::string& ftId, int diamonds);

    bool checkReady() const override { return BuildingCommand::checkReady() && !idPool::isLocal(request_.ftid()); }
    bool initFake(const ModelPack& pack) override;
};

class CBCancel : public BuildingCommand<CBCancel, proto::CBCancel, proto::CBCancel_in> {
public:
    static CBCancel* create(int cityId, int buildingId, const std::string& ftId);

    bool checkReady() const override { return true; }
    bool initFake(const ModelPack& pack) override;
};

class CBRemoveBuilding : public BuildingCommand<CBRemoveBuilding, proto::CBRemoveBuilding, proto::CBRemoveBuilding_in> {
public:
    static CBRemoveBuilding* create(int cityId, int buildingId) { return make(requestFor(cityId, buildingId)); }
};

/// Collects what a mine has produced. Predicts the gain and the mine's restart, and plays the collection on screen.
class TechPickUp : public Command<TechPickUp, proto::TechPickUp, proto::TechPickUp_in> {
public:
    static TechPickUp* create(const std::string& processId, int cityId, int buildingId);

    bool initFake(const ModelPack& pack) override;

private:
    int cityId_ = 0;
};

}  // namespace gameCommand
