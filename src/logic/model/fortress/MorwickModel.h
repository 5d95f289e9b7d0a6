#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "morwick.pb.h"

#include "engine/base/Object.h"

namespace mclient {
class Army;
}

/// One fortress of the clan event: a place on the map and, once the server has sent it, the own clan's record there.
class MorwickModel : public engine::Object {
public:
    enum PurchaseCode {
        CAN_BUY = 0,
        NO_CLAN = 1,
        ROLE_TOO_LOW = 2,
        ALREADY_BOUGHT = 4,
        JOINED_TOO_LATE = 5,
        TOO_MANY_TYPES = 6,
    };

    /// Makes it a bare location.
    void init(const cm::Location& location);
    void init(const pb::morwick::MorwickInfo& info);
    /// Refills the provisions for a new period.
    void resupply();

    const cm::Location& getLocation() const { return location_; }
    const pb::morwick::MorwickType& getMorwickType() const { return type_; }
    int getX() const;
    int getY() const;
    std::string getPictureName() const;

    bool hasInfo() const { return hasInfo_; }
    const pb::morwick::MorwickInfo& getInfo() const { return info_; }
    bool isPurchased() const { return info_.has_provision(); }
    int getProvision() const { return info_.provision(); }
    bool isWin() const { return info_.win(); }
    int getBuyCounter() const { return info_.buycounter(); }
    int getClanScore() const { return info_.myclanresults().score(); }
    /// A player who has scored may rob a won fortress.
    int getMyScore() const { return myScore_; }
    /// The price of the next provisions.
    int getResetPrice() const;
    /// Whether the player has yet to take this period's award.
    bool hasAward() const;
    PurchaseCode checkAffordability() const;

    /// Best first, with the own clan among them.
    std::vector<pb::morwick::ClanResult> getClanResults() const;
    /// The own clan's members, best first; `id` is the place.
    std::vector<cm::RatingValue> getAggregateClanResult() const;
    /// The player's fights of this period, or in peace of the last one, by room id.
    std::map<int64_t, pb::morwick::FightRoomResult> getTodayFinishedRooms() const;
    /// The player's armies on their way here, by room id.
    std::map<int64_t, mclient::Army*> getAttackArmies() const;

private:
    void initLocation(const cm::Location& location);

    cm::Location location_;
    pb::morwick::MorwickType type_;
    /// Empty for a bare location.
    pb::morwick::MorwickInfo info_;
    bool hasInfo_ = false;
    int myScore_ = 0;
};
