/*
 * Builds bills from protocol messages, loot lines, prizes or a single resource. Each source line
 * that is kept becomes one new entry, and lines for the same item are not merged. Object types
 * pass through convertBillItemType, so a new kind of bill item has to be added there.
 */
#include "logic/model/BillConverter.h"

#include "logic/core/Logger.h"

BillItemType BillConverter::convertBillItemType(cm::ObjectType type) const {
    switch (type) {
    case cm::OT_RESOURCE:
        return BillItemType::RESOURCE;
    case cm::OT_ITEM:
        return BillItemType::ITEM;
    case cm::OT_UNIT:
        return BillItemType::UNIT;
    // The entry is still made, with its id and count, so callers must expect UNDEFINED in a bill.
    // Two different unsupported types with the same id then count as the same item when bills are
    // added or compared.
    default:
        LOG_WARNING("Attempt convert unsupported object type %d", static_cast<int>(type));
        return BillItemType::UNDEFINED;
    }
}

std::shared_ptr<BillItem> BillConverter::convertBillItem(const cm::ResourceDescription& description) const {
    return std::make_shared<BillItem>(BillItem{convertBillItemType(description.type()), description.spec()});
}

std::shared_ptr<CountableBillItem> BillConverter::convertCountableBillItem(const cm::ValuedResource& resource) const {
    return std::make_shared<CountableBillItem>(
        CountableBillItem{convertBillItem(resource.description()), static_cast<double>(resource.amount())});
}

std::shared_ptr<CountableBillItem> BillConverter::convertCountableBillItem(cm::ObjectType type, int64_t id,
                                                                           int64_t count) const {
    // A double holds whole numbers exactly up to 2^53, about 9 * 10^15; a larger count may be
    // rounded.
    return CountableBillItem::create(convertBillItemType(type), id, static_cast<double>(count));
}

std::shared_ptr<CountableBillItem> BillConverter::convertCountableBillItem(cm::Resource resource,
                                                                           int64_t amount) const {
    return convertCountableBillItem(cm::OT_RESOURCE, resource, amount);
}

std::shared_ptr<Bill> BillConverter::convertBill(const cm::Bill& source) const {
    auto bill = std::make_shared<Bill>();
    for (const cm::ValuedResource& resource : source.game_objects()) {
        bill->items.push_back(convertCountableBillItem(resource));
    }
    return bill;
}

std::shared_ptr<Bill> BillConverter::convertBill(const std::vector<cm::RobData>& loot) const {
    auto bill = std::make_shared<Bill>();
    for (const cm::RobData& line : loot) {
        // Only a buff with a positive stealvalue is dropped. One at 0 or below stays and becomes
        // an UNDEFINED entry, while lines of other types stay whatever their value.
        if (line.type() != cm::OT_BUF || line.stealvalue() <= 0) {
            bill->items.push_back(convertCountableBillItem(line.type(), line.spec(), line.stealvalue()));
        }
    }
    return bill;
}

std::shared_ptr<Bill> BillConverter::convertBill(const google::protobuf::RepeatedPtrField<go::SomePrise>& prizes,
                                                 bool social) const {
    auto bill = std::make_shared<Bill>();
    for (const go::SomePrise& prize : prizes) {
        // One call with true and one with false split the prizes without gap or overlap.
        if (prize.socialprise() == social) {
            bill->items.push_back(convertCountableBillItem(prize.type(), prize.spec(), prize.value()));
        }
    }
    return bill;
}

std::shared_ptr<Bill> BillConverter::convertBill(cm::Resource resource, int64_t amount) const {
    auto bill = std::make_shared<Bill>();
    // An amount of 0 still makes an entry, so the result does not equal an empty bill.
    bill->items.push_back(convertCountableBillItem(resource, amount));
    return bill;
}
