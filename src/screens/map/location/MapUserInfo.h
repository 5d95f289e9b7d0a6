#pragma once

#include "common.pb.h"
#include "guild.pb.h"

#include "engine/input/Layer.h"
#include "engine/layout/Binder.h"

namespace engine {
class Label;
class NineSlice;
class Sprite;
}  // namespace engine

/// The plate over a player's city: avatar, nickname, clan, rank and the flag of the running capture-the-flag event,
/// green for the player and the player's clan, red for everyone else.
class MapUserInfo final : public engine::Layer, public engine::LayoutOwner {
public:
    static MapUserInfo* Load();

    ~MapUserInfo() override;
    bool init() override { return true; }

    void setUserData(const cm::ShortUserData& data);
    const cm::ShortUserData& getUserData() const { return userData_; }
    void updateView();
    void retrieveUserAvatar(engine::Sprite* picture);
    void retrieveUserGuild(const pb::guild::Guild& guild);

private:
    void bind(engine::Binder& layout) override;
    void onLayoutLoaded() override;
    /// Keeps the label centred on its plate.
    void fitToPlate();

    engine::Layer* avatarLayer_ = nullptr;
    engine::Label* nickLabel_ = nullptr;
    engine::Node* rankNode_ = nullptr;
    engine::Label* guildLabel_ = nullptr;
    engine::NineSlice* backgroundSprite_ = nullptr;
    engine::Layer* infoLayer_ = nullptr;
    engine::Sprite* ctfEventIcon_ = nullptr;
    cm::ShortUserData userData_;
};
