#pragma once

#include <cstdint>
#include <string>

#include "army.pb.h"

#include "logic/core/TextId.h"
#include "logic/ports/Speedups.h"

namespace mclient {
class Army;
}

/// The one place where the managers of the window framework reach into the rest of the client.
class AdapterModel {
public:
    /// Returns the city or the map to its look state.
    void setStateLook();

    /// Falls back on the built-in texts, unlike `LocaleModel`.
    std::string getString(TextId id) const;

    bool isGeneralInArmyDefence(int64_t generalId) const;
    pb::army::DefencePrice getDefencePrice() const;
    /// The army of the current city that is away under that general, or null.
    mclient::Army* getArmyWithGeneral(int64_t generalId) const;

    /// Whether the bank sells the general for real money.
    bool hasGeneralPremiumPrice(int64_t generalId) const;
    void hireGeneralForDiamonds(int64_t generalId, int diamonds);
    void hireGeneralForPremium(int64_t generalId);

    void showSpeedupView(const SpeedupModel& model) { Speedups::get().showSpeedupView(model); }
    bool canSpeedupPvpArmy(int64_t startMs, int64_t finishMs);
    double getGlobalDoubleByKey(int key);
};
