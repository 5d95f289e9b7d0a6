/*
 * Decides which windows the player gets without asking, and when. Most prompts are put into the
 * queue of WindowManagerOld, at its front or its end, while the offers for new players wait on
 * timers and open directly. Tutorials and open alerts hold prompts back, and times kept in the
 * settings stop them from repeating too soon; these are written when a prompt is queued, not when
 * it is seen. The remaining methods react to messages about the user, promo codes and army orders.
 */
#include "army_command.pb.h"

#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "logic/core/Numbers.h"
#include "logic/model/Client.h"
#include "logic/model/ProcessCenter.h"
#include "logic/model/notice/GameNotificationCenter.h"
#include "logic/model/notice/PopupMessageCenter.h"
#include "logic/model/tournament/TournamentModel.h"
#include "logic/model/window/WindowManagerOld.h"
#include "logic/platform/Settings.h"
#include "logic/platform/social/Facebook.h"
#include "logic/rules/LocString.h"
#include "logic/rules/StaticData.h"
#include "screens/city/CityHud.h"
#include "screens/city/CityView.h"
#include "screens/city/TutorialStatus.h"
#include "screens/event/EventGoT.h"
#include "screens/offers/NewbiePack.h"
#include "screens/promo/PromoCodeOpened.h"
#include "screens/promo/ShopPromoCodeSuccessfullyPurchased.h"
#include "screens/rank/NewRankView.h"
#include "ui/widget/Metrics.h"
#include "ui/widget/alert/AlertBoxView.h"

using pb::constants::GlobalConstants;

namespace {

constexpr TextId kTournamentTitle{42367384};
constexpr TextId kTournamentInvitation{42367391};
constexpr TextId kYesText{12407};
constexpr TextId kNoText{12411};
constexpr int kJoinTournamentTag = 4;

// 24 × 60 × 60 × 1000 milliseconds.
constexpr int64_t kDayMs = 86'400'000;
// Six hours: 6 × 60 × 60 × 1000 milliseconds.
constexpr int64_t kSaleRepeatMs = 21'600'000;
constexpr int kSessionsBeforeRating = 9;
constexpr float kSocialPromptSeconds = 300;
constexpr float kNewbieOfferSeconds = 60;
constexpr float kFirstDonateSeconds = 120;

// The numbers are cast to NewbiePack::PackType in openPack, so they have to stay equal to the
// values there.
enum class OfferPack { Small = 0, Big = 2, FirstPurchase = 3 };

void openPack(OfferPack pack) {
    NewbiePack::Load(static_cast<NewbiePack::PackType>(pack));
}

void queueLast(WindowManagerOld::AutoShowWindowType kind) {
    WindowManagerOld::current().pushAutoShowState(kind, false);
}

void queueFirst(WindowManagerOld::AutoShowWindowType kind) {
    WindowManagerOld::current().pushAutoShowState(kind, true);
}

int64_t timeConstant(int key) {
    // The constants are read as doubles, which hold whole milliseconds exactly up to 2^53, so
    // timestamps of our time lose nothing here.
    return truncatedTo<int64_t>(StaticData::current().getGlobalDoubleByKey(key));
}

// Asked by the timers, which can fire at any moment, even in the middle of a tutorial or over an
// alert.
bool mayInterrupt() {
    return TutorialStatus::isOver() && !WindowManagerOld::current().hasOpenAlert();
}

bool hasNewRank() {
    return Client::sharedInstance()->getRealUser().nextrankreceived() > 0;
}

void queueNewLevels() {
    if (!Client::sharedInstance()->getUpdateObjects().empty()) {
        queueLast(WindowManagerOld::NEW_HALL_LEVEL);
    }
}

}  // namespace

void CityView::queueProgressPrompts() {
    Settings* settings = Settings::sharedInstance();
    // The counter has to exceed 9, so the question can first come at 10.
    if (TutorialStatus::isOver() && !settings->getRateSession() &&
        settings->getRateSessionCounter() > kSessionsBeforeRating) {
        // Set and saved before the window is queued, so the player is asked once even if the game
        // ends before the window opens.
        settings->setRateSession(true);
        settings->saveSettings();
        queueFirst(WindowManagerOld::RATE_APP);
    }
    if (!TutorialStatus::isStepTutorialPlaying()) {
        if (hasNewRank()) {
            queueLast(WindowManagerOld::NEW_RANK);
        }
        queueNewLevels();
    }
}

void CityView::queueFirstEntryPrompts() {
    // This timer repeats, unlike those of the delayed offers, so the conditions are tested again
    // every 300 seconds.
    schedule(&CityView::showSocialSpam, kSocialPromptSeconds);
    queueLast(WindowManagerOld::CTF_CHECK);
    // The order matters: _firstEnter is cleared only once the step tutorial has ended, so an entry
    // during the tutorial does not use it up. After that it is spent even if the event need not be
    // shown.
    if (TutorialStatus::hasStepTutorialEnded() && std::exchange(_firstEnter, false)) {
        if (EventGoT::isNeedShow()) {
            queueFirst(WindowManagerOld::SEASONAL_EVENT);
            setState(CityStateId::Look);
        }
    }
}

