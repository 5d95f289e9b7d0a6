/*
 * Runs the army centre window, whose four tabs list armies, expeditions, camps and unit totals in
 * one shared table. Each tab change goes through setState to loadDetails, which empties the rows
 * of every tab and builds those of the new one. After that the army centre, the camp informer and
 * the server clock report changes, and the handlers add, update or drop single rows. tableRows_ is
 * the order the table shows, while armyRows_ and campRows_ find the same rows by id, so both sides
 * must change together. The armies tab also carries the button that asks the clan for help, whose
 * width depends on its title and on the count line beside it.
 */
#include "screens/army/centre/ArmyCenterView.h"

#include <algorithm>

#include "engine/control/Button.h"
#include "engine/render/Sprite.h"
#include "engine/text/Label.h"
#include "logic/command/ArmyCommands.h"
#include "logic/command/ClanCommands.h"
#include "logic/command/MapCommands.h"
#include "logic/content/ContentManager.h"
#include "logic/core/FormatText.h"
#include "logic/core/Logger.h"
#include "logic/core/Numbers.h"
#include "logic/model/Client.h"
#include "logic/model/army/Army.h"
#include "logic/model/army/ArmyCenter.h"
#include "logic/model/army/Column.h"
#include "logic/model/army/Unit.h"
#include "logic/model/city/Building.h"
#include "logic/model/city/City.h"
#include "logic/model/clan/MyGuild.h"
#include "logic/model/game/Game.h"
#include "logic/model/game/Model.h"
#include "logic/model/notice/PopupMessageCenter.h"
#include "logic/model/stat/BufModel.h"
#include "logic/model/stat/Bufs.h"
#include "logic/model/window/WindowManagerOld.h"
#include "logic/model/window/WindowModel.h"
#include "logic/rules/LocString.h"
#include "logic/rules/StaticData.h"
#include "screens/altar/AltarView.h"
#include "screens/army/ArmyCounts.h"
#include "screens/army/centre/ArmyBar.h"
#include "screens/army/centre/ArmyInfo.h"
#include "screens/army/centre/KingdomBarCamp.h"
#include "screens/startup/LoadingView.h"
#include "screens/tutorial/GuideController.h"
#include "screens/tutorial/TutorialLayer.h"
#include "ui/layout/LayoutHelper.h"
#include "ui/widget/Fonts.h"
#include "ui/widget/GraphicUtils.h"
#include "ui/widget/alert/AlertBoxView.h"
#include "ui/widget/description/BaseDescriptionTable.h"
#include "ui/widget/window/AdvancedWindow.h"
#include "ui/window/dialog/DialogWindowManager.h"

namespace stat = pb::statvalue;

namespace {

constexpr TextId kArmiesTabText{883808};
constexpr TextId kExpeditionsTabText{40498227};
constexpr TextId kCampsTabText{40147394};
constexpr TextId kInfoTabText{1226080};
constexpr TextId kNoArmiesText{525442};
constexpr TextId kNoCampsText{40149023};
constexpr TextId kArmiesCountText{883814};
constexpr TextId kExpeditionsCountText{40919573};
constexpr TextId kLimitReachedText{883817};
constexpr TextId kExpeditionsLockedText{40923802};
constexpr TextId kCapturedCampsText{40147397};
constexpr TextId kSpottedCampsText{40147400};
constexpr TextId kInfoReserveText{40334342};
constexpr TextId kInfoDefenceText{40334345};
constexpr TextId kInfoAttackText{40334348};
constexpr TextId kInfoHireText{40334351};
constexpr TextId kHelpText{42094733};
constexpr TextId kHelpWaitingText{42094724};
constexpr TextId kBonusHeadText{42094736};
constexpr TextId kNoClanTitle{42109808};
constexpr TextId kNoClanMessage{838396};
constexpr TextId kRefusedTitle{1694298};
constexpr TextId kAlreadySentText{42095386};
constexpr TextId kNoHelpLeftText{42095400};  // "You cannot ask your clan for more help today."
constexpr TextId kOkText{40175125};

/// The clan's help is asked for all armies at once, under this number.
constexpr int kHelpArmyId = 1;
/// The share of the button beside its icon that the title may take.
constexpr float kHelpTitleShare = 0.8F;
// The button's number stays under the table's, 89 against 100 above the lowest int, on the same
// side of it as ArmyBar's buttons at 85.
constexpr int kHelpButtonPriority = std::numeric_limits<int>::min() + 89;
constexpr int kTablePriority = std::numeric_limits<int>::min() + 100;
// A hall of level 4, or no hall at all, shows the locked text on the expeditions tab; level 5
// shows the count.
constexpr int kExpeditionsFromHallLevel = 5;

struct Description {
    TextId header;
    TextId message;
    const char* icon;
};

// fillDescription reads exactly three entries from each of these arrays. A shorter array would be
// read past its end, and a fourth entry would not be shown.
constexpr Description kCampDescriptions[] = {{40152586, 40152595, "tech_camp_res.png"},
                                             {40147391, 40152592, "tech_camp_siege.png"},
                                             {40147388, 40152589, "tech_camp_capture.png"}};
constexpr Description kArmyDescriptions[] = {{3052, 40160049, "news_res.png"},
                                             {40147406, 40160046, "news_arms_effects.png"},
                                             {10632, 40160043, "news_arms.png"}};
constexpr Description kExpeditionDescriptions[] = {{40313909, 40923973, "icon_drop.png"},
                                                   {883808, 40923970, "icon_army_expedition.png"},
                                                   {40498227, 40923967, "icon_expedition.png"}};
constexpr const Description* kDescriptions[] = {kCampDescriptions, kArmyDescriptions, kExpeditionDescriptions};
// These values index kDescriptions, so their order and the order of that array must change
// together.
enum DescriptionKind { CAMP_DESCRIPTION = 0, ARMY_DESCRIPTION = 1, EXPEDITION_DESCRIPTION = 2 };

// A current city must exist before this is called, since the pointer is dereferenced at once. The
// reference is fetched anew at each use rather than kept, so a change of city is picked up by the
// next call.
City& currentCity() {
    return *Client::sharedInstance()->getCurCity();
}

}  // namespace

