#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>

#include "engine/base/Object.h"

namespace engine {
class NineSlice;
class Sprite;
class SpriteFrame;
class Texture;
}  // namespace engine

namespace go {
class AtlasData;
}

/// Turns picture names into things to draw. It knows which atlas holds which picture, and loads an atlas when one of
/// its pictures is first asked for. The caller owns nothing that it returns.
class ContentManager : public engine::Object {
public:
    enum class AlphaMaskMode { None = 0, Internal = 1 };

    /// A downloadable atlas. Its files are named relative to the writable path.
    struct atlasDescriptor {
        int64_t atlasId = 0;
        std::string plistFile;
        std::string textureFile;
    };

    static constexpr char kPlaceholder[] = "transparent_button.png";
    static constexpr int64_t kNoAtlas = -1;

    /// Makes a new manager with the built-in atlases the current one. The asset folders must be known by then.
    static ContentManager& install();
    /// The current manager, installed now if there is none.
    static ContentManager& current();
    /// The current manager; null before the first `install`.
    static ContentManager* installed() { return installed_.get(); }

    /// A missing picture is reported and gives the placeholder; only a name that holds "avatars" gives null.
    engine::SpriteFrame* spriteFrame(const std::string& name);
    engine::Texture* texture(const std::string& name);
    engine::Sprite* sprite(const std::string& name);
    engine::NineSlice* scale9Sprite(const std::string& name);
    /// Null for a missing picture, without a report: the lookup for "if the picture exists".
    engine::SpriteFrame* spriteFrameInternal(const std::string& name);
    /// Whether an atlas holds the picture. Loose image files do not count.
    bool isSpriteExist(const std::string& name) const;
    /// The names that have been reported as missing.
    const std::set<std::string>& missingPictures() const { return missingPictures_; }

    void initLocalAtlases();
    /// Of two atlases that hold one picture, the one registered later has it. Built-in ones go before downloaded ones.
    void addAtlasLocalInfo(const std::string& atlasName);
    void setAtlasDescriptor(int64_t atlasId, const std::string& textureFileName);
    void addAtlasInfo(const go::AtlasData* atlasData, const std::string& plistPath);
    void addAtlasInfo(const go::AtlasData* atlasData);

    /// Empty for an unknown atlas.
    atlasDescriptor getAtlas(int64_t atlasId) const;
    atlasDescriptor getAtlas(const std::string& textureFileName) const;
    int64_t getAtlasIndex(const std::string& textureFileName) const;

    /// The texture of the picture's external alpha mask, remembered under `key`; null if it has none.
    engine::Texture* trySetAlphaMask(const std::string& key, const std::string& pictureName);

private:
    engine::SpriteFrame* loadDownloaded(const std::string& name, int64_t atlasId) const;
    bool hasInternalAlpha(const std::string& name) const;
    void reportMissing(const std::string& name);

    std::map<int64_t, atlasDescriptor> atlasDescriptors_;
    std::map<std::string, int64_t> downloadedFrames_;
    std::map<std::string, std::string> localFrames_;
    std::map<std::string, std::string> maskNames_;
    std::map<std::string, bool> maskExists_;
    std::map<std::string, AlphaMaskMode> alphaModes_;
    std::set<std::string> missingPictures_;

    // Views may still ask for pictures while the program exits.
    [[clang::no_destroy]] static inline std::shared_ptr<ContentManager> installed_;
};
