/*
 * Fills the rivalry window's table rows and their buttons from the managers assigned to them. In
 * each class bind ties layout names to fields, and processManagerAssignment later writes the
 * manager's data into those fields, so bind has to come first. The rank cell goes on working after
 * that: it redraws its player panel whenever its manager signals a changed avatar list, and it
 * observes its buttons to open a building description or a player menu.
 */
#include "screens/rivalry/RivalryRows.h"

#include "engine/render/Sprite.h"
#include "engine/text/Label.h"
#include "logic/core/StringUtils.h"
#include "logic/model/city/Building.h"
#include "screens/building/description/BuildingDescriptionView.h"
#include "screens/player/UserPopupMenuView.h"
#include "ui/layout/LayoutHelper.h"
#include "ui/widget/Metrics.h"
#include "ui/window/GraphicsManager.h"
#include "ui/window/GridLayer.h"
#include "ui/window/bill/RewardPanel.h"
#include "ui/window/image/AvatarPanel.h"
#include "ui/window/image/LoadableImage.h"

namespace {

constexpr int kMenuTouchPriority = kFirstTouchPriority + 69;
constexpr float kNameWidth = 340;
constexpr float kDescriptionWidth = 660;
constexpr float kEmptyTextWidth = 180;
constexpr unsigned kAvatarColumns = 2;
constexpr float kRankIconSize = 100;
constexpr float kGridAvatarScale = 0.82f;
constexpr float kGridGap = 4;

GraphicsManager& graphics() {
    return *GraphicsManager::getGraphicsManagerInstance();
}

}  // namespace

void RivalryUnlockButton::bind(engine::Binder& layout) {
    layout.member("tintLayer", tintLayer_);
    layout.member("sprite", sprite_);
}

// Without an unlocked object the sprite stays as it is; the rank cell hides the whole button on
// the same hasUnlockedObject test. The tint layer's size is the box that the picture is fitted to.
void RivalryUnlockButton::processManagerAssignment() {
    if (manager_->hasUnlockedObject()) {
        graphics().showFitted(*sprite_, manager_->getImageName(), tintLayer_->contentSize());
    }
}

void RivalryAvatarButton::bind(engine::Binder& layout) {
    layout.member("tintLayer", tintLayer_);
    layout.member("avatar", avatar_);
}

void RivalryAvatarButton::processManagerAssignment() {
    avatar_->setManager(manager_->getLoadableImageManager());
}

void RivalryFaqCell::bind(engine::Binder& layout) {
    layout.member("titleLabel", titleLabel_);
    layout.member("descriptionLabel", descriptionLabel_);
    layout.member("iconSprite", iconSprite_);
}

void RivalryFaqCell::processManagerAssignment() {
    titleLabel_->setText(graphics().getLocalizedString(manager_->getTitleTextId()));
    descriptionLabel_->setWrapWidth(kDescriptionWidth);
    descriptionLabel_->setText(graphics().getLocalizedString(manager_->getDescriptionTextId()));
    // An icon name with no frame leaves the sprite unchanged, so setFrame never gets null.
    if (engine::SpriteFrame* frame = graphics().getSpriteFrame(manager_->getIconName())) {
        iconSprite_->setFrame(frame);
    }
}

// One menu is made per cell and shared by its avatars; handleClick points it at the tapped player
// each time.
RivalryRankCell::RivalryRankCell() : popupMenu_(engine::makeRef<UserPopupMenuView>()) {}

// The destructor body runs before the base classes are destroyed, so the manager held there is
// still alive while connected_ is used to unsubscribe.
RivalryRankCell::~RivalryRankCell() {
    disconnectFromManagerSignals();
}

void RivalryRankCell::bind(engine::Binder& layout) {
    layout.member("soulCountLabel", soulCountLabel_);
    layout.member("soulSprite", soulSprite_);
    layout.member("achieveSprite", achieveSprite_);
    layout.member("titleLabel", titleLabel_);
    layout.member("iconSprite", iconSprite_);
    layout.member("rewardLabel", rewardLabel_);
    layout.member("rewardPanel", rewardPanel_);
    layout.member("unlockTitleLabel", unlockTitleLabel_);
    layout.member("unlockEmptyLabel", unlockEmptyLabel_);
    layout.member("unlockButton", unlockButton_);
    layout.member("playerLabel", playerLabel_);
    layout.member("playerEmptyLabel", playerEmptyLabel_);
    layout.member("singlePlayerAvatar", singlePlayerAvatar_);
    layout.member("multiPlayerAvatarLayer", multiPlayerAvatarLayer_);
}