// Builds the view first and the window around it, then adds the tabs, since the badges and the
// chosen tab need them to exist. Returns null when the layout does not load, and in that case
// nothing has been registered or shown.
AdvancedWindow* ArmyCenterView::openWindow(ArmyCenterState state) {
    ArmyCenterView* view = createFromLayout();
    if (!view) {
        return nullptr;
    }
    view->init(true);
    AdvancedWindow* window = AdvancedWindow::createWindow(view, kWindowPriority);
    view->setWindow(window);
    window->getCloseButton()->setTouchPriority(kCloseButtonPriority);
    window->getCloseButton()->addHandler(view, &ArmyCenterView::onCloseWindow);
    window->setHeaderIcon("icon_army.png");
    const engine::Invocation onTab(view, &ArmyCenterView::onTabButtonPress);
    window->addTab(onTab, STATE_ARMIES, locString(kArmiesTabText), "icon_tab_army.png", true);
    window->addTab(onTab, STATE_EXPEDITIONS, locString(kExpeditionsTabText), "icon_tab_expedition.png", true);
    window->addTab(onTab, STATE_CAMPS, locString(kCampsTabText), "icon_tab_castle.png", true);
    window->addTab(onTab, STATE_INFO, locString(kInfoTabText), "icon_tab_description.png", true);
    view->setTabBadges();
    window->setTab(state);
    // init has already loaded the armies tab, so this does work only for another state. If
    // choosing the tab has already led to setState, the second call finds the same state and
    // returns.
    view->setState(state);
    WindowManagerOld::current().showWindow(window, true);
    GuideController::sharedInstance()->setCurrentState(TutorialStep::GameStateArmyCenter, view);
    TutorialLayer::sharedController()->playTutorial();
    return window;
}

ArmyCenterView* ArmyCenterView::createFromLayout() {
    return loadLayout<ArmyCenterView>("ArmyCenterView");
}

ArmyCenterView::~ArmyCenterView() {
    // Registration happens at the end of init, so a view that was loaded from its layout but never
    // initialised has nothing to take back here. A listener added in init needs its removal in
    // this block, or it would be called on a destroyed view.
    if (listening_) {
        Client* client = Client::sharedInstance();
        client->getProcessCenter()->removeListner(this);
        client->getArmyCenter()->removeDelegate(this);
        currentCity().getCampInformer()->removeListener(this);
    }
}

void ArmyCenterView::bind(engine::Binder& layout) {
    layout.member("activeArea", activeArea_);
    layout.member("labelEmpty", labelEmpty_);
    layout.member("labelArmiesCount", labelArmiesCount_);
    layout.member("campsHeadLayer", campsHeadLayer_);
    layout.member("spotedCampsLabel", spotedCampsLabel_);
    layout.member("capturedCampsLabel", capturedCampsLabel_);
    layout.member("campsDescriptionTable", campsDescriptionTable_);
    layout.member("armyDescriptionTable", armyDescriptionTable_);
    layout.member("expeditionDescriptionTable", expeditionDescriptionTable_);
    layout.member("layerMid", layerMid_);
    layout.member("armyInfoTable", armyInfoTable_);
    layout.member("infoHead", infoHead_);
    layout.member("labelInfoReserve", labelInfoReserve_);
    layout.member("labelInfoDefence", labelInfoDefence_);
    layout.member("labelInfoAttack", labelInfoAttack_);
    layout.member("labelInfoHire", labelInfoHire_);
    layout.member("layerHelp", layerHelp_);
    layout.member("buttonHelp", buttonHelp_);
    layout.member("layerHelpBonus", layerHelpBonus_);
    layout.member("labelBonusHead", labelBonusHead_);
    layout.member("labelBonusValue", labelBonusValue_);
    layout.selector("onButtonHelpPress", &ArmyCenterView::onButtonHelpPress);
}

void ArmyCenterView::onLayoutLoaded() {
    Router::sharedInstance()->addListener(this);
    setMessageFilter(true);
    setSelector(proto::GuildGetArmyHelp, &ArmyCenterView::onGuildGetArmyHelp);
    labelInfoReserve_->setText(locString(kInfoReserveText));
    labelInfoDefence_->setText(locString(kInfoDefenceText));
    labelInfoAttack_->setText(locString(kInfoAttackText));
    labelInfoHire_->setText(locString(kInfoHireText));

    buttonHelp_->setTouchPriority(kHelpButtonPriority);
    // The button's own title stays empty because the words are drawn by helpTitle_, a separate
    // label that can be placed beside the icon and shrunk.
    buttonHelp_->setTitle("");
    helpTitle_ = engine::create<engine::Label>(locString(kHelpText), fonts::kBodyShadowNear);
    helpTitle_->setAnchor({0, 0.5F});
    // The size and right edge from the layout are kept before anything resizes the button.
    // fitHelpButton takes the size as its lower limit and holds the right edge still; reading them
    // later would make each widening the new starting point.
    helpButtonSize_ = buttonHelp_->contentSize();
    helpButtonRight_ = buttonHelp_->position().x - buttonHelp_->anchorInPoints().x + helpButtonSize_.width;
    // helpIcon_ stays null when the picture is not found. placeHelpTitle uses it without a test,
    // so it may run only in this branch or after fitHelpButton has checked it.
    if (engine::Sprite* icon = ContentManager::current().sprite("icon_tab_clans.png")) {
        helpIcon_ = icon;
        buttonHelp_->addChild(icon, 100);
        buttonHelp_->addChild(helpTitle_);
        placeHelpTitle();
    }
    layerHelpBonus_->setVisible(false);
    layerHelp_->setVisible(false);
}

