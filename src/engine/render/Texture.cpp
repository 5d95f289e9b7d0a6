#include "engine/render/Texture.h"

#include <algorithm>
#include <unordered_map>
#include <utility>

#include <GLES2/gl2.h>

#include "engine/base/Log.h"
#include "engine/platform/Files.h"
#include "engine/render/Renderer.h"

namespace engine {

namespace {

constexpr size_t kChannels = 4;

std::unordered_map<std::string, Ref<Texture>>& texturesByPath() {
    static auto* textures = new std::unordered_map<std::string, Ref<Texture>>;
    return *textures;
}

}  // namespace

Texture::Texture(int width, int height) : width_(width), height_(height), pending_(kChannels * width * height) {}

Texture::Texture(Image image)
    : width_(image.width), height_(image.height), pending_(std::move(image.pixels)), pendingIsStraight_(true) {}

Texture::~Texture() {
    if (name_ != 0 && Renderer::hasContext()) {
        glDeleteTextures(1, &name_);
    }
}

Texture* Texture::load(const std::string& file) {
    const std::string path = Files::find(file);
    if (const auto cached = texturesByPath().find(path); cached != texturesByPath().end()) {
        return cached->second.get();
    }
    const std::optional<std::string> bytes = Files::read(path);
    Texture* texture = bytes ? decode(*bytes, path) : nullptr;
    if (texture) {
        texturesByPath().emplace(path, texture);
        // An upload holds the pixels twice, which is better done while loading than in a scene's first frame.
        if (Renderer::hasContext()) {
            Renderer::instance().flush();
            texture->bind();
        }
    }
    return texture;
}

Texture* Texture::decode(std::string_view bytes, std::string_view name) {
    std::optional<Image> image = Image::decode(bytes, name);
    return image ? create<Texture>(std::move(*image)) : nullptr;
}

void Texture::dropUnused() {
    std::erase_if(texturesByPath(), [](const auto& entry) {
        if (entry.second->referenceCount() > 1) {
            return false;
        }
        // Whoever has just loaded it may not have taken hold of it yet.
        entry.second->keepUntilFrameEnd();
        return true;
    });
}

void Texture::setRepeats(bool repeats) {
    repeats_ = repeats;
    wrapStale_ = true;
}

void Texture::update(int x, int y, int width, int height, std::span<const uint8_t> pixels) {
    const size_t rowBytes = kChannels * width;
    if (std::min({x, y, width, height}) < 0 || x + width > width_ || y + height > height_ ||
        pixels.size() < rowBytes * height) {
        ENGINE_ASSERT(false, "A texture update must lie inside the texture");
        return;
    }
    if (name_ == 0) {
        premultiply();
        for (int row = 0; row < height; ++row) {
            std::copy_n(pixels.data() + row * rowBytes, rowBytes,
                        pending_.data() + kChannels * (static_cast<size_t>(y + row) * width_ + x));
        }
    } else if (Renderer::hasContext()) {
        Renderer::instance().flush();
        bind();
        glTexSubImage2D(GL_TEXTURE_2D, 0, x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    }
}

unsigned Texture::bind() {
    const bool isNew = name_ == 0;
    if (isNew) {
        glGenTextures(1, &name_);
    }
    glBindTexture(GL_TEXTURE_2D, name_);
    if (isNew) {
        premultiply();
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width_, height_, 0, GL_RGBA, GL_UNSIGNED_BYTE, pending_.data());
        pending_ = std::vector<uint8_t>();
    }
    if (std::exchange(wrapStale_, false)) {
        const GLint wrap = repeats_ ? GL_REPEAT : GL_CLAMP_TO_EDGE;
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    }
    return name_;
}

void Texture::premultiply() {
    if (!std::exchange(pendingIsStraight_, false)) {
        return;
    }
    uint8_t* const end = pending_.data() + pending_.size();
    for (uint8_t* pixel = pending_.data(); pixel != end; pixel += kChannels) {
        if (const uint8_t alpha = pixel[3]; alpha != 255) {
            pixel[0] = multiplyChannels(pixel[0], alpha);
            pixel[1] = multiplyChannels(pixel[1], alpha);
            pixel[2] = multiplyChannels(pixel[2], alpha);
        }
    }
}

}  // namespace engine
