/*
 * Keeps a list of views waiting for avatars and answers them when the file is at hand. A request
 * registers its listener, then either reports the cached file at once or starts a download; both
 * routes end in `handleDeliveryComplete`, which makes the sprites.
 */
#include "logic/content/AvatarContentManager.h"

#include "engine/render/Sprite.h"
#include "logic/content/ContentManager.h"
#include "logic/content/FileDelivery.h"
#include "logic/ports/GameState.h"

std::string AvatarContentManager::urlNormalization(const std::string& url) {
    const bool absolute = url.find("http://") != std::string::npos || url.find("https://") != std::string::npos;
    return absolute ? url : GameState::get().avatarBaseUrl() + url;
}

AvatarContentManager::~AvatarContentManager() {
    if (fileDelivery_) {
        // The delivery service can outlive this object, so it must not keep the pointer registered
        // in `getAvatarFromUrl`.
        fileDelivery_->removeObserver(this);
    }
}

void AvatarContentManager::getAvatarFromUrl(const std::string& url, Callback callback) {
    if (url.empty()) {
        return;
    }
    listeners_.removeIf([](const Listener& listener) { return !listener.callback; });
    // Must precede the cache check, since a cached file is delivered within this call and would
    // miss a listener added later.
    listeners_.append({url, std::move(callback)});

    if (!fileDelivery_) {
        fileDelivery_ = GameState::get().fileDelivery();
        // The listener stays registered, and the next request looks for the service again.
        if (!fileDelivery_) {
            return;
        }
        fileDelivery_->addObserver(this);
    }

    const std::string fullUrl = urlNormalization(url);
    const std::string name = getFileNameFromUrl(fullUrl);
    if (const FileCache& cache = *fileDelivery_->getFileStorage(); cache.isFileCached(name)) {
        handleDeliveryComplete(
            std::make_shared<FileDeliveryData>(FileDeliveryData{name, fullUrl, cache.getFilePath(name), {}}));
    } else {
        fileDelivery_->runFileDelivery(name, fullUrl, TransferKind::Avatar);
    }
}

void AvatarContentManager::removeListener(const engine::Object* target) {
    listeners_.removeIf([target](const Listener& listener) { return listener.callback.belongsTo(target); });
}

void AvatarContentManager::handleDeliveryComplete(std::shared_ptr<FileDeliveryData> record) {
    listeners_.walk().oldestFirst([&](const Listener& listener) {
        // Both addresses are compared in full form, so a relative and an absolute spelling of the
        // same picture match.
        if (!listener.callback || urlNormalization(listener.url) != record->url) {
            return;
        }
        engine::Sprite* sprite = ContentManager::current().sprite(record->path);
        if (sprite) {
            sprite->setUserObject(engine::box(listener.url));
        }
        listener.callback(sprite);
    });
}
