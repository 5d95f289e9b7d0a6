#pragma once

#include <cstdint>
#include <string>

#include "static.pb.h"

#include "engine/base/Object.h"

/// A captured camp or an expedition spot, in one shape. It is filled once and then only read.
class CampStructWrapper : public engine::Object {
public:
    enum Type { CAMP = 0, SPOT = 1 };

    CampStructWrapper();

    void initWithTower(const go::Tower& tower);
    void initWithLocation(const go::SpotInfo& info);

    Type getType() const { return type_; }
    const std::string& getTitle() const { return title_; }
    /// The player on the other side: who besieges the camp, or who owns the spot's home.
    const cm::ShortUserData& getUser() const { return user_; }
    /// The percentage of the production that the distance leaves.
    int getEffectively() const { return effectively_; }
    int64_t getActiveReceiptId() const { return activeReceiptId_; }
    int64_t getCraftFinishAt() const { return craftFinishAt_; }
    int getX() const { return x_; }
    int getY() const { return y_; }
    const go::Building& getAltar() const { return altar_; }
    /// The map cell of the other side's city.
    int getVampireX() const { return vampireX_; }
    int getVampireY() const { return vampireY_; }
    int64_t getTowerId() const { return towerId_; }
    int64_t getReleaseAt() const { return releaseAt_; }

    bool hasUser() const { return user_.id() > 0; }
    bool hasProdusing() const { return activeReceiptId_ > 0; }
    bool hasAltar() const { return altar_.id() > 0; }
    bool hasVampire() const { return type_ == SPOT || hasUser(); }

private:
    Type type_ = CAMP;
    std::string title_;
    cm::ShortUserData user_;
    int effectively_ = 0;
    int64_t activeReceiptId_ = 0;
    int64_t craftFinishAt_ = 0;
    int x_ = -1;
    int y_ = -1;
    go::Building altar_;
    int vampireX_ = -1;
    int vampireY_ = -1;
    int64_t towerId_ = 0;
    int64_t releaseAt_ = 0;
};
