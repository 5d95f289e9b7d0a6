/*
 * Shows the processes of a building as progress bars, with scaffold, dust and floating news.
 * `updateProcessView` makes a bar for an id that `processBars_` does not hold and refreshes it
 * otherwise; `removeProcessView` takes it away, and `setProcessID` moves it to another id. The map
 * has to match the bars that are children of the view, since the bars share one tag and are found
 * through the map alone. `processChangeInform` touches no bar: it compares the old process with
 * the new one and tells the player.
 */
#include <algorithm>

#include "engine/action/Actions.h"
#include "engine/base/Log.h"
#include "engine/render/Sprite.h"
#include "logic/content/ContentManager.h"
#include "logic/core/Numbers.h"
#include "logic/model/Client.h"
#include "logic/model/ProcessCenter.h"
#include "logic/model/city/Building.h"
#include "logic/model/notice/PopupMessageCenter.h"
#include "logic/model/tutorial/TutorialStream.h"
#include "logic/model/window/WindowManagerOld.h"
#include "logic/platform/notifications/LocalNotifications.h"
#include "logic/rules/LocString.h"
#include "logic/rules/ModelsFacade.h"
#include "logic/rules/StaticData.h"
#include "logic/rules/models/TutorialModel.h"
#include "screens/city/CityView.h"
#include "screens/city/building/BuildingEffects.h"
#include "screens/city/building/CityBuildingView.h"
#include "screens/city/grid/GridObjectView.h"
#include "ui/layout/LayoutHelper.h"
#include "ui/widget/GraphicUtils.h"
#include "ui/widget/LayerPanZoom.h"
#include "ui/widget/Metrics.h"
#include "ui/widget/progress/ProgressBarView.h"

using pb::process::Process;
using enum pb::process::BuildingState;
using Actions = ProgressBarView::Actions;

namespace {

// The scaffold stands on both sides of `kPictureZOrder`, 10 in CityBuildingView.cpp: the back half
// at 8 is drawn behind the picture and the front half at 13 before it. Bars and dust lie above
// both, under the bubble at 20.
constexpr int kBackScaffoldZOrder = 8, kBackScaffoldTag = 11;
constexpr int kFrontScaffoldZOrder = 13, kFrontScaffoldTag = 10;
constexpr int kBarZOrder = 15, kBarTag = 15;
constexpr int kDustZOrder = 16;
constexpr float kBarScale = 0.8f;
constexpr float kDustSeconds = 1;
/// The bar of work that is finished at once runs through this many steps in a second.
constexpr int64_t kRushSteps = 3600;
constexpr int64_t kCrystalMineType = 12863;

constexpr TextId kFreeToFinishText{40551777};
constexpr TextId kCancelledText{501042};
constexpr TextId kSpedUpText{501039};

struct News {
    pb::process::BuildingState state;
    TextId started;
    TextId finished;
};

constexpr News kNews[] = {{BUILDING, 40498259, 501035},
                          {DESTROYING, 501045, 501048},
                          {BUILDINGUPGRADE, 296052, 501026},
                          {TECHUPGRADE, 40498262, 40498265}};

bool isMining(const Process& process) {
    return process.processtype() == pb::process::MINING;
}

// Whole seconds since the start, negative before it: a start at 5000 gives 7 at 12500 and -3 at
// 2000. With the finish time for `nowMs` it gives the length of the whole process.
int64_t secondsRun(const Process& process, int64_t nowMs) {
    return saturatedDifference(nowMs, process.starttimems()) / 1000;
}

/// `Wait` for a process that shows no bar.
Actions actionOf(const Process& process) {
    switch (process.buildingstate()) {
    case BUILDING:
        return Actions::Repair;
    case BUILDINGUPGRADE:
        return Actions::Upgrade;
    case DESTROYING:
        return Actions::Destroy;
    case TECHUPGRADE:
        return Actions::Science;
    case PRODUCING:
        return process.processoutput() == pb::process::TO_UNIT    ? Actions::Hire
               : process.processoutput() == pb::process::TO_CRAFT ? Actions::Altar
                                                                  : Actions::Wait;
    default:
        return Actions::Wait;
    }
}

void offerFreeFinish(ProgressBarView& bar, const Process& process, int64_t timeLeftMs) {
    // The constant is read from the rules' message by its field number: asked only for work that may be offered.
    if (process.buildingstate() != BUILDING && process.buildingstate() != BUILDINGUPGRADE) {
        return;
    }
    const int64_t freeSeconds =
        StaticData::current().getGlobalIntByKey(pb::constants::GlobalConstants::kFreeTimeSecFieldNumber);
    // With 300 free seconds the limit is 300000 ms, so work with 240000 ms left gets the header
    // once the tutorials are over.
    if (timeLeftMs <= freeSeconds * 1000 &&
        Client::sharedInstance()->getModelsFacade()->getTutorialModel()->isAllTutorialsCompleted()) {
        bar.setHeader(locString(kFreeToFinishText));
    }
}

// A capacity of 1000 at a speed of 200 fills in 5 hours, or 18000 seconds; 600 seconds after the
// start, 17400 are left for the reminder. A fraction of an hour is dropped, and a speed of 0
// counts as 0 hours, which avoids the division.
void remindOfFullCrystals(const Process& process, int64_t nowMs) {
    const int64_t hours = process.speed() == 0 ? 0 : process.maxcapacity() / process.speed();
    LocalNotifications::remove(LN_CRAFT);
    LocalNotifications::addCrystallMax(static_cast<float>(hours * 3600 - secondsRun(process, nowMs)));
}

/// What a bar covers on the screen: it has no size of its own, its track, words and picture do.
engine::Rect drawnBoxOf(const engine::Node& node) {
    engine::Rect box = node.worldBoundingBox();
    for (const engine::Node* child : node.children()) {
        if (!child->isVisible()) {
            continue;
        }
        const engine::Rect inner = drawnBoxOf(*child);
        // An empty box still has a position, which would stretch the union towards it.
        if (inner.size.width > 0 && inner.size.height > 0) {
            box = box.size.width > 0 && box.size.height > 0 ? box.united(inner) : inner;
        }
    }
    return box;
}

}  // namespace

