#include "fuzz/support/FuzzGame.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "chat.pb.h"

#include "engine/base/Clock.h"
#include "engine/platform/Files.h"
#include "engine/scene/Director.h"
#include "fuzz/support/ChatPeer.h"
#include "fuzz/support/FuzzDevice.h"
#include "fuzz/support/GameStream.h"
#include "logic/model/Client.h"
#include "logic/model/game/ExternalService.h"
#include "logic/model/game/Game.h"
#include "logic/model/window/WindowManagerOld.h"
#include "logic/net/GameServer.h"
#include "logic/net/GameServerTransceiver.h"
#include "logic/net/Router.h"
#include "logic/net/Server.h"
#include "logic/net/ServerMonitor.h"
#include "logic/net/chat/ChatServer.h"
#include "logic/net/chat/ChatServerMonitor.h"
#include "logic/platform/Settings.h"
#include "screens/battle/ArmyResultAnimationView.h"
#include "screens/city/CityView.h"
#include "screens/map/MapView.h"
#include "screens/post/PostView.h"

namespace {

/// The fight of the battle report among a new player's letters.
constexpr const char* kFirstReportFight = "1001";
/// Over a window that does not hear the back key an alert comes up, which closes by the back key too.
constexpr int kMostBackKeys = 6;
constexpr float kStartSeconds = 120;
/// Longer than the map takes to load its jar.
constexpr float kOpenSeconds = 10;
/// An input that stops inside a frame holds the connection up until it is dropped: not worth waiting for long.
constexpr float kCutSeconds = 1;
/// Longer than the chat's monitor waits between two connections.
constexpr float kChatRetrySeconds = 10.5f;
constexpr int kChatFrames = 300;
constexpr auto kChatReceiverLimit = std::chrono::seconds(20);

CityView& scene() {
    return *CityView::current();
}

bool cityIsIdle() {
    const CityView* city = CityView::current();
    const WindowManagerOld& windows = WindowManagerOld::current();
    return city && city->isRunning() && city->isInState(CityStateId::Look) && !windows.hasOpenWindow() &&
           !windows.hasOpenAlert();
}

bool mapIsDrawn() {
    const MapView* map = MapView::current();
    return map && map->isRunning() && map->getObjectLayer() != nullptr;
}

const FuzzGame::Window kWindows[] = {
    {"map", "MapView", [] { FuzzGame::instance().driver().tap("mapButton"); }},
    {"army", "ArmyInfoWindow", [] { scene().showArmy(); }},
    {"report", "ArmyResultAnimationView",
     [] { ArmyResultAnimationView::loadWithFtId(kFirstReportFight, "0", {}, {}); }},
    {"clan", "ClanView", [] { scene().setState(CityStateId::Clan); }},
    {"mail", "PostView", [] { PostView::openWindow(PostView::kNewestTab); }},
    {"chat", "ChatView", [] { scene().openChat(); }},
    {"inventory", "InventoryWindow", [] { scene().setState(CityStateId::Inventory); }},
    {"offers", "ContextActionTable", [] { scene().showContextActions(); }},
    {"notices", "NotificationWindow", [] { FuzzGame::instance().driver().tap("notificationButton"); }},
    {"ratings", "LeagueTable", [] { scene().showTournament(); }},
};

bool ofMap(const FuzzGame::Window& window) {
    return &window == &kWindows[0];
}

drive::GameRun::Server openDevice() {
    FuzzDevice::open(false);
    engine::Director::instance().setFrameSize({1024, 768});
    engine::Files::setSearchPaths({VORN_ASSETS});
    // Or the news would open by themselves at each start.
    Settings::sharedInstance()->setNewsLastShowMs(engine::Clock::wallTimeMs());
    return drive::GameRun::Server::Own;
}

uint32_t staticVersion() {
    return static_cast<uint32_t>(Client::sharedInstance()->getConfig().staticversion());
}

fuzz::ChatPeer& chatPeer() {
    static fuzz::ChatPeer peer;
    return peer;
}

}  // namespace

std::span<const FuzzGame::Window> FuzzGame::windows() {
    return kWindows;
}

FuzzGame& FuzzGame::instance() {
    static FuzzGame game;
    return game;
}

FuzzGame::FuzzGame() : game_(openDevice(), nullptr) {
    game_.launch();
    try {
        driver().wait("CityView", kStartSeconds);
    } catch (const drive::Failure&) {
        std::fprintf(stderr, "The game does not reach its city\n");
        std::abort();
    }
    settle();
    backToCity();
}

std::string FuzzGame::dataPath() const {
    return Settings::sharedInstance()->getWritablePath();
}

bool FuzzGame::isOnline() const {
    return GameServer::sharedInstance()->getServerState() == GameServer::ONLINE;
}

