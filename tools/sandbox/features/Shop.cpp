#include "sandbox/Handlers.h"

namespace sandbox {
namespace {

void getLots(Realm& realm, const proto::GetBankData_in&, proto::GetBankData_out& reply) {
    *reply.mutable_bankdata() = realm.world().data.bankdata();
}

}  // namespace

void addShop(Handlers& handlers) {
    handlers.on(getLots);
}

}  // namespace sandbox
