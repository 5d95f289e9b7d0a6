#pragma once

#include <cstdint>

#include "guild.pb.h"

#include "engine/base/Delegate.h"
#include "engine/control/TableView.h"
#include "engine/layout/Binder.h"

namespace engine {
class Button;
class Label;
class Layer;
class Sprite;
}  // namespace engine
class UserDataView;

/// One player in a clan summary: a member or one who asks to join, with his valor while he is active, his season
/// score, and the buttons of the menu and of the gift.
class ClanSummaryTableCell : public engine::TableCell, public engine::LayoutOwner {
public:
    using Callback = engine::Delegate<ClanSummaryTableCell*>;

    static ClanSummaryTableCell* Load();

    pb::guild::GuildMemberProposal getProposal() const { return proposal_; }
    pb::guild::GuildMember getMember() const { return member_; }
    cm::ShortUserData getUserData() const { return userData_; }
    bool getIsNeofit() const { return isProposal_; }

    void setMember(const pb::guild::GuildMember& member);
    void setProposal(const pb::guild::GuildMemberProposal& proposal);
    void setCounter(int n);
    void setManagable(bool editable, int64_t userId);
    /// With no gift left the box is drawn dim; its press still says when the next is ready.
    void showGiftLeft(bool left);
    void setSelector(Callback callback) { editCallback_ = std::move(callback); }
    void setSelectorGift(Callback callback) { giftCallback_ = std::move(callback); }

    engine::Button* getEditButton() const { return editButton_; }
    engine::Button* getGiftButton() const { return giftButton_; }
    engine::Label* getValorLabel() const { return valorLabel_; }
    engine::Label* getActivityLabel() const { return labelActivity_; }
    UserDataView* getUserDataView() const { return userDataView_; }

    void onEditButtonPress();
    void onGiftButtonPress();

private:
    void bind(engine::Binder& layout) override;
    void onLayoutLoaded() override;
    void fill(const cm::ShortUserData& player, int64_t strength, int score);

    pb::guild::GuildMemberProposal proposal_;
    pb::guild::GuildMember member_;
    cm::ShortUserData userData_;
    bool isProposal_ = false;
    Callback editCallback_;
    Callback giftCallback_;

    engine::Label* counter_ = nullptr;
    UserDataView* userDataView_ = nullptr;
    engine::Label* valorLabel_ = nullptr;
    engine::Sprite* valorIcon_ = nullptr;
    engine::Layer* layerActivity_ = nullptr;
    engine::Label* labelActivity_ = nullptr;
    engine::Button* editButton_ = nullptr;
    engine::Button* giftButton_ = nullptr;
};
