#include "client.pb.h"

#include "sandbox/Handlers.h"
#include "sandbox/features/Clan.h"
#include "sandbox/features/Fortress.h"
#include "sandbox/features/Lessons.h"
#include "sandbox/features/Profile.h"
#include "sandbox/features/Troops.h"

namespace sandbox {
namespace {

/// A garrison that stands without ever having been ordered, as the sample world's does, holds a day's order from
/// this login, so that the window counts down what stands there instead of calling the city unguarded.
void orderStandingGarrison(Realm& realm) {
    const pb::army::Army& garrison = realm.city().defencearmy();
    if (isManned(garrison) && !garrison.has_defenceprice()) {
        orderGarrison(realm, realm.nowMs());
    }
}

/// There is one player, whatever the credentials.
void logIn(Realm& realm, const proto::Login_in& request, proto::Login_out& reply) {
    go::User& user = realm.user();
    if (request.consent_acquired()) {
        user.set_consent_acquired(true);
    }
    if (realm.player().consent_required() && !user.consent_acquired()) {
        throw Refusal{cm::CONSENT_REQUIRED};
    }
    user.set_lastlogintimems(realm.nowMs());
    if (realm.takeNewAccount()) {
        openAccount(realm);
    }
    orderStandingGarrison(realm);
    proto::Update told;  // the reply carries the city whole
    keepDefenceLessonTrue(realm, told);
    // The clan window tells when the day's gifts come again, from what the login brings.
    giftDay(realm);
    refreshAvatar(realm);
    *user.mutable_sud_() = realm.profile();

    reply.MergeFrom(realm.player());
    reply.set_servertimems(realm.nowMs());
    reply.set_nickname(user.nickname());
    fillFortressLogin(realm, reply);
}

void revokeConsent(Realm& realm, const proto::RevokeConsent_in&, proto::RevokeConsent_out&) {
    realm.user().set_consent_acquired(false);
}

pb::client::Data& clientData(Realm& realm) {
    return realm.record<pb::client::Data>("clientData");
}

void getClientData(Realm& realm, const proto::GetClientData_in&, proto::GetClientData_out& reply) {
    reply.set_data(clientData(realm).SerializePartialAsString());
}

void setClientData(Realm& realm, const proto::SetClientData_in& request, proto::SetClientData_out&) {
    pb::client::Data data;
    if (!data.ParsePartialFromString(request.data())) {
        throw Refusal{cm::INCORRECTDATA};
    }
    clientData(realm) = data;
}

}  // namespace

void addLogin(Handlers& handlers) {
    handlers.on(logIn);
    handlers.on(revokeConsent);
    handlers.on(getClientData);
    handlers.on(setClientData);
}

}  // namespace sandbox
