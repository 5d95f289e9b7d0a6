/*
 * Wraps a letter record for the mailbox. One factory takes a finished record, the other fills one
 * for sending and passes it to the first. Read state is worked out from the client data on each
 * call, not stored. `createProtoForSave` extends what `createProto` copies.
 */
#include "logic/model/mail/Letter.h"

#include "engine/base/Ref.h"
#include "logic/model/Client.h"

namespace mclient {

Letter* Letter::createTS(const go::Letter& record) {
    return engine::create<Letter>(record);
}

Letter* Letter::createTS(std::string message, int64_t senderId, int64_t recipientId, std::string recipientTitle,
                         go::LetterType type, int64_t id) {
    go::Letter record;
    record.set_id(id);
    record.set_message(std::move(message));
    record.set_senderid(senderId);
    record.set_recipientid(recipientId);
    record.set_recipienttitle(std::move(recipientTitle));
    record.set_lettertype(type);
    // A letter that is still to be sent has no post time.
    record.set_posttimems(0);
    return createTS(record);
}

// Each group has its own time of last viewing. With a time of 1000, a letter posted at 999 is read
// and one posted at 1000 is unread. Without a stored time the whole group counts as read, and so
// do types outside the groups.
bool Letter::isRead() const {
    const pb::client::Data& viewed = Client::sharedInstance()->getClientData();
    switch (getLetterType()) {
    case go::PRIVATE:
    case go::GUILD_NEWSLETTER:
        return !viewed.has_pmviewedms() || getPostTimeMs() < viewed.pmviewedms();
    case go::BATTLE:
        return !viewed.has_battlesviewedms() || getPostTimeMs() < viewed.battlesviewedms();
    case go::GUILD:
    case go::SYSTEM:
    case go::GIFT_FRIEND:
    case go::GIFT_ADMIN:
    case go::EXPEDITION:
        return !viewed.has_gmviewedms() || getPostTimeMs() < viewed.gmviewedms();
    default:
        return true;
    }
}

go::Letter Letter::createProto() const {
    go::Letter record;
    record.set_id(getId());
    record.set_message(getMessage());
    record.set_senderid(getSenderId());
    record.set_recipientid(getRecipientId());
    record.set_lettertype(getLetterType());
    return record;
}

go::Letter Letter::createProtoForSave() const {
    go::Letter record = createProto();
    record.set_data(getDATA());
    record.set_posttimems(getPostTimeMs());
    record.set_validuntil(getValidUntil());
    // `mutable_recipient_` would create the field even for an absent user, so it is touched only
    // for a real id.
    if (getRecipient().id() > 0) {
        *record.mutable_recipient_() = getRecipient();
    }
    if (getSender().id() > 0) {
        *record.mutable_sender_() = getSender();
    }
    if (isFavorite()) {
        record.set_favorite(true);
    }
    return record;
}

}  // namespace mclient
