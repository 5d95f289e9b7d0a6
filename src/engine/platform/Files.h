#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace engine {

/// Finds and reads the app's files, and stores new ones safely. Any thread may call it.
class Files {
public:
    enum class Access { Everyone, OwnerOnly };
    /// The points of a write after which a crash leaves something else behind, in order.
    enum class WriteStep { HalfWritten, Written, Renamed };
    /// Called on the writing thread after each step of every write.
    using WriteObserver = void (*)(const std::string& path, WriteStep step);
    /// True when a write has replaced the file; otherwise `error` says why it has not.
    struct WriteResult {
        std::error_code error;

        explicit operator bool() const { return !error; }
    };

    static constexpr std::size_t kMaxNameLength = 200;

    Files() = delete;

    /// The folders in which bare names are looked up, first to last.
    static void setSearchPaths(std::vector<std::string> paths);
    /// Appends a search path, unless it is one already.
    static void addSearchPath(std::string path);
    static std::vector<std::string> searchPaths();

    /// The subfolders tried inside each search path, first to last, before the search path itself.
    static void setDirectories(std::vector<std::string> directories);
    /// Appends a subfolder, unless it is one already.
    static void addDirectory(std::string directory);
    static std::vector<std::string> directories();

    /// The path of the first regular file that `name` stands for, or "" when there is none.
    /// An absolute name stands for itself; a relative one is tried in the search paths and then as given.
    static std::string find(std::string_view name);
    static bool exists(std::string_view name) { return !find(name).empty(); }
    /// The bytes of the file that `find` gives.
    static std::optional<std::string> read(std::string_view name);

    /// Creates the folder if needed, and clears it of what killed writes left; false when that fails.
    static bool setWritablePath(std::string_view path);
    /// The folder for stored files. It is absolute and ends in a separator, or is "" until it has been set.
    static std::string writablePath();

    /// Replaces the file in one step: after a failure or a crash it still has its old content, or does not exist.
    static WriteResult write(const std::string& path, std::string_view bytes, Access access = Access::Everyone);
    /// For tests that stop the process part of the way through a write. Null for none.
    static void setWriteObserver(WriteObserver observer);
    static bool remove(const std::string& path);
    /// Deletes the temporaries that `write` left in a folder when its process died part of the way; those of running
    /// processes stay. Returns how many went.
    static int removeStaleTemporaries(const std::string& folder);
    /// The names of the regular files directly inside a folder, sorted.
    static std::vector<std::string> list(const std::string& folder);

    /// Whether a name that came from outside can only mean a plain, visible file inside the folder it is appended to.
    static bool isSafeName(std::string_view name);
    /// A name that passes `isSafeName`: the last `maxLength` bytes of `text`, with "_" for anything unusual.
    static std::string toSafeName(std::string_view text, std::size_t maxLength = kMaxNameLength);
};

}  // namespace engine
