/*
 * Builds the requests of the world map: reading map areas and foreign cities, teleporting, buying
 * shields and finding targets. Most factories fill a message and pass it to make, and those whose
 * caller waits for the answer also pass a listener. Overloads share the name create, so the number
 * and types of the arguments decide which fields are filled. AbandonCamp stands apart: it derives
 * from ServerCommand itself and builds its own envelope.
 */
#pragma once

#include <cstdint>
#include <vector>

#include "army_command.pb.h"
#include "city_command.pb.h"
#include "game.pb.h"
#include "invaders_command.pb.h"
#include "map_command.pb.h"

#include "logic/command/Command.h"

namespace gameCommand {

/// `x` and `y` count jars, which are ten map cells wide.
struct GetJarData : Command<GetJarData, proto::GetJarData, proto::GetJarData_in> {
    static GetJarData* create(int x, int y, Router::RouterListener* listener) {
        In in;
        in.set_x(x);
        in.set_y(y);
        // The listener is set inside make, before the caller gets the command, so it is in place
        // by the time the command can be executed.
        return make(in, listener);
    }
};

using LeaveJar = BareCommand<proto::LeaveJar, proto::LeaveJar_in>;
using GetTowersInfo = BareCommand<proto::GetTowersInfo, proto::GetTowersInfo_in>;
using CTFEventJoin = BareCommand<proto::CTFEventJoin, proto::CTFEventJoin_in>;

struct GetGuestCity : Command<GetGuestCity, proto::GetGuestCity, proto::GetGuestCity_in> {
    static GetGuestCity* create(int x, int y, Router::RouterListener* listener) {
        In in;
        in.set_x(x);
        in.set_y(y);
        return make(in, listener);
    }
    // Names the city by its owner and leaves x and y unset, where the overload above does the
    // reverse.
    static GetGuestCity* create(int64_t userId, Router::RouterListener* listener) {
        In in;
        in.set_userid(userId);
        return make(in, listener);
    }
};

struct BuyColumn : Command<BuyColumn, proto::BuyColumn, proto::BuyColumn_in> {
    static BuyColumn* create(int64_t userId, int cityId) {
        In in;
        in.set_userid(userId);
        in.set_cityid(cityId);
        return make(in);
    }
};

struct GetCaveArmy : Command<GetCaveArmy, proto::GetCaveArmy, proto::GetCaveArmy_in> {
    static GetCaveArmy* create(int64_t caveTypeId, int64_t caveRoomId) {
        In in;
        in.set_cavetypeid(caveTypeId);
        in.set_caveroomid(caveRoomId);
        return make(in);
    }
};

struct ResetDailyCaves : Command<ResetDailyCaves, proto::ResetDailyCaves, proto::ResetDailyCaves_in> {
    static ResetDailyCaves* create(bool useGlory) {
        In in;
        in.set_useglory(useGlory);
        return make(in);
    }
};

struct GetInvaderArmyCommand : Command<GetInvaderArmyCommand, proto::GetInvaderArmy, proto::GetInvaderArmy_in> {
    static GetInvaderArmyCommand* createGetInvaderArmyCommand(int64_t invaderId) {
        In in;
        in.set_invader_id(invaderId);
        return make(in);
    }
};

// The overloads differ only in the type of the last argument: a bool picks the glory form and an
// int the item form. A literal 0 therefore means item 0, not false.
struct Teleport : Command<Teleport, proto::Teleport, proto::Teleport_in> {
    static Teleport* create(int cityId, int x, int y, bool useGlory) {
        In in;
        in.set_cityid(cityId);
        in.set_x(x);
        in.set_y(y);
        in.set_useglory(useGlory);
        return make(in);
    }
    static Teleport* create(int cityId, int x, int y, int itemId) {
        In in;
        in.set_cityid(cityId);
        in.set_x(x);
        in.set_y(y);
        // Without an item the field stays unset, and glory is still refused explicitly below, so
        // the request names neither.
        if (itemId != kNone) {
            in.set_itemid(itemId);
        }
        in.set_useglory(false);
        return make(in);
    }
};

struct RandomTeleport : Command<RandomTeleport, proto::RandomTeleport, proto::RandomTeleport_in> {
    // Passing kNone leaves itemid unset, and teleportAgain reads that as a teleport with no item
    // to check for.
    static RandomTeleport* create(int cityId) { return create(cityId, kNone); }
    static RandomTeleport* create(int cityId, int itemId) {
        In in;
        in.set_cityid(cityId);
        if (itemId != kNone) {
            in.set_itemid(itemId);
        }
        return make(in);
    }
};

/// Asks once more for a random teleport that the server refused, as it was asked; one that an item pays for only while
/// the bag still holds the item, so that a refusal's retry never turns into a teleport paid otherwise.
void teleportAgain(const proto::RandomTeleport_in& asked);

// The type and its message have different names; the request goes out as BuyShield1.
struct ShieldBuy : Command<ShieldBuy, proto::BuyShield1, proto::BuyShield1_in> {
    static ShieldBuy* create(int cityId, int64_t shieldTypeId) {
        In in;
        in.set_cityid(cityId);
        in.set_shieldtypeid(shieldTypeId);
        return make(in);
    }
};

/// Asks the target finder for its next targets. A price that is not paid is `kNone`.
struct Thief3Next : Command<Thief3Next, proto::Thief3Next, proto::Thief3Next_in> {
    // The tabs are sent in this order.
    static constexpr int kDefaultTabs[] = {4, 1, 3};

