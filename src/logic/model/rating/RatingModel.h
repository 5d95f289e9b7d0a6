/*
 * Caches the player's standing and the table rows for each pair of rating type and participant
 * type, and announces changes to its observers. The update methods store first and notify
 * afterwards, so an observer that reads the model from inside its call finds the new data. A
 * failed request is passed on to observers without touching what is stored.
 */
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "ratings.pb.h"

#include "logic/core/ObservableSubject.h"

/// The player's standing in one rating.
struct RatingParticipant {
    std::vector<int> groups;
    // Tells a missing current group from a group numbered 0; read it before `currentGroup`.
    bool hasCurrentGroup = false;
    int currentGroup = 0;
    int currentBucket = 0;
};

struct RatingRecordIcon {
    std::string imageUrl;
    std::vector<std::string> layerResourceNames;
};

/// One row of a rating table.
struct RatingRecord {
    int64_t participantId = 0;
    int64_t rankId = 0;
    int64_t position = 0;
    int64_t value = 0;
    std::string participantName;
    std::string participantDescription;
    /// Never null.
    std::shared_ptr<RatingRecordIcon> icon;
};

using RatingRecords = std::vector<std::shared_ptr<RatingRecord>>;

// Each callback has an empty body, so an observer overrides just those it needs.
class RatingModelObserver {
public:
    virtual ~RatingModelObserver() = default;

    virtual void receiveUserInfo(pb::ratings::RatingType, pb::ratings::ParticipantType,
                                 std::shared_ptr<RatingParticipant>) {}
    virtual void receiveTableData(pb::ratings::RatingType, pb::ratings::ParticipantType, int /*group*/, int /*bucket*/,
                                  RatingRecords) {}
    virtual void resetRatingData(pb::ratings::RatingType, pb::ratings::ParticipantType) {}
    /// A participant or table request of that rating came to nothing.
    virtual void failRatingRequest(pb::ratings::RatingType, pb::ratings::ParticipantType) {}
};

/// What the ratings web service has answered.
class RatingModel : public ObservableSubject<RatingModelObserver> {
public:
    using Type = pb::ratings::RatingType;
    using Who = pb::ratings::ParticipantType;

    /// Null until it has arrived.
    std::shared_ptr<RatingParticipant> getUserData(Type type, Who who) { return ratings_[{type, who}].participant; }
    void updateUserData(Type type, Who who, std::shared_ptr<RatingParticipant> participant) {
        ratings_[{type, who}].participant = participant;
        notifyObservers(&RatingModelObserver::receiveUserInfo, type, who, participant);
    }

    // An empty result means either that the table has not arrived or that it has no rows. The
    // lookup inserts empty entries for unknown keys, which is why the method is not const.
    RatingRecords getRatingRecords(Type type, Who who, int group, int bucket) {
        return ratings_[{type, who}].tables[{group, bucket}];
    }
    void updateRatingRecords(Type type, Who who, int group, int bucket, RatingRecords records) {
        ratings_[{type, who}].tables[{group, bucket}] = records;
        notifyObservers(&RatingModelObserver::receiveTableData, type, who, group, bucket, records);
    }

    void failRatingRequest(Type type, Who who) { notifyObservers(&RatingModelObserver::failRatingRequest, type, who); }

    // Drops the participant together with the tables of all groups and buckets of this rating,
    // then notifies, so observers already see it empty.
    void resetRatingData(Type type, Who who) {
        ratings_.erase({type, who});
        notifyObservers(&RatingModelObserver::resetRatingData, type, who);
    }

private:
    struct Rating {
        std::shared_ptr<RatingParticipant> participant;
        /// By group and bucket.
        std::map<std::pair<int, int>, RatingRecords> tables;
    };

    std::map<std::pair<Type, Who>, Rating> ratings_;
};
