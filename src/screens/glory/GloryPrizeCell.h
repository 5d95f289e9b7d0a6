#pragma once

#include "static.pb.h"

#include "engine/control/TableView.h"
#include "engine/layout/Binder.h"
#include "logic/model/ProcessCenter.h"

namespace engine {
class Button;
class Label;
class NineSlice;
}  // namespace engine
class TimeLayer;

/// One glory reward: its picture, title and description, the glory it needs, its cooldown and the button that
/// takes it.
class GloryPrizeCell : public engine::TableCell, public engine::LayoutOwner, public ProcessCenter::ServerTimeListener {
public:
    static GloryPrizeCell* Load();

    ~GloryPrizeCell() override;

    void setModel(const go::GloryRewardData& model) { model_ = model; }
    const go::GloryRewardData& getModel() const { return model_; }
    void loadDetails();

    void onServerTime(int64_t serverTimeMs) override;

private:
    static constexpr int kClearCavesTag = 10;

    void bind(engine::Binder& layout) override;
    void onLayoutLoaded() override;
    void onButtonUsePress();
    void alertHandler(int tag, engine::Object* sender);
    /// Whether the player's glory reaches what the reward needs.
    bool hasGlory() const;

    go::GloryRewardData model_;
    /// The countdown was last drawn running; the first tick at its end draws the row ready.
    bool coolingDown_ = false;

    engine::Label* headerLabel_ = nullptr;
    engine::Label* descriptionLabel_ = nullptr;
    engine::Button* buttonUse_ = nullptr;
    engine::Layer* requreLayer_ = nullptr;
    engine::Label* requireHeader_ = nullptr;
    engine::Layer* imageLayer_ = nullptr;
    engine::Node* prizeNode_ = nullptr;
    TimeLayer* timeLayer_ = nullptr;
    engine::NineSlice* imageBackground_ = nullptr;
};
