#pragma once

#include "logic/net/chat/ChatServer.h"

/// Ties the chat server's message ids to their classes. Failures leave the envelope without a message.
class ChatMessageRecognizer {
public:
    /// Parses a frame's payload as the reply of the envelope's id, and takes the request number that it echoes.
    static void parseMessage(ChatServer::rttiMsg& msg, const void* data, int size);
    /// Parses the inside of a notification, whose inner id the envelope holds.
    static void parseNotification(ChatServer::rttiMsg& msg, const void* data, int size);

    /// Writes the envelope's request number into its request.
    static void setRequiredNumberMessage(ChatServer::rttiMsg& msg);
    /// Stores the number that the envelope's reply echoes in the envelope, and returns it.
    static int64_t getRequiredNumberMessage(ChatServer::rttiMsg& msg);
};
