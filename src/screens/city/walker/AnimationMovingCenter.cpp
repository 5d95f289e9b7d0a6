/*
 * Keeps a set of walker models for the own city and one for a visited city, both filled from the
 * same walker list, and sends them along random paths on the set's grid. List and grid may come in
 * either order: whichever is second gives the walkers their first path. `update` then moves the
 * started sets, hands out onward paths and works out who can be clicked. Clicks go out through
 * `doPass`, which compares collection times from the list to hold back repeats.
 */
#include "screens/city/walker/AnimationMovingCenter.h"

#include <algorithm>
#include <chrono>

#include "engine/base/Random.h"
#include "logic/command/CityCommands.h"
#include "logic/command/MapCommands.h"
#include "logic/core/Numbers.h"
#include "logic/model/Client.h"
#include "logic/model/ProcessCenter.h"
#include "logic/model/city/Building.h"
#include "logic/model/city/City.h"
#include "logic/model/clan/MyGuild.h"
#include "logic/model/notice/GameNotificationCenter.h"
#include "logic/model/social/FriendsCenter.h"
#include "logic/model/stat/Bufs.h"
#include "logic/rules/ModelsFacade.h"
#include "logic/rules/StaticData.h"
#include "logic/rules/models/TutorialModel.h"
#include "screens/startup/LoadingView.h"

namespace {

constexpr float kMaxStroll = 50;
constexpr int kFreshPathSearches = 4;
constexpr int kOnwardPathSearches = 3;

Client& client() {
    return *Client::sharedInstance();
}

int64_t friendCooldownMs() {
    const std::chrono::minutes cooldown(StaticData::current().getGlobalIntByKey(
        pb::constants::GlobalConstants::kWalkersCooldownFriendsMinutesFieldNumber));
    return std::chrono::milliseconds(cooldown).count();
}

// Tries a few random pairs of ends, as a pair may have no route between them. The path stays empty
// if all tries fail.
WalkPath freshPath(const AnimationNetModel& grid) {
    WalkPath path;
    for (int search = 0; search < kFreshPathSearches && path.empty(); ++search) {
        if (const auto ends = grid.randomPointPair(kMaxStroll)) {
            path = AStar::find(grid, ends->first, ends->second);
        }
    }
    return path;
}

/// Ends with a stand. A walker that is shut in cuts across to any free cell; with nowhere to go it stays.
WalkPath onwardPath(const AnimationNetModel& grid, engine::Point from) {
    for (int search = 0; search < kOnwardPathSearches; ++search) {
        const auto goal = grid.randomPointFrom(from, kMaxStroll);
        if (!goal) {
            return {from, from};
        }
        if (WalkPath path = AStar::find(grid, from, *goal); !path.empty()) {
            // The goal a second time makes a last leg from the goal to itself, which the model
            // treats as a stand.
            path.push_back(*goal);
            return path;
        }
    }
    // Two copies of one cell: the first takes the walker there in a single move, however far it
    // is, and the second makes it stand.
    return WalkPath(2, grid.randomPoint().value_or(from));
}

/// What the levels of a kind of walker are measured in, as far as the client knows it.
int64_t levelValueOf(pb::walker::WalkerKeyType kind) {
    switch (kind) {
    case pb::walker::WKT_RANK:
        return client().getUser().rank();
    case pb::walker::WKT_GLORY:
        return client().getFriendsCenter()->getGloryValue();
    case pb::walker::WKT_BRIDGE: {
        const Building* bridge = client().getCurCity()->getBuildingByTypeID(AnimationNetModel::kBridgeType);
        return bridge ? bridge->getLevel() : 0;
    }
    default:
        return 0;
    }
}

}  // namespace

AnimationMovingCenter& AnimationMovingCenter::current() {
    auto* center = dynamic_cast<AnimationMovingCenter*>(&get());
    return center ? *center : install<AnimationMovingCenter>();
}

// The first type of that kind decides. A type without levels counts as complete, an unknown kind
// does not. Kinds that `levelValueOf` has no measure for are taken as 0, so a level that asks for
// more than 0 leaves them incomplete.
bool AnimationMovingCenter::checkMaxLevel(pb::walker::WalkerKeyType kind) const {
    for (const auto& [id, type] : StaticData::current().getWalkersTypeMap()) {
        if (type.type() == kind) {
            return std::all_of(type.levels().begin(), type.levels().end(),
                               [&](const auto& level) { return level.levelvalue() <= levelValueOf(kind); });
        }
    }
    return false;
}

void AnimationMovingCenter::setWalkers(const WalkerList& walkers) {
    initModels(AMCS_OWN, walkers);
    // Must come second: it reads `walkers_`, which the call above has just replaced.
    refreshFriend();
}

int64_t AnimationMovingCenter::getOwnWalkerTypeId(int walkerId) {
    const WalkerSet& own = models_[AMCS_OWN];
    const auto found = own.find(walkerId);
    return found == own.end() ? -1 : found->second->getWalkerTypeId();
}

