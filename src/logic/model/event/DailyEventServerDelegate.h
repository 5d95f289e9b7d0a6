#pragma once

#include <cstdint>
#include <memory>

#include "daily_event_command.pb.h"

#include "logic/net/ServerRequest.h"

class DailyEventModel;

/// The daily events' requests. Their outcome shows in the `DailyEventModel`.
class DailyEventServerDelegate {
public:
    DailyEventServerDelegate(const std::shared_ptr<GameServerTransceiver>& transceiver,
                             std::shared_ptr<DailyEventModel> model);

    void sendGetDailyEventsRequest() const { getRequest_.send(); }
    /// Asks for the events whose time has come.
    void sendRequestNewDailyEventsRequest() const { requestNewRequest_.send(); }
    /// Buys one at once.
    void sendAddDailyEventRequest() const { addRequest_.send(); }
    /// The caller takes the event out of the model itself.
    void sendRemoveDailyEventsRequest(int64_t id) const;

private:
    void updateDailyEvents(const std::shared_ptr<proto::GetDailyEvents_out>& reply);
    void addDailyEventVector(const std::shared_ptr<proto::RequestNewDailyEvents_out>& reply);
    void addDailyEvent(const std::shared_ptr<proto::AddDailyEvent_out>& reply);

    std::shared_ptr<DailyEventModel> model_;
    ServerRequest<proto::GetDailyEvents_in, proto::GetDailyEvents_out> getRequest_;
    ServerRequest<proto::RequestNewDailyEvents_in, proto::RequestNewDailyEvents_out> requestNewRequest_;
    ServerRequest<proto::AddDailyEvent_in, proto::AddDailyEvent_out> addRequest_;
    ServerRequest<proto::RemoveDailyEvent_in, proto::RemoveDailyEvent_out> removeRequest_;
};
