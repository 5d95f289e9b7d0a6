/*
 * Finds pictures through two indexes, one for built-in atlases and one for downloaded ones, that
 * map a picture name to its atlas. Registration fills the indexes from property lists or server
 * messages without loading textures. A lookup tries the engine's frame cache, the built-in index,
 * the downloaded index and last a loose file, and loads the atlas on the way. The public getters
 * go through spriteFrame, which adds the report and the placeholder on top of the silent
 * spriteFrameInternal.
 */
#include "logic/content/ContentManager.h"

#include <algorithm>

#include "static.pb.h"

#include "engine/base/Log.h"
#include "engine/platform/Files.h"
#include "engine/render/NineSlice.h"
#include "engine/render/PropertyList.h"
#include "logic/content/BuiltInAtlases.h"
#include "logic/content/SpriteWithMask.h"
#include "logic/core/Logger.h"
#include "logic/core/Tracking.h"

using engine::Files;
using engine::SpriteFrame;

namespace {

constexpr const char* kListExtension = ".plist";
constexpr const char* kMaskExtension = ".am.pkm";
/// Other players can make up names without end.
constexpr size_t kMaxMissingPictures = 1000;

/// Picture names arrive in other players' messages, so only a file among the assets or the stored files may be loaded.
bool isOwnFile(const std::string& name) {
    // The folder test below compares plain text, and a path that climbs out with ".." would still
    // begin with an allowed folder. Names with two dots in a row for other reasons are refused
    // too.
    if (name.find("..") != std::string::npos) {
        return false;
    }
    const std::string path = Files::find(name);
    std::vector<std::string> folders = Files::searchPaths();
    folders.push_back(Files::writablePath());
    // Any path starts with an empty string, so an empty folder has to be skipped or it would admit
    // everything.
    return std::any_of(folders.begin(), folders.end(),
                       [&](const std::string& folder) { return !folder.empty() && path.starts_with(folder); });
}

}  // namespace

ContentManager& ContentManager::install() {
    const auto manager = std::make_shared<ContentManager>();
    manager->initLocalAtlases();
    // The manager becomes current once its built-in atlases are indexed. The former one loses this
    // share of ownership, so do not keep a reference across an install. Downloaded atlases are not
    // carried over and must be registered again.
    installed_ = manager;
    return *manager;
}

ContentManager& ContentManager::current() {
    return installed_ ? *installed_ : install();
}

SpriteFrame* ContentManager::spriteFrame(const std::string& name) {
    if (SpriteFrame* frame = spriteFrameInternal(name)) {
        return frame;
    }
    if (name.find("avatars") != std::string::npos) {
        return nullptr;
    }
    // An empty name, or an empty name with the extension added, gets the placeholder without a
    // report.
    if (!name.empty() && name != ".png") {
        reportMissing(name);
    }
    if (SpriteFrame* placeholder = spriteFrameInternal(kPlaceholder)) {
        return placeholder;
    }
    reportMissing(name);
    // Reached when even the placeholder cannot be found. An empty frame keeps the promise that
    // null is given for "avatars" names alone.
    return engine::create<SpriteFrame>();
}

engine::Texture* ContentManager::texture(const std::string& name) {
    const SpriteFrame* frame = spriteFrame(name);
    return frame ? frame->texture() : nullptr;
}

engine::Sprite* ContentManager::sprite(const std::string& name) {
    SpriteFrame* frame = spriteFrame(name);
    // Null here means a missing picture with "avatars" in its name; other misses have already
    // become a placeholder.
    if (!frame) {
        return isOwnFile(name) ? engine::Sprite::load(name) : nullptr;
    }
    if (!hasInternalAlpha(name)) {
        return engine::create<engine::Sprite>(frame);
    }
    auto* masked = engine::create<SpriteWithMask>(frame);
    masked->setTextureMask(nullptr);
    return masked;
}

