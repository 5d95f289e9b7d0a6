#pragma once

#include "screens/city/CityWindowState.h"

class GloryView;

/// Keeps the glory hall open, with one tab per state of the hall.
class CityStateGlory : public CityWindowState {
public:
    using CityWindowState::CityWindowState;

    void onIn() override;
    std::string toString() const override { return "CityStateGlory"; }

    GloryView* getGloryView() const { return gloryView_.get(); }

private:
    void onTabButtonPress(engine::Object* sender);

    engine::Ref<GloryView> gloryView_;
};

/// Registers the glory hall's state and views.
void registerGloryScreens();
