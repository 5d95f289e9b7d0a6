/*
 * Finds the running event from the static data, the clock and the hall level each time it is
 * asked. Nothing is cached, so the answer can change between two calls.
 */
#include "logic/model/tournament/CTFModel.h"

#include "logic/command/MapCommands.h"
#include "logic/model/Client.h"
#include "logic/model/ProcessCenter.h"
#include "logic/model/city/Building.h"
#include "logic/model/city/City.h"
#include "logic/model/stat/BufModel.h"
#include "logic/model/stat/Bufs.h"
#include "logic/rules/StaticData.h"

const go::CTFEvent* CTFModel::getCTFEvent() const {
    const Building* hall = Client::sharedInstance()->getCurCity()->getHall();
    if (!hall) {
        return nullptr;
    }
    const int64_t now = ProcessCenter::now();
    const int level = hall->getLevel();
    for (const auto& [id, event] : StaticData::current().getCTFEventTypes()) {
        // Times are exclusive and levels inclusive: an event for levels 5 to 10 accepts both 5 and
        // 10, but is not yet running at its exact start millisecond. The first match wins.
        if (event.starttimems() < now && now < event.finishtimems() && event.minlevel() <= level &&
            level <= event.maxlevel()) {
            return &event;
        }
    }
    return nullptr;
}

int64_t CTFModel::getFinishTime() const {
    const go::CTFEvent* event = getCTFEvent();
    return event ? event->finishtimems() : 0;
}

bool CTFModel::isEventJoined() const {
    const go::CTFEvent* event = getCTFEvent();
    const auto bufs = Client::sharedInstance()->getBufs()->getActiveBufs();
    return event &&
           std::any_of(bufs.begin(), bufs.end(), [&](auto& buf) { return buf->getTypeId() == event->buftypeid(); });
}

// Changes nothing in this model: `isEventJoined` turns true once the event's buff is among the
// active ones.
void CTFModel::join() {
    gameCommand::CTFEventJoin::create()->execute(false);
}
