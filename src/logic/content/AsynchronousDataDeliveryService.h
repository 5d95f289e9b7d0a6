#pragma once

#include <memory>

#include "logic/content/DeliveryWorker.h"
#include "logic/core/TimeLoop.h"

/// Base of a service that answers requests on a thread of its own, in order, and hands each response to
/// `processResponse` on a later tick of the main thread. It must be owned by a shared pointer.
template <class Request, class Response>
class AsynchronousDataDeliveryService
    : public TimeLoopObserver,
      public std::enable_shared_from_this<AsynchronousDataDeliveryService<Request, Response>> {
public:
    virtual ~AsynchronousDataDeliveryService() = default;

    void runAsynchronously(Request request) {
        TimeLoop::getInstance()->addObserver(this->shared_from_this());
        worker_.post([this, request = std::move(request)](std::stop_token stop) {
            return [this, request, response = runSynchronously_(request, stop)] { processResponse(request, response); };
        });
    }

    void tickHandle() override { worker_.runCompletions(); }

protected:
    /// The worker's side of the service. It may still be running while the derived class is destroyed, so it is not a
    /// virtual function and carries copies of whatever it needs.
    using RunSynchronously = std::function<Response(const Request&, std::stop_token)>;

    explicit AsynchronousDataDeliveryService(RunSynchronously run) : runSynchronously_(std::move(run)) {}

    virtual void processResponse(const Request& request, const Response& response) = 0;

private:
    const RunSynchronously runSynchronously_;
    DeliveryWorker worker_;
};
