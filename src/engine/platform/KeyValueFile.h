#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <variant>

#include "engine/platform/Files.h"

namespace engine {

/// Named values kept in one JSON file. A missing or damaged file is an empty store; a damaged one is renamed with
/// ".damaged" appended before the first save would replace it, so that what it held can still be recovered.
/// Booleans, integers and doubles can be read as one another; a string can only be read as a string.
class KeyValueFile {
public:
    /// With an empty path the values only live in memory.
    explicit KeyValueFile(std::string path, Files::Access access = Files::Access::Everyone);
    KeyValueFile(const KeyValueFile&) = delete;
    KeyValueFile& operator=(const KeyValueFile&) = delete;
    virtual ~KeyValueFile();

    const std::string& path() const { return path_; }

    bool contains(std::string_view key) const { return values_.contains(key); }
    std::string getString(std::string_view key, std::string_view fallback = {}) const;
    std::int32_t getInt(std::string_view key, std::int32_t fallback = 0) const;
    bool getBool(std::string_view key, bool fallback = false) const;
    double getDouble(std::string_view key, double fallback = 0) const;

    void setString(std::string_view key, std::string_view value) { set(key, std::string(value)); }
    void setInt(std::string_view key, std::int32_t value) { set(key, value); }
    void setBool(std::string_view key, bool value) { set(key, value); }
    void setDouble(std::string_view key, double value) { set(key, value); }

    /// Writes the file if anything has changed; false when that fails. Destruction also flushes.
    bool flush();

protected:
    virtual void onChanged() {}

private:
    using Value = std::variant<bool, std::int32_t, double, std::string>;

    void set(std::string_view key, Value value);
    void load();
    bool keepDamagedFile();

    std::string path_;
    Files::Access access_;
    std::map<std::string, Value, std::less<>> values_;
    bool changed_ = false;
    bool damaged_ = false;
};

}  // namespace engine
