/*
 * Runs the souls rating page as a chain of requests. `refreshRatingData` asks for the player's
 * groups, `receiveUserInfo` settles on a group, fills the drop-down and asks for the table, and
 * `receiveTableData` works out the place and builds the rows. Choosing a group in the drop-down
 * enters the chain at the table request. `selectedGroup_` and `currentBucket_` tie a table to its
 * request, so both must be current before one is sent.
 */
#include "screens/rivalry/RivalryRatingManager.h"

#include <algorithm>
#include <functional>

#include "logic/core/FormatText.h"
#include "logic/model/Client.h"
#include "logic/model/city/Building.h"
#include "logic/model/city/City.h"
#include "logic/model/game/ExternalService.h"
#include "logic/model/game/Model.h"
#include "logic/model/rating/RatingServerDelegate.h"
#include "logic/model/rating/UserModel.h"
#include "logic/net/Server.h"
#include "logic/rules/StaticData.h"
#include "ui/window/GraphicsManager.h"
#include "ui/window/image/AvatarPanel.h"

namespace {

constexpr auto kValor = pb::ratings::RT_VALOR;
constexpr auto kUser = pb::ratings::PT_USER;
// The header starts `selectedGroup_` at this same -1, and `userPosition_` at the value of
// `kUnknownPosition`; each pair has to stay equal.
constexpr int kNoGroup = -1;
// The text behind `kRequirements` spells out this level too, so the two must change together.
constexpr int kLowestHallLevel = 5;
constexpr int kUnknownPosition = -1;

constexpr TextId kPositionTitle{1000108141};  // "Your place:"
constexpr TextId kRefreshButton{1587421};     // "Renew"
constexpr TextId kGroupLabel{1000108142};     // "Group"
constexpr TextId kRequirements{1000108143};   // "The rating opens at town hall level 5."
constexpr TextId kUnplaced{43871146};         // "Not placed yet"

std::string localized(TextId id) {
    return GraphicsManager::getGraphicsManagerInstance()->getLocalizedString(id);
}

}  // namespace

void RivalryRatingCellManager::refresh() {
    // Ranks are matched by their own id rather than by the map key. If none matches, the icon name
    // keeps its previous value, which is empty at first.
    for (const auto& [id, rank] : StaticData::current().getRankMap()) {
        if (rank.id() == record_->rankId) {
            data_.rankIconName = rank.altbaseresourcename() + ".png";
            break;
        }
    }
    data_.position = std::to_string(record_->position);
    data_.participantName = record_->participantName;
    data_.value = std::to_string(record_->value);
    avatarManager_ = std::make_shared<AvatarPanelManager>(externalService_);
    avatarManager_->setAvatarUrl(record_->icon->imageUrl);
}

RivalryRatingManager::RivalryRatingManager(std::shared_ptr<Model> model,
                                           std::shared_ptr<ExternalService> externalService)
    : model_(std::move(model)), externalService_(std::move(externalService)) {}

// This cannot be done in the constructor: `weak_from_this` is empty, and `shared_from_this`
// throws, until a `shared_ptr` owns the object. Before this call neither model answers nor
// drop-down choices reach the manager.
std::shared_ptr<RivalryRatingManager> RivalryRatingManager::establishObservation() {
    model_->getRatingModel()->addObserver(weak_from_this());
    dropDownPanelManager_->addObserver(weak_from_this());
    return shared_from_this();
}

bool RivalryRatingManager::isOurs(RatingModel::Type type, RatingModel::Who who) const {
    return type == kValor && who == kUser;
}

void RivalryRatingManager::refreshRatingData() {
    // Texts and lock state are settled first, so observers told of the start already read current
    // values.
    determineStaticViewData();
    sendUserInfoRequest();
}

bool RivalryRatingManager::checkRequirements() const {
    const City* city = Client::sharedInstance()->getCurCity();
    // A missing city or hall counts as not meeting the requirement; level 4 fails and level 5
    // passes.
    const Building* hall = city ? city->getHall() : nullptr;
    return hall && hall->getLevel() >= kLowestHallLevel;
}

// Each branch fills only its own texts and leaves the other's as they were, so a reader must check
// `requirementsLocked` before choosing which to show.
void RivalryRatingManager::determineStaticViewData() {
    if (checkRequirements()) {
        graphicsData_->positionTitle = localized(kPositionTitle);
        graphicsData_->refreshButtonText = localized(kRefreshButton);
        graphicsData_->requirementsLocked = false;
    } else {
        graphicsData_->requirementsText = localized(kRequirements);
        graphicsData_->requirementsLocked = true;
    }
}

void RivalryRatingManager::sendUserInfoRequest() {
    // Set before the notification, so an observer that reads the data inside the callback sees the
    // page as busy.
    graphicsData_->isRefreshing = true;
    notifyObservers(&RivalryRatingManagerObserver::startRefreshRatingInfoProcessing);
    externalService_->getServer()->getRatingServerDelegate()->sendUserDataRequest(kValor, kUser);
}

void RivalryRatingManager::receiveUserInfo(RatingModel::Type type, RatingModel::Who who,
                                           std::shared_ptr<RatingParticipant> participant) {
    if (!isOurs(type, who) || !participant) {
        return;
    }
    // Bucket and group come before the rest: the drop-down marks the selected group, and the table
    // request sends both.
    currentBucket_ = participant->currentBucket;
    determineCurrentGroup(*participant);
    refreshDropDownPanelManager(*participant);
    notifyObservers(&RivalryRatingManagerObserver::completeRefreshInfoProcessing);
    sendTableInfoRequest();
}

