/*
 * Holds the player's items by id and applies server updates to them, telling the player by a popup
 * and the listeners by a callback. An update batch is sorted into removals, decreases, increases
 * and additions, which run through the single-item methods; there the map or the model is changed
 * before the listeners are called. Expiry is driven by the server time, for which the inventory
 * signs up with the `ProcessCenter` while it has listeners.
 */
#include "logic/model/inventory/Inventory.h"

#include <algorithm>
#include <vector>

#include "logic/core/Logger.h"
#include "logic/model/Client.h"
#include "logic/model/notice/PopupMessageCenter.h"

void Inventory::initWithUser(const go::User& user) {
    items_.clear();
    for (const go::Item& item : user.items()) {
        // Items that have already expired are left out here, so they cause no expiry popup later.
        if (InventoryModel* model = InventoryModel::create(item); !model->isExpired()) {
            items_[item.id()] = model;
        }
    }
}

int Inventory::getCountOfType(int64_t itemTypeId) const {
    int count = 0;
    for (const auto& [id, model] : items_) {
        if (model->getTypeId() == itemTypeId) {
            count += model->getCount();
        }
    }
    return count;
}

engine::Ref<InventoryModel> Inventory::find(int id) const {
    const auto found = items_.find(id);
    return found == items_.end() ? engine::Ref<InventoryModel>() : found->second;
}

int64_t Inventory::countChange(const go::Item& item) const {
    const auto held = find(item.id());
    return held ? int64_t{item.count()} - held->getCount() : 0;
}

void Inventory::updateInventoryItems(const google::protobuf::RepeatedPtrField<go::UpdateItem>& updates) {
    for (const auto& update : updates) {
        if (update.type() == cm::REMOVE) {
            removeInventoryItem(update.item(), false);
        }
    }
    // The product is positive when the sign of the change matches the direction. With 10 held, a
    // count of 7 gives -3 * -1 = 3 and goes in the first pass, a count of 12 in the second. A
    // difference of 0 goes in neither.
    for (const int direction : {-1, 1}) {
        for (const auto& update : updates) {
            if (update.type() == cm::CHANGE && countChange(update.item()) * direction > 0) {
                changeInventoryItem(update.item());
            }
        }
    }
    for (const auto& update : updates) {
        if (update.type() == cm::ADD) {
            addInventoryItem(update.item());
        }
    }
}

void Inventory::addInventoryItem(const go::Item& item) {
    if (find(item.id())) {
        LOG_ERROR("Try to add existing inventory item (id = %i)", item.id());
        return;
    }
    InventoryModel* model = InventoryModel::create(item);
    model->setIsNew(true);
    items_[item.id()] = model;
    Client::sharedInstance()->getPopupMessageCenter()->showPopupItem(model, item.count());
    listeners_.notify(&InventoryUpdateProtocol::onAddItem, model);
}

void Inventory::changeInventoryItem(const go::Item& item) {
    const auto model = find(item.id());
    if (!model) {
        LOG_ERROR("Try to change not existing inventory item (id = %i)", item.id());
        return;
    }
    // Must be taken before `initWithItem` overwrites the held count; afterwards it would be 0.
    const int64_t difference = countChange(item);
    model->initWithItem(item);
    if (difference != 0 && model->isStackable()) {
        Client::sharedInstance()->getPopupMessageCenter()->showPopupItem(model.get(), static_cast<int>(difference));
    }
    listeners_.notify(&InventoryUpdateProtocol::onChangeItem, model.get());
}

void Inventory::removeInventoryItem(const go::Item& item, bool expired) {
    // The local `Ref` keeps the model alive past the erase, so the listeners still get a valid
    // pointer.
    const auto model = find(item.id());
    if (!model) {
        LOG_ERROR("Try to remove not existing inventory item (id = %i)", item.id());
        return;
    }
    PopupMessageCenter& popups = *Client::sharedInstance()->getPopupMessageCenter();
    // The spent toast counts what went: the whole stack that is taken out, one at the least.
    expired ? popups.showPopupItemExpired(model.get())
            : popups.showPopupItem(model.get(), -std::max(model->getCount(), 1));
    items_.erase(item.id());
    listeners_.notify(&InventoryUpdateProtocol::onRemoveItem, model.get());
}

void Inventory::addListener(InventoryUpdateProtocol* listener) {
    // Tested before the add, so the first listener starts the time subscription and further ones
    // do not repeat it.
    if (listeners_.empty()) {
        Client::sharedInstance()->getProcessCenter()->addListner(this, ProcessCenter::EVERY_UPDATE);
    }
    listeners_.add(listener);
}

void Inventory::removeListener(InventoryUpdateProtocol* listener) {
    listeners_.remove(listener);
    // Tested after the removal, so the last listener to leave ends the subscription.
    if (listeners_.empty()) {
        Client::sharedInstance()->getProcessCenter()->removeListner(this);
    }
}

void Inventory::onServerTime(int64_t /*serverTimeMs*/) {
    if (listeners_.empty()) {
        return;
    }
    // Copies are gathered first because `removeInventoryItem` erases from `items_`, which would
    // invalidate the iterator of a running loop.
    std::vector<go::Item> expired;
    for (const auto& [id, model] : items_) {
        if (model->isExpired()) {
            expired.push_back(model->getItem());
        }
    }
    for (const go::Item& item : expired) {
        removeInventoryItem(item, true);
    }
}