bool ArmyCenterView::init(bool /*start*/) {
    setPosition({0, 0});
    tableView_ = engine::TableView::create(this, activeArea_->contentSize());
    tableView_->setDirection(engine::ScrollDirection::Vertical);
    tableView_->setPosition({0, 0});
    tableView_->setFillOrder(engine::FillOrder::TopDown);
    tableView_->setTouchPriority(kTablePriority);
    activeArea_->addChild(tableView_);
    // The table has to exist by now, because loadDetails reloads it. The rows are built before the
    // view registers as a listener, so the first notices meet a finished tab.
    setState(STATE_ARMIES);
    Client* client = Client::sharedInstance();
    client->getArmyCenter()->addDelegate(this);
    currentCity().getCampInformer()->addListener(this);
    client->getProcessCenter()->addListner(this, ProcessCenter::EVERY_UPDATE);
    listening_ = true;
    return true;
}

void ArmyCenterView::setState(ArmyCenterState state) {
    // Pressing the open tab again does nothing and keeps its rows and scroll position. state_ is
    // set before loadDetails because that method, and the row handlers it calls, branch on it.
    if (state != state_) {
        state_ = state;
        loadDetails();
    }
}

void ArmyCenterView::onTabButtonPress(engine::Object* sender) {
    // The sender is the boxed number given to addTab, so the tab ids must remain values of
    // ArmyCenterState.
    setState(static_cast<ArmyCenterState>(engine::unbox<int>(sender)));
}

void ArmyCenterView::setTabBadges() {
    // window_ is set only after init has run, so a call that comes earlier has no tabs to mark and
    // returns.
    if (!window_) {
        return;
    }
    const City& city = currentCity();
    window_->setCountFotTab(STATE_CAMPS, city.getFinishedCamps());
    window_->setCountFotTab(STATE_ARMIES, city.getArmyInHome(City::ATTACK_ARMIES));
    window_->setCountFotTab(STATE_EXPEDITIONS, city.getArmyInHome(City::EXPEDITION_ARMIES));
}

// Rebuilds the open tab from nothing. The three remove calls clear the rows of every tab, as they
// share tableRows_, and hide layerMid_; the camp and army cases show it again, while the info case
// leaves it hidden. Reloading the emptied table before the switch makes it let go of the old cells
// before new ones are made.
void ArmyCenterView::loadDetails() {
    removeArmyViews();
    removeGarrisonViews();
    removeInfoViews();
    tableView_->reloadData();
    const float width = activeArea_->contentSize().width;
    switch (state_) {
    case STATE_CAMPS: {
        tableView_->setViewSize({width, activeArea_->contentSize().height});
        layerMid_->setVisible(true);
        // Set before the camp rows are added, because correctionArmyViews multiplies this height
        // by their number and the table takes it as the size of each camp cell.
        rowSize_ = {width, KingdomBarCamp::kHeight};
        armyDescriptionTable_->setVisible(false);
        expeditionDescriptionTable_->setVisible(false);
        const City& city = currentCity();
        // The informer may change the lists while the rows are made.
        const std::map<int64_t, go::Tower> camps = city.getCampList();
        const std::map<int64_t, go::SpotInfo> spots = city.getSpotMap();
        // Camps come before spots, and both use the tower id as their key, so a spot with the id
        // of a camp already listed replaces that camp's row.
        for (const auto& [id, tower] : camps) {
            onCampAdd(tower);
        }
        for (const auto& [id, spot] : spots) {
            onSpotAdd(spot);
        }
        // The rows are first made from what the city already holds, so the tab is filled at once;
        // the request for tower data goes out after that.
        gameCommand::GetTowersInfo::create()->execute(false);
        labelEmpty_->setText(locString(kNoCampsText));
        labelEmpty_->setVisible(false);
        refreshCampsHead();
        break;
    }
    case STATE_INFO:
        tableView_->setViewSize({width, activeArea_->contentSize().height});
        loadInfo();
        break;
    case STATE_ARMIES:
    case STATE_EXPEDITIONS: {
        tableView_->setViewSize({width, activeArea_->contentSize().height});
        layerMid_->setVisible(true);
        campsDescriptionTable_->setVisible(false);
        const int64_t now = ProcessCenter::now();
        for (mclient::Army* army : currentCity().getArmyAttack()) {
            if (tabOf(*army) == state_) {
                updateArmyView(army, now, false);
            }
        }
        labelEmpty_->setText(locString(kNoArmiesText));
        // The order matters: the rows exist by now, and both calls read tableRows_, one to decide
        // whether the description is needed and the other to count.
        refreshArmyDescriptions();
        refreshArmyCount();
        campsHeadLayer_->setVisible(false);
        labelArmiesCount_->setVisible(true);
        break;
    }
    default:
        break;
    }
    // Runs last because the help button is fitted against the count line, whose text the armies
    // case has just set.
    updateHelpBlockState();
}

