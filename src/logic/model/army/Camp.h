#pragma once

#include <cstdint>

#include "static.pb.h"

namespace mclient {

/// Names a captured camp.
class Camp {
public:
    Camp() = default;
    explicit Camp(const go::Tower& tower) { init(tower); }

    /// Takes the fields that the tower has.
    bool init(const go::Tower& tower) {
        id_ = tower.has_id() ? tower.id() : id_;
        typeId_ = tower.has_towertypeid() ? tower.towertypeid() : typeId_;
        return true;
    }

    int64_t getId() const { return id_; }
    void setId(int64_t id) { id_ = id; }
    int64_t getTypeId() const { return typeId_; }
    void setTypeId(int64_t id) { typeId_ = id; }

private:
    int64_t id_ = 0;
    int64_t typeId_ = 0;
};

}  // namespace mclient
