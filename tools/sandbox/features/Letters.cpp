#include "sandbox/Handlers.h"

namespace sandbox {
namespace {

/// The sample's people read nothing: a letter is taken and stamped, and goes no further.
void sendLetter(Realm& realm, const proto::POSend_in& request, proto::POSend_out& reply) {
    if (request.message().recipientid() <= 0 || request.message().message().empty()) {
        throw Refusal{cm::INCORRECTDATA};
    }
    go::Letter& letter = *reply.mutable_message();
    letter = request.message();
    letter.set_senderid(realm.profile().id());
    letter.set_posttimems(realm.nowMs());
}

void sendNewsletter(Realm&, const proto::POGuildSendNewsletter_in& request, proto::POGuildSendNewsletter_out&) {
    if (request.letter().message().empty()) {
        throw Refusal{cm::INCORRECTDATA};
    }
}

}  // namespace

void addLetters(Handlers& handlers) {
    handlers.on(sendLetter);
    handlers.on(sendNewsletter);
}

}  // namespace sandbox
