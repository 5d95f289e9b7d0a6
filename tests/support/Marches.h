#pragma once

#include <cstdint>

#include "army.pb.h"

#include "support/Messages.h"

/// Ten pikemen of the city `cityId` on their way to Brannoch's city at (12, 345), from `startMs` for `pathMs`; past
/// three quarters of the way they can no longer be called back.
inline pb::army::Army marchOnBrannoch(int64_t cityId, int64_t startMs, int64_t pathMs) {
    auto army = message<pb::army::Army>(R"(
        id: 1 columns { id: 1 unit { unitTypeId: 4993 count: 10 level: 1 columnId: 1 } }
        targetData { wx: 12 wy: 345 targetType: TT_CITY towerTypeId: 0 sud { id: 77 nickName: "Brannoch" } }
        attackFtId: "march-1")");
    army.set_cityid(cityId);
    army.set_starttime(startMs);
    army.set_pathtime(pathMs);
    army.set_attacktime(startMs + pathMs);
    army.set_blocktime(startMs + pathMs * 3 / 4);
    return army;
}
