/*
 * Stores the rules that features register and runs them for requests, passing time and HTTP calls.
 * A request goes to its handler, then through the amending rules, and last to the watching ones,
 * which therefore see the finished state.
 */
#include "sandbox/Handlers.h"

namespace sandbox {

void Handlers::onTick(Tick tick) {
    ticks_.push_back(std::move(tick));
}

void Handlers::onSettled(Watch watch) {
    watches_.push_back(std::move(watch));
}

void Handlers::onAnswered(Amend amend) {
    amends_.push_back(std::move(amend));
}

void Handlers::onHttp(const std::string& pattern, Http handler) {
    // Goes in at the front, since `serve` takes the first match and the newest route must win.
    routes_.emplace(routes_.begin(), std::regex(pattern), std::move(handler));
}

void Handlers::handle(Realm& realm, const Message& request, Message& reply) const {
    // A `Refusal` thrown by the handler leaves this method at once, so neither amends nor watches
    // run.
    if (const auto found = requests_.find(operationOf(*request.GetDescriptor())); found != requests_.end()) {
        // A copy, because a handler may replace itself.
        Request(found->second)(realm, request, reply);
    }
    for (const auto& amend : amends_) {
        amend(realm, reply);
    }
    for (const auto& watch : watches_) {
        watch(realm, &request);
    }
}

void Handlers::tick(Realm& realm) const {
    for (const auto& tick : ticks_) {
        tick(realm);
    }
    for (const auto& watch : watches_) {
        watch(realm, nullptr);
    }
}

HttpReply Handlers::serve(Realm& realm, const HttpRequest& request) const {
    for (const auto& [pattern, handler] : routes_) {
        if (std::regex_match(request.path, pattern)) {
            return Http(handler)(realm, request);
        }
    }
    return {.status = 404};
}

}  // namespace sandbox
