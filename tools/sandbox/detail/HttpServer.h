#pragma once

#include <functional>
#include <memory>

#include "sandbox/Types.h"

namespace sandbox {

/// A loopback HTTP server that hands every GET and POST to one function, on threads of its own.
class HttpServer {
public:
    using Handler = std::function<HttpReply(const HttpRequest&)>;

    /// Binds the port, or any free one for 0. Throws when it is taken.
    HttpServer(int port, Handler handler);
    ~HttpServer();

    int port() const;
    void start();
    void stop();

    /// Lets the replies go that are stalled now.
    void releaseStalled();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace sandbox
