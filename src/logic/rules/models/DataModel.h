#pragma once

#include <cstdint>
#include <map>
#include <utility>
#include <vector>

#include <google/protobuf/repeated_field.h>

#include "engine/base/Signal.h"
#include "logic/rules/RuleRecords.h"

template <class Record>
using RecordList = google::protobuf::RepeatedPtrField<Record>;

/// The ids of an ordered table, ascending.
template <class Map>
std::vector<int64_t> collectIds(const Map& table) {
    std::vector<int64_t> ids;
    ids.reserve(table.size());
    for (const auto& entry : table) {
        ids.push_back(entry.first);
    }
    return ids;
}

/// The records of a list by id; the first record of an id wins. The list must outlive them.
template <class Record>
RecordRefs<Record> refsOf(const RecordList<Record>& list) {
    RecordRefs<Record> refs;
    for (const Record& record : list) {
        refs.emplace(record.id(), &record);
    }
    return refs;
}

/// Finds the records of a list by id. The list must outlive it.
template <class Record>
class RecordIndex {
public:
    /// The first record of an id wins.
    void assign(const RecordList<Record>& list) { records_ = refsOf(list); }
    void assign(RecordRefs<Record> records) { records_ = std::move(records); }
    void clear() { records_.clear(); }

    /// The empty record for an unknown id.
    const Record& find(int64_t id) const {
        const auto found = records_.find(id);
        return found == records_.end() ? Record::default_instance() : *found->second;
    }
    std::vector<int64_t> ids() const { return collectIds(records_); }

private:
    RecordRefs<Record> records_;
};

/// A typed view of one list of the static data that `ModelsFacade` holds.
template <class Record>
class DataModel {
public:
    engine::Signal<> staticDataUpdatedSignal;

    void updateStaticData(const RecordList<Record>& list) { updateStaticData(refsOf(list)); }
    /// The same from records found already, which must outlive the next refill.
    void updateStaticData(RecordRefs<Record> records) {
        clearInapplicableData();
        records_.assign(std::move(records));
        staticDataUpdatedSignal.emit();
    }

    /// The empty record for an unknown id.
    const Record& findStaticData(int64_t id) const { return records_.find(id); }

protected:
    ~DataModel() = default;

    /// Drops what must not outlive the records that are about to be replaced.
    virtual void clearInapplicableData() {}
    std::vector<int64_t> collectStaticIds() const { return records_.ids(); }

private:
    RecordIndex<Record> records_;
};
