#pragma once

#include <cstdint>
#include <map>

#include "command.pb.h"

#include "engine/base/Ref.h"
#include "logic/command/ModelPack.h"

/// What an update adds to each resource, or takes from it. Measure before the update is applied.
class UpsightResourceDelta : public engine::Object {
public:
    static UpsightResourceDelta* create(const gameCommand::ModelPack& pack, const proto::Update& update);
    /// For a reply whose crystals are reported as a purchase.
    static UpsightResourceDelta* createWithoutDiamonds(const gameCommand::ModelPack& pack, const proto::Update& update);

    bool init(const gameCommand::ModelPack& pack, const proto::Update& update);

    std::map<cm::Resource, int64_t> deltas;
};
