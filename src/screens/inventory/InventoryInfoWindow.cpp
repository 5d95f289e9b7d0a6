/*
 * Prepares and shows the window of one inventory item: the manager turns the item into a title, a
 * price, a description and button managers, and the view draws those values whenever a manager is
 * assigned. An item has to be chosen with setInventoryItemId before refresh, because refresh
 * leaves everything untouched without one. A button press runs a manager method that either sends
 * a game command or pushes another window state, and dialogs call back into the same manager.
 * Inventory events return through the listener registered in activate: a change makes the view
 * reload, a removal takes the window state away.
 */
#include "screens/inventory/InventoryInfoWindow.h"

#include <set>

#include "engine/text/Label.h"
#include "logic/command/ItemCommands.h"
#include "logic/command/MapCommands.h"
#include "logic/core/WeakFunction.h"
#include "logic/model/BillConverter.h"
#include "logic/model/Client.h"
#include "logic/model/city/City.h"
#include "logic/model/game/LocaleModel.h"
#include "logic/model/game/Model.h"
#include "logic/model/stat/Bufs.h"
#include "logic/model/window/WindowModel.h"
#include "logic/rules/StaticData.h"
#include "screens/inventory/InventoryItemCell.h"
#include "ui/layout/LayoutHelper.h"
#include "ui/widget/text/TaggedText.h"
#include "ui/window/HorizontalLayer.h"
#include "ui/window/bill/PricePanel.h"
#include "ui/window/button/LabelButton.h"
#include "ui/window/dialog/DialogWindowManager.h"
#include "ui/window/frame/WindowBasisLayer.h"
#include "ui/window/frame/WindowBasisManager.h"

namespace {

constexpr TextId kArmiesAwayTitle{30000036};      // "Cannot teleport"
constexpr TextId kArmiesAwayText{30000048};       // "Every army must be back and released into the reserve first. ..."
constexpr TextId kRandomTeleportTitle{30000030};  // "Teleport"
constexpr TextId kRandomTeleportText{40308783};   // "Use a teleport to move your city?"
constexpr TextId kBuffConflictTitle{40333599};    // "Replace the effect"
constexpr TextId kBuffConflictText{40333603};     // "An effect of this kind is active and will be replaced."
constexpr TextId kStartAnyway{40008974};          // "OK"
constexpr TextId kCancel{11010};                  // "Cancel"
// Serves both random teleport dialogs: with armies away it only closes the dialog, otherwise it
// starts the teleport.
constexpr TextId kYes{12407};                     // "Yes"

// The use and sell buttons side by side take 160 + 40 + 160 = 360 units of width, gap included.
constexpr std::pair<int, int> kButtonSize{160, 40};
constexpr float kButtonGap = 40;
constexpr engine::Color kDescriptionColor{255, 255, 255};
constexpr char kDescriptionFont[] = "Tahoma30Bold.fnt";

/// The active buffs that share a group with the buff type, by id, without the debuffs.
std::set<int64_t> conflictingBuffs(int64_t buffTypeId) {
    // A set, because two buffs can share more than one group and each conflict should be listed
    // once.
    std::set<int64_t> conflicts;
    const StaticData& data = StaticData::current();
    const auto groups = data.getGroupLinksByObject().find({cm::OT_BUF, buffTypeId});
    // A buff type that belongs to no group conflicts with nothing, so it can be started without a
    // question.
    if (groups == data.getGroupLinksByObject().end()) {
        return conflicts;
    }
    const auto active = Client::sharedInstance()->getBufs()->getActiveBufs();
    for (const int64_t group : groups->second) {
        const auto members = data.getGroupLinks().find(group);
        if (members == data.getGroupLinks().end()) {
            continue;
        }
        for (const auto& [type, spec] : members->second) {
            for (const auto& buff : active) {
                // If group 7 links buffs 10 and 11 and buff 11 is active, starting 10 yields {11}.
                // An active buff 10 is found as well when the group lists it, so renewing the same
                // buff also counts as a conflict. Debuffs are passed over even when they share the
                // group.
                if (buff->getId() == spec && !buff->isDebuf()) {
                    conflicts.insert(buff->getId());
                }
            }
        }
    }
    return conflicts;
}

}  // namespace

