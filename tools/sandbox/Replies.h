#pragma once

#include <memory>

#include "sandbox/Types.h"

namespace sandbox {

/// The operation that a request type `X_in` is sent under. Throws for any other type.
Operation operationOf(const google::protobuf::Descriptor& request);

/// An empty `X_in` of the operation; null unless the schemas declare both its request and its reply.
std::unique_ptr<Message> newRequest(Operation operation);

/// The `X_out` of a request, with the code and the echoed request and nothing else.
std::unique_ptr<Message> newReply(const Message& request, cm::ErrorCodes code = cm::OK);

/// The code of a reply; OK for the few replies that have none.
cm::ErrorCodes codeOf(const Message& reply);

/// Sets every missing required field, at any depth, to its default.
void fillRequired(Message& message);

/// Sets every missing field that declares a default to that default.
void fillDeclaredDefaults(Message& message);

/// The reply's `proto::Update`, made when it is absent; null when the reply's type has none.
proto::Update* updateOf(Message& reply);

/// Writes the time into each `proto::Update` that the message carries.
void stampUpdates(Message& message, std::int64_t nowMs);

}  // namespace sandbox
