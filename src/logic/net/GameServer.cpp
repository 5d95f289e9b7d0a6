/*
 * Numbers and queues requests, writes them one at a time, matches replies to the requests still
 * owed, and turns the transceiver's signals into a connection state. A request goes from
 * pushMessage through sendLoop to the transceiver, while login bypasses the queue. A frame goes
 * from receiveFrame through receiveData into a second queue, which getMessage empties. Requests
 * written but unanswered stay in a list, oldest first, from which checkTimeout measures the waits.
 * Frames are dropped unless start has been called and the connection is up.
 */
#include "logic/net/GameServer.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "command.pb.h"
#include "game.pb.h"

#include "engine/base/Clock.h"
#include "engine/base/Scheduler.h"
#include "engine/input/PlayerInput.h"
#include "logic/core/Logger.h"
#include "logic/model/Client.h"
#include "logic/model/game/ExternalService.h"
#include "logic/model/game/Game.h"
#include "logic/model/game/Model.h"
#include "logic/model/game/PreferencesModel.h"
#include "logic/net/GameServerTransceiver.h"
#include "logic/net/MessageRecognizer.h"
#include "logic/net/Messages.h"
#include "logic/net/Server.h"
#include "logic/net/StatCollector.h"
#include "logic/platform/ApplicationMetrics.h"
#include "logic/platform/Settings.h"

namespace {

// One request per interval means that 25 queued requests need about 2.5 seconds to leave.
constexpr float kSendInterval = 0.1f;
constexpr int64_t kSlowRequestMs = 1000;
constexpr int64_t kRequestTimeoutMs = 40'000;

proto::Login_in makeLoginRequest(int64_t requestNumber) {
    const Client* client = Client::sharedInstance();
    proto::Login_in request;
    request.set_login(client->getLogin());
    request.set_password(client->getPassword());
    request.set_deviceid(client->getUuid());
    request.set_nickname(client->getNickname());
    request.set_isolang(client->getSettings()->getLanguage());
    request.set_advid(0);
    request.set_platform(static_cast<pb::user::PLATFORM>(ApplicationMetrics::getPlatform()));
    // atoi gives 0 for a build text that does not begin with a number.
    request.set_clientversion(std::atoi(ApplicationMetrics::getBuild().c_str()));
    request.set_reqnum(requestNumber);
    request.set_tz(ApplicationMetrics::getTimeZoneInMin());
    request.set_consent_acquired(Game::getModel()->getPreferencesModel()->isIsPrivacyPolicyAccepted());
    return request;
}

}  // namespace

GameServer* GameServer::sharedInstance() {
    // Built by the first call, around the transceiver that the server has at that moment; later
    // calls do not look it up again. The attribute keeps it from being destroyed at exit.
    [[clang::no_destroy]] static const auto instance =
        engine::makeRef<GameServer>(Game::getExternalService()->getServer()->getTransceiver());
    return instance;
}

GameServer::GameServer(std::shared_ptr<GameServerTransceiver> transceiver)
    : transceiver_(std::move(transceiver)), statCollector_(std::make_shared<StatCollector>()) {
    transceiver_->connectionEstablished.connect(this, &GameServer::handleConnectionEstablished);
    transceiver_->connectionBroken.connect(this, &GameServer::handleConnectionBroken);
    // A newer static version is announced just as a lost connection is, with DISCONNECTED.
    transceiver_->deprecatedStaticVersion.connect(this, &GameServer::handleConnectionBroken);
    transceiver_->dataReceived.connect(this, &GameServer::receiveFrame);
}

std::mutex& GameServer::routerMutex() {
    static std::mutex mutex;
    return mutex;
}

void GameServer::connect() {
    // Set before the blocking attempt, so that the state announced by its outcome is not
    // overwritten afterwards. Until then isAccepting refuses messages.
    serverState_ = CONNECTING;
    transceiver_->establishConnection(url_, port_);
}

void GameServer::disconnect() {
    transceiver_->brokeConnection();
}

void GameServer::start() {
    // A second start while running schedules nothing, so there is one loop to unschedule in stop.
    if (!std::exchange(started_, true)) {
        engine::Scheduler::instance().schedule(this, &GameServer::sendLoop, kSendInterval);
    }
}

void GameServer::stop() {
    // Cleared first, so that whatever arrives while the connection closes is no longer accepted.
    // The reset comes last and empties what was queued until then.
    started_ = false;
    engine::Scheduler::instance().unschedule(this, &GameServer::sendLoop);
    disconnect();
    reset();
}

