/*
 * Declares the receiving side of a menu button press, with one visit overload per concrete button
 * type. A button state calls the overload for itself from accept, and ContextMenuButtonController
 * supplies the bodies. The states see only this interface, so they need to know nothing of the
 * model or of the windows that an action opens.
 */
#pragma once

#include <memory>

// Declared, not included: the header with the states includes this one, so including it back would
// make a circle. An incomplete type is enough for a shared_ptr parameter.
class AcademyBuildingButtonState;
class AltarBuildingButtonState;
class BarracBuildingButtonState;
class CancelProcessBuildingButtonState;
class ClanButtonState;
class ContextMenuInfoButtonState;
class DailyEventButtonState;
class GeneralClanButtonState;
class GloryHallButtonState;
class HospitalButtonState;
class MagicTowerButtonState;
class MarketButtonState;
class MorwickBuildingButtonState;
class MoveBuildingButtonState;
class PutInWarehouseBuildingButtonState;
class RemoveBuildingButtonState;
class SpeedupProcessBuildingButtonState;
class TavernButtonState;
class TeleportButtonState;
class UpgradeBuildingButtonState;
class WarehouseButtonState;

/// Takes the press of each kind of button in the building menu.
class ContextMenuButtonVisitor {
public:
    // A new kind of button needs an overload here and an override in each concrete visitor; until
    // both exist, its accept does not compile or the visitor stays abstract.
    virtual void visit(std::shared_ptr<ContextMenuInfoButtonState> button) = 0;
    virtual void visit(std::shared_ptr<UpgradeBuildingButtonState> button) = 0;
    virtual void visit(std::shared_ptr<MoveBuildingButtonState> button) = 0;
    virtual void visit(std::shared_ptr<RemoveBuildingButtonState> button) = 0;
    virtual void visit(std::shared_ptr<SpeedupProcessBuildingButtonState> button) = 0;
    virtual void visit(std::shared_ptr<CancelProcessBuildingButtonState> button) = 0;
    virtual void visit(std::shared_ptr<AcademyBuildingButtonState> button) = 0;
    virtual void visit(std::shared_ptr<BarracBuildingButtonState> button) = 0;
    virtual void visit(std::shared_ptr<MorwickBuildingButtonState> button) = 0;
    virtual void visit(std::shared_ptr<GeneralClanButtonState> button) = 0;
    virtual void visit(std::shared_ptr<ClanButtonState> button) = 0;
    virtual void visit(std::shared_ptr<WarehouseButtonState> button) = 0;
    virtual void visit(std::shared_ptr<AltarBuildingButtonState> button) = 0;
    virtual void visit(std::shared_ptr<GloryHallButtonState> button) = 0;
    virtual void visit(std::shared_ptr<DailyEventButtonState> button) = 0;
    virtual void visit(std::shared_ptr<TeleportButtonState> button) = 0;
    virtual void visit(std::shared_ptr<HospitalButtonState> button) = 0;
    virtual void visit(std::shared_ptr<MagicTowerButtonState> button) = 0;
    virtual void visit(std::shared_ptr<TavernButtonState> button) = 0;
    virtual void visit(std::shared_ptr<MarketButtonState> button) = 0;
    virtual void visit(std::shared_ptr<PutInWarehouseBuildingButtonState> button) = 0;

protected:
    // Protected and not virtual, so deleting through a pointer to this interface does not compile.
    // A shared_ptr to it still works when made from the concrete class, because it remembers how
    // to destroy that class.
    ~ContextMenuButtonVisitor() = default;
};
