#pragma once

#include <functional>
#include <map>
#include <regex>
#include <string>
#include <utility>
#include <vector>

#include "sandbox/Realm.h"
#include "sandbox/Replies.h"

namespace sandbox {

/// The rules of the sandbox. All of them run on its one server thread, so they need no locks.
class Handlers {
public:
    using Request = std::function<void(Realm&, const Message& request, Message& reply)>;
    using Tick = std::function<void(Realm&)>;
    using Http = std::function<HttpReply(Realm&, const HttpRequest&)>;
    /// Sees the state after a request, which is null after the ticks.
    using Watch = std::function<void(Realm&, const Message* request)>;
    /// Adds to the reply of a request that was not refused.
    using Amend = std::function<void(Realm&, Message& reply)>;

    /// Sets or replaces the handler of a game or chat request: `void(Realm&, const X_in&, X_out&)`.
    /// The reply arrives with code OK and the echoed request; required fields left unset are filled afterwards.
    template <class Handler>
    void on(Handler handler) {
        onTyped(std::function(std::move(handler)));
    }

    /// Adds a rule that runs whenever time has passed, and before every request.
    /// It compares the saved state with the clock, so what falls due while the sandbox is down still happens.
    void onTick(Tick tick);

    /// Adds a rule that looks at the player's state after every request that was not refused, and after the
    /// ticks. What follows the whole state, not one feature's requests, belongs here.
    void onSettled(Watch watch);

    /// Adds a rule that may add to the reply of every request that was not refused, before the `onSettled` rules
    /// look at the state.
    void onAnswered(Amend amend);

    /// Adds a route for the paths that match the whole regular expression. The newest match wins.
    void onHttp(const std::string& pattern, Http handler);

    void handle(Realm& realm, const Message& request, Message& reply) const;
    void tick(Realm& realm) const;
    HttpReply serve(Realm& realm, const HttpRequest& request) const;

private:
    template <class In, class Out>
    void onTyped(std::function<void(Realm&, const In&, Out&)> handler) {
        requests_[operationOf(*In::descriptor())] = [handler](Realm& realm, const Message& request, Message& reply) {
            handler(realm, dynamic_cast<const In&>(request), dynamic_cast<Out&>(reply));
        };
    }

    std::map<Operation, Request> requests_;
    std::vector<Tick> ticks_;
    std::vector<Watch> watches_;
    std::vector<Amend> amends_;
    std::vector<std::pair<std::regex, Http>> routes_;
};

}  // namespace sandbox
