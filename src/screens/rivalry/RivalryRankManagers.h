#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "static.pb.h"

#include "engine/base/Signal.h"
#include "logic/core/TextId.h"
#include "logic/model/rating/UserModel.h"
#include "ui/window/ManageableView.h"

class ExternalService;
class LoadableImageManager;
class RewardPanelManager;

/// One player on a rank row: their avatar, and the profile that the player menu opens on.
class RivalryAvatarButtonManager : public ViewManager {
public:
    RivalryAvatarButtonManager(std::shared_ptr<ServerUserData> user, std::shared_ptr<ExternalService> externalService)
        : user_(std::move(user)), externalService_(std::move(externalService)) {}

    /// Builds the picture's manager from the avatar's address, completed with the configured base.
    void refresh() override;

    const std::shared_ptr<ServerUserData>& getUserData() const { return user_; }
    const std::shared_ptr<LoadableImageManager>& getLoadableImageManager() const { return imageManager_; }
    /// The address that `refresh` fetches.
    std::string getAvatarAddress() const;

private:
    std::shared_ptr<ServerUserData> user_;
    std::shared_ptr<LoadableImageManager> imageManager_;
    std::shared_ptr<ExternalService> externalService_;
};

/// The building that a rank unlocks, if any, with the picture of its first level.
class RivalryUnlockButtonManager : public ViewManager {
public:
    explicit RivalryUnlockButtonManager(go::RankLevel rank) : rank_(std::move(rank)) {}

    void refresh() override;

    bool hasUnlockedObject() const { return !imageName_.empty(); }
    const std::string& getImageName() const { return imageName_; }
    int getBuildingLevel() const { return buildingLevel_; }
    int64_t getBuildingTypeId() const { return buildingTypeId_; }

private:
    go::RankLevel rank_;
    std::string imageName_;
    int buildingLevel_ = 0;
    int64_t buildingTypeId_ = 0;
};

/// One rank level: the souls it takes, whether the player has it, its reward, what it unlocks, and who holds it: up
/// to four players that the server names, or the player alone on the player's own rank.
class RivalryRankCellManager : public ViewManager {
public:
    static constexpr size_t kMostAvatars = 4;

    /// Asks the server for the rank's players, except on the player's own rank.
    RivalryRankCellManager(go::RankLevel rank, std::shared_ptr<ExternalService> externalService,
                           std::shared_ptr<UserModel> userModel);
    ~RivalryRankCellManager() override;

    /// The avatars were rebuilt.
    engine::Signal<> avatarButtonManagersChanged;

    void refreshAvatarButtonManagers(int64_t rankId);

    int64_t getRankId() const { return rank_.id(); }
    TextId getTitleId() const { return rank_.titleid(); }
    int32_t getSoulCount() const { return static_cast<int32_t>(rank_.edge()); }
    bool isRankAchieved() const { return rankAchieved_; }
    const std::string& getRankIconName() const { return rankIconName_; }
    TextId getRewardTitleId() const { return kRewardTitle; }
    const std::shared_ptr<RewardPanelManager>& getRewardPanelManager() const { return rewardPanelManager_; }
    TextId getUnlockTitleId() const { return kUnlockTitle; }
    TextId getUnlockEmptyTextId() const { return kUnlockEmpty; }
    const std::shared_ptr<RivalryUnlockButtonManager>& getRivalryUnlockButtonManager() const {
        return unlockButtonManager_;
    }
    TextId getPlayersTitleId() const { return kPlayersTitle; }
    TextId getPlayersEmptyTextId() const { return kPlayersEmpty; }
    bool isUserRank() const { return userRank_; }
    const std::vector<std::shared_ptr<RivalryAvatarButtonManager>>& getAvatarButtonManagerVector() const {
        return avatarButtonManagers_;
    }

private:
    static constexpr TextId kRewardTitle{1581922};    // "Prizes:"
    static constexpr TextId kUnlockTitle{40119568};   // "Unlocked"
    static constexpr TextId kUnlockEmpty{40119577};   // "Nothing new"
    static constexpr TextId kPlayersTitle{40119571};  // "Held by"
    static constexpr TextId kPlayersEmpty{40119580};  // "Nobody yet"

    void setUserAvatarButtonManager();

    go::RankLevel rank_;
    std::shared_ptr<ExternalService> externalService_;
    std::shared_ptr<UserModel> userModel_;
    bool rankAchieved_ = false;
    bool userRank_ = false;
    std::string rankIconName_;
    std::shared_ptr<RewardPanelManager> rewardPanelManager_;
    std::shared_ptr<RivalryUnlockButtonManager> unlockButtonManager_;
    std::vector<std::shared_ptr<RivalryAvatarButtonManager>> avatarButtonManagers_;
};

/// A fixed help entry: a title, a description and an icon.
class RivalryFaqCellManager : public ViewManager {
public:
    RivalryFaqCellManager(TextId titleTextId, TextId descriptionTextId, std::string iconName)
        : titleTextId_(titleTextId), descriptionTextId_(descriptionTextId), iconName_(std::move(iconName)) {}

    TextId getTitleTextId() const { return titleTextId_; }
    TextId getDescriptionTextId() const { return descriptionTextId_; }
    const std::string& getIconName() const { return iconName_; }

private:
    TextId titleTextId_;
    TextId descriptionTextId_;
    std::string iconName_;
};