ProgressBarView* CityBuildingView::getProcessBar(const std::string& processId) const {
    const auto found = processBars_.find(processId);
    return found == processBars_.end() ? nullptr : found->second;
}

void CityBuildingView::updateProcessView(const Process& process, int64_t nowMs) {
    if (ProgressBarView* bar = getProcessBar(process.id())) {
        refreshProcessBar(*bar, process, nowMs);
    } else {
        addProcessBar(process, nowMs);
    }
    updateView();
}

// The bar is stored even for a process that shows none, so that the next update finds it and does
// not make another.
void CityBuildingView::addProcessBar(const Process& process, int64_t nowMs) {
    ProgressBarView* bar = ProgressBarView::createFromLayout();
    const Actions action = actionOf(process);
    bar->setVisible(action != Actions::Wait);
    bar->setAnchor({0.5f, 0});
    bar->setAction(action);
    bar->setMaxValue(secondsRun(process, process.finishtimems()));
    bar->setValue(secondsRun(process, nowMs));
    // The whole length is given as the time left, so short work carries the header from the start.
    offerFreeFinish(*bar, process, saturatedDifference(process.finishtimems(), process.starttimems()));
    if (isMining(process) && model_) {
        refreshProcessBar(*bar, process, nowMs);
        if (objectType_ == kCrystalMineType) {
            remindOfFullCrystals(process, nowMs);
        }
    }
    if (Building::isBusy(process.buildingstate()) && model_ && model_->getBuildingType().scaffold()) {
        setScaffold(true);
    }
    addChild(bar, kBarZOrder, kBarTag);
    processBars_[process.id()] = bar;
    // Works from `processBars_`, so it has to come after the new entry.
    correctMultiProcessView();
}

void CityBuildingView::refreshProcessBar(ProgressBarView& bar, const Process& process, int64_t nowMs) {
    const ProcessCenter& clock = *Client::sharedInstance()->getProcessCenter();
    int64_t value = secondsRun(process, nowMs);
    if (isMining(process)) {
        const auto cooldown = truncatedTo<int64_t>(model_ ? model_->getStat(pb::statvalue::COOLDOWN_TIME) : 0);
        // A mine whose process starts in the future is cooling down. With a cooldown of 3600
        // seconds and a start 600 seconds ahead, `value` is -600 and the bar stands at 3000 of
        // 3600; once the start is reached the bar is hidden.
        bar.setVisible(clock.getServerTime() < process.starttimems() && cooldown > 0);
        bar.setMaxValue(cooldown);
        value = bar.isVisible() ? cooldown + value : 0;
    } else if (process.buildingstate() == PRODUCING) {
        if (process.finishtimems() <= clock.getServerTime()) {
            bar.setDone(true);
        }
    } else {
        if (clock.processHasCustomProcess(process)) {
            // The work is done: the bar runs through steps of its own, which are no time left.
            bar.setTimeShown(false);
            bar.setMaxValue(kRushSteps);
            showEffectDust();
            // Fills the bar during the last second before the custom finish time. With that time
            // at 10000, 9500 gives 3600 * 500 / 1000 = 1800, half of the bar, and 10000 gives all
            // 3600 steps. Multiplying before dividing keeps the parts of a second, and the
            // saturated steps keep extreme times from overflowing.
            value = saturatedProduct(
                        kRushSteps,
                        saturatedSum(
                            saturatedDifference(nowMs, clock.getCustromProcessFromProtoProcess(process).finishTimeMs),
                            1000)) /
                    1000;
        }
        offerFreeFinish(bar, process, saturatedDifference(process.finishtimems(), clock.getServerTime()));
    }
    bar.setValue(value);
}

