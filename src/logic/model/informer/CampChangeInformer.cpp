/*
 * Relays camp and spot events from one caller to many listeners, by handing the matching interface
 * method to a shared `notify` that walks the list oldest first.
 */
#include "logic/model/informer/CampChangeInformer.h"

#include <utility>

void CampChangeInformer::addListener(CampChangeInterface* listener) {
    if (listener) {
        listeners_.append(listener);
    }
}

// `std::exchange` yields the old flag, so the first match is taken out and later ones stay:
// removing A from A, B, A leaves one A.
void CampChangeInformer::removeListener(CampChangeInterface* listener) {
    bool found = false;
    listeners_.removeIf([&](CampChangeInterface* entry) { return entry == listener && !std::exchange(found, true); });
}

void CampChangeInformer::onCampAdd(const go::Tower& camp) {
    notify(&CampChangeInterface::onCampAdd, camp);
}

void CampChangeInformer::onCampUpdate(const go::Tower& camp) {
    notify(&CampChangeInterface::onCampUpdate, camp);
}

void CampChangeInformer::onCampRemove(const go::Tower& camp) {
    notify(&CampChangeInterface::onCampRemove, camp);
}

void CampChangeInformer::onSpotAdd(const go::SpotInfo& spot) {
    notify(&CampChangeInterface::onSpotAdd, spot);
}

void CampChangeInformer::onSpotUpdate(const go::SpotInfo& spot) {
    notify(&CampChangeInterface::onSpotUpdate, spot);
}

void CampChangeInformer::onSpotRemove(const go::SpotInfo& spot) {
    notify(&CampChangeInterface::onSpotRemove, spot);
}
