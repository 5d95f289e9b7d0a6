#pragma once

#include <string>
#include <vector>

/// The local asset store, which keeps nothing: downloads live in the file cache.
class Sqlite {
public:
    std::vector<std::string> getSavedAssetVector() const { return {}; }
    void saveAsset(const std::string&) {}
    void createFile() const {}
    void openDatabase() const {}
};
