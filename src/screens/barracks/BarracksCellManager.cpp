/*
 * Runs one unit row as a small state machine: determineCurrentState() reads the barracks'
 * processes, setState() recalculates the new state's values and then notifies the observers, and
 * presses move the row on or send commands. Price and time per unit are worked out in the
 * constructor, and chosen counts scale them. A training ended by a speed-up is shown ahead of the
 * server: ended_ holds it until the building no longer lists it or the speed-up is refused. A
 * shared_ptr has to own the row before activate() or setState() runs, since both use
 * shared_from_this().
 */
#include "screens/barracks/BarracksCellManager.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "logic/command/CityCommands.h"
#include "logic/core/Numbers.h"
#include "logic/core/StringUtils.h"
#include "logic/core/WeakFunction.h"
#include "logic/model/Bill.h"
#include "logic/model/Client.h"
#include "logic/model/army/Unit.h"
#include "logic/model/city/Building.h"
#include "logic/model/city/City.h"
#include "logic/model/game/BuildingModelNew.h"
#include "logic/model/game/Model.h"
#include "logic/model/stat/Technology.h"
#include "logic/model/tutorial/TutorialStream.h"
#include "logic/model/window/WindowModel.h"
#include "logic/platform/SoundMgr.h"
#include "logic/rules/ControllersFacade.h"
#include "logic/rules/RestrictParser.h"
#include "logic/rules/StaticData.h"
#include "logic/rules/controllers/ModifierController.h"
#include "screens/army/UnitInfoView.h"
#include "screens/speedup/SpeedupRefusal.h"
#include "screens/speedup/SpeedupView.h"
#include "ui/window/bill/PricePanel.h"
#include "ui/window/dialog/DialogWindowManager.h"

namespace {

namespace stat = pb::statvalue;

constexpr int kSpeedupTouchPriority = kFirstTouchPriority + 79;
constexpr int kSecondsInHour = 3600;
// Stands for an absent limit inside std::min, where the largest value gives way to any real limit.
constexpr int64_t kNoLimit = std::numeric_limits<int64_t>::max();
/// The row's counts are dark blue on the parchment.
constexpr engine::Color kPriceColor{2, 60, 120};

/// A divisor of 0 sets no limit, unless there is nothing to divide either.
int64_t quotient(double dividend, double divisor, double (*round)(double)) {
    // Handled before the division, as 0 / 0 would give NaN, which passes neither test below and
    // would reach the integer cast.
    if (divisor == 0) {
        return dividend > 0 ? kNoLimit : 0;
    }
    const double value = round(dividend / divisor);
    // As a double, kNoLimit rounds up to 2^63, so a positive value that gets past this test fits
    // into int64_t. Casting a larger one would be undefined.
    if (value >= static_cast<double>(kNoLimit)) {
        return kNoLimit;
    }
    return value <= 0 ? 0 : static_cast<int64_t>(value);
}

// An id without a unit type gives an empty title instead of failing.
std::string unitTitle(int64_t unitTypeId) {
    const pb::unit::UnitType* type = StaticData::find(StaticData::current().getUnitTypes(), unitTypeId);
    return type ? StaticData::current().getLocString(type->titleid()) : std::string();
}

}  // namespace

// The price and the time are read through technology_ and building_, so both must be set before
// the body runs. Neither is recalculated later: a change of modifiers or of the technology's level
// shows only in a row that is built anew.
BarracksCellManager::BarracksCellManager(std::shared_ptr<Model> model, pb::unit::UnitType unitType,
                                         mclient::Technology* technology, Building* building)
    : model_(std::move(model)),
      unitType_(std::move(unitType)),
      technology_(technology),
      building_(building),
      unitPrice_(std::make_shared<Bill>()),
      recruitPriceManager_(std::make_shared<PricePanelManager>()),
      recruitSliderBarManager_(std::make_shared<SliderBarManager>()) {
    for (const auto price :
         {stat::PRODUCTIVITY_UNIT_PRICE_GOLD, stat::PRODUCTIVITY_UNIT_PRICE_ORE, stat::PRODUCTIVITY_UNIT_PRICE_WOOD}) {
        // A resource that the unit does not cost is left out of the price, rather than shown as 0.
        if (auto item = generateBillItemByStat(price); item && item->count > 0) {
            unitPrice_->items.push_back(std::move(item));
        }
    }
    unitRecruitTime_ = calculateUnitRecruitTime();
    const pb::unit::UnitType* known = StaticData::find(StaticData::current().getUnitTypes(), unitType_.id());
    if (known && !known->baseresourcename().empty()) {
        unitSpriteName_ = stringFormat("%s.png", known->baseresourcename().c_str());
    }
    unitTechnologyLevel_ = technology ? technology->getLevel() : 0;
    // A training has at least one unit; updateCurrentState() raises the chosen count to the same
    // 1.
    recruitSliderBarManager_->setMinValue(1);
    recruitPriceManager_->setTextColorRgb(kPriceColor);
}

