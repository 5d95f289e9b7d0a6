/*
 * Takes windows from the auto-show queue and puts them up over the idle city. A timer looks at the
 * queue; when the city is free, it remembers the first suitable kind and switches to this same
 * state, whose entry shows the window. Closing the window goes back to the look state, and the
 * timer can then find the next kind. The remembered kind must be set before the switch, and it is
 * reset on leaving.
 */
#include "screens/city/CityStateAutoShow.h"

#include <algorithm>
#include <utility>

#include "engine/control/Button.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "logic/model/Client.h"
#include "logic/model/city/Building.h"
#include "logic/model/city/City.h"
#include "logic/model/tournament/CTFModel.h"
#include "logic/platform/ApplicationMetrics.h"
#include "logic/platform/Settings.h"
#include "screens/city/CityView.h"
#include "screens/city/TutorialStatus.h"
#include "screens/event/CTFJoinView.h"
#include "screens/event/EventGoT.h"
#include "screens/levelup/NewBuildingLevelView.h"
#include "screens/notice/EpicDropNotificationView.h"
#include "screens/notice/RareDrop.h"
#include "screens/offers/SpecialOfferWindow.h"
#include "screens/rank/NewRankView.h"
#include "screens/social/GiveBlood.h"
#include "screens/social/RateWindow.h"
#include "screens/tutorial/GuideController.h"
#include "ui/widget/window/AdvancedWindow.h"
#include "ui/window/TouchPriorities.h"

namespace {

// The time between two looks at the queue, and so about the longest wait before a queued window
// appears in an idle city.
constexpr float kCheckSeconds = 1;
/// The levels of the hall after which the player is asked to rate the game.
constexpr int kFirstRatingLevel = 3;
constexpr int kLastRatingLevel = 9;

// Relies on the enum's order: a kind inserted between RARE_DROP and SPECIAL_OFFER is accepted here
// without further change. It then needs its own case in showWindow, or it is dropped from the
// queue with nothing shown.
bool isShownInCity(WindowManagerOld::AutoShowWindowType kind) {
    return (kind >= WindowManagerOld::RARE_DROP && kind <= WindowManagerOld::SPECIAL_OFFER) ||
           kind == WindowManagerOld::SPECIAL_EVENT;
}

bool isFlagEventOpen() {
    const CTFModel* event = Client::sharedInstance()->getCTFModel();
    return event->hasEvent() && !event->isEventJoined();
}

}  // namespace

// The timer runs on the scheduler with this state as its target, which is what lets the look state
// pause and resume it without ending it.
void CityStateAutoShow::activate() {
    engine::Scheduler::instance().schedule(this, &CityStateAutoShow::checkQuene, kCheckSeconds);
}

void CityStateAutoShow::disactivate() {
    engine::Scheduler::instance().unschedule(this, &CityStateAutoShow::checkQuene);
}

// Starts a window only if the look state is current, no alert or window is open, the tutorials are
// completed and no guide arrow is up. Otherwise the queue stays as it is until the next tick.
void CityStateAutoShow::checkQuene() {
    const WindowManagerOld& windows = WindowManagerOld::current();
    // An arrow that a link or a quest put up stays until the player has seen it: the look state that follows a window
    // would take it away.
    if (!cityView_->isInState(CityStateId::Look) || windows.hasOpenAlert() || windows.hasOpenWindow() ||
        !TutorialStatus::areAllCompleted() || GuideController::sharedInstance()->hasArrows()) {
        return;
    }
    const auto& queue = windows.getAutoShowQueue();
    if (const auto next = std::find_if(queue.begin(), queue.end(), isShownInCity); next != queue.end()) {
        // Stored first, because onIn reads it during the switch. Only the first match is taken;
        // the rest of the queue waits for the city to be idle again.
        kind_ = *next;
        switchState(*this);
    }
}

