#pragma once

#include <cstdint>

#include "common.pb.h"
#include "static.pb.h"

#include "engine/base/Invocation.h"
#include "engine/control/TableView.h"
#include "engine/layout/Binder.h"

namespace engine {
class Button;
class Label;
class Sprite;
}  // namespace engine

/// The frame of one person of the glory hall, or of one who could join it: picture, level, rank, the glory that the
/// person brings, a lock on a bot not yet bought, and an action button.
class UserPanelAvatar : public engine::TableCell, public engine::LayoutOwner {
public:
    static constexpr int64_t kNone = -1;

    static UserPanelAvatar* load();
    /// Whether the player logged in recently enough to bring glory rather than cost it.
    static bool isActivePlayer(const cm::ShortUserData& player);

    ~UserPanelAvatar() override;

    void initEmpty();
    void initMinimal(const cm::ShortUserData& player);
    /// A friend: also the glory that the friend brings.
    void initUserGlory(const cm::ShortUserData& player);
    void initGloryBot(int64_t botTypeId);
    void initGloryPerson(const go::GloryPerson& person);

    void setLevel(int level);
    void setRank(int rank);
    void setGloryEffect(int value, bool positive);
    /// Shows the action button while one is set; it is called with the frame as sender.
    void setActionCallback(engine::Invocation callback);

    int64_t getUserId() const { return userId_; }
    int64_t getBotTypeId() const { return botTypeId_; }
    int64_t getGloryPersonId() const { return gloryPersonId_; }
    const cm::ShortUserData& getUserData() const { return userData_; }

    void retrieveUserAvatar(engine::Sprite* sprite);

private:
    void bind(engine::Binder& layout) override;
    void onLayoutLoaded() override;
    void onButtonAction();

    int64_t userId_ = kNone;
    int64_t botTypeId_ = kNone;
    int64_t gloryPersonId_ = kNone;
    cm::ShortUserData userData_;
    engine::Invocation actionCallback_;

    engine::Layer* layerAvatar_ = nullptr;
    engine::Layer* layerLocked_ = nullptr;
    engine::Layer* layerInfo_ = nullptr;
    engine::Button* buttonAction_ = nullptr;
    engine::Layer* layerUserLevel_ = nullptr;
    engine::Label* labelLevel_ = nullptr;
    engine::Node* nodeRank_ = nullptr;
    engine::Sprite* spriteFrame_ = nullptr;
    engine::Node* nodeLockPicture_ = nullptr;
};
