/*
 * Describes the buttons of a building menu as small objects that carry a caption, a building or
 * both, and that know which visitor overload handles them. A press goes to accept, which locks the
 * weak visitor and passes the state itself to visit, so the code that runs the action gets the
 * exact button type without a cast. The templates supply accept and look the caption up by id; the
 * concrete classes add only their own type and that id.
 */
#pragma once

#include <string>

#include "logic/rules/LocString.h"
#include "screens/building/menu/ContextMenuButtonVisitor.h"

class Building;

/// What stands behind one button of the building menu.
class ContextMenuButtonState {
public:
    virtual ~ContextMenuButtonState() = default;

    /// Does nothing when the visitor is gone.
    virtual void accept(std::weak_ptr<ContextMenuButtonVisitor> visitor) = 0;
};

// A button with a caption. ContextMenuState lists its buttons by this type, which keeps the
// captionless info button out of the list and gives it a getter of its own.
class ContextMenuActionButtonState : public ContextMenuButtonState {
public:
    explicit ContextMenuActionButtonState(std::string text) : text_(std::move(text)) {}

    std::string getText() const { return text_; }

private:
    // Set once in the constructor, so the caption keeps the wording that locString gave at that
    // moment.
    std::string text_;
};

class BuildingActionButtonState : public ContextMenuActionButtonState {
public:
    BuildingActionButtonState(const std::string& text, const Building* building)
        : ContextMenuActionButtonState(text), building_(building) {}

    const Building* getBuilding() const { return building_; }

private:
    // Not owned: the state neither keeps the building alive nor learns of its end, so the building
    // must outlive each use of this pointer.
    const Building* building_;
};

/// Gives `Self` the `accept` that leads to its own `visit`.
template <class Self, class Base>
class VisitedButtonState : public Base, public std::enable_shared_from_this<Self> {
public:
    using Base::Base;

    void accept(std::weak_ptr<ContextMenuButtonVisitor> visitor) override {
        // The lock keeps the visitor alive until visit returns, even if the action drops its last
        // other owner.
        if (const auto held = visitor.lock()) {
            // shared_from_this gives a shared_ptr<Self>, which picks the overload at compile time:
            // an UpgradeBuildingButtonState reaches
            // visit(std::shared_ptr<UpgradeBuildingButtonState>). A shared_ptr must already own
            // the state, or the call throws std::bad_weak_ptr.
            held->visit(this->shared_from_this());
        }
    }
};

/// A button that acts on the menu's building. `Label` is a text id.
template <class Self, int64_t Label>
class BoundButtonState : public VisitedButtonState<Self, BuildingActionButtonState> {
public:
    explicit BoundButtonState(const Building* building)
        : VisitedButtonState<Self, BuildingActionButtonState>(locString(TextId{Label}), building) {}
};

/// A button that does the same for whichever building.
template <class Self, int64_t Label>
class UnboundButtonState : public VisitedButtonState<Self, ContextMenuActionButtonState> {
public:
    UnboundButtonState() : VisitedButtonState<Self, ContextMenuActionButtonState>(locString(TextId{Label})) {}
};

// Has no caption, so it passes over ContextMenuActionButtonState and keeps the building pointer
// itself.
class ContextMenuInfoButtonState : public VisitedButtonState<ContextMenuInfoButtonState, ContextMenuButtonState> {
public:
    explicit ContextMenuInfoButtonState(const Building* building) : building_(building) {}

    const Building* getBuilding() const { return building_; }

private:
    const Building* building_;
};

// The first template argument must be the class being defined, since accept hands out a shared_ptr
// of that type. The using line inherits the constructor that takes the building.
class UpgradeBuildingButtonState : public BoundButtonState<UpgradeBuildingButtonState, 11004> {
    using BoundButtonState::BoundButtonState;
};
class MoveBuildingButtonState : public BoundButtonState<MoveBuildingButtonState, 11042> {
    using BoundButtonState::BoundButtonState;
};
class RemoveBuildingButtonState : public BoundButtonState<RemoveBuildingButtonState, 11039> {
    using BoundButtonState::BoundButtonState;
};
class SpeedupProcessBuildingButtonState : public BoundButtonState<SpeedupProcessBuildingButtonState, 11007> {
    using BoundButtonState::BoundButtonState;
};
class CancelProcessBuildingButtonState : public BoundButtonState<CancelProcessBuildingButtonState, 11010> {
    using BoundButtonState::BoundButtonState;
};
class AcademyBuildingButtonState : public BoundButtonState<AcademyBuildingButtonState, 11016> {
    using BoundButtonState::BoundButtonState;
};
class BarracBuildingButtonState : public BoundButtonState<BarracBuildingButtonState, 11013> {
    using BoundButtonState::BoundButtonState;
};
class MorwickBuildingButtonState : public BoundButtonState<MorwickBuildingButtonState, 40336057> {
    using BoundButtonState::BoundButtonState;
};
class AltarBuildingButtonState : public BoundButtonState<AltarBuildingButtonState, 12529> {
    using BoundButtonState::BoundButtonState;
};
class PutInWarehouseBuildingButtonState : public BoundButtonState<PutInWarehouseBuildingButtonState, 10058245> {
    using BoundButtonState::BoundButtonState;
};

// These need no constructor of their own: the default one of the base looks up the caption, and
// there is no building to pass.
class GeneralClanButtonState : public UnboundButtonState<GeneralClanButtonState, 728723> {};
class ClanButtonState : public UnboundButtonState<ClanButtonState, 642076> {};
class WarehouseButtonState : public UnboundButtonState<WarehouseButtonState, 10058249> {};
class GloryHallButtonState : public UnboundButtonState<GloryHallButtonState, 40300011> {};
class DailyEventButtonState : public UnboundButtonState<DailyEventButtonState, 40177603> {};
class TeleportButtonState : public UnboundButtonState<TeleportButtonState, 30000026> {};
class HospitalButtonState : public UnboundButtonState<HospitalButtonState, 1587796> {};
class MagicTowerButtonState : public UnboundButtonState<MagicTowerButtonState, 42222728> {};
class TavernButtonState : public UnboundButtonState<TavernButtonState, 42382397> {};
class MarketButtonState : public UnboundButtonState<MarketButtonState, 43695365> {};