// Decides by the target type alone, so an army belongs to exactly one of the two tabs, and both
// updateArmyView and loadDetails sort by the same rule.
ArmyCenterView::ArmyCenterState ArmyCenterView::tabOf(const mclient::Army& army) {
    return army.getTarget().targetType == cm::TT_EXPEDITION ? STATE_EXPEDITIONS : STATE_ARMIES;
}

// Creates the army's row if it has none, and otherwise brings it up to date. With refresh set, the
// action, the leg's length and the state are renewed too; without it, only the elapsed time moves
// on. Armies of the other tab are ignored, so callers may pass any army, whichever tab is open.
void ArmyCenterView::updateArmyView(mclient::Army* army, int64_t nowMs, bool refresh) {
    if (tabOf(*army) != state_) {
        return;
    }
    const int64_t path = army->getPathTime();
    const long long max = path / 1000;
    ArmyBar::Actions action = ArmyBar::ACTION_ATTACK;
    long long value = 0;
    if (army->getBack()) {
        action = ArmyBar::ACTION_RETURN;
        // An army that is back has finished its way, so the bar stands at its full length.
        value = max;
    } else if (!army->getReturnFtId().empty()) {
        action = ArmyBar::ACTION_RETURN;
        // Gives the seconds already travelled: the path less the time left until the return. With
        // a path of 600000 ms and a return 240000 ms from now, the result is 360000 / 1000 = 360
        // of 600 seconds. The saturated helpers keep extreme times from overflowing.
        value = saturatedDifference(saturatedSum(path, nowMs), army->getReturnTime()) / 1000;
    } else {
        // The same sum for the way out, measured against the time of the attack. At departure the
        // time left equals the path and the value is 0; at arrival nothing is left and the value
        // equals max.
        value = saturatedDifference(saturatedSum(path, nowMs), army->getAttackTime()) / 1000;
    }
    auto found = armyRows_.find(army->getID());
    if (found == armyRows_.end()) {
        // Only armies the current city knows by this id get a row, and the row is given the city's
        // own object instead of the one passed in.
        mclient::Army* own = currentCity().getArmyById(army->getID());
        if (own) {
            ArmyBar* row = ArmyBar::createFromLayout(ArmyBar::BAR_MARCH);
            row->setArmy(own);
            row->setCancelArmyInvocation({this, &ArmyCenterView::onCancelArmyClick});
            row->setShopInvocation({this, &ArmyCenterView::openShop});
            row->setSpeedupOnCloseCallback({this, &ArmyCenterView::onSpeedupClose});
            row->setTargetData(own->getTarget());
            row->setAction(action);
            row->setMaxValue(max);
            row->setValue(value);
            // Comes after the army, target, action and times are set, so that the state is worked
            // out from a complete row.
            row->updateState(nowMs);
            // The map and the table list must both receive the row: ticks and updates find it
            // through armyRows_, while the table draws and the count is taken from tableRows_.
            armyRows_[army->getID()] = row;
            tableRows_.push_back(row);
            correctionArmyViews();
            tableView_->reloadData();
            refreshArmyDescriptions();
            refreshArmyCount();
        }
    } else if (refresh) {
        found->second->setAction(action);
        found->second->setMaxValue(max);
        found->second->setValue(value);
        found->second->updateState(nowMs);
    } else {
        // Picks the end of the current leg: the attack while there is no return id, the return
        // once there is one.
        const int64_t since = army->getReturnFtId().empty() ? army->getAttackTime() : army->getReturnTime();
        found->second->setValue(saturatedDifference(saturatedSum(path, nowMs), since) / 1000);
    }
    // Reached for new and known rows alike; keeping the offset stops an update from throwing the
    // player back to the top of the list.
    reloadKeepingOffset();
}

void ArmyCenterView::reloadKeepingOffset() {
    tableView_->reloadDataKeepingOffset();
}

void ArmyCenterView::onArmyAdd(mclient::Army* army) {
    updateArmyView(army, ProcessCenter::now(), false);
    // Called even when the army belongs to a tab that is not open, because the badges of all tabs
    // stay in view.
    setTabBadges();
}

void ArmyCenterView::onArmyUpdate(mclient::Army* army) {
    updateArmyView(army, ProcessCenter::now(), true);
    setTabBadges();
}

void ArmyCenterView::onArmyRemove(mclient::Army* army) {
    removeArmyView(army->getID());
    setTabBadges();
}

void ArmyCenterView::removeArmyView(int id) {
    // On the other tabs armyRows_ is empty, and going on would put army descriptions and counts
    // over their content.
    if (state_ != STATE_ARMIES && state_ != STATE_EXPEDITIONS) {
        return;
    }
    auto found = armyRows_.find(id);
    if (found != armyRows_.end()) {
        // The table's entry goes first, because it is found through the pointer held by the map
        // entry, which the next line destroys.
        std::erase(tableRows_, found->second.get());
        armyRows_.erase(found);
        correctionArmyViews();
        tableView_->reloadData();
    }
    labelEmpty_->setText(locString(kNoArmiesText));
    // Both run even if no row was found, so the description and the count match tableRows_ in
    // either case.
    refreshArmyDescriptions();
    refreshArmyCount();
}

void ArmyCenterView::removeArmyViews() {
    layerMid_->setVisible(false);
    armyRows_.clear();
    tableRows_.clear();
}

void ArmyCenterView::removeGarrisonViews() {
    campRows_.clear();
    tableRows_.clear();
    layerMid_->setVisible(false);
}

void ArmyCenterView::removeInfoViews() {
    armyInfoTable_->clearTable();
    armyInfoTable_->updateTable();
    armyInfoTable_->setVisible(false);
    infoHead_->setVisible(false);
    infoRows_.clear();
}

