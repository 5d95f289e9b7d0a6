/*
 * Reads the frames of an atlas from its property list, caches them by name and works out where a
 * trimmed rectangle lands. loadAtlas() finds and loads the texture first, then turns each
 * description into a frame through readFrame(), which refuses those that do not parse or do not
 * fit their picture. The cache holds a reference to each frame, and each frame one to its texture,
 * so a texture stays in use until dropUnused() or its last user lets the frames go.
 */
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
    // A space in the format matches any run of white space, or none, so "{{2,3},{40,50}}" gives
    // the origin 2, 3 and the size 40 by 50.
    const int fields = std::sscanf(text.c_str(), " { { %f , %f } , { %f , %f } }", &rect.origin.x, &rect.origin.y,
                                   &rect.size.width, &rect.size.height);
    return fields == 4 ? std::optional(rect) : std::nullopt;
}

std::optional<Point> parsePair(const std::string& text) {
    Point pair;
    return std::sscanf(text.c_str(), " { %f , %f }", &pair.x, &pair.y) == 2 ? std::optional(pair) : std::nullopt;
}

/// The frame that an atlas describes, or null when the description is broken. Without "sourceSize" and "offset" the
/// rectangle is the whole picture.
Ref<SpriteFrame> readFrame(Texture* texture, const PropertyList& description) {
    const std::optional<Rect> rect = parseRect(description["frame"].text());
    if (!rect) {
        return nullptr;
    }
    const std::string& sourceSize = description["sourceSize"].text();
    const std::string& offsetText = description["offset"].text();
    if (sourceSize.empty() && offsetText.empty()) {
        return makeRef<SpriteFrame>(texture, *rect);
    }
    const std::optional<Point> size = parsePair(sourceSize);
    // A size without an offset means a centred rectangle. An offset without a size is refused, as
    // the empty text holds no pair.
    const std::optional<Point> offset = offsetText.empty() ? Point{} : parsePair(offsetText);
    if (!size || !offset) {
        return nullptr;
    }
    auto frame = makeRef<SpriteFrame>(texture, *rect, Size{size->x, size->y}, *offset);
    // A rectangle that reaches beyond its own picture would be drawn over its neighbours.
    const Rect placement = frame->placement();
    // For a picture of 100 by 80, a rectangle of 60 by 40 and an offset of 10, -5, the placement
    // starts at 30, 15 and ends at 90, 55, which fits. An offset of 25, -5 would end it at 105 and
    // is refused.
    if (placement.minX() < 0 || placement.minY() < 0 || placement.maxX() > size->x || placement.maxY() > size->y) {
        return nullptr;
    }
    return frame;
}

std::string textureBeside(const std::string& listFile, const PropertyList& list) {
    std::filesystem::path path = Files::find(listFile);
    const std::string& named = list["metadata"]["textureFileName"].text();
    // Only the file name of what the metadata names is used, in the list's own directory: a list
    // found at ui/a.plist that names art/b.png gives ui/b.png, and one that names nothing gives
    // ui/a.png.
    return named.empty() ? path.replace_extension(".png")
                         : path.replace_filename(std::filesystem::path(named).filename());
}

}  // namespace

Rect SpriteFrame::placedIn(const Rect& area) const {
    if (!isTrimmed()) {
        return area;
    }
    const Rect place = placement();
    // An empty picture gives a scale of 0 instead of a division by zero. With the picture of 100
    // by 80 stretched over 200 by 80, the scales are 2 and 1, and a placement at 30, 15 of 60 by
    // 40 covers 120 by 40 from 60, 15 within the area.
    const float sx = originalSize_.width > 0 ? area.size.width / originalSize_.width : 0;
    const float sy = originalSize_.height > 0 ? area.size.height / originalSize_.height : 0;
    return {area.origin + Point{place.minX() * sx, place.minY() * sy}, {place.size.width * sx, place.size.height * sy}};
}

Rect SpriteFrame::uv() const {
    // An empty texture would make the scales below infinite.
    if (!texture_ || texture_->width() == 0 || texture_->height() == 0) {
        return {};
    }
    return Transform{.a = 1 / texture_->size().width, .d = 1 / texture_->size().height}.apply(rect_);
}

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
    // One broken frame does not stop the rest: the good ones stay cached, though the result is
    // false.
    bool complete = true;
    for (const auto& [name, description] : (*list)["frames"].entries()) {
        if (Ref<SpriteFrame> frame = readFrame(texture, description)) {
            // Each picture's outline is looked for as its atlas loads, not in the frame that first shows it, where
            // an animation's or a walker's next picture would cost that frame the search.
            if (const auto [entry, added] = framesByName().try_emplace(name, std::move(frame)); added) {
                // Only a frame that was added is searched; under a name already cached, the new
                // one is dropped.
                entry->second->outline();
            }
        } else {
            log("%s: the frame %s has no rectangle that fits its picture", listFile.c_str(), name.c_str());
            complete = false;
        }
    }
    return complete;
}

void SpriteFrame::dropUnused() {
    // A count of 1 is the cache's own reference, so a plain pointer from find() does not keep a
    // frame. Dropping frames before Texture::dropUnused() lets that call drop their textures too.
    std::erase_if(framesByName(), [](const auto& entry) { return entry.second->referenceCount() == 1; });
}

}  // namespace engine
