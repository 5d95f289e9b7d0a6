/*
 * Checks adding, subtracting, scaling and comparing bills of resources. One helper builds a bill
 * from pairs and the other turns it back into pairs, so order and repeated entries are compared as
 * well as counts.
 */
#include <gtest/gtest.h>

#include "common.pb.h"

#include "logic/model/Bill.h"

namespace {

using cm::GOLD, cm::ORE, cm::WOOD;
using Entries = std::vector<std::pair<int64_t, double>>;

std::shared_ptr<Bill> bill(const Entries& entries) {
    auto made = std::make_shared<Bill>();
    for (const auto& [resource, count] : entries) {
        made->add(BillItemType::RESOURCE, resource, count);
    }
    return made;
}

Entries entriesOf(const std::shared_ptr<Bill>& bill) {
    Entries entries;
    for (const auto& entry : bill->items) {
        entries.emplace_back(entry->item->id, entry->count);
    }
    return entries;
}

TEST(BillTest, Arithmetic) {
    const auto source = bill({{GOLD, 10}, {WOOD, 5}});
    const auto sum = source->copy();
    // WOOD joins the entry that exists. The two ORE entries are appended apart, so the count read
    // below is that of the first one, 2 and not 3.
    sum->plus(bill({{WOOD, 3}, {ORE, 2}, {ORE, 1}}));
    EXPECT_EQ(entriesOf(sum), (Entries{{GOLD, 10}, {WOOD, 8}, {ORE, 2}, {ORE, 1}}));
    EXPECT_EQ(sum->getCountOfBillItem(BillItemType::RESOURCE, ORE), 2);
    EXPECT_EQ(sum->getCountOfBillItem(BillItemType::ITEM, ORE), 0);

    source->minus(bill({{GOLD, 10}, {ORE, 2}}));
    source->plus(nullptr);
    source->multiply(3);
    // A negative factor is ignored: the counts stay at three times their value. ORE is below zero
    // because it was subtracted without being there.
    source->multiply(-2);
    EXPECT_EQ(entriesOf(source), (Entries{{GOLD, 0}, {WOOD, 15}, {ORE, -6}}));
    source->multiply(0);
    // A bill whose counts are all zero equals no bill.
    EXPECT_TRUE(source->equal(nullptr));
}

TEST(BillTest, EqualBillsMatchOneToOne) {
    const auto twice = bill({{GOLD, 10}, {GOLD, 10}});
    const auto mixed = bill({{GOLD, 10}, {WOOD, 5}});

    EXPECT_TRUE(twice->equal(twice));
    // Both bills have two entries, so their sizes do not tell them apart; a GOLD entry may be
    // matched only once.
    EXPECT_FALSE(twice->equal(mixed));
    EXPECT_FALSE(twice->equal(bill({{GOLD, 10}})));
    EXPECT_TRUE(mixed->equal(bill({{WOOD, 5}, {GOLD, 10}})));
    EXPECT_FALSE(mixed->equal(bill({{WOOD, 5}, {GOLD, 10.5}})));
}

}  // namespace
