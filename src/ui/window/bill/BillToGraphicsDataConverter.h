#pragma once

#include <memory>
#include <string>
#include <vector>

#include "logic/model/Bill.h"

struct ResourcePrice {
    std::string iconName;
    std::string countText;
    bool notEnough = false;
};

struct PriceData {
    std::vector<ResourcePrice> resources;
};

struct RewardPanelCellData {
    std::string iconName;
    std::string countText;
};

struct RewardPanelData {
    std::vector<std::shared_ptr<RewardPanelCellData>> cells;
};

/// Turns a bill into what the price and reward panels draw.
class BillToGraphicsDataConverter {
public:
    /// Empty for what has no picture.
    std::string getResourceIconName(int64_t resource) const;
    std::string getItemIconName(int64_t typeId) const;
    std::string getUnitIconName(int64_t typeId) const;

    bool isResourceEnough(int64_t resource, double amount) const;
    bool isItemEnough(int64_t typeId, double amount) const;

    std::string makeCountString(double count) const;

    /// Both take null for an empty bill, and leave out the entries that have no picture.
    std::shared_ptr<PriceData> convertToPrice(const std::shared_ptr<Bill>& bill) const;
    std::shared_ptr<RewardPanelData> convertToReward(const std::shared_ptr<Bill>& bill) const;

private:
    std::string getIconName(const BillItem& item) const;
    bool isEnough(const CountableBillItem& entry) const;
};
