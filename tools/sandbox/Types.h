#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "chat.pb.h"
#include "game.pb.h"

namespace sandbox {

using Message = google::protobuf::Message;

inline constexpr const char* kHost = "127.0.0.1";

/// Which of the two TCP servers is meant.
enum class Link { Game, Chat };

/// A message id together with the protocol that it belongs to.
struct Operation {
    Operation(proto::MessageIds id) : link(Link::Game), id(id) {}
    Operation(cd::MessageIds id) : link(Link::Chat), id(id) {}
    Operation(Link link, int id) : link(link), id(id) {}

    auto operator<=>(const Operation&) const = default;

    Link link;
    int id;
};

/// One frame as a client sent it.
struct Frame {
    Operation operation;
    std::string payload;
};

/// Thrown by a handler to answer with nothing but this code.
struct Refusal {
    cm::ErrorCodes code;
};

struct HttpRequest {
    std::string method;
    std::string path;    ///< Decoded, without the query.
    std::string target;  ///< Path and query as they were sent.
    std::string body;
};

struct HttpReply {
    int status = 200;
    std::string body = {};
    std::string location = {};  ///< Where a redirect leads.

    /// Announces the whole body but closes the connection after this many bytes.
    std::optional<std::size_t> cutAfter = {};

    /// Sends the body in chunks, without announcing its length.
    bool chunked = false;

    /// Sends nothing until `Sandbox::release`, or until the sandbox ends.
    bool stall = false;
};

}  // namespace sandbox
