#pragma once

#include "engine/base/Signal.h"
#include "engine/input/Layer.h"
#include "engine/layout/Binder.h"
#include "screens/general/GeneralPerk.h"

namespace engine {
class Button;
class Label;
}  // namespace engine

/// One slot of a general in the perk change window: its icon and the perk's stat lines. A press selects the row.
class GeneralChangePerkCell : public engine::Layer, public engine::LayoutOwner {
public:
    static GeneralChangePerkCell* load();

    ~GeneralChangePerkCell() override;

    bool init() override { return true; }

    void setPerkData(const GeneralPerkData& data);
    const GeneralPerkData& getPerkData() const;
    void setVisibleSelectedFrame(bool visible);
    bool isSelectedFrameVisible() const;
    void selectPerk(const GeneralPerkData& data);
    engine::Label* getTitleLabel() const { return titleLabel_; }
    engine::Label* getValueLabel() const { return valueLabel_; }

    engine::Signal<GeneralChangePerkCell*> perkCellSelectedSignal;

private:
    void bind(engine::Binder& layout) override;
    void onLayoutLoaded() override;
    void onSelectButtonPress();

    engine::Ref<GeneralPerk> generalPerk_;
    engine::Ref<engine::Label> titleLabel_;
    engine::Ref<engine::Label> valueLabel_;
    engine::Ref<engine::Button> selectButton_;
};
