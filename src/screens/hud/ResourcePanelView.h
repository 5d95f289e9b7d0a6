#pragma once

#include <map>

#include "engine/base/Invocation.h"
#include "engine/input/Layer.h"
#include "engine/layout/Binder.h"
#include "logic/model/ProcessCenter.h"
#include "logic/model/informer/CityChangeInterface.h"

class City;
class ResourceBar;

/// The bars of diamonds, ore, gold and wood. It reads the amounts once a second, and follows the stores' capacities.
class ResourcePanelView : public engine::Layer,
                          public engine::LayoutOwner,
                          public CityChangeInterface,
                          public ProcessCenter::ServerTimeListener {
public:
    ~ResourcePanelView() override;

    /// Null for any other resource.
    ResourceBar* getResourceBar(cm::Resource resource) const;
    /// The sender's tag is the resource.
    void addTargetWithActionForControlEvents(const engine::EventHandler& handler, int events);

private:
    void bind(engine::Binder& layout) override;
    void onLayoutLoaded() override;
    void onMaxResAmountChange(cm::Resource resource, int64_t maximum) override;
    void onServerTime(int64_t serverTimeMs) override;

    std::map<cm::Resource, engine::Ref<ResourceBar>> bars_;
    /// The one that was listened to; a login replaces the client's.
    engine::Weak<City> city_;
};
