#include "engine/render/SpriteFrame.h"

#include <cstdio>
#include <filesystem>
#include <unordered_map>

#include "engine/base/Log.h"
#include "engine/platform/Files.h"
#include "engine/render/PropertyList.h"

namespace engine {

namespace {

std::unordered_map<std::string, Ref<SpriteFrame>>& framesByName() {
    static auto* frames = new std::unordered_map<std::string, Ref<SpriteFrame>>;
    return *frames;
}

std::optional<Rect> parseRect(const std::string& text) {
    Rect rect{};
    const int fields = std::sscanf(text.c_str(), " { { %f , %f } , { %f , %f } }", &rect.origin.x, &rect.origin.y,
                                   &rect.size.width, &rect.size.height);
    return fields == 4 ? std::optional(rect) : std::nullopt;
}

std::string textureBeside(const std::string& listFile, const PropertyList& list) {
    std::filesystem::path path = Files::find(listFile);
    const std::string& named = list["metadata"]["textureFileName"].text();
    return named.empty() ? path.replace_extension(".png")
                         : path.replace_filename(std::filesystem::path(named).filename());
}

}  // namespace

SpriteFrame* SpriteFrame::find(const std::string& name) {
    const auto cached = framesByName().find(name);
    return cached != framesByName().end() ? cached->second.get() : nullptr;
}

bool SpriteFrame::loadAtlas(const std::string& listFile, const std::string& textureFile) {
    const std::optional<PropertyList> list = PropertyList::load(listFile);
    if (!list) {
        return false;
    }
    const std::string texturePath = textureFile.empty() ? textureBeside(listFile, *list) : textureFile;
    Texture* texture = Texture::load(texturePath);
    if (!texture) {
        log("%s: its texture %s cannot be loaded", listFile.c_str(), texturePath.c_str());
        return false;
    }
    bool complete = true;
    for (const auto& [name, description] : (*list)["frames"].entries()) {
        if (const std::optional<Rect> rect = parseRect(description["frame"].text())) {
            framesByName().try_emplace(name, makeRef<SpriteFrame>(texture, *rect));
        } else {
            log("%s: the frame %s has no rectangle", listFile.c_str(), name.c_str());
            complete = false;
        }
    }
    return complete;
}

void SpriteFrame::dropUnused() {
    std::erase_if(framesByName(), [](const auto& entry) { return entry.second->referenceCount() == 1; });
}

}  // namespace engine
