#include "city_command.pb.h"

#include "sandbox/Handlers.h"

namespace sandbox {
namespace {

void getHall(Realm& realm, const proto::GHGet_in&, proto::GHGet_out& reply) {
    *reply.mutable_hall() = realm.record<go::GloryHall>("gloryHall");
    reply.mutable_hall()->set_id(realm.user().id());
}

}  // namespace

void addGloryHall(Handlers& handlers) {
    handlers.on(getHall);
}

}  // namespace sandbox