void CityView::queueNewsAndEventPrompts() {
    if (needShowNews()) {
        // Marked at the moment of queueing, so another call within the next day does not queue the
        // news twice.
        Settings::sharedInstance()->setNewsLastShowMs(ProcessCenter::now());
        queueLast(WindowManagerOld::NEWS);
    }
    showSale();
    if (needShowSpecialEvent()) {
        // Pushed to the front after showSale has done the same, so the special event comes ahead
        // of the sale when both are due.
        queueFirst(WindowManagerOld::SPECIAL_EVENT);
    }
}

bool CityView::needShowNews() {
    const int64_t last = Settings::sharedInstance()->getNewsLastShowMs();
    return !TutorialStatus::isStepTutorialPlaying() &&
           (last == 0 || saturatedDifference(ProcessCenter::now(), last) > kDayMs);
}

bool CityView::needShowSpecialEvent() {
    Settings* settings = Settings::sharedInstance();
    const int64_t start = timeConstant(GlobalConstants::kSpecialEventStartTimestampFieldNumber);
    const int64_t end = timeConstant(GlobalConstants::kSpecialEventEndTimestampFieldNumber);
    if (TutorialStatus::isStepTutorialPlaying() || end >= ProcessCenter::now() ||
        settings->getSpecialEventLastShowMs() >= start) {
        return false;
    }
    // Answering true has a side effect: the start of the event is recorded, so a second call for
    // the same event returns false. Keeping the start instead of the current time lets a later
    // event qualify at once.
    settings->setSpecialEventLastShowMs(start);
    return true;
}

void CityView::showSale() {
    const int64_t now = ProcessCenter::now();
    if (now < timeConstant(GlobalConstants::kBlackSaleStartTimestampMsFieldNumber) ||
        now > timeConstant(GlobalConstants::kBlackSaleEndTimestampMsFieldNumber)) {
        return;
    }
    // The flag appears on every call during the sale, even in the tutorial. The window is rarer:
    // five hours after the last one there is just the flag, after seven hours the window is queued
    // as well.
    hud_->showDiscountFlag();
    Settings* settings = Settings::sharedInstance();
    if (!TutorialStatus::isStepTutorialPlaying() &&
        saturatedDifference(now, settings->getSaleLastShowMs()) > kSaleRepeatMs) {
        settings->setSaleLastShowMs(now);
        queueFirst(WindowManagerOld::SPECIAL_OFFER);
        setState(CityStateId::Look);
    }
}

void CityView::showSocialSpam() {
    // The user's own dragonbloodsentat holds this prompt back for a day, so no mark is written to
    // the settings.
    if (mayInterrupt() && FB::Facebook::getInstance()->isLogined() &&
        ProcessCenter::now() > Client::sharedInstance()->getUser().dragonbloodsentat() + kDayMs &&
        FB::Facebook::getInstance()->hasAppFriends()) {
        queueLast(WindowManagerOld::GIVE_BLOOD);
    }
}

void CityView::scheduleDelayedOffers() {
    GameNotificationCenter* notices = Client::sharedInstance()->getGameNotificationCenter();
    // Checking isScheduled lets the method be called repeatedly without starting the countdown
    // again or adding a second timer.
    if (notices->exists(NT_NEWBIE_OFFER) && !isScheduled(&CityView::showNewbie)) {
        scheduleOnce(&CityView::showNewbie, kNewbieOfferSeconds);
    }
    if (notices->exists(NT_X2_OFFER) && !isScheduled(&CityView::showFirstDonate)) {
        scheduleOnce(&CityView::showFirstDonate, kFirstDonateSeconds);
    }
}

void CityView::cancelDelayedOffers() {
    // The scheduler holds its targets, so a scene that is being destroyed has no timers left.
    if (!destroying_) {
        unschedule(&CityView::showNewbie);
        unschedule(&CityView::showFirstDonate);
    }
}

void CityView::showNewbie() {
    // The timer fires once, so an offer that comes at a bad moment is dropped. It returns when
    // scheduleDelayedOffers runs again and the notice still exists.
    if (mayInterrupt()) {
        onOpenNewbieClick();
    }
}

void CityView::showFirstDonate() {
    // The item is checked here as well as in onFirstDonateClick, because that method would
    // otherwise open the bank for a player who has clicked nothing.
    if (mayInterrupt() && StaticData::getFirstDonateItem()) {
        onFirstDonateClick();
    }
}

