#pragma once

#include <cstdint>

#include "command.pb.h"

#include "engine/base/Ref.h"

/// The crystals that an update takes, paid ones and free ones. Measure before the update is applied.
class UpsightDiamSpend : public engine::Object {
public:
    static constexpr int64_t kUnknownPrice = -1;

    /// When more than `expectedPrice` is gone, exactly that price counts, as bonus crystals.
    static UpsightDiamSpend* create(const go::User& userBefore, const proto::Update& update,
                                    int64_t expectedPrice = kUnknownPrice);

    bool init(const go::User& userBefore, const proto::Update& update, int64_t expectedPrice);

    int64_t crystals = 0;
    int64_t bonusCrystals = 0;
};
