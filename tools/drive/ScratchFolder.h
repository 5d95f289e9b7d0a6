/*
 * Makes a uniquely named folder under the system's temporary directory on construction, and
 * removes it with all its contents on destruction, ignoring errors of the removal.
 */
#pragma once

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>

namespace drive {

/// A data folder for one run.
struct ScratchFolder {
    ScratchFolder() {
        if (!mkdtemp(path.data())) {
            throw std::runtime_error("cannot make a temporary folder");
        }
    }
    ~ScratchFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }

    std::string path = std::filesystem::temp_directory_path() / "vorn-XXXXXX";
};

}  // namespace drive