BarracksCellManager::~BarracksCellManager() {
    // A row view that is reused for another row never deactivates this one, so the barracks must not call it after
    // the next window has let it go.
    if (listening_) {
        model_->getBuildingModel()->buildingChangedSignal.disconnectAll(this);
    }
}

// Takes the technology's value for the stat, applies the modifiers found for it and wraps the
// result as an item of the matching resource. Other stats give nullptr and a technology that is
// gone gives a base of 0, which is why the constructor checks both the item and its count.
std::shared_ptr<CountableBillItem> BarracksCellManager::generateBillItemByStat(stat::StatName name) const {
    cm::Resource resource{};
    switch (name) {
    case stat::PRODUCTIVITY_UNIT_PRICE_GOLD:
        resource = cm::GOLD;
        break;
    case stat::PRODUCTIVITY_UNIT_PRICE_ORE:
        resource = cm::ORE;
        break;
    case stat::PRODUCTIVITY_UNIT_PRICE_WOOD:
        resource = cm::WOOD;
        break;
    default:
        return nullptr;
    }
    const engine::Ref<mclient::Technology> technology = technology_.lock();
    const double value = technology ? technology->getStat(name) : 0;
    const ModifierController& modifiers = *Client::sharedInstance()->getControllersFacade()->getModifierController();
    const Modifier modifier = modifiers.getModifier(name, {}, {}, -1, -1, -1);
    const float count = ModifierController::applyModifier(static_cast<float>(value), modifier);
    return CountableBillItem::create(BillItemType::RESOURCE, resource, count);
}

// Returns the first stat of this name from the barracks' current level. A building that is gone, a
// level without a step and a stat that is not listed each end in a default value, so the caller
// needs no check.
stat::StatValue BarracksCellManager::getTargetBuildingStatValue(stat::StatName name) const {
    const engine::Ref<Building> building = building_.lock();
    const StatModifier* level = building ? building->getLevelModifier() : nullptr;
    const stat::LevelStep* step = level ? level->getLevelStep() : nullptr;
    if (step) {
        for (const stat::StatValue& value : step->stats()) {
            if (value.statname() == name) {
                return value;
            }
        }
    }
    return {};
}

// Joins the discount of the barracks' own level to the one that the modifiers give for its
// building type, then takes that many percent off the technology's time. With 120 seconds and a
// joined discount of 25, the factor is 0.75 and the result 90 seconds.
double BarracksCellManager::calculateUnitRecruitTime() const {
    const engine::Ref<mclient::Technology> technology = technology_.lock();
    const engine::Ref<Building> building = building_.lock();
    const double seconds = technology ? technology->getStat(stat::UNIT_DELIVERY_TIME_SEC) : 0;
    const ModifierController& modifiers = *Client::sharedInstance()->getControllersFacade()->getModifierController();
    Modifier discount = building
                            ? modifiers.getModifierForBuilding(building->getTypeID(), stat::UNIT_DELIVERY_TIME_DISCOUNT)
                            : Modifier{};
    ModifierCalculateHelper::accumulateModifier(getTargetBuildingStatValue(stat::UNIT_DELIVERY_TIME_DISCOUNT),
                                                discount);
    const float factor = 1.0f - discount.absolute / 100.0f;
    return seconds * static_cast<double>(factor);
}

