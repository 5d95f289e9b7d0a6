#pragma once

#include <condition_variable>
#include <deque>
#include <initializer_list>
#include <map>
#include <mutex>
#include <vector>

#include "sandbox/Sandbox.h"
#include "sandbox/detail/HttpServer.h"
#include "sandbox/detail/TcpServer.h"

namespace sandbox {

/// Joins the sockets to the handlers. Its state belongs to the thread of `tcp`, which `act` reaches.
class Server final : private TcpServer::Listener {
public:
    /// What happens to the next request of an operation in place of a plain reply.
    struct Fault {
        enum class Kind { None, Refuse, Corrupt, Withhold };
        Kind kind = Kind::None;
        cm::ErrorCodes code = cm::OK;
    };

    explicit Server(Options options);
    ~Server();

    std::string baseUrl() const;

    /// Catches up with the sockets and the clock, runs the action on the server's thread, and sends its pushes.
    void act(const std::function<void()>& action);
    /// Does what `act` does for each action in turn, in one visit to the server's thread.
    void actInTurn(std::initializer_list<std::function<void()>> actions);
    /// Whether anything came or went on the sockets or the web server since the last call.
    bool takeActivity();

    /// Blocks until the condition, tested on the server's thread after each request, holds. False after a long time.
    bool await(const std::function<bool()>& condition);

    void broadcast(Link link, const std::string& bytes);
    std::string encode(Operation operation, const std::string& payload);
    std::vector<TcpServer::ConnectionId> connections(Link link) const;
    void releaseWithheld();

    /// Sends the realm's pushes; with `toEveryone`, also to connections that have not logged in.
    void sendPushes(bool toEveryone = false);

    Realm realm;
    Handlers handlers;
    TcpServer tcp{*this};
    HttpServer http;
    std::int64_t timeOffsetMs = 0;
    std::map<Operation, std::deque<Fault>> faults;
    std::vector<Frame> frames;
    /// Every frame received since the start, of the game and of the chat, which forgetting the requests does not
    /// reset.
    size_t framesEver = 0;
    std::vector<HttpRequest> httpRequests;
    bool httpActivity = false;
    /// The last requests and pushes, oldest first, to tell what keeps a game busy.
    std::deque<std::string> recentTraffic;

private:
    struct Peer {
        /// The client fills its model from the login reply only when GetABTests has been answered.
        /// A push in between would be overwritten, so it is deferred.
        enum class Stage { Connected, LoggingIn, Online };

        Link link;
        Stage stage = Stage::Connected;
        std::int64_t userId = 0;
        std::int64_t nextEchoMs = 0;
        std::string deferred = {};
    };

    void onConnected(TcpServer::ConnectionId connection, Link link) override;
    void onFrame(TcpServer::ConnectionId connection, const Frame& frame) override;
    void onClosed(TcpServer::ConnectionId connection) override;
    void onTick() override;
    HttpReply onHttp(const HttpRequest& request);

    void configure();
    void openCalendar();
    void catchUpWithClock();
    void sendEchoes();
    Fault takeFault(Operation operation);
    std::unique_ptr<Message> answer(const Message& request, cm::ErrorCodes code);
    void followLogin(Peer& peer, Operation operation, const Message& request);
    void announceRequest();
    void noteTraffic(std::string what);

    Clock clock_;
    bool keepsRequests_;
    bool busy_ = false;
    std::map<TcpServer::ConnectionId, Peer> peers_;
    std::vector<std::pair<TcpServer::ConnectionId, std::string>> withheld_;

    std::mutex requestMutex_;
    std::condition_variable requestArrived_;
    std::uint64_t requestCount_ = 0;
};

}  // namespace sandbox
