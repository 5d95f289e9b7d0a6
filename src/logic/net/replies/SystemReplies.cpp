/*
 * Ties six server messages to handlers that update the client's models or start a new login. A
 * handler takes the decoded message and, where the request number matters, its envelope too. The
 * handlers keep no state of their own.
 */
#include "server_command.pb.h"

#include "logic/command/AccountCommands.h"
#include "logic/model/stat/Bufs.h"
#include "logic/net/ServerMonitor.h"
#include "logic/net/replies/ReplySteps.h"
#include "logic/ports/TutorialHooks.h"

using namespace replies;

namespace {

void onNotification(const proto::Notification_out& notification) {
    Router::sharedInstance()->setModelsUpdate(0, notification.update(), cm::OK);
}

void onCore(const proto::Core_out& message) {
    if (message.code() == cm::INTERCEPRT) {
        Router::sharedInstance()->getServerMonitor()->reloginHard(ServerMonitor::SESSION_INTERCEPTED);
    }
}

void onEcho(const proto::Echo_ntfc_task& task) {
    gameCommand::Echo::create(task)->execute(false);
}

void onBufs(const proto::UpdateBufs_ntfc_task& task) {
    // The amounts are committed first, while the old bufs are still in place.
    city().commitCurrentResourcesAmounts();
    client().getBufs()->updateBufs(task.bufused());
}

void onClientData(const proto::GetClientData_out& reply, const Envelope& envelope) {
    // Number 0 skips this check; a numbered reply is dropped unless the client still accepts it.
    if (envelope.requestNumber > 0 && !client().acceptsClientData(envelope.requestNumber)) {
        return;
    }
    // Parsing goes into a local, so refused or unreadable data leaves the current client data
    // whole.
    if (pb::client::Data data; accepted(reply) && reply.has_data() && data.ParseFromString(reply.data())) {
        client().getClientData() = std::move(data);
    }
}

void onNickChange(const proto::ChangeNick_out& reply, const Envelope& envelope) {
    if (!accepted(reply)) {
        return;
    }
    const auto* spend = spendOf(reply);
    // Read before apply(), whose update may raise the count: a player with 2 earlier changes is
    // reported with 2.
    const int earlierChanges = client().getUser().changenickcount();
    apply(reply, envelope);
    if (TutorialHooks::get().getIsPlayed()) {
        UpsightEvent::createTutor("tutorial_v1", "choose_name", kSend);
    }
    UpsightEvent::createNickChange(earlierChanges, spend, kSend);
}

}  // namespace

void addSystemReplies(ReplyHandlers& handlers) {
    handlers.on(proto::Notification, onNotification);
    handlers.on(proto::Core, onCore);
    handlers.on(proto::Echo_ntfc, onEcho);
    handlers.on(proto::UpdateBufs_ntfc, onBufs);
    handlers.on(proto::GetClientData, onClientData);
    handlers.onReply(proto::ChangeNick, onNickChange);
}