// Takes the tightest of four limits, three from storage and one from time. The time limit rounds
// up, so the last unit may run past it: 1 hour at 70 seconds a unit gives 3600 / 70 = 51.4, hence
// 52. A barracks that is gone has 0 hours.
int64_t BarracksCellManager::calculateMaxUnitCountToRecruit() const {
    const engine::Ref<Building> building = building_.lock();
    const double hours = building ? building->getStat(stat::MAX_UNIT_CREATION_TIME) : 0;
    return std::min({calculateMaxUnitCountWithResourceLimit(cm::GOLD, stat::GOLD_CAPACITY),
                     calculateMaxUnitCountWithResourceLimit(cm::ORE, stat::ORE_CAPACITY),
                     calculateMaxUnitCountWithResourceLimit(cm::WOOD, stat::WOOD_CAPACITY),
                     quotient(hours * kSecondsInHour, unitRecruitTime_, std::ceil)});
}

// Measures against the capacity of building 0, not against the stock, so spending resources does
// not move this limit. A capacity of 1000 and a price of 300 allow 3 units. A city without that
// building gives 0.
int64_t BarracksCellManager::calculateMaxUnitCountWithResourceLimit(cm::Resource resource,
                                                                    stat::StatName capacity) const {
    const Building* hall = Client::sharedInstance()->getCurCity()->getBuildingByID(0);
    const double stored = hall ? std::trunc(hall->getStat(capacity)) : 0;
    return quotient(stored, unitPrice_->getCountOfBillItem(BillItemType::RESOURCE, resource), std::floor);
}

// Starts from `limit`, so the answer cannot pass the slider's end. It may be 0, which
// updateCurrentState() turns into 1.
int64_t BarracksCellManager::calculateMaxAvailableUnitCountToRecruit(int64_t limit) const {
    return std::min({limit, calculateMaxAvailableUnitWithResourceLimit(cm::GOLD),
                     calculateMaxAvailableUnitWithResourceLimit(cm::ORE),
                     calculateMaxAvailableUnitWithResourceLimit(cm::WOOD)});
}

int64_t BarracksCellManager::calculateMaxAvailableUnitWithResourceLimit(cm::Resource resource) const {
    const auto amount =
        static_cast<double>(Client::sharedInstance()->getCurCity()->getCurrentAmount(cm::OT_RESOURCE, resource));
    return quotient(amount, unitPrice_->getCountOfBillItem(BillItemType::RESOURCE, resource), std::floor);
}

// Works on a copy because unitPrice_ is the price of one unit and is scaled afresh for each count:
// 300 gold becomes 1200 for 4 units. Scaled in place, the next price would start from 1200.
std::shared_ptr<Bill> BarracksCellManager::calculatePriceBill(int64_t count) const {
    std::shared_ptr<Bill> price = unitPrice_->copy();
    for (const auto& item : price->items) {
        if (item) {
            item->count *= static_cast<double>(count);
        }
    }
    return price;
}

// The earlier of the process's end and the sped-up end counts. With ends at 100000 and 70000 and
// the server at 60000, 10000 is left; without a speed-up it would be 40000. A result of 0 or less
// tells the callers that the time is up.
int64_t BarracksCellManager::calculateRecruitingTime() const {
    // Mends the time that the row went on showing after the speed-up's items had ended the training, until the server
    // answered them.
    const int64_t finishMs =
        std::min(recruitingProcess_.finishtimems(), spedUpFinishMs_.value_or(recruitingProcess_.finishtimems()));
    return saturatedDifference(finishMs, model_->getTimeModel()->getServerTime());
}

void BarracksCellManager::speedupClosed(engine::Object* window) {
    const auto* view = dynamic_cast<const SpeedupView*>(window);
    if (!view || state_ != RECRUITING) {
        return;
    }
    // Work that still runs leaves the row in RECRUITING. Only its end moves, and the time is
    // recalculated at once rather than at the clock's next update.
    if (!view->hasEndedTheWork()) {
        spedUpFinishMs_ = view->getModel().finishTime;
        recruitingTime_ = calculateRecruitingTime();
        notifyObservers(&BarracksCellManagerObserver::updateRecruitingTime);
        return;
    }
    // Mends the row that went on training, time, speed-up and all, for some frames after the hourglass that ended it
    // had been spent and said so: from the window's close it shows the troops in the reserve and the unit ready.
    holdEnd(recruitingProcess_, view->getModel().objectId);
    setState(READY);
    notifyObservers([&](BarracksCellManagerObserver& observer) {
        observer.trainingEnded(*this, *ended_, view->getModel().objectId);
    });
}

