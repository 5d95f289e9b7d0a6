/*
 * Passes the calls of a test or tool on to the server, which does the work on a thread of its own.
 * Nearly every method wraps its work in a lambda for `act` or `actInTurn` and brings results back
 * through locals captured by reference, which relies on these calls returning only when the lambda
 * has run. Faults, output limits and the time offset are server state that stays in force for
 * later requests. The lists of received requests are shared too: the queries copy them, the
 * waiting calls count in them, and `forgetRequests` empties them.
 */
#include "sandbox/Sandbox.h"

#include <algorithm>
#include <utility>

#include "sandbox/detail/Server.h"

namespace sandbox {

using FaultKind = Server::Fault::Kind;

std::int64_t systemTimeMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

Sandbox::Sandbox(Options options) : server_(std::make_unique<Server>(std::move(options))) {}

// Defined here because the header only declares `Server`, and deleting it through the `unique_ptr`
// needs the complete type.
Sandbox::~Sandbox() = default;

std::string Sandbox::baseUrl() const {
    return server_->baseUrl();
}

std::string Sandbox::configUrl() const {
    return baseUrl() + "/gdata/local.cfg";
}

int Sandbox::port(Link link) const {
    // Read on the calling thread, without an action, so it counts on the port staying the same
    // while the server runs.
    return server_->tcp.port(link);
}

// The templates `with` and `on` in the header go through this, which spares them the definition of
// `Server`.
void Sandbox::run(const std::function<void(Realm&, Handlers&)>& action) {
    server_->act([&] { action(server_->realm, server_->handlers); });
}

void Sandbox::onHttp(const std::string& pattern, Handlers::Http handler) {
    server_->act([&] { server_->handlers.onHttp(pattern, std::move(handler)); });
}

void Sandbox::onHttp(const std::string& pattern, HttpReply reply) {
    // The handler keeps its own reply and returns a copy each time, so it can answer any number of
    // requests.
    onHttp(pattern, [reply = std::move(reply)](Realm&, const HttpRequest&) { return reply; });
}

// The first action has caught up with the old time before it adds to the offset. The empty second
// one is there to catch up with the new time, so that what fell due is done before the call
// returns.
void Sandbox::advance(std::chrono::milliseconds time) {
    // Every action begins by catching up with the clock.
    server_->actInTurn({[&] { server_->timeOffsetMs += time.count(); }, [] {}});
}

bool Sandbox::settle() {
    bool active = false;
    server_->act([&] { active = server_->takeActivity(); });
    return active;
}

bool Sandbox::advanceAndSettle(std::chrono::milliseconds time) {
    bool active = false;
    // The first two steps are those of `advance`; activity is asked for last, after the catch-up
    // with the new time.
    server_->actInTurn(
        {[&] { server_->timeOffsetMs += time.count(); }, [] {}, [&] { active = server_->takeActivity(); }});
    return active;
}

std::string Sandbox::recentTraffic() {
    std::string lines;
    server_->act([&] {
        for (const std::string& line : server_->recentTraffic) {
            lines += line + "\n";
        }
    });
    return lines;
}

void Sandbox::push(proto::MessageIds id, const Message& payload) {
    server_->act([&] {
        server_->realm.push(id, payload);
        server_->sendPushes(true);
    });
}

void Sandbox::push(proto::MessageIds id, const Message& payload, const proto::Update& update) {
    server_->act([&] {
        server_->realm.push(id, payload, update);
        server_->sendPushes(true);
    });
}

void Sandbox::pushChat(const cd::ChatMessage& message) {
    server_->act([&] {
        server_->realm.pushChat(message);
        server_->sendPushes(true);
    });
}

// The payload is framed as it is, without being parsed, and does not pass through the realm.
void Sandbox::sendFrame(Operation operation, const std::string& payload) {
    server_->act([&] { server_->broadcast(operation.link, server_->encode(operation, payload)); });
}

void Sandbox::sendBytes(Link link, const std::string& bytes) {
    server_->act([&] { server_->broadcast(link, bytes); });
}

// Faults queue up per operation: after `refuse` and then `corrupt` for the same one, its first
// request is refused and its second gets the corrupt reply.
void Sandbox::refuse(Operation operation, cm::ErrorCodes code) {
    server_->act([&] { server_->faults[operation].push_back({FaultKind::Refuse, code}); });
}

void Sandbox::corrupt(Operation operation) {
    server_->act([&] { server_->faults[operation].push_back({FaultKind::Corrupt}); });
}

void Sandbox::withhold(Operation operation) {
    server_->act([&] { server_->faults[operation].push_back({FaultKind::Withhold}); });
}

void Sandbox::release() {
    server_->act([&] { server_->releaseWithheld(); });
    // Runs on the calling thread once the action above is over, not as a part of it.
    server_->http.releaseStalled();
}

void Sandbox::hold(Link link) {
    server_->act([&] { server_->tcp.setAllowance(link, 0); });
}

std::size_t Sandbox::trickle(std::size_t count, Link link) {
    std::size_t held = 0;
    server_->act([&] {
        // The bytes have to leave during the first call, since the second shuts the output again.
        // With 100 bytes held on a single connection, a count of 30 leaves 70. The link ends up
        // held even if `hold` was not called before.
        server_->tcp.setAllowance(link, count);
        server_->tcp.setAllowance(link, 0);
        held = server_->tcp.unsentBytes(link);
    });
    return held;
}

void Sandbox::resume(Link link) {
    server_->act([&] { server_->tcp.setAllowance(link, std::nullopt); });
}

void Sandbox::drop(Link link) {
    server_->act([&] {
        for (const auto connection : server_->connections(link)) {
            server_->tcp.close(connection);
        }
    });
}

int Sandbox::connectionCount(Link link) {
    return with([&](Realm&) { return static_cast<int>(server_->connections(link).size()); });
}

std::vector<Frame> Sandbox::received(Link link) {
    // The list holds the frames of both links; it is copied on the server's thread and filtered on
    // the caller's.
    auto frames = with([&](Realm&) { return server_->frames; });
    std::erase_if(frames, [&](const Frame& frame) { return frame.operation.link != link; });
    return frames;
}

std::vector<int> Sandbox::receivedIds(Link link) {
    std::vector<int> ids;
    for (const Frame& frame : received(link)) {
        ids.push_back(frame.operation.id);
    }
    return ids;
}

std::vector<HttpRequest> Sandbox::httpRequests() {
    return with([&](Realm&) { return server_->httpRequests; });
}

size_t Sandbox::requestsEver() {
    size_t count = 0;
    server_->act([&] { count = server_->framesEver; });
    return count;
}

// Calls to `await` and `awaitHttp` count from zero again after this, while `framesEver` keeps its
// value.
void Sandbox::forgetRequests() {
    server_->act([&] {
        server_->frames.clear();
        server_->httpRequests.clear();
    });
}

bool Sandbox::await(Operation operation, int count) {
    // Requests received before the call count too: with two in the list, a count of 3 waits for
    // one more.
    return server_->await([&] { return std::ranges::count(server_->frames, operation, &Frame::operation) >= count; });
}

bool Sandbox::awaitHttp(const std::string& pattern, int count) {
    const auto matches = [path = std::regex(pattern)](const HttpRequest& request) {
        // The pattern must match the whole path, without the query: `/a` does not match `/a/b`.
        return std::regex_match(request.path, path);
    };
    return server_->await([&] { return std::ranges::count_if(server_->httpRequests, matches) >= count; });
}

}  // namespace sandbox
