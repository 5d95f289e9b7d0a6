#pragma once

#include "engine/input/Layer.h"
#include "engine/layout/Binder.h"

class BaseDescriptionTable;

/// The help tab of the clan fortress window: four rows that explain the fortress event.
class MorwickClanViewFaq : public engine::Layer, public engine::LayoutOwner {
public:
    static MorwickClanViewFaq* Load();

    bool init() override { return true; }
    /// Fills the rows the first time; later calls change nothing.
    void loadDetails();

private:
    void bind(engine::Binder& layout) override;

    BaseDescriptionTable* descriptionTable_ = nullptr;
    bool filled_ = false;
};