// Keeps a copy of the training, since speedupClosed() passes in recruitingProcess_, which later
// processes overwrite. The listener holds the row weakly, so waiting for a refusal does not keep a
// discarded row alive.
void BarracksCellManager::holdEnd(const pb::process::Process& training, int64_t spec) {
    ended_ = training;
    const std::weak_ptr<BarracksCellManager> self = weak_from_this();
    endRefusal_ = SpeedupRefusal::listen(cm::OT_UNIT, spec, [self] {
        if (const std::shared_ptr<BarracksCellManager> row = self.lock()) {
            row->onSpeedupRefused();
        }
    });
    updateReservedUnitCount();
}

// Looks for the ended training by its ftid among the barracks' processes. A building that is gone
// counts as no longer running it, so forgetEndOnceCome() then lets the end go.
bool BarracksCellManager::endedStillRuns() const {
    const engine::Ref<Building> building = building_.lock();
    if (!ended_ || !building) {
        return false;
    }
    const auto& processes = building->getProcesses();
    return std::any_of(processes.begin(), processes.end(),
                       [&](const auto& each) { return each.second.ftid() == ended_->ftid(); });
}

void BarracksCellManager::onSpeedupRefused() {
    if (!ended_) {
        return;
    }
    // ended_ goes first, because determineCurrentState() passes over the process that it names.
    // Once it is empty, the same process is found again and the row of its unit returns to
    // RECRUITING. A waiting request is dropped too, as the barracks is still busy.
    ended_.reset();
    endRefusal_ = nullptr;
    recruitOnceEnded_.reset();
    determineCurrentState();
    updateReservedUnitCount();
}

// The text is asked for only when a restriction exists for the unit. Otherwise restrictionString_
// keeps what it had, so it means something only while restricted_ is true.
bool BarracksCellManager::checkRestriction() {
    restricted_ = RestrictParser::restrictExist(unitType_.id(), proto::UnitCreate) &&
                  RestrictParser::restrictForId(restrictionString_, unitType_.id(), proto::UnitCreate, 0);
    return restricted_;
}

// With 40 units in the city and 10 from the ended training, the row shows 50. When the city itself
// has 50 and ended_ is empty, the sum is again 50 and the observers hear nothing, so the count
// does not jump as the server catches up.
void BarracksCellManager::updateReservedUnitCount() {
    const mclient::Unit* unit = Client::sharedInstance()->getCurCity()->UnitByID(unitType_.id());
    // The troops of the ended training are counted in until the server brings them.
    const int64_t count =
        (unit ? unit->getCount() : 0) + (ended_ && ended_->spec() == unitType_.id() ? ended_->value() : 0);
    if (count != reservedUnitCount_) {
        reservedUnitCount_ = count;
        notifyObservers(&BarracksCellManagerObserver::updateReservedUnitCount);
    }
}

// Leaves recruitOnceEnded_ alone so that the callers can differ: updateBuildingProcess() takes it
// out and sends it, determineCurrentState() drops it.
bool BarracksCellManager::forgetEndOnceCome() {
    if (!ended_ || endedStillRuns()) {
        return false;
    }
    // The server's end has come, and the troops with it.
    ended_.reset();
    endRefusal_ = nullptr;
    return true;
}

void BarracksCellManager::determineCurrentState() {
    // A row bound again after the end came while it was away counts the troops once.
    if (forgetEndOnceCome()) {
        recruitOnceEnded_.reset();
    }
    const engine::Ref<Building> building = building_.lock();
    if (building && (building->getState() & pb::process::PRODUCING) != 0) {
        for (const auto& [key, process] : building->getProcesses()) {
            // The ended training is passed over, so the row can be READY although the building
            // still lists that process.
            if (process.buildingstate() != pb::process::PRODUCING || (ended_ && process.ftid() == ended_->ftid())) {
                continue;
            }
            // Stored before its unit is compared: a row of another unit ends up READY, but needs
            // this process when it offers to speed up the training that occupies the barracks.
            recruitingProcess_ = process;
            if (process.spec() == unitType_.id()) {
                setState(RECRUITING);
                return;
            }
        }
    }
    // A row in CHOOSING gets here too, so a plain refresh closes its choice.
    // updateBuildingProcess() skips the whole call when the choice has to stay.
    setState(READY);
}

