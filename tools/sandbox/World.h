#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

#include "sandbox/Types.h"

namespace sandbox {

/// What the sandbox offers every player: the static data, the texts, and the samples that features start from.
class World {
public:
    static std::filesystem::path defaultFolder();
    static std::filesystem::path defaultTextFolder();

    /// Throws `std::runtime_error`, naming the file and line, when something is malformed.
    explicit World(std::filesystem::path folder = defaultFolder(),
                   const std::filesystem::path& textFolder = defaultTextFolder());

    /// Reads `samples/<name>.textproto`, in which required fields may be missing. Empty when there is no such file.
    template <class T>
    T sample(const std::string& name) const {
        T message;
        readSample(name, message);
        return message;
    }
    void readSample(const std::string& name, Message& message) const;

    /// The samples are written for the player `kSamplePlayerId`. Once another id is set, what a sample says of that
    /// player it says of the player with this id.
    void setPlayerId(std::int64_t id) { playerId_ = id; }
    std::int64_t playerId() const { return playerId_; }
    static constexpr std::int64_t kSamplePlayerId = 7;

    go::VersionData data;      ///< The static-data file.
    go::VersionData language;  ///< The language file, served under every language's name.
    go::VersionData news;      ///< The news file.

private:
    std::filesystem::path sampleFile(const std::string& name) const;

    std::filesystem::path folder_;
    std::int64_t playerId_ = kSamplePlayerId;
};

/// The record with this id in a repeated field, or null.
template <class Records>
auto* findById(Records& records, const auto& id) {
    for (auto& record : records) {
        if (record.id() == id) {
            return &record;
        }
    }
    return static_cast<decltype(&*records.begin())>(nullptr);
}

}  // namespace sandbox
