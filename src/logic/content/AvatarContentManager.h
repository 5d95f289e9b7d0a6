#pragma once

#include <memory>
#include <string>

#include "engine/base/Delegate.h"
#include "logic/content/FileDeliveryObserver.h"
#include "logic/core/StableList.h"

namespace engine {
class Sprite;
}
class FileDelivery;

/// Turns the address of a player's avatar into a sprite for each view that waits for it.
class AvatarContentManager final : public engine::Object, public FileDeliveryObserver {
public:
    /// Gets a sprite of its own, whose user object boxes the address as it was asked for. The sprite may be null when
    /// the file is no picture.
    using Callback = engine::Delegate<engine::Sprite*>;

    /// Completes a relative address with the configured avatar base.
    static std::string urlNormalization(const std::string& url);

    ~AvatarContentManager() override;

    /// Answers before it returns if the picture is cached, and never if the download fails. The target is answered
    /// again whenever anyone asks for the same picture, until `removeListener` or its death.
    template <class Target, class Function>
    void getAvatarFromUrl(const std::string& url, Target* target, Function callback) {
        if (target) {
            getAvatarFromUrl(url, Callback(target, std::move(callback)));
        }
    }
    void removeListener(const engine::Object* target);

    void handleDeliveryComplete(std::shared_ptr<FileDeliveryData> record) override;
    void handleDeliveryFail(std::shared_ptr<FileDeliveryData>) override {}

private:
    struct Listener {
        std::string url;
        Callback callback;
    };

    void getAvatarFromUrl(const std::string& url, Callback callback);

    StableList<Listener> listeners_;
    std::shared_ptr<FileDelivery> fileDelivery_;
};
