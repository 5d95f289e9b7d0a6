/*
 * Runs the altar window over the city and turns its craft, speed-up and collect presses into
 * commands or a change of screen. init() hands in the building and tower before onIn() builds the
 * window, and onLeave() takes down the window but keeps both. A collect press parks its row in
 * heldCell_, from where collect() takes it: a building goes on to the placement state, other
 * products go out as a collect command. The function at the end registers this state with its map
 * counterpart and their views.
 */
#include "screens/altar/CityStateAltar.h"

#include "engine/layout/LayoutRegistry.h"
#include "logic/command/CityCommands.h"
#include "logic/model/Client.h"
#include "logic/model/city/Building.h"
#include "logic/rules/LocString.h"
#include "logic/rules/StaticData.h"
#include "screens/altar/AltarView.h"
#include "screens/altar/AltarViewTableCell.h"
#include "screens/altar/MapStateAltar.h"
#include "screens/city/CityStates.h"
#include "screens/city/CityView.h"
#include "screens/map/MapStates.h"
#include "screens/placement/CityStateBuildingBuild.h"
#include "screens/speedup/SpeedupView.h"
#include "ui/widget/Metrics.h"

namespace {

constexpr int kSpeedupPriority = kFirstTouchPriority + 89;
constexpr int kMinCraftSpeedUpPriceKey = 74;

}  // namespace

CityStateAltar::~CityStateAltar() = default;

void CityStateAltar::init(Building* building, int64_t towerId) {
    building_ = building;
    towerId_ = towerId;
}

int CityStateAltar::cityId() const {
    return towerId_ > 0 ? static_cast<int>(towerId_) : Client::sharedInstance()->getCurCityID();
}

void CityStateAltar::onIn() {
    view_ = AltarView::Load();
    view_->setIgnoresAnchor(false);
    view_->setPosition(cityView_->getScreenCenterPoint());
    view_->setCloseCallback(engine::Invocation(this, &CityState::offInfo));
    view_->setHandlers({this, &CityStateAltar::onCraftPress}, {this, &CityStateAltar::onSpeedUpPress},
                       {this, &CityStateAltar::onCollectPress});
    view_->setAltar(building_);
    // -1 means that no tab was asked for, so the window is left on the tab it has.
    if (tabIdStart_ != -1) {
        view_->selectTab(tabIdStart_);
    }
    cityView_->getNodeScreenCenter()->addChild(view_);
}

void CityStateAltar::onLeave() {
    // The member is emptied before the view is removed, so a call arriving during the removal
    // already finds null, while the local Ref keeps the view alive until it is done.
    if (const engine::Ref<AltarView> view = std::exchange(view_, nullptr)) {
        view->removeFromParent();
    }
}

void CityStateAltar::onCraftPress(const go::CraftReceipt& receipt, int count) {
    if (building_) {
        gameCommand::CraftRun::create(cityId(), building_->getID(), receipt.id(), count, 0)->execute(false);
    }
}

void CityStateAltar::onSpeedUpPress(AltarViewTableCell* cell) {
    if (!building_) {
        return;
    }
    const int64_t titleId = cell->getReceipt().titleid();
    const std::string title = titleId == 0 ? std::string() : locString(TextId{titleId});
    // Both times stay 0 unless the building is producing and has a crafting process; with several
    // such processes the last one visited wins.
    int64_t start = 0;
    int64_t finish = 0;
    if (building_->getState() & pb::process::PRODUCING) {
        for (const auto& [key, process] : building_->getProcesses()) {
            if ((process.buildingstate() & pb::process::PRODUCING) &&
                process.processoutput() == pb::process::TO_CRAFT) {
                start = process.starttimems();
                finish = process.finishtimems();
            }
        }
    }
    SpeedupView::Load(kSpeedupPriority)
        ->setProgressSettings(title, building_->getID(), cm::OT_RECEIT, start, finish, 0,
                              static_cast<int>(StaticData::current().getGlobalIntByKey(kMinCraftSpeedUpPriceKey)));
}

void CityStateAltar::onCollectPress(AltarViewTableCell* cell) {
    heldCell_ = cell;
    collect();
}

void CityStateAltar::collect() {
    // Taking the row out of the member makes each press count once: a second collect() finds null
    // and returns. The local Ref holds the row until the end of the call.
    const engine::Ref<AltarViewTableCell> cell = std::exchange(heldCell_, nullptr);
    if (!cell || !building_) {
        return;
    }
    processId_ = cell->getFtId();
    if (cell->getReceipt().type() == cm::OT_BUILDING) {
        // Both ids are copied before the window closes, so the steps after it depend neither on
        // the row nor on building_.
        const int64_t typeId = cell->getReceipt().spec();
        const int altarId = building_->getID();
        if (view_) {
            view_->onCloseButtonPress();
        }
        cityView_->getStateBuildingBuild()->init(typeId, processId_, altarId);
        cityView_->setState(CityStateId::BuildingBuild);
        return;
    }
    gameCommand::CraftCollect::create(cityId(), building_->getID(), processId_, -1, -1, 0)->execute(false);
}

void registerAltar() {
    engine::LayoutRegistry& registry = engine::LayoutRegistry::instance();
    registry.add<AltarView>("AltarView");
    registry.add<AltarViewTableCell>("AltarViewTableCell");
    CityStates::add<CityStateAltar>(CityStateId::Altar);
    MapStates::add<MapStateAltar>(MapStateId::Altar);
}
