/*
 * Hooks the inventory's screens into the registries through which the game opens them: city and
 * map states, layout names, popups and windows. registerInventoryScreens does all of it in one
 * pass, and the names and window types given there are the keys for later loading. For the item
 * info and edit windows the WindowState carries the item id, which is handed to the window's
 * manager.
 */
#include "screens/inventory/InventoryScreens.h"

#include "logic/model/game/Model.h"
#include "logic/model/window/WindowModel.h"
#include "logic/ports/Popups.h"
#include "screens/city/CityStates.h"
#include "screens/inventory/BufInfoView.h"
#include "screens/inventory/CityStateInventory.h"
#include "screens/inventory/DropBoxOpenView.h"
#include "screens/inventory/InventoryEditWindow.h"
#include "screens/inventory/InventoryInfoView.h"
#include "screens/inventory/InventoryInfoWindow.h"
#include "screens/inventory/InventoryItemCell.h"
#include "screens/inventory/InventorySellView.h"
#include "screens/inventory/InventoryView.h"
#include "screens/inventory/InventoryWindow.h"
#include "screens/inventory/MapStateInventory.h"
#include "screens/inventory/TeleportCoordinatesWindow.h"
#include "screens/map/MapStates.h"
#include "screens/post/TextMenu.h"
#include "screens/promo/PromoCodeGift.h"
#include "screens/promo/PromoCodesTable.h"
#include "ui/window/root/WindowRegistration.h"

namespace {

/// The item, explanation, menu and promo-code popups.
class InventoryPopups : public Popups {
    void showExplanation(const std::string& title, const std::string& text, int touchPriority) override {
        BufInfoView::Load(title, text, touchPriority);
    }
    // Builds the item on the spot from its type and count, so the player need not hold one. When
    // the view does not load, no item is made and nothing is shown.
    void showItem(int64_t itemTypeId, int count) override {
        if (InventoryInfoView* view = InventoryInfoView::Load()) {
            view->setModel(InventoryModel::create(itemTypeId, count));
        }
    }
    void showMenu(const std::string& title, engine::Point world, int touchPriority,
                  const std::vector<MenuButton>& buttons) override {
        menu_.show(title, world, touchPriority, buttons);
    }
    void showPromoCodeGift(int64_t productId, const std::string& code) override {
        PromoCodeGift::openWindow(productId, code);
    }
    void showPromoCodeEntry(const std::string& code) override { PromoCodesTable::openWithCode(code); }

    // One menu serves every showMenu call, so it lives as long as the popups object and not just
    // for the call.
    TextMenu menu_;
};

void chooseEdit(InventoryEditWindowManager& manager, const WindowState& state) {
    manager.setInventoryItemId(state.getId());
    // Only an InventoryEditWindowState carries an edit type. For another kind of state the cast
    // gives null and no edit type is set here.
    if (const auto* edit = dynamic_cast<const InventoryEditWindowState*>(&state)) {
        manager.setInventoryEditType(edit->getEditType());
    }
}

/// An item that is gone by the time its window would open closes that window at once.
void registerInfoWindow() {
    engine::LayoutRegistry::instance().add<InventoryInfoWindow>("InventoryInfoWindow");
    // The capture's initializer runs once, at registration, so all openings of this window share
    // one manager. Each opening gives it the id of its own state before a layout is bound to it.
    setWindowRow(WindowState::INVENTORY_INFO,
                 [manager = Game::getViewModel()->add<InventoryInfoWindowManager>()](
                     const std::shared_ptr<WindowState>& state) -> engine::Layer* {
                     if (!manager->setInventoryItemId(state->getId())) {
                         // The state leaves the window model before null is returned; null alone
                         // would leave a state there with no layer to show for it.
                         Game::getModel()->getWindowModel()->removeState(state);
                         return nullptr;
                     }
                     return bindWindow(loadLayout<InventoryInfoWindow>("InventoryInfoWindow"), manager);
                 });
}

}  // namespace

void registerInventoryScreens() {
    CityStates::add<CityStateInventory>(CityStateId::Inventory);
    MapStates::add<MapStateInventory>(MapStateId::Inventory);

    // A name must match the string given to loadLayout later, as "InventorySellView" does in
    // InventorySellView::Load.
    engine::LayoutRegistry& registry = engine::LayoutRegistry::instance();
    registry.add<InventoryItemCell>(InventoryItemCell::kLayout);
    registry.add<InventoryView>("InventoryView");
    registry.add<InventoryInfoView>("InventoryInfoView");
    registry.add<InventorySellView>("InventorySellView");
    registry.add<InventoryCraftView>("InventoryCraftView");
    registry.add<BufCell>("BufCell");
    registry.add<BufInfoView>("BufInfoView");
    registry.add<DropBoxOpenView>("DropBoxOpenView");
    Popups::install<InventoryPopups>();
    registerWindow<InventoryWindow, InventoryWindowManager>(WindowState::INVENTORY, "InventoryWindow");
    // InventoryInfoWindow is not in the list above because this call adds its layout itself, next
    // to a window row that can refuse to open.
    registerInfoWindow();
    registerWindow<InventoryEditWindow, InventoryEditWindowManager>(WindowState::INVENTORY_EDIT, "InventoryEditWindow",
                                                                    chooseEdit);
    registerWindow<TeleportCoordinatesWindow, TeleportCoordinatesWindowManager>(WindowState::TELEPORT,
                                                                                "TeleportCoordinatesWindow");
}
