/*
 * Turns bare names into paths by trying configured folders in order, reads whole files, and
 * replaces stored ones through a synced temporary that is renamed over the target. The folder
 * lists and the writable path sit in one shared object: changes take its lock exclusively, lookups
 * share it, and getters return copies. Temporary names carry the id of the writing process, which
 * lets a later setWritablePath delete the leftovers of dead processes and spare those of running
 * ones. The write itself uses its path as given and does not consult the writable path.
 */
#include "engine/platform/Files.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <charconv>
#include <csignal>
#include <filesystem>
#include <mutex>
#include <shared_mutex>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace engine {
namespace {

struct Locations {
    std::shared_mutex mutex;
    std::vector<std::string> searchPaths;
    std::vector<std::string> directories;
    std::string writablePath;
};

// Never destroyed: stores are still flushed while other statics go.
Locations& locations() {
    static auto* instance = new Locations;
    return *instance;
}

// An empty path stays empty and so adds no prefix; "data" becomes "data/" and "data/" is left
// alone. The lookup in find relies on this to join paths by plain appending.
std::string asFolder(std::string path) {
    if (!path.empty() && path.back() != '/') {
        path += '/';
    }
    return path;
}

// Compares after the slash is added, so "data" and "data/" count as one folder, and the earlier
// entry keeps its place. The caller holds the exclusive lock.
void addFolder(std::vector<std::string>& folders, std::string path) {
    path = asFolder(std::move(path));
    if (std::find(folders.begin(), folders.end(), path) == folders.end()) {
        folders.push_back(std::move(path));
    }
}

void setFolders(std::vector<std::string>& folders, std::vector<std::string> paths) {
    folders.clear();
    for (std::string& path : paths) {
        addFolder(folders, std::move(path));
    }
}

// stat follows symbolic links, so a link to a regular file counts; a failed stat counts as no
// file.
bool isRegularFile(const std::string& path) {
    struct stat status {};
    return ::stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode);
}

bool writeAll(int file, std::string_view bytes) {
    while (!bytes.empty()) {
        // The system may take fewer bytes than offered, so what it took is cut off the front and
        // the rest is offered again. A call interrupted by a signal is repeated.
        const ssize_t written = ::write(file, bytes.data(), bytes.size());
        if (written >= 0) {
            bytes.remove_prefix(static_cast<std::size_t>(written));
        } else if (errno != EINTR) {
            return false;
        }
    }
    return true;
}

/// The cause of the call that has just failed; never "no error", even if that call left errno alone.
std::error_code lastError() {
    return {errno != 0 ? errno : EIO, std::generic_category()};
}

std::atomic<Files::WriteObserver> writeObserver{nullptr};

void notify(const std::string& path, Files::WriteStep step) {
    // Loaded once, so that the null test and the call see the same observer even if another thread
    // changes it in between.
    if (const Files::WriteObserver observer = writeObserver.load()) {
        observer(path, step);
    }
}

constexpr std::string_view kTemporaryPrefix = ".writing-";

/// Beside `path`, so that the rename stays on one file system, and hidden, so that no safe name can mean it.
std::string temporaryPathFor(const std::string& path) {
    // The process id keeps processes apart and the counter keeps the writes of one process apart,
    // across threads too. The first write of process 1234, to "saves/slot", goes through
    // "saves/.writing-1234-0".
    static std::atomic<unsigned> counter;
    const std::string name =
        std::string(kTemporaryPrefix) + std::to_string(::getpid()) + "-" + std::to_string(counter++);
    return std::filesystem::path(path).replace_filename(name);
}

/// The id of the process that made a temporary of ours by that name, or 0 when it is not one.
pid_t writerOf(std::string_view name) {
    if (name.substr(0, kTemporaryPrefix.size()) != kTemporaryPrefix) {
        return 0;
    }
    name.remove_prefix(kTemporaryPrefix.size());
    const char* const end = name.data() + name.size();
    pid_t pid = 0;
    unsigned number = 0;
    const auto [dash, pidError] = std::from_chars(name.data(), end, pid);
    // from_chars accepts a minus sign here, and kill would take zero or a negative id for a group
    // of processes. ".writing-1234-7" gives 1234, while ".writing-1234-" and ".writing-1234-7x"
    // give 0.
    if (pidError != std::errc() || pid <= 0 || dash == end || *dash != '-') {
        return 0;
    }
    const auto [last, numberError] = std::from_chars(dash + 1, end, number);
    return numberError == std::errc() && last == end ? pid : 0;
}

