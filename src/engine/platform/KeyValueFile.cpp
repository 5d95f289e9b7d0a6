/*
 * Loads a JSON object into a sorted map of typed values when constructed and writes the whole map
 * back on a flush. Setters only change the map and mark it changed, so a flush with nothing new
 * touches no file. Loading fills the map directly, without that mark or the change hook. A file
 * that could not be read in full is renamed before the first write replaces it.
 */
#include "engine/platform/KeyValueFile.h"

#include <cstdio>
#include <limits>
#include <span>

#include "engine/base/Log.h"
#include "engine/platform/Json.h"

namespace engine {
namespace {

using JsonWriter = rapidjson::Writer<rapidjson::StringBuffer, rapidjson::UTF8<>, rapidjson::UTF8<>,
                                     rapidjson::CrtAllocator, rapidjson::kWriteNanAndInfFlag>;
// Full precision lets a double read back as the value that was written, and the NaN and infinity
// flag matches the writer's. Iterative parsing keeps deeply nested input from exhausting the call
// stack.
constexpr unsigned kParseFlags =
    rapidjson::kParseFullPrecisionFlag | rapidjson::kParseNanAndInfFlag | rapidjson::kParseIterativeFlag;

struct ValueWriter {
    void operator()(bool value) { json.Bool(value); }
    void operator()(std::int32_t value) { json.Int(value); }
    void operator()(double value) { json.Double(value); }
    void operator()(const std::string& value) { json.String(value.data(), value.size()); }

    JsonWriter& json;
};

// Takes the length along, so that a string with a zero character inside is not cut short.
std::string textOf(const rapidjson::Value& value) {
    return {value.GetString(), value.GetStringLength()};
}

}  // namespace

KeyValueFile::KeyValueFile(std::string path, Files::Access access) : path_(std::move(path)), access_(access) {
    load();
}

KeyValueFile::~KeyValueFile() {
    flush();
}

std::string KeyValueFile::getString(std::string_view key, std::string_view fallback) const {
    const auto entry = values_.find(key);
    const auto* text = entry == values_.end() ? nullptr : std::get_if<std::string>(&entry->second);
    return text ? *text : std::string(fallback);
}

std::int32_t KeyValueFile::getInt(std::string_view key, std::int32_t fallback) const {
    using Limits = std::numeric_limits<std::int32_t>;
    const double value = getDouble(key, fallback);
    // NaN fails both comparisons and so gives the fallback, as 3e9 does; 3.9 is cut to 3.
    return value >= Limits::min() && value <= Limits::max() ? static_cast<std::int32_t>(value) : fallback;
}

bool KeyValueFile::getBool(std::string_view key, bool fallback) const {
    return getDouble(key, fallback) != 0;
}

double KeyValueFile::getDouble(std::string_view key, double fallback) const {
    const auto entry = values_.find(key);
    if (entry == values_.end()) {
        return fallback;
    }
    return std::visit(
        [fallback]<class T>(const T& value) -> double {
            if constexpr (std::is_arithmetic_v<T>) {
                return value;
            } else {
                return fallback;
            }
        },
        entry->second);
}

bool KeyValueFile::flush() {
    if (!changed_ || path_.empty()) {
        return true;
    }
    if (damaged_ && !keepDamagedFile()) {
        return false;
    }
    rapidjson::StringBuffer text;
    JsonWriter json(text);
    json.StartObject();
    for (const auto& [key, value] : values_) {
        json.Key(key.data(), key.size());
        std::visit(ValueWriter{json}, value);
    }
    json.EndObject();
    // A failed write leaves the mark set, so the next flush tries again.
    changed_ = !Files::write(path_, {text.GetString(), text.GetSize()}, access_);
    return !changed_;
}

void KeyValueFile::set(std::string_view key, Value value) {
    const auto [entry, added] = values_.try_emplace(std::string(key));
    // A new entry starts as the boolean false, so storing false under a new key would look
    // unchanged without `added`. Values of different types differ too: the double 1.0 over the
    // integer 1 is a change.
    if (added || entry->second != value) {
        entry->second = std::move(value);
        changed_ = true;
        onChanged();
    }
}

bool KeyValueFile::keepDamagedFile() {
    const std::string kept = path_ + ".damaged";
    // A rename that fails because the file is gone does not block saving, as nothing is left to
    // lose.
    if (std::rename(path_.c_str(), kept.c_str()) != 0 && Files::exists(path_)) {
        log("The unreadable %s cannot be set aside as %s, so it is not replaced", path_.c_str(), kept.c_str());
        return false;
    }
    log("The unreadable %s is kept as %s", path_.c_str(), kept.c_str());
    damaged_ = false;
    return true;
}

void KeyValueFile::load() {
    const std::optional<std::string> text = Files::read(path_);
    if (!text) {
        return;
    }
    rapidjson::Document json;
    if (json.Parse<kParseFlags>(text->c_str()).HasParseError() || !json.IsObject()) {
        // An empty object leaves the loop below nothing to read.
        json.SetObject();
        damaged_ = true;
    }
    for (const auto& member : std::span(json.MemberBegin(), json.MemberCount())) {
        const std::string key = textOf(member.name);
        if (member.value.IsBool()) {
            values_[key] = member.value.GetBool();
        } else if (member.value.IsInt()) {
            values_[key] = member.value.GetInt();
        } else if (member.value.IsNumber()) {
            // Integers beyond 32 bits, such as 3000000000, also land here and become doubles.
            values_[key] = member.value.GetDouble();
        } else if (member.value.IsString()) {
            values_[key] = textOf(member.value);
        } else {
            // Null, arrays and nested objects have no type here; the other members are still
            // loaded.
            damaged_ = true;
        }
    }
    if (damaged_) {
        log("Stored values in %s cannot be read and are left out", path_.c_str());
    }
}

}  // namespace engine
