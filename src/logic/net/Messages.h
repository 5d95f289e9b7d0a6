#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include <google/protobuf/message.h>

#include "logic/net/Bytes.h"

/// What the game and chat connections both do with their messages.
namespace net {

using Message = google::protobuf::Message;

/// The enumerator's name, or "" for an unknown id.
const char* gameMessageName(int32_t id);
const char* chatMessageName(int32_t id);

/// Empty when a required field is missing.
std::optional<Bytes> serialize(const Message& message);
/// A new message of the prototype's class. Null when the bytes are malformed or lack a required field.
std::shared_ptr<Message> parse(const Message& prototype, const void* data, int size);

/// Sets a request's `reqNum`.
void setRequestNumber(Message& request, int64_t number);
/// The `reqNum` of the request that a reply echoes as `inData`, or 0.
int64_t echoedRequestNumber(const Message& reply);

/// Whether message bodies are logged.
bool isAdvancedLoggingEnabled();
/// The text form for the log, with passwords, tokens and social credentials masked at any depth.
std::string loggedText(const Message& message);

}  // namespace net
