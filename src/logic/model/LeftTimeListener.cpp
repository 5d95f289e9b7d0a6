/*
 * Counts down to a finish time by listening to every update of the server clock, until that time
 * is reached.
 */
#include "logic/model/LeftTimeListener.h"

#include <algorithm>

#include "logic/core/Numbers.h"
#include "logic/model/Client.h"

void LeftTimeListener::start() {
    Client::sharedInstance()->getProcessCenter()->addListner(this, ProcessCenter::EVERY_UPDATE);
}

void LeftTimeListener::stop() {
    Client::sharedInstance()->getProcessCenter()->removeListner(this);
}

void LeftTimeListener::setFinishTime(int64_t finishMs) {
    finishTime_ = finishMs;
    onServerTime(getCurrentTime());
}

int64_t LeftTimeListener::getLeftTime() const {
    return std::max<int64_t>(saturatedDifference(finishTime_, getCurrentTime()), 0);
}

void LeftTimeListener::onServerTime(int64_t serverTimeMs) {
    if (finishTime_ > serverTimeMs) {
        return update();
    }
    // The finish hook runs before the listener is removed, so a start() made inside it would be
    // undone by stop().
    finish();
    stop();
}
