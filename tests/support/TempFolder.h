#pragma once

#include <string>
#include <string_view>

/// A new, empty folder that is removed with everything in it.
class TempFolder {
public:
    TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    ~TempFolder();

    /// Ends in a separator.
    const std::string& path() const { return path_; }
    /// Creates a file, and the folders on the way to it. Returns its path.
    std::string write(const std::string& name, std::string_view bytes) const;
    /// Removes everything in it, and keeps it.
    void clear() const;

private:
    std::string path_;
};
