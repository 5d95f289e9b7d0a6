#pragma once

#include <memory>
#include <vector>

#include "common.pb.h"
#include "static.pb.h"

#include "logic/model/Bill.h"

/// Turns the protocol's prices, loot and prizes into bills.
class BillConverter {
public:
    /// Warns of a type that a bill cannot count, and gives `UNDEFINED` for it.
    BillItemType convertBillItemType(cm::ObjectType type) const;
    std::shared_ptr<BillItem> convertBillItem(const cm::ResourceDescription& description) const;

    std::shared_ptr<CountableBillItem> convertCountableBillItem(const cm::ValuedResource& resource) const;
    std::shared_ptr<CountableBillItem> convertCountableBillItem(cm::ObjectType type, int64_t id, int64_t count) const;
    std::shared_ptr<CountableBillItem> convertCountableBillItem(cm::Resource resource, int64_t amount) const;

    std::shared_ptr<Bill> convertBill(const cm::Bill& source) const;
    /// Leaves out the buffs that were won.
    std::shared_ptr<Bill> convertBill(const std::vector<cm::RobData>& loot) const;
    /// Either the social prizes or the others.
    std::shared_ptr<Bill> convertBill(const google::protobuf::RepeatedPtrField<go::SomePrise>& prizes,
                                      bool social) const;
    std::shared_ptr<Bill> convertBill(cm::Resource resource, int64_t amount) const;
};
