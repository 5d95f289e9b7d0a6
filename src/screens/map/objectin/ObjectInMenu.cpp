/*
 * Decides what the context menu says and offers, as plain data without touching a widget.
 * relationOf reduces an owner to a MapRelation, and the factory functions turn a location, its
 * static type and those relations into a menu. Each button names a slot and an action; the map
 * state later places it by the slot and finds a handler by the action.
 */
#include "screens/map/objectin/ObjectInMenu.h"

#include <algorithm>

#include "logic/core/FormatText.h"
#include "logic/rules/LocString.h"

namespace {

using Button = ObjectInMenu::Button;
using enum ObjectInAction;
using Color = Popups::IconColor;

constexpr TextId kLookTitle{32993};
constexpr TextId kMailTitle{25066};
constexpr TextId kSaveTitle{1066292};
constexpr TextId kIgnoreTitle{40347244};
constexpr TextId kToCityTitle{35219};
constexpr TextId kLevelText{11045};
constexpr TextId kStrangerInfo{262831};
constexpr TextId kOwnCityInfo{30114193};
constexpr TextId kOwnerlessCityInfo{20333706};
constexpr TextId kCaveTitle{1587796};
constexpr TextId kFortressTitle{40347247};
constexpr TextId kExpeditionTitle{40919561};
constexpr TextId kCaptureTitle{40147388};
constexpr TextId kAttackTitle{10632};
constexpr TextId kFreeClanCampTitle{40147970};
constexpr TextId kRaidTitle{40147391};
constexpr TextId kTeleportTitle{30000026};

constexpr const char* kLookIcon = "icon_context_look.png";
constexpr const char* kMailIcon = "icon_context_mail.png";
constexpr const char* kSaveIcon = "icon_context_revenge.png";
constexpr const char* kSwordsIcon = "icon_context_swords.png";
constexpr const char* kAltarIcon = "icon_context_altar.png";
constexpr const char* kFortressIcon = "icon_context_morwick_2.png";
constexpr const char* kTeleportIcon = "icon_context_teleport.png";

// Shared by the city and camp menus, so saving a place sits in the same slot wherever it is
// offered.
const Button kSave{3, kSaveIcon, Color::Unchanged, kSaveTitle, Save};

// Only the wording differs: both titles go with the Attack action, and the real distinction is
// made when the button is clicked.
TextId attackTitle(const go::TowerType& type) {
    return type.canbecaptured() ? kCaptureTitle : kAttackTitle;
}

/// The button at the top of an ordinary camp's menu, if any.
std::optional<Button> campButton(const go::TowerType& type, MapRelation owner, MapRelation vampire) {
    using enum MapRelation;
    // Ownership by the player wins whatever the second relation is.
    if (owner == Self) {
        return Button{6, kAltarIcon, Color::Unchanged, kLookTitle, CampEnter};
    }
    if (owner == None && vampire == None) {
        return Button{6, kSwordsIcon, Color::Unchanged, attackTitle(type), Attack};
    }
    // A clan mate's camp can be attacked only while its vampire is an outsider. With None, Self or
    // Clan there, no button is offered.
    if (owner == Clan && vampire == Other) {
        return Button{6, kSwordsIcon, Color::Unchanged, kFreeClanCampTitle, Attack};
    }
    // Another player's camp loses its attack button when the vampire there is the player or a clan
    // mate.
    if (owner == Other && (vampire == None || vampire == Other)) {
        return Button{6, kSwordsIcon, Color::Unchanged, kRaidTitle, Attack};
    }
    return std::nullopt;
}

}  // namespace

// The order of the tests matters: the player may also match the own clan, so Self is tested before
// Clan. For a viewer with id 7 and no clan, user 7 is Self, user 9 with guild 0 is Other, and a
// user with id 0 is None.
MapRelation relationOf(const cm::ShortUserData* user, const MapViewer& viewer) {
    if (!user) {
        return MapRelation::None;
    }
    if (user->id() == viewer.userId) {
        return MapRelation::Self;
    }
    if (viewer.clanId != 0 && user->guildid() == viewer.clanId) {
        return MapRelation::Clan;
    }
    return user->id() > 0 ? MapRelation::Other : MapRelation::None;
}

