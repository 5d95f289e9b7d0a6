#pragma once

#include <cstdint>
#include <vector>

#include "common.pb.h"
#include "unit.pb.h"

class ArmyCellInfo;

/// Hears the changes of one unit type's model in an army editor.
class ArmyCellInfoDelegate {
public:
    virtual void onCountAvailableChange(long /*count*/) {}
    /// The model at this address is going away.
    virtual void onDelete(ArmyCellInfo* /*model*/) {}

protected:
    ~ArmyCellInfoDelegate() = default;
};

/// One unit type in an army editor: how many the player has, how many are still free to place and what one costs.
/// Its delegates are not owned, and each removes itself before it dies.
class ArmyCellInfo {
public:
    static constexpr int64_t kUnset = -1;

    ArmyCellInfo() = default;
    ArmyCellInfo(const pb::unit::UnitType& type, int32_t count, bool allowed, cm::Resource resource, int64_t price)
        : unitType_(type), count_(count), allowed_(allowed), priceResource_(resource), price_(price) {}
    /// A copy keeps the delegates and tells nobody.
    ArmyCellInfo(const ArmyCellInfo&) = default;
    ArmyCellInfo& operator=(const ArmyCellInfo&) = default;
    ~ArmyCellInfo();

    const pb::unit::UnitType& getUnitType() const { return unitType_; }
    int32_t getCount() const { return count_; }
    bool isAllowed() const { return allowed_; }
    cm::Resource getPriceResource() const { return priceResource_; }
    int64_t getPrice() const { return price_; }

    /// The count, until an available count is set.
    int64_t getCountAvailable() const { return countAvailable_ != kUnset ? countAvailable_ : count_; }
    void setCountAvailable(long count) { onCountAvailableChange(count); }
    /// Stores the count and tells every delegate, in the order in which they came.
    void onCountAvailableChange(long count);

    void addDelegate(ArmyCellInfoDelegate* delegate);
    void delDelegate(ArmyCellInfoDelegate* delegate);
    const std::vector<ArmyCellInfoDelegate*>& getDelegates() const { return delegates_; }
    /// Tells every delegate that this model goes away.
    void onDelete();

private:
    pb::unit::UnitType unitType_;
    int32_t count_ = 0;
    bool allowed_ = true;
    cm::Resource priceResource_ = cm::GOLD;
    int64_t price_ = 0;
    int64_t countAvailable_ = kUnset;
    std::vector<ArmyCellInfoDelegate*> delegates_;
};
