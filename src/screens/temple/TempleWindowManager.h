#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "logic/core/TextId.h"
#include "logic/model/hospital/UnitModelNew.h"
#include "screens/temple/TempleWindowGraphicsData.h"
#include "ui/window/BasicManagedView.h"

class ExternalService;
class TempleWindowController;
class TimerNew;

/// The temple: the wounded of the hospital by unit type, the packs of the selected type, and their heal prices. Every
/// hospital list rebuilds it while the window is open, and the times are redone once a second.
class TempleWindowManager : public BasicViewManager<TempleWindowGraphicsData, TempleWindowController>,
                            public std::enable_shared_from_this<TempleWindowManager> {
public:
    using HospitalUnits = UnitModelNew::HospitalUnits;

    static constexpr int64_t kNoneSelected = -1;
    static constexpr TextId kWindowTitle{43729746};        // "Temple"
    static constexpr TextId kAggregatorTitle{43729747};    // "The wounded"
    static constexpr TextId kEmptyHeader{43729748};        // "Nobody waits for healing"
    static constexpr TextId kHealthDescription{43729749};  // "Heal all of these for"
    static constexpr TextId kDeadDescription{43729750};    // "Wounded:"
    static constexpr TextId kHealAllText{43729751};        // "Heal all"
    static constexpr TextId kPackCountText{43729752};      // "Units"
    static constexpr TextId kPackTimeText{43729753};       // "Lost in"
    static constexpr TextId kHealText{43729754};           // "Heal"
    static constexpr TextId kEmptyText{43729905};          // "Units wounded in battle ..."

    TempleWindowManager(std::shared_ptr<Model> model, std::shared_ptr<ExternalService> externalService);
    ~TempleWindowManager() override;

    std::shared_ptr<TempleWindowController> getViewController() override;
    void refreshData() override;
    void activateManager() override;
    void deactivateManager() override;

    void selectUnit(int64_t unitTypeId);
    int64_t getSelectedUnitTypeId() const { return selectedUnitTypeId_; }
    /// Null for an id that the last list did not give.
    std::shared_ptr<HospitalUnit> getHospitalUnit(int64_t hospitalUnitId) const;
    /// Earliest deadline first; empty for a type without packs.
    HospitalUnits getHospitalUnitsVector(int64_t unitTypeId) const;

    double getPriceHealUnit(int64_t unitTypeId) const;
    /// Rounded up, pack by pack.
    int64_t calculatePriceHealHospitalUnit(const std::shared_ptr<HospitalUnit>& pack) const;
    int64_t calculatePriceHealHospitalUnitsVector(const HospitalUnits& packs) const;
    int32_t calculateTotalCount(const HospitalUnits& packs) const;
    /// Milliseconds.
    int64_t calculateRemainingTime(const std::shared_ptr<HospitalUnit>& pack) const;
    std::string getRemainingTimeFormatted(const std::shared_ptr<HospitalUnit>& pack) const;

private:
    void clearData();
    void clearSourceData();
    void clearGraphicsData();
    void clearAggreratorGraphicsData();
    void clearAdvancedGraphicsData();
    void fillData();
    void fillSourceData();
    void fillGraphicsData();
    void fillAggreratorGraphicsData();
    void fillAdvancedGraphicsData();
    void updateSelectedAggregateGraphicsData();
    void updateTimeData();
    std::string text(TextId id) const;

    std::shared_ptr<ExternalService> externalService_;
    std::map<int64_t, HospitalUnits> unitsByType_;
    std::map<int64_t, std::shared_ptr<HospitalUnit>> unitsById_;
    int64_t selectedUnitTypeId_ = kNoneSelected;
    std::shared_ptr<TimerNew> timer_;
};
