#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "engine/input/Layer.h"
#include "engine/layout/Binder.h"

class CityView;
class TimeLayer;

namespace engine {
class Button;
class Label;
}  // namespace engine

/// Announces the seasonal event and its three units. Building it counts as the day's showing.
class EventGoT : public engine::Layer, public engine::LayoutOwner {
public:
    /// At most once a day, and never after the event.
    static bool isNeedShow();
    static EventGoT* load();

    CityView* getCityStateMachine() const { return scene_; }
    void setCityStateMachine(CityView* scene) { scene_ = scene; }

private:
    void bind(engine::Binder& layout) override;
    void onLayoutLoaded() override;
    void addUnit(int64_t unitType, size_t index);
    void onUnitPress(engine::Object* sender);

    engine::Layer* layerHolder_ = nullptr;
    engine::Label* labelHead_ = nullptr;
    engine::Layer* layerIcons_ = nullptr;
    engine::Label* labelText_ = nullptr;
    TimeLayer* timeLayerRemain_ = nullptr;
    CityView* scene_ = nullptr;
};

/// Presents the event's units as roles.
class EventGoTInfo : public engine::Layer, public engine::LayoutOwner {
private:
    struct RoleCell {
        void setUnit(int64_t unitType);
        int64_t getunitID() const { return unitTypeId; }
        void onButtonRoleInfoPress();

        engine::Label* name = nullptr;
        engine::Layer* picture = nullptr;
        engine::Button* infoButton = nullptr;
        std::array<engine::Label*, 2> blocks{};
        int64_t unitTypeId = 0;
    };

    void bind(engine::Binder& layout) override;
    void onLayoutLoaded() override;
    void onButtonRoleInfoPress(engine::Node* sender);

    engine::Label* labelHead_ = nullptr;
    TimeLayer* timeLayerRemain_ = nullptr;
    std::array<RoleCell, 3> roles_;
};

void registerEventPopups();
