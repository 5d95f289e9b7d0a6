/*
 * Drives a `ChatServer` from the scheduler's updates and tells listeners about its state as text.
 * Each update runs down the retry wait, acts on the current state by connecting or logging in,
 * then reports the state if it or its failure count changed. One wait timer serves both connecting
 * and logging in.
 */
#include "logic/net/chat/ChatServerMonitor.h"

#include "engine/base/Scheduler.h"
#include "logic/core/StringUtils.h"

namespace {

constexpr int kMaxTries = 10;
constexpr float kRetrySeconds = 10;

// A disconnected chat shows its countdown only while a wait runs: a count of 0 and 7.6 seconds
// give "disconnected ( 0/10 ) wait 8".
std::string stateText(ChatServer::State state, int count, float waitSeconds) {
    switch (state) {
    case ChatServer::DISCONNECTED:
        return waitSeconds > 0 ? stringFormat("disconnected ( %d/%d ) wait %.0f", count, kMaxTries, waitSeconds)
                               : "ChatServer: disconnected";
    case ChatServer::CONNECTING:
        return stringFormat("ChatServer: connecting (%d/%d)", count, kMaxTries);
    case ChatServer::CONNECTED:
        return "ChatServer: connected";
    case ChatServer::LOGGING_IN:
        return stringFormat("ChatServer: logining (%d/%d)", count, kMaxTries);
    case ChatServer::ONLINE:
        return "ChatServer: online";
    case ChatServer::LOGIN_REFUSED:
        return "ChatServer: logout";
    }
    return {};
}

}  // namespace

void ChatServerMonitor::activate(ChatServer* server) {
    // A second call changes nothing, not even the server, until `disactivate` has run.
    if (std::exchange(active_, true)) {
        return;
    }
    server_ = server;
    server_->resetConnectFailures();
    server_->resetLoginFailures();
    engine::Scheduler::instance().scheduleUpdate(this);
    server_->start();
}

void ChatServerMonitor::disactivate() {
    if (!std::exchange(active_, false)) {
        return;
    }
    // Joins the server's threads, so this can block until they end.
    server_->stop();
    engine::Scheduler::instance().unscheduleAll(this);
    reportedState_ = ChatServer::DISCONNECTED;
    updateState();
    reportedCount_ = 0;
    waitSeconds_ = 0;
}

void ChatServerMonitor::update(float seconds) {
    if (waitSeconds_ > 0) {
        waitSeconds_ -= seconds;
    }
    actOnState();
    const ChatServer::State state = server_->getState();
    changeState(state, state == ChatServer::CONNECTING   ? server_->getConnectFailures()
                       : state == ChatServer::LOGGING_IN ? server_->getLoginFailures()
                                                         : 0);
}

void ChatServerMonitor::actOnState() {
    const ChatServer::State state = server_->getState();
    // Logs in without a wait. `login` moves the state on to `LOGGING_IN`, so the next update does
    // not repeat it.
    if (state == ChatServer::CONNECTED) {
        server_->resetLoginFailures();
        server_->login();
    } else if (state == ChatServer::LOGIN_REFUSED && server_->getLoginFailures() < kMaxTries && waitSeconds_ <= 0) {
        server_->login();
        // The timer may still be running from `connect`: if a login is refused 2 seconds after
        // connecting, the next one goes out about 8 seconds later.
        waitSeconds_ = kRetrySeconds;
    } else if (state == ChatServer::DISCONNECTED && server_->getConnectFailures() < kMaxTries) {
        if (waitSeconds_ <= 0) {
            server_->connect();
            waitSeconds_ = kRetrySeconds;
        } else {
            // State and count stay the same during the wait, so `changeState` would report
            // nothing; this keeps the countdown moving for listeners.
            updateState();
        }
    }
}

void ChatServerMonitor::changeState(ChatServer::State state, int count) {
    if (state != reportedState_ || count != reportedCount_) {
        reportedState_ = state;
        reportedCount_ = count;
        updateState();
    }
}

void ChatServerMonitor::updateState() {
    onChatServerStateChange(stateText(reportedState_, reportedCount_, waitSeconds_).c_str());
}

void ChatServerMonitor::onChatServerStateChange(const char* text) {
    listeners_.notify(&ChatServerStateListenerI::onChatServerStateChange, text);
}
