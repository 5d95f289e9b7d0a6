/*
 * Feeds server data and deltas into the shared client's inventory and checks the items held, the
 * order of the events sent to listeners, expiry by server time and whether an item may be used.
 * The fixture is itself the inventory listener and writes each event as a short text. Item types,
 * lifetimes and commands come from static data set up before each test, and the tests refer to
 * them by id.
 */
#include <gmock/gmock.h>

#include "logic/model/Client.h"
#include "logic/model/Country.h"
#include "logic/model/inventory/Inventory.h"
#include "logic/rules/StaticData.h"
#include "support/LogicTest.h"
#include "support/Messages.h"

namespace {

using testing::ElementsAre;

class InventoryTest : public LogicTest, public InventoryUpdateProtocol {
protected:
    InventoryTest() {
        // Server time starts at 0, so an item created in a test counts its life from there.
        clock.setServerTime(0);
        // Type 1 names command 99, which has no entry below. Type 2 lives 3600 seconds. The
        // command of type 3 needs an item 1 in the bag, and that of type 4 needs five of its own
        // kind, written with a space and a word around the number.
        StaticData::current().set(message<go::VersionData>(R"(
            itemTypeTypes { id: 1 } itemTypeKinds { id: 1 }
            itemTypes { id: 1 typeId: 1 kindId: 1 itemCommandId: 99 }
            itemTypes { id: 2 typeId: 1 kindId: 1 stackable: false ttl: 3600 }
            itemTypes { id: 3 typeId: 1 kindId: 1 itemCommandId: 3 }
            itemTypes { id: 4 typeId: 1 kindId: 1 itemCommandId: 4 }
            itemCommands { id: 3 commandId: ICI_OPEN params { key: ICK_REQUIRED_ITEM value: "1" } }
            itemCommands { id: 4 commandId: ICI_MANUFACTURE params { key: ICK_REQUIRED_ITEMS_COUNT value: " 5 pieces" }
                           params { key: ICK_COUNT value: "many" } })"));
        // The client outlives a test: each starts from an empty bag, whatever the one before left in it.
        inventory.initWithUser({});
    }
    // The inventory belongs to the shared client and lives on, so it must not keep a pointer to a
    // finished fixture.
    ~InventoryTest() override { inventory.removeListener(this); }

    void onAddItem(InventoryModel* item) override { heard.push_back("add " + std::to_string(item->getId())); }
    void onChangeItem(InventoryModel* item) override { heard.push_back("change " + std::to_string(item->getId())); }
    void onRemoveItem(InventoryModel* item) override { heard.push_back("remove " + std::to_string(item->getId())); }

    void update(const std::string& text) { inventory.updateInventoryItems(message<proto::Update>(text).items()); }
    // Throws when no item with this id is held, which fails the test instead of reading a null
    // pointer.
    InventoryModel& item(int id) { return *inventory.getItems().at(id); }

    ProcessCenter& clock = *Client::sharedInstance()->getProcessCenter();
    Inventory& inventory = *Client::sharedInstance()->getInventory();
    std::vector<std::string> heard;
};

TEST_F(InventoryTest, AppliesWhatIsSpentBeforeWhatIsGained) {
    inventory.initWithUser(message<go::User>("items { id: 1 count: 5 } items { id: 2 count: 5 } items { id: 3 }"));
    inventory.addListener(this);
    // The entries come in a deliberately mixed order. Adding item 1, which is held already, and
    // touching the unknown items 7 and 8 must leave no event.
    update(R"(items { type: ADD item { id: 3 count: 1 } }     items { type: ADD item { id: 1 count: 99 } }
              items { type: CHANGE item { id: 1 count: 8 } }  items { type: CHANGE item { id: 2 count: 2 } }
              items { type: CHANGE item { id: 7 count: 2 } }  items { type: REMOVE item { id: 8 } }
              items { type: REMOVE item { id: 3 } })");

    // Removals come first, then the count that falls (item 2, 5 to 2), then the one that rises
    // (item 1, 5 to 8), then additions. Item 3 is therefore removed and added again, though the
    // delta lists its addition first.
    EXPECT_THAT(heard, ElementsAre("remove 3", "change 2", "change 1", "add 3"));
    EXPECT_EQ(item(1).getCount(), 8);
    EXPECT_FALSE(item(1).getIsNew());
    EXPECT_TRUE(item(3).getIsNew());
}

TEST_F(InventoryTest, TakesADeltaOnceThoughBothCountriesReceiveIt) {
    const auto delta = message<proto::Update>("items { type: ADD item { id: 1 count: 1 } }");
    Client::sharedInstance()->getRealCountry()->update(delta);
    Client::sharedInstance()->getCountry()->update(delta);
    EXPECT_EQ(item(1).getCount(), 1);
    // A second application would find item 1 in the bag and complain on the console, even if the
    // count stayed at 1.
    EXPECT_THAT(console(), testing::Not(testing::HasSubstr("existing inventory item")));
}

TEST_F(InventoryTest, DropsAnItemOnceItsLifeIsOver) {
    inventory.initWithUser(message<go::User>("items { id: 1 itemTypeId: 1 } items { id: 2 itemTypeId: 2 }"));
    inventory.addListener(this);
    // 3600 seconds are 3,600,000 ms; at exactly that time the item still lives, and one
    // millisecond later it goes. Item 1 has no lifetime and stays.
    clock.setServerTime(3'600'000);
    clock.update();
    EXPECT_THAT(heard, ElementsAre());
    clock.setServerTime(3'600'001);
    clock.update();
    EXPECT_THAT(heard, ElementsAre("remove 2"));
}

TEST_F(InventoryTest, AnItemCanBeUsedWhenItsCommandHasWhatItNeeds) {
    inventory.initWithUser(
        message<go::User>("items { id: 3 itemTypeId: 3 count: 1 } items { id: 4 itemTypeId: 4 count: 4 }"));
    EXPECT_FALSE(item(3).isCanUseByRequirements());
    EXPECT_FALSE(item(4).isCanUseByRequirements());

    // Brings in the item that type 3 asks for and lifts item 4 from four to the required five.
    update(R"(items { type: ADD item { id: 1 itemTypeId: 1 count: 1 } }
              items { type: CHANGE item { id: 4 itemTypeId: 4 count: 5 } })");
    EXPECT_TRUE(item(3).isCanUseByRequirements());
    EXPECT_TRUE(item(4).isCanUseByRequirements());
    // The value "many" cannot be converted, so the result falls back to 0 and the error goes to
    // the console, which is read next.
    EXPECT_EQ(item(4).getIntByKey(go::ICK_COUNT), 0);
    EXPECT_THAT(console(), testing::HasSubstr("getIntByKey cast error for cmd:4 and key:ICK_COUNT"));

    EXPECT_FALSE(item(1).isCanUse()) << "its command is unknown";
    EXPECT_FALSE(InventoryModel::create(3, 1)->isCanUse()) << "it is not held";
}

}  // namespace