// All the conditions must hold together, and a null type answers false.
bool isDailyEvent(const go::TowerType* type, const cm::Location& location) {
    return type && location.targettype() == cm::TT_EXT && !type->baseresourcename().empty() && !type->canbecaptured();
}

ObjectInMenu ObjectInMenu::forCity(const cm::Location& location, MapRelation owner, bool ownerMailIgnored) {
    ObjectInMenu menu;
    menu.header = location.nick();
    switch (owner) {
    case MapRelation::Clan:
    case MapRelation::Other:
        // The number comes before the text, so a town of level 12 reads as "12" followed by the
        // localized word.
        menu.level = formatText("%d %s", location.sud_().thlevel(), locString(kLevelText));
        menu.info = kStrangerInfo;
        menu.buttons = {{6, kLookIcon, Color::Unchanged, kLookTitle, Look},
                        {4, kMailIcon, Color::Unchanged, kMailTitle, Message},
                        kSave};
        // Slot 2 is filled only when there is an ignore to lift.
        if (ownerMailIgnored) {
            menu.buttons.push_back({2, {}, Color::Green, kIgnoreTitle, Ignore});
        }
        break;
    case MapRelation::Self:
        menu.info = kOwnCityInfo;
        // The one button that uses the upgrade slot, which showMenu fetches through a separate
        // call without a color.
        menu.buttons = {{Button::kUpgradeSlot, kLookIcon, Color::Unchanged, kToCityTitle, ReturnToCity}};
        break;
    case MapRelation::None:
        menu.info = kOwnerlessCityInfo;
        menu.buttons = {kSave};
        break;
    }
    return menu;
}

// The kinds are tested in a fixed order and the first match wins, so a type with both a cave id
// and a fortress id gets the cave menu. The two relations matter only in the last branch, for
// ordinary camps.
ObjectInMenu ObjectInMenu::forCamp(const go::TowerType& type, const cm::Location& location, MapRelation owner,
                                   MapRelation vampire) {
    ObjectInMenu menu;
    // A missing title still sets an empty header, so the header of the place shown before does not
    // linger.
    menu.header = type.title2id() != 0 ? locString(type.title2id()) : "";
    // May be 0, which showMenu turns into an empty label.
    menu.info = type.descriptionid();
    if (type.cavetypeid() > 0) {
        menu.buttons = {{6, kSwordsIcon, Color::Unchanged, kCaveTitle, Cave}, kSave};
    } else if (type.morwicktypeid() > 0) {
        menu.buttons = {{6, kFortressIcon, Color::Unchanged, kFortressTitle, Fortress}, kSave};
    } else if (type.expeditiontypeid() != 0) {
        menu.buttons = {{6, kSwordsIcon, Color::Unchanged, kExpeditionTitle, Expedition}};
    } else if (isDailyEvent(&type, location)) {
        menu.hideInfoNode = true;
        // isDailyEvent has already ruled out types that can be captured, so the title here is
        // always kAttackTitle.
        menu.buttons = {{6, kSwordsIcon, Color::Unchanged, attackTitle(type), Attack}};
    } else {
        menu.buttons = {kSave};
        if (const std::optional<Button> top = campButton(type, owner, vampire)) {
            // Added after the save button, yet shown in slot 6: the index places a button, not its
            // position in the list.
            menu.buttons.push_back(*top);
        }
    }
    return menu;
}

// Header, level and info stay unset on purpose of showMenu's rule for unset fields: the marker's
// configureMenu has run on the popup before this menu is applied.
ObjectInMenu ObjectInMenu::forTeleportMarker() {
    ObjectInMenu menu;
    menu.buttons = {{1, kTeleportIcon, Color::Green, kTeleportTitle, Teleport}};
    return menu;
}

// Returns the first button with that action, or null. The pointer aims into this menu's own list,
// so it lasts only while the menu lives and its buttons are unchanged.
const ObjectInMenu::Button* ObjectInMenu::find(ObjectInAction action) const {
    const auto found =
        std::find_if(buttons.begin(), buttons.end(), [action](const Button& each) { return each.action == action; });
    return found == buttons.end() ? nullptr : &*found;
}