void GameServer::reset() {
    const std::lock_guard lock(routerMutex());
    sendQueue_.clear();
    waitingTimeMs_ = 0;
    playerWaitingMs_ = -1;
    waitingRequests_.clear();
    receivedMessages_.clear();
}

void GameServer::login() {
    if (!transceiver_->isConnected()) {
        return;
    }
    lastLoginCode_ = cm::OK;
    // The login takes its number from the same counter as queued requests, so the lock is needed,
    // but only for the counter and not for the write.
    std::unique_lock lock(routerMutex());
    const int64_t number = requestCounter_++;
    lock.unlock();

    const proto::Login_in request = makeLoginRequest(number);
    if (net::isAdvancedLoggingEnabled()) {
        LOG_DEBUG("Send message to server (Login):\n %s", net::loggedText(request).c_str());
    } else if (!ApplicationMetrics::isDebugMode()) {
        LOG_INFO("Game server login (id = %s)", request.login().c_str());
    }
    if (!transceiver_->sendRequest(request, proto::Login)) {
        return;
    }
    // sendRequest reports only whether the message could be serialized, so a write that cost the
    // connection shows up here.
    if (!transceiver_->isConnected()) {
        // The state stays DISCONNECTED, so that the monitor restarts now and not after the request timeout.
        std::perror("send");
        return;
    }
    // The login is owed a reply like other requests, but not as one the player asked for, so it
    // does not count towards isPlayerWaiting. LOGGING_IN also halts sendLoop until the reply
    // changes the state.
    addWaiting(number, false);
    announce(LOGGING_IN);
}

int64_t GameServer::pushMessage(rttiMsg envelope, bool /*flag*/) {
    // The caller already holds the router mutex, and locking it again here would deadlock. The
    // first number is 100, the next 101.
    const int64_t number = requestCounter_++;
    envelope.requestNumber = number;
    envelope.asked = engine::PlayerInput::isBeingHandled();
    // Comes after the number is set in the envelope, since the recognizer receives the envelope
    // and nothing else.
    MessageRecognizer::setRequiredNumberMessage(envelope);
    sendQueue_.push_back(std::move(envelope));
    statCollector_->startCollect(number, getEmulationDelayTime());
    return number;
}

void GameServer::sendLoop() {
    // Requests stay queued in the other states, for example between the login and its reply, and
    // go out once one of these three is reached.
    if (serverState_ != CONNECTED && serverState_ != ONLINE && serverState_ != LOGIN_REFUSED) {
        return;
    }
    std::unique_lock lock(routerMutex());
    if (sendQueue_.empty()) {
        return;
    }
    // Taken out under the lock and written after its release, so that a slow write does not hold
    // up those who queue requests. A request that cannot be serialized is gone from the queue and
    // is owed no reply.
    const rttiMsg envelope = std::move(sendQueue_.front());
    sendQueue_.pop_front();
    lock.unlock();

    if (envelope.message && transceiver_->sendRequest(*envelope.message, envelope.id) && !envelope.predicted) {
        addWaiting(envelope.requestNumber, envelope.asked);
    }
}

GameServer::rttiMsg GameServer::getMessage() {
    // A message that the collector still holds back also holds back those behind it, which keeps
    // the order of arrival.
    if (receivedMessages_.empty() || !statCollector_->checkDelay(receivedMessages_.front().requestNumber)) {
        return {};
    }
    rttiMsg envelope = std::move(receivedMessages_.front());
    receivedMessages_.pop_front();
    statCollector_->finishCollect(envelope.requestNumber);
    return envelope;
}

bool GameServer::hasQueuedMessages() const {
    const std::lock_guard lock(routerMutex());
    return !sendQueue_.empty() || !receivedMessages_.empty();
}

int64_t GameServer::nextRequestNumber() const {
    const std::lock_guard lock(routerMutex());
    return requestCounter_;
}

void GameServer::receiveFrame(const net::Bytes& payload, uint32_t id) {
    rttiMsg envelope;
    envelope.id = static_cast<int32_t>(id);
    MessageRecognizer::parseMessage(envelope, payload.data(), static_cast<int>(payload.size()));
    if (!envelope.message) {
        // Left unread, a reply would keep its request owed, and every touch blocked, until the request timeout.
        // A notification owes nothing, and an id of no reply is no answer to anything of ours.
        if (isAccepting() && envelope.id != proto::Notification && MessageRecognizer::knowsReply(envelope.id)) {
            LOG_WARNING("Unreadable reply (%s): connection will be closed", net::gameMessageName(envelope.id));
            disconnect();
        }
        return;
    }
    // A notification is queued twice: first the outer envelope, then a copy with the inner id and
    // the inner message. The outer one is passed as a copy because it is still read below.
    receiveData(envelope);

    if (const auto* notification = envelope.as<proto::Notification_out>()) {
        rttiMsg inner = envelope;
        inner.id = notification->message();
        const std::string& data = notification->data();
        MessageRecognizer::parseNotification(inner, data.data(), static_cast<int>(data.size()));
        receiveData(std::move(inner));
    }
}