bool isRunning(pid_t pid) {
    // Signal 0 delivers nothing and only tests for the process. Just ESRCH proves it gone: a
    // refusal for lack of permission means that it exists.
    return pid == ::getpid() || ::kill(pid, 0) == 0 || errno != ESRCH;
}

}  // namespace

void Files::setSearchPaths(std::vector<std::string> paths) {
    std::unique_lock lock(locations().mutex);
    setFolders(locations().searchPaths, std::move(paths));
}

void Files::addSearchPath(std::string path) {
    std::unique_lock lock(locations().mutex);
    addFolder(locations().searchPaths, std::move(path));
}

std::vector<std::string> Files::searchPaths() {
    std::shared_lock lock(locations().mutex);
    return locations().searchPaths;
}

void Files::setDirectories(std::vector<std::string> directories) {
    std::unique_lock lock(locations().mutex);
    setFolders(locations().directories, std::move(directories));
}

void Files::addDirectory(std::string directory) {
    std::unique_lock lock(locations().mutex);
    addFolder(locations().directories, std::move(directory));
}

std::vector<std::string> Files::directories() {
    std::shared_lock lock(locations().mutex);
    return locations().directories;
}

std::string Files::find(std::string_view name) {
    // A zero byte would end the path early in stat, which would then test a different, shorter
    // name.
    if (name.empty() || name.find('\0') != std::string_view::npos) {
        return {};
    }
    std::string path;
    if (name.front() != '/') {
        std::shared_lock lock(locations().mutex);
        // With search paths "a/" and "b/" and the directory "hd/", the name "x.png" is tried as
        // "a/hd/x.png", "a/x.png", "b/hd/x.png", "b/x.png" and finally "x.png". The shared lock is
        // held during these tests, so setters wait for them.
        for (const std::string& searchPath : locations().searchPaths) {
            for (const std::string& directory : locations().directories) {
                if (isRegularFile(path.assign(searchPath).append(directory).append(name))) {
                    return path;
                }
            }
            if (isRegularFile(path.assign(searchPath).append(name))) {
                return path;
            }
        }
    }
    return isRegularFile(path.assign(name)) ? path : std::string();
}

std::optional<std::string> Files::read(std::string_view name) {
    const int file = ::open(find(name).c_str(), O_RDONLY | O_CLOEXEC);
    if (file < 0) {
        return std::nullopt;
    }
    std::string bytes;
    // The size is only a hint that saves reallocations. The loop reads until the end of the file,
    // so one that has grown since is still read whole.
    if (struct stat status{}; ::fstat(file, &status) == 0) {
        bytes.reserve(static_cast<std::size_t>(status.st_size));
    }
    char chunk[64 * 1024];
    ssize_t count = 0;
    do {
        count = ::read(file, chunk, sizeof chunk);
        if (count > 0) {
            bytes.append(chunk, static_cast<std::size_t>(count));
        }
    } while (count > 0 || (count < 0 && errno == EINTR));
    ::close(file);
    // Negative here means a real read error, since interrupted reads were repeated. The bytes
    // gathered so far are dropped rather than returned as if complete.
    if (count < 0) {
        return std::nullopt;
    }
    return bytes;
}

bool Files::setWritablePath(std::string_view path) {
    std::error_code error;
    // Made absolute now, so that a later change of the working directory does not move the stored
    // files. On an error the previous writable path stays in force.
    const std::filesystem::path folder = std::filesystem::absolute(path, error);
    if (!error) {
        std::filesystem::create_directories(folder, error);
    }
    if (error) {
        return false;
    }
    std::unique_lock lock(locations().mutex);
    locations().writablePath = asFolder(folder);
    // Released before the folder is scanned, so that lookups do not wait for the disk. Leftovers
    // that cannot be deleted do not make the call fail.
    lock.unlock();
    removeStaleTemporaries(folder);
    return true;
}

std::string Files::writablePath() {
    std::shared_lock lock(locations().mutex);
    return locations().writablePath;
}

