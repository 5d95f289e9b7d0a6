#pragma once

#include "engine/base/Ref.h"
#include "screens/city/CityWindowState.h"

class ClanView;
class TutorialPaperLayer;

namespace GraphicUtils {
class ModalView;
}

/// Keeps the clan window open over the city, on the player's clan when he has one.
class CityStateClan : public CityWindowState {
public:
    using CityWindowState::CityWindowState;

    /// The next opening points a player without a clan at the clan chest.
    void showClanChest() { clanChestRequest_ = true; }
    bool isClanChestRequested() const { return clanChestRequest_; }
    ClanView* getClanView() const { return clanView_; }

    void onIn() override;
    void onLeave() override;
    std::string toString() const override { return "CityStateClan"; }

    /// The hint over the clan window that points at the clan chest, or null. It stays when the window goes, until
    /// a touch outside it.
    TutorialPaperLayer* getClanChestHint() const { return hint_; }

private:
    void showClanChestHint();
    void onCloseTutorial();

    ClanView* clanView_ = nullptr;
    bool clanChestRequest_ = false;
    engine::Weak<TutorialPaperLayer> hint_;
    engine::Ref<GraphicUtils::ModalView> hintModal_;
};
