#include "drive/Traffic.h"

#include <chrono>

#include "logic/content/DeliveryWorker.h"
#include "logic/net/Router.h"
#include "logic/net/chat/ChatServer.h"

using namespace std::chrono_literals;

namespace drive {
namespace {

constexpr auto kDownloadPatience = 3s;
constexpr auto kChatPatience = 3s;

}  // namespace

bool Traffic::await(const std::function<bool()>& settle) {
    downloadStalled_ = !DeliveryWorker::waitUntilAllIdle(downloadStalled_ ? 0s : kDownloadPatience);
    // The chat's requests reach the sandbox before it answers, and its answers the chat's queue before the next frame.
    const ChatServer* chat = Router::sharedInstance()->getChatServer();
    chat->waitUntilIdle(kChatPatience);
    const bool busy = settle();
    chat->waitUntilIdle(kChatPatience);
    return busy;
}

}  // namespace drive
