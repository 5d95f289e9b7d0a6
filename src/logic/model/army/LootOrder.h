#pragma once

#include "common.pb.h"

/// Where a kind of loot stands in the lists that show it: resources first, then drop boxes, then units, then the rest.
inline int lootOrder(cm::ObjectType type) {
    switch (type) {
    case cm::OT_RESOURCE:
        return 0;
    case cm::OT_DROPBOX:
        return 1;
    case cm::OT_UNIT:
        return 2;
    default:
        return 3;
    }
}