void CityStateAutoShow::onIn() {
    WindowManagerOld& windows = WindowManagerOld::current();
    // Forgets any earlier window, so that the check at the end tells whether this entry has put
    // one up.
    holdWindow(nullptr);
    // A check of the flag event turns into the join window while the event is open, not yet joined
    // and its window not yet shown.
    if (kind_ == WindowManagerOld::CTF_CHECK && isFlagEventOpen() &&
        !Client::sharedInstance()->getCTFModel()->getJoinWindowShowed()) {
        kind_ = WindowManagerOld::CTF_JOIN;
    }
    // A copy, since onLeave resets kind_: if showing the window leads out of this state, the calls
    // below still name the right kind.
    const Kind kind = kind_;
    if (kind == WindowManagerOld::NEWS) {
        cityView_->showNews();
    } else if (kind == WindowManagerOld::SPECIAL_EVENT) {
        cityView_->showSpecialEventWindow();
        windows.removeAutoShowWindows(kind);
    } else {
        showWindow(kind);
        windows.removeAutoShowWindows(kind);
        windows.addAlreadyShow(kind);
        // Nothing was put up, for example because the app is already rated or no new rank is due.
        // Without the return to the look state the city would stay here with no window to close.
        if (!getWindow()) {
            offInfo();
        }
    }
}

void CityStateAutoShow::showRareDrop() {
    // With no drop to load nothing is held, and onIn returns to the look state.
    if (RareDrop* popup = RareDrop::loadNext({this, &CityState::offInfo})) {
        AdvancedWindow* frame = showFramed(popup, cityView_->getNodeScreenCenter());
        frame->setIgnoresAnchor(false);
        frame->setAnchor({0.5f, 0.5f});
        popup->startRotateLight();
    }
}

void CityStateAutoShow::showWindow(Kind kind) {
    // A framed window is showFramed(content, the screen-centre node), with anchor (0.5, 0.5) counted in its position.
    switch (kind) {
    case WindowManagerOld::RARE_DROP:
        showRareDrop();
        break;
    case WindowManagerOld::NEW_RANK:
        showNewRank();
        break;
    case WindowManagerOld::EPIC_DROP:
        EpicDropNotificationView::showNext(cityView_->getBottomScreenCenter());
        break;
    case WindowManagerOld::GIVE_BLOOD: {
        GiveBlood* gift = GiveBlood::Load();
        gift->setCloseCallback({this, &CityState::offInfo});
        gift->getDoneButton()->addHandler(gift, &GiveBlood::onHelpButtonPress);
        showFramed(gift, cityView_->getNodeScreenCenter())->setAnchor({0.5f, 0.5f});
        gift->loadDetails();
        break;
    }
    case WindowManagerOld::NEW_HALL_LEVEL:
        showNewHallLevel();
        break;
    case WindowManagerOld::CTF_JOIN:
        // Asked again here, since a queued CTF_JOIN reaches this case without passing the check in
        // onIn.
        if (isFlagEventOpen()) {
            // Marked before the window is built, so that a later CTF_CHECK is not turned into a
            // join window again.
            Client::sharedInstance()->getCTFModel()->setJoinWindowShowed(true);
            CTFJoinView* join = CTFJoinView::Load();
            join->setCloseCallback({this, &CityState::offInfo});
            AdvancedWindow* frame = showFramed(join, cityView_->getNodeScreenCenter());
            frame->setAnchor({0.5f, 0.5f});
            frame->setIgnoresAnchor(false);
        }
        break;
    case WindowManagerOld::RATE_APP:
        // Set by rateApp, so a player who has gone to the store from here is not asked again.
        if (!Settings::sharedInstance()->getPlayerRateApp()) {
            RateWindow* window = RateWindow::load();
            window->rateSignal.connect(this, &CityStateAutoShow::rateApp);
            showCentred(window);
        }
        break;
    case WindowManagerOld::SEASONAL_EVENT: {
        EventGoT* popup = EventGoT::load();
        popup->setCityStateMachine(cityView_);
        AdvancedWindow* frame = showFramed(popup, cityView_->getNodeScreenCenter());
        frame->getCloseButton()->setTouchPriority(kWindowContentTouchPriority);
        frame->setAnchor({0.5f, 0.5f});
        frame->setIgnoresAnchor(false);
        break;
    }
    case WindowManagerOld::SPECIAL_OFFER: {
        SpecialOfferWindow* window = SpecialOfferWindow::load();
        window->openSignal.connect(this, &CityStateAutoShow::openSpecial);
        showCentred(window);
        break;
    }
    default:
        break;
    }
}