Files::WriteResult Files::write(const std::string& path, std::string_view bytes, Access access) {
    const std::string temporary = temporaryPathFor(path);
    ::unlink(temporary.c_str());  // left by a crashed process with the same id
    const mode_t mode = access == Access::OwnerOnly ? 0600 : 0644;
    // O_EXCL refuses a name that already exists, so the write never lands in a file made by
    // someone else. The mode, less the process's umask, passes to the target with the rename,
    // whatever permissions the old file had.
    const int file = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    if (file < 0) {
        return {lastError()};
    }
    // The cause is taken where a step fails: the calls after it may change errno.
    std::error_code error;
    // Split only to give the observer a point in the middle: 5 bytes go out as 2 and 3, and an
    // empty file still reports the step.
    const std::size_t half = bytes.size() / 2;
    if (writeAll(file, bytes.substr(0, half))) {
        notify(path, WriteStep::HalfWritten);
        // The data must reach the disk before the rename; otherwise a power failure could leave
        // the final name on a file with missing content.
        if (!writeAll(file, bytes.substr(half)) || ::fdatasync(file) != 0) {
            error = lastError();
        }
    } else {
        error = lastError();
    }
    // Closed on every path, but an earlier error is the one reported.
    if (::close(file) != 0 && !error) {
        error = lastError();
    }
    if (!error) {
        notify(path, WriteStep::Written);
        if (::rename(temporary.c_str(), path.c_str()) == 0) {
            notify(path, WriteStep::Renamed);
            return {};
        }
        error = lastError();
    }
    ::unlink(temporary.c_str());
    return {error};
}

void Files::setWriteObserver(WriteObserver observer) {
    writeObserver = observer;
}

bool Files::remove(const std::string& path) {
    return ::unlink(path.c_str()) == 0;
}

int Files::removeStaleTemporaries(const std::string& folder) {
    int removed = 0;
    std::error_code error;
    for (std::filesystem::directory_iterator entry(folder, error), end; !error && entry != end;
         entry.increment(error)) {
        const pid_t writer = writerOf(entry->path().filename().native());
        // An entry that fails one of these tests is just skipped: the increment sets the error
        // anew, so only a failure to advance ends the scan. Our own process counts as running,
        // which protects writes on other threads.
        if (writer != 0 && !isRunning(writer) && entry->is_regular_file(error) && remove(entry->path())) {
            ++removed;
        }
    }
    return removed;
}

std::vector<std::string> Files::list(const std::string& folder) {
    std::vector<std::string> names;
    std::error_code error;
    // A folder that cannot be opened gives an empty list, and an error on the way ends it with the
    // names found so far. Hidden files are included.
    for (std::filesystem::directory_iterator entry(folder, error), end; !error && entry != end;
         entry.increment(error)) {
        if (isRegularFile(entry->path())) {
            names.push_back(entry->path().filename());
        }
    }
    std::sort(names.begin(), names.end());
    return names;
}

bool Files::isSafeName(std::string_view name) {
    // Taken as unsigned so that the bytes of non-ASCII UTF-8 text pass; as negative values they
    // would count as control characters. The ban on a leading dot below also rules out "..".
    const auto isForbidden = [](unsigned char c) { return c < ' ' || c == 0x7f || c == '/' || c == '\\'; };
    return !name.empty() && name.size() <= kMaxNameLength && name.front() != '.' &&
           std::none_of(name.begin(), name.end(), isForbidden);
}

std::string Files::toSafeName(std::string_view text, std::size_t maxLength) {
    const auto isUnusual = [](char c) {
        return !((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '-');
    };
    // The end is kept because it holds the extension: "photo.png" cut to 6 bytes gives "to.png".
    // The minimum includes the text's own size, so the subtraction cannot wrap around.
    std::string name(text.substr(text.size() - std::min({text.size(), maxLength, kMaxNameLength})));
    std::replace_if(name.begin(), name.end(), isUnusual, '_');
    // A cut may expose a dot: ".png" becomes "_png". An empty name becomes "_", even when
    // maxLength is 0.
    if (name.empty() || name.front() == '.') {
        name.replace(0, 1, "_");
    }
    return name;
}

}  // namespace engine
