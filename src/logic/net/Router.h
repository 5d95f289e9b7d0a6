#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <vector>

#include "game.pb.h"

#include "engine/base/Delegate.h"
#include "engine/base/Ref.h"
#include "engine/input/Layer.h"
#include "logic/core/ListenerSet.h"
#include "logic/net/GameServer.h"
#include "logic/net/chat/ChatServer.h"

class ChatServerMonitor;
class ReplyHandlers;
class ServerMonitor;

namespace gameCommand {
class ServerCommand;
struct cmdMatchResult;
}  // namespace gameCommand

/// The hub between the two servers and the rest of the client.
///
/// Each frame it delivers one game message (to the listener of its request, then to the reply handlers that update the
/// models, then to every listener, then to the tutorial) and one chat message.
class Router : public engine::Object {
public:
    /// How the predicted copy of the model stands to the server's.
    enum FakeState { FAKE_NONE = 0, FAKE_OK = 1, FAKE_CONFLICT = 2, FAKE_RESOLVED = 3 };

    enum FakeServerMessage {
        LIGHT_SYNC = 1,
        HARD_SYNC = 2,
        COMMAND_DROPPED = 4,
        PREDICTED_COMMAND_DROPPED = 8,
    };

    /// The base of whatever receives game messages. It leaves the router by itself when destroyed.
    class RouterListener : public engine::Layer {
    public:
        ~RouterListener() override;

        /// With the filter on, messages go to the handlers of `setSelector` in place of `onMessageRecived`.
        virtual bool getMessageFilter() const { return messageFilter_; }
        virtual void setMessageFilter(bool filter) { messageFilter_ = filter; }

        template <class Listener, class... Envelope>
        void setSelector(proto::MessageIds id, void (Listener::*handler)(Envelope...)) {
            selectors_[id] = Selector(static_cast<Listener*>(this), handler);
        }

        virtual void onTypeReceived(const GameServer::rttiMsg& envelope);
        /// Also gets the reply to a request that was sent with this listener, whatever the filter.
        virtual void onMessageRecived(int /*requestNumber*/, const GameServer::rttiMsg&) {}
        virtual void onError(int /*code*/) {}
        virtual void onFakeServerCollision(FakeServerMessage) {}

    private:
        using Selector = engine::Delegate<const GameServer::rttiMsg&>;

        std::map<int32_t, Selector> selectors_;
        bool messageFilter_ = false;
    };

    /// A receiver of chat messages. It leaves the router by itself when destroyed.
    class ChatListener {
    public:
        virtual ~ChatListener();

        virtual void onMessageRecieved(long /*requestNumber*/, const ChatServer::rttiMsg&) {}
        virtual void onError(int /*code*/) {}
    };

    /// Made on first use and never destroyed. A model's constructor may call this.
    static Router* sharedInstance();

    Router();
    ~Router() override;

    /// Null until the game logs in for the first time.
    GameServer* getGameServer() const { return gameServer_; }
    void setGameServer(GameServer* server) { gameServer_ = server; }
    ServerMonitor* getServerMonitor() const { return serverMonitor_; }
    ChatServer* getChatServer() const { return chatServer_.get(); }
    ChatServerMonitor* getChatServerMonitor() const { return chatServerMonitor_; }

    /// Queues a request and returns its number, or 0 without a game server. `listener` is held until the reply comes.
    int64_t sendMessage(const GameServer::rttiMsg& envelope, bool flag = false, RouterListener* listener = nullptr);
    template <class Request>
    int64_t send(proto::MessageIds id, Request request, RouterListener* listener = nullptr) {
        return sendMessage(GameServer::rttiMsg::of(id, std::move(request)), false, listener);
    }
    /// Queues a chat request, writes its number into the envelope and returns 1.
    int sendMessage(ChatServer::rttiMsg& envelope);
    /// Whether every game request has been answered and every game message delivered.
    bool isIdle() const;

    /// Listeners are not held, and are called in the order of their adding.
    void addListener(RouterListener* listener);
    /// During a dispatch the listener hears no more, and leaves at the end unless it is added again before that.
    void removeListener(RouterListener* listener);
    void clearListeners();
    bool hasListener(const RouterListener* listener) const { return listeners_.contains(listener); }
    void addChatListener(ChatListener* listener) { chatListeners_.add(listener); }
    void removeChatListener(ChatListener* listener) { chatListeners_.remove(listener); }

    void update(float seconds);
    /// Updates the models from a message and tells every listener.
    void notifyByType(const GameServer::rttiMsg& envelope);
    /// The one way of a state delta into both copies of the model (RouterUpdates.cpp). When it answers the predicted
    /// command in flight, it also settles that prediction. A push has request number 0.
    void setModelsUpdate(int64_t requestNumber, const proto::Update& update, cm::ErrorCodes code);

    // The queue of predicted commands, of which one at a time is in flight (RouterPrediction.cpp).

    /// Applies the command's prediction at once, and sends it when its turn comes.
    bool sendFake(gameCommand::ServerCommand* command);
    void tryFakeSend();
    /// Forgets the commands without undoing their predictions.
    void resetFake();
    /// Gives the queued commands the server's ids in place of predicted ones.
    void updateFakeId(const gameCommand::cmdMatchResult& match);
    void fakeServerCollision(FakeServerMessage code);
    bool isFakeInProgress() const { return fakeInFlight_ != nullptr; }
    /// The commands that wait behind the one in flight.
    int getFakeCount() const { return static_cast<int>(fakeQueue_.size()); }
    FakeState getFakeState() const { return fakeState_; }

private:
    void deliverGameMessage();
    void deliverChatMessage();
    void notifyByID(int requestNumber, const GameServer::rttiMsg& envelope);
    void notifyListeners(const GameServer::rttiMsg& envelope);
    void notifyChatMsg(long requestNumber, const ChatServer::rttiMsg& envelope);
    void forEachListener(const std::function<void(RouterListener&)>& call);
    void clearAutoreleaseList();

    void applyUpdate(const proto::Update& update);
    /// Adds the predictions of the pending commands to the update's resource amounts.
    proto::Update withPendingAmounts(proto::Update update) const;
    void reconcile(const proto::Update& reply);

    engine::Ref<ServerMonitor> serverMonitor_;
    engine::Ref<ChatServerMonitor> chatServerMonitor_;
    std::unique_ptr<ChatServer> chatServer_;
    std::unique_ptr<ReplyHandlers> replyHandlers_;
    GameServer* gameServer_ = nullptr;

    std::map<int64_t, engine::Ref<RouterListener>> requestListeners_;
    ListenerSet<RouterListener> listeners_;
    ListenerSet<ChatListener> chatListeners_;
    int dispatchDepth_ = 0;
    std::vector<RouterListener*> pendingRemovals_;

    FakeState fakeState_ = FAKE_NONE;
    std::deque<engine::Ref<gameCommand::ServerCommand>> fakeQueue_;
    engine::Ref<gameCommand::ServerCommand> fakeInFlight_;
};