// Shows the hall's waiting level-up, if there is one. Each early return leaves no window held,
// which sends onIn back to the look state.
void CityStateAutoShow::showNewHallLevel() {
    const Building* hall = Client::sharedInstance()->getCurCity()->getHall();
    const auto& waiting = Client::sharedInstance()->getUpdateObjects();
    const auto levelUp = std::find_if(waiting.begin(), waiting.end(), [hall](const go::UpdateObject& each) {
        // The test for a missing hall sits inside the search, so without a hall no object matches
        // and the search ends empty.
        return hall && each.spec() == hall->getTypeID();
    });
    if (levelUp == waiting.end() || WindowManagerOld::current().getConfirmWindowOpened()) {
        return;
    }
    NewBuildingLevelView* view = NewBuildingLevelView::Load();
    if (!view) {
        return;
    }
    view->setModel(*levelUp);
    // Chooses what closing leads to: a hall that reached level 5 goes on to the rating request,
    // while level 2 or level 10 just returns to the look state.
    if (levelUp->level() >= kFirstRatingLevel && levelUp->level() <= kLastRatingLevel) {
        view->setCloseCallback({this, &CityStateAutoShow::closeHallshowRate});
    } else {
        view->setCloseCallback({this, &CityState::offInfo});
    }
    holdWindow(view);
    view->setPosition(engine::Director::instance().visibleSize().center());
    engine::Director::instance().runningScene()->addChild(view);
    keepClearOfHud(*view);
}

void CityStateAutoShow::showNewRank() {
    // The queue entry alone is not enough: the rank must still be due, and no tutorial step may be
    // playing.
    if (!NewRankView::isDue() || TutorialStatus::isStepTutorialPlaying()) {
        return;
    }
    NewRankView* view = NewRankView::Load();
    if (!view) {
        return;
    }
    view->setCloseCallback({this, &CityStateAutoShow::closeNewRank});
    holdWindow(view);
    // Remembered apart from the held window, so that onLeave can tell a rank window still standing
    // from one closed by its button.
    newRank_ = view;
    view->setPosition(engine::Director::instance().visibleSize().center());
    engine::Director::instance().runningScene()->addChild(view);
    keepClearOfHud(*view);
}

// The reference is cleared before the switch. Otherwise onLeave would take the window for one
// still standing and release it from this state instead of letting the usual closing run.
void CityStateAutoShow::closeNewRank() {
    newRank_ = nullptr;
    offInfo();
}

void CityStateAutoShow::onLeave() {
    // Mends a rank's prize paid by a window that a press on the HUD took away unseen: the window stays until its own
    // button closes it.
    if (NewRankView* rank = std::exchange(newRank_, nullptr).get()) {
        // The window outlives this state, so its callback is removed; a later press on its button
        // would otherwise switch the city away from whatever state it is in by then.
        rank->setCloseCallback({});
        // Let go before the base class's onLeave runs, so that it no longer finds the rank window
        // as its own.
        holdWindow(nullptr);
    }
    CityWindowState::onLeave();
    // Comes after the window is dealt with, leaving no stale kind for the next entry.
    kind_ = {};
}

// The city returns to the look state first, and the request then waits in the queue like any other
// window instead of opening on top of this one.
void CityStateAutoShow::closeHallshowRate() {
    clickClose();
    WindowManagerOld::current().pushAutoShowState(WindowManagerOld::RATE_APP, false);
}

void CityStateAutoShow::rateApp() {
    Settings::sharedInstance()->setPlayerRateApp(true);
    // Saved before the store opens, so the answer is kept even if the player does not come back to
    // the game.
    Settings::sharedInstance()->saveSettings();
    ApplicationMetrics::gotoStore();
    clickClose();
}

void CityStateAutoShow::openSpecial(int target) {
    if (target == 0) {
        cityView_->openShopBank();
    } else if (target == 1) {
        cityView_->showContextActions();
    }
}
