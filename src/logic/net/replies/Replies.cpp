/*
 * Runs the features' registrations one after another; handlers that share a message run in the
 * order set here.
 */
#include "logic/net/replies/Replies.h"

void addAllReplies(ReplyHandlers& handlers) {
    addLoginReplies(handlers);
    addSystemReplies(handlers);
    addBuildingReplies(handlers);
    addCityReplies(handlers);
    addArmyReplies(handlers);
    addMapReplies(handlers);
    addItemReplies(handlers);
    addShopReplies(handlers);
    addProgressReplies(handlers);
    addClanReplies(handlers);
    addMailReplies(handlers);
}