void GameServer::receiveData(rttiMsg envelope) {
    if (!isAccepting()) {
        return;
    }
    if (receivedMessages_.size() >= kMaxReceivedMessages) {
        LOG_WARNING("%zu messages are waiting: connection will be closed", receivedMessages_.size());
        // The backlog is dropped along with the connection; a message that finds 4095 waiting is
        // still queued.
        receivedMessages_.clear();
        disconnect();
        return;
    }
    // Notifications carry 0 and envelopes without a number carry -1, so neither settles a request.
    if (envelope.message && envelope.requestNumber > 0) {
        removeWaiting(envelope.requestNumber);
    }
    if (const auto* reply = envelope.as<proto::Login_out>()) {
        lastLoginCode_ = reply->code();
        if (lastLoginCode_ == cm::OK) {
            // Set without a signal, because the models are not filled yet; sendLoop may write
            // again from here on. A refusal is announced at once.
            serverState_ = ONLINE;
        } else {
            announce(LOGIN_REFUSED);
        }
    }
    receivedMessages_.push_back(std::move(envelope));
}

void GameServer::addWaiting(int64_t requestNumber, bool asked) {
    waitingRequests_.push_back({requestNumber, engine::Clock::nowMs(), asked});
}

// A reply also settles every older request, and one that nothing waits for settles them all.
void GameServer::removeWaiting(int64_t requestNumber) {
    // With 100, 101 and 102 waiting, a reply to 101 leaves only 102, and a reply to 100 leaves 101
    // and 102.
    const auto answered = std::ranges::find(waitingRequests_, requestNumber, &WaitingRequest::requestNumber);
    waitingRequests_.erase(waitingRequests_.begin(), answered == waitingRequests_.end() ? answered : answered + 1);
    if (waitingRequests_.empty()) {
        waitingTimeMs_ = -1;
    }
    // Mends a tap lost to the waiting layer in the tick after its reply: the touches are the player's with the reply.
    if (playerWaitingMs_ > 0 && std::ranges::none_of(waitingRequests_, &WaitingRequest::asked)) {
        // Reset before the signal, so that a slot asking isPlayerWaiting already hears no. The
        // wait is above 0 only if checkTimeout has measured it, so a reply that comes before such
        // a check emits nothing.
        playerWaitingMs_ = -1;
        playerAnswered.emit();
    }
}

void GameServer::checkTimeout() {
    const int64_t now = engine::Clock::nowMs();
    // Requests are appended as they are written, so the front one has waited longest. An empty
    // list gives -1, which isProcess and isSlower both read as not waiting.
    waitingTimeMs_ = waitingRequests_.empty() ? -1 : now - waitingRequests_.front().sentAtMs;
    const auto asked = std::ranges::find_if(waitingRequests_, &WaitingRequest::asked);
    playerWaitingMs_ = asked == waitingRequests_.end() ? -1 : now - asked->sentAtMs;
    // At exactly 40,000 ms nothing happens yet; at 40,001 the timeout is announced.
    if (waitingTimeMs_ > kRequestTimeoutMs) {
        LOG_FATAL("Game server timeout (%lld sec)", static_cast<long long>(waitingTimeMs_ / 1000));
        announce(REQUEST_TIMEOUT);
    }
}

bool GameServer::isAccepting() const {
    // REQUEST_TIMEOUT still accepts messages, although sendLoop writes nothing in that state.
    return started_ && serverState_ != DISCONNECTED && serverState_ != CONNECTING;
}

bool GameServer::isSlower() const {
    return waitingTimeMs_ > kSlowRequestMs;
}

bool GameServer::isPlayerWaitingLong() const {
    return playerWaitingMs_ > kSlowRequestMs;
}

void GameServer::handleConnectionEstablished() {
    announce(CONNECTED);
}

void GameServer::handleConnectionBroken() {
    announce(DISCONNECTED);
}

void GameServer::announce(ServerState state) {
    // Stored before the signal, so that a slot reading getServerState sees the new state.
    serverState_ = state;
    stateChanged.emit(state);
}
