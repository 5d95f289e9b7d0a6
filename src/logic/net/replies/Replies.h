/*
 * Declares the functions by which the features put their message handlers into one ReplyHandlers,
 * and one that runs them all.
 */
#pragma once

// A forward declaration is enough, since the functions take it by reference.
class ReplyHandlers;

/// Calls all of the functions below.
void addAllReplies(ReplyHandlers& handlers);

void addLoginReplies(ReplyHandlers& handlers);
void addSystemReplies(ReplyHandlers& handlers);
void addBuildingReplies(ReplyHandlers& handlers);
void addCityReplies(ReplyHandlers& handlers);
void addArmyReplies(ReplyHandlers& handlers);
void addMapReplies(ReplyHandlers& handlers);
void addItemReplies(ReplyHandlers& handlers);
void addShopReplies(ReplyHandlers& handlers);
void addProgressReplies(ReplyHandlers& handlers);
void addClanReplies(ReplyHandlers& handlers);
void addMailReplies(ReplyHandlers& handlers);
