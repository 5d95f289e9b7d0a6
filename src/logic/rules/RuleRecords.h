#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <vector>

#include "static.pb.h"

/// The records of one type list as a rule model reads them: by id, the first record that the list gives for it.
template <class Record>
using RecordRefs = std::map<int64_t, const Record*>;

/// The building, knowledge, buff and unit types of one bundle, as the rule models read them. The records live in the
/// store's tables or in the bundle; `keepers` holds those of the store for as long as the models read them, also once
/// the store has let them go.
struct RuleRecords {
    RecordRefs<go::BuildingType> buildings;
    RecordRefs<go::KnowledgeType> knowledges;
    RecordRefs<pb::buf::BufType> buffs;
    RecordRefs<pb::unit::UnitType> units;

    std::vector<std::shared_ptr<const void>> keepers;
};

/// A table of the store whose records the rule models read by address. Before the table changes or goes, its records
/// pass to the readers' keeper: the nodes move and their addresses stay, so that a model answers from the bundle that
/// it was filled from until it is filled again.
template <class Record>
class LentTable {
public:
    /// What readers of the table keep alive.
    struct Keeper {
        /// The table's records, once the store has let them go.
        std::map<int64_t, Record> records;
        /// The first record of each id that the bundle listed more than once: the store keeps the last.
        std::deque<Record> firsts;
    };

    LentTable() = default;
    /// A copy is read by no model.
    LentTable(const LentTable& other) : records(other.records) {}
    LentTable& operator=(const LentTable& other) {
        if (this != &other) {
            release(false);
            records = other.records;
        }
        return *this;
    }
    ~LentTable() { release(false); }

    /// Before the records change: hands them to their readers, if any are left, and keeps a copy of them when `keep`.
    void release(bool keep) {
        if (keeper_.use_count() > 1) {
            keeper_->records.swap(records);
            if (keep) {
                records = keeper_->records;
            }
        }
        keeper_.reset();
    }
    /// A keeper for the readers of the records as they are now.
    Keeper& lend() {
        keeper_ = std::make_shared<Keeper>();
        return *keeper_;
    }
    std::shared_ptr<const void> keeper() const { return keeper_; }
    /// A record of the table, kept alive with its table's keeper: it stays as it is, also once the table changes.
    std::shared_ptr<const Record> share(const Record& record) {
        if (!keeper_) {
            keeper_ = std::make_shared<Keeper>();
        }
        return {keeper_, &record};
    }

    std::map<int64_t, Record> records;

private:
    std::shared_ptr<Keeper> keeper_;
};
