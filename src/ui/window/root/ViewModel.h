/*
 * Holds shared managers in a map with one entry per class, filled by `add` and read by `get`. The
 * entries are stored without their type, and the address of a per-class static finds them again,
 * so a lookup needs no more than a forward declaration. `add` constructs the manager and therefore
 * needs the full class. The named getters are shorthands for `get`.
 */
#pragma once

#include <map>
#include <memory>
#include <type_traits>

class AcceptPolicyWindowManager;
class ArmyInfoWindowManager;
class BarracksWindowManager;
class BuildingUpgradeWindowManager;
class DailyEventWindowManager;
class DialogWindowManager;
class ExternalService;
class HudManager;
class InventoryEditWindowManager;
class InventoryInfoWindowManager;
class InventoryWindowManager;
class MarketWindowManager;
class Model;
class NotificationWindowManager;
class RivalryWindowManager;
class SupportWindowManager;
class TavernViewManager;
class TeleportCoordinatesWindowManager;
class TempleWindowManager;
class WindowManager;

/// Keeps the long-lived managers, one of each class. A screen folder adds its own; a getter gives null until then.
class ViewModel {
public:
    ViewModel(std::shared_ptr<Model> model, std::shared_ptr<ExternalService> externalService)
        : model_(std::move(model)), externalService_(std::move(externalService)) {}

    /// Makes the manager from the model, and from the services if it takes them, unless it exists.
    template <class Manager>
    std::shared_ptr<Manager> add() {
        // A second call makes nothing and returns the manager already there, with the state it has
        // gathered.
        if (!get<Manager>()) {
            // A class that offers both constructors gets the services too. The branch not chosen
            // is not instantiated, so a manager that takes only the model still compiles.
            if constexpr (std::is_constructible_v<Manager, std::shared_ptr<Model>, std::shared_ptr<ExternalService>>) {
                managers_[&key<Manager>] = std::make_shared<Manager>(model_, externalService_);
            } else {
                managers_[&key<Manager>] = std::make_shared<Manager>(model_);
            }
        }
        return get<Manager>();
    }

    template <class Manager>
    std::shared_ptr<Manager> get() const {
        const auto found = managers_.find(&key<Manager>);
        // A key belongs to exactly one class, so the cast restores the type that was stored. For
        // the same reason, asking for a base class of a stored manager finds nothing.
        return found == managers_.end() ? nullptr : std::static_pointer_cast<Manager>(found->second);
    }

    auto getWindowManager() const { return get<WindowManager>(); }
    auto getTavernWindowModel() const { return get<TavernViewManager>(); }
    auto getMarketWindowData() const { return get<MarketWindowManager>(); }
    auto getTempleWindowData() const { return get<TempleWindowManager>(); }
    auto getBuildingUpgradeWindowData() const { return get<BuildingUpgradeWindowManager>(); }
    auto getDailyEventWindowManager() const { return get<DailyEventWindowManager>(); }
    auto getSupportWindowManager() const { return get<SupportWindowManager>(); }
    auto getRivalryWindowManager() const { return get<RivalryWindowManager>(); }
    auto getAcceptPolicyWindowManager() const { return get<AcceptPolicyWindowManager>(); }
    auto getBarracksWindowManager() const { return get<BarracksWindowManager>(); }
    auto getDialogWindowManager() const { return get<DialogWindowManager>(); }
    auto getHudManager() const { return get<HudManager>(); }
    auto getNotificationWindowManager() const { return get<NotificationWindowManager>(); }
    auto getArmyInfoWindowManager() const { return get<ArmyInfoWindowManager>(); }
    auto getInventoryWindowManager() const { return get<InventoryWindowManager>(); }
    auto getInventoryInfoWindowManager() const { return get<InventoryInfoWindowManager>(); }
    auto getInventoryEditWindowManager() const { return get<InventoryEditWindowManager>(); }
    auto getTeleportCoordinatesWindowManager() const { return get<TeleportCoordinatesWindowManager>(); }

private:
    /// Its address stands for the class, which need not be complete.
    template <class Manager>
    static inline char key;

    std::shared_ptr<Model> model_;
    std::shared_ptr<ExternalService> externalService_;
    // The keys are compared as addresses and not read as text. A pointer to void still runs the
    // right destructor, because `std::make_shared` fixed it while the class was known.
    std::map<const char*, std::shared_ptr<void>> managers_;
};
