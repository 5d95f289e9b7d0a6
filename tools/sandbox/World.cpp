/*
 * Loads the sandbox's static data, texts and news from a folder of text files, and reads samples
 * from it on demand. The constructor merges the bundles first and then adds to the result: level
 * tables, a group for each building type, defaults of the constants, and tiles. Later steps work
 * on what earlier ones have put into `data`, so their order matters. Samples are parsed anew at
 * each call and, when another player id is set, rewritten for that player. Malformed input ends in
 * `fail`, which throws with the file and, where it is known, the line.
 */
#include "sandbox/World.h"

#include <charconv>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <stdexcept>
#include <vector>

#include <google/protobuf/io/tokenizer.h>
#include <google/protobuf/text_format.h>

#include "server_command.pb.h"

#include "sandbox/Replies.h"
#include "sandbox/detail/LevelTables.h"

namespace sandbox {
namespace {

namespace fs = std::filesystem;

constexpr std::int64_t kEnglishId = 1;

/// A tile's terrain mask is written as one digit in this base.
constexpr int kTileBase = 32;

[[noreturn]] void fail(const fs::path& file, int line, const std::string& what) {
    throw std::runtime_error(file.string() + (line > 0 ? ':' + std::to_string(line) : "") + ": " + what);
}

// The set sorts the paths, as a directory is listed in no particular order; files are thus merged
// in the same order on every run. Subfolders are not entered, which keeps the samples out of the
// static data.
std::set<fs::path> filesIn(const fs::path& folder, const std::string& extension) {
    std::set<fs::path> files;
    for (const auto& entry : fs::directory_iterator(folder)) {
        if (entry.path().extension() == extension) {
            files.insert(entry.path());
        }
    }
    return files;
}

std::string readFile(const fs::path& file) {
    std::ifstream stream(file);
    if (!stream) {
        fail(file, 0, "cannot be read");
    }
    std::ostringstream text;
    text << stream.rdbuf();
    return text.str();
}

/// Calls `take(number, line)` for each line that is neither empty nor a comment.
void forEachLine(const fs::path& file, const auto& take) {
    std::istringstream lines(readFile(file));
    int number = 0;
    for (std::string line; std::getline(lines, line);) {
        // Skipped lines are counted as well, so that the number in an error is that of the line in
        // the file.
        ++number;
        if (!line.empty() && !line.starts_with('#')) {
            take(number, line);
        }
    }
}

void parseText(const fs::path& file, Message& message) {
    struct FirstError : google::protobuf::io::ErrorCollector {
        void AddError(int errorLine, int, const std::string& errorText) override {
            // Only the first error is kept. The tokenizer counts lines from 0, an editor from 1.
            if (text.empty()) {
                line = errorLine + 1;
                text = errorText;
            }
        }
        int line = 0;
        std::string text;
    } error;

    google::protobuf::TextFormat::Parser parser;
    // Samples may lack required fields, so their absence is no error here; `readBundle` checks for
    // them itself.
    parser.AllowPartialMessage(true);
    parser.RecordErrorsTo(&error);
    if (!parser.ParseFromString(readFile(file), &message)) {
        fail(file, error.line, error.text);
    }
}

go::VersionData readBundle(const fs::path& file) {
    go::VersionData bundle;
    parseText(file, bundle);
    // Each bundle must be complete by itself, because this comes before any merging.
    if (!bundle.IsInitialized()) {
        fail(file, 0, "lacks " + bundle.InitializationErrorString());
    }
    return bundle;
}

// Each character of a row is one tile, and each row lies one y below or above the next in steps of
// 1. After `origin 10 5`, the row `.a` adds a single tile with x 11, y 5 and mask 10, and the next
// row has y 6. Empty lines and comments never get here and so do not advance y; a row without
// tiles needs at least one dot.
void readTiles(const fs::path& file, go::CityType& cityType) {
    int firstX = 0;
    int y = 0;
    forEachLine(file, [&](int number, const std::string& row) {
        // A row of tiles cannot be mistaken for this line, since a space is neither a dot nor a
        // digit. A further origin line moves the position for the rows after it.
        if (constexpr std::string_view kOrigin = "origin "; row.starts_with(kOrigin)) {
            if (!(std::istringstream(row.substr(kOrigin.size())) >> firstX >> y)) {
                fail(file, number, "expected the x and y of the first tile");
            }
            return;
        }
        for (std::size_t x = 0; x < row.size(); ++x) {
            if (row[x] == '.') {
                continue;
            }
            int mask = 0;
            // The range is one character long, so each digit stands alone: `v` gives 31, the
            // highest mask, and `w` is an error.
            if (std::from_chars(&row[x], &row[x] + 1, mask, kTileBase).ec != std::errc()) {
                fail(file, number, "expected a dot or a terrain mask");
            }
            go::Tile& tile = *cityType.add_tiles();
            tile.set_x(firstX + static_cast<int>(x));
            tile.set_y(y);
            tile.set_mask(mask);
        }
        ++y;
    });
}

void readLevels(const fs::path& file, go::VersionData& data) {
    LevelTables tables(data);
    forEachLine(file, [&](int number, const std::string& line) {
        try {
            tables.read(line);
        } catch (const std::invalid_argument& error) {
            // The tables know neither file nor line, so their error is thrown again with both.
            fail(file, number, error.what());
        }
    });
    tables.finish();
}

/// Modifiers reach only groups, so every building type is also a group of its own, under the same id.
void groupBuildingTypes(go::VersionData& data) {
    // The loop adds to other fields than the one it walks through, so its iterators stay valid. A
    // type with id 12 gets group 12 and a link whose id, group and spec are all 12. Types that are
    // merged in after this call would have no group.
    for (const go::BuildingType& type : data.buildingtypes()) {
        data.add_groups()->set_id(type.id());
        go::GroupLink& link = *data.add_grouplinks();
        link.set_id(type.id());
        link.set_groupid(type.id());
        link.set_objecttype(cm::OT_BUILDING);
        link.set_spec(type.id());
    }
}

std::string unescape(std::string_view text) {
    std::string plain;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // The character after a backslash is consumed with it, so a doubled backslash followed by
        // `n` gives one backslash and an `n`, not a line break. A lone backslash at the end is
        // kept.
        if (text[i] == '\\' && i + 1 < text.size()) {
            ++i;
            plain += text[i] == 'n' ? '\n' : text[i] == 't' ? '\t' : text[i];
        } else {
            plain += text[i];
        }
    }
    return plain;
}

go::VersionData readTexts(const fs::path& folder) {
    std::map<std::int64_t, std::string> texts;
    for (const auto& file : filesIn(folder, ".tsv")) {
        forEachLine(file, [&](int number, const std::string& line) {
            std::int64_t id = 0;
            const auto [end, error] = std::from_chars(line.c_str(), line.c_str() + line.size(), id);
            // For a line that holds only a number, `end` points at the terminating null of
            // `c_str`, which can be read and is not a tab.
            if (error != std::errc() || *end != '\t') {
                fail(file, number, "expected an id, a tab and a text");
            }
            // Of several texts with the same id the last one read wins, with the files taken in
            // order of their paths.
            texts[id] = unescape(end + 1);
        });
    }
    go::VersionData language;
    for (const auto& [id, text] : texts) {
        go::LocString& entry = *language.add_locstrings();
        entry.set_id(id);
        entry.set_langid(kEnglishId);
        entry.set_locid(id);
        entry.set_textdata(text);
    }
    return language;
}

/// The fields that name a player by their id, and the records whose own id is a player's.
const std::set<std::string> kPlayerFields = {"userId",     "toUserId",     "ownerId",     "attackerId",
                                             "defenderId", "winnerUserId", "recipientId", "senderId"};
const std::set<std::string> kPlayerRecords = {"go.User", "go.Country", "cm.ShortUserData", "pb.guild.GuildMember"};

void renamePlayer(Message& message, std::int64_t from, std::int64_t to) {
    const auto* reflection = message.GetReflection();
    std::vector<const google::protobuf::FieldDescriptor*> fields;
    // Lists only fields that are set, so the `MutableMessage` below creates nothing.
    reflection->ListFields(message, &fields);
    const bool isPlayer = kPlayerRecords.contains(message.GetDescriptor()->full_name());
    for (const auto* field : fields) {
        using Type = google::protobuf::FieldDescriptor::CppType;
        if (field->cpp_type() == Type::CPPTYPE_MESSAGE) {
            const int count = field->is_repeated() ? reflection->FieldSize(message, field) : 1;
            for (int index = 0; index < count; ++index) {
                renamePlayer(field->is_repeated() ? *reflection->MutableRepeatedMessage(&message, field, index)
                                                  : *reflection->MutableMessage(&message, field),
                             from, to);
            }
        } else if (field->is_repeated() ||
                   !(kPlayerFields.contains(field->name()) || (isPlayer && field->name() == "id"))) {
            continue;
        } else if (field->cpp_type() == Type::CPPTYPE_INT64 && reflection->GetInt64(message, field) == from) {
            reflection->SetInt64(&message, field, to);
        } else if (field->cpp_type() == Type::CPPTYPE_INT32 && reflection->GetInt32(message, field) == from) {
            reflection->SetInt32(&message, field, static_cast<std::int32_t>(to));
        }
    }
}

}  // namespace