// state_ is set before updateCurrentState(), which switches on it, and the observers come last so
// that they read finished values. Setting the state that the row already has neither recalculates
// nor notifies.
void BarracksCellManager::setState(State state) {
    if (state == state_) {
        return;
    }
    state_ = state;
    updateCurrentState();
    notifyObservers([&](BarracksCellManagerObserver& observer) { observer.changeState(shared_from_this(), state_); });
}

void BarracksCellManager::updateCurrentState() {
    updateReservedUnitCount();
    switch (state_) {
    case READY:
        recruitPriceManager_->setPrice(unitPrice_);
        recruitTime_ = unitRecruitTime_;
        checkRestriction();
        break;
    case CHOOSING: {
        const int64_t most = calculateMaxUnitCountToRecruit();
        recruitSliderBarManager_->setMaxValue(static_cast<double>(most));
        // At least 1 even when the player can pay for none: the price then shows what one unit
        // costs, and doButtonPress() can offer diamonds for what is missing. With a limit of 52
        // and stock for 7, the slider starts at 7.
        recruitUnitCount_ = std::max<int64_t>(calculateMaxAvailableUnitCountToRecruit(most), 1);
        recruitSliderBarManager_->updateValue(static_cast<double>(recruitUnitCount_));
        recruitPriceManager_->setPrice(calculatePriceBill(recruitUnitCount_));
        recruitTime_ = unitRecruitTime_ * static_cast<double>(recruitUnitCount_);
        break;
    }
    case RECRUITING:
        recruitingTime_ = calculateRecruitingTime();
        recruitingCount_ = recruitingProcess_.value();
        break;
    case INACTIVE:
        break;
    }
}

// The slider and the clock get weak pointers, while the building signal is connected with a bare
// `this`. listening_ records that connection, so that the destructor knows to undo it.
void BarracksCellManager::activate() {
    recruitSliderBarManager_->addObserver(std::weak_ptr<SliderBarManagerObserver>(shared_from_this()));
    model_->getBuildingModel()->buildingChangedSignal.connect(this, &BarracksCellManager::updateBuildingProcess);
    listening_ = true;
    model_->getTimeModel()->addObserver(std::weak_ptr<TimeModelObserver>(shared_from_this()));
}

void BarracksCellManager::deactivate() {
    model_->getBuildingModel()->buildingChangedSignal.disconnect(this, &BarracksCellManager::updateBuildingProcess);
    listening_ = false;
    // Falling to INACTIVE makes the next determineCurrentState() a real change, so setState()
    // recalculates the row instead of returning early.
    state_ = INACTIVE;
}

// The slider's fraction is cut off, so 7.9 counts as 7, and price and time are scaled to that
// count. The state stays as it was, hence updateCurrentState() for the observers and not
// changeState().
void BarracksCellManager::updateSliderBar() {
    recruitUnitCount_ = static_cast<int64_t>(recruitSliderBarManager_->getValue());
    recruitPriceManager_->setPrice(calculatePriceBill(recruitUnitCount_));
    recruitTime_ = unitRecruitTime_ * static_cast<double>(recruitUnitCount_);
    notifyObservers(&BarracksCellManagerObserver::updateCurrentState);
}

// The argument is not needed, as calculateRecruitingTime() asks the time model itself. The reserve
// is recounted here in every state because the row listens to the barracks, the slider and the
// clock, but not to the city's troops.
void BarracksCellManager::processServerTimeUpdating(int64_t /*serverTimeMs*/) {
    updateReservedUnitCount();
    if (state_ == RECRUITING) {
        recruitingTime_ = calculateRecruitingTime();
        notifyObservers(&BarracksCellManagerObserver::updateRecruitingTime);
        // Mends a question that stood on after the training's time was up while the server's end of it was late.
        if (const std::shared_ptr<WindowState> question = trainingQuestion_.lock(); question && recruitingTime_ <= 0) {
            model_->getWindowModel()->removeState(question);
        }
    }
}

