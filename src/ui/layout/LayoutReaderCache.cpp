/*
 * Reads a layout file on first request and shares its bytes with later callers, until they are
 * removed.
 */
#include "ui/layout/LayoutReaderCache.h"

#include "engine/layout/LayoutRegistry.h"
#include "engine/platform/Files.h"

LayoutReaderCache* LayoutReaderCache::sharedDataCache() {
    static LayoutReaderCache cache;
    return &cache;
}

std::shared_ptr<const std::string> LayoutReaderCache::addLayout(const std::string& name) {
    if (const auto found = layouts_.find(name); found != layouts_.end()) {
        return found->second;
    }
    auto bytes = engine::Files::read(engine::LayoutRegistry::fileName(name));
    // A missing file is not remembered, so the next request looks for it again.
    return bytes ? layouts_[name] = std::make_shared<const std::string>(std::move(*bytes)) : nullptr;
}

void LayoutReaderCache::removeUnusedData() {
    // A count of 1 means that only the map still holds the bytes; those in use elsewhere stay.
    std::erase_if(layouts_, [](const auto& entry) { return entry.second.use_count() == 1; });
}
