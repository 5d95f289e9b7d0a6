/*
 * Turns a window type into its text name by searching a small constant table from the front.
 */
#include "logic/model/window/WindowState.h"

#include <utility>

namespace {

// The lookup goes by the type in each row, not by position, so the rows may stand in any order.
constexpr std::pair<WindowState::Type, const char*> kNames[] = {
    {WindowState::TAVERN, "tavern"},
    {WindowState::MARKET, "market"},
    {WindowState::TEMPLE, "temple"},
    {WindowState::BUILDING_INFO, "building_info"},
    {WindowState::BUILDING_UPGRADE, "building_upgrade"},
    {WindowState::DAILY_EVENT, "daily_event"},
    {WindowState::SUPPORT, "support"},
    {WindowState::RIVALRY, "rivalry"},
    {WindowState::BARRACKS, "barracks"},
    {WindowState::CONSENT, "consent"},
    {WindowState::NOTIFICATION, "notification"},
    {WindowState::ARMY, "army"},
    {WindowState::INVENTORY, "inventory"},
    {WindowState::INVENTORY_INFO, "inventory_info"},
    {WindowState::TELEPORT, "teleport"},
    {WindowState::DIALOG, "dialog"},
};

}  // namespace

std::string WindowState::getTypeString() const {
    for (const auto& [type, name] : kNames) {
        if (type == type_) {
            return name;
        }
    }
    // A type without a row ends here, as INVENTORY_EDIT does, so callers get a text and not an
    // error.
    return "undefined";
}
