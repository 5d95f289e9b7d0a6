#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "logic/model/ProcessCenter.h"
#include "logic/net/Router.h"

class FriendsCenterListenerInterface {
public:
    /// Also after a match that failed or found nobody.
    virtual void onFriendsLoaded(go::AuthProvider) {}
    virtual void onGloryPersonsChange() {}
    virtual void onGloryChange(int /*glory*/) {}
    virtual void onGloryPointsChange(int /*points*/) {}
    virtual void onGloryRefreshTimeChange(int64_t /*serverTimeMs*/) {}
    virtual void onGloryRatingChange() {}

protected:
    ~FriendsCenterListenerInterface() = default;
};

/// A player who is a friend on one or more social networks.
struct FriendUnited {
    std::map<go::AuthProvider, cm::ShortUserData> records;
    /// As on the network of the last match.
    std::string name;
};

/// The player's friends who also play, and the glory hall. It hears the replies to everybody's requests.
class FriendsCenter : public Router::RouterListener, public ProcessCenter::ServerTimeListener {
public:
    /// The larger sorter comes first.
    static bool rewardSort(const go::GloryRewardData& a, const go::GloryRewardData& b);

    /// Starts listening and asks for the hall; needed after every login.
    void initR();
    /// Recomputes the two maxima.
    void initStat();
    void setHall(const go::GloryHall& hall);

    /// These two end in `onFriendsLoaded`.
    void loadVKFriends();
    void loadFacebookFriends();
    bool isFriend(int64_t userId) const { return friends.contains(userId); }
    /// Provider 0 stands for the highest one that the friend has. Empty when there is none.
    std::string getSocialIdByGameId(int64_t userId, go::AuthProvider provider) const;
    /// 0 for a friend who has not been matched.
    int64_t getGameIdBySocialId(const std::string& socialId, go::AuthProvider provider) const;

    int getGloryActionPoint() const { return actionPoints_; }
    int getGloryActionPointMax() const { return actionPointMax_; }
    int getGloryValue() const { return glory_; }
    int64_t getGloryRefreshTime() const { return refreshTime_; }
    int getGloryPersonMax() const { return personMax_; }
    const std::set<int64_t>& getBuyedBots() const { return boughtBots_; }
    const std::map<int64_t, go::GloryPerson>& getGloryPersons() const { return persons_; }
    const std::vector<go::GloryRewardData>& getGloryReward() const { return rewards_; }

    void addListner(FriendsCenterListenerInterface* listener) { listeners_.add(listener); }
    void removeListener(FriendsCenterListenerInterface* listener) { listeners_.remove(listener); }

    /// By user id.
    std::map<int64_t, FriendUnited> friends;
    /// The current glory rating, in the reverse of the server's order.
    std::vector<cm::RatingValue> rating;

private:
    using Listener = FriendsCenterListenerInterface;

    void onServerTime(int64_t serverTimeMs) override;
    template <class Reply>
    void onHallReply(const GameServer::rttiMsg& envelope);
    void onSudAnswer(const GameServer::rttiMsg& envelope);
    void onGetRating(const GameServer::rttiMsg& envelope);

    void setRewards(const go::GloryHall& hall);
    void retrievePlayedFriends();
    void match(const std::vector<std::string>& socialIds, go::AuthProvider provider);
    void finishMatch(go::AuthProvider provider);

    std::map<std::string, std::string> socialNames_;
    bool vkMatchPending_ = false;

    int actionPoints_ = -1;
    int actionPointMax_ = 0;
    int glory_ = -1;
    int64_t refreshTime_ = 0;
    int personMax_ = 0;
    std::set<int64_t> boughtBots_;
    std::map<int64_t, go::GloryPerson> persons_;
    std::vector<go::GloryRewardData> rewards_;

    ListenerSet<Listener> listeners_;
};
