#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "common.pb.h"
#include "static.pb.h"

#include "logic/core/TextId.h"
#include "logic/ports/Popups.h"

/// How a location's owner, or the player who holds it, stands to the player.
enum class MapRelation { None = 0, Self = 1, Clan = 2, Other = 3 };

/// What a button of a map object's menu does.
enum class ObjectInAction {
    Teleport,
    Look,
    Message,
    Save,
    Ignore,
    Cave,
    Fortress,
    Expedition,
    CampEnter,
    Attack,
    ReturnToCity,
};

/// The player's side of the relations: an id, and the clan's id or 0.
struct MapViewer {
    int64_t userId = 0;
    int64_t clanId = 0;
};

/// The header, texts and buttons that the context menu of one map object shows. Unset texts keep the popup's own.
struct ObjectInMenu {
    /// Where a button stands: a popup index counted from the bottom, or the popup's upgrade slot.
    struct Button {
        static constexpr int kUpgradeSlot = 0;

        int index = kUpgradeSlot;
        std::string icon;
        Popups::IconColor color = Popups::IconColor::Unchanged;
        TextId title;
        ObjectInAction action = ObjectInAction::Look;
    };

    std::optional<std::string> header;
    std::optional<std::string> level;
    std::optional<TextId> info;
    bool hideInfoNode = false;
    std::vector<Button> buttons;

    /// The menu of a player's city, a clan member's or one's own.
    static ObjectInMenu forCity(const cm::Location& location, MapRelation owner, bool ownerMailIgnored);
    static ObjectInMenu forCamp(const go::TowerType& type, const cm::Location& location, MapRelation owner,
                                MapRelation vampire);
    /// The menu of a free point where the city can move.
    static ObjectInMenu forTeleportMarker();

    const Button* find(ObjectInAction action) const;
};

/// The relation of the player in a location's `sud_` or `vampireSud_`; none when the record is absent.
MapRelation relationOf(const cm::ShortUserData* user, const MapViewer& viewer);

/// A camp of a daily event: a known, uncapturable camp of a named resource, listed as an extra target.
bool isDailyEvent(const go::TowerType* type, const cm::Location& location);