void AnimationMovingCenter::initModels(AnimationMovingCenterState state, const WalkerList& walkers) {
    // From `refreshFriend` the argument is `walkers_` itself, so this may assign the list to
    // itself.
    walkers_ = walkers;
    // Ahead of the early return, so that an empty list also brings the notification counts down to
    // zero.
    updateNotifications();
    if (walkers_.empty()) {
        return;
    }
    ClickRules rules{.open = areClicksOpen()};
    for (const pb::walker::Walker& walker : walkers_) {
        engine::Ref<AnimationMovingModel>& model = models_[state][walker.id()];
        const bool isNew = !model;
        if (isNew) {
            model = engine::makeRef<AnimationMovingModel>();
        }
        model->init(walker, state == AMCS_GUEST);
        // A walker already known keeps its path and takes over just the new data. Without a grid
        // the path has to wait for `setNetModel`.
        if (isNew && netModels_[state]) {
            model->setPathWithMoveInit(freshPath(*netModels_[state]));
        }
        correctModel(state, *model, rules);
    }
}

void AnimationMovingCenter::setNetModel(AnimationMovingCenterState state, AnimationNetModel* grid) {
    // Setting the same grid again must not throw the walkers off their present paths.
    if (netModels_[state].get() == grid) {
        return;
    }
    netModels_[state] = grid;
    if (grid) {
        for (const auto& [id, model] : models_[state]) {
            model->setPathWithMoveInit(freshPath(*grid));
        }
    }
}

void AnimationMovingCenter::correct(AnimationMovingCenterState state) {
    const AnimationNetModel* grid = netModels_[state].get();
    if (!grid) {
        return;
    }
    for (const auto& [id, model] : models_[state]) {
        if (!model->checkPath(*grid)) {
            model->setPathWithMoveInit(freshPath(*grid));
            // The progress belonged to a leg that has been given up; kept, it would start the
            // walker part of the way along the new one.
            model->resetProgress();
        }
    }
}

void AnimationMovingCenter::start(AnimationMovingCenterState state) {
    // `stop` clears the set's bit but leaves this flag, so clicks stay open once any set has been
    // started.
    isRunning_ = true;
    activeStates_ |= state;
}

void AnimationMovingCenter::update(float seconds) {
    for (const AnimationMovingCenterState state : {AMCS_OWN, AMCS_GUEST}) {
        if (activeStates_ & state) {
            update(state, seconds);
        }
    }
}

void AnimationMovingCenter::update(AnimationMovingCenterState state, float seconds) {
    const AnimationNetModel* grid = netModels_[state].get();
    const WalkerSet& models = models_[state];
    if (models.empty()) {
        return;
    }
    bool anyClickable = false;
    ClickRules rules{.open = areClicksOpen()};
    for (const auto& [id, model] : models) {
        // `advance` reports the end of the path as soon as the last leg begins, so the onward path
        // has to start from the cell where that leg ends.
        if (model->advance(seconds) && grid) {
            model->setPath(onwardPath(*grid, model->getToPoint()));
        }
        correctModel(state, *model, rules);
        anyClickable |= model->canClickNow();
    }
    // While clicks are closed every walker counts as not clickable, which says nothing about
    // clicks made; hence the check of `rules.open`. A set without walkers has returned above and
    // does not raise the flag either.
    if (state == AMCS_OWN && !anyClickable && rules.open) {
        isAllWalkersClicked_ = true;
    }
}

bool AnimationMovingCenter::areClicksOpen() const {
    return isRunning_ && client().getModelsFacade()->getTutorialModel()->isAllTutorialsCompleted();
}

void AnimationMovingCenter::correctModel(AnimationMovingCenterState state, AnimationMovingModel& model,
                                         ClickRules& rules) {
    if (!rules.open) {
        model.setCanClickNow(false);
    } else if (state == AMCS_OWN || state == AMCS_GUEST) {
        const bool allowed = state == AMCS_OWN ? mayClickAtHome(model) : mayClickAsGuest(model);
        if (!allowed || !model.isClickable()) {
            model.setCanClickNow(false);
            return;
        }
        // Read for the first walker that passes the checks above and then shared through `rules`
        // by the rest of the round.
        if (!rules.cooldown) {
            rules.cooldown = clickCooldown();
        }
        model.setCanClickNow(model.canBeClicked(*rules.cooldown));
    }
}

std::chrono::milliseconds AnimationMovingCenter::clickCooldown() {
    const Bufs* buffs = client().getBufs();
    const CooldownReading now{.constants = StaticData::current().getConstantsRevision(),
                              .buffs = buffs ? buffs->getRevision() : 0};
    if (!cooldown_ || cooldown_->constants != now.constants || cooldown_->buffs != now.buffs) {
        cooldown_ = now;
        cooldown_->cooldown = AnimationMovingModel::clickCooldown();
    }
    return cooldown_->cooldown;
}

