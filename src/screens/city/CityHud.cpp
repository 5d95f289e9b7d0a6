#include "screens/city/CityHud.h"

#include "engine/control/Button.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/scene/Director.h"
#include "logic/content/ContentManager.h"
#include "logic/model/Client.h"
#include "logic/model/city/City.h"
#include "logic/model/quest/QuestModel.h"
#include "logic/model/tournament/TournamentModel.h"
#include "logic/platform/Settings.h"
#include "logic/rules/LocString.h"
#include "logic/rules/StaticData.h"
#include "screens/city/CityView.h"
#include "screens/hud/HudButtons.h"
#include "screens/hud/ResourcePanelView.h"
#include "screens/hud/UserPanel.h"
#include "ui/layout/LayoutHelper.h"
#include "ui/widget/Metrics.h"

namespace {

constexpr TextId kSpecialEventPicture{43897257};
constexpr int64_t kSpecialEventBuffGroup = 43692312;

void setPicture(EventButtonHud& button, const std::string& name) {
    button.setSpriteFrame(ContentManager::current().spriteFrame(name));
}

const pb::buf::BufType* runningSpecialEvent() {
    const StaticData& data = StaticData::current();
    const int64_t now = ProcessCenter::now();
    if (const auto* links = StaticData::find(data.getGroupLinks(), kSpecialEventBuffGroup)) {
        for (const auto& [kind, id] : *links) {
            const pb::buf::BufType* buff = StaticData::find(data.getBufTypeMap(), id);
            if (buff && buff->activefromtimems() <= now && now <= buff->activetotimems()) {
                return buff;
            }
        }
    }
    return nullptr;
}

}  // namespace

// Every connection belongs to the scene, and so ends with it.
CityHud::~CityHud() {
    Client::sharedInstance()->getInventory()->removeListener(this);
    if (userPanel_) {
        engine::TouchDispatcher::instance().remove(userPanel_);
    }
}

void CityHud::bind(engine::Binder& layout) {
    layout.member("currentUserPanel", userPanel_);
    layout.member("resPanel", resPanel_);
    layout.member("shieldBar", shieldBar_);
    layout.member("chatButton", chatButton_);
    layout.member("bloodButton", bloodButton_);
    layout.member("Right", right_);
    layout.member("BottomRight", bottomRight_);
    layout.member("noticePanelSize", noticePanel_);
    layout.member("eventButtonLayer", eventButtonLayer_);
    layout.member("questButton", questButton_);
    layout.member("contextActionButton", contextActionButton_);
    layout.member("tournamentButton", tournamentButton_);
    layout.member("specialEventButton", specialEventButton_);
    layout.member("dailyEventButton", dailyEventButton_);
    layout.member("thiefButton", thiefButton_);
    layout.member("mapButton", mapButton_);
    // TODO(hud): the members "hud", "adBox", "settingTopPanel" and "notificationTroll"; screenCity.layout has their
    // places.
}

void CityHud::init() {
    // TODO(hud): give "hud" the manager Game::getViewModel()->getHudManager(); show "adBox" exactly when
    // AdModel::isAdAvailable().
    resPanel_->addTargetWithActionForControlEvents({&scene_, &CityView::onShopResClick},
                                                   engine::Control::kTouchUpInside);
    bottomRight_->setScale(GraphicUtils::LayoutHelper::sharedInstance()->getControlScale());
    updateIndicatorInventory();
    Client::sharedInstance()->getInventory()->addListener(this);

    updateUser();
    userPanel_->setAuthorizationCallback({&scene_, [this] { onAuthorizationButtonPress(); }});
    userPanel_->getChangeNickButton()->addHandler(&scene_, &CityView::onChangeNickClick);
    engine::TouchDispatcher::instance().addAllAtOnce(userPanel_, kFirstTouchPriority);
    if (!Settings::sharedInstance()->getChatEnabled()) {
        chatButton_->setVisible(false);
    }
}

void CityHud::initNoticePanel() {
    noticePanel_->removeAllChildren();
    const float height = engine::Director::instance().visibleSize().height - bottomRight_->contentSize().height -
                         right_->contentSize().height - scaled(10);
    noticePanel_->setContentSize({noticePanel_->contentSize().width, height});
    noticePanel_->setPositionY(-height / 2);
    noticePanel_->setAnchor({0.5f, 0.5f});
    noticePanel_->setIgnoresAnchor(false);
    // TODO(hud): hide "notificationTroll"; addInvocation(type, {&scene_, handler}) for each of
    // CityView::noticeHandlers(); doSubscribe(); its getButtonOpenNotif() runs CityView::onNotificationsPress.
}

