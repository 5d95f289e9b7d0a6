/*
 * Does the arithmetic of bills, where two entries belong together when type and id agree, whatever
 * their counts. Sums, differences and multiples above 1 all go through addScaled, which works on
 * copies, so two bills never come to share an entry through them.
 */
#include "logic/model/Bill.h"

#include <algorithm>

namespace {

using Entry = std::shared_ptr<CountableBillItem>;

// An entry without an item matches nothing, not even another such entry, so it is never merged and
// never equal.
bool sameItem(const CountableBillItem& entry, const Entry& other) {
    return entry.item && other && entry.item->equal(other->item);
}

}  // namespace

bool BillItem::equal(const std::shared_ptr<BillItem>& other) const {
    return other && type == other->type && id == other->id;
}

std::shared_ptr<BillItem> BillItem::copy() const {
    return std::make_shared<BillItem>(*this);
}

Entry CountableBillItem::create(BillItemType type, int64_t id, double count) {
    return std::make_shared<CountableBillItem>(CountableBillItem{BillItem{type, id}.copy(), count});
}

bool CountableBillItem::equal(const Entry& other) const {
    return sameItem(*this, other) && count == other->count;
}

void CountableBillItem::plus(const Entry& other) {
    if (sameItem(*this, other)) {
        count += other->count;
    }
}

void CountableBillItem::minus(const Entry& other) {
    if (sameItem(*this, other)) {
        count -= other->count;
    }
}

Entry CountableBillItem::copy() const {
    return std::make_shared<CountableBillItem>(CountableBillItem{item ? item->copy() : nullptr, count});
}

void Bill::add(BillItemType type, int64_t id, double count) {
    items.push_back(CountableBillItem::create(type, id, count));
}

double Bill::getCountOfBillItem(BillItemType type, int64_t id) const {
    for (const Entry& entry : items) {
        if (entry->item && entry->item->type == type && entry->item->id == id) {
            return entry->count;
        }
    }
    return 0;
}

bool Bill::equal(const std::shared_ptr<Bill>& other) const {
    if (!other) {
        return items.empty();
    }
    // Repeated entries are not summed first: two entries of 5 do not equal a single entry of 10
    // for the same item.
    return std::is_permutation(items.begin(), items.end(), other->items.begin(), other->items.end(),
                               [](const Entry& a, const Entry& b) { return a->equal(b); });
}

std::shared_ptr<Bill> Bill::copy() const {
    auto bill = std::make_shared<Bill>();
    for (const Entry& entry : items) {
        bill->items.push_back(entry->copy());
    }
    return bill;
}

void Bill::plus(const std::shared_ptr<Bill>& other) {
    addScaled(other, 1);
}

// An item that this bill lacks is appended with a negative count: subtracting 5 of it leaves an
// entry of -5.
void Bill::minus(const std::shared_ptr<Bill>& other) {
    addScaled(other, -1);
}

void Bill::multiply(int factor) {
    if (factor == 0) {
        items.clear();
    } else if (factor > 1) {
        // Adds the bill to itself factor - 1 times. Repeated entries all grow in the first one: 2
        // and 3 of an item, times 3, become 12 and 3, which is 15 in total.
        addScaled(copy(), factor - 1);
    }
}

void Bill::addScaled(const std::shared_ptr<Bill>& other, double factor) {
    if (!other) {
        return;
    }
    // Held back until the loop ends, so an item that `other` repeats and this bill lacked stays
    // repeated. Appending at once would also invalidate the loop when a bill is added to itself.
    std::vector<Entry> appended;
    for (const Entry& source : other->items) {
        Entry scaled = source->copy();
        scaled->count *= factor;
        const auto target = std::ranges::find_if(items, [&](const Entry& entry) { return sameItem(*entry, scaled); });
        if (target == items.end()) {
            appended.push_back(std::move(scaled));
        } else {
            (*target)->plus(scaled);
        }
    }
    items.insert(items.end(), appended.begin(), appended.end());
}
