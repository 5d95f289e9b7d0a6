#pragma once

#include <cstdint>
#include <memory>

class ExternalService;
class Model;
class TempleWindowManager;
class UnitServerDelegate;
class WindowModel;

/// Turns the temple window's presses into a selection, a closing, or a heal or give-up request.
class TempleWindowController {
public:
    TempleWindowController(const std::shared_ptr<TempleWindowManager>& manager, const std::shared_ptr<Model>& model,
                           std::shared_ptr<ExternalService> externalService);

    void aggregatorItemSelect(int64_t unitTypeId) const;
    void closeWindow() const;
    /// Every pack of the selected unit type, in one request.
    void healthSelectedUnits() const;
    /// These two send nothing for a pack that the last hospital list did not give.
    void healHospitalUnit(int64_t hospitalUnitId) const;
    void refuseHealHospitalUnit(int64_t hospitalUnitId) const;

private:
    std::shared_ptr<TempleWindowManager> manager_;
    std::shared_ptr<WindowModel> windowModel_;
    std::shared_ptr<UnitServerDelegate> unitServerDelegate_;
};
