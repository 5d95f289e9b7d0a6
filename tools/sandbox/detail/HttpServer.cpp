/*
 * Wraps an httplib server that binds in the constructor but listens, on a thread of its own, only
 * after `start`, so the port is known before a request is served. A worker thread runs the handler
 * for each request, waits if the reply is stalled, and then copies the reply into the library's
 * response. `releaseStalled` and `stop` wake the waiting workers through a counter and a flag that
 * they change under one mutex.
 */
#include "sandbox/detail/HttpServer.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <csignal>
#include <mutex>
#include <stdexcept>
#include <thread>

#include <httplib.h>

namespace sandbox {
namespace {

constexpr const char* kContentType = "application/octet-stream";
// A stalled reply holds its worker, so with six of them stalled, further requests queue until a
// release.
constexpr std::size_t kWorkerCount = 6;

/// The library's server ignores SIGPIPE for the whole process, which would hide that fault in a client under test.
std::unique_ptr<httplib::Server> newServerKeepingSignals() {
    struct sigaction before;
    ::sigaction(SIGPIPE, nullptr, &before);
    auto server = std::make_unique<httplib::Server>();
    ::sigaction(SIGPIPE, &before, nullptr);
    return server;
}

/// Threads started from the calling one inherit this.
void blockBrokenPipeSignal() {
    sigset_t signals;
    sigemptyset(&signals);
    // While the signal is blocked, a write to a closed connection fails with an error code instead
    // of ending the process.
    sigaddset(&signals, SIGPIPE);
    ::pthread_sigmask(SIG_BLOCK, &signals, nullptr);
}

void write(const HttpReply& reply, httplib::Response& response) {
    response.status = reply.status;
    if (!reply.location.empty()) {
        response.set_header("Location", reply.location);
    }
    if (reply.chunked) {
        // A body of 150,000 bytes goes out as 65,536, 65,536 and 18,928; the call at offset
        // 150,000 then ends the reply.
        constexpr std::size_t kChunk = 64 * 1024;
        return response.set_chunked_content_provider(
            kContentType, [body = reply.body, kChunk](std::size_t offset, httplib::DataSink& sink) {
                if (offset < body.size()) {
                    sink.write(body.data() + offset, std::min(kChunk, body.size() - offset));
                } else {
                    sink.done();
                }
                return true;
            });
    }
    if (!reply.cutAfter) {
        return response.set_content(reply.body, kContentType);
    }
    // Announces the full length but breaks off by returning false: a body of 10 bytes with
    // `cutAfter` 4 promises 10 and delivers 4.
    response.set_content_provider(
        reply.body.size(), kContentType,
        [part = reply.body.substr(0, *reply.cutAfter)](std::size_t, std::size_t, httplib::DataSink& sink) {
            sink.write(part.data(), part.size());
            return false;
        });
}

}  // namespace

struct HttpServer::Impl {
    void serve(const httplib::Request& request, httplib::Response& response) {
        // Read first: whoever has seen the request may release it before this thread waits.
        const int releasesBefore = releases;
        const HttpReply reply = handler({request.method, request.path, request.target, request.body});
        if (reply.stall) {
            std::unique_lock lock(mutex);
            // The comparison keeps an earlier release from letting this reply go. `stopping` ends
            // the wait too, or `stop` would never get its thread back.
            released.wait(lock, [&] { return stopping || releases != releasesBefore; });
        }
        write(reply, response);
    }

    // Runs on several workers at a time, so it must order its own access to shared state.
    Handler handler;
    std::unique_ptr<httplib::Server> server = newServerKeepingSignals();
    int port = 0;
    std::thread thread;
    std::mutex mutex;
    std::condition_variable released;
    // Atomic because `serve` reads it without the mutex.
    std::atomic<int> releases = 0;
    bool stopping = false;
};

HttpServer::HttpServer(int port, Handler handler) : impl_(std::make_unique<Impl>()) {
    impl_->handler = std::move(handler);
    auto& server = *impl_->server;
    server.new_task_queue = [] { return new httplib::ThreadPool(kWorkerCount); };
    // One request per connection, so that an idle connection does not keep a worker.
    server.set_keep_alive_max_count(1);
    server.set_tcp_nodelay(true);
    // By default the library would share its port with another sandbox.
    server.set_socket_options([](socket_t socket) {
        const int on = 1;
        ::setsockopt(socket, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    });
    const auto serve = [this](const auto& request, auto& response) { impl_->serve(request, response); };
    server.Get(".*", serve);
    server.Post(".*", httplib::Server::Handler(serve));

    impl_->port = port == 0 ? server.bind_to_any_port(kHost) : server.bind_to_port(kHost, port) ? port : -1;
    if (impl_->port < 0) {
        throw std::runtime_error("cannot listen on port " + std::to_string(port));
    }
}

HttpServer::~HttpServer() {
    stop();
}

int HttpServer::port() const {
    return impl_->port;
}

void HttpServer::start() {
    impl_->thread = std::thread([this] {
        // Must come before listening, which starts the workers that inherit the mask.
        blockBrokenPipeSignal();
        impl_->server->listen_after_bind();
    });
    // The library ignores a stop that comes before it runs.
    while (!impl_->server->is_running()) {
        std::this_thread::yield();
    }
}

void HttpServer::stop() {
    // Never started, or already stopped: the destructor calls this again after an explicit stop.
    if (!impl_->thread.joinable()) {
        return;
    }
    {
        // Changed under the mutex, so that a worker between testing its condition and falling
        // asleep cannot miss the wake-up.
        const std::lock_guard lock(impl_->mutex);
        impl_->stopping = true;
    }
    impl_->released.notify_all();
    impl_->server->stop();
    impl_->thread.join();
}

void HttpServer::releaseStalled() {
    const std::lock_guard lock(impl_->mutex);
    ++impl_->releases;
    impl_->released.notify_all();
}

}  // namespace sandbox