// The signal may report another building, so anything but the row's own barracks is ignored.
void BarracksCellManager::updateBuildingProcess(Building* building) {
    if (building && building == building_.lock().get()) {
        spedUpFinishMs_.reset();
        // A count chosen since the speed-up window ended the training is kept until its end has come: the server's
        // answers until then change nothing that the row did not show already.
        const bool keepsChoice = state_ == CHOOSING && ended_;
        // Comes ahead of determineCurrentState(), which would forget the end itself and drop the
        // waiting request. keepsChoice is read earlier still, since ended_ may be empty from here
        // on.
        const std::optional<int> recruit =
            forgetEndOnceCome() ? std::exchange(recruitOnceEnded_, std::nullopt) : std::nullopt;
        if (!keepsChoice) {
            determineCurrentState();
        }
        updateReservedUnitCount();
        // Sent only after the end has been forgotten; before that, sendRecruit() would find the
        // old training and put the request off again.
        if (recruit) {
            sendRecruit(*recruit);
        }
        // Also withdraws the question of a READY row about another unit's training, which the
        // clock's check leaves standing because it looks only at RECRUITING rows.
        const std::shared_ptr<WindowState> question = trainingQuestion_.lock();
        if (question && (building->getState() & pb::process::PRODUCING) == 0) {
            model_->getWindowModel()->removeState(question);
        }
    }
}

// The sound plays whether or not the info window could be loaded.
void BarracksCellManager::unitButtonPress() {
    if (UnitInfoView* view = UnitInfoView::Load()) {
        view->setUnitDefault(unitType_.id(), unitTechnologyLevel_);
    }
    SoundMgr::sharedInstance()->unitEffect(unitType_.id());
}

// One button serves all states. In READY it opens the choice of a count, or asks first when
// another training occupies the barracks; in CHOOSING it sends the request or offers diamonds; in
// RECRUITING it opens the speed-up window without a question.
void BarracksCellManager::doButtonPress() {
    switch (state_) {
    case CHOOSING:
        if (!recruitPriceManager_->isPriceEnough()) {
            showDiamondRecruitDialogWindow();
        } else {
            sendRecruit(0);
        }
        break;
    case RECRUITING:
        speedupProcessConfirm();
        break;
    case READY: {
        const engine::Ref<Building> building = building_.lock();
        // A training held in ended_ no longer counts as occupying the barracks, so a count can be
        // chosen while the server's end is awaited.
        if (building && building->getState() == pb::process::PRODUCING && !ended_) {
            showSpeedupRecruitDialogWindow();
        } else {
            setState(CHOOSING);
        }
        break;
    }
    case INACTIVE:
        break;
    }
}

// `diamonds` is 0 when the stock covers the price. While the ended training still runs, just this
// number is kept, and a second press replaces it, so at most one request waits.
void BarracksCellManager::sendRecruit(int diamonds) {
    const engine::Ref<Building> building = building_.lock();
    if (!building) {
        return;
    }
    if (endedStillRuns()) {
        // The barracks takes no training while it still runs the ended one, a moment on: the press is answered then.
        recruitOnceEnded_ = diamonds;
        return;
    }
    gameCommand::UnitCreate::create(unitType_.id(), Client::sharedInstance()->getCurCityID(), building->getID(),
                                    static_cast<int>(recruitUnitCount_), diamonds)
        ->execute(false);
}

void BarracksCellManager::showSpeedupRecruitDialogWindow() {
    auto dialog = std::make_shared<DialogWindowManager>(model_);
    dialog->setSprite(DialogWindowSprite::ALERT_03);
    dialog->setTitle(kSpeedupTitle);
    dialog->setDescription(kSpeedupQuestion);
    dialog->addLabelButton(LabelButtonColor::GREEN, kYesText,
                           WeakFunction::create(shared_from_this(), &BarracksCellManager::speedupProcessConfirm));
    dialog->addLabelButton(LabelButtonColor::BLUE, kNoText,
                           WeakFunction::create(shared_from_this(), &BarracksCellManager::closeDialogWindow));
    // Held weakly, so this row does not keep a closed dialog alive; lock() then gives null and the
    // later checks pass it by.
    trainingQuestion_ = dialog;
    model_->getWindowModel()->pushState(dialog);
}