bool CityBuildingView::isTouchOnFinishedCraft(const engine::Touch& touch) const {
    if (!model_) {
        return false;
    }
    const int64_t now = Client::sharedInstance()->getProcessCenter()->getServerTime();
    for (const auto& [id, process] : model_->getProcesses()) {
        const ProgressBarView* bar = getProcessBar(id);
        if (bar && bar->isVisible() && actionOf(process) == Actions::Altar && process.finishtimems() <= now &&
            drawnBoxOf(*bar).contains(touch.location())) {
            return true;
        }
    }
    return false;
}

// While a custom process still exists for this one, its bar, dust and scaffold stay, and just the
// bubble and the upgrade mark are refreshed.
void CityBuildingView::removeProcessView(const Process& process) {
    if (!Client::sharedInstance()->getProcessCenter()->processHasCustomProcess(process)) {
        removeChild(getProcessBar(process.id()));
        processBars_.erase(process.id());
        correctMultiProcessView();
        endEffectDust();
        if (Building::isBusy(process.buildingstate())) {
            setScaffold(false);
        }
    }
    updateView();
}

// Gives the bar of `fakeId` to `realId` without making it anew, so it goes on where it stood. An
// unknown `fakeId` leaves the bars as they are.
void CityBuildingView::setProcessID(const std::string& fakeId, const std::string& realId) {
    const auto entry = processBars_.extract(fakeId);
    if (!entry) {
        engine::trace("[CityBuildingView] could found fake process with id = %s", fakeId.c_str());
        return;
    }
    // A bar already kept under `realId` leaves the view here; overwriting its entry alone would
    // leave it on screen with nothing to find it by.
    removeChild(getProcessBar(realId));
    processBars_[realId] = entry.mapped();
}

// Bars are stacked in the order of their ids, which is the map's order, and hidden ones take no
// room: the first visible bar stands at `scaled(45)` and the next one `scaled(20)` higher.
void CityBuildingView::correctMultiProcessView() {
    float y = scaled(45);
    for (const auto& [id, bar] : processBars_) {
        if (bar->isVisible()) {
            bar->setPosition({0, y});
            bar->setScale(kBarScale);
            y += scaled(20);
        }
    }
}

void CityBuildingView::setScaffold(bool shown) {
    if (std::exchange(scaffoldShown_, shown) == shown) {
        return;
    }
    removeChildByTag(kFrontScaffoldTag);
    removeChildByTag(kBackScaffoldTag);
    if (!shown || !getBase()) {
        return;
    }
    auto* front = engine::create<engine::Node>();
    auto* back = engine::create<engine::Node>();
    addChild(front, kFrontScaffoldZOrder, kFrontScaffoldTag);
    addChild(back, kBackScaffoldZOrder, kBackScaffoldTag);
    // Puts a piece at the bottom of a tile, or nothing where the base has no such tile, so small
    // footprints can use the same calls.
    const auto place = [this](const char* picture, int x, int y, engine::Node* side, int zOrder) {
        if (const GridObjectTile* tile = getBase()->getTile(x, y)) {
            engine::Sprite* piece = ContentManager::current().sprite(picture);
            piece->setAnchor({0.5f, 0});
            piece->setScale(GraphicUtils::LayoutHelper::sharedInstance()->getBuildingInitScale());
            piece->setPosition(tile->bottom());
            side->addChild(piece, zOrder);
        }
    };
    const int lastX = static_cast<int>(getBase()->getMax().x), lastY = static_cast<int>(getBase()->getMax().y);
    place("scaffolding_01.png", 0, 0, front, std::max(lastX, lastY));
    place("scaffolding_02.png", 0, lastY - 1, front, 0);
    place("scaffolding_03.png", lastX - 1, 0, front, 0);
    place("scaffolding_02_2.png", 1, lastY, back, 0);
    place("scaffolding_03_2.png", lastX, 1, back, 0);
    constexpr int kCornerTiles = 3;
    // Fills the edge between the corner and the far end, nearer pieces in front. With `lastX` 5, x
    // runs over 4 and 3 with depths 1 and 2, below the corner piece, whose depth is at least 5.
    // With `lastX` 3 the loop places nothing.
    for (int x = lastX - 1; x >= kCornerTiles; --x) {
        place("scaffolding_03_1.png", x, 0, front, lastX - x);
    }
    for (int y = lastY - 1; y >= kCornerTiles; --y) {
        place("scaffolding_02_1.png", 0, y, front, lastY - y);
    }
}