void ArmyCenterView::fillDescription(BaseDescriptionTable* table, bool& filled, int which) {
    // The cells are appended, so a second filling would show each line twice. The flag belongs to
    // one table and makes the filling happen once, on first need.
    if (filled) {
        return;
    }
    filled = true;
    for (int row = 0; row < 3; ++row) {
        const Description& line = kDescriptions[which][row];
        table->addCellModel(locString(line.header), locString(line.message), line.icon);
    }
    table->updateTable();
}

void ArmyCenterView::refreshArmyDescriptions() {
    armyDescriptionTable_->setVisible(false);
    expeditionDescriptionTable_->setVisible(false);
    // The description stands in for an empty list, so both tables stay hidden as soon as a single
    // row exists.
    if (!tableRows_.empty()) {
        return;
    }
    if (state_ == STATE_ARMIES) {
        armyDescriptionTable_->setVisible(true);
        fillDescription(armyDescriptionTable_, armyDescriptionFilled_, ARMY_DESCRIPTION);
    } else if (state_ == STATE_EXPEDITIONS) {
        expeditionDescriptionTable_->setVisible(true);
        fillDescription(expeditionDescriptionTable_, expeditionDescriptionFilled_, EXPEDITION_DESCRIPTION);
    }
}

// Writes the used and allowed number, for example 2/3, with a second line when they are equal, as
// at 3/3. The used number is the count of rows on the open tab, so tableRows_ must be up to date
// before the call.
void ArmyCenterView::refreshArmyCount() {
    const City& city = currentCity();
    const size_t rows = tableRows_.size();
    const bool armies = state_ == STATE_ARMIES;
    const int limit = armies ? city.getMaxAttackArmy() : city.getMaxAttackArmyExp();
    std::string line = locString(armies ? kArmiesCountText : kExpeditionsCountText) +
                       formatText("%lu/%d", static_cast<unsigned long>(rows), limit);
    // The limit is raised to 0 before the cast, since a negative int would turn into a huge
    // size_t. A limit of 0 with no rows therefore also counts as reached.
    if (rows == static_cast<size_t>(std::max(limit, 0))) {
        line += "\n" + locString(kLimitReachedText);
    }
    const Building* hall = city.getHall();
    if (!armies && (!hall || hall->getLevel() < kExpeditionsFromHallLevel)) {
        // Replaces the whole line, the limit note included, because a count says nothing while
        // expeditions are locked.
        line = locString(kExpeditionsLockedText);
    }
    labelArmiesCount_->setText(line);
    // The count line's width has just changed, and with it the room the help button may widen
    // into.
    fitHelpButton();
}

// Adds a row for a camp or a spot, or replaces the one under the same id; a replaced row moves to
// the end of the list. The time is set at once, so the row does not wait for the next tick to show
// it.
void ArmyCenterView::addCampRow(int64_t id, CampStructWrapper* model) {
    KingdomBarCamp* row = KingdomBarCamp::createFromLayout();
    row->setModel(model);
    row->setGotoInvocation({this, &ArmyCenterView::onGotoClick});
    row->setEditAltarInvocation({this, &ArmyCenterView::onEditAltarClick});
    row->updateView();
    row->updateTime(ProcessCenter::now());
    if (auto old = campRows_.find(id); old != campRows_.end()) {
        // Without this, the old row would stay in the table after the map had let go of it, and
        // the id would be listed twice.
        std::erase(tableRows_, old->second.get());
    }
    campRows_[id] = row;
    tableRows_.push_back(row);
    correctionArmyViews();
    tableView_->reloadData();
}

void ArmyCenterView::removeCampRow(int64_t id) {
    auto found = campRows_.find(id);
    if (found != campRows_.end()) {
        std::erase(tableRows_, found->second.get());
        campRows_.erase(found);
        correctionArmyViews();
        tableView_->reloadData();
    }
    // Runs even without a matching row, because the head counts the city's lists and not the rows.
    refreshCampsHead();
}

void ArmyCenterView::onCampAdd(const go::Tower& tower) {
    if (state_ != STATE_CAMPS) {
        return;
    }
    // A tower without an id has no key for campRows_, and one whose release has passed would be
    // dropped again at the next tick, so neither gets a row. The head is refreshed in both cases.
    if (tower.has_id()) {
        auto model = engine::create<CampStructWrapper>();
        model->initWithTower(tower);
        if (model->getReleaseAt() > ProcessCenter::now()) {
            addCampRow(tower.id(), model);
        }
    }
    refreshCampsHead();
}

void ArmyCenterView::onSpotAdd(const go::SpotInfo& spot) {
    if (state_ != STATE_CAMPS) {
        return;
    }
    auto model = engine::create<CampStructWrapper>();
    model->initWithLocation(spot);
    // A spot already past its release would ask for a rebuild on every tick, and come back each time.
    if (model->getReleaseAt() < 1 || model->getReleaseAt() > ProcessCenter::now()) {
        addCampRow(model->getTowerId(), model);
    }
    refreshCampsHead();
}

void ArmyCenterView::onCampUpdate(const go::Tower& tower) {
    // Only camps that already have a row are updated; new ones come through onCampAdd. The test
    // also keeps the operator[] below from inserting an empty entry.
    if (state_ != STATE_CAMPS || !campRows_.contains(tower.id())) {
        return;
    }
    auto model = engine::create<CampStructWrapper>();
    model->initWithTower(tower);
    if (model->getReleaseAt() > ProcessCenter::now()) {
        campRows_[tower.id()]->setModel(model);
        campRows_[tower.id()]->updateView();
    } else {
        // An update can bring a release time that has passed, and the camp then leaves the list by
        // the same path as a removal.
        onCampRemove(tower);
    }
}

