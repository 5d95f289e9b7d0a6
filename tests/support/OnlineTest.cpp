/*
 * Keeps a sandbox server in step with the client's manual clock and points the client's shared
 * instances at it. Configuration, static data and address are set before the monitor is activated,
 * and catchUp then moves the server on after each frame of the fixture. Whatever it finds moving
 * is gathered in busy_ until wasBusy takes it.
 */
#include "support/OnlineTest.h"

#include "engine/base/Clock.h"
#include "logic/model/Client.h"
#include "logic/net/ServerMonitor.h"
#include "logic/net/chat/ChatServerMonitor.h"
#include "logic/rules/StaticData.h"

namespace {

constexpr char kHost[] = "127.0.0.1";

}  // namespace

SandboxLink::SandboxLink(int64_t startTimeMs)
    : server_({.clock = sandbox::stoppedAt(startTimeMs)}), serverTimeMs_(startTimeMs) {
    // Counts announcements instead of keeping a flag, so that a login after a restart still shows
    // as a rise.
    GameServer::sharedInstance()->stateChanged.connect(
        this, [this](GameServer::ServerState state) { onlineCount_ += state == GameServer::ONLINE; });
}

SandboxLink::~SandboxLink() {
    // The game server is shared beyond this link, and the connected lambda holds this.
    GameServer::sharedInstance()->stateChanged.disconnectAll(this);
    Router::sharedInstance()->getServerMonitor()->disactivate();
    Router::sharedInstance()->getChatServerMonitor()->disactivate();
}

void SandboxLink::connect() {
    Client* client = Client::sharedInstance();
    client->setConfig(server_.with([](sandbox::Realm& realm) { return realm.config(); }));
    client->getStaticData()->set(server_.with([](sandbox::Realm& realm) { return realm.world().data; }));
    client->getStaticData()->add(server_.with([](sandbox::Realm& realm) { return realm.world().language; }));

    GameServer* game = GameServer::sharedInstance();
    game->setUrl(kHost);
    game->setPort(server_.port(sandbox::Link::Game));
    Router::sharedInstance()->setGameServer(game);
    Router::sharedInstance()->getServerMonitor()->activate(game);
}

void SandboxLink::openChat(int64_t userId) {
    ChatServer* chat = Router::sharedInstance()->getChatServer();
    chat->setUrl(kHost);
    chat->setPort(server_.port(sandbox::Link::Chat));
    chat->setUserId(userId);
    Router::sharedInstance()->getChatServerMonitor()->activate(chat);
}

void SandboxLink::catchUp() {
    const int64_t now = engine::Clock::wallTimeMs();
    // The exchange gives the time since the last call and stores the new one: from 1000 to 1033
    // the server advances 33 ms. An earlier true stays through the |= until wasBusy clears it.
    busy_ |= traffic_.await([&] {
        return server_.advanceAndSettle(std::chrono::milliseconds(now - std::exchange(serverTimeMs_, now)));
    }) || GameServer::sharedInstance()->hasQueuedMessages();
}

bool SandboxLink::wasBusy() {
    return std::exchange(busy_, false);
}
