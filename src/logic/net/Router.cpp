/*
 * Moves messages between the two servers and their receivers, driven by the scheduler's calls to
 * update. A request can leave a listener under its number, which notifyByID later takes out again,
 * both under GameServer's router mutex. General listeners are plain pointers, so a removal during
 * a dispatch waits in pendingRemovals_ until the outermost dispatch ends.
 */
#include "logic/net/Router.h"

#include <algorithm>
#include <cstdlib>

#include "engine/base/Scheduler.h"
#include "logic/core/Logger.h"
#include "logic/model/tutorial/TutorialStream.h"
#include "logic/net/Messages.h"
#include "logic/net/ServerMonitor.h"
#include "logic/net/chat/ChatServerMonitor.h"
#include "logic/net/replies/Replies.h"
#include "logic/net/replies/ReplyHandlers.h"

namespace {

// Listeners leave the router in their destructors, which may run at exit.
[[clang::no_destroy]] engine::Ref<Router> instance;

}  // namespace

Router::RouterListener::~RouterListener() {
    if (instance) {
        // At once, even during a dispatch: another listener may be made at this address before that ends.
        instance->listeners_.remove(this);
        std::erase(instance->pendingRemovals_, this);
    }
}

// With the filter on, a message whose id has no selector is dropped silently; with it off, the
// selectors are ignored.
void Router::RouterListener::onTypeReceived(const GameServer::rttiMsg& envelope) {
    if (!getMessageFilter()) {
        onMessageRecived(static_cast<int>(envelope.requestNumber), envelope);
    } else if (const auto selector = selectors_.find(envelope.id); selector != selectors_.end()) {
        selector->second(envelope);
    }
}

Router::ChatListener::~ChatListener() {
    if (instance) {
        instance->removeChatListener(this);
    }
}

Router* Router::sharedInstance() {
    if (!instance) {
        instance = engine::makeRef<Router>();
        engine::Scheduler::instance().scheduleUpdate(instance.get());
        // The instance is not destroyed at exit, so no destructor of the router or its members
        // runs then, and the chat server is stopped from here.
        std::atexit([] { instance->chatServer_->stop(); });
    }
    return instance;
}

Router::Router()
    : serverMonitor_(ServerMonitor::create()),
      chatServerMonitor_(ChatServerMonitor::create()),
      chatServer_(std::make_unique<ChatServer>()),
      replyHandlers_(std::make_unique<ReplyHandlers>()) {
    addAllReplies(*replyHandlers_);
}

Router::~Router() {
    chatServerMonitor_->disactivate();
}

int64_t Router::sendMessage(const GameServer::rttiMsg& envelope, bool flag, RouterListener* listener) {
    if (!gameServer_) {
        return 0;
    }
    // The lock spans the push and the storing of the listener, so notifyByID, which takes the same
    // mutex, cannot look for the number between the two.
    const std::lock_guard lock(GameServer::routerMutex());
    const int64_t number = gameServer_->pushMessage(envelope, flag);
    if (listener) {
        requestListeners_[number] = listener;
    }
    if (envelope.message && net::isAdvancedLoggingEnabled()) {
        LOG_DEBUG("Send message to server (%s)\n%s", net::gameMessageName(envelope.id),
                  net::loggedText(*envelope.message).c_str());
    }
    return number;
}

int Router::sendMessage(ChatServer::rttiMsg& envelope) {
    envelope.requestNumber = chatServer_->pushMessage(envelope);
    chatServer_->sendMessage();
    return 1;
}

// A predicted command in flight counts as work too, while chat traffic does not. Without a game
// server the prediction alone decides.
bool Router::isIdle() const {
    return !isFakeInProgress() &&
           !(gameServer_ && (gameServer_->hasQueuedMessages() || gameServer_->isAwaitingReply()));
}

void Router::addListener(RouterListener* listener) {
    // One that left during this dispatch and comes back stays, and like any newcomer waits for the next message.
    if (std::erase(pendingRemovals_, listener) > 0) {
        listeners_.remove(listener);
    }
    listeners_.add(listener);
}

