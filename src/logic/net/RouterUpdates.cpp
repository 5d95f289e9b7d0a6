/*
 * Merges server updates into the client's confirmed and predicted models while commands may still
 * await replies. The successful reply to the command in flight goes to reconcile, a refusal of
 * that command restarts the session, and other updates go to applyUpdate. Where a delta is needed,
 * it is taken against the confirmed models before confirm runs. reconcile also ends the prediction
 * and lets the next queued command go out, so the queue, the command in flight and the prediction
 * state are shared with the sending code.
 */
#include "logic/command/ServerCommand.h"
#include "logic/command/cmdDelta.h"
#include "logic/model/Client.h"
#include "logic/model/Country.h"
#include "logic/model/city/City.h"
#include "logic/model/stat/Bufs.h"
#include "logic/net/Router.h"
#include "logic/net/ServerMonitor.h"

using gameCommand::cmdDelta;

namespace {

// An update without used bufs leaves the current ones as they are.
void confirm(Client& client, const proto::Update& update) {
    client.setUpdate(update);
    client.setServerTime(update);
    if (!update.bufused().empty()) {
        client.getBufs()->updateBufs(update.bufused());
    }
}

/// Leaves the predicted diamonds alone, since they hold what is yet to be confirmed.
void setUserExceptDiamonds(Client& client, const proto::Update& update) {
    if (update.has_user()) {
        go::User user = update.user();
        user.clear_diamonds();
        client.setUser(user);
    }
}

/// Differences that were cut off at a store's capacity no longer add up, so the confirmed amounts have the last word.
void adoptConfirmedAmounts(Client& client) {
    const City* confirmed = client.getCurRealCity();
    go::City record;
    for (const auto& [resource, stored] : confirmed->getResourcesList()) {
        const int64_t amount = confirmed->getCurrentAmount(cm::OT_RESOURCE, resource);
        // Equal amounts stay out of the record: with 1000 confirmed and 990 predicted, the record
        // carries 1000, not the difference of 10.
        if (amount != client.getCurCity()->getCurrentAmount(cm::OT_RESOURCE, resource)) {
            cm::Account& account = *record.add_accounts();
            account.set_resource(resource);
            account.set_count(amount);
        }
    }
    client.getCurCity()->updateResources(record.accounts());
}

}  // namespace

void Router::setModelsUpdate(int64_t requestNumber, const proto::Update& update, cm::ErrorCodes code) {
    Client::sharedInstance()->getCurCity()->commitCurrentResourcesAmounts();
    // The code matters only for the command in flight; an update under another request number is
    // applied whatever its code.
    if (!fakeInFlight_ || fakeInFlight_->getRequestNumber() != requestNumber) {
        applyUpdate(update);
    } else if (code == cm::OK) {
        reconcile(update);
    } else {
        serverMonitor_->reloginHard(ServerMonitor::PREDICTION_REFUSED);
    }
}

void Router::applyUpdate(const proto::Update& update) {
    Client& client = *Client::sharedInstance();
    // With nothing pending there is no prediction to protect, so the user is taken whole, diamonds
    // included.
    if (!fakeInFlight_ && fakeQueue_.empty()) {
        confirm(client, update);
        if (update.has_user()) {
            client.setUser(update.user());
        }
        client.getCountry()->update(update);
        return;
    }

    // Taken before confirm, because it measures the update against the amounts confirmed so far.
    const cmdDelta actual = cmdDelta::createWithUpdate(client.getRealModelsPack(), update);
    confirm(client, update);
    client.updateUserIncremental(actual.records().user());
    setUserExceptDiamonds(client, update);
    client.getCountry()->update(withPendingAmounts(update));
}

// Works on its own copy of the update. A confirmed 500 with pending deltas of -100 and -50 becomes
// 350, so the player does not see spent resources return. The command in flight may be null, hence
// the check in the loop.
proto::Update Router::withPendingAmounts(proto::Update update) const {
    auto pending = fakeQueue_;
    pending.push_front(fakeInFlight_);
    for (go::UpdateCity& record : *update.mutable_cities()) {
        for (cm::Account& account : *record.mutable_city()->mutable_accounts()) {
            for (const gameCommand::ServerCommand* command : pending) {
                if (const cmdDelta* delta = command ? command->getApplyDelta() : nullptr) {
                    account.set_count(account.count() + delta->amount(record.city().id(), account.resource()));
                }
            }
        }
    }
    return update;
}

void Router::reconcile(const proto::Update& reply) {
    Client& client = *Client::sharedInstance();
    // Copied, because a listener of the models may restart the game and so release the command.
    const cmdDelta predicted = fakeInFlight_->getApplyDelta() ? *fakeInFlight_->getApplyDelta() : cmdDelta();
    const cmdDelta actual = cmdDelta::createWithUpdate(client.getRealModelsPack(), reply);
    proto::Update matched;
    const gameCommand::cmdMatchResult match = cmdDelta::matchAction(predicted, reply, matched);

    confirm(client, reply);
    setUserExceptDiamonds(client, reply);
    Country& country = *client.getCountry();
    country.CityByID(match.cityId)->updateId(match);
    country.updateCommon(reply);
    country.updateBuilding(matched);
    country.updateProc(matched);

    if (cmdDelta::compare(predicted, actual) == gameCommand::EQUAL) {
        fakeState_ = FAKE_OK;
    } else {
        // Corrects by the difference alone, which leaves the predictions of the queued commands in
        // place.
        cmdDelta::create(predicted, actual).apply(client.getModelsPack());
        fakeState_ = FAKE_RESOLVED;
    }

    // The order matters: tryFakeSend sends nothing while a command is in flight, and the queued
    // commands need the matched ids before one of them goes out.
    fakeInFlight_.reset();
    updateFakeId(match);
    tryFakeSend();
    // While another command is in flight, predicted and confirmed amounts differ rightly, so they
    // are compared once nothing is pending.
    if (!fakeInFlight_) {
        adoptConfirmedAmounts(client);
    }
}
