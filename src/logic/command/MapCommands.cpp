/*
 * Repeats a random teleport from its stored request.
 */
#include "logic/command/MapCommands.h"

#include "logic/model/Client.h"
#include "logic/model/inventory/Inventory.h"

namespace gameCommand {
namespace {

// A missing or negative item id means no item was to pay, so the bag is not looked up.
bool bagStillPays(const proto::RandomTeleport_in& asked) {
    return !asked.has_itemid() || asked.itemid() < 0 ||
           Client::sharedInstance()->getInventory()->getItems().contains(asked.itemid());
}

}  // namespace

void teleportAgain(const proto::RandomTeleport_in& asked) {
    if (bagStillPays(asked)) {
        RandomTeleport::repeat(asked)->execute(false);
    }
}

}  // namespace gameCommand
