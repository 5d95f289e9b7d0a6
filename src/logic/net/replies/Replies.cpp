#include "logic/net/replies/Replies.h"

void addAllReplies(ReplyHandlers& handlers) {
    addLoginReplies(handlers);
    addUpdateReplies(handlers);
}
