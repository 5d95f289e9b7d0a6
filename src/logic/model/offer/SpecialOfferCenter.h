#pragma once

#include <algorithm>
#include <cstdint>
#include <set>
#include <vector>

#include "bankdata.pb.h"

#include "logic/core/Numbers.h"
#include "logic/model/ProcessCenter.h"

/// The bank's special boxes, which are on offer in every other ten minutes.
class SpecialOfferCenter {
public:
    void clearBuyedBoxedIds() { boughtBoxIds_.clear(); }
    /// Also ends the wait for every box.
    void addBuyedBoxedIds(int64_t id);
    void setWaitForBuy(int64_t id) { waitBoxIds_.insert(id); }
    bool isWaitBox(int64_t id) const { return waitBoxIds_.contains(id); }
    bool isBuyedBox(int64_t id) const { return boughtBoxIds_.contains(id) || isWaitBox(id); }

    /// The end of the running offer, or -1.
    int64_t getTimeOfExpiry() const;
    int64_t getTimeRemain() const {
        return std::max<int64_t>(0, saturatedDifference(getTimeOfExpiry(), ProcessCenter::now()));
    }
    bool isExists() const;
    bool isExpired() const;
    /// Adds the boxes on offer to `boxes`, and keeps the cheapest `maxCount`.
    void getNextBoxes(std::vector<pb::bankdata::BankData>& boxes, int maxCount, bool clear) const;

private:
    std::set<int64_t> boughtBoxIds_;
    std::set<int64_t> waitBoxIds_;
};

/// Whether the box is for this player: visible, not bought, on sale, and larger than their purchases so far.
bool testBox(const SpecialOfferCenter& center, const pb::bankdata::BankData& box);

/// The end of an offer, in server time.
class SpecialOfferModel {
public:
    int64_t getTimeOfExpiry() const { return timeOfExpiry_; }
    void setTimeOfExpiry(int64_t time) { timeOfExpiry_ = time; }
    int64_t getTimeRemain() const {
        return std::max<int64_t>(0, saturatedDifference(timeOfExpiry_, ProcessCenter::now()));
    }
    bool isExpired() const { return getTimeRemain() == 0; }

private:
    int64_t timeOfExpiry_ = 0;
};
