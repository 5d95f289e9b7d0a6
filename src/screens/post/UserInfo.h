#pragma once

#include <cstdint>
#include <string>

#include "common.pb.h"

#include "engine/input/Layer.h"
#include "engine/layout/Binder.h"

namespace engine {
class Label;
class Sprite;
}  // namespace engine

/// The header above a letter: the other player's nickname, rank and clan, or a map place's name and picture.
class UserInfo : public engine::Layer, public engine::LayoutOwner {
public:
    bool init() override { return true; }
    enum UserType { kTreasure = 0, kNone = 1, kCastle = 2, kFortress = 3, kInvasion = 4 };
    enum UserInfoAligment { kLeft = 0, kRight = 1 };

    void setShortUserData(const cm::ShortUserData& record);
    void setNick(const std::string& nick);
    /// A place instead of a player.
    void setName(const std::string& name);
    void type(int kind);
    void setAligment(int alignment);
    void setClanVisible(bool visible);
    /// Lets the name run to `rightEdge` (in the header's space) at its own size, and cuts a longer one with a sign.
    void fitNameBefore(float rightEdge);

    int64_t getID() const { return record_.id(); }
    std::string getNick() const;
    const engine::Label* nameLabel() const { return labelNickname_.get(); }

private:
    void bind(engine::Binder& layout) override;
    void onLayoutLoaded() override;

    engine::Ref<engine::Label> labelNickname_;
    engine::Ref<engine::Layer> rankIco_;
    engine::Ref<engine::Label> labelGuild_;
    engine::Ref<engine::Sprite> campIco_;
    cm::ShortUserData record_;
    int alignment_ = kLeft;
    /// Where the layout puts the name, above the clan's line.
    float nicknameY_ = 0;
};
