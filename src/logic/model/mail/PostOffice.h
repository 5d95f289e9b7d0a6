#pragma once

#include <cstdint>
#include <initializer_list>
#include <map>
#include <string>
#include <vector>

#include "game.pb.h"

#include "engine/base/Ref.h"
#include "logic/core/ListenerSet.h"
#include "logic/model/mail/Letter.h"

/// Hears of changes in the mailbox. Each call about one letter is followed by `onPostChanged`, once for all the
/// letters of a deletion.
class PostOfficeProtocol {
public:
    virtual void onPostRecived(mclient::Letter*) {}
    virtual void onPostDeleted(mclient::Letter*) {}
    virtual void onPostFavorited(mclient::Letter*) {}
    virtual void onPostChanged() {}

protected:
    ~PostOfficeProtocol() = default;
};

/// The player's mailbox, with a copy of every letter on the device.
class PostOffice : public engine::Object {
public:
    /// By letter id.
    using Letters = std::map<int64_t, engine::Ref<mclient::Letter>>;
    using Ids = google::protobuf::RepeatedField<int64_t>;

    /// Reads the cache and asks for the promo codes and the senders' names, once after each `clean`.
    /// Until then the cache is not written.
    void initPostOffice();
    /// Forgets the letters and the revenge book; the cache of letters stays.
    void clean();

    const Letters& getLetters() const { return letters_; }
    mclient::Letter* getLetter(int64_t id) const;
    /// These two neither save nor tell the delegates.
    void addLetter(mclient::Letter* letter) { letters_.try_emplace(letter->getId(), letter); }
    void removeLetterById(int64_t id) { letters_.erase(id); }

    // What the server sends.
    void updateLetters(const google::protobuf::RepeatedPtrField<go::Letter>& records);
    void recieveLetter(const go::Letter& record);
    void deleteLetters(const Ids& ids);
    void favoriteLetters(const Ids& ids, bool favorite);
    void setValidUntilForLetter(int64_t id, int64_t validUntil);
    void updatePromoCodes(const proto::GetPromoCodes_out& reply);

    int getPrivateCount() const { return countOf({go::PRIVATE, go::GUILD_NEWSLETTER}); }
    int getBattleCount() const { return countOf({go::BATTLE}); }
    /// Clan letters count as system letters.
    int getGuildCount() const { return 0; }
    int getEventCount() const { return countOf({go::EVENT}); }
    int getSystemCount() const {
        return countOf({go::GUILD, go::SYSTEM, go::GIFT_FRIEND, go::GIFT_ADMIN, go::EXPEDITION});
    }
    int getExpeditionCount() const { return countOf({go::EXPEDITION}); }
    int getFavoriteCount() const;
    int getTotalUnreaded() const;

    /// The places of the revenge book, by record id, as the server last listed them.
    using RevengeBook = std::map<int32_t, go::RevengeBookRecord>;
    static constexpr size_t kRevengeBookSize = 60;
    RevengeBook& getRevengeBook() { return revengeBook_; }

    const std::vector<go::UserPromoCode>& getPromoCodes() const { return promoCodes_; }
    int getNewPromoCodesCount() const;

    /// Sends as soon as the nickname is resolved. A second letter to the same spelling is dropped meanwhile.
    void sendLetterToNick(const std::string& nickname, mclient::Letter* letter);
    void sendLetterToClan(mclient::Letter* letter);

    bool isIgnoreMailFrom(int64_t userId) const;
    /// With a nickname, a popup confirms the change.
    void setIgnoreMailFrom(int64_t userId, const char* nickname);
    void unIgnoreMailFrom(int64_t userId, const char* nickname);
    /// Says that the recipient ignores the player.
    void showIgnorAlertBox();

    void addDelegate(PostOfficeProtocol* delegate) { delegates_.add(delegate); }
    void removeDelegate(PostOfficeProtocol* delegate) { delegates_.remove(delegate); }
    void onPostRecived(mclient::Letter* letter);
    void onPostDeleted(mclient::Letter* letter) { announce(&PostOfficeProtocol::onPostDeleted, letter); }
    void onPostFavorited(mclient::Letter* letter) { announce(&PostOfficeProtocol::onPostFavorited, letter); }
    void onPostChanged() { delegates_.notify(&PostOfficeProtocol::onPostChanged); }

private:
    /// Null when the letter is held already.
    mclient::Letter* take(const go::Letter& record);
    int countOf(std::initializer_list<go::LetterType> types) const;
    void announce(void (PostOfficeProtocol::*event)(mclient::Letter*), engine::Ref<mclient::Letter> letter);
    void onUserIdRecieved(int64_t userId, const std::string& nickname);
    void saveLettersToFile();
    void loadLettersFromFile();

    ListenerList<PostOfficeProtocol> delegates_;
    bool firstLoad_ = true;
    Letters letters_;
    std::map<std::string, engine::Ref<mclient::Letter>> pendingByNickname_;
    std::vector<go::UserPromoCode> promoCodes_;
    RevengeBook revengeBook_;
};
