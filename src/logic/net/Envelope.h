#pragma once

#include <cstdint>
#include <memory>
#include <utility>

#include <google/protobuf/message.h>

namespace net {

/// A message on its way to or from a server. Copies of an envelope share the message.
template <class Self>
struct Envelope {
    static constexpr int64_t kNoRequest = -1;

    /// An envelope around a request of its own.
    template <class Request>
    static Self of(int32_t id, Request request) {
        Self envelope;
        envelope.id = id;
        envelope.message = std::make_shared<Request>(std::move(request));
        return envelope;
    }

    /// The message, or null when it is of another type: a reply and a notification may share an id.
    template <class T>
    const T* as() const {
        return dynamic_cast<const T*>(message.get());
    }

    int32_t id = 0;
    std::shared_ptr<google::protobuf::Message> message;
    /// Given when a request is queued, and echoed by its reply. 0 in a notification.
    int64_t requestNumber = kNoRequest;
};

}  // namespace net