void CityView::onOpenNewbieClick() {
    const go::User& user = Client::sharedInstance()->getUser();
    // What is left of the first 24 hours of the account, negative once they are over. An account
    // 20 hours old has 4 hours left and gets the small pack; at 30 hours the value is minus 6
    // hours and the big pack is offered. Buying the small pack unlocks the big one early, and with
    // the big one bought too nothing opens. The saturating arithmetic keeps extreme timestamps
    // from overflowing.
    const int64_t firstDayLeftMs = saturatedDifference(saturatedSum(user.createtimems(), kDayMs), ProcessCenter::now());
    if (user.newbieboxpurchased() == 0 && firstDayLeftMs > 0) {
        openPack(OfferPack::Small);
    } else if ((user.newbieboxpurchased() > 0 || firstDayLeftMs < 0) && user.newbiebigboxpurchased() == 0) {
        openPack(OfferPack::Big);
    }
}

void CityView::onFirstDonateClick() {
    if (StaticData::getFirstDonateItem()) {
        openPack(OfferPack::FirstPurchase);
    } else {
        openShopBank();
    }
}

void CityView::onCurrentUserUpdate() {
    // Done before the checks below, so the HUD stays current even while prompts are held back.
    hud_->updateUser();
    if (TutorialStatus::isStepTutorialPlaying() || WindowManagerOld::current().getConfirmWindowOpened()) {
        return;
    }
    // A new rank goes before new hall levels, which are queued on an update that finds no rank
    // waiting.
    if (hasNewRank()) {
        // Mends a rank window opened over an alert, which takes every touch: its Collect answered nothing. The queue
        // opens it, and so pays its prize, once the alert has been answered.
        if (WindowManagerOld::current().hasOpenAlert()) {
            queueLast(WindowManagerOld::NEW_RANK);
        } else if (NewRankView* view = NewRankView::Load()) {
            view->setPosition(engine::Director::instance().visibleSize().center());
            // The window is added to the running scene instead of the city view, centred on the
            // visible area.
            engine::Director::instance().runningScene()->addChild(view, kTopZOrder);
        }
    } else {
        queueNewLevels();
    }
}

void CityView::checkTournamentAvailability() {
    // A participant goes straight to the tournament; anyone else is asked to join first.
    if (Client::sharedInstance()->getTournamentModel()->isParticipateInTournament()) {
        showTournament();
        return;
    }
    AlertBoxView::showAlertWithTags(AlertBox::PIC_NONE, locString(kTournamentTitle), locString(kTournamentInvitation),
                                    {this, &CityView::onTournamentAnswer},
                                    {AlertBox::button(locString(kYesText), AlertBox::GREEN, kJoinTournamentTag),
                                     AlertBox::button(locString(kNoText), AlertBox::BLUE, 0)});
}

void CityView::onTournamentAnswer(int tag) {
    // The other button carries tag 0, so a refusal ends here without effect.
    if (tag == kJoinTournamentTag) {
        Client::sharedInstance()->getTournamentModel()->joinToTournament();
        showTournament();
    }
}

void CityView::onUsePromoCode(const GameServer::rttiMsg& envelope) {
    // A refused code has its alert in the list of codes.
    if (const auto* reply = envelope.as<proto::UsePromoCode_out>(); reply && reply->code() == cm::OK) {
        PromoCodeOpened::openWindow(reply->userpromocode().productid());
    }
}

void CityView::onUpdatePromoCode(const GameServer::rttiMsg& envelope) {
    const auto* task = envelope.as<proto::UpdatePromoCode_ntfc_task>();
    // Codes that have been used already are passed over, as are updates that arrive before the
    // tutorials are completed.
    if (!task || !TutorialStatus::areAllCompleted() || task->userpromocode().usedat() > 0) {
        return;
    }
    const auto& code = task->userpromocode();
    const int64_t player = Client::sharedInstance()->getUser().id();
    // Opens for a code without a recipient, or for one that somebody else gave to this player. For
    // player 7, a code from 3 to 7 opens the window, while codes from 7 to 9 or from 7 to 7 do
    // not.
    if (!code.has_touser_() || (code.userid() != player && code.touser_().id() == player)) {
        ShopPromoCodeSuccessfullyPurchased::openWindow(code.productid(), code.promo());
    }
}

void CityView::onArmyOrder(const GameServer::rttiMsg& envelope) {
    const auto* reply = envelope.as<proto::ArmyEdit_out>();
    // Silent for envelopes without a positive request number, for other messages, for success and
    // for MAX_ARMY. Any other code is shown as a red popup with its refusal text.
    if (envelope.requestNumber <= 0 || !reply || reply->code() == cm::OK || reply->code() == cm::MAX_ARMY) {
        return;
    }
    Client::sharedInstance()->getPopupMessageCenter()->showPopupString(
        StaticData::current().getRefusalText(reply->code()), engine::kRed);
}
