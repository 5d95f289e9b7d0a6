#pragma once

#include <cstdint>
#include <string>

#include "game.pb.h"

#include "sandbox/Realm.h"

/// Raises the player's town hall to the level from which the game shows other players' epic finds.
inline void raiseHallForEpicFinds(sandbox::Realm& realm) {
    for (go::Building& building : *realm.city().mutable_building()) {
        if (building.id() == 0) {
            building.set_level(4);
        }
    }
}

/// The server's news that another player, of town hall level 7, has found an epic item.
inline proto::Update epicFindOf(int64_t finderId, const std::string& nickname) {
    proto::Update update;
    go::GameEvent& event = *update.mutable_event();
    event.mutable_data()->set_type(cm::OT_ITEM);
    event.mutable_data()->set_spec(411);
    event.mutable_data()->set_stealvalue(1);
    event.mutable_data()->set_epic(true);
    cm::ShortUserData& finder = *event.mutable__sud();
    finder.set_id(finderId);
    finder.set_nickname(nickname);
    finder.set_thlevel(7);
    return update;
}
