/*
 * Builds the Morwick requests: lists, details, purchases and comrades. The three requests without
 * arguments are aliases of BareCommand; the rest name their Morwick by its x and y, which are
 * written without any range check. Each factory ends in make, and executeInit later sends the
 * stored message.
 */
#pragma once

#include <cstdint>

#include "army_command.pb.h"
#include "morwick_command.pb.h"

#include "logic/command/Command.h"

namespace gameCommand {

using MorGetMyList = BareCommand<proto::MorGetMyList, proto::MorGetMyList_in>;
using MorGetTotalList = BareCommand<proto::MorGetTotalList, proto::MorGetTotalList_in>;
using MorRob = BareCommand<proto::MorRob, proto::MorRob_in>;

struct MorGetMorwickInfo : Command<MorGetMorwickInfo, proto::MorGetMorwickInfo, proto::MorGetMorwickInfo_in> {
    static MorGetMorwickInfo* create(int x, int y) {
        In in;
        in.set_x(x);
        in.set_y(y);
        return make(in);
    }
};

// The room id is added to the position, so the room is looked up within one Morwick.
struct MorGetRoomArmy : Command<MorGetRoomArmy, proto::MorGetRoomArmy, proto::MorGetRoomArmy_in> {
    static MorGetRoomArmy* create(int x, int y, int64_t roomId) {
        In in;
        in.set_x(x);
        in.set_y(y);
        in.set_roomid(roomId);
        return make(in);
    }
};

struct MorBuy : Command<MorBuy, proto::MorBuy, proto::MorBuy_in> {
    static MorBuy* create(int x, int y, int diamonds) {
        In in;
        in.set_x(x);
        in.set_y(y);
        // A price of zero or less is left out of the request.
        if (diamonds > 0) {
            in.set_diamonds(diamonds);
        }
        return make(in);
    }
};

// Sends just the position; the request names neither an amount nor a price.
struct MorBuyFood : Command<MorBuyFood, proto::MorBuyFood, proto::MorBuyFood_in> {
    static MorBuyFood* create(int x, int y) {
        In in;
        in.set_x(x);
        in.set_y(y);
        return make(in);
    }
};

struct MorComradeInfo : Command<MorComradeInfo, proto::MorComradeInfo, proto::MorComradeInfo_in> {
    static MorComradeInfo* create(int64_t comradeId, int x, int y) {
        In in;
        in.set_comradeid(comradeId);
        in.set_x(x);
        in.set_y(y);
        return make(in);
    }
};

struct MorComradeRefresh : Command<MorComradeRefresh, proto::MorComradeRefresh, proto::MorComradeRefresh_in> {
    static MorComradeRefresh* create(int64_t comradeId, int x, int y, int diamonds) {
        In in;
        in.set_comradeid(comradeId);
        in.set_x(x);
        in.set_y(y);
        // The price is written even when it is zero, unlike in MorBuy.
        in.set_diamonds(diamonds);
        return make(in);
    }
};

}  // namespace gameCommand
