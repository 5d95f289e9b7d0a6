#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Signal.h"

/// One unit type with wounded units: the cell of the upper table.
struct DeadUnitAggregatorGraphicsData {
    /// After `timerText` was recomputed.
    engine::Signal<> timerSignal;
    /// After `isSelected` was recomputed.
    engine::Signal<> highlightSignal;
    int64_t unitTypeId = 0;
    std::string imageName;
    std::string countText;
    /// Of the pack that runs out first.
    std::string timerText;
    bool isSelected = false;
};

/// One pack of the selected unit type: a row of the lower table.
struct DeadUnitPackGraphicsData {
    engine::Signal<> timeSignal;
    /// Good until the next hospital list.
    int64_t hospitalUnitId = 0;
    std::string countDescription;
    std::string countText;
    std::string timeDescription;
    std::string timeText;
    std::string healPriceText;
    std::string healButtonText;
};

/// All that the temple window shows, as its manager prepared it.
struct TempleWindowGraphicsData {
    /// At the end of every rebuild.
    engine::Signal<> refreshSignal;
    /// At the end of every selection.
    engine::Signal<> selectionSignal;
    std::string windowTitle;
    std::string aggregatorTitle;
    std::vector<std::shared_ptr<DeadUnitAggregatorGraphicsData>> aggregators;
    /// No unit type is selected, since nobody waits in the hospital.
    bool isAdvancedEmpty = true;
    std::string unitName;
    std::string deadUnitDescription;
    std::string deadUnitCount;
    std::string healthUnitDescription;
    std::string healthUnitPrice;
    std::string healthUnitButtonText;
    std::string emptyHeader;
    std::string emptyText;
    std::vector<std::shared_ptr<DeadUnitPackGraphicsData>> packs;
};