InventoryInfoWindowManager::InventoryInfoWindowManager(std::shared_ptr<Model> model,
                                                       std::shared_ptr<ExternalService> externalService)
    : model_(std::move(model)),
      externalService_(std::move(externalService)),
      windowBasisManager_(std::make_shared<WindowBasisManager>(model_->getWindowModel(), WindowState::INVENTORY_INFO)),
      pricePanelManager_(std::make_shared<PricePanelManager>()) {}

// The inventory is given a raw pointer to this manager, so the registration has to end with the
// object. The flag skips the call for a manager that was never activated.
InventoryInfoWindowManager::~InventoryInfoWindowManager() {
    if (listening_) {
        Client::sharedInstance()->getInventory()->removeListener(this);
    }
}

// The inventory map is keyed by int, hence the narrowing of the id. An unknown id clears any
// earlier item instead of keeping it, and the methods that check item_ then do nothing.
bool InventoryInfoWindowManager::setInventoryItemId(int64_t id) {
    const auto& items = Client::sharedInstance()->getInventory()->getItems();
    const auto found = items.find(static_cast<int>(id));
    item_ = found == items.end() ? nullptr : found->second;
    return item_ != nullptr;
}

// Rebuilds all the values that the view reads, and may run repeatedly for the same item. Without
// an item it returns early and the previous values stay.
void InventoryInfoWindowManager::refresh() {
    if (!item_) {
        return;
    }
    windowBasisManager_->setTitleId(TextId{item_->getItemType().titleid()});
    // A new cell manager is made on each run, so a view must fetch it again instead of keeping the
    // old one.
    itemCellManager_ = std::make_shared<InventoryItemCellManager>(model_, externalService_, item_);
    // The price string also tells the view whether to show the price plaque, so the branch for an
    // item that can't be sold must clear it along with the bill.
    if (item_->isCanSell()) {
        priceString_ = model_->getLocaleModel()->getLocalizedString(kPriceTitle);
        auto bill = std::make_shared<Bill>();
        bill->items.push_back(BillConverter().convertCountableBillItem(item_->getSellResouce(), item_->getSellPrice()));
        pricePanelManager_->setPrice(bill);
    } else {
        priceString_.clear();
        pricePanelManager_->setPrice(nullptr);
    }
    // Buttons are appended below, so without this a second refresh would double them.
    removeButtons();
    if (item_->isCanUseInInventory()) {
        // An item whose requirements aren't met still gets its use button, but disabled and
        // without an action, so that the player sees the item has a use.
        const bool enabled = item_->isCanUseByRequirements();
        addButton(LabelButtonColor::GREEN, TextId{item_->getItemCommand().titleid()}, enabled,
                  enabled ? getUsingCallback() : nullptr);
    }
    if (item_->isCanSell()) {
        addButton(LabelButtonColor::BLUE, kSellButton, true, callback(&InventoryInfoWindowManager::sellInventoryItem));
    }
    descriptionString_ = item_->getDescription();
}

// Sets the flag that the destructor relies on; the two must change together.
void InventoryInfoWindowManager::activate() {
    Client::sharedInstance()->getInventory()->addListener(this);
    listening_ = true;
}

void InventoryInfoWindowManager::onChangeItem(InventoryModel*) {
    notifyObservers(&InventoryInfoWindowManagerObserver::reload);
}

// The removed item isn't compared with the shown one: any removal from the inventory closes this
// window.
void InventoryInfoWindowManager::onRemoveItem(InventoryModel*) {
    model_->getWindowModel()->removeState(WindowState::INVENTORY_INFO);
}

// shared_from_this needs the manager to be owned by a shared_ptr already, so this can't be called
// from the constructor.
std::shared_ptr<WeakFunction> InventoryInfoWindowManager::callback(void (InventoryInfoWindowManager::*action)()) {
    return WeakFunction::create(shared_from_this(), action);
}

