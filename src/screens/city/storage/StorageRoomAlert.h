#pragma once

#include <memory>
#include <vector>

#include "logic/model/city/StoreRoom.h"
#include "logic/ports/Alerts.h"

class WeakFunction;

/// Asks before the player takes in gold, ore or wood that the current city's stores cannot hold in full: one line a
/// resource with the room left and the amount to come. "Collect" takes it anyway; while the hall can still grow,
/// "Upgrade" leads to the upgrade of a store, and otherwise "Cancel" leaves the gains for later.
class StorageRoomAlert {
public:
    /// What the player chose: to take the gains now, to go and upgrade a store, or to leave the gains for later.
    enum class Answer { Take, Upgrade, Wait };

    /// Shows the alert and returns true when something of `gains` would be lost; otherwise shows nothing. Every answer
    /// reaches `answer`, "Collect" with `takeTag`.
    static bool ask(const std::vector<ResourceAmount>& gains, AlertHandler answer, int takeTag);

    /// The same for an asker of the window framework: "Collect" calls `take`, and "Upgrade" `stepAside`, if given.
    static bool ask(const std::vector<ResourceAmount>& gains, std::shared_ptr<WeakFunction> take,
                    std::shared_ptr<WeakFunction> stepAside = nullptr);

    /// The answer of the last alert; "Upgrade" leads to the store's upgrade, and a window that asked steps aside.
    static Answer answer(int tag, int takeTag);
    /// Whether an answer of the last alert takes the gains.
    static bool takes(int tag, int takeTag) { return answer(tag, takeTag) == Answer::Take; }
    /// The answer alone, without leading anywhere.
    static Answer chosenOf(int tag, int takeTag);
    /// Leads to the upgrade of the store that the last alert named.
    static void leadToUpgrade();
};
