/*
 * Turns city actions such as warehouse moves, crafting, research, training and hiring into
 * requests for the server. Each factory copies its arguments into a local message and passes it to
 * make, which moves it into request_ of a new command and sets a null listener. Later executeInit
 * wraps request_ under the message id named in the base class. Nothing here predicts a result or
 * swaps ids, so what the factory wrote is what goes out. Only the two warehouse commands add a
 * readiness test of their own.
 */
#pragma once

#include <cstdint>
#include <string>

#include "army_command.pb.h"
#include "city_builder_command.pb.h"
#include "city_command.pb.h"
#include "game.pb.h"
#include "general_command.pb.h"

#include "logic/command/Command.h"
#include "logic/model/city/idPool.h"

namespace gameCommand {

// Derives from Command directly rather than from BuildingCommand, so the building id goes out
// exactly as given here.
struct CBFastUpgrade : Command<CBFastUpgrade, proto::CBFastUpgrade, proto::CBFastUpgrade_in> {
    static CBFastUpgrade* create(int cityId, int buildingId, int diamonds) {
        In in;
        in.set_cityid(cityId);
        in.set_buildingid(buildingId);
        in.set_diamonds(diamonds);
        return make(in);
    }
};

/// Puts a building into the warehouse.
struct CBKeep : Command<CBKeep, proto::CBKeep, proto::CBKeep_in> {
    static CBKeep* create(int cityId, int buildingId) {
        In in;
        in.set_cityid(cityId);
        in.set_buildingid(buildingId);
        return make(in);
    }
    // A temporary id from idPool means nothing to the server, so the command does not report ready
    // while it holds one.
    bool checkReady() const override { return !idPool::isLocal(request_.buildingid()); }
};

/// Takes a building out of the warehouse.
struct CBRestore : Command<CBRestore, proto::CBRestore, proto::CBRestore_in> {
    // Both coordinates are written without a test for kNone, so the caller must have chosen a
    // position; -1 would go out as a coordinate.
    static CBRestore* create(int cityId, int buildingId, int x, int y) {
        In in;
        in.set_cityid(cityId);
        in.set_buildingid(buildingId);
        in.set_atx(x);
        in.set_aty(y);
        return make(in);
    }
    bool checkReady() const override { return !idPool::isLocal(request_.buildingid()); }
};

struct ResetDailyWarehouseActions
    : Command<ResetDailyWarehouseActions, proto::ResetDailyWarehouseActions, proto::ResetDailyWarehouseActions_in> {
    static ResetDailyWarehouseActions* create(int cityId) {
        In in;
        in.set_cityid(cityId);
        return make(in);
    }
};

struct WalkerClick : Command<WalkerClick, proto::WalkerClick, proto::WalkerClick_in> {
    static WalkerClick* create(int walkerId, int64_t ownerId) {
        In in;
        in.set_id(walkerId);
        in.set_walkersownerid(ownerId);
        return make(in);
    }
};

// The building travels in the plain id field, and no city goes with it.
struct GetBuildingDrop : Command<GetBuildingDrop, proto::GetBuildingDrop, proto::GetBuildingDrop_in> {
    static GetBuildingDrop* create(bool friendsDrop, int buildingId) {
        In in;
        in.set_friendsdrop(friendsDrop);
        in.set_id(buildingId);
        return make(in);
    }
};

struct CraftRun : Command<CraftRun, proto::CraftRun, proto::CraftRun_in> {
    static CraftRun* create(int cityId, int buildingId, int64_t recipeId, int count, int diamonds) {
        In in;
        in.set_cityid(cityId);
        in.set_building_id(buildingId);
        // The message spells recipe as receipt, so the recipe id and its count go into receipt_id
        // and receipt_count.
        in.set_receipt_id(recipeId);
        in.set_receipt_count(count);
        // Zero and kNone both leave the price out, while 5 is written as 5.
        if (diamonds > 0) {
            in.set_diamonds(diamonds);
        }
        return make(in);
    }
};

struct CraftCollect : Command<CraftCollect, proto::CraftCollect, proto::CraftCollect_in> {
    static CraftCollect* create(int cityId, int buildingId, const std::string& ftId, int toX, int toY, int diamonds) {
        In in;
        in.set_cityid(cityId);
        in.set_buildingid(buildingId);
        in.set_ftid(ftId);
        // Each coordinate is tested by itself and against kNone, not against zero, because 0 is a
        // valid value. With toX 0 and toY -1, tox is sent as 0 and toy stays unset.
        if (toX != kNone) {
            in.set_tox(toX);
        }
        if (toY != kNone) {
            in.set_toy(toY);
        }
        // Unlike in CraftRun, the price is written whatever its value, zero included.
        in.set_diamonds(diamonds);
        return make(in);
    }
};

struct CraftForce : Command<CraftForce, proto::CraftForce, proto::CraftForce_in> {
    static CraftForce* create(int cityId, int buildingId, const std::string& ftId, int diamonds) {
        In in;
        in.set_cityid(cityId);
        in.set_buildingid(buildingId);
        in.set_ftid(ftId);
        in.set_diamonds(diamonds);
        return make(in);
    }
};

// The three arguments after the technology are all ints, so a swapped pair still compiles; keep to
// this order at the call.
struct TechUpgrade : Command<TechUpgrade, proto::TechUpgrade, proto::TechUpgrade_in> {
    static TechUpgrade* create(int64_t technologyId, int cityId, int buildingId, int diamonds) {
        In in;
        in.set_technologyid(technologyId);
        in.set_cityid(cityId);
        in.set_buildingid(buildingId);
        in.set_diamonds(diamonds);
        return make(in);
    }
};

// The process id comes first here, while CraftForce takes it after the building.
struct TechUpgradeCancel : Command<TechUpgradeCancel, proto::TechUpgradeCancel, proto::TechUpgradeCancel_in> {
    static TechUpgradeCancel* create(const std::string& ftId, int cityId, int buildingId) {
        In in;
        in.set_ftid(ftId);
        in.set_cityid(cityId);
        in.set_buildingid(buildingId);
        return make(in);
    }
};

struct UnitCreate : Command<UnitCreate, proto::UnitCreate, proto::UnitCreate_in> {
    static UnitCreate* create(int64_t unitTypeId, int cityId, int buildingId, int count, int diamonds) {
        In in;
        in.set_unittypeid(unitTypeId);
        in.set_cityid(cityId);
        in.set_buildingid(buildingId);
        in.set_cnt(count);
        in.set_diamonds(diamonds);
        return make(in);
    }
};

struct UnitCreateCancel : Command<UnitCreateCancel, proto::UnitCreateCancel, proto::UnitCreateCancel_in> {
    static UnitCreateCancel* create(const std::string& ftId, int cityId, int buildingId) {
        In in;
        in.set_ftid(ftId);
        in.set_cityid(cityId);
        in.set_buildingid(buildingId);
        return make(in);
    }
};

// Carries no city or building, unlike the other upgrades here.
struct SpellUpgrade : Command<SpellUpgrade, proto::SpellUpgrade, proto::SpellUpgrade_in> {
    static SpellUpgrade* create(int64_t spellId, int diamonds) {
        In in;
        in.set_spellid(spellId);
        in.set_diamonds(diamonds);
        return make(in);
    }
};

struct HireGeneralCommand : Command<HireGeneralCommand, proto::HireGeneral, proto::HireGeneral_in> {
    // The longer name works because neither make nor repeat in the base calls create.
    static HireGeneralCommand* createHireGeneralCommand(int64_t generalId, int diamonds) {
        In in;
        in.set_general_id(generalId);
        in.set_diamonds(diamonds);
        return make(in);
    }
};

}  // namespace gameCommand
