/*
 * Collects chat messages from the server and from the client itself, counts unread ones and tells
 * the delegates about changes. Server envelopes pass through `onMessageRecieved`, which files
 * messages with `store`. New arrivals are not announced at once: `recievedNewMessages` notes the
 * time, and `onServerTime` notifies the delegates when the chat has gone quiet. Stored, pending
 * and event messages lie in separate containers, and `forgetAccount` empties them all.
 */
#include "logic/model/chat/ChatModel.h"

#include "logic/core/Numbers.h"
#include "logic/model/Client.h"
#include "logic/platform/Settings.h"

namespace {

// Serves both as the interval asked of the process center and as the silence needed before
// delegates are told.
constexpr int64_t kQuietMs = 500;
constexpr int64_t kPartnerMemoryMs = 12 * 60 * 60 * 1000;

/// The chat window's tabs and the channels that they show.
constexpr std::pair<int, cd::RecipientType> kTabChannels[] = {
    {1, cd::OTHER}, {3, cd::GUILD}, {6, cd::WORLD}, {7, cd::EVENTS},
    {8, cd::RUS},   {9, cd::ENG},   {10, cd::UA},   {11, cd::PRIVATE},
};

cd::RecipientType channelOfTab(int tab) {
    for (const auto& [known, channel] : kTabChannels) {
        if (known == tab) {
            return channel;
        }
    }
    // Reached for a tab that the table lacks, such as the 0 that `forgetAccount` sets.
    return cd::WORLD;
}

cd::ChatMessage localMessage(int64_t id, const std::string& text, cd::RecipientType channel) {
    cd::ChatMessage message;
    message.set_id(id);
    message.set_message(text);
    message.set_posttimems(ProcessCenter::now());
    message.set_recipienttype(channel);
    return message;
}

}  // namespace

void ChatModel::addListener(ChatDelegate* delegate) {
    Router::sharedInstance()->addChatListener(this);
    Client::sharedInstance()->getProcessCenter()->addListner(this, ProcessCenter::PERIODIC, kQuietMs);
    // Removed first, so that registering the same delegate again does not list it twice.
    delegates_.remove(delegate);
    delegates_.add(delegate);
}

void ChatModel::forgetAccount() {
    messages_.clear();
    abuseMessages_.clear();
    events_.clear();
    pending_.clear();
    blackList_.clear();
    abuseList_.clear();
    privatePartners_.clear();
    resetCounters();
    currentTab_ = 0;
    // Cancels a notification still waiting for the old account's messages.
    newMessagesTime_ = 0;
    ++accountsForgotten_;
}

void ChatModel::onMessageRecieved(long requestNumber, const ChatServer::rttiMsg& envelope) {
    if (const auto* push = envelope.as<cd::NewMessage_task>()) {
        // Only pushed messages can raise the unread counters; the player's own replies and the
        // login history are just stored.
        if (store(push->message())) {
            countUnread(push->message());
        }
    } else if (const auto* reply = envelope.as<cd::NewMessage_out>()) {
        if (reply->code() == cm::OK) {
            store(reply->message());
            reloadMessageByReqNum(static_cast<int>(requestNumber), reply->message());
        }
        // The pending entry goes whether or not the server accepted the message.
        pending_.erase(static_cast<int>(requestNumber));
    } else if (const auto* login = envelope.as<cd::Login_out>(); login && login->code() == cm::OK) {
        for (const cd::ChatMessage& message : login->messages()) {
            store(message);
        }
    }
    // Runs for every envelope, also one that stored nothing, and restarts the quiet period.
    recievedNewMessages();
    chatSignal.emit();
}

bool ChatModel::store(const cd::ChatMessage& message) {
    // Other players fill the chat for as long as the game runs: the newest messages are kept.
    const auto keepNewest = [](Messages& messages) {
        while (messages.size() > kMaxKeptMessages) {
            messages.erase(messages.begin());
        }
    };
    if (message.recipienttype() == cd::ABUSE) {
        // This branch stands before the black list check, so abuse messages are kept whoever sent
        // them, and its false result keeps them out of the counters.
        abuseMessages_.try_emplace(message.id(), message);
        keepNewest(abuseMessages_);
        return false;
    }
    // The black list is tested first, so a blocked message is never inserted. An id already
    // present keeps its first message and is not counted again.
    if (userInBlackList(message.senderid()) || !messages_.try_emplace(message.id(), message).second) {
        return false;
    }
    keepNewest(messages_);
    // Trimming may have dropped the very message just added, which must then not count as unread.
    return messages_.contains(message.id());
}