void RivalryRankCell::onLayoutLoaded() {
    // These two texts take the place of the unlock button and of the avatars, so they are wrapped
    // to a narrow centred column.
    for (engine::Label* label : {unlockEmptyLabel_.get(), playerEmptyLabel_.get()}) {
        label->setWrapWidth(kEmptyTextWidth);
        label->setAlignment(engine::TextAlign::Center);
    }
    multiPlayerAvatarLayer_->setColumnCount(kAvatarColumns);
    multiPlayerAvatarLayer_->setGap(kGridGap);
}

void RivalryRankCell::processManagerAssignment() {
    const RivalryRankCellManager& rank = *manager_;
    // The achieved mark and the soul count exclude each other. Visibility is set in both cases, so
    // a cell that gets another manager does not keep the state of the former rank.
    const bool achieved = rank.isRankAchieved();
    achieveSprite_->setVisible(achieved);
    soulSprite_->setVisible(!achieved);
    soulCountLabel_->setVisible(!achieved);
    if (!achieved) {
        soulCountLabel_->setText(StringUtils::getStringByAmount(rank.getSoulCount()));
    }

    titleLabel_->setText(graphics().getLocalizedString(rank.getTitleId()));
    if (graphics().getSpriteFrame(rank.getRankIconName())) {
        graphics().showFitted(*iconSprite_, rank.getRankIconName(), {kRankIconSize, kRankIconSize});
    }
    rewardLabel_->setText(graphics().getLocalizedString(rank.getRewardTitleId()));
    rewardPanel_->setManager(rank.getRewardPanelManager());
    unlockTitleLabel_->setText(graphics().getLocalizedString(rank.getUnlockTitleId()));
    unlockButton_->setManager(rank.getRivalryUnlockButtonManager());

    // The button and the empty text share one place, and exactly one of them is visible. The
    // button is observed only when there is a building to describe.
    const bool unlocks = rank.getRivalryUnlockButtonManager()->hasUnlockedObject();
    unlockButton_->setVisible(unlocks);
    unlockEmptyLabel_->setVisible(!unlocks);
    if (unlocks) {
        unlockButton_->addObserver(this);
    } else {
        unlockEmptyLabel_->setText(graphics().getLocalizedString(rank.getUnlockEmptyTextId()));
    }

    playerLabel_->setText(graphics().getLocalizedString(rank.getPlayersTitleId()));
    playerEmptyLabel_->setText(graphics().getLocalizedString(rank.getPlayersEmptyTextId()));
    // The panel is drawn once from the present list; the signal connected next covers later
    // changes to it.
    updatePlayerPanel();
    connectToManagerSignals();
}

void RivalryRankCell::connectToManagerSignals() {
    // Dropping the former connection first keeps a repeated assignment from running
    // updatePlayerPanel twice per signal, and from leaving the cell subscribed to the previous
    // manager.
    disconnectFromManagerSignals();
    connected_ = manager_.get();
    connected_->avatarButtonManagersChanged.connect(this, &RivalryRankCell::updatePlayerPanel);
}

void RivalryRankCell::disconnectFromManagerSignals() {
    // Clearing connected_ makes a second call do nothing, which matters because deassignment,
    // reconnection and the destructor all come here.
    if (connected_) {
        connected_->avatarButtonManagersChanged.disconnectAll(this);
        connected_ = nullptr;
    }
}