void CityHud::initHudButton() {
    Client* client = Client::sharedInstance();
    onUpdateArmyIndicator();
    updateQuestPanel();
    client->getQuestModel()->questsSignal.connect(&scene_, [this] { updateQuestPanel(); });
    updateTournamentVisibility();
    client->getTournamentModel()->stateSignal.connect(&scene_, [this] { updateTournamentVisibility(); });

    shieldBar_->pressSignal.connect(&scene_, &CityView::openShopShield);
    mapButton_->setButtonStyle(ActionButtonHud::MAP);
    mapButton_->mirrorSprite(true);
    mapButton_->pressSignal.connect(&scene_, &CityView::showMap);
    thiefButton_->pressSignal.connect(&scene_, &CityView::openThief);
    setPicture(*questButton_, "book_quest_1.png");
    questButton_->pressSignal.connect(&scene_, &CityView::showQuests);
    setPicture(*contextActionButton_, "ico_action_scroll2.png");
    contextActionButton_->pressSignal.connect(&scene_, &CityView::showContextActions);
    setPicture(*tournamentButton_, "icon_tournament.png");
    tournamentButton_->pressSignal.connect(&scene_, &CityView::checkTournamentAvailability);
    chatButton_->pressSignal.connect(&scene_, &CityView::openChat);
    // TODO(hud): create and own the SettingTopPanelController over "settingTopPanel".
    initSpecialEventButton();

    dailyEventButton_->setVisible(true);
    setPicture(*dailyEventButton_, "ico_hud_daily_event.png");
    dailyEventButton_->pressSignal.connect(&scene_, [] { CityView::showDailyEventWindow(); });
    updateDailyEventButtonCounter();
    // TODO(city): connect updateDailyEventButtonCounter to the daily-event model's change signal.

    // The first tick of the server time may come after the first frame.
    updateByServerTime(ProcessCenter::now());
}

void CityHud::initSpecialEventButton() {
    const pb::buf::BufType* event = runningSpecialEvent();
    specialEventButton_->setVisible(event != nullptr);
    setPicture(*specialEventButton_, locString(kSpecialEventPicture) + ".png");
    specialEventButton_->pressSignal.connect(&scene_, &CityView::showSpecialEventWindow);
    if (event) {
        specialEventButton_->startTimer(event->activetotimems());
    }
}

void CityHud::updateByServerTime(int64_t) {
    shieldBar_->updateByTime(Client::sharedInstance()->getCurCity()->getCooldownTill());
    updateByTimeArmyDefence();
    updateByTimeContextAction();
    updatePositionEventButton();
}

void CityHud::updateUser() {
    userPanel_->setSud(Client::sharedInstance()->getUser().sud_());
}

void CityHud::updateUserStats() {
    userPanel_->updateStats();
}

void CityHud::updateBuildingButton() {
    // TODO(hud): HudManager::refreshBuildingButtonManager().
}

void CityHud::onUpdateArmyIndicator() {
    // TODO(hud): HudManager::refreshArmyButtonManager().
}

void CityHud::updateIndicatorInventory() {
    // TODO(hud): HudManager::refreshInventoryButtonManager().
}

void CityHud::updateByTimeArmyDefence() {
    // TODO(hud): HudManager::refreshDefenceButtonManager().
}

void CityHud::showNews() {
    // TODO(hud): SettingTopPanelController::showNews().
}

void CityHud::onAuthorizationButtonPress() {
    // TODO(hud): SettingTopPanelController::showSetting().
}

void CityHud::showDiscountFlag() {
    contextActionButton_->showDiscountFlag(true);
}

engine::Node* CityHud::getQuestButton() const {
    return questButton_;
}

int64_t CityHud::getSpecialEventFinishTime() const {
    return specialEventButton_->getLeftTime() > 0 ? specialEventButton_->getFinishTime() : 0;
}

void CityHud::updateQuestPanel() {
    questButton_->setCount(Client::sharedInstance()->getQuestModel()->getCompletedQuestCount());
}

void CityHud::updateTournamentVisibility() {
    tournamentButton_->setVisible(Client::sharedInstance()->getTournamentModel()->isTournamentAvailable());
}

void CityHud::updateDailyEventButtonCounter() {
    // TODO(city): the number of DailyEventModel::getDailyEventDynamicVector().
}

void CityHud::updateByTimeContextAction() {
    // TODO(city): the count and the earliest getActiveTill() of ContextActionModel::getActionVector(), if any.
    contextActionButton_->setVisible(false);
}

void CityHud::updatePositionEventButton() {
    float top = eventButtonLayer_->contentSize().height;
    for (engine::Node* button : eventButtonLayer_->children()) {
        if (button->isVisible()) {
            button->setPositionY(top - button->contentSize().height / 2);
            top -= button->contentSize().height;
        }
    }
}