void ChatModel::countUnread(const cd::ChatMessage& message) {
    const cd::RecipientType channel = message.recipienttype();
    const std::string& language = Settings::sharedInstance()->getLanguage();
    if (channel == cd::PRIVATE) {
        ++privateCounter_;
    } else if (channel == cd::GUILD) {
        ++clanCounter_;
    } else if ((channel == cd::WORLD && message.isolang() == language) || channel == localChannelOf(language)) {
        // The local tab's own channel counts too: mends a badge that would count only world messages, which no tab
        // shows, and never a message of the player's local tab. The channels of other languages are not counted.
        ++localCounter_;
    }
}

cd::RecipientType ChatModel::localChannelOf(const std::string& language) {
    if (language == "ru") {
        return cd::RUS;
    }
    if (language == "en") {
        return cd::ENG;
    }
    // Languages without a channel of their own share one: with "de", messages on `cd::OTHER` count
    // as local.
    return language == "uk" ? cd::UA : cd::OTHER;
}

void ChatModel::recievedNewMessages() {
    newMessagesTime_ = ProcessCenter::now();
}

void ChatModel::onServerTime(int64_t now) {
    // Each arrival moves the start of the wait. After messages at 1000 and 1400 ms, a tick at 1900
    // finds 500 and stays silent, and one at 2000 finds 600 and notifies.
    if (newMessagesTime_ > 0 && saturatedDifference(now, newMessagesTime_) > kQuietMs) {
        // Cleared before the delegates run, so that a message added by one of them starts a new
        // wait.
        newMessagesTime_ = 0;
        delegates_.notify(&ChatDelegate::recievedNewMessages);
    }
}

void ChatModel::reloadMessageByReqNum(int requestNumber, const cd::ChatMessage& message) {
    delegates_.notify(&ChatDelegate::reloadMessageByReqNum, requestNumber, message);
}

void ChatModel::addSystemMessage(const std::string& text, int) {
    // Counts down, while event ids count up, so each notice gets an id of its own. The notice
    // bypasses `store` and raises no unread counter.
    const int64_t id = systemGeneratedId_--;
    // Filed on the open tab's own channel: mends a notice that the model's tab table would file on the world channel,
    // which no tab shows, so that the player would never read why a message went unsent.
    cd::ChatMessage& message = messages_[id] = localMessage(id, text, channelOfTab(currentTab_));
    message.set_isolang(Settings::sharedInstance()->getLanguage());
    recievedNewMessages();
}

void ChatModel::addEventMessage(const std::string& text) {
    events_.push_back(localMessage(++eventGeneratedId_, text, cd::EVENTS));
}

std::set<std::string> ChatModel::getPrivateUserNameSet() const {
    const int64_t cutOff = saturatedDifference(ProcessCenter::now(), kPartnerMemoryMs);
    const int64_t playerId = Client::sharedInstance()->getRealUser().id();
    // Names already remembered as partners are kept whatever their age; the twelve-hour limit
    // applies only to names gathered from messages.
    std::set<std::string> names = privatePartners_;
    const auto collect = [&](const auto& messages) {
        for (const auto& [key, message] : messages) {
            if (message.recipienttype() != cd::PRIVATE || message.posttimems() < cutOff) {
                continue;
            }
            // The player may be on either side of a private message, so both are checked and the
            // player's own id is left out.
            for (const cm::ShortUserData* user : {&message.sender_(), &message.recipient_()}) {
                if (user->id() != playerId && !user->nickname().empty()) {
                    names.insert(user->nickname());
                }
            }
        }
    };
    collect(messages_);
    // Messages still awaiting a reply count too, so someone just written to is already included.
    collect(pending_);
    return names;
}
