#pragma once

#include <map>
#include <memory>
#include <string>

/// Keeps the bytes of every layout file, so that each is read from storage once.
class LayoutReaderCache {
public:
    static LayoutReaderCache* sharedDataCache();

    /// The bytes of the layout, whose name may lack the extension; null when there is no such file.
    std::shared_ptr<const std::string> addLayout(const std::string& name);

    void removeUnusedData();
    void removeAllData() { layouts_.clear(); }

private:
    std::map<std::string, std::shared_ptr<const std::string>> layouts_;
};