// Reads item_ without a check, so callers must have an item; refresh returns before this point
// when there is none. Commands that need a further choice or a confirmation get their own step,
// and the rest are sent straight away.
std::shared_ptr<WeakFunction> InventoryInfoWindowManager::getUsingCallback() {
    switch (item_->getCommandId()) {
    case go::ICI_MANUFACTURE:
        return callback(&InventoryInfoWindowManager::craft);
    case go::ICI_TELEPORT:
        return callback(&InventoryInfoWindowManager::showTeleportCoordinatesWindow);
    case go::ICI_TELEPORT_RANDOM:
        return callback(&InventoryInfoWindowManager::showConfirmationRandomTeleport);
    case go::ICI_USE_BUF:
        return callback(&InventoryInfoWindowManager::tryBufActivate);
    default:
        return callback(&InventoryInfoWindowManager::useInventoryItem);
    }
}

// The order of calls is the order in the view's row: refresh adds use first, then sell. A disabled
// button may come with a null action.
void InventoryInfoWindowManager::addButton(LabelButtonColor color, TextId labelId, bool enabled,
                                           std::shared_ptr<WeakFunction> action) {
    auto button = std::make_shared<LabelButtonManager>(model_, color, labelId, std::move(action));
    button->setEnabled(enabled);
    button->setSize(kButtonSize);
    buttonManagers_.push_back(std::move(button));
}

// Dereferences item_ unchecked; both callers test it first. The command is the item's own, so this
// one method serves ordinary items and buffs alike.
void InventoryInfoWindowManager::sendUse() {
    gameCommand::ItemsUse::create({item_->getId()}, cm::OT_UNDEFINED, item_->getCommandId(), 0, 0, 0, -1)
        ->execute(false);
}

void InventoryInfoWindowManager::useInventoryItem() {
    if (item_) {
        sendUse();
    }
}

// Nothing is sent here. The pushed state carries the item's id and the CRAFT type; selling takes
// the same route with SELL.
void InventoryInfoWindowManager::craft() {
    if (item_) {
        model_->getWindowModel()->pushState(
            std::make_shared<InventoryEditWindowState>(item_->getId(), InventoryEditType::CRAFT));
    }
}

void InventoryInfoWindowManager::sellInventoryItem() {
    if (item_) {
        model_->getWindowModel()->pushState(
            std::make_shared<InventoryEditWindowState>(item_->getId(), InventoryEditType::SELL));
    }
}

void InventoryInfoWindowManager::showTeleportCoordinatesWindow() {
    model_->getWindowModel()->pushState(WindowState::TELEPORT);
}

// Only asks or refuses; the command itself is sent by randomTeleport. While the city's attack army
// list holds even one entry, the dialog offers no way to go on.
void InventoryInfoWindowManager::showConfirmationRandomTeleport() {
    auto dialog = std::make_shared<DialogWindowManager>(model_, externalService_);
    dialog->setSprite(DialogWindowSprite::ALERT_03);
    // An army back from its fight counts until it is released: the words name the release, for the army centre
    // already calls that army "At home".
    if (!Client::sharedInstance()->getCurCity()->getArmyAttack().empty()) {
        dialog->setTitle(kArmiesAwayTitle);
        dialog->setDescription(kArmiesAwayText);
        // The callback is bound to the dialog, not to this manager, because the button has nothing
        // to do but close it.
        dialog->addLabelButton(LabelButtonColor::BLUE, kYes,
                               WeakFunction::create(dialog, &DialogWindowManager::closeWindow));
    } else {
        dialog->setTitle(kRandomTeleportTitle);
        dialog->setDescription(kRandomTeleportText);
        dialog->addLabelButton(LabelButtonColor::GREEN, kYes, callback(&InventoryInfoWindowManager::randomTeleport));
    }
    model_->getWindowModel()->pushState(dialog);
}

// The states are cleared even if the item is gone by the time the player confirms, so the dialog
// never stays behind.
void InventoryInfoWindowManager::randomTeleport() {
    if (item_) {
        gameCommand::RandomTeleport::create(Client::sharedInstance()->getCurCityID(), item_->getId())->execute(false);
    }
    model_->getWindowModel()->removeAllStates();
}

