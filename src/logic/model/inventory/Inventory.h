#pragma once

#include <map>

#include "logic/core/ListenerSet.h"
#include "logic/model/ProcessCenter.h"
#include "logic/model/inventory/InventoryModel.h"

/// Hears of changes in the inventory.
class InventoryUpdateProtocol {
public:
    virtual void onAddItem(InventoryModel*) {}
    virtual void onRemoveItem(InventoryModel*) {}
    virtual void onChangeItem(InventoryModel*) {}
    virtual void onChangeItems() {}

protected:
    ~InventoryUpdateProtocol() = default;
};

/// The player's items. Expired ones are taken out only while someone listens.
class Inventory : public engine::Object, public ProcessCenter::ServerTimeListener {
public:
    using Items = std::map<int, engine::Ref<InventoryModel>>;

    /// Replaces the items without telling the player or the listeners.
    void initWithUser(const go::User& user);
    /// By item id.
    const Items& getItems() const { return items_; }
    int getCountOfType(int64_t itemTypeId) const;

    /// Applies what is spent before what is gained.
    void updateInventoryItems(const google::protobuf::RepeatedPtrField<go::UpdateItem>& updates);
    void addInventoryItem(const go::Item& item);
    void changeInventoryItem(const go::Item& item);
    void removeInventoryItem(const go::Item& item, bool expired);

    /// A listener is not owned.
    void addListener(InventoryUpdateProtocol* listener);
    void removeListener(InventoryUpdateProtocol* listener);
    void itemsChanged() { listeners_.notify(&InventoryUpdateProtocol::onChangeItems); }

    void onServerTime(int64_t serverTimeMs) override;

private:
    engine::Ref<InventoryModel> find(int id) const;
    /// How many more than are held; 0 for an item that is not.
    int64_t countChange(const go::Item& item) const;

    Items items_;
    ListenerSet<InventoryUpdateProtocol> listeners_;
};
