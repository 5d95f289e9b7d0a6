#pragma once

#include "guild.pb.h"

#include "engine/base/Delegate.h"
#include "engine/control/TableView.h"
#include "engine/layout/Binder.h"
#include "logic/model/ProcessCenter.h"

namespace engine {
class Button;
class Label;
class Layer;
class NineSlice;
class Sprite;
}  // namespace engine
class TabardIconBig;

/// One clan of a clan list: name, emblem, members against the level's room, valor, and in the search its head, in
/// the top list its place, level and last season's score. Its background tells the player's clan and those he asked.
class ClanSearchTableCell : public engine::TableCell,
                            public engine::LayoutOwner,
                            public ProcessCenter::ServerTimeListener {
public:
    using ViewCallback = engine::Delegate<const pb::guild::Guild&>;
    using UserCallback = engine::Delegate<ClanSearchTableCell*, const pb::guild::GuildMember&>;

    static constexpr float kRowHeight = 66;

    static ClanSearchTableCell* load(bool top);

    ~ClanSearchTableCell() override;

    const pb::guild::Guild& getGuild() const { return guild_; }
    void setGuild(const pb::guild::Guild& guild);
    void setPlaceInTop(int place);
    void setSelector(ViewCallback view, UserCallback user);
    void updateBack();
    /// The member who heads the clan, if it lists one.
    const pb::guild::GuildMember* getGuildHead() const;

    engine::Label* getCountLabel() const { return countLabel_; }
    engine::Button* getUserButton() const { return userButton_; }

    void onViewButtonPress();
    void onUserButtonPress();
    void onServerTime(int64_t) override { updateBack(); }

private:
    void bind(engine::Binder& layout) override;
    void onLayoutLoaded() override;

    pb::guild::Guild guild_;
    ViewCallback viewCallback_;
    UserCallback userCallback_;
    engine::Sprite* positionPicture_ = nullptr;

    engine::Label* clanName_ = nullptr;
    engine::Label* headName_ = nullptr;
    engine::Sprite* rankIco_ = nullptr;
    engine::Label* countLabel_ = nullptr;
    engine::Label* valorLabel_ = nullptr;
    TabardIconBig* tabardLayer_ = nullptr;
    engine::Button* viewButton_ = nullptr;
    engine::Button* userButton_ = nullptr;
    engine::Node* nodeTop_ = nullptr;
    engine::Label* labelTop_ = nullptr;
    engine::Layer* layerLevel_ = nullptr;
    engine::Label* labelLevel_ = nullptr;
    engine::Label* labelActivity_ = nullptr;
    engine::NineSlice* spriteClanOther_ = nullptr;
    engine::NineSlice* spriteClanMy_ = nullptr;
    engine::NineSlice* spriteClanTry_ = nullptr;
};
