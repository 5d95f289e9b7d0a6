#pragma once

#include <mutex>
#include <string>

#include "sandbox/Sandbox.h"

namespace fuzz {

/// What a sandbox serves for the addresses of a pattern, until it is given another body. The sandbox reads it on its
/// own thread.
class HttpBody {
public:
    HttpBody(sandbox::Sandbox& server, const std::string& pattern) {
        server.onHttp(pattern, [this](sandbox::Realm&, const sandbox::HttpRequest&) {
            std::lock_guard lock(mutex_);
            return sandbox::HttpReply{.body = bytes_};
        });
    }

    void set(std::string bytes) {
        std::lock_guard lock(mutex_);
        bytes_ = std::move(bytes);
    }

private:
    std::mutex mutex_;
    std::string bytes_;
};

}  // namespace fuzz
