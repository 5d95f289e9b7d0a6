#pragma once

class ReplyHandlers;

/// Calls all of the functions below.
void addAllReplies(ReplyHandlers& handlers);

void addLoginReplies(ReplyHandlers& handlers);
void addUpdateReplies(ReplyHandlers& handlers);