void BarracksCellManager::showCancelRecruitDialogWindow() {
    auto dialog = std::make_shared<DialogWindowManager>(model_);
    dialog->setSprite(DialogWindowSprite::ALERT_05);
    dialog->setTitle(kCancelTitle);
    dialog->setDescription(kCancelQuestion);
    dialog->addLabelButton(LabelButtonColor::GREEN, kYesText,
                           WeakFunction::create(shared_from_this(), &BarracksCellManager::cancelProcessConfirm));
    dialog->addLabelButton(LabelButtonColor::BLUE, kNoText,
                           WeakFunction::create(shared_from_this(), &BarracksCellManager::closeDialogWindow));
    trainingQuestion_ = dialog;
    model_->getWindowModel()->pushState(dialog);
}

void BarracksCellManager::showDiamondRecruitDialogWindow() {
    // Kept in a member because the player's Yes reads the amount from it: the request carries the
    // diamonds that the dialog showed, even if the stock has changed since.
    diamondPrice_ =
        StaticData::current().getDiamondPriceForMissedResourcesInCity(calculatePriceBill(recruitUnitCount_));
    auto dialog = std::make_shared<DialogWindowManager>(model_);
    dialog->setSprite(DialogWindowSprite::ALERT_05);
    dialog->setTitle(kDiamondTitle);
    dialog->setDescription(kDiamondQuestion);
    dialog->setBill(diamondPrice_);
    dialog->addLabelButton(LabelButtonColor::GREEN, kYesText,
                           WeakFunction::create(shared_from_this(), &BarracksCellManager::recruitForDiamondsConfirm));
    // Not stored in trainingQuestion_, since it concerns a new training: the end of a running one
    // must not withdraw it.
    model_->getWindowModel()->pushState(dialog);
}

// Removes by kind and not by pointer, so it can be called without knowing which of the dialogs is
// open, or whether one is.
void BarracksCellManager::closeDialogWindow() {
    model_->getWindowModel()->removeState(WindowState::DIALOG);
}

void BarracksCellManager::recruitForDiamondsConfirm() {
    closeDialogWindow();
    // The cast drops a fraction, and without a bill the request goes out with 0 diamonds.
    const double diamonds = diamondPrice_ ? diamondPrice_->getCountOfBillItem(BillItemType::RESOURCE, cm::DIAMOND) : 0;
    sendRecruit(static_cast<int>(diamonds));
}

// The time left is calculated afresh, because recruitingTime_ may date from the clock's last
// update and the Yes can come between two of them.
void BarracksCellManager::cancelProcessConfirm() {
    closeDialogWindow();
    // Mends a Yes given after the training's time was up, which took its troops back: nothing is left to stop.
    if (const engine::Ref<Building> building = building_.lock(); building && calculateRecruitingTime() > 0) {
        gameCommand::UnitCreateCancel::create(recruitingProcess_.ftid(), Client::sharedInstance()->getCurCityID(),
                                              building->getID())
            ->execute(false);
    }
}

// Reached from the question's Yes and straight from the button of a RECRUITING row. The window
// works on recruitingProcess_, and its close comes back through speedupClosed(), which moves the
// end or declares the training over.
void BarracksCellManager::speedupProcessConfirm() {
    closeDialogWindow();
    const engine::Ref<Building> building = building_.lock();
    if (!building) {
        return;
    }
    // The title names the troops that the process trains, which are another row's when this one was ready.
    const std::string title = stringFormat("%s:%lld", unitTitle(recruitingProcess_.spec()).c_str(),
                                           static_cast<long long>(recruitingProcess_.value()));
    SpeedupView* view = SpeedupView::Load(kSpeedupTouchPriority);
    view->setCloseCallback({this, &BarracksCellManager::speedupClosed});
    view->setProgressSettings(title, building->getID(), cm::OT_UNIT, recruitingProcess_.starttimems(),
                              recruitingProcess_.finishtimems(), 0,
                              static_cast<int>(StaticData::current().getGlobalIntByKey(
                                  pb::constants::GlobalConstants::kOBSOLETEMinSpeedUpPriceForUnitsFieldNumber)));
    TutorialStream::post(
        TutorialEvent::create(TutorialEventType::WINDOW_SHOWN)->setWindowName(tutorialWindow::kSpeedup));
}
