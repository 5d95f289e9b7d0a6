#pragma once

/// The states of the map scene, in the order of their creation.
enum class MapStateId {
    CommandCenter,
    Look,
    Post,
    ObjectIn,
    ArmyDefence,
    ArmyAttack,
    Chat,
    NickChange,
    CoordInput,
    Cave,
    Altar,
    Inventory,
    Morwick,
    Thief,
    AutoShow,
    Notifications,
    InterfaceAction,
    SocialOffer,
    SocialSwitch,
};
