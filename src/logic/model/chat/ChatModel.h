#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "chat.pb.h"

#include "engine/base/Signal.h"
#include "logic/core/ListenerSet.h"
#include "logic/model/ProcessCenter.h"
#include "logic/net/Router.h"

class ChatDelegate {
public:
    /// Comes once a burst of messages has ended.
    virtual void recievedNewMessages() {}
    /// The server has accepted the player's own message.
    virtual void reloadMessageByReqNum(int /*requestNumber*/, cd::ChatMessage) {}

protected:
    ~ChatDelegate() = default;
};

/// What the client knows of the chat. It hears the chat server only from the first `addListener` on.
class ChatModel : public ProcessCenter::ServerTimeListener, public Router::ChatListener {
public:
    /// By message id.
    using Messages = std::map<int64_t, cd::ChatMessage>;
    /// Of each list, by id: far more than the chat window shows.
    static constexpr size_t kMaxKeptMessages = 2000;

    /// Emitted after every message of the chat server.
    engine::Signal<> chatSignal;

    void addListener(ChatDelegate* delegate);
    void removeListener(ChatDelegate* delegate) { delegates_.remove(delegate); }

    /// All channels but the abuse reports. System messages have negative ids.
    const Messages& getMessages() const { return messages_; }
    const Messages& getAbuseMessages() const { return abuseMessages_; }
    const std::vector<cd::ChatMessage>& getEventsList() const { return events_; }
    /// The player's messages that the server has not answered yet, by request number.
    const std::map<int, cd::ChatMessage>& getPendingMessages() const { return pending_; }
    void addPendingMessage(int requestNumber, const cd::ChatMessage& message) { pending_[requestNumber] = message; }

    /// Goes to the channel of the current tab.
    void addSystemMessage(const std::string& text, int /*unused*/ = 0);
    /// Tells nobody.
    void addEventMessage(const std::string& text);

    int getCurrentTab() const { return currentTab_; }
    void setCurrentTab(int tab) { currentTab_ = tab; }

    // The unread messages by channel.
    int getPrivateCounter() const { return privateCounter_; }
    int getLocalCounter() const { return localCounter_; }
    int getClanCounter() const { return clanCounter_; }
    void resetPrivateCounter() { privateCounter_ = 0; }
    void resetLocalCounter() { localCounter_ = 0; }
    void resetClanCounter() { clanCounter_ = 0; }
    void resetCounters() { privateCounter_ = localCounter_ = clanCounter_ = 0; }

    /// Drops what the account played so far has said and heard, its partners and its lists, once another account has
    /// logged in.
    void forgetAccount();
    /// How many accounts the model has forgotten: rows made from its messages before the last are another player's.
    int accountsForgotten() const { return accountsForgotten_; }

    void addUserInBlackList(int64_t userId) { blackList_.insert(userId); }
    bool userInBlackList(int64_t userId) const { return blackList_.contains(userId); }
    void addUserInAbuseList(int64_t userId) { abuseList_.insert(userId); }
    bool userInAbuseList(int64_t userId) const { return abuseList_.contains(userId); }

    void addUserInPrivateList(std::string name) { privatePartners_.insert(std::move(name)); }
    /// The added names, and the partners of the last twelve hours.
    std::set<std::string> getPrivateUserNameSet() const;

    /// Tells the delegates as soon as half a second has passed without another call.
    void recievedNewMessages();
    void reloadMessageByReqNum(int requestNumber, const cd::ChatMessage& message);

    void onMessageRecieved(long requestNumber, const ChatServer::rttiMsg& envelope) override;
    void onServerTime(int64_t now) override;

private:
    /// Whether the message is new in one of the ordinary channels.
    bool store(const cd::ChatMessage& message);
    void countUnread(const cd::ChatMessage& message);
    /// The channel of the local chat in that interface language: its own, or that of the other languages.
    static cd::RecipientType localChannelOf(const std::string& language);

    int64_t systemGeneratedId_ = -10;
    int64_t eventGeneratedId_ = 1;

    ListenerSet<ChatDelegate> delegates_;
    Messages messages_;
    Messages abuseMessages_;
    std::vector<cd::ChatMessage> events_;
    std::map<int, cd::ChatMessage> pending_;
    std::set<int64_t> blackList_;
    std::set<int64_t> abuseList_;
    std::set<std::string> privatePartners_;
    int privateCounter_ = 0;
    int localCounter_ = 0;
    int clanCounter_ = 0;
    int currentTab_ = 0;
    /// 0 while the delegates have heard of everything.
    int64_t newMessagesTime_ = 0;
    int accountsForgotten_ = 0;
};
