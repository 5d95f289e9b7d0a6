/*
 * Prepares what a rank row shows: its state against the player's rank, its reward, the building it
 * unlocks and the players who hold it. On the player's own rank the cell adds that player's avatar
 * at once; on others it asks the server and waits for the user model's signal, then rebuilds the
 * avatars and emits its own. Avatar and unlock managers have no picture to give until `refresh`
 * runs on them.
 */
#include "screens/rivalry/RivalryRankManagers.h"

#include <algorithm>

#include "logic/model/BillConverter.h"
#include "logic/model/Client.h"
#include "logic/model/game/ExternalService.h"
#include "logic/model/rating/UserServerDelegate.h"
#include "logic/net/Server.h"
#include "logic/rules/StaticData.h"
#include "ui/window/bill/BillToGraphicsDataConverter.h"
#include "ui/window/bill/RewardPanel.h"
#include "ui/window/image/LoadableImageManager.h"

std::string RivalryAvatarButtonManager::getAvatarAddress() const {
    const std::string& url = user_->avatarUrl;
    if (url.find("http://") != std::string::npos || url.find("https://") != std::string::npos) {
        return url;
    }
    // The configured base is put directly in front with no separator added, so any slash needed
    // must come from one of the two parts.
    return Client::sharedInstance()->getConfig().avatarurl() + url;
}

void RivalryAvatarButtonManager::refresh() {
    imageManager_ = std::make_shared<LoadableImageManager>(getAvatarAddress(), externalService_);
}

void RivalryUnlockButtonManager::refresh() {
    const StaticData& data = StaticData::current();
    // The first unlock that is a known building wins. With an item first and then building 12 at
    // level 3, the result is type 12 and level 3, but the picture of level 1. An absent picture
    // leaves the name empty, and `hasUnlockedObject` then answers false.
    for (const go::RankUnlock& unlock : rank_.unlocks()) {
        if (unlock.type() != cm::OT_BUILDING || !StaticData::find(data.getBuildingTypes(), unlock.spec())) {
            continue;
        }
        imageName_ = data.getPictureName(unlock.spec(), 1).value_or("");
        buildingLevel_ = unlock.level();
        buildingTypeId_ = unlock.spec();
        return;
    }
}

RivalryRankCellManager::RivalryRankCellManager(go::RankLevel rank, std::shared_ptr<ExternalService> externalService,
                                               std::shared_ptr<UserModel> userModel)
    : rank_(std::move(rank)),
      externalService_(std::move(externalService)),
      userModel_(std::move(userModel)),
      rankIconName_(rank_.altbaseresourcename() + ".png"),
      rewardPanelManager_(std::make_shared<RewardPanelManager>(
          BillToGraphicsDataConverter().convertToReward(BillConverter().convertBill(rank_.prises(), false)))),
      unlockButtonManager_(std::make_shared<RivalryUnlockButtonManager>(rank_)) {
    const int64_t userRank = Client::sharedInstance()->getUser().rank();
    // For a player of rank 5, ranks up to 5 count as achieved and rank 5 alone as the player's
    // own.
    rankAchieved_ = rank_.id() <= userRank;
    userRank_ = rank_.id() == userRank;
    if (userRank_) {
        setUserAvatarButtonManager();
        return;
    }
    // Connected before the request goes out, so that even an immediate answer is heard. The own
    // rank returns earlier and never connects, so no signal replaces the player's avatar there.
    userModel_->rankFriendsUpdated.connect(this, &RivalryRankCellManager::refreshAvatarButtonManagers);
    externalService_->getServer()->getUserServerDelegate()->sendGetRankFriendsRequest(rank_.id());
}

RivalryRankCellManager::~RivalryRankCellManager() {
    userModel_->rankFriendsUpdated.disconnectAll(this);
}

void RivalryRankCellManager::setUserAvatarButtonManager() {
    const go::User& user = Client::sharedInstance()->getUser();
    const cm::ShortUserData& profile = user.has_sud_() ? user.sud_() : cm::ShortUserData::default_instance();
    avatarButtonManagers_.push_back(
        std::make_shared<RivalryAvatarButtonManager>(UserDataConverter::convertItem(profile), externalService_));
}

void RivalryRankCellManager::refreshAvatarButtonManagers(int64_t rankId) {
    // The signal carries a rank id because several cells can listen to one model; each takes only
    // its own.
    if (rankId != rank_.id()) {
        return;
    }
    avatarButtonManagers_.clear();
    const ServerUsers users = userModel_->getServerUserDataVectorForRank(rankId);
    // With seven users the first four in the model's order are kept; with two, both.
    for (size_t index = 0; index < std::min(users.size(), kMostAvatars); ++index) {
        avatarButtonManagers_.push_back(std::make_shared<RivalryAvatarButtonManager>(users[index], externalService_));
    }
    avatarButtonManagersChanged.emit();
}