void FuzzGame::settle(float seconds) {
    try {
        game_.settle(seconds);
    } catch (const drive::Failure&) {
        // Still busy: the next input goes on from there, as a player's next touch would.
    }
}

bool FuzzGame::shows(const Window& window) {
    return ofMap(window) ? mapIsDrawn() : isOnline() && driver().shows(window.shows);
}

bool FuzzGame::show(const Window& window) {
    if (!isOnline()) {
        restart();
    }
    if (shows(window)) {
        return true;
    }
    backToCity();
    try {
        window.open();
        driver().waitUntil([&] { return shows(window); }, kOpenSeconds);
    } catch (const drive::Failure&) {
        // A window that the stream has made impossible, such as a replay without its fight.
    }
    settle();
    return shows(window);
}

void FuzzGame::backToCity() {
    for (int keys = 0; keys <= kMostBackKeys && isOnline(); ++keys) {
        if (cityIsIdle()) {
            return;
        }
        if (MapView* map = MapView::current(); map && map->isRunning()) {
            map->returnToCity();
        } else if (CityView::current() && CityView::current()->isRunning()) {
            driver().back();
        }
        settle();
    }
    restart();
}

void FuzzGame::restart() {
    Router::sharedInstance()->getServerMonitor()->reloginHard(ServerMonitor::RESTART_REQUESTED);
    bool left = false;
    const auto arrived = [&] {
        left = left || !CityView::current() || !CityView::current()->isRunning() || driver().shows("LoadingView");
        return left && isOnline() && CityView::current() && CityView::current()->isRunning();
    };
    // A start that loses its connection shows the restart button.
    for (float waited = 0; !arrived(); waited += drive::Driver::kFrameSeconds) {
        if (waited > kStartSeconds) {
            std::fprintf(stderr, "The game does not start again:\n%s\n", driver().dump().c_str());
            std::abort();
        }
        if (driver().shows("buttonRestart")) {
            try {
                driver().tap("buttonRestart");
            } catch (const drive::Failure&) {
                // Under something that came up over it, which the next frames may take away.
            }
        }
        game_.step(drive::Driver::kFrameSeconds);
    }
    settle();
    for (int keys = 0; keys < kMostBackKeys && !cityIsIdle() && CityView::current(); ++keys) {
        driver().back();
        settle();
    }
}

void FuzzGame::feedGameStream(std::span<const uint8_t> bytes) {
    const bool clean = fuzz::gameStream::endsCleanly(bytes, staticVersion());
    // The sandbox's next frame would otherwise continue a frame that the input left open.
    if (!clean) {
        server().hold();
    }
    Game::getExternalService()->getServer()->getTransceiver()->receiveData(net::Bytes(bytes.begin(), bytes.end()));
    settle(clean ? kMostSeconds : kCutSeconds);
    if (!clean) {
        GameServer::sharedInstance()->disconnect();
        server().resume();
    }
}

bool FuzzGame::awaitChat() {
    ChatServer* chat = Router::sharedInstance()->getChatServer();
    // The monitor connects after its wait and logs in on the next frame.
    for (int frames = 0; chat->getState() != ChatServer::LOGGING_IN; ++frames) {
        if (frames == kChatFrames || !isOnline()) {
            return false;
        }
        game_.step(chat->getState() == ChatServer::DISCONNECTED ? kChatRetrySeconds : drive::Driver::kFrameSeconds);
    }
    return true;
}

void FuzzGame::feedChatStream(std::span<const uint8_t> bytes) {
    // The fuzzer's own socket stands in for the chat server, so that each input has a connection of its own and
    // the receiver has taken every frame when the connection ends behind it.
    ChatServer* chat = Router::sharedInstance()->getChatServer();
    chat->setUrl("127.0.0.1");
    chat->setPort(chatPeer().port());
    if (chat->getState() != ChatServer::DISCONNECTED) {
        server().drop(sandbox::Link::Chat);
    }
    if (!awaitChat()) {
        restart();
        return;
    }
    static const std::string loginReply = [] {
        cd::Login_out reply;
        reply.set_code(cm::OK);
        return fuzz::FrameStream<false>::frame(cd::Login, reply.SerializeAsString());
    }();
    chatPeer().serve(loginReply + std::string(bytes.begin(), bytes.end()));
    const auto giveUp = std::chrono::steady_clock::now() + kChatReceiverLimit;
    while (chat->getState() != ChatServer::DISCONNECTED) {
        if (std::chrono::steady_clock::now() > giveUp) {
            std::fprintf(stderr, "The chat receiver does not end with its stream\n");
            std::abort();
        }
        std::this_thread::yield();
    }
    // The router hands over one chat message a frame.
    const size_t frames = fuzz::FrameStream<false>::split(bytes).size() + 1;
    for (size_t frame = 0; frame <= frames; ++frame) {
        game_.step(drive::Driver::kFrameSeconds);
    }
    chatPeer().close();
    settle();
}
