#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <future>
#include <memory>
#include <string>
#include <vector>

#include "sandbox/Handlers.h"

namespace sandbox {

/// Milliseconds since 1970. It is called on the server's thread.
using Clock = std::function<std::int64_t()>;

std::int64_t systemTimeMs();

/// A clock that stands still, so that only `Sandbox::advance` moves the time.
inline Clock stoppedAt(std::int64_t timeMs) {
    return [timeMs] { return timeMs; };
}

class Server;

struct Options {
    World world = World();
    Clock clock = systemTimeMs;
    std::filesystem::path saveFile = {};  ///< Empty: every sandbox starts with the sample player.
    int httpPort = 0;                     ///< 0: any free port.
    bool keepsRequests = true;            ///< Whether `received` and `httpRequests` remember anything.
    /// Whether the sale and the events run around the player's first start, as they do for a player of `./play`; a
    /// restart goes on with the same times. Otherwise they keep the world's times, and tests open them themselves.
    bool opensCalendar = false;
};

/// The game, chat and HTTP servers on the loopback address, listening from construction to destruction.
/// Every call may be made from any thread and has taken effect when it returns.
class Sandbox {
public:
    explicit Sandbox(Options options = {});
    ~Sandbox();

    std::string baseUrl() const;  ///< "http://127.0.0.1:PORT"
    std::string configUrl() const;
    int port(Link link) const;

    /// Runs `action(Realm&)` on the server's thread and returns a copy of its result.
    template <class Action>
    auto with(Action action) {
        std::packaged_task<std::decay_t<std::invoke_result_t<Action, Realm&>>(Realm&)> task(std::move(action));
        run([&](Realm& realm, Handlers&) { task(realm); });
        return task.get_future().get();
    }

    /// See `Handlers::on` and `Handlers::onHttp`.
    template <class Handler>
    void on(Handler handler) {
        run([&](Realm&, Handlers& handlers) { handlers.on(std::move(handler)); });
    }
    void onHttp(const std::string& pattern, Handlers::Http handler);
    void onHttp(const std::string& pattern, HttpReply reply);

    /// Moves the server's time ahead of its clock and does what has fallen due.
    void advance(std::chrono::milliseconds time);

    /// Answers all that has reached the sockets and does what has fallen due.
    /// Returns whether there was any traffic since the last call: step the client until there is none.
    bool settle();
    /// `advance`, then `settle`, in one visit to the server's thread.
    bool advanceAndSettle(std::chrono::milliseconds time);
    /// The last requests and pushes, oldest first, one a line.
    std::string recentTraffic();

    /// Pushes at once, logged in or not.
    void push(proto::MessageIds id, const Message& payload);
    void push(proto::MessageIds id, const Message& payload, const proto::Update& update);
    void pushChat(const cd::ChatMessage& message);
    void sendFrame(Operation operation, const std::string& payload);
    void sendBytes(Link link, const std::string& bytes);

    // Each of these three applies to one request of the operation; several are used up in order.
    void refuse(Operation operation, cm::ErrorCodes code);  ///< The handler does not run.
    void corrupt(Operation operation);                      ///< A sound frame whose payload does not parse.
    void withhold(Operation operation);                     ///< The handler runs; its reply waits for `release`.

    /// Sends the withheld replies and lets the stalled HTTP replies go.
    void release();

    /// Stops all output of a link until `resume`, except for what `trickle` lets through.
    void hold(Link link = Link::Game);
    /// Sends up to `count` held bytes and returns how many are still held.
    std::size_t trickle(std::size_t count, Link link = Link::Game);
    void resume(Link link = Link::Game);

    /// Closes the link's connections. New ones are still accepted.
    void drop(Link link = Link::Game);
    int connectionCount(Link link = Link::Game);

    std::vector<Frame> received(Link link = Link::Game);
    std::vector<int> receivedIds(Link link = Link::Game);
    std::vector<HttpRequest> httpRequests();
    void forgetRequests();
    /// How many requests the game's and the chat's links have brought since the start, forgotten ones included.
    size_t requestsEver();

    /// The requests of one type, oldest first.
    template <class In>
    std::vector<In> received() {
        const Operation operation = operationOf(*In::descriptor());
        std::vector<In> requests;
        for (const Frame& frame : received(operation.link)) {
            if (frame.operation == operation) {
                requests.emplace_back().ParsePartialFromString(frame.payload);
            }
        }
        return requests;
    }

    /// For clients that send from a thread of their own: blocks until `count` such requests have been received.
    /// False when they have not come within a generous time.
    bool await(Operation operation, int count = 1);
    bool awaitHttp(const std::string& pattern, int count = 1);

private:
    void run(const std::function<void(Realm&, Handlers&)>& action);

    std::unique_ptr<Server> server_;
};

}  // namespace sandbox
