/*
 * Carries a command from `execute` to the router. A predicted run first asks `initFake` for a
 * prediction and falls back to the ordinary path if there is none. The ordinary path builds the
 * envelope, checks readiness, and either queues the request or marks the command dropped and tells
 * the router.
 */
#include "logic/command/ServerCommand.h"

#include "engine/base/Log.h"
#include "logic/command/cmdDelta.h"
#include "logic/model/Client.h"

namespace gameCommand {

ServerCommand::ServerCommand() = default;
// Defined here because the header only forward-declares `cmdDelta`, and destroying the
// `unique_ptr` members needs the complete type.
ServerCommand::~ServerCommand() = default;

void ServerCommand::execute(bool predicted) {
    if (predicted) {
        executeFake();
    } else if (const auto envelope = executeInit()) {
        executeNormal(*envelope);
    } else {
        engine::trace("Drop command because executeInit failed");
        drop(true);
    }
}

void ServerCommand::executeFake() {
    if (initFake(Client::sharedInstance()->getModelsPack())) {
        Router::sharedInstance()->sendFake(this);
    } else {
        execute(false);
    }
}

void ServerCommand::executeNormal(const GameServer::rttiMsg& envelope) {
    const bool ready = checkReady();
    if (ready) {
        requestNumber_ = Router::sharedInstance()->sendMessage(envelope, fake_, listener_);
    }
    // Runs on success too, so a command that was dropped once and is then sent no longer reports
    // itself as dropped.
    drop(!ready);
}

void ServerCommand::drop(bool dropped) {
    dropped_ = dropped;
    if (dropped) {
        Router::sharedInstance()->fakeServerCollision(fake_ ? Router::PREDICTED_COMMAND_DROPPED
                                                            : Router::COMMAND_DROPPED);
    }
}

bool ServerCommand::apply(const ModelPack& pack) {
    // Having no delta counts as success: there is nothing to apply.
    return !applyDelta_ || applyDelta_->apply(pack);
}

bool ServerCommand::discard(const ModelPack& pack) {
    return !discardDelta_ || discardDelta_->discard(pack);
}

void ServerCommand::updateFakeId(const cmdMatchResult& match) {
    // The reply will name the building by its real id, and must still match the prediction.
    if (applyDelta_) {
        // `resetPrediction` makes both deltas together, so the test of the first covers the
        // second.
        applyDelta_->updateFakeId(match);
        discardDelta_->updateFakeId(match);
    }
}

void ServerCommand::resetPrediction(bool fake) {
    fake_ = fake;
    applyDelta_ = std::make_unique<cmdDelta>();
    discardDelta_ = std::make_unique<cmdDelta>();
}

}  // namespace gameCommand
