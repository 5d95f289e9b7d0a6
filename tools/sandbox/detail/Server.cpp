/*
 * Connects game, chat and web clients to the handlers that act on one shared realm. TCP frames
 * arrive on the socket thread as `onFrame`, while web requests and outside callers reach that
 * thread through `act`, so handlers run one at a time and need no lock. A frame is parsed,
 * possibly given a fault, answered and followed by the pushes it caused; a tick does the same for
 * changes that come with time. Each peer's login stage decides whether a push is sent, deferred or
 * skipped.
 */
#include "sandbox/detail/Server.h"

#include <iostream>
#include <utility>

#include <zlib.h>

#include "sandbox/features/Events.h"
#include "sandbox/features/Features.h"
#include "sandbox/features/Offers.h"

namespace sandbox {
namespace {

/// The client closes a connection that has been silent for 600 s.
constexpr std::int64_t kEchoIntervalMs = 300'000;
// Covers a whole `await`, however many requests arrive meanwhile.
constexpr std::chrono::seconds kAwaitLimit{30};

/// A field key that never ends.
constexpr const char* kUnparsable = "\xFF\xFF\xFF";

/// Follows the content, so that a client never keeps a stale cached copy. Leaves room for a test to raise it.
int versionOf(const Message& file) {
    // Partial serialising accepts missing required fields. The shift and the addition give 1 to
    // 1,073,741,824, so the version is never 0 or negative.
    const std::string bytes = file.SerializePartialAsString();
    return static_cast<int>(crc32_z(0, reinterpret_cast<const Bytef*>(bytes.data()), bytes.size()) >> 2) + 1;
}

/// Sets a flag for as long as it lives.
class Raised {
public:
    // Restores the earlier value rather than false, so that an inner instance does not end an
    // outer one.
    explicit Raised(bool& flag) : flag_(flag), before_(std::exchange(flag, true)) {}
    ~Raised() { flag_ = before_; }

private:
    bool& flag_;
    bool before_;
};

}  // namespace

Server::Server(Options options)
    : realm(std::move(options.world), std::move(options.saveFile)),
      http(options.httpPort, [this](const HttpRequest& request) { return onHttp(request); }),
      clock_(std::move(options.clock)),
      keepsRequests_(options.keepsRequests) {
    // Comes before `configure`, which takes the config and the versions from the same world.
    if (options.opensCalendar) {
        openCalendar();
    }
    configure();
    addFeatures(handlers);
    // Starts last: from here on, requests may call the handlers and read the config. The ports
    // were bound by the constructors, which `configure` relies on for its addresses.
    tcp.start();
    http.start();
}

Server::~Server() {
    // In this order: an HTTP request waits for the other thread.
    http.stop();
    tcp.stop();
    // Both servers have stopped, so no other thread of theirs touches the realm.
    realm.saveIfChanged();
}

std::string Server::baseUrl() const {
    return std::string("http://") + kHost + ':' + std::to_string(http.port());
}

/// The sale and the events run around the player's first start, which the saved player keeps: a restart goes on with
/// the times that the player has seen counting down.
void Server::openCalendar() {
    auto& opened = *realm.record<cm::ArrayList>("calendarOpenedAt").mutable_values();
    if (opened.empty()) {
        opened.Add(clock_());
    }
    openSale(realm.world(), opened[0]);
    openEvents(realm.world(), opened[0]);
}

void Server::configure() {
    auto& config = realm.config();
    // Copies the sample whole, so the fields set below have to come after it.
    config = realm.world().sample<go::StartUpInfo>("config");
    config.set_gameurl(kHost + (':' + std::to_string(tcp.port(Link::Game))));
    config.set_chaturl(kHost + (':' + std::to_string(tcp.port(Link::Chat))));
    config.set_dlurl(baseUrl() + "/gdata");
    config.set_avatarurl(baseUrl() + "/avatars/");
    config.set_fighturl(baseUrl() + "/fights");
    // `encode` puts this version into each game frame.
    config.set_staticversion(versionOf(realm.world().data));
    config.set_langversion(versionOf(realm.world().language));
    // A saved player keeps the addresses of pictures and replays that an earlier run gave, on that run's port.
    realm.moveAddresses(kHost, baseUrl());
}

void Server::act(const std::function<void()>& action) {
    actInTurn({action});
}

void Server::actInTurn(std::initializer_list<std::function<void()>> actions) {
    // Blocks until the actions are done, which keeps the captured references valid.
    tcp.run([&] {
        for (const auto& action : actions) {
            // A test's handler may call the sandbox's controls.
            if (busy_) {
                // Runs at once, without polling or pushing: the outer call is still at work and
                // sends the pushes when it ends.
                action();
                continue;
            }
            // Takes in what clients have already sent, so that the action sees its effect.
            tcp.poll();
            catchUpWithClock();
            const Raised busy(busy_);
            action();
            // Inside the loop, so that one action's pushes leave before the next action starts.
            sendPushes();
        }
    });
}

bool Server::takeActivity() {
    // Fetched separately, because a short-circuit would leave one of the two flags set for the
    // next call.
    const bool active = tcp.takeActivity();
    return std::exchange(httpActivity, false) || active;
}

// Call this from another thread than the server's: while it waits there, no request could arrive.
bool Server::await(const std::function<bool()>& condition) {
    const auto deadline = std::chrono::steady_clock::now() + kAwaitLimit;
    for (;;) {
        bool holds = false;
        std::uint64_t seen = 0;
        act([&] {
            holds = condition();
            // Read in the same visit as the condition. A request that comes before the wait begins
            // has changed the count, so the wait ends at once.
            seen = requestCount_;
        });
        std::unique_lock lock(requestMutex_);
        if (holds || !requestArrived_.wait_until(lock, deadline, [&] { return requestCount_ != seen; })) {
            return holds;
        }
    }
}

void Server::noteTraffic(std::string what) {
    constexpr std::size_t kKept = 12;
    recentTraffic.push_back(std::move(what));
    if (recentTraffic.size() > kKept) {
        recentTraffic.pop_front();
    }
}

void Server::announceRequest() {
    const std::lock_guard lock(requestMutex_);
    ++requestCount_;
    requestArrived_.notify_all();
}

std::string Server::encode(Operation operation, const std::string& payload) {
    return TcpServer::encode({operation, payload}, static_cast<std::uint32_t>(realm.config().staticversion()));
}

std::vector<TcpServer::ConnectionId> Server::connections(Link link) const {
    std::vector<TcpServer::ConnectionId> ids;
    for (const auto& [id, peer] : peers_) {
        if (peer.link == link) {
            ids.push_back(id);
        }
    }
    return ids;
}

void Server::broadcast(Link link, const std::string& bytes) {
    for (const auto connection : connections(link)) {
        tcp.send(connection, bytes);
    }
}

void Server::releaseWithheld() {
    // Empties the list before sending. `send` ignores connections that have closed since, and ids
    // are not reused.
    for (const auto& [connection, bytes] : std::exchange(withheld_, {})) {
        tcp.send(connection, bytes);
    }
}

void Server::sendPushes(bool toEveryone) {
    const Realm::Outbox outbox = realm.takeOutbox();
    for (const auto& envelope : outbox.game) {
        noteTraffic("push " + proto::MessageIds_Name(envelope.message()));
        const std::string bytes = encode(proto::Notification, envelope.SerializeAsString());
        bool reached = false;
        for (const auto connection : connections(Link::Game)) {
            // `at` finds the peer because `send` does not close a connection, even when a write
            // fails.
            Peer& peer = peers_.at(connection);
            if (toEveryone || peer.stage == Peer::Stage::Online) {
                tcp.send(connection, bytes);
                reached = true;
            } else if (peer.stage == Peer::Stage::LoggingIn) {
                // Kept as encoded bytes, to go out right behind the reply that completes the
                // login.
                peer.deferred += bytes;
                reached = true;
            }
        }
        // Only a payment confirmation waits for a later login; other pushes that reach nobody are
        // dropped.
        if (!reached && envelope.message() == proto::ConfirmPayment) {
            realm.holdForLogin(envelope);
        }
    }
    for (const auto& message : outbox.chat) {
        noteTraffic("chat line from " + std::to_string(message.senderid()));
        cd::NewMessage_task task;
        *task.mutable_message() = message;
        cd::Notification_out envelope;
        envelope.set_message(cd::NewMessage);
        envelope.set_data(task.SerializeAsString());
        for (const auto connection : connections(Link::Chat)) {
            const Peer& peer = peers_.at(connection);
            // The sender does not get its own line back, unless `toEveryone` is set.
            if (toEveryone || (peer.stage == Peer::Stage::Online && peer.userId != message.senderid())) {
                tcp.send(connection, encode(cd::Notification, envelope.SerializeAsString()));
            }
        }
    }
}

void Server::onConnected(TcpServer::ConnectionId connection, Link link) {
    peers_.emplace(connection, Peer{link});
}

void Server::onClosed(TcpServer::ConnectionId connection) {
    peers_.erase(connection);
}

void Server::onTick() {
    catchUpWithClock();
    // Ticks are where changes get saved while the server runs.
    realm.saveIfChanged();
}

void Server::catchUpWithClock() {
    const Raised busy(busy_);
    // The time is set first, since the tick, the pushes and the echoes depend on it.
    realm.setNowMs(clock_() + timeOffsetMs);
    handlers.tick(realm);
    sendPushes();
    sendEchoes();
}

void Server::sendEchoes() {
    for (auto& [connection, peer] : peers_) {
        if (peer.link != Link::Game || peer.stage != Peer::Stage::Online || realm.nowMs() < peer.nextEchoMs) {
            continue;
        }
        // Counts from now, not from the missed moment: after a jump of an hour, one echo goes out
        // instead of twelve.
        peer.nextEchoMs = realm.nowMs() + kEchoIntervalMs;
        noteTraffic("echo");
        proto::Echo_ntfc_task echo;
        echo.set_timestamp(realm.nowMs());
        proto::Notification_out envelope;
        envelope.set_message(proto::Echo_ntfc);
        envelope.set_data(echo.SerializeAsString());
        tcp.send(connection, encode(proto::Notification, envelope.SerializeAsString()));
    }
}

void Server::onFrame(TcpServer::ConnectionId connection, const Frame& frame) {
    catchUpWithClock();
    const Raised busy(busy_);
    if (keepsRequests_) {
        frames.push_back(frame);
    }
    ++framesEver;
    // Announced before it is answered, yet a waiter tests its condition afterwards, as the test
    // has to wait for this thread.
    announceRequest();

    const auto request = newRequest(frame.operation);
    if (!request) {
        std::cerr << "sandbox: message id " << frame.operation.id << " is not a request\n";
        return;
    }
    noteTraffic("request " + request->GetTypeName());
    const Fault fault = takeFault(frame.operation);
    // The partial parse accepts missing required fields, and `IsInitialized` then finds them. A
    // malformed request gets INCORRECTDATA whatever the fault says.
    const bool wellFormed = request->ParsePartialFromString(frame.payload) && request->IsInitialized();
    // A corrupt or withheld reply whose code is OK still runs the handler, so the realm changes
    // although the client gets no usable answer.
    const auto reply = answer(*request, wellFormed ? fault.code : cm::INCORRECTDATA);
    std::string bytes =
        encode(frame.operation, fault.kind == Fault::Kind::Corrupt ? kUnparsable : reply->SerializeAsString());

    // The handler may have dropped the connection.
    if (const auto peer = peers_.find(connection); peer != peers_.end() && codeOf(*reply) == cm::OK) {
        followLogin(peer->second, frame.operation, *request);
        if (peer->second.stage == Peer::Stage::Online) {
            // Appended to the reply, so the client reads the answer first and then the deferred
            // pushes. If the reply is withheld, they wait with it.
            bytes += std::exchange(peer->second.deferred, {});
        }
    }
    if (fault.kind == Fault::Kind::Withhold) {
        withheld_.emplace_back(connection, std::move(bytes));
    } else {
        tcp.send(connection, bytes);
    }
    // Comes after the reply. Pushes caused by a login find the peer in LoggingIn and are deferred.
    sendPushes();
}

Server::Fault Server::takeFault(Operation operation) {
    // Faults queue per operation, and each request uses up one.
    auto& waiting = faults[operation];
    if (waiting.empty()) {
        return {};
    }
    const Fault fault = waiting.front();
    waiting.pop_front();
    return fault;
}

std::unique_ptr<Message> Server::answer(const Message& request, cm::ErrorCodes code) {
    auto reply = newReply(request, code);
    if (code == cm::OK) {
        try {
            handlers.handle(realm, request, *reply);
        } catch (const Refusal& refusal) {
            // A new reply drops whatever the handler had filled in before it refused.
            reply = newReply(request, refusal.code);
        }
    }
    fillRequired(*reply);
    stampUpdates(*reply, realm.nowMs());
    return reply;
}

void Server::followLogin(Peer& peer, Operation operation, const Message& request) {
    if (operation == proto::Login) {
        // Also applies to a peer that was online: it starts over, loses old deferred pushes and
        // gets the held ones first.
        peer.stage = Peer::Stage::LoggingIn;
        peer.deferred.clear();
        for (const proto::Notification_out& held : realm.takeHeldForLogin()) {
            peer.deferred += encode(proto::Notification, held.SerializeAsString());
        }
    } else if (operation == proto::GetABTests && peer.stage == Peer::Stage::LoggingIn) {
        peer.stage = Peer::Stage::Online;
        peer.nextEchoMs = realm.nowMs() + kEchoIntervalMs;
    } else if (operation == cd::Login) {
        // The chat needs no second step, so its login leads straight to Online.
        peer.stage = Peer::Stage::Online;
        peer.userId = static_cast<const cd::Login_in&>(request).userid();
    }
}

HttpReply Server::onHttp(const HttpRequest& request) {
    HttpReply reply;
    // Runs on a web worker, and `act` blocks until `reply` is filled. A stall is waited out later
    // on that worker, so it does not hold up this thread.
    act([&] {
        if (keepsRequests_) {
            httpRequests.push_back(request);
        }
        httpActivity = true;
        noteTraffic("http " + request.path);
        announceRequest();
        reply = handlers.serve(realm, request);
    });
    return reply;
}

}  // namespace sandbox
