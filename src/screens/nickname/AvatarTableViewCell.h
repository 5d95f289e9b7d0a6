#pragma once

#include <cstdint>
#include <string>

#include "engine/base/Invocation.h"
#include "engine/control/TableView.h"

namespace engine {
class Sprite;
}

namespace go {
class DefaultAvatar;
}

/// One avatar on offer: a spinner until its picture has been downloaded, then a button.
class AvatarTableViewCell : public engine::TableCell {
public:
    static constexpr int64_t kNoAvatar = -1;
    /// The player's own or social picture, which only its address names.
    static constexpr int64_t kOwnAvatar = 0;

    static AvatarTableViewCell* create() { return engine::create<AvatarTableViewCell>(); }
    static std::string addressOf(const go::DefaultAvatar& avatar);

    /// `onPress` gets the cell. The player's current avatar also calls it when its picture arrives, which may be now.
    void setUp(int64_t avatarId, const std::string& address, engine::Delegate<AvatarTableViewCell*> onPress);

    int64_t getAvatarId() const { return avatarId_; }
    const std::string& getAddress() const { return address_; }
    void select() { setSelected(true); }
    void unselect() { setSelected(false); }

    void onEnter() override;

private:
    void showSpinner();
    void showPicture(engine::Sprite* picture);
    void setSelected(bool selected);

    int64_t avatarId_ = kNoAvatar;
    std::string address_;
    bool selected_ = false;
    engine::Delegate<AvatarTableViewCell*> onPress_;
    engine::Ref<engine::Node> spinner_;
    engine::Ref<engine::Node> selectionFrame_;
};
