#pragma once

#include "engine/base/Geometry.h"
#include "screens/building/menu/ContextMenuState.h"

class CityBuildingView;

namespace pb::process {
class Process;
}

/// The menu of a city building, as the building was when it was tapped.
class BuildingContextMenuState final : public ContextMenuState {
public:
    /// Throws `std::runtime_error` without a city scene, or when static data lacks the type or its texts.
    explicit BuildingContextMenuState(CityBuildingView* view);

    /// Whether the process is a construction, an upgrade or a demolition.
    static bool isActive(const pb::process::Process& process);

    Position getPosition() const override { return position_; }
    /// What the building showed on the screen when it was tapped, its bubble and its bars with it: the menu stands
    /// beside that.
    engine::Rect getBuildingBox() const { return buildingBox_; }
    std::string getTitle() const override { return title_; }
    std::string getDescriptionHeader() const override { return descriptionHeader_; }
    std::string getDescriptionBody() const override { return descriptionBody_; }
    std::string getTechInfo() const override { return {}; }
    std::string getCoordinates() const override { return {}; }
    std::shared_ptr<ContextMenuInfoButtonState> getInfoState() const override { return infoState_; }
    std::shared_ptr<ContextMenuProductionState> getContextMenuProductionState() const override { return nullptr; }
    Buttons getButtonStateVector() const override { return buttons_; }

private:
    Position position_;
    engine::Rect buildingBox_;
    std::string title_;
    std::string descriptionHeader_;
    std::string descriptionBody_;
    std::shared_ptr<ContextMenuInfoButtonState> infoState_;
    Buttons buttons_;
};