engine::NineSlice* ContentManager::scale9Sprite(const std::string& name) {
    SpriteFrame* frame = spriteFrame(name);
    return frame ? engine::create<engine::NineSlice>(frame) : nullptr;
}

SpriteFrame* ContentManager::spriteFrameInternal(const std::string& name) {
    if (SpriteFrame* cached = SpriteFrame::find(name)) {
        return cached;
    }
    // The built-in index has priority and its answer is final: if its atlas does not yield the
    // frame, the result is null and the downloaded index is not tried.
    if (const auto local = localFrames_.find(name); local != localFrames_.end()) {
        const std::string list = local->second + kListExtension;
        SpriteFrame::loadAtlas(list);
        SpriteFrame* frame = SpriteFrame::find(name);
        if (!frame) {
            engine::trace("Still no sprite in cache (loaded local - %s)", list.c_str());
        }
        return frame;
    }
    if (const auto downloaded = downloadedFrames_.find(name); downloaded != downloadedFrames_.end()) {
        return loadDownloaded(name, downloaded->second);
    }
    engine::Texture* loose = isOwnFile(name) ? engine::Texture::load(name) : nullptr;
    return loose ? engine::create<SpriteFrame>(loose) : nullptr;
}

SpriteFrame* ContentManager::loadDownloaded(const std::string& name, int64_t atlasId) const {
    const auto known = atlasDescriptors_.find(atlasId);
    if (known == atlasDescriptors_.end()) {
        engine::trace("No atlas information for atlas with id=%lld", static_cast<long long>(atlasId));
        return nullptr;
    }
    const atlasDescriptor& atlas = known->second;
    const std::string folder = Files::writablePath();
    // The texture name can come from a server message, so the joined path passes the same check as
    // a picture name. Without a load, the lookup below can still succeed from the cache.
    if (isOwnFile(folder + atlas.textureFile)) {
        SpriteFrame::loadAtlas(folder + atlas.plistFile, folder + atlas.textureFile);
    }
    SpriteFrame* frame = SpriteFrame::find(name);
    if (!frame) {
        engine::trace("Still no sprite in cache (loaded - %s)", atlas.textureFile.c_str());
    }
    return frame;
}

// A loose picture belongs to no atlas, so its atlas name stays empty. addAtlasLocalInfo refuses
// empty names, so that key is absent and the answer is false.
bool ContentManager::hasInternalAlpha(const std::string& name) const {
    std::string atlasName;
    if (const auto local = localFrames_.find(name); local != localFrames_.end()) {
        atlasName = local->second;
    } else if (const auto downloaded = downloadedFrames_.find(name); downloaded != downloadedFrames_.end()) {
        atlasName = getAtlas(downloaded->second).textureFile;
    }
    const auto mode = alphaModes_.find(atlasName);
    return mode != alphaModes_.end() && mode->second == AlphaMaskMode::Internal;
}

void ContentManager::reportMissing(const std::string& name) {
    LOG_ERROR("Sprite was not found: %s", name.c_str());
    Tracking::get().pathEvent({"content", "asset", "display", "error", name});
    // Once 1000 names are held, further ones are still logged and tracked but no longer stored.
    if (missingPictures_.size() < kMaxMissingPictures) {
        missingPictures_.insert(name);
    }
}

// Looks at the indexes alone, so true does not promise that the atlas can be loaded.
bool ContentManager::isSpriteExist(const std::string& name) const {
    return downloadedFrames_.contains(name) || localFrames_.contains(name);
}

void ContentManager::initLocalAtlases() {
    for (const std::string& atlasName : builtInAtlases()) {
        addAtlasLocalInfo(atlasName);
    }
}

void ContentManager::addAtlasLocalInfo(const std::string& atlasName) {
    if (atlasName.empty()) {
        return;
    }
    const std::string file = atlasName + kListExtension;
    const auto list = engine::PropertyList::load(file);
    if (!list) {
        engine::trace("Local atlas not found (%s) ", file.c_str());
        return;
    }
    if ((*list)["metadata"]["alphaMode"].text() == "internal") {
        alphaModes_[atlasName] = AlphaMaskMode::Internal;
    }
    // Assignment overwrites, which is how a later atlas takes a picture from an earlier one.
    for (const auto& [picture, description] : (*list)["frames"].entries()) {
        localFrames_[picture] = atlasName;
    }
}

