/*
 * Sends the four daily event requests and puts the replies into the `DailyEventModel`. The full
 * list replaces the events and the price, while the other two handled replies only append. A reply
 * whose code is not OK leaves the model untouched and emits no signal.
 */
#include "logic/model/event/DailyEventServerDelegate.h"

#include "logic/model/BillConverter.h"
#include "logic/model/event/DailyEventDataConverter.h"

// The handlers are bound to a bare `this`, so they must not be called after the delegate is
// destroyed. The removal request gets no handler, and so its outcome does not reach the model from
// here.
DailyEventServerDelegate::DailyEventServerDelegate(const std::shared_ptr<GameServerTransceiver>& transceiver,
                                                   std::shared_ptr<DailyEventModel> model)
    : model_(std::move(model)),
      getRequest_(transceiver, proto::GetDailyEvents,
                  std::bind_front(&DailyEventServerDelegate::updateDailyEvents, this)),
      requestNewRequest_(transceiver, proto::RequestNewDailyEvents,
                         std::bind_front(&DailyEventServerDelegate::addDailyEventVector, this)),
      addRequest_(transceiver, proto::AddDailyEvent, std::bind_front(&DailyEventServerDelegate::addDailyEvent, this)),
      removeRequest_(transceiver, proto::RemoveDailyEvent) {}

void DailyEventServerDelegate::sendRemoveDailyEventsRequest(int64_t id) const {
    proto::RemoveDailyEvent_in request;
    request.set_id(id);
    removeRequest_.send(request);
}

void DailyEventServerDelegate::updateDailyEvents(const std::shared_ptr<proto::GetDailyEvents_out>& reply) {
    if (reply->code() == cm::OK) {
        // Events and price arrive together and are handed over in one call, so listeners are
        // notified once and never see a new list with an old price.
        model_->updateDailyEventDynamicData(
            DailyEventDataConverter::convertDailyEventDynamicVector(reply->daily_events()),
            BillConverter().convertBill(reply->event_update_price()));
    }
}

void DailyEventServerDelegate::addDailyEventVector(const std::shared_ptr<proto::RequestNewDailyEvents_out>& reply) {
    if (reply->code() == cm::OK) {
        model_->addDailyEventVector(DailyEventDataConverter::convertDailyEventDynamicVector(reply->new_daily_events()));
    }
}

// Takes the single bought event; the price stored in the model stays until the next full list.
void DailyEventServerDelegate::addDailyEvent(const std::shared_ptr<proto::AddDailyEvent_out>& reply) {
    if (reply->code() == cm::OK) {
        model_->addDailyEvent(DailyEventDataConverter::convertDailyEventDynamic(reply->new_daily_event()));
    }
}