// Refreshes call this over and over during a rush, and the flag lets one burst start at a time. It
// is cleared after `kDustSeconds` or by `removeProcessView`, and the next call then starts a new
// burst.
void CityBuildingView::showEffectDust() {
    if (!std::exchange(dustShown_, true)) {
        const engine::Point size = buildingTopInPixels() / 2;
        addChild(BuildingEffects::Load(BuildingEffects::AnimationType::Dust, {size.x, size.y}), kDustZOrder);
        runAction(engine::action::sequence(
            {engine::action::delay(kDustSeconds), engine::action::call(this, &CityBuildingView::endEffectDust)}));
    }
}

void CityBuildingView::processChangeInform(const Process* oldProcess, const go::UpdateProcess& update) {
    const Process& process = update.process();
    const auto* news = std::find_if(std::begin(kNews), std::end(kNews),
                                    [&](const News& each) { return each.state == process.buildingstate(); });
    // States without an entry in `kNews` stay silent, and so does a change whose old process has
    // `fake` in its `ftid`.
    if (news == std::end(kNews) || (oldProcess && oldProcess->ftid().find("fake") != std::string::npos)) {
        return;
    }
    const auto say = [this](TextId text, engine::Color color = engine::kGreen) {
        // Mends a word that rose under a window or an alert over the city, half hidden by its edge: the toast band,
        // which keeps clear of it, tells it, and the building's newer word takes the place of its older one there.
        const auto* window = dynamic_cast<const engine::Node*>(WindowManagerOld::current().topWindow());
        if (window && window->isRunning()) {
            PopupMessageCenter& toasts = *Client::sharedInstance()->getPopupMessageCenter();
            if (toldWord_) {
                toasts.withdrawMessage(*toldWord_);
            }
            const PopupMessage word{.text = locString(text), .color = color};
            toldWord_ = word.id;
            toasts.addMessage(word);
            return;
        }
        // Over the whole city rather than in the building's own depth, where the buildings, bubbles and badges that
        // stand in front of it would hide the news as it rises.
        engine::Node* city = cityView_ ? static_cast<engine::Node*>(cityView_->getZoomedLayer()) : nullptr;
        engine::Node* over = city ? city : this;
        // The point above the building goes through world coordinates, since the city's layer has
        // an origin and a zoom of its own.
        const engine::Point at = over->toLocal(toWorld({0, scaled(50)}));
        GraphicUtils::showMessage(over, at, locString(text), color);
    };
    const bool isUpgrade = news->state == BUILDINGUPGRADE;
    if (update.type() == cm::ADD) {
        // A model at level 0 that is being built gets no word at the start; an upgrade, or
        // building at a higher level, does.
        if (news->state != BUILDING || !model_ || model_->getLevel() == 0) {
            say(news->started);
        }
        if (isUpgrade) {
            TutorialStream::post(TutorialEventType::BUILDING_UPGRADE_STARTED);
        }
    } else if (update.type() == cm::CHANGE) {
        // An earlier finish is told as a speed-up, as when it moves from 60000 to 30000; a later
        // or equal one is passed over.
        if (oldProcess && process.finishtimems() < oldProcess->finishtimems()) {
            say(kSpedUpText);
        }
    } else if (oldProcess && ProcessCenter::now() < process.finishtimems()) {
        // The process went away before its finish time. Without an old process the same update is
        // told as finished.
        say(kCancelledText, engine::kRed);
    } else {
        say(news->finished);
        if (isUpgrade) {
            upgradeFinishedSignal.emit();
            TutorialStream::post(TutorialEventType::BUILDING_UPGRADE_FINISHED);
        }
    }
}
