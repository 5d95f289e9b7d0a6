/*
 * Connects the HUD nodes of the city's layout to the scene and the models. The nodes are bound by
 * name first; init then gives the bar its manager, which the indicator refreshers go through, and
 * initHudButton comes last and creates the settings controller. Presses mostly go to CityView
 * methods. Model signals, inventory callbacks and the server-time tick bring the counters, timers
 * and visibility up to date.
 */
#include "screens/city/CityHud.h"

#include "engine/control/Button.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/scene/Director.h"
#include "logic/content/ContentManager.h"
#include "logic/model/Client.h"
#include "logic/model/city/City.h"
#include "logic/model/event/DailyEventModel.h"
#include "logic/model/game/Game.h"
#include "logic/model/game/Model.h"
#include "logic/model/offer/ContextActionModel.h"
#include "logic/model/quest/QuestModel.h"
#include "logic/model/tournament/TournamentModel.h"
#include "logic/platform/Settings.h"
#include "logic/rules/LocString.h"
#include "logic/rules/StaticData.h"
#include "screens/city/CityView.h"
#include "screens/hud/AdBox.h"
#include "screens/hud/Hud.h"
#include "screens/hud/ResourcePanelView.h"
#include "screens/hud/SettingTopPanel.h"
#include "screens/hud/UserPanel.h"
#include "screens/notice/NotificationTroll.h"
#include "ui/layout/LayoutHelper.h"
#include "ui/widget/Metrics.h"
#include "ui/window/root/ViewModel.h"

namespace {

constexpr TextId kSpecialEventPicture{43897257};
constexpr int64_t kSpecialEventBuffGroup = 43692312;

void setPicture(EventButtonHud& button, const std::string& name) {
    button.setSpriteFrame(ContentManager::current().spriteFrame(name));
}

// Returns the first buff of the group whose period contains the present, both ends included: with
// a period of 1000 to 2000, it runs at 2000 and no longer at 2001. Links without a buff type are
// passed over. Null means that the group is absent or nothing in it is running.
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

CityHud::CityHud(CityView& scene) : scene_(scene) {}

// Every connection belongs to the scene, and so ends with it.
CityHud::~CityHud() {
    // The inventory listener and the touch registration aren't signal connections, so they have to
    // be undone by hand; otherwise the inventory would go on calling a destroyed object.
    Client::sharedInstance()->getInventory()->removeListener(this);
    // Still null if the HUD goes away before bind has filled it.
    if (userPanel_) {
        engine::TouchDispatcher::instance().remove(userPanel_);
    }
}

// The strings are the layout's own names and several differ from the members, such as "hud" for
// bar_. A member can be renamed here alone, a string only together with the layout.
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
    layout.member("hud", bar_);
    layout.member("adBox", adBox_);
    layout.member("settingTopPanel", settingTopPanel_);
    layout.member("notificationTroll", troll_);
}

std::vector<const engine::Node*> CityHud::sideButtons() const {
    std::vector<const engine::Node*> parts;
    // The casts give pointers of different classes the one type that the list needs. Parts that
    // the layout didn't bind are left out, but hidden ones are returned too, as visibility isn't
    // tested.
    for (const engine::Node* part :
         {static_cast<const engine::Node*>(settingTopPanel_), static_cast<const engine::Node*>(adBox_),
          static_cast<const engine::Node*>(bottomRight_), static_cast<const engine::Node*>(eventButtonLayer_),
          static_cast<const engine::Node*>(thiefButton_)}) {
        if (part) {
            parts.push_back(part);
        }
    }
    return parts;
}

void CityHud::init() {
    // Has to come before updateIndicatorInventory, which reaches the manager through the bar.
    bar_->setManager(Game::getViewModel()->getHudManager());
    resPanel_->addTargetWithActionForControlEvents({&scene_, &CityView::onShopResClick},
                                                   engine::Control::kTouchUpInside);
    bottomRight_->setScale(GraphicUtils::LayoutHelper::sharedInstance()->getControlScale());
    updateIndicatorInventory();
    Client::sharedInstance()->getInventory()->addListener(this);

    updateUser();
    // The callback ends in settingController_, which exists only once initHudButton has run.
    userPanel_->setAuthorizationCallback({&scene_, [this] { onAuthorizationButtonPress(); }});
    userPanel_->getChangeNickButton()->addHandler(&scene_, &CityView::onChangeNickClick);
    engine::TouchDispatcher::instance().addAllAtOnce(userPanel_, kFirstTouchPriority);
    // The setting is read here only; changing it later doesn't touch the button through this
    // class.
    if (!Settings::sharedInstance()->getChatEnabled()) {
        chatButton_->setVisible(false);
    }
}

void CityHud::initNoticePanel() {
    noticePanel_->removeAllChildren();
    // The panel gets the height that the two right-hand layers leave free. On a screen 768 high,
    // with layers of 200 and 250 and a margin of 10, that is 308. The centre then goes to −154, so
    // the panel reaches from 0 down to −308 in its parent.
    const float height = engine::Director::instance().visibleSize().height - bottomRight_->contentSize().height -
                         right_->contentSize().height - scaled(10);
    noticePanel_->setContentSize({noticePanel_->contentSize().width, height});
    noticePanel_->setPositionY(-height / 2);
    noticePanel_->setAnchor({0.5f, 0.5f});
    noticePanel_->setIgnoresAnchor(false);

    troll_->setVisible(false);
    // The handlers are in place before doSubscribe, so a notice that arrives with the subscription
    // already finds its own.
    for (const auto& [type, handler] : CityView::noticeHandlers()) {
        troll_->addInvocation(static_cast<NoticeType>(type), {&scene_, handler});
    }
    troll_->doSubscribe();
    troll_->getButtonOpenNotif()->addHandler(&scene_, &CityView::onNotificationsPress);
    // The bell's badge alone is easily missed: a raid on its way brings the character out too.
    troll_->showWhileKept(NT_UNDER_ATTACK);
    Client::sharedInstance()->carryRaidWarningsOver();
}

