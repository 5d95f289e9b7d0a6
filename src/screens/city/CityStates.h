/*
 * Maps each state id to a factory shared by the whole program, and to the instance that one scene
 * owns. Folders register their classes through the static add, the scene then creates its set, and
 * the typed getters find states in it. Registration has to come first, since a factory added later
 * reaches only scenes whose states are created afterwards.
 */
#pragma once

#include <map>

#include "screens/city/CityState.h"

// Names alone suffice here, because the getters below use these classes only as default template
// arguments.
class CityStateAltar;
class CityStateArmyCenter;
class CityStateArmyDefence;
class CityStateAutoShow;
class CityStateBuildingBuild;
class CityStateBuildingIn;
class CityStateBuildingInfo;
class CityStateBuildingReplace;
class CityStateChat;
class CityStateClan;
class CityStateClanGeneral;
class CityStateGlory;
class CityStateInterfaceAction;
class CityStateInventory;
class CityStateKnowledge;
class CityStateLogin;
class CityStateLook;
class CityStateMagicTower;
class CityStateMorwickClanView;
class CityStateNickChange;
class CityStateNotifications;
class CityStatePost;
class CityStateRatings;
class CityStateShop;
class CityStateSocialOffer;
class CityStateSocialSwitch;
class CityStateTemple;
class CityStateThief;
class CityStateTutorial;
class CityStateWarehouse;

/// The states that a city scene owns: one of every class that a screen folder has registered.
class CityStates {
public:
    /// For a folder's registering function: `CityStates::add<CityStateShop>(CityStateId::Shop)`.
    template <class State>
    static void add(CityStateId id) {
        // The lambda captures nothing, so it converts to the plain function pointer of Factory.
        // Registering an id a second time replaces its earlier factory.
        factories()[id] = [](CityView* scene) -> engine::Ref<CityState> { return engine::makeRef<State>(scene); };
    }

    /// Null for a state that nobody has registered.
    template <class State = CityState>
    State* getState(CityStateId id) const {
        // Searched with find rather than the index operator, which would insert an empty entry for
        // an unknown id.
        const auto found = states_.find(id);
        // The cast is checked at run time, so asking for a class that the stored state is not
        // gives null as well. It needs the complete class, hence the caller's header.
        return found == states_.end() ? nullptr : dynamic_cast<State*>(found->second.get());
    }

    // Templates, so that only a caller needs the header of the state that it asks for.
#define VORN_STATE_GETTER(getter, Class, id)     \
    template <class State = Class>               \
    State* getter() const {                      \
        return getState<State>(CityStateId::id); \
    }
    // Each use gives one getter bound to an id, with its class as the default result. The class
    // and the id must belong together, or the getter yields null.
    VORN_STATE_GETTER(getStateLook, CityStateLook, Look)
    VORN_STATE_GETTER(getStateBuildingBuild, CityStateBuildingBuild, BuildingBuild)
    VORN_STATE_GETTER(getStateBuildingIn, CityStateBuildingIn, BuildingIn)
    VORN_STATE_GETTER(getStateBuildingReplace, CityStateBuildingReplace, BuildingReplace)
    VORN_STATE_GETTER(getStateBuildingInfo, CityStateBuildingInfo, BuildingInfo)
    VORN_STATE_GETTER(getStateShop, CityStateShop, Shop)
    VORN_STATE_GETTER(getStateKnoweledge, CityStateKnowledge, Knowledge)
    VORN_STATE_GETTER(getStateArmyCenter, CityStateArmyCenter, ArmyCenter)
    VORN_STATE_GETTER(getStatePost, CityStatePost, Post)
    VORN_STATE_GETTER(getStateArmyDefence, CityStateArmyDefence, ArmyDefence)
    VORN_STATE_GETTER(getStateClan, CityStateClan, Clan)
    VORN_STATE_GETTER(getStateClanGeneral, CityStateClanGeneral, ClanGeneral)
    VORN_STATE_GETTER(getStateChat, CityStateChat, Chat)
    VORN_STATE_GETTER(getStateNickChange, CityStateNickChange, NickChange)
    VORN_STATE_GETTER(getStateWarehouse, CityStateWarehouse, Warehouse)
    VORN_STATE_GETTER(getStateAltar, CityStateAltar, Altar)
    VORN_STATE_GETTER(getStateRatings, CityStateRatings, Ratings)
    VORN_STATE_GETTER(getStateThief, CityStateThief, Thief)
    VORN_STATE_GETTER(getStateNotifications, CityStateNotifications, Notifications)
    VORN_STATE_GETTER(getStateSocialOffer, CityStateSocialOffer, SocialOffer)
    VORN_STATE_GETTER(getStateSocialSwitch, CityStateSocialSwitch, SocialSwitch)
    VORN_STATE_GETTER(getStateAutoShow, CityStateAutoShow, AutoShow)
    VORN_STATE_GETTER(getStateInventory, CityStateInventory, Inventory)
    VORN_STATE_GETTER(getStateMorwickClanView, CityStateMorwickClanView, MorwickClanView)
    VORN_STATE_GETTER(getStateGlory, CityStateGlory, Glory)
    VORN_STATE_GETTER(getCityStateInterfaceAction, CityStateInterfaceAction, InterfaceAction)
    VORN_STATE_GETTER(getStateLogin, CityStateLogin, Login)
    VORN_STATE_GETTER(getStateTemple, CityStateTemple, Temple)
    VORN_STATE_GETTER(getStateMagicTower, CityStateMagicTower, MagicTower)
    VORN_STATE_GETTER(getStateTutorial, CityStateTutorial, Tutorial)
#undef VORN_STATE_GETTER

protected:
    // Fills the map from the factories registered so far.
    void createStates(CityView* scene);
    /// The scheduler holds what it calls, so a state with a timer outlives the scene; its timers go with the scene.
    void releaseStates();

private:
    using Factory = engine::Ref<CityState> (*)(CityView*);

    // Reached through a function, so that it exists whenever a folder registers, however early.
    static std::map<CityStateId, Factory>& factories();

    // Owning references: a state lives at least until releaseStates clears this map.
    std::map<CityStateId, engine::Ref<CityState>> states_;
};
