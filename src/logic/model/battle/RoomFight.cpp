/*
 * Finds the fortress room behind a fight's target and the influence that winning it brings. A lost
 * fight skips the lookup, and a score below 0 counts as 0.
 */
#include "logic/model/battle/RoomFight.h"

#include "logic/rules/StaticData.h"

const pb::morwick::MorwickRoomType* roomFight::roomOf(const pb::army::TargetData& target) {
    if (target.targettype() != cm::TT_MORWICK) {
        return nullptr;
    }
    return StaticData::find(StaticData::current().getMorwickRoomTypeMap(), target.roomid());
}

int64_t roomFight::influenceWon(const pb::army::TargetData& target, bool won) {
    const pb::morwick::MorwickRoomType* room = won ? roomOf(target) : nullptr;
    return room && room->score() > 0 ? room->score() : 0;
}
