/*
 * Declares the rows of the rivalry window's three tables and the two tappable pictures inside the
 * rank row. Each type draws from a manager of its own, received through ManageableView, and gets
 * its child nodes from a layout through bind. The buttons only show a picture; the rank cell
 * observes them and decides what a tap does. It is also the one type here that stays subscribed to
 * its manager, so it alone has to undo a connection on deassignment and destruction.
 */
#pragma once

#include "engine/control/TableView.h"
#include "engine/layout/Binder.h"
#include "screens/rivalry/RivalryRankManagers.h"
#include "screens/rivalry/RivalryRatingManager.h"
#include "ui/window/ManageableView.h"
#include "ui/window/button/SkinnableButton.h"

class AvatarPanel;
class GridLayer;
class LoadableImage;
class RewardPanel;
class UserPopupMenuView;

namespace engine {
class Label;
class Sprite;
}  // namespace engine

/// The picture of the building that a rank unlocks; a tap opens the building's description.
class RivalryUnlockButton : public SkinnableButton, public ManageableView<RivalryUnlockButtonManager> {
public:
    void bind(engine::Binder& layout) override;

private:
    // Gives the button base the layer to tint; there is none until bind has filled the field.
    engine::Layer* getTintLayer() override { return tintLayer_; }
    void processManagerAssignment() override;

    engine::Ref<engine::Layer> tintLayer_;
    engine::Ref<engine::Sprite> sprite_;
};

/// A player's avatar; a tap opens the menu over the player.
class RivalryAvatarButton : public SkinnableButton, public ManageableView<RivalryAvatarButtonManager> {
public:
    // The same constant registers the class and loads avatars for the rank cell's grid, so the two
    // names cannot drift apart.
    static constexpr char kLayout[] = "RivalryAvatarButton";

    void bind(engine::Binder& layout) override;

private:
    engine::Layer* getTintLayer() override { return tintLayer_; }
    void processManagerAssignment() override;

    engine::Ref<engine::Layer> tintLayer_;
    engine::Ref<LoadableImage> avatar_;
};

/// A help entry of the rivalry window.
class RivalryFaqCell : public engine::TableCell,
                       public engine::LayoutOwner,
                       public ManageableView<RivalryFaqCellManager> {
public:
    static constexpr char kLayout[] = "RivalryFaqCell";

    void bind(engine::Binder& layout) override;

private:
    void processManagerAssignment() override;

    engine::Ref<engine::Label> titleLabel_;
    engine::Ref<engine::Label> descriptionLabel_;
    engine::Ref<engine::Sprite> iconSprite_;
};

/// One rank level: souls or the achieved mark, title and picture, reward, what it unlocks and who holds it.
class RivalryRankCell : public engine::TableCell,
                        public engine::LayoutOwner,
                        public ManageableView<RivalryRankCellManager>,
                        public SkinnableButtonObserver {
public:
    static constexpr char kLayout[] = "RivalryRankCell";

    RivalryRankCell();
    ~RivalryRankCell() override;

    void bind(engine::Binder& layout) override;
    void onLayoutLoaded() override;
    // Receives taps from the unlock button and from the avatars, and tells them apart by pointer
    // first and by id second.
    void handleClick(SkinnableButton* button) override;

private:
    void processManagerAssignment() override;
    // The subscription ends together with the assignment, so a signal cannot reach
    // updatePlayerPanel when manager_ is no longer set.
    void processManagerDeassignment() override { disconnectFromManagerSignals(); }
    // Serves both as a step of the assignment and as the slot of the manager's signal, so it must
    // be able to run repeatedly on the same cell.
    void updatePlayerPanel();
    void connectToManagerSignals();
    void disconnectFromManagerSignals();

    engine::Ref<engine::Label> soulCountLabel_;
    engine::Ref<engine::Sprite> soulSprite_;
    engine::Ref<engine::Sprite> achieveSprite_;
    engine::Ref<engine::Label> titleLabel_;
    engine::Ref<engine::Sprite> iconSprite_;
    engine::Ref<engine::Label> rewardLabel_;
    engine::Ref<RewardPanel> rewardPanel_;
    engine::Ref<engine::Label> unlockTitleLabel_;
    engine::Ref<engine::Label> unlockEmptyLabel_;
    engine::Ref<RivalryUnlockButton> unlockButton_;
    engine::Ref<engine::Label> playerLabel_;
    engine::Ref<engine::Label> playerEmptyLabel_;
    // Used for exactly one holder; it comes from the layout and is reused, while the grid below
    // creates its buttons in code for two or more.
    engine::Ref<RivalryAvatarButton> singlePlayerAvatar_;
    engine::Ref<GridLayer> multiPlayerAvatarLayer_;
    engine::Ref<UserPopupMenuView> popupMenu_;
    // The manager whose signal is connected, or null. It is kept apart from manager_ so that
    // disconnecting reaches the object that was subscribed to. It does not own the manager, so it
    // must be cleared while that object is alive.
    RivalryRankCellManager* connected_ = nullptr;
};

/// One record of the souls rating.
class RivalryRatingCell : public engine::TableCell,
                          public engine::LayoutOwner,
                          public ManageableView<RivalryRatingCellManager> {
public:
    static constexpr char kLayout[] = "RivalryRatingCell";

    void bind(engine::Binder& layout) override;
    void onLayoutLoaded() override;

private:
    void processManagerAssignment() override;

    engine::Ref<engine::Label> positionLabel_;
    engine::Ref<AvatarPanel> avatar_;
    // Hidden when the record has no rank icon or the icon has no frame.
    engine::Ref<engine::Sprite> rankImage_;
    engine::Ref<engine::Label> nameLabel_;
    engine::Ref<engine::Label> valueLabel_;
};