void ArmyCenterView::onSpotUpdate(const go::SpotInfo& spot) {
    if (state_ != STATE_CAMPS) {
        return;
    }
    auto model = engine::create<CampStructWrapper>();
    model->initWithLocation(spot);
    if (auto found = campRows_.find(model->getTowerId()); found != campRows_.end()) {
        found->second->setModel(model);
        found->second->updateView();
    }
    if (tableRows_.empty()) {
        fillDescription(campsDescriptionTable_, campDescriptionFilled_, CAMP_DESCRIPTION);
    }
}

void ArmyCenterView::onCampRemove(const go::Tower& tower) {
    if (state_ == STATE_CAMPS) {
        removeCampRow(tower.id());
    }
}

void ArmyCenterView::onSpotRemove(const go::SpotInfo& spot) {
    if (state_ != STATE_CAMPS) {
        return;
    }
    // The model is made only to get the tower id, so that the key is derived in the same way as
    // when onSpotAdd stored the row.
    auto model = engine::create<CampStructWrapper>();
    model->initWithLocation(spot);
    removeCampRow(model->getTowerId());
}

void ArmyCenterView::refreshCampsHead() {
    if (tableRows_.empty()) {
        fillDescription(campsDescriptionTable_, campDescriptionFilled_, CAMP_DESCRIPTION);
    }
    campsHeadLayer_->setVisible(true);
    const City& city = currentCity();
    // The counts come from the current city and the limits from the hall of the city that
    // getCurRealCity returns. If that city or its hall is missing, both limits show as 0.
    const City* confirmed = Client::sharedInstance()->getCurRealCity();
    const Building* hall = confirmed ? confirmed->getHall() : nullptr;
    const int capture = hall ? static_cast<int>(hall->getStat(stat::CAMP_CAPTURE)) : 0;
    const int vampire = hall ? static_cast<int>(hall->getStat(stat::CAMP_VAMPIRE)) : 0;
    // This is the length of the city's list and not the number of rows: camps whose release has
    // passed get no row but still count here.
    capturedCampsLabel_->setText(
        formatText(locString(kCapturedCampsText), static_cast<int>(city.getCampList().size()), capture));
    spotedCampsLabel_->setText(
        formatText(locString(kSpottedCampsText), static_cast<int>(city.getSpotMap().size()), vampire));
    labelArmiesCount_->setVisible(false);
    campsDescriptionTable_->setVisible(tableRows_.empty());
}

// Moves the countdowns on at each update of the server clock. Army rows only recalculate their
// time, while camp rows may also report that they have run out.
void ArmyCenterView::onServerTime(int64_t nowMs) {
    for (auto& [id, row] : armyRows_) {
        row->calcValue(nowMs);
    }
    bool expired = false;
    for (auto& [id, row] : campRows_) {
        // Kept apart from the test below it, so that every row gets the new time even after an
        // expired one has been found.
        row->updateTime(nowMs);
        expired = expired || row->getNeedRemove();
    }
    if (expired) {
        // Has to wait until the loop is over, since loadDetails clears campRows_ and would pull
        // the map out from under the iteration.
        loadDetails();
    }
}

void ArmyCenterView::correctionArmyViews() {
    if (state_ == STATE_ARMIES || state_ == STATE_EXPEDITIONS) {
        tableView_->setBounces(false);
    } else if (state_ == STATE_CAMPS) {
        // The camp list may bounce only if it is taller than its area. With rows 100 high in an
        // area of 450, four rows make 400 and stay still, while five make 500 and may bounce.
        tableView_->setBounces(static_cast<float>(campRows_.size()) * rowSize_.height >
                               activeArea_->contentSize().height);
    }
}

void ArmyCenterView::loadInfo() {
    armyDescriptionTable_->setVisible(false);
    expeditionDescriptionTable_->setVisible(false);
    campsDescriptionTable_->setVisible(false);
    armyInfoTable_->setVisible(true);
    infoHead_->setVisible(true);
    const City& city = currentCity();
    const mclient::Army* defence = city.getArmyById(mclient::Army::kDefenceId);
    const std::vector<mclient::Army*> attack = city.getArmyAttack();
    // Goes through all unit types but makes rows only for those the city has a stack of, so a type
    // that is absent from the city is not listed even at zero.
    for (const auto& [typeId, type] : StaticData::current().getUnitTypes()) {
        const mclient::Unit* stack = city.UnitByID(typeId);
        if (!stack) {
            continue;
        }
        ArmyInfo* row = ArmyInfo::load();
        if (!row) {
            LOG_INFO("ArmyCenterView::loadInfo ArmyInfo not load");
            continue;
        }
        rowSize_ = row->contentSize();
        row->setUnit(stack->createProto());
        row->setReserveCount(stack->getCount());
        row->setDefenceCount(army::unitsOfType(defence, typeId));
        // Adds the type up over all attacking armies: 30 in one and 20 in another show as 50.
        // Expeditions are included, as the list is not split by tab here.
        int inAttack = 0;
        for (const mclient::Army* army : attack) {
            inAttack += army::unitsOfType(army, typeId);
        }
        row->setAttackCount(inAttack);
        row->setHireCount(army::unitsInHiring(city, typeId));
        infoRows_.push_back(row);
    }
    // Tables fill from the top here, so the greatest sorter stands lowest.
    std::stable_sort(infoRows_.begin(), infoRows_.end(),
                     [](const auto& a, const auto& b) { return a->getOrder() < b->getOrder(); });
    for (const auto& row : infoRows_) {
        tableRows_.push_back(row);
    }
    tableView_->reloadData();
}

