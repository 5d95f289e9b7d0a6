#pragma once

#include <map>

#include "screens/map/MapState.h"

/// The states that a map scene owns: the look state, and one of every class that a screen folder has registered.
class MapStates {
public:
    /// For a folder's registering function: `MapStates::add<MapStateCave>(MapStateId::Cave)`.
    template <class State>
    static void add(MapStateId id) {
        factories()[id] = [](MapView* scene) -> engine::Ref<MapState> { return engine::makeRef<State>(scene); };
    }
    /// Takes a registration back, as for a scene built without one of the folders.
    static void remove(MapStateId id) { factories().erase(id); }

    /// Null for a state that nobody has registered, or that is not a `State`.
    template <class State = MapState>
    State* getState(MapStateId id) const {
        const auto found = states_.find(id);
        return found == states_.end() ? nullptr : dynamic_cast<State*>(found->second.get());
    }
    /// The registered state, or the look state in its place.
    MapState& getStateOrLook(MapStateId id) const;

    MapState& getStateCommandCenter() const { return getStateOrLook(MapStateId::CommandCenter); }
    MapState& getStateLook() const { return getStateOrLook(MapStateId::Look); }
    MapState& getStatePost() const { return getStateOrLook(MapStateId::Post); }
    MapState& getStateObjectIn() const { return getStateOrLook(MapStateId::ObjectIn); }
    MapState& getStateArmyDefence() const { return getStateOrLook(MapStateId::ArmyDefence); }
    MapState& getStateArmyAttack() const { return getStateOrLook(MapStateId::ArmyAttack); }
    MapState& getStateChat() const { return getStateOrLook(MapStateId::Chat); }
    MapState& getStateNickChange() const { return getStateOrLook(MapStateId::NickChange); }
    MapState& getStateCoordInput() const { return getStateOrLook(MapStateId::CoordInput); }
    MapState& getStateCave() const { return getStateOrLook(MapStateId::Cave); }
    MapState& getStateAltar() const { return getStateOrLook(MapStateId::Altar); }
    MapState& getStateInventory() const { return getStateOrLook(MapStateId::Inventory); }
    MapState& getStateMorwick() const { return getStateOrLook(MapStateId::Morwick); }
    MapState& getStateThief() const { return getStateOrLook(MapStateId::Thief); }
    MapState& getStateAutoShow() const { return getStateOrLook(MapStateId::AutoShow); }
    MapState& getStateNotifications() const { return getStateOrLook(MapStateId::Notifications); }
    MapState& getMapViewInterfaceAction() const { return getStateOrLook(MapStateId::InterfaceAction); }
    MapState& getStateSocialOffer() const { return getStateOrLook(MapStateId::SocialOffer); }
    MapState& getStateSocialSwitch() const { return getStateOrLook(MapStateId::SocialSwitch); }

protected:
    /// In the order of `MapStateId`.
    void createStates(MapView* scene);
    void releaseStates() { states_.clear(); }

private:
    using Factory = engine::Ref<MapState> (*)(MapView*);

    static std::map<MapStateId, Factory>& factories();

    std::map<MapStateId, engine::Ref<MapState>> states_;
};