// Chooses one of three views by the number of holders: 0 shows the text, 1 the single avatar, 2 or
// more the grid. It runs on assignment and again on each avatarButtonManagersChanged signal.
void RivalryRankCell::updatePlayerPanel() {
    const auto& avatars = manager_->getAvatarButtonManagerVector();
    playerEmptyLabel_->setVisible(avatars.empty());
    singlePlayerAvatar_->setVisible(avatars.size() == 1);
    multiPlayerAvatarLayer_->setVisible(avatars.size() >= 2);
    if (avatars.size() == 1) {
        singlePlayerAvatar_->setManager(avatars.front());
        // The player's own avatar leads nowhere.
        const bool other = !manager_->isUserRank();
        singlePlayerAvatar_->setEnabled(other);
        if (other) {
            // handleClick uses the id as an index into the avatar list, and the only entry is at
            // 0.
            singlePlayerAvatar_->setId(0);
            singlePlayerAvatar_->addObserver(this);
        }
    } else if (avatars.size() >= 2) {
        // The grid is rebuilt from nothing, otherwise a changed list would be added below the
        // buttons of the old one.
        multiPlayerAvatarLayer_->removeAllChildren();
        for (size_t index = 0; index < avatars.size(); ++index) {
            auto* button = loadLayout<RivalryAvatarButton>(RivalryAvatarButton::kLayout);
            if (!button) {
                continue;
            }
            button->setManager(avatars[index]);
            // The scale also enters the height: a button 100 high is drawn 82 high, so its centre
            // goes to y = 41 to put its lower edge at 0.
            button->setScale(kGridAvatarScale);
            // A row of the grid leaves its children's y alone: each sits on the row's floor.
            button->setPositionY(button->contentSize().height * kGridAvatarScale / 2);
            // The id is the position in the avatar list, not among the grid's children, so it
            // stays right even if an earlier button failed to load and was skipped.
            button->setId(static_cast<int>(index));
            button->addObserver(this);
            multiPlayerAvatarLayer_->addChild(button);
        }
    }
}

void RivalryRankCell::handleClick(SkinnableButton* button) {
    if (!manager_) {
        return;
    }
    // The unlock button is told apart by pointer and handled first, because its id has no meaning
    // as an avatar index.
    if (button == unlockButton_.get()) {
        const auto& unlock = *manager_->getRivalryUnlockButtonManager();
        if (BuildingDescriptionView* description = BuildingDescriptionView::Load()) {
            description->setBuilding(Building::create(unlock.getBuildingLevel(), unlock.getBuildingTypeId()), false);
        }
        return;
    }
    const auto& avatars = manager_->getAvatarButtonManagerVector();
    // A negative id becomes a huge unsigned value, so the single upper bound check rejects it too.
    // The check also covers a list that has become shorter since the button got its id.
    const auto index = static_cast<size_t>(button->getId());
    if (index >= avatars.size()) {
        return;
    }
    const cm::ShortUserData player = UserDataConverter::invertItem(avatars[index]->getUserData());
    // A button's position is relative to its parent, so the parent does the conversion to world
    // coordinates for the menu.
    const engine::Point at = button->parent()->toWorld(button->position());
    popupMenu_->updateEditMenu(kMenuTouchPriority, player, at, true, true);
}

void RivalryRatingCell::bind(engine::Binder& layout) {
    layout.member("positionLabel", positionLabel_);
    layout.member("avatar", avatar_);
    layout.member("rankImage", rankImage_);
    layout.member("nameLabel", nameLabel_);
    layout.member("valueLabel", valueLabel_);
}

void RivalryRatingCell::onLayoutLoaded() {
    nameLabel_->setWrapWidth(kNameWidth);
    nameLabel_->setAlignment(engine::TextAlign::Left);
}

void RivalryRatingCell::processManagerAssignment() {
    const auto& data = manager_->getGraphicsData();
    positionLabel_->setText(data.position);
    avatar_->setManager(manager_->getAvatarManager());
    // An empty icon name is not looked up. With no frame the image is hidden, so the rank picture
    // of an earlier record cannot remain beside this one.
    engine::SpriteFrame* frame = data.rankIconName.empty() ? nullptr : graphics().getSpriteFrame(data.rankIconName);
    if (frame) {
        rankImage_->setFrame(frame);
    }
    rankImage_->setVisible(frame != nullptr);
    nameLabel_->setText(data.participantName);
    valueLabel_->setText(data.value);
}