engine::TableCell* ArmyCenterView::tableCellAtIndex(engine::TableView* /*table*/, size_t index) {
    // Hands out the finished row itself instead of filling a recycled cell, so a row keeps its
    // state while scrolled out of view. An index past the end gives null.
    return index < tableRows_.size() ? tableRows_[index] : nullptr;
}

// Army and info rows are measured one by one, since each reports its own height; camp rows share
// rowSize_. An index past the end falls back on the table's general cell size.
engine::Size ArmyCenterView::tableCellSizeForIndex(engine::TableView* table, size_t index) {
    if ((state_ == STATE_ARMIES || state_ == STATE_EXPEDITIONS) && index < tableRows_.size()) {
        return tableRows_[index]->contentSize();
    }
    if (state_ == STATE_INFO && index < tableRows_.size()) {
        return tableRows_[index]->contentSize();
    }
    return state_ == STATE_CAMPS ? rowSize_ : cellSizeForTable(table);
}

engine::Size ArmyCenterView::cellSizeForTable(engine::TableView* /*table*/) {
    return tableRows_.empty() ? rowSize_ : tableRows_.front()->contentSize();
}

void ArmyCenterView::onCancelArmyClick(engine::Object* sender) {
    // The cast gives null for a sender that is not an army row, and such a press is ignored. The
    // row is not changed here; that happens when the army centre reports the army's update or
    // removal.
    if (auto* row = dynamic_cast<ArmyBar*>(sender); row && row->getArmy()) {
        gameCommand::ArmyBack::create(*row->getArmy())->execute(false);
    }
}

void ArmyCenterView::openShop() {
    LoadingView::switchState(loadingScreen::RESOURCE_SHOP);
}

void ArmyCenterView::onSpeedupClose(engine::Object* sender) {
    // Names the army centre as the tutorial's current place again, as openWindow does, and then
    // lets the tutorial go on. The state must be set first, because the tutorial plays for the
    // state it finds.
    GuideController::sharedInstance()->setCurrentState(TutorialStep::GameStateArmyCenter, sender);
    TutorialLayer::sharedController()->playTutorial();
}

void ArmyCenterView::onGotoClick(engine::Object* sender) {
    if (auto* row = dynamic_cast<KingdomBarCamp*>(sender); row && row->getModel()) {
        LoadingView::showMapAt(row->getModel()->getX(), row->getModel()->getY());
    }
}

void ArmyCenterView::onEditAltarClick(engine::Object* sender) {
    auto* row = dynamic_cast<KingdomBarCamp*>(sender);
    if (!row || !row->getModel() || !row->getModel()->hasAltar()) {
        return;
    }
    // The camp's model knows the altar only by its id; the building that the altar window needs is
    // looked up in the current city. If the city has no such building, the press is logged and
    // nothing opens.
    const int altarId = static_cast<int>(row->getModel()->getAltar().id());
    Building* altar = currentCity().getBuildingByID(altarId);
    if (!altar) {
        LOG_FATAL("[CityStateArmyCenter] not found altar %d in the city", altarId);
        return;
    }
    AltarView::openWindow(altar, nullptr, row->getModel()->getTowerId(), 0);
}

void ArmyCenterView::onCloseWindow() {
    if (window_) {
        // The press that leads here comes from the window's own close button. Removing the window
        // may drop its last reference, so it is kept until the frame ends and is not destroyed
        // while its code still runs.
        window_->keepUntilFrameEnd();
        window_->removeFromParent();
    }
}

ArmyBar* ArmyCenterView::getRandomArmyBarView() const {
    // Takes the first entry of armyRows_ and not a random one; null means that no army row is
    // shown, and callers have to test for it.
    return armyRows_.empty() ? nullptr : armyRows_.begin()->second.get();
}

// Shows either the bonus already granted or the button that asks for it, and only on the armies
// tab. The button is live when no request is waiting and either an army is out or the player has
// no clan.
void ArmyCenterView::updateHelpBlockState() {
    if (state_ != STATE_ARMIES) {
        layerHelp_->setVisible(false);
        return;
    }
    layerHelp_->setVisible(true);
    float bonus = 0;
    bool found = false;
    for (const auto& buf : Client::sharedInstance()->getBufs()->getActiveBufs()) {
        // The call reports whether the effect is one of clan help and writes its share into bonus.
        // The first match ends the search, so several such effects are not added up. A bonus of 12
        // is shown as +12%.
        if (StaticData::current().getBufClanHelpBonus(buf->getTypeId(), bonus)) {
            found = true;
            break;
        }
    }
    layerHelpBonus_->setVisible(found);
    buttonHelp_->setVisible(!found);
    if (found) {
        labelBonusHead_->setText(locString(kBonusHeadText));
        labelBonusValue_->setText(formatText("+%.0f%%", static_cast<double>(bonus)));
        return;
    }
    const bool waiting = Client::sharedInstance()->getArmyCenter()->isArmyWaitHelp(kHelpArmyId);
    // The title has a parent only if the icon was found in onLayoutLoaded. The fitting follows the
    // new text because it measures that text.
    if (helpTitle_->parent()) {
        helpTitle_->setText(locString(waiting ? kHelpWaitingText : kHelpText));
        fitHelpButton();
    }
    // Mends a request of the day spent on armies that are all at home, which no help would reach. Without a clan the
    // press tells the player that he needs one.
    const bool reached = !Client::sharedInstance()->getMyGuild()->HasGuildAndRole() || army::anyArmyOut(currentCity());
    GraphicUtils::setEnableButton(buttonHelp_, !waiting && reached);
}

