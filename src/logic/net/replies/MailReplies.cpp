/*
 * Passes answers and notifications about letters, promo codes and nicknames on to the post office
 * and the nickname list. addMailReplies binds each handler to a message id, and the handler's
 * parameter type picks the message it gets. POSend is bound twice: the answer to this client's own
 * sending goes to onSent, while a message that answers no request brings a letter to
 * onPlayerLetter.
 */
#include "postoffice_command.pb.h"

#include "logic/model/lookup/NickList.h"
#include "logic/model/mail/PostOffice.h"
#include "logic/net/replies/ReplySteps.h"

using namespace replies;

namespace {

PostOffice& postOffice() {
    return *client().getPostOffice();
}

void onSent(const proto::POSend_out& reply) {
    if (reply.code() == cm::BLACKLIST) {
        postOffice().showIgnorAlertBox();
    }
}

void onPlayerLetter(const proto::POSend_task& task) {
    postOffice().recieveLetter(task.message());
}

void onNewLetter(const proto::PONewLetter_ntfc_task& task) {
    postOffice().recieveLetter(task.letter());
}

void onNewLetters(const proto::Inbox_ntfc_task& task) {
    // Each letter is copied, since the task is const and a favourite's validuntil is set to 0
    // before the post office gets it.
    for (go::Letter letter : task.letters()) {
        if (letter.favorite()) {
            letter.set_validuntil(0);
        }
        postOffice().recieveLetter(letter);
    }
}

void onInbox(const proto::POInbox_out& reply) {
    postOffice().updateLetters(reply.inbox().newletters());
    postOffice().deleteLetters(reply.inbox().deleteids());
    // Expiries come after the new letters are handed over, so that they can also reach a letter
    // from this same reply.
    for (const go::ValidUntil& expiry : reply.inbox().validuntils()) {
        postOffice().setValidUntilForLetter(expiry.lid(), expiry.validuntil());
    }
}

void onDeleted(const proto::PODelete_out& reply) {
    if (accepted(reply)) {
        postOffice().deleteLetters(reply.indata().letterids());
    }
}

void onFavorite(const proto::POFavorite_out& reply) {
    if (accepted(reply)) {
        postOffice().favoriteLetters(reply.indata().ids(), reply.indata().flag());
    }
}

void onPromoCodes(const proto::GetPromoCodes_out& reply) {
    postOffice().updatePromoCodes(reply);
}

/// A nickname that the answer leaves without an id, as a refusal does, belongs to nobody: those who asked are told so.
void onIds(const proto::NicToId_out& reply) {
    for (int i = 0; i < reply.indata().nicks_size(); ++i) {
        // Ids and nicknames pair by position: with three nicknames asked and two ids answered, the
        // third gets kUnknownId.
        client().getNickList()->addId(i < reply.ids_size() ? reply.ids(i) : NickList::kUnknownId,
                                      reply.indata().nicks(i));
    }
}

void onNicknames(const proto::IdToNic_out& reply) {
    for (const go::UserInfo& user : reply.userinfo()) {
        client().getNickList()->addNick(user.id(), user);
    }
}

}  // namespace

void addMailReplies(ReplyHandlers& handlers) {
    handlers.onReply(proto::POSend, onSent);
    handlers.onPush(proto::POSend, onPlayerLetter);
    handlers.onPush(proto::PONewLetter_ntfc, onNewLetter);
    handlers.onPush(proto::Inbox_ntfc, onNewLetters);
    handlers.onReply(proto::POInbox, onInbox);
    handlers.onReply(proto::PODelete, onDeleted);
    handlers.onReply(proto::POFavorite, onFavorite);
    handlers.on(proto::GetPromoCodes, onPromoCodes);
    handlers.onReply(proto::NicToId, onIds);
    handlers.onReply(proto::IdToNic, onNicknames);
}
