/*
 * Runs the altar window over the map, for an altar taken from a camp wrapper or given directly as
 * a building with its tower id. Craft, speed-up and collect presses become commands for the city
 * or tower that cityId() picks. A collect may pause on a question about the camp's vampire; the
 * row then waits in collectCell_ until alertHandler() receives the answer. One of the init() forms
 * has to run before onIn(), which passes the building and tower to the window.
 */
#include "screens/altar/MapStateAltar.h"

#include "logic/command/CityCommands.h"
#include "logic/model/Client.h"
#include "logic/model/army/CampStructWrapper.h"
#include "logic/model/city/Building.h"
#include "logic/rules/LocString.h"
#include "logic/rules/StaticData.h"
#include "screens/altar/AltarView.h"
#include "screens/altar/AltarViewTableCell.h"
#include "screens/map/MapView.h"
#include "screens/speedup/SpeedupView.h"
#include "ui/widget/Metrics.h"

namespace {

constexpr int kSpeedupPriority = kFirstTouchPriority + 89;
constexpr int kMinCraftSpeedUpPriceKey = 74;
constexpr int kForceTag = 2;

}  // namespace

MapStateAltar::~MapStateAltar() = default;

void MapStateAltar::init(Building* building, int64_t towerId) {
    altarBuilding_ = building;
    towerId_ = towerId;
}

// Creates the building from the wrapper's altar and passes it on with the tower id to the other
// init(). A null wrapper clears campWrapper_ alone; building and tower id keep their earlier
// values.
void MapStateAltar::init(CampStructWrapper* wrapper) {
    campWrapper_ = wrapper;
    if (wrapper) {
        init(Building::create(wrapper->getAltar(), nullptr), wrapper->getTowerId());
    }
}

// A tower id other than 0 serves as the city id: 512 gives 512, while 0 gives the current city.
int MapStateAltar::cityId() const {
    return towerId_ != 0 ? static_cast<int>(towerId_) : Client::sharedInstance()->getCurCityID();
}

void MapStateAltar::onIn() {
    engine::Node* centre = mapView->getNodeScreenCenter();
    altarView_ = AltarView::Load();
    altarView_->setIgnoresAnchor(false);
    altarView_->setPosition(centre->contentSize().center());
    altarView_->setCloseCallback(engine::Invocation(this, &MapState::offInfo));
    altarView_->setHandlers({this, &MapStateAltar::onCraftPress}, {this, &MapStateAltar::onSpeedUpPress},
                            {this, &MapStateAltar::onCollectPress});
    altarView_->setAltar(altarBuilding_);
    altarView_->setHeaderForTower(towerId_);
    centre->addChild(altarView_);
}

void MapStateAltar::onLeave() {
    if (const engine::Ref<AltarView> view = std::exchange(altarView_, nullptr)) {
        view->removeFromParent();
    }
    // Without this, an altar opened next through the two-argument init(), which leaves
    // campWrapper_ alone, would still be checked for the previous camp's vampire.
    campWrapper_ = nullptr;
}

void MapStateAltar::onCraftPress(const go::CraftReceipt& receipt, int count) {
    // The count that the row shows, with its time and prices.
    if (altarBuilding_) {
        gameCommand::CraftRun::create(cityId(), altarBuilding_->getID(), receipt.id(), count, 0)->execute(false);
    }
}

void MapStateAltar::onSpeedUpPress(AltarViewTableCell* cell) {
    if (!altarBuilding_) {
        return;
    }
    const int64_t titleId = cell->getReceipt().titleid();
    int64_t start = 0;
    int64_t finish = 0;
    if (altarBuilding_->getState() & pb::process::PRODUCING) {
        for (const auto& [key, process] : altarBuilding_->getProcesses()) {
            if ((process.buildingstate() & pb::process::PRODUCING) &&
                process.processoutput() == pb::process::TO_CRAFT) {
                start = process.starttimems();
                finish = process.finishtimems();
            }
        }
    }
    SpeedupView::Load(kSpeedupPriority)
        ->setProgressSettings(titleId == 0 ? std::string() : locString(TextId{titleId}), altarBuilding_->getID(),
                              cm::OT_RECEIT, start, finish, 0,
                              static_cast<int>(StaticData::current().getGlobalIntByKey(kMinCraftSpeedUpPriceKey)));
}

void MapStateAltar::onCollectPress(AltarViewTableCell* cell) {
    // Stored before the question is asked, because the answer comes back through alertHandler(),
    // which gets only a tag and an object.
    collectCell_ = cell;
    if (campWrapper_ && campWrapper_->hasVampire()) {
        AlertBox* alert = AltarView::askAboutVampire(cell->getReceipt(), {this, &MapStateAltar::alertHandler});
        if (altarView_) {
            altarView_->keepAlert(alert);
        }
    } else {
        collect();
    }
}

void MapStateAltar::collect() {
    const engine::Ref<AltarViewTableCell> cell = std::exchange(collectCell_, nullptr);
    if (!cell || !altarBuilding_) {
        return;
    }
    // Kept in a member because a forced craft in alertHandler() still needs the id after
    // collectCell_ has been emptied.
    collectFtId_ = cell->getFtId();
    gameCommand::CraftCollect::create(cityId(), altarBuilding_->getID(), collectFtId_, -1, -1, 0)->execute(false);
}

void MapStateAltar::alertHandler(int tag, engine::Object* object) {
    if (tag == AltarView::kToVampireTag && campWrapper_) {
        AltarView::goToVampire(*campWrapper_);
    } else if (tag == AltarView::kCollectAnywayTag) {
        collect();
    } else if (tag == kForceTag && altarBuilding_) {
        // For this tag the object carries the diamonds as a boxed int. The command uses the id
        // left by the last collect() and goes out only if noMoneyNoHoney() returns false for that
        // amount.
        const int diamonds = engine::unbox<int>(object);
        if (!mapView->noMoneyNoHoney(diamonds)) {
            gameCommand::CraftForce::create(cityId(), altarBuilding_->getID(), collectFtId_, diamonds)->execute(false);
        }
    }
}