void ContentManager::setAtlasDescriptor(int64_t atlasId, const std::string& textureFileName) {
    // The cut is at the first dot: "icons.pkm" gives "icons.plist", and "icons.2.pkm" gives the
    // same. A name without a dot stores nothing and leaves an earlier descriptor in place.
    if (const size_t dot = textureFileName.find('.'); dot != std::string::npos) {
        atlasDescriptors_[atlasId] = {atlasId, textureFileName.substr(0, dot) + kListExtension, textureFileName};
    }
}

// Takes the picture names from a property list on disk. The descriptor is set even if that list
// cannot be loaded.
void ContentManager::addAtlasInfo(const go::AtlasData* atlasData, const std::string& plistPath) {
    if (!atlasData) {
        return;
    }
    setAtlasDescriptor(atlasData->id(), atlasData->name());
    if (const auto list = engine::PropertyList::load(plistPath)) {
        for (const auto& [picture, description] : (*list)["frames"].entries()) {
            downloadedFrames_[picture] = atlasData->id();
        }
    }
}

void ContentManager::addAtlasInfo(const go::AtlasData* atlasData) {
    if (!atlasData) {
        return;
    }
    setAtlasDescriptor(atlasData->id(), atlasData->name());
    for (const go::AtlasDataFrame& frame : atlasData->frames()) {
        // try_emplace keeps an existing entry and returns a reference to it, so a conflict can be
        // seen before it is overwritten. If atlas 5 has the picture and 8 now claims it, the trace
        // shows "5 <- 8" and 8 wins.
        int64_t& atlasId = downloadedFrames_.try_emplace(frame.basename(), frame.atlasdataid()).first->second;
        if (atlasId != frame.atlasdataid()) {
            engine::trace("[contentManager] Concurent atlas for picture %s (%lld <- %lld)", frame.basename().c_str(),
                          static_cast<long long>(atlasId), static_cast<long long>(frame.atlasdataid()));
            atlasId = frame.atlasdataid();
        }
    }
}

ContentManager::atlasDescriptor ContentManager::getAtlas(int64_t atlasId) const {
    const auto known = atlasDescriptors_.find(atlasId);
    return known != atlasDescriptors_.end() ? known->second : atlasDescriptor{};
}

ContentManager::atlasDescriptor ContentManager::getAtlas(const std::string& textureFileName) const {
    const int64_t atlasId = getAtlasIndex(textureFileName);
    return atlasId != kNoAtlas ? getAtlas(atlasId) : atlasDescriptor{};
}

int64_t ContentManager::getAtlasIndex(const std::string& textureFileName) const {
    // A linear scan in order of id, so the lowest id is returned if several atlases share a
    // texture file.
    for (const auto& [atlasId, atlas] : atlasDescriptors_) {
        if (atlas.textureFile == textureFileName) {
            return atlasId;
        }
    }
    return kNoAtlas;
}

engine::Texture* ContentManager::trySetAlphaMask(const std::string& key, const std::string& pictureName) {
    const std::string maskName = pictureName + kMaskExtension;
    // Starts as true, meaning "not known to be absent". A failed lookup sets it to false through
    // the reference, and later calls for that mask return null without searching again. The
    // extension is appended to the full name: "hero.png" looks for "hero.png.am.pkm".
    bool& exists = maskExists_.try_emplace(maskName, true).first->second;
    // The placeholder would do as a mask only by hiding the whole picture.
    const SpriteFrame* mask = exists ? spriteFrameInternal(maskName) : nullptr;
    exists = mask != nullptr;
    if (!mask) {
        return nullptr;
    }
    maskNames_[key] = maskName;
    return mask->texture();
}
