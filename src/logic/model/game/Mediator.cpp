/*
 * Connects models that do not know each other by listening to the signals of one and calling
 * another. Window signals lead to the context menu and the scene state, and time signals to the
 * units. The connections last as long as the mediator objects, which Mediator owns.
 */
#include "logic/model/game/Mediator.h"

#include "logic/model/event/DailyEventMediator.h"
#include "logic/model/game/AdapterModel.h"
#include "logic/model/game/ExternalService.h"
#include "logic/model/game/Model.h"
#include "logic/model/game/TimeModel.h"
#include "logic/model/hospital/UnitModelNew.h"
#include "logic/model/window/ContextMenuModel.h"
#include "logic/model/window/WindowModel.h"
#include "logic/net/Server.h"

WindowMediator::WindowMediator(const std::shared_ptr<Model>& model)
    : windowModel_(model->getWindowModel()),
      contextMenuModel_(model->getContextMenuModel()),
      adapterModel_(model->getAdapterModel()) {
    // Signals are connected after the initialiser list has run, so a handler finds all three
    // models set.
    windowModel_->stateRemovedSignal.connect(this, &WindowMediator::setStateLock);
    windowModel_->stateAddedSignal.connect(this, &WindowMediator::removeContextMenu);
}

WindowMediator::~WindowMediator() {
    // The window model is shared and may outlive this object, so its signals must let go of the
    // raw pointer before it dangles.
    windowModel_->stateRemovedSignal.disconnectAll(this);
    windowModel_->stateAddedSignal.disconnectAll(this);
}

void WindowMediator::removeContextMenu() {
    contextMenuModel_->removeCurrentState();
}

void WindowMediator::setStateLock(const std::shared_ptr<WindowState>& removed) {
    // These three lie over another window, which keeps its scene state.
    const WindowState::Type type = removed->getType();
    // Closing a DIALOG thus leaves the scene alone, while closing a window of any type not named
    // here returns it to the look state.
    if (type != WindowState::DIALOG && type != WindowState::INVENTORY_INFO && type != WindowState::TELEPORT) {
        adapterModel_->setStateLook();
    }
}

TimeMediator::TimeMediator(std::shared_ptr<TimeModel> timeModel, std::shared_ptr<UnitModelNew> unitModel)
    : timeModel_(std::move(timeModel)), unitModel_(std::move(unitModel)) {
    timeModel_->timeChangedSignal.connect(this, &TimeMediator::shareCurrentTime);
}

TimeMediator::~TimeMediator() {
    // Needed for the same reason as in WindowMediator: the time model is shared and may live
    // longer.
    timeModel_->timeChangedSignal.disconnectAll(this);
}

void TimeMediator::shareCurrentTime() {
    // The signal is used only as a trigger; the time itself is read from the time model at that
    // moment.
    unitModel_->updateCurrentTime(timeModel_->getServerTime());
}

Mediator::Mediator(const std::shared_ptr<Model>& model, const std::shared_ptr<ExternalService>& externalService)
    : windowMediator_(std::make_shared<WindowMediator>(model)),
      timeMediator_(std::make_shared<TimeMediator>(model->getTimeModel(), model->getUnitModel())) {
    // Takes the delegate from the server, so the external service must be fully built before the
    // mediator, as Game does.
    dailyEventMediator_ = std::make_shared<DailyEventMediator>(model->getTimeModel(), model->getBuildingModel(),
                                                               model->getDailyEventModel(),
                                                               externalService->getServer()->getDailyEventDelegate());
}