// Places the icon and the title for the button's present size, so it has to run again after each
// resize. With a button 200 wide and an icon 50 wide, the title may take (200 - 50) * 0.8 = 120
// before it shrinks.
void ArmyCenterView::placeHelpTitle() {
    const engine::Size button = buttonHelp_->contentSize();
    const float icon = helpIcon_->contentSize().width;
    helpIcon_->setPosition({icon / 2 + 5, button.height / 2});
    // Mends a title that began at the icon's middle and ran over its right half: it begins past the icon's edge.
    helpTitle_->setPosition({helpIcon_->position().x + icon / 2 + 10.5F, button.height / 2 + 4});
    helpTitle_->setShrinkToFit({(button.width - icon) * kHelpTitleShare, 0});
}

void ArmyCenterView::fitHelpButton() {
    if (!helpIcon_) {
        return;
    }
    // The words of a clan already asked would shrink, on a button of an ask's width, to letters nobody reads: the
    // button widens to the left over the bar's free space, the count line kept clear.
    constexpr float kGapAfterCount = 24;
    // A separate label in the same font gives the text's natural width, as helpTitle_ itself may
    // already be shrunk.
    const engine::Label measure(helpTitle_->text(), helpTitle_->fontName(), helpTitle_->fontSize());
    // Reverses the sum in placeHelpTitle: a text 160 wide beside an icon 50 wide needs 160 / 0.8 +
    // 50 = 250, and 0.8 of the 200 left beside the icon is 160 again.
    const float needed = measure.contentSize().width / kHelpTitleShare + helpIcon_->contentSize().width;
    const float countRight = labelArmiesCount_->position().x - labelArmiesCount_->anchorInPoints().x +
                             labelArmiesCount_->contentSize().width;
    // The button's right edge is given within layerHelp_, so the layer's own left edge is added
    // before it is compared with the end of the count line.
    const float room =
        layerHelp_->position().x - layerHelp_->anchorInPoints().x + helpButtonRight_ - countRight - kGapAfterCount;
    // The room caps the widening, and the layout's width is the lower limit. If 250 are needed,
    // 230 are free and the layout gives 180, the width is 230; with only 150 free it stays 180.
    const float width = std::max(helpButtonSize_.width, std::min(needed, room));
    if (width == buttonHelp_->contentSize().width) {
        return;
    }
    buttonHelp_->setPreferredSize({width, helpButtonSize_.height});
    // Keeps the right edge where the layout put it, so the button grows to the left. The anchor
    // offset is read after the resize, because it belongs to the new size.
    buttonHelp_->setPositionX(helpButtonRight_ - width + buttonHelp_->anchorInPoints().x);
    placeHelpTitle();
    if (!buttonHelp_->isEnabled()) {
        // The grey of a disabled button lies at the size it had when it greyed.
        GraphicUtils::setEnableButton(buttonHelp_, true);
        GraphicUtils::setEnableButton(buttonHelp_, false);
    }
}

void ArmyCenterView::onButtonHelpPress() {
    if (Client::sharedInstance()->getMyGuild()->HasGuildAndRole()) {
        // Greyed before the request is sent, so that a second press cannot send it again while the
        // answer is on its way.
        GraphicUtils::setEnableButton(buttonHelp_, false);
        if (!army::anyArmyOut(currentCity())) {
            // The last army came home since the tab was shown.
            Client::sharedInstance()->getPopupMessageCenter()->showPopupLocString(kNoArmiesText, engine::kWhite);
            return;
        }
        gameCommand::GuildGetArmyHelp::create(kHelpArmyId)->execute(false);
        return;
    }
    AlertBoxView::showAlert(AlertBox::PIC_ALERT_10, locString(kNoClanTitle), locString(kNoClanMessage), {},
                            {AlertBox::button(locString(kOkText), AlertBox::GREEN, 0)});
}

void ArmyCenterView::onGuildGetArmyHelp(const GameServer::rttiMsg& envelope) {
    const auto* reply = envelope.as<proto::GuildGetArmyHelp_out>();
    // An envelope that holds another type of message gives null and is passed over.
    if (!reply) {
        return;
    }
    // The replies show the popup of success wherever the player is.
    if (reply->code() == cm::OK) {
        return;
    }
    std::string message;
    if (reply->code() == cm::GUILD_ASK_BUFF_OVER) {
        // The replies' note that no help is left lies in the newer windows' layer, under this window: the window takes
        // it away and says it where its OK can be reached, so that it is said once.
        const auto& windows = Game::getModel()->getWindowModel();
        const auto note = std::dynamic_pointer_cast<DialogWindowManager>(windows->getTopState());
        // The two texts identify the note, so other dialogs on top are left alone. They must be
        // the same ids the note was opened with, or it would stay and the refusal would be told
        // twice.
        if (note && note->says(kRefusedTitle, kNoHelpLeftText)) {
            windows->removeState(note);
        }
        message = locString(kNoHelpLeftText);
    } else if (reply->code() == cm::GUILD_ALREADY_SEND_BUFF) {
        message = locString(kAlreadySentText);
    } else {
        // Codes without a text of their own are shown by the name they have in the protocol's
        // enum.
        message = formatText("%s", cm::ErrorCodes_Name(reply->code()));
    }
    AlertBoxView::showAlert(AlertBox::PIC_ALERT_02, locString(kRefusedTitle), message, {},
                            {AlertBox::button(locString(kOkText), AlertBox::GREEN, 0)});
}
