/*
 * Makes a uniquely named folder under the system's temporary path and deletes it with the object;
 * the stored path ends in a separator, so names are appended to it directly.
 */
#include "support/TempFolder.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>

TempFolder::TempFolder() : path_(std::filesystem::temp_directory_path() / "vorn-test-XXXXXX") {
    // mkdtemp replaces the six X in place, so `path_` holds the real name afterwards.
    if (!::mkdtemp(path_.data())) {
        throw std::runtime_error("cannot create " + path_);
    }
    path_ += '/';
}

TempFolder::~TempFolder() {
    std::error_code ignored;
    // The overload with an error code keeps a failed removal from throwing out of the destructor.
    std::filesystem::remove_all(path_, ignored);
}

std::string TempFolder::write(const std::string& name, std::string_view bytes) const {
    const std::filesystem::path file = path_ + name;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << bytes;
    return file;
}

void TempFolder::clear() const {
    for (const auto& entry : std::filesystem::directory_iterator(path_)) {
        std::filesystem::remove_all(entry.path());
    }
}
