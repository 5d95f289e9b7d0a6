#pragma once

#include <cstdint>
#include <string>

#include "static.pb.h"

#include "engine/base/Object.h"

namespace mclient {

/// A letter that was received, or is about to be sent.
class Letter : public engine::Object {
public:
    static Letter* createTS(const go::Letter& record);
    static Letter* createTS(std::string message, int64_t senderId, int64_t recipientId, std::string recipientTitle,
                            go::LetterType type, int64_t id);

    explicit Letter(go::Letter record) : record_(std::move(record)) {}

    int64_t getId() const { return record_.id(); }
    const std::string& getMessage() const { return record_.message(); }
    go::LetterType getLetterType() const { return record_.lettertype(); }
    void setLetterType(go::LetterType type) { record_.set_lettertype(type); }
    int64_t getSenderId() const { return record_.senderid(); }
    /// The clan's id in a newsletter.
    int64_t getRecipientId() const { return record_.recipientid(); }
    void setRecipientId(int64_t id) { record_.set_recipientid(id); }
    const std::string& getRecipientTitle() const { return record_.recipienttitle(); }
    int64_t getPostTimeMs() const { return record_.posttimems(); }
    /// Until when the server keeps the letter; 0 for a favourite.
    int64_t getValidUntil() const { return record_.validuntil(); }
    void setValidUntil(int64_t timeMs) { record_.set_validuntil(timeMs); }
    bool isFavorite() const { return getValidUntil() == 0; }
    /// In a battle report, a serialised `proto::FightEnd_ntfc_task`.
    const std::string& getDATA() const { return record_.data(); }
    const cm::ShortUserData& getSender() const { return record_.sender_(); }
    const cm::ShortUserData& getRecipient() const { return record_.recipient_(); }

    /// Whether it was posted before the player last looked at the letters of its group.
    bool isRead() const;

    /// What a send request carries.
    go::Letter createProto() const;
    /// What the cache holds.
    go::Letter createProtoForSave() const;

private:
    go::Letter record_;
};

}  // namespace mclient
