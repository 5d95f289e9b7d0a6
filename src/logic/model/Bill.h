#pragma once

#include <cstdint>
#include <memory>
#include <vector>

enum class BillItemType : int32_t {
    UNDEFINED = 0,
    RESOURCE = 1,  ///< The id is a `cm::Resource`.
    ITEM = 2,      ///< The id is an item type's.
    UNIT = 3,      ///< The id is a unit type's.
};

/// What an entry of a bill counts.
struct BillItem {
    bool equal(const std::shared_ptr<BillItem>& other) const;
    std::shared_ptr<BillItem> copy() const;

    BillItemType type = BillItemType::UNDEFINED;
    int64_t id = 0;
};

/// One entry of a bill.
struct CountableBillItem {
    static std::shared_ptr<CountableBillItem> create(BillItemType type, int64_t id, double count);

    bool equal(const std::shared_ptr<CountableBillItem>& other) const;
    /// These two do nothing when `other` counts something else.
    void plus(const std::shared_ptr<CountableBillItem>& other);
    void minus(const std::shared_ptr<CountableBillItem>& other);
    std::shared_ptr<CountableBillItem> copy() const;

    std::shared_ptr<BillItem> item;
    double count = 0;
};

/// A price or a reward. Entries may repeat an item and are never dropped for their count; null is an empty bill.
class Bill {
public:
    /// Appends an entry, also when the bill has one for that item.
    void add(BillItemType type, int64_t id, double count);

    /// The count of the first entry for that item, or 0.
    double getCountOfBillItem(BillItemType type, int64_t id) const;
    /// Whether the entries match one to one, in any order.
    bool equal(const std::shared_ptr<Bill>& other) const;
    /// A copy that shares nothing with this bill.
    std::shared_ptr<Bill> copy() const;

    /// Each entry of `other` goes into the first entry that this bill had for its item, or else is appended.
    void plus(const std::shared_ptr<Bill>& other);
    void minus(const std::shared_ptr<Bill>& other);
    /// 0 empties the bill; a negative factor changes nothing.
    void multiply(int factor);

    std::vector<std::shared_ptr<CountableBillItem>> items;

private:
    void addScaled(const std::shared_ptr<Bill>& other, double factor);
};
