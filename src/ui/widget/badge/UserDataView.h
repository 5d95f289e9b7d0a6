#pragma once

#include <string>

#include "common.pb.h"

#include "engine/base/Color.h"
#include "engine/input/Layer.h"
#include "engine/layout/Binder.h"

namespace engine {
class Label;
class Sprite;
}  // namespace engine

/// A player in one line: avatar, level, rank, nickname and clan.
class UserDataView : public engine::Layer, public engine::LayoutOwner {
public:
    enum class OnlineMode { Unknown = 0, Online = 1, Offline = 2 };

    ~UserDataView() override;
    bool init() override { return true; }

    const cm::ShortUserData& getSUD() const { return data_; }
    void setSud(const cm::ShortUserData& data);
    void updateView();
    /// Shows the middle square of the picture, if that was asked for by this player's address. Null shows nothing.
    void retrieveUserAvatar(engine::Sprite* picture);

    void showAvatar(bool shown);
    void showLevel(bool shown);
    void showLabels(bool shown);
    void setGuildLabel(const std::string& text);
    void setNickColor(engine::Color color);
    /// Makes longer nicknames than the present one wrap.
    void limitWidthNickLabel();
    void setOnlineMode(OnlineMode mode);
    /// Drops the avatar and puts the level beside the rank.
    void setMinimalView();

private:
    void bind(engine::Binder& layout) override;
    void onLayoutLoaded() override { showSpinner(); }
    void showSpinner();
    void showRank();

    engine::Layer* avatarLayer_ = nullptr;
    engine::Label* nickLabel_ = nullptr;
    engine::Label* guildLabel_ = nullptr;
    engine::Node* rankNode_ = nullptr;
    engine::Label* levelLabel_ = nullptr;
    engine::Layer* userInfoLayer_ = nullptr;
    engine::Layer* avatarBox_ = nullptr;
    engine::Sprite* spriteNoAvatar_ = nullptr;
    engine::Sprite* spriteLevelBack_ = nullptr;
    cm::ShortUserData data_;
};