fs::path World::defaultFolder() {
    // The macro has to be a string literal, as it is joined to the path at compile time.
    return VORN_SOURCE_FOLDER "/tools/sandbox/world";
}

fs::path World::defaultTextFolder() {
    return VORN_SOURCE_FOLDER "/assets/texts";
}

// The body uses `folder_` throughout, because `folder` has been moved from.
World::World(fs::path folder, const fs::path& textFolder) : folder_(std::move(folder)) {
    for (const auto& file : filesIn(folder_, ".textproto")) {
        // Merging appends repeated fields and overwrites singular ones that the later file sets.
        data.MergeFrom(readBundle(file));
    }
    for (const auto& file : filesIn(folder_, ".levels")) {
        readLevels(file, data);
    }
    groupBuildingTypes(data);
    // The client reads an absent constant as 0, whatever default the schema declares.
    for (auto& constants : *data.mutable_globalconstants()) {
        fillDeclaredDefaults(constants);
    }
    for (auto& cityType : *data.mutable_citytypes()) {
        // The city type with id 3 takes its tiles from `city3.tiles`; without such a file it keeps
        // what the bundles gave it.
        if (const auto file = folder_ / ("city" + std::to_string(cityType.id()) + ".tiles"); fs::exists(file)) {
            readTiles(file, cityType);
        }
    }
    language = readTexts(textFolder);
    news = readBundle(sampleFile("news"));

    // A missing player file is caught here too, as it yields an empty sample without cities.
    if (sample<proto::Login_out>("player").country().cities().empty()) {
        fail(sampleFile("player"), 0, "the player needs a city");
    }
}

fs::path World::sampleFile(const std::string& name) const {
    return folder_ / "samples" / (name + ".textproto");
}

// Parsing replaces what the message held before; without a file the message is left as it was.
void World::readSample(const std::string& name, Message& message) const {
    if (const auto file = sampleFile(name); fs::exists(file)) {
        parseText(file, message);
        if (playerId_ != kSamplePlayerId) {
            renamePlayer(message, kSamplePlayerId, playerId_);
        }
    }
}

}  // namespace sandbox
