/*
 * Parses a line-based table format and writes the numbers into the level steps of the game data. A
 * heading selects the types to fill, the rows after it collect in memory, and the whole table is
 * written when another heading, an animation line or an explicit `finish` ends it. A caller
 * therefore has to call `finish` after the last line, or the last table is lost. The looks set by
 * "show" lines outlive the tables and apply to the stat rows read after them.
 */
#include "sandbox/detail/LevelTables.h"

#include <algorithm>
#include <regex>
#include <sstream>
#include <stdexcept>

#include "sandbox/World.h"

namespace sandbox {
namespace {

void expect(bool holds, const std::string& what) {
    if (!holds) {
        throw std::invalid_argument("expected " + what);
    }
}

pb::statvalue::StatName statNamed(const std::string& word) {
    pb::statvalue::StatName name{};
    expect(pb::statvalue::StatName_Parse(word, &name), "a stat name, not " + word);
    return name;
}

std::vector<std::int64_t> numbersIn(std::istream& words) {
    std::vector<std::int64_t> numbers;
    for (std::int64_t number = 0; words >> number;) {
        numbers.push_back(number);
    }
    // A word such as "x" stops the loop before the end of the line, which `eof` tells apart from a
    // list read to its end. An empty list is refused because `apply` needs at least one value.
    expect(words.eof() && !numbers.empty(), "whole numbers");
    return numbers;
}

// Serves buildings and knowledges alike. The result points into the data, so the type has to stay
// there while its table is open.
auto* stepsOf(auto& types, std::int64_t id) {
    auto* type = findById(types, id);
    expect(type != nullptr, "a known type, not " + std::to_string(id));
    return type->mutable_levelsteps();
}

}  // namespace

void LevelTables::read(const std::string& line) {
    // Without a '#', `find` gives `npos` and `substr` keeps the whole line. A blank or comment
    // line does not end the table.
    std::istringstream words(line.substr(0, line.find('#')));
    std::string first;
    if (!(words >> first)) {
        return;
    }
    if (first == "show") {
        readShow(words);
    } else if (first == "animation") {
        readAnimation(words);
    } else if (first == "building" || first == "knowledge") {
        readHeading(first, words);
    } else if (first == "prize") {
        readPrize(words);
    } else {
        readRow(first, words);
    }
}

void LevelTables::readShow(std::istream& words) {
    std::string name;
    std::int64_t textId = 0;
    std::string icon;
    expect(static_cast<bool>(words >> name >> textId >> icon), "a stat name, a text id and an icon");
    // A later "show" of the same stat replaces these fields, but rows already read keep the copy
    // they took.
    pb::statvalue::StatValue& stat = shown_[statNamed(name)];
    stat.set_mask(pb::statvalue::SVM_VISIBLE);
    stat.set_locid(textId);
    stat.set_baseresourcename(icon);
    stat.set_altbaseresourcename(icon);
}

void LevelTables::readAnimation(std::istream& words) {
    std::int64_t typeId = 0;
    std::string name;
    int frames = 0;
    double framesPerSecond = 0;
    expect(static_cast<bool>(words >> typeId >> name >> frames >> framesPerSecond), "a type, a name and two numbers");
    // Writes the open table first, so that its new steps get the animation too. A row after this
    // line needs a new heading.
    finish();
    for (pb::statvalue::LevelStep& step : *stepsOf(*data_.mutable_buildingtypes(), typeId)) {
        pb::statvalue::BuildingAnim& animation = *step.add_buildinganim();
        animation.set_name(name);
        // Frames count from 1: with 8 frames the range is 1 to 8.
        animation.set_minframe(1);
        animation.set_maxframe(frames);
        animation.set_framerate(framesPerSecond);
    }
    findById(*data_.mutable_buildingtypes(), typeId)->set_animated(true);
}

void LevelTables::readHeading(const std::string& kind, std::istream& words) {
    // Must run before new targets are added, or the previous table's rows would be written to them
    // as well.
    finish();
    for (const std::int64_t id : numbersIn(words)) {
        // Several ids share one table. An id given twice gets each stat row twice.
        targets_.push_back(kind == "building" ? stepsOf(*data_.mutable_buildingtypes(), id)
                                              : stepsOf(*data_.mutable_knowledges(), id));
    }
}

void LevelTables::readPrize(std::istream& words) {
    std::string name;
    cm::Resource resource{};
    expect(!targets_.empty(), "a heading first");
    expect(static_cast<bool>(words >> name), "a resource or ITEM");
    if (name == "ITEM") {
        std::int64_t typeId = 0;
        expect(static_cast<bool>(words >> typeId) && typeId > 0, "an item type");
        // `prize` is set even for an item, because `apply` recognises a prize row by it. "prize
        // ITEM 7 0 2" gives nothing at level 1 and two items of type 7 at level 2.
        rows_.push_back({.prize = cm::RES_UNKNOWN, .prizeItem = typeId, .values = numbersIn(words)});
        return;
    }
    expect(cm::Resource_Parse(name, &resource), "a resource");
    rows_.push_back({.prize = resource, .values = numbersIn(words)});
}

void LevelTables::readRow(const std::string& label, std::istream& words) {
    // The limits of 9 and 18 digits keep `stoi` and `stoll` below from overflowing. The order of
    // the groups has to match `Piece`.
    static const std::regex kLabel(R"((\w+)(%)?(?:/(\d{1,9}))?(?:@(\d{1,18}))?)");
    enum Piece { kName = 1, kPercent, kDivider, kGroup };

    std::smatch pieces;
    expect(!targets_.empty(), "a heading first");
    expect(std::regex_match(label, pieces, kLabel), "STAT[%][/divider][@group]");

    Row row{.isPicture = label == "picture", .values = numbersIn(words)};
    if (!row.isPicture) {
        const auto name = statNamed(pieces[kName]);
        // Copied before the other fields are set, since the copy overwrites the whole stat. A stat
        // without a "show" line starts out empty.
        row.stat = shown_[name];
        row.stat.set_statname(name);
        row.stat.set_valuetype(pieces[kPercent].matched ? cm::ABSOLUTE : cm::BASE);
        if (pieces[kDivider].matched) {
            row.stat.set_valuedivider(std::stoi(pieces[kDivider]));
        }
        // "@0" means the same as no group.
        row.groupId = pieces[kGroup].matched ? std::stoll(pieces[kGroup]) : 0;
    }
    rows_.push_back(std::move(row));
}

void LevelTables::finish() {
    int lastLevel = 0;
    for (const Row& row : rows_) {
        // The longest row sets the range: rows of 3 and 5 values fill levels 0 to 5, and the
        // shorter one repeats its last value. A heading without rows still ensures a step for
        // level 0.
        lastLevel = std::max(lastLevel, static_cast<int>(row.values.size()));
    }
    for (Steps* steps : targets_) {
        for (int level = 0; level <= lastLevel; ++level) {
            // Steps that exist are added to, not replaced; only missing ones are appended.
            if (level == steps->size()) {
                steps->Add()->set_level(level);
            }
            for (const Row& row : rows_) {
                apply(row, *steps->Mutable(level));
            }
        }
    }
    targets_.clear();
    rows_.clear();
}

void LevelTables::apply(const Row& row, pb::statvalue::LevelStep& step) {
    // With the values 10, 20 and 30, level 2 gets 20, level 7 gets 30, and level 0 borrows 10,
    // which only a picture row uses.
    const std::int64_t value = row.values[std::clamp(step.level(), 1, static_cast<int>(row.values.size())) - 1];
    if (row.isPicture) {
        step.set_atlasindex(static_cast<int>(value));
        return;
    }
    if (row.prize) {
        if (step.level() > 0 && value > 0) {
            cm::Action& action = *step.add_actions();
            // The size already includes the new action, so ids start at 1.
            action.set_id(step.actions_size());
            action.set_relaitedto(row.prizeItem > 0 ? cm::RELAITED_TO_ITEMS : cm::RELAITED_TO_RESOURCE);
            action.set_spec(row.prizeItem > 0 ? row.prizeItem : *row.prize);
            action.set_value1(value);
        }
        return;
    }
    pb::statvalue::StatValue stat = row.stat;
    // Level 0 carries the stat with a value of 0 rather than lacking it.
    stat.set_value(step.level() == 0 ? 0 : value);
    if (row.groupId == 0) {
        *step.add_stats() = stat;
        return;
    }
    pb::statvalue::ModValue& mod = *step.add_mods();
    mod.set_id(step.mods_size());
    *mod.mutable_value() = stat;
    mod.add_filrer()->set_whereid(row.groupId);
}

}  // namespace sandbox
