#pragma once

#include <set>
#include <utility>

#include "bankdata.pb.h"

#include "logic/rules/models/DataModel.h"

/// Knows which objects are sold for real money.
class BankModel {
public:
    /// Adds to what earlier loads have offered.
    void updateStaticDataBankModel(const RecordList<pb::bankdata::BankData>& items) {
        for (const auto& item : items) {
            sold_.emplace(item.linked().type(), item.linked().spec());
        }
    }

    bool hasBankItem(cm::ObjectType type, int64_t id) const { return sold_.contains({type, id}); }

private:
    std::set<std::pair<cm::ObjectType, int64_t>> sold_;
};
