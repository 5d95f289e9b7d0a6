#include "logic/command/ServerCommand.h"
#include "logic/command/cmdDelta.h"
#include "logic/model/Client.h"
#include "logic/net/Router.h"

namespace {

/// A dropped prediction is never answered, so what it spent in the predicted copy comes back. Its records need no
/// undoing: only a command on a building whose placement the server did not confirm is dropped, and the failed match
/// has removed that building already.
void refund(const gameCommand::ServerCommand& command) {
    const gameCommand::cmdDelta* taken = command.getDiscardDelta();
    if (!taken) {
        return;
    }
    gameCommand::cmdDelta refund;
    if (taken->records().has_user()) {
        refund.setDiamonds(taken->records().user().diamonds());
    }
    for (const go::UpdateCity& record : taken->records().cities()) {
        for (const cm::Account& account : record.city().accounts()) {
            refund.addAmount(record.city().id(), account.resource(), account.count());
        }
    }
    refund.apply(Client::sharedInstance()->getFakeModelsPack());
}

}  // namespace

bool Router::sendFake(gameCommand::ServerCommand* command) {
    fakeQueue_.emplace_back(command);
    command->apply(Client::sharedInstance()->getFakeModelsPack());
    tryFakeSend();
    return true;
}

void Router::tryFakeSend() {
    while (!fakeInFlight_ && !fakeQueue_.empty()) {
        const engine::Ref<gameCommand::ServerCommand> command = fakeQueue_.front();
        fakeQueue_.pop_front();
        fakeInFlight_ = command;
        if (fakeState_ == FAKE_NONE) {
            fakeState_ = FAKE_OK;
        }
        command->execute(false);
        // No reply will come for a dropped command.
        if (command->isDropped() && fakeInFlight_ == command) {
            fakeInFlight_.reset();
            refund(*command);
        }
    }
    if (!fakeInFlight_) {
        fakeState_ = FAKE_NONE;
    }
}

void Router::updateFakeId(const gameCommand::cmdMatchResult& match) {
    for (gameCommand::ServerCommand* command : fakeQueue_) {
        command->updateFakeId(match);
    }
}

void Router::resetFake() {
    fakeInFlight_.reset();
    fakeQueue_.clear();
}

void Router::fakeServerCollision(FakeServerMessage code) {
    if (code & (HARD_SYNC | PREDICTED_COMMAND_DROPPED)) {
        fakeState_ = FAKE_CONFLICT;
    }
    forEachListener([code](RouterListener& listener) { listener.onFakeServerCollision(code); });
}