bool AnimationMovingCenter::mayClickAtHome(const AnimationMovingModel& model) {
    return model.getKeyType() != pb::walker::WKT_CLAN || client().getMyGuild()->HasGuild();
}

bool AnimationMovingCenter::mayClickAsGuest(const AnimationMovingModel& model) const {
    // -1 is the value before any guild id is set; 0 is treated the same, as a host without a
    // guild.
    if (model.getKeyType() == pb::walker::WKT_CLAN && (guestGuildId_ == -1 || guestGuildId_ == 0)) {
        return false;
    }
    const FriendsCenter& center = *client().getFriendsCenter();
    // The friend check applies only once there are friends in the list; with an empty list it bars
    // nobody.
    return (center.friends.empty() || center.isFriend(guestUserId_)) && !inTheHeavenGuestCity_;
}

int64_t AnimationMovingCenter::lastCollected(int walkerId, int64_t ownerId) const {
    const auto walker =
        std::find_if(walkers_.begin(), walkers_.end(), [&](const auto& each) { return each.id() == walkerId; });
    if (walker == walkers_.end()) {
        return -1;
    }
    // The list holds two times for a walker: one for collections by its owner, one for those in
    // other cities. The second is a single time, whichever friend's city is meant.
    return ownerId == client().getUser().id() ? walker->own_last_collected() : walker->friend_last_collected();
}

bool AnimationMovingCenter::isPassed(int walkerId, int64_t ownerId, bool record) {
    // A click answers one collection: once the server has recorded it, the walker's next bubble may be tapped again.
    const std::pair key(walkerId, ownerId);
    const int64_t collected = lastCollected(walkerId, ownerId);
    // A tap at collection time 1000 stores 1000, and further taps are held back while the list
    // still says 1000. Once it says 5000 the values differ and a tap counts as new. A walker
    // missing from the list compares as -1.
    if (const auto sent = passedClicks_.find(key); sent != passedClicks_.end() && sent->second == collected) {
        return true;
    }
    if (record) {
        passedClicks_[key] = collected;
    }
    return false;
}

void AnimationMovingCenter::doPass(int walkerId, int64_t ownerId) {
    // The click is recorded before the command is sent, so a second tap is held back even while
    // the list is still unchanged.
    if (!isPassed(walkerId, ownerId, true)) {
        gameCommand::WalkerClick::create(walkerId, ownerId)->execute(false);
    }
}

// The moment the first walker is ready for a friend's city again, or 0 without walkers. With
// collections at 100000 and 400000 and a cooldown of 300000 ms, that is 400000.
int64_t AnimationMovingCenter::refreshat() {
    const auto earliest = std::min_element(walkers_.begin(), walkers_.end(), [](const auto& a, const auto& b) {
        return a.friend_last_collected() < b.friend_last_collected();
    });
    return earliest == walkers_.end() ? 0 : earliest->friend_last_collected() + friendCooldownMs();
}

int64_t AnimationMovingCenter::getNextClickTime() {
    const int64_t time = refreshat();
    // 0 stands for no wait: a walker is ready already, or there are none.
    return time > ProcessCenter::now() ? time : 0;
}

int AnimationMovingCenter::getLeftFriendActiveWalkers() const {
    // The latest collection time whose cooldown has run out. At 1000000 with a cooldown of 300000,
    // walkers collected at 700000 or before are counted.
    const int64_t latest = saturatedDifference(ProcessCenter::now(), friendCooldownMs());
    return static_cast<int>(std::count_if(walkers_.begin(), walkers_.end(), [&](const auto& walker) {
        return walker.friend_last_collected() <= latest;
    }));
}

void AnimationMovingCenter::updateNotifications() {
    client().getGameNotificationCenter()->addFriendClicks(getLeftFriendActiveWalkers(), walkers_.size());
}

bool AnimationMovingCenter::tryVisitFriend() {
    std::vector<int64_t> fresh;
    std::vector<int64_t> visited;
    for (const auto& [id, person] : client().getFriendsCenter()->friends) {
        for (const auto& [provider, record] : person.records) {
            // The player's own record may be among those of the friends and must not be chosen as
            // a city to visit.
            if (record.id() != client().getUser().id()) {
                (visitedFriends_.contains(record.id()) ? visited : fresh).push_back(record.id());
            }
        }
    }
    if (fresh.empty()) {
        // Everyone has had a turn, so a new round opens with all of them, including the friend
        // visited last.
        visitedFriends_.clear();
        fresh = std::move(visited);
    }
    if (fresh.empty()) {
        return false;
    }
    const int64_t chosen = fresh[engine::Random::integer(0, static_cast<int>(fresh.size()) - 1)];
    visitedFriends_.insert(chosen);
    LoadingView::showLoading(loadingScreen::GUEST_CITY_ANONYM, loadingScreen::LOOK,
                             gameCommand::GetGuestCity::create(chosen, nullptr));
    return true;
}