void CityHud::initHudButton() {
    Client* client = Client::sharedInstance();
    onUpdateArmyIndicator();
    updateQuestPanel();
    // The scene owns the connection but the lambda captures this HUD, so the HUD must live as long
    // as the scene can still receive the signal. The direct call just before sets the first count,
    // since the signal only tells of later changes.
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
    // showNews and onAuthorizationButtonPress use this controller without a null check, so neither
    // may be called earlier.
    settingController_ = std::make_unique<SettingTopPanelController>(*settingTopPanel_);
    initSpecialEventButton();

    dailyEventButton_->setVisible(true);
    setPicture(*dailyEventButton_, "ico_hud_daily_event.png");
    dailyEventButton_->pressSignal.connect(&scene_, [] { CityView::showDailyEventWindow(); });
    updateDailyEventButtonCounter();
    Game::getModel()->getDailyEventModel()->dynamicDataChanged.connect(&scene_,
                                                                       [this] { updateDailyEventButtonCounter(); });

    // The first tick of the server time may come after the first frame.
    updateByServerTime(ProcessCenter::now());
}

// Looks the event up once, during setup. The picture and the press handler are set even when no
// event runs and the button is hidden; only the timer needs an event, for its end time.
void CityHud::initSpecialEventButton() {
    const pb::buf::BufType* event = runningSpecialEvent();
    specialEventButton_->setVisible(event != nullptr);
    // The picture's name comes from a localized string, so the texts of a language can choose a
    // picture of their own.
    setPicture(*specialEventButton_, locString(kSpecialEventPicture) + ".png");
    specialEventButton_->pressSignal.connect(&scene_, &CityView::showSpecialEventWindow);
    if (event) {
        specialEventButton_->startTimer(event->activetotimems());
    }
}

// The time passed in is ignored: the steps read what they need from the models and the bar's
// manager.
void CityHud::updateByServerTime(int64_t) {
    shieldBar_->updateByTime(Client::sharedInstance()->getCurCity()->getCooldownTill());
    updateByTimeArmyDefence();
    updateByTimeContextAction();
    // Comes last so that a button shown or hidden by this tick is already in its new state when
    // the column is stacked. Changes made between ticks, such as the tournament button's, are also
    // taken up here.
    updatePositionEventButton();
}

void CityHud::updateUser() {
    userPanel_->setSud(Client::sharedInstance()->getUser().sud_());
}

void CityHud::updateUserStats() {
    userPanel_->updateStats();
}

// Like the other refreshers that go through the bar's manager, this can't be called before init
// has set it.
void CityHud::updateBuildingButton() {
    bar_->getManager()->refreshBuildingButtonManager();
}

void CityHud::onUpdateArmyIndicator() {
    bar_->getManager()->refreshArmyButtonManager();
}

void CityHud::updateIndicatorInventory() {
    bar_->getManager()->refreshInventoryButtonManager();
}

void CityHud::updateByTimeArmyDefence() {
    bar_->getManager()->refreshDefenceButtonManager();
}

void CityHud::showNews() {
    settingController_->showNews();
}

void CityHud::onAuthorizationButtonPress() {
    settingController_->showSetting();
}

void CityHud::showDiscountFlag() {
    contextActionButton_->showDiscountFlag(true);
}

engine::Node* CityHud::getQuestButton() const {
    return questButton_;
}

int64_t CityHud::getSpecialEventFinishTime() const {
    // The time left decides, and the finish time is what is returned: with 5 left and a finish at
    // 9000 the result is 9000, with 0 left it is 0.
    return specialEventButton_->getLeftTime() > 0 ? specialEventButton_->getFinishTime() : 0;
}

void CityHud::updateQuestPanel() {
    questButton_->setCount(Client::sharedInstance()->getQuestModel()->getCompletedQuestCount());
}

void CityHud::updateTournamentVisibility() {
    tournamentButton_->setVisible(Client::sharedInstance()->getTournamentModel()->isTournamentAvailable());
}

void CityHud::updateDailyEventButtonCounter() {
    const auto events = Game::getModel()->getDailyEventModel()->getDailyEventDynamicVector();
    // Every entry of the dynamic data counts, whatever state its event is in.
    dailyEventButton_->setCount(static_cast<int>(events.size()));
}

void CityHud::updateByTimeContextAction() {
    const ContextActionModel::Items& offers = Client::sharedInstance()->getContextActionModel()->getActionVector();
    // Must precede front(), which is undefined on an empty list.
    if (offers.empty()) {
        contextActionButton_->setVisible(false);
        return;
    }
    contextActionButton_->setCount(static_cast<int>(offers.size()));
    // The button has one countdown for all the offers, and it follows the first in the list; the
    // count covers them all.
    contextActionButton_->updateByTime(offers.front()->getActiveTill());
}

// Stacks the visible buttons downwards from the layer's top edge, in child order; hidden ones take
// no room. In a layer 300 high with buttons of 80, 60 (hidden) and 100, the first goes to 260, the
// top drops to 220, and the third goes to 170. Half the height is subtracted because the position
// is meant for a button's middle.
void CityHud::updatePositionEventButton() {
    float top = eventButtonLayer_->contentSize().height;
    for (engine::Node* button : eventButtonLayer_->children()) {
        if (button->isVisible()) {
            button->setPositionY(top - button->contentSize().height / 2);
            top -= button->contentSize().height;
        }
    }
}