void RivalryRatingManager::determineCurrentGroup(const RatingParticipant& participant) {
    const auto& groups = participant.groups;
    // A choice still on offer survives a refresh. With groups 3, 7, 9 and 7 selected, 7 stays; if
    // 7 disappears, the player's current group is taken, or, without one, the first group in the
    // order received.
    if (selectedGroup_ != kNoGroup && std::find(groups.begin(), groups.end(), selectedGroup_) != groups.end()) {
        return;
    }
    if (participant.hasCurrentGroup) {
        selectedGroup_ = participant.currentGroup;
    } else {
        selectedGroup_ = groups.empty() ? kNoGroup : groups.front();
    }
}

void RivalryRatingManager::refreshDropDownPanelManager(const RatingParticipant& participant) {
    groupByCellIndex_.clear();
    const std::string label = localized(kGroupLabel);
    // Sorting works on a copy, highest first, and leaves the participant's order alone. Groups 3,
    // 9, 7 give the entries 9, 7, 3; the map then holds 0 to 9, 1 to 7 and 2 to 3, and a selected
    // group 7 marks entry 1.
    std::vector<int> groups = participant.groups;
    std::sort(groups.begin(), groups.end(), std::greater<>());
    std::vector<std::string> entries;
    int selected = 0;
    for (size_t index = 0; index < groups.size(); ++index) {
        entries.push_back(formatText("%s %d", label, groups[index]));
        groupByCellIndex_[static_cast<int>(index)] = groups[index];
        if (groups[index] == selectedGroup_) {
            selected = static_cast<int>(index);
        }
    }
    dropDownPanelManager_->refreshData(entries, selected);
}

void RivalryRatingManager::sendTableInfoRequest() {
    graphicsData_->isRefreshing = true;
    notifyObservers(&RivalryRatingManagerObserver::startRefreshRatingTableProcessing);
    if (selectedGroup_ == kNoGroup) {
        // No table will come for a player in no group.
        completeRefresh();
        return;
    }
    externalService_->getServer()->getRatingServerDelegate()->sendRatingTableDataRequest(kValor, kUser, selectedGroup_,
                                                                                         currentBucket_);
}

void RivalryRatingManager::receiveTableData(RatingModel::Type type, RatingModel::Who who, int group, int bucket,
                                            RatingRecords rows) {
    // A late table of a group that is no longer chosen would show under the wrong name.
    if (!isOurs(type, who) || group != selectedGroup_ || bucket != currentBucket_) {
        return;
    }
    // The order matters: the place is found before the text that prints it, the rows are read
    // before they are moved away, and observers are told last, when the cells are ready.
    determineUserPosition(rows);
    determineDynamicViewData();
    refreshRatingCellManagers(std::move(rows));
    completeRefresh();
}

// Serves both requests: whichever failed, the page goes back to idle and `cells_` stays as it is.
void RivalryRatingManager::failRatingRequest(RatingModel::Type type, RatingModel::Who who) {
    if (isOurs(type, who)) {
        completeRefresh();
    }
}

void RivalryRatingManager::completeRefresh() {
    graphicsData_->isRefreshing = false;
    notifyObservers(&RivalryRatingManagerObserver::completeRefreshRatingTableProcessing);
}

void RivalryRatingManager::determineUserPosition(const RatingRecords& rows) {
    const auto participant = model_->getRatingModel()->getUserData(kValor, kUser);
    if (!participant || !participant->hasCurrentGroup) {
        return;
    }
    const int64_t userId = model_->getUserModel()->getUserServerId();
    const auto own =
        std::find_if(rows.begin(), rows.end(), [&](const auto& row) { return row->participantId == userId; });
    // A table without the player leaves the last known place. After place 12 in the player's own
    // group, browsing another group still shows 12.
    if (own != rows.end()) {
        userPosition_ = static_cast<int>((*own)->position);
    }
}

void RivalryRatingManager::determineDynamicViewData() {
    const auto participant = model_->getRatingModel()->getUserData(kValor, kUser);
    if (participant && participant->hasCurrentGroup) {
        // The "not placed" text stands until some table has contained the player. Without a
        // current group the value is left untouched.
        graphicsData_->positionValue =
            userPosition_ == kUnknownPosition ? localized(kUnplaced) : std::to_string(userPosition_);
    }
}

void RivalryRatingManager::refreshRatingCellManagers(RatingRecords rows) {
    cells_.clear();
    // Highest place number first: places 1, 2, 3 become 3, 2, 1. Equal places keep the order they
    // came in.
    std::stable_sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) { return a->position > b->position; });
    for (auto& row : rows) {
        cells_.push_back(std::make_shared<RivalryRatingCellManager>(std::move(row), externalService_));
    }
}

void RivalryRatingManager::changeSelectedDropDownCellProcessing(int index) {
    // The old rows belong to the group being left, so they go before observers hear that a new
    // table is loading.
    cells_.clear();
    // The index is a position in the sorted entries, not a group number: with entries 9, 7, 3,
    // index 2 selects group 3.
    selectedGroup_ = groupByCellIndex_[index];
    sendTableInfoRequest();
}
