#pragma once

#include "logic/model/Client.h"
#include "logic/model/army/Army.h"
#include "logic/model/city/City.h"
#include "support/JourneyTest.h"

/// A player whose town hall stands at the level that opens expeditions and the finder's daily tabs.
class ExpeditionsOpenJourney : public JourneyTest {
protected:
    static constexpr int kHall = 0;
    /// Expeditions, and the finder's tabs of expeditions and adventures, open at this level of the town hall.
    static constexpr int kExpeditionsHallLevel = 5;

    ExpeditionsOpenJourney() {
        server().with(
            [](sandbox::Realm& realm) { realm.city().mutable_building(kHall)->set_level(kExpeditionsHallLevel); });
    }

    static City& city() { return *Client::sharedInstance()->getCurCity(); }
    /// The player's expedition under way, or null.
    static mclient::Army* expedition() {
        for (mclient::Army* army : city().getArmyAttack()) {
            if (army->isExpedition()) {
                return army;
            }
        }
        return nullptr;
    }
};