    // The inner braces build a vector from the two pointers, so the request carries 4, 1, 3 and no
    // price.
    static Thief3Next* create() { return create({std::begin(kDefaultTabs), std::end(kDefaultTabs)}, kNone); }
    static Thief3Next* create(const std::vector<int>& tabs, int diamonds) {
        In in;
        in.mutable_tabs()->Add(tabs.begin(), tabs.end());
        // Only kNone means not paid here. A price of 0 is written, unlike in the commands that
        // test for more than zero.
        if (diamonds != kNone) {
            in.set_diamonds(diamonds);
        }
        return make(in);
    }
    // Diamonds and gold are tested separately, so either, both or neither may be sent. With
    // diamonds -1 and gold 50, only gold is set.
    static Thief3Next* create(int tab, int diamonds, int gold) {
        In in;
        if (diamonds != kNone) {
            in.set_diamonds(diamonds);
        }
        if (gold != kNone) {
            in.set_gold(gold);
        }
        in.add_tabs(tab);
        return make(in);
    }
};

struct Thief3Buy : Command<Thief3Buy, proto::Thief3Buy, proto::Thief3Buy_in> {
    static Thief3Buy* create(int tabId, int targetId, int diamonds) {
        In in;
        in.set_tabid(tabId);
        in.set_id(targetId);
        // The same rule as in Thief3Next: kNone leaves the price out and 0 is sent.
        if (diamonds != kNone) {
            in.set_diamonds(diamonds);
        }
        return make(in);
    }
};

struct Thief3Refresh : Command<Thief3Refresh, proto::Thief3Refresh, proto::Thief3Refresh_in> {
    // Wraps the tab in a list of one, so both forms fill the message in the same place.
    static Thief3Refresh* create(int tab) { return create(std::vector{tab}); }
    static Thief3Refresh* create(const std::vector<int>& tabs) {
        In in;
        in.mutable_tabs()->Add(tabs.begin(), tabs.end());
        return make(in);
    }
};

/// The protocol has no such request: this takes a request number, but nothing is sent and no reply comes.
struct AbandonCamp : ServerCommand {
    // The coordinates are accepted but not stored. There is no request_ or make here, so the
    // listener has to be set by hand.
    static AbandonCamp* create(int /*x*/, int /*y*/, Router::RouterListener* listener) {
        auto* command = engine::create<AbandonCamp>();
        command->setListener(listener);
        return command;
    }
    // Returns an envelope with just an id filled in; no request message is packed into it, as
    // Command would do.
    std::optional<GameServer::rttiMsg> executeInit() override {
        GameServer::rttiMsg envelope;
        envelope.id = proto::Echo;
        return envelope;
    }
};

}  // namespace gameCommand