void Router::removeListener(RouterListener* listener) {
    // forEachListener skips whatever is on the pending list, so the listener falls silent at once.
    // Until the dispatch ends it is still in listeners_, and hasListener still finds it.
    if (dispatchDepth_ > 0) {
        pendingRemovals_.push_back(listener);
    } else {
        listeners_.remove(listener);
    }
}

void Router::clearListeners() {
    listeners_.clear();
    pendingRemovals_.clear();
}

void Router::clearAutoreleaseList() {
    for (RouterListener* listener : std::exchange(pendingRemovals_, {})) {
        listeners_.remove(listener);
    }
}

void Router::update(float /*seconds*/) {
    deliverGameMessage();
    deliverChatMessage();
}

void Router::deliverGameMessage() {
    const GameServer::rttiMsg envelope = gameServer_ ? gameServer_->getMessage() : GameServer::rttiMsg();
    if (!envelope.message) {
        return;
    }
    if (net::isAdvancedLoggingEnabled()) {
        LOG_DEBUG("Receive message from server (%s)\n%s", net::gameMessageName(envelope.id),
                  net::loggedText(*envelope.message).c_str());
    }
    // The request's own listener runs before the reply handlers, so it sees the models as they
    // were before this message was applied.
    notifyByID(static_cast<int>(envelope.requestNumber), envelope);
    notifyByType(envelope);
}

void Router::deliverChatMessage() {
    const ChatServer::rttiMsg envelope = chatServer_->getMessage();
    if (!envelope.message) {
        return;
    }
    if (net::isAdvancedLoggingEnabled()) {
        LOG_DEBUG("Receive message from chat server (%s):\n%s", net::chatMessageName(envelope.id),
                  net::loggedText(*envelope.message).c_str());
    }
    notifyChatMsg(envelope.requestNumber, envelope);
}

void Router::notifyByID(int requestNumber, const GameServer::rttiMsg& envelope) {
    std::unique_lock lock(GameServer::routerMutex());
    const auto entry = requestListeners_.extract(requestNumber);
    // Released before the callback, which may call sendMessage and so take this mutex again. The
    // extracted entry keeps the listener alive through the call, and a second message with the
    // same number finds nothing.
    lock.unlock();
    if (entry) {
        entry.mapped()->onMessageRecived(requestNumber, envelope);
    }
}

void Router::notifyByType(const GameServer::rttiMsg& envelope) {
    replyHandlers_->handle(envelope);
    notifyListeners(envelope);
}

void Router::notifyListeners(const GameServer::rttiMsg& envelope) {
    forEachListener([&](RouterListener& listener) { listener.onTypeReceived(envelope); });
    TutorialStream::post(TutorialEvent::create(TutorialEventType::SERVER_MESSAGE)
                             ->setMessageId(static_cast<proto::MessageIds>(envelope.id)));
}

void Router::forEachListener(const std::function<void(RouterListener&)>& call) {
    // A count and not a flag, because a listener may call notifyByType from its callback. The
    // depth then goes 1, 2, 1, 0, and the pending removals are carried out only at 0, when no
    // outer loop is still running.
    ++dispatchDepth_;
    listeners_.notify([&](RouterListener& listener) {
        if (std::ranges::count(pendingRemovals_, &listener) == 0) {
            // Keeps the listener alive until its callback returns, even if the callback drops the
            // last other reference to it.
            const engine::Ref<RouterListener> held(&listener);
            call(listener);
        }
    });
    if (--dispatchDepth_ == 0) {
        clearAutoreleaseList();
    }
}

// Chat has no listener per request; the number is passed along with the message to the chat
// listeners.
void Router::notifyChatMsg(long requestNumber, const ChatServer::rttiMsg& envelope) {
    chatListeners_.notify(&ChatListener::onMessageRecieved, requestNumber, envelope);
}
