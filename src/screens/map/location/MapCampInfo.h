#pragma once

#include <string>

#include "common.pb.h"
#include "guild.pb.h"

#include "engine/input/Layer.h"
#include "engine/layout/Binder.h"

namespace engine {
class Label;
class NineSlice;
class Sprite;
}  // namespace engine
class TabardIconBig;

/// " 4 lvl": the level as the camp labels show it.
std::string campLevelText(int level);

/// The plate over a camp that nobody holds: its name and level and, when a clan owns the place, the clan's name and
/// emblem.
class MapCampInfo final : public engine::Layer, public engine::LayoutOwner {
public:
    static MapCampInfo* Load();

    ~MapCampInfo() override;
    bool init() override { return true; }

    /// A level of 0 or less is not shown; a clan id of 0 asks for no clan.
    void setDetails(std::string text, int level, int64_t guildId);
    void retrieveGuild(const pb::guild::Guild& guild);

private:
    void bind(engine::Binder& layout) override;
    void onLayoutLoaded() override;
    /// The name and the emblem side by side.
    float neededWidth() const;

    engine::Layer* nameLayer_ = nullptr;
    engine::Label* nameLabel_ = nullptr;
    engine::NineSlice* backgroundSprite_ = nullptr;
    engine::Label* guildLabel_ = nullptr;
    TabardIconBig* tabardLayer_ = nullptr;
};

/// The plate over a camp that a player holds: the holder's avatar, nickname, clan and rank, the camp's name and level,
/// and the capture mark, with a second mark when another player holds the camp in turn.
class MapCampUserInfo final : public engine::Layer, public engine::LayoutOwner {
public:
    static MapCampUserInfo* Load();

    ~MapCampUserInfo() override;
    bool init() override { return true; }

    void setData(const cm::ShortUserData& holder, int64_t titleId, int level, const cm::ShortUserData& secondUser);
    void setDetails(const std::string&) {}
    void updateView();
    void retrieveUserAvatar(engine::Sprite* picture);
    void retrieveUserGuild(const pb::guild::Guild& guild);

private:
    void bind(engine::Binder& layout) override;
    void onLayoutLoaded() override;
    void placeNameOverHolder();
    float widthBesideMarks() const;
    void placeMarks();

    engine::Layer* avatarLayer_ = nullptr;
    engine::Node* nodeSpot_ = nullptr;
    engine::Node* nodeRank_ = nullptr;
    engine::Label* labelGuild_ = nullptr;
    engine::Label* labelUser_ = nullptr;
    engine::Label* labelName_ = nullptr;
    engine::NineSlice* backgroundSprite_ = nullptr;
    engine::Layer* infoLayer_ = nullptr;
    cm::ShortUserData userData_;
    cm::ShortUserData secondUser_;
    int64_t titleId_ = 0;
    int level_ = 0;
};
