/*
 * Turns rating requests into addresses for the file loader and turns the downloaded protobuf
 * bodies into model objects. Each send method files its request under the address before starting
 * the download, and the loader's callbacks find it again by that same address. A parsed answer
 * goes to the model's update methods, while a failed download or unreadable body goes to
 * `failRatingRequest`. The delegate hears from the loader once `establishObservation` has been
 * called.
 */
#include "logic/model/rating/RatingServerDelegate.h"

#include "logic/core/Logger.h"
#include "logic/core/StringUtils.h"
#include "logic/model/rating/UserModel.h"
#include "logic/platform/ServiceSettings.h"

namespace {

// The partial parse accepts a message that lacks required fields; malformed bytes are what make it
// fail. Zero bytes parse into a message with default values.
template <class Message>
std::optional<Message> parse(const std::vector<char>& bytes) {
    Message message;
    if (!message.ParsePartialFromArray(bytes.data(), static_cast<int>(bytes.size()))) {
        LOG_ERROR("The ratings service's %s does not parse", Message::descriptor()->name().c_str());
        return std::nullopt;
    }
    // `DebugString` builds the whole message as text, so it is called just when the debug log is
    // on.
    if (isGameServerDebugLogEnabled()) {
        LOG_DEBUG("Receive message from server (%s):\n%s", Message::descriptor()->name().c_str(),
                  message.DebugString().c_str());
    }
    return message;
}

}  // namespace

std::shared_ptr<RatingParticipant> RatingDataConverter::deserializeBytesToUserData(const std::vector<char>& bytes) {
    const auto reply = parse<pb::ratings::RatingParticipant>(bytes);
    if (!reply) {
        return nullptr;
    }
    // The values are positional and must follow the member order of `RatingParticipant`. An absent
    // current group reads as the field's default, so its presence is carried over separately.
    return std::make_shared<RatingParticipant>(RatingParticipant{{reply->groups().begin(), reply->groups().end()},
                                                                 reply->has_current_group(),
                                                                 reply->current_group(),
                                                                 reply->current_bucket()});
}

// `nullopt` means that the bytes did not parse, an empty vector that the table has no rows. The
// caller reports a failure for the first and stores the second.
std::optional<RatingRecords> RatingDataConverter::deserializeBytesToTableData(const std::vector<char>& bytes) {
    const auto table = parse<pb::ratings::RatingTable>(bytes);
    if (!table) {
        return std::nullopt;
    }
    RatingRecords rows;
    for (const pb::ratings::RatingRecord& record : table->records()) {
        const pb::ratings::ParticipantInfo& participant = record.participant();
        const auto& layers = participant.participant_icon().layer_resource_name();
        const RatingRecordIcon icon{participant.participant_icon().image_url(), {layers.begin(), layers.end()}};
        // `rank_id` comes from the nested participant, the other numbers from the record itself.
        // The four neighbouring integers share one type, so a swapped order would still compile.
        // The icon is created even when the record has none; its texts are then the message
        // defaults.
        rows.push_back(std::make_shared<RatingRecord>(
            RatingRecord{record.participant_id(), participant.rank_id(), record.position(), record.value(),
                         participant.participant_name(), participant.participant_description(),
                         std::make_shared<RatingRecordIcon>(icon)}));
    }
    return rows;
}

// The object must already be owned by a `shared_ptr`, so this cannot be done in the constructor.
// The loader is given a weak pointer, and the return value allows the call to be chained to the
// creation.
std::shared_ptr<RatingServerDelegate> RatingServerDelegate::establishObservation() {
    fileLoader_->addObserver(weak_from_this());
    return shared_from_this();
}

// The participant type comes first here and the rating type last, unlike in the table address: who
// 1, user 77 and type 2 give `/rating/participant/1/77/2?format=morwicks`. The user id is read at
// the time of the call.
std::string RatingServerDelegate::composeUrlForUserInfoRequest(Type type, Who who) const {
    return ServiceSettings::get().ratingsHost + stringFormat("/rating/participant/%d/%lld/%d?format=morwicks", who,
                                                             static_cast<long long>(userModel_->getUserServerId()),
                                                             type);
}

std::string RatingServerDelegate::composeUrlForRatingInfoRequest(Type type, Who who, int group, int bucket) {
    return ServiceSettings::get().ratingsHost +
           stringFormat("/rating/table/%d/%d/%d/%d?format=morwicks", type, who, group, bucket);
}

void RatingServerDelegate::sendUserDataRequest(Type type, Who who) {
    const std::string url = composeUrlForUserInfoRequest(type, who);
    // Asking again for the same address while it is pending reuses this entry, so the first answer
    // uses it up and a second one is ignored.
    pendingUserInfoRequests_[url] = {type, who};
    fileLoader_->runAsynchronously({url, TransferKind::Rating});
}

void RatingServerDelegate::sendRatingTableDataRequest(Type type, Who who, int group, int bucket) {
    const std::string url = composeUrlForRatingInfoRequest(type, who, group, bucket);
    pendingTableRequests_[url] = {type, who, group, bucket};
    fileLoader_->runAsynchronously({url, TransferKind::Rating});
}

// The request is taken out first, so that an observer may ask again from inside its call.
void RatingServerDelegate::completeFileLoading(const std::string& url, const std::vector<char>& data) {
    if (const auto pending = pendingUserInfoRequests_.extract(url)) {
        // The reference points into the extracted node, which lives to the end of this block even
        // if an observer files the same address again.
        const Request& request = pending.mapped();
        if (auto participant = RatingDataConverter::deserializeBytesToUserData(data)) {
            ratingModel_->updateUserData(request.type, request.who, std::move(participant));
        } else {
            ratingModel_->failRatingRequest(request.type, request.who);
        }
    }
    if (const auto pending = pendingTableRequests_.extract(url)) {
        const Request& request = pending.mapped();
        if (auto rows = RatingDataConverter::deserializeBytesToTableData(data)) {
            ratingModel_->updateRatingRecords(request.type, request.who, request.group, request.bucket,
                                              std::move(*rows));
        } else {
            ratingModel_->failRatingRequest(request.type, request.who);
        }
    }
}

void RatingServerDelegate::failFileLoading(const std::string& url) {
    // An address found in neither map belongs to no request of this delegate and is passed over.
    for (auto* pending : {&pendingUserInfoRequests_, &pendingTableRequests_}) {
        if (const auto failed = pending->extract(url)) {
            ratingModel_->failRatingRequest(failed.mapped().type, failed.mapped().who);
        }
    }
}