// Without conflicts the buff starts at once. Otherwise the dialog takes over, and
// confirmBufActivate runs only from its green button.
void InventoryInfoWindowManager::tryBufActivate() {
    if (!item_) {
        return;
    }
    const std::set<int64_t> conflicts = conflictingBuffs(item_->getIntByKey(go::ICK_BUF));
    if (conflicts.empty()) {
        confirmBufActivate();
        return;
    }
    auto dialog = std::make_shared<DialogWindowManager>(model_, externalService_);
    dialog->setSprite(DialogWindowSprite::ALERT_03);
    dialog->setTitle(kBuffConflictTitle);
    dialog->setDescription(kBuffConflictText);
    dialog->addLabelButton(LabelButtonColor::GREEN, kStartAnyway,
                           callback(&InventoryInfoWindowManager::confirmBufActivate));
    dialog->addLabelButton(LabelButtonColor::BLUE, kCancel,
                           WeakFunction::create(dialog, &DialogWindowManager::closeWindow));
    // The set yields ids in ascending order, so the replaced effects are listed in a stable order.
    for (const int64_t buff : conflicts) {
        dialog->addBuf(buff);
    }
    model_->getWindowModel()->pushState(dialog);
}

// Reached both from the dialog and directly from tryBufActivate, so the dialog state isn't
// necessarily there. The command is sent before the states are removed, while the item is
// certainly still held.
void InventoryInfoWindowManager::confirmBufActivate() {
    if (item_) {
        sendUse();
    }
    model_->getWindowModel()->removeState(WindowState::DIALOG);
    model_->getWindowModel()->removeState(WindowState::INVENTORY_INFO);
}

// The strings have to match the names in the layout; renaming one means changing both sides.
void InventoryInfoWindow::bind(engine::Binder& layout) {
    layout.member("basisLayer", basisLayer_);
    layout.member("itemCell", itemCell_);
    layout.member("priceLabel", priceLabel_);
    layout.member("pricePanel", pricePanel_);
    layout.member("pricePlaque", pricePlaque_);
    layout.member("descriptionLayer", descriptionLayer_);
    layout.member("buttonLayer", buttonLayer_);
}

void InventoryInfoWindow::onLayoutLoaded() {
    // Needs buttonLayer_, so it can run only after bind has filled the members.
    buttonLayer_->setGap(kButtonGap);
}

void InventoryInfoWindow::windowPlaced() {
    basisLayer_->coverWindowsShowingAsRim();
}

// Copies the manager's current values into the widgets. It adds buttons without removing old ones,
// so a repeated assignment must be preceded by processManagerDeassignment, as reload does.
void InventoryInfoWindow::processManagerAssignment() {
    observeManager();
    basisLayer_->setManager(manager_->getWindowBasisManager());
    // The cell manager is null until the manager has been refreshed with an item.
    if (manager_->getInventoryItemCellManager()) {
        itemCell_->setManager(manager_->getInventoryItemCellManager());
    }
    priceLabel_->setText(manager_->getPriceString());
    pricePanel_->setManager(manager_->getPricePanelManager());
    // An empty price string means that the item can't be sold, and the whole plaque is hidden.
    pricePlaque_->setVisible(!manager_->getPriceString().empty());
    // The rendered text is a new child each time, so the earlier one has to go or the two would
    // overlap after a reload.
    descriptionLayer_->removeAllChildren();
    descriptionLayer_->addChild(TaggedText::renderMessage(manager_->getDescriptionString(), "",
                                                          descriptionLayer_->contentSize(), kDescriptionColor,
                                                          kDescriptionFont, true, true, true));
    for (const auto& manager : manager_->getButtonManagerVector()) {
        // A button whose layout fails to load is left out, and the others still appear.
        if (auto* button = loadLayout<LabelButton>("LabelButton")) {
            button->setManager(manager);
            button->setAnchor({});
            buttonLayer_->addChild(button);
        }
    }
    // Comes after the loop so that the row is arranged with all its buttons present.
    buttonLayer_->refresh();
}

// The counterpart of the button loop in processManagerAssignment: it empties the row before the
// base class does its own part.
void InventoryInfoWindow::processManagerDeassignment() {
    buttonLayer_->removeAllChildren();
    ObservingView::processManagerDeassignment();
}

// The order matters: assigning first would put a second set of buttons into the row and then
// remove both sets.
void InventoryInfoWindow::reload() {
    processManagerDeassignment();
    processManagerAssignment();
}
