#include "screens/startup/load/LoadLoginState.h"

#include <cstdlib>

#include "logic/core/StringUtils.h"
#include "logic/model/Client.h"
#include "logic/model/city/City.h"
#include "logic/net/Router.h"
#include "logic/net/ServerMonitor.h"
#include "logic/rules/LocString.h"

namespace {

constexpr TextId kLoginText{30120254};  // "Knocking at the gates"
constexpr size_t kChatPortDigits = 4;

}  // namespace

std::string LoadLoginState::detailsOf(cm::ErrorCodes loginCode) {
    return stringFormat("login code %d", loginCode);
}

LoadLoginState::~LoadLoginState() {
    GameServer::sharedInstance()->stateChanged.disconnect(this, &LoadLoginState::changeServerState);
}

std::string LoadLoginState::getDescription() const {
    return locString(kLoginText);
}

void LoadLoginState::execute() {
    initGameServer();
    initChatServer();
}

void LoadLoginState::initGameServer() {
    const std::string& address = Client::sharedInstance()->getConfig().gameurl();
    const size_t colon = address.find(':');
    GameServer* server = GameServer::sharedInstance();
    server->setUrl(address.substr(0, colon));
    server->setPort(std::atoi(address.substr(colon == address.npos ? 0 : colon + 1).c_str()));

    Router::sharedInstance()->setGameServer(server);
    Router::sharedInstance()->getServerMonitor()->activate(server);
    server->stateChanged.connect(this, &LoadLoginState::changeServerState);
    // A retry finds the monitor active, which then neither connects nor logs in again. A refusal that restarts the
    // game has done so by then, since the monitor looks every tick and a retry waits a second; any other is asked
    // again here on the open connection.
    if (server->getServerState() == GameServer::LOGIN_REFUSED) {
        server->login();
    }
}

void LoadLoginState::initChatServer() {
    const std::string& address = Client::sharedInstance()->getConfig().chaturl();
    if (address.size() > kChatPortDigits) {
        const size_t portStart = address.size() - kChatPortDigits;
        ChatServer* chat = Router::sharedInstance()->getChatServer();
        chat->setUrl(address.substr(0, portStart - 1));
        chat->setPort(std::atoi(address.substr(portStart).c_str()));
    }
}

void LoadLoginState::changeServerState(GameServer::ServerState state) {
    switch (state) {
    case GameServer::ONLINE:
        if (Client::sharedInstance()->getCurCity() != City::emptyCity) {
            completeStep();
        }
        break;
    case GameServer::DISCONNECTED:
    case GameServer::LOGIN_REFUSED:
    case GameServer::REQUEST_TIMEOUT:
        notifyAboutError({.type = GameLoadError::LOGIN_SERVER,
                          .code = state,
                          .details = detailsOf(GameServer::sharedInstance()->getLastLoginCode())});
        completeStep();
        break;
    default:
        break;
    }
}
