#pragma once

#include <iosfwd>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "sandbox/Types.h"

namespace sandbox {

/// Reads the lines of a `.levels` file into the level steps of building and knowledge types. docs/sandbox.md describes
/// the format.
class LevelTables {
public:
    explicit LevelTables(go::VersionData& data) : data_(data) {}

    /// Throws `std::invalid_argument` for a line that it cannot use.
    void read(const std::string& line);
    /// Ends the table that is being read.
    void finish();

private:
    using Steps = google::protobuf::RepeatedPtrField<pb::statvalue::LevelStep>;

    struct Row {
        bool isPicture = false;
        /// The resource that reaching a level is rewarded with.
        std::optional<cm::Resource> prize;
        /// Or the item type, with "prize ITEM <type id>".
        std::int64_t prizeItem = 0;
        /// The group that a modifier acts on; 0 for a stat of the type itself.
        std::int64_t groupId = 0;
        pb::statvalue::StatValue stat;
        /// From level 1 on.
        std::vector<std::int64_t> values;
    };

    void readShow(std::istream& words);
    void readAnimation(std::istream& words);
    void readHeading(const std::string& kind, std::istream& words);
    void readPrize(std::istream& words);
    void readRow(const std::string& label, std::istream& words);
    static void apply(const Row& row, pb::statvalue::LevelStep& step);

    go::VersionData& data_;
    std::map<pb::statvalue::StatName, pb::statvalue::StatValue> shown_;
    std::vector<Steps*> targets_;
    std::vector<Row> rows_;
};

}  // namespace sandbox
