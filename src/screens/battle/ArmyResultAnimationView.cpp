/*
 * Replays a recorded fight: the log is fetched by fight id, wrapped in a window and kept in
 * `fightData_`, and the methods here turn its rounds and hits into strength figures, warnings and
 * loot counters. `loadWithFtId` sets the order: the window must exist before other windows are
 * covered, and `setFight` must store the log before `setupFightSettings` shows it. `currentRound_`
 * decides how much damage is replayed and, during the tutorial, whether the view may close.
 * `amounts_` holds the figures from which the counters run. Windows and letters hidden underneath
 * are remembered and shown again in `onExit`, however the view is removed.
 */
#include "screens/battle/ArmyResultAnimationView.h"

#include <cmath>
#include <limits>

#include "engine/action/Actions.h"
#include "engine/control/Button.h"
#include "engine/render/Sprite.h"
#include "engine/text/Label.h"
#include "logic/analytics/UpsightEvent.h"
#include "logic/content/ContentManager.h"
#include "logic/core/FormatText.h"
#include "logic/core/Formats.h"
#include "logic/core/Logger.h"
#include "logic/model/Client.h"
#include "logic/model/battle/FightLog.h"
#include "logic/model/city/Building.h"
#include "logic/model/city/City.h"
#include "logic/platform/SoundMgr.h"
#include "logic/rules/ControllersFacade.h"
#include "logic/rules/LocString.h"
#include "logic/rules/StaticData.h"
#include "logic/rules/controllers/InvaderController.h"
#include "screens/army/CampPicture.h"
#include "screens/battle/ArmyResultAnimationCell.h"
#include "screens/battle/BufsGrid.h"
#include "screens/battle/MoneyCountingAction.h"
#include "screens/city/building/CityBuildingView.h"
#include "screens/general/GeneralPortrait.h"
#include "screens/hud/UserPanel.h"
#include "screens/post/PostView.h"
#include "screens/startup/LoadingView.h"
#include "screens/tutorial/GuideController.h"
#include "screens/tutorial/TutorialLayer.h"
#include "ui/layout/LayoutHelper.h"
#include "ui/widget/alert/AlertBoxView.h"
#include "ui/widget/window/AdvancedWindow.h"
#include "ui/widget/window/FrameStack.h"

namespace {

// The lowest int, shared by the window, its close button, the view's buttons and the buff grids,
// so they all stand at one touch level.
constexpr int kPriority = std::numeric_limits<int>::min();
constexpr TextId kRecoverTitle{42172382};   // "Heal"
constexpr TextId kReplayTitle{890379};      // "Replay"
constexpr TextId kChatLinkTitle{42109873};  // "To chat"
constexpr TextId kHelpBonusHead{42094736};  // "Clan help"
constexpr int kChatTab = 2;
constexpr int kGuideArrowId = -10;
constexpr engine::Point kGuideArrowOffset{10000, 10000};
constexpr float kWarningIn = 0.1f;
constexpr float kWarningStay = 2;
constexpr float kWarningOut = 2;
constexpr float kCountSeconds = 0.4f;
constexpr engine::Color kWhite{255, 255, 255};
constexpr engine::Color kTakenColor{166, 166, 166};

/// The loot panel's keys: stolen s, mine s + 3, town s + 6, army s + 9, with s 1 for ore, 2 gold, 3 wood.
int lootIndex(int64_t resource) {
    switch (resource) {
    case cm::ORE:
        return 1;
    case cm::GOLD:
        return 2;
    case cm::WOOD:
        return 3;
    default:
        // 0 stands for a resource without a counter. Callers must skip it, because 0 plus a row
        // offset would hit the last key of the row before: 0 + 6 is the mine's wood.
        return 0;
    }
}

// Row offsets for `lootLabels_` and `lootMarks_`. With gold as 2, the mine label is 5, the town
// label 8 and the army label 11.
constexpr int kMine = 3;
constexpr int kTown = 6;
constexpr int kArmy = 9;
// Amounts kept beside the labels' keys.
constexpr int kMineStart = 3;
// Offsets into `amounts_`, which differ from the label keys from the town row on. "Start" is the
// amount before the fight, "shown" the figure now on the label. For gold, the mine's start is at 5
// and its shown value at 11, while label 11 is the army's; mixing the two sets of offsets reads
// another row's amount.
constexpr int kTownStart = 6;
constexpr int kMineShown = 9;
constexpr int kTownShown = 12;
constexpr int kArmyStart = 15;
constexpr int kArmyShown = 18;

// Of several entries for one resource the last wins. The result points into `entries`, so it holds
// only while that message is alive and unchanged; null means there is no entry, which callers
// treat differently from an entry of -1.
const cm::RobData* lastWithSpec(const google::protobuf::RepeatedPtrField<cm::RobData>& entries, int64_t spec) {
    const cm::RobData* found = nullptr;
    for (const auto& entry : entries) {
        if (entry.spec() == spec) {
            found = &entry;
        }
    }
    return found;
}

}  // namespace

ArmyResultAnimationView* ArmyResultAnimationView::load() {
    return loadLayout<ArmyResultAnimationView>("ArmyResultAnimationView2");
}

ArmyResultAnimationView::ArmyResultAnimationView() {
    // Registration lasts exactly as long as the object: the destructor undoes it, so the manager
    // keeps no pointer to a deleted view.
    WindowManagerOld::current().registerWindow(this);
}

ArmyResultAnimationView::~ArmyResultAnimationView() {
    WindowManagerOld::current().unregisterWindow(this);
}

ArmyResultAnimationView* ArmyResultAnimationView::loadWithFtId(const std::string& ftId, const std::string& side,
                                                               const cm::ShortUserData& defender,
                                                               const cm::ShortUserData& attacker) {
    LOG_DEBUG("[ArmyResultAnimationView* ArmyResultAnimationView] ftid:%s", ftId.c_str());
    LOG_DEBUG("[ArmyResultAnimationView] url:%s a:%s",
              fightLog::address(Client::sharedInstance()->getConfig().fighturl(), ftId).c_str(), side.c_str());
    std::optional<pb::fight::FightAnimationData> log = fightLog::download(ftId);
    // A failed download ends here, before any window is built, so there is nothing to take down
    // again.
    if (!log) {
        AlertBoxView::showAlertDefault(AlertPreset::ReplayUnavailable, {}, 10, 0);
        return nullptr;
    }
    // Copies, not references: the log is moved into the view further down, and these records must
    // outlive that. A caller's record counts only with an id above 0, so passing an empty one
    // selects the log's.
    cm::ShortUserData defenderSud = defender.id() > 0 ? defender : log->settings().defendersud();
    cm::ShortUserData attackerSud = attacker.id() > 0 ? attacker : log->settings().attackersud();
    // One known side is enough to go on. The alert comes only when neither the caller nor the log
    // names a player.
    if (defenderSud.id() == 0 && attackerSud.id() == 0) {
        AlertBoxView::showAlertDefault(AlertPreset::ReportUnavailable, {}, 10, 0);
        return nullptr;
    }
    ArmyResultAnimationView* view = load();
    if (view == nullptr) {
        return nullptr;
    }
    AdvancedWindow* window = AdvancedWindow::createWindow(view, kPriority);
    window->setHeaderIcon("icon_swords.png");
    window->getCloseButton()->addHandler(view, &ArmyResultAnimationView::onCloseButtonPress);
    window->getCloseButton()->setTouchPriority(kPriority);
    // The layout brings its own close button, bound to the same handler, so the window's is
    // hidden.
    window->getCloseButton()->setVisible(false);
    // Mends a report that stood undimmed over the map: its labels and markers around the frame read as the report's.
    window->darkenBackground();
    Client::sharedInstance()->getWindowManagerOld()->showWindow(window, true);
    // `coverWindowsUnder` dereferences `window_`, so it must be set first. It also comes after
    // `showWindow`, when the window has its place above the others.
    view->window_ = window;
    view->coverWindowsUnder();
    view->setFight(std::move(*log), ftId, side == "0", defenderSud, attackerSud);
    view->setupFightSettings();
    GuideController* guide = GuideController::sharedInstance();
    guide->setCurrentState(TutorialStep::GameStateNone, view);
    TutorialLayer::sharedController()->playTutorial();
    if (!TutorialLayer::sharedController()->isEnded()) {
        // Far off screen: only its hint area counts, which keeps the rest of the screen away from the replay.
        guide->addArrow(0, view->mineResLayer_, {}, kGuideArrowId, kGuideArrowOffset, false, true, false);
    }
    return view;
}

ArmyResultAnimationView* ArmyResultAnimationView::loadWithUrl(const proto::FightEnd_ntfc_task& task) {
    // A viewer who is not the defender gets the attacker's side, even one who took no part in the
    // fight.
    const bool defenderView = task.defenderid() == Client::sharedInstance()->getUser().id();
    return loadWithFtId(std::to_string(task.task().id()), defenderView ? "0" : "1", task.defender(), task.attacker());
}

// Needs the bound layout, since it already changes the button and the player panels. It leaves
// `fightSettings_` untouched, so methods that read the settings from there must wait for
// `setupFightSettings`.
void ArmyResultAnimationView::setFight(pb::fight::FightAnimationData log, const std::string& ftId, bool defenderView,
                                       const cm::ShortUserData& defender, const cm::ShortUserData& attacker) {
    fightData_ = std::move(log);
    ftId_ = ftId;
    isDefenderView_ = defenderView;
    defenderSud_ = defender;
    attackerSud_ = attacker;
    if (!fightData_.settings().has_attackersud()) {
        chatLinkButton_->setVisible(false);
    }
    if (fightData_.settings().has_invader_attacker()) {
        setInvaderInfo(fightData_.settings().invader_attacker(), *attackerUserInfo_);
        // The panel now shows the invader, so the player record of that side is emptied and cannot
        // stand for it later. The defender's side below follows the same rule.
        attackerSud_.Clear();
    }
    if (fightData_.settings().has_invader_defender()) {
        setInvaderInfo(fightData_.settings().invader_defender(), *defenderUserInfo_);
        defenderSud_.Clear();
    }
}

void ArmyResultAnimationView::setInvaderInfo(const pb::invaders::InvaderInstance& invader, UserPanel& panel) {
    const InvaderController& invaders = *Client::sharedInstance()->getControllersFacade()->getInvaderController();
    std::string name;
    // An unknown type, or one with title id 0, leaves the name empty; level and picture are still
    // set from the instance.
    if (const go::TowerType* type = invaders.getTowerType(invader.type_id()); type && type->title2id() != 0) {
        name = locString(TextId{type->title2id()});
    }
    panel.setTarget("back_new_info.png", name, invader.level());
    panel.hideStatus();
    panel.addSprite(invaders.getBaseResourceNameInvader(invader.type_id(), invader.level()));
}

void ArmyResultAnimationView::bind(engine::Binder& layout) {
    for (int row = 0; row < kRows; ++row) {
        for (int column = 0; column < kColumns; ++column) {
            // The four corners of the 3 by 4 grid have no layer in the layout, so `slots_[0][0]`,
            // `[0][3]`, `[2][0]` and `[2][3]` stay null. That leaves eight slots, from `bfLayer01`
            // to `bfLayer22`, and whoever takes one from the grid must expect null.
            const bool corner = (row == 0 || row == kRows - 1) && (column == 0 || column == kColumns - 1);
            if (!corner) {
                layout.member("bfLayer" + std::to_string(row) + std::to_string(column), slots_[row][column]);
            }
        }
    }
    for (int key = 1; key <= 12; ++key) {
        layout.member("labelRes" + std::to_string(key), lootLabels_[key]);
        // Marks begin with the mine row at key 4; the stolen row, 1 to 3, has none, which is why
        // `markLoot` looks a mark up before using it.
        if (key >= 4) {
            layout.member("lockRes" + std::to_string(key), lootMarks_[key]);
        }
    }
    layout.member("textureLayer", textureLayer_);
    layout.member("battleField", battleField_);
    layout.member("roundControlLayer", roundControlLayer_);
    layout.member("mineResLayer", mineResLayer_);
    layout.member("armyResLayer", armyResLayer_);
    layout.member("stoleResLayer", stoleResLayer_);
    layout.member("lootPanel", lootPanel_);
    layout.member("resultPoint", resultPoint_);
    layout.member("attackerUserInfo", attackerUserInfo_);
    layout.member("defenderUserInfo", defenderUserInfo_);
    layout.member("closeButton", closeButton_);
    layout.member("buttonRecover", buttonRecover_);
    layout.member("playButton", playButton_);
    layout.member("replayButton", replayButton_);
    layout.member("backwardButton", backwardButton_);
    layout.member("forwardButton", forwardButton_);
    layout.member("chatLinkButton", chatLinkButton_);
    layout.member("wallDefence", wallDefence_);
    layout.member("roundsLabel", roundsLabel_);
    layout.member("labelCityHeader", labelCityHeader_);
    layout.member("labelStoleHeader", labelStoleHeader_);
    layout.member("labelMineHeader", labelMineHeader_);
    layout.member("labelArmyHeader", labelArmyHeader_);
    layout.member("labelDefenceStrength", labelDefenceStrength_);
    layout.member("layerWarning", layerWarning_);
    layout.member("labelWarning", labelWarning_);
    layout.member("layerArmyDefenders", layerArmyDefenders_);
    layout.member("layerTargetBig", layerTargetBig_);
    layout.member("layerTargetSmall", layerTargetSmall_);
    layout.member("layerTargetMorwick", layerTargetMorwick_);
    layout.member("attackerGeneralPortrait", attackerGeneralPortrait_);
    layout.member("defenderGeneralPortrait", defenderGeneralPortrait_);
    layout.member("attackerGeneralExpLabel", attackerGeneralExpLabel_);
    layout.member("defenderGeneralExpLabel", defenderGeneralExpLabel_);
    layout.member("layerPositionEnemyArmyPVP", layerPositionEnemyArmyPVP_);
    layout.member("layerWalls", layerWalls_);
    layout.member("bufsGridLeft", bufsGridLeft_);
    layout.member("bufsGridRight", bufsGridRight_);
    layout.member("layerHelpBonusLeft", layerHelpBonusLeft_);
    layout.member("layerHelpBonusRight", layerHelpBonusRight_);
    layout.member("labelBonusHeadLeft", labelBonusHeadLeft_);
    layout.member("labelBonusHeadRight", labelBonusHeadRight_);
    layout.member("labelBonusValueLeft", labelBonusValueLeft_);
    layout.member("labelBonusValueRight", labelBonusValueRight_);
    layout.selector("onCloseButtonPress", &ArmyResultAnimationView::onCloseButtonPress);
    layout.selector("onPrevRound", &ArmyResultAnimationView::onPrevRound);
    layout.selector("onNextRound", &ArmyResultAnimationView::onNextRound);
    layout.selector("onReplayButtonPress", &ArmyResultAnimationView::onReplayButtonPress);
    layout.selector("onChatLinkButtonPress", &ArmyResultAnimationView::onShareButtonPress);
    layout.selector("onButtonRecoverPress", &ArmyResultAnimationView::onButtonRecoverPress);
}

void ArmyResultAnimationView::onLayoutLoaded() {
    buttonRecover_->setTouchPriority(kPriority);
    buttonRecover_->setTitle(locString(kRecoverTitle));
    for (engine::Button* button : {closeButton_.get(), playButton_.get(), backwardButton_.get(), forwardButton_.get(),
                                   replayButton_.get(), chatLinkButton_.get()}) {
        button->setTouchPriority(kPriority);
    }
    replayButton_->setTitle(locString(kReplayTitle));
    chatLinkButton_->setTitle(locString(kChatLinkTitle));
    // The stolen and the mine rows stay: the loot is seen counting up while the fight plays.
    for (auto& [key, label] : lootLabels_) {
        label->setText("0");
    }
    for (auto& [key, mark] : lootMarks_) {
        mark->setVisible(false);
    }
    labelDefenceStrength_->setText("");
    // The grids show the fight's buffs, not the player's.
    for (BufsGrid* grid : {bufsGridLeft_.get(), bufsGridRight_.get()}) {
        grid->setTouchPriority(kPriority);
        grid->clearBufs();
        grid->setAnchor({0.5f, 1});
        grid->setInFight(true);
    }
    for (engine::Layer* layer : {layerHelpBonusLeft_.get(), layerHelpBonusRight_.get()}) {
        layer->setVisible(false);
    }
    for (engine::Label* head : {labelBonusHeadLeft_.get(), labelBonusHeadRight_.get()}) {
        head->setText(locString(kHelpBonusHead));
    }
    layerWarning_->setVisible(false);
    // The label wraps at the width its layer has in the layout, so a long warning breaks into
    // lines instead of running past the layer.
    labelWarning_->setWrapWidth(layerWarning_->contentSize().width);
    labelWarning_->setAlignment(engine::TextAlign::Center);
    playButton_->addHandler(this, &ArmyResultAnimationView::onPlayButtonPress);
    for (engine::Node* node : {static_cast<engine::Node*>(attackerGeneralPortrait_.get()),
                               static_cast<engine::Node*>(defenderGeneralPortrait_.get()),
                               static_cast<engine::Node*>(attackerGeneralExpLabel_.get()),
                               static_cast<engine::Node*>(defenderGeneralExpLabel_.get())}) {
        node->setVisible(false);
    }
}

// Null for other target types, for a tower type missing from the static data and for a type
// without a picture. The caller gets a sprite that is not yet attached to a parent.
engine::Sprite* ArmyResultAnimationView::getLocationView() const {
    if (fightSettings_.type() != cm::TT_EXT && fightSettings_.type() != cm::TT_CAVE) {
        return nullptr;
    }
    const auto* type = StaticData::find(StaticData::current().getCampTypeMap(), fightSettings_.towertypeid());
    // Mends the bare field behind the guards of a camp or cave that the map draws from its parts, which have no
    // picture of their own: the replay shows the place as the attack window does.
    engine::Sprite* sprite = type ? campPicture(*type) : nullptr;
    if (sprite) {
        // The anchor is the middle of the bottom edge, so the picture stands on the point it is
        // placed at. `setLocationViewBack` relies on this: in a parent 600 wide it sets x 300, y
        // 0, and the picture is centred on the floor.
        sprite->setAnchor({0.5f, 0});
        sprite->setIgnoresAnchor(false);
    }
    return sprite;
}

void ArmyResultAnimationView::setLocationViewBack(engine::Node& parent) {
    if (backgroundPlaced_) {
        return;
    }
    // Set before the picture is looked up, so a place without one is not searched for again and
    // repeated calls never stack a second picture.
    backgroundPlaced_ = true;
    if (engine::Sprite* location = getLocationView()) {
        location->setPosition({parent.contentSize().width / 2, 0});
        parent.addChild(location);
    }
}

void ArmyResultAnimationView::showGeneral(const pb::general::GeneralEntity& general, bool attacker,
                                          bool showExperience) {
    GeneralPortrait* portrait = attacker ? attackerGeneralPortrait_ : defenderGeneralPortrait_;
    engine::Label* experience = attacker ? attackerGeneralExpLabel_ : defenderGeneralExpLabel_;
    // Without an id the portrait is hidden and keeps its former general. The experience label
    // needs both the caller's wish and a value in the log; its text is set either way, but then
    // stays out of sight.
    if (general.has_id()) {
        portrait->setGeneralId(general.id());
    }
    portrait->setVisible(general.has_id());
    experience->setVisible(showExperience && general.has_experience());
    experience->setText("Exp: " + std::to_string(general.experience()));
}

void ArmyResultAnimationView::onCloseButtonPress() {
    // While the tutorial runs, the view can be closed only at the last round; the back key comes
    // through here too and is held in the same way.
    if (!TutorialLayer::sharedController()->isEnded() && currentRound_ != lastRound()) {
        return;
    }
    // Stops what is still scheduled on the view, so no further round starts while it is being
    // taken down.
    stopAllActions();
    // Inside a window the whole window goes and takes the view with it; a view loaded alone with
    // `load` has no window and removes itself.
    if (AdvancedWindow* window = window_) {
        window->removeFromParent();
    } else {
        removeFromParent();
    }
    // Stays 0 in the report when there is no current city or it has no building with id 0.
    int hallLevel = 0;
    if (City* city = Client::sharedInstance()->getCurCity()) {
        if (Building* hall = city->getBuildingByID(0)) {
            hallLevel = hall->getLevel();
        }
    }
    UpsightEvent::createFightWatch(targetType_, wasReplayed_, hallLevel, true);
}

void ArmyResultAnimationView::coverWindowsUnder() {
    // Over the mail, the chat or the clan window that it was opened from, nothing of that window shows around it: the
    // report keeps its own frame, which that window's grown on a tall screen would leave as bare bands around it.
    for (engine::Node* frame : FrameStack::framesUnder(*window_)) {
        // Only frames that are visible now are hidden and noted. One that was already hidden is
        // not on the list, so uncovering cannot bring it up by mistake.
        if (frame->isVisible()) {
            frame->setVisible(false);
            framesCovered_.emplace_back(frame);
        }
    }
}

void ArmyResultAnimationView::uncoverWindowsUnder() {
    for (const auto& frame : framesCovered_) {
        // The references are weak: a window closed while the replay was open is simply passed
        // over.
        if (frame) {
            frame->setVisible(true);
        }
    }
    // Emptying the list makes a second call harmless and keeps later changes to those frames from
    // being overridden.
    framesCovered_.clear();
}

PostView* ArmyResultAnimationView::getPostView() const {
    return postView_;
}

void ArmyResultAnimationView::setPostView(PostView* view) {
    // Letters hidden for an earlier mail window are shown first; once `postView_` changes, nothing
    // here could reach them any more.
    uncoverPostView();
    postView_ = view;
    // Nothing is hidden unless the view is running, because `onExit` is what shows the letters
    // again.
    if (!view || !view->isVisible() || !textureLayer_ || !isRunning()) {
        return;
    }
    // What the ground covers wholly draws nothing that shows, and would still be walked and batched in every frame.
    const engine::Rect ground = textureLayer_->worldBoundingBox();
    // Both rectangles are in world coordinates, and two opposite corners inside the ground mean
    // the whole rectangle is inside. With a ground from (0, 0) to (600, 900), letters from (10,
    // 50) to (590, 800) are hidden, while letters reaching up to 950 stay visible.
    const engine::Rect letters = view->worldBoundingBox();
    if (ground.contains(letters.origin) && ground.contains({letters.maxX(), letters.maxY()})) {
        view->setVisible(false);
        postViewCovered_ = true;
    }
}

void ArmyResultAnimationView::uncoverPostView() {
    // The flag tells letters hidden by this view from letters hidden by someone else, which must
    // stay as they are.
    if (PostView* post = postView_; post && postViewCovered_) {
        post->setVisible(true);
    }
    postViewCovered_ = false;
}

void ArmyResultAnimationView::onExit() {
    uncoverPostView();
    uncoverWindowsUnder();
    engine::Layer::onExit();
}

void ArmyResultAnimationView::closePostView() {
    if (PostView* post = postView_) {
        post->onCloseWindow();
    }
}

void ArmyResultAnimationView::onButtonRecoverPress() {
    closePostView();
    onCloseButtonPress();
    LoadingView::switchState(loadingScreen::TEMPLE);
}

void ArmyResultAnimationView::onShareButtonPress() {
    closePostView();
    onChatLinkButtonPress();
}

void ArmyResultAnimationView::onChatLinkButtonPress() {
    if (TutorialLayer::sharedController()->getIsPlayed() && currentRound_ != lastRound()) {
        return;
    }
    // The tag is built and handed over while the view still exists. After the close only static
    // calls follow, so nothing depends on its members.
    const std::string text = chatLink(ftId_, isDefenderView_);
    LOG_DEBUG("onChatLinkButtonPress: %s", text.c_str());
    LoadingView::setTextForChat(text);
    onCloseButtonPress();
    LoadingView::setOpenTabForChat(kChatTab);
    LoadingView::switchState(loadingScreen::CHAT);
}

std::string ArmyResultAnimationView::chatLink(const std::string& ftId, bool defenderView) {
    // For fight 77 seen by the defender this gives `[fight=77,a=0]` and a line feed. The value
    // after `a=` uses the same code as the `side` argument of `loadWithFtId`.
    return "[fight=" + ftId + ",a=" + (defenderView ? "0" : "1") + "]\n";
}

engine::Layer* ArmyResultAnimationView::getLayerForCoords(int x, int y) const {
    if (x < 0 || x >= kRows || y < 0 || y >= kColumns) {
        return nullptr;
    }
    // `x` counts rows from the opposite end to the layout, and `y` is the column: (0, 1) is
    // `slots_[2][1]`, the layer `bfLayer21`. Corners are within range but give null.
    return slots_[kRows - 1 - x][y];
}

engine::Point ArmyResultAnimationView::getPositionForColumn(const ArmyResultColumn& column) const {
    engine::Layer* slot = getLayerForCoords(column.getX(), column.getY());
    if (slot == nullptr || slot->parent() == nullptr) {
        // The zero point stands for "no slot", so a caller cannot tell it from a real position at
        // the origin.
        return {};
    }
    // The tiles stand on the battlefield, the cells may lie deeper.
    return battleField_->toLocal(slot->toWorld(slot->contentSize().center()));
}

engine::Point ArmyResultAnimationView::getPositionForCoords(int x, int y) const {
    // Answers only for coordinates where a column stands; an empty cell gives the zero point even
    // though its slot exists.
    for (const ArmyResultColumn& column : columns_) {
        if (column.getX() == x && column.getY() == y) {
            return getPositionForColumn(column);
        }
    }
    return {};
}

void ArmyResultAnimationView::updateStrenght() {
    // The towers are counted as the start counted them, so that a whole defence is 100 %.
    currentStrength_ = 0;
    // Columns are matched by id against the settings' defender list, so attackers add nothing. Two
    // defending columns with 300 and 200 hit points left give 500.
    for (const auto& defender : fightSettings_.defendercolumns()) {
        for (const ArmyResultColumn& column : columns_) {
            if (column.getID() == defender.id()) {
                currentStrength_ += static_cast<float>(column.getSumHP());
            }
        }
    }
}

// Rebuilds a column from its full state instead of undoing hits, which lets the replay jump
// backwards as well as forwards. Rounds before `currentRound_` are applied and the current one is
// left for its own animation: at round 2, the hits of rounds 0 and 1 count.
void ArmyResultAnimationView::accumulateHitPacks(ArmyResultColumn& column) {
    const std::string id = column.getID();
    column.reset();
    for (int round = 0; round < currentRound_ && round < fightData_.rounds_size(); ++round) {
        for (const auto& hit : fightData_.rounds(round).hits()) {
            for (const auto& pack : hit.hitpacks()) {
                if (pack.targetcolumnid() == id) {
                    column.accumulateHit(pack);
                    updateStrenght();
                }
            }
        }
    }
}

void ArmyResultAnimationView::showWarning(const std::string& text, engine::Color color) {
    labelWarning_->setText(text);
    labelWarning_->setColor(color);
    layerWarning_->setVisible(true);
    // A fade left over from the previous warning would go on dimming the new text. The new run
    // lasts 0.1 + 2 + 2 = 4.1 seconds and fades the label alone; the layer stays visible.
    labelWarning_->stopAllActions();
    labelWarning_->runAction(
        engine::action::sequence({engine::action::fadeIn(kWarningIn), engine::action::delay(kWarningStay),
                                  engine::action::fadeOut(kWarningOut)}));
}

bool ArmyResultAnimationView::userDefender(const pb::fight::FightSettings& settings) const {
    // True only if the defender won and the viewer is on that side. It is false for a defender who
    // lost, so it does not answer which side is being viewed.
    return settings.winneruserid() == settings.defenderid() && isDefenderView_;
}

void ArmyResultAnimationView::playHit() {
    SoundMgr::sharedInstance()->playEffect(Sounds::Hit);
}

ArmyResultAnimationCell* ArmyResultAnimationView::cellOf(const std::string& columnId) const {
    // `columns_` and `cells_` run in parallel: the cell at an index belongs to the column at that
    // index. Adding, removing or sorting one without the other would return the wrong cell.
    for (size_t i = 0; i < columns_.size(); ++i) {
        if (columns_[i].getID() == columnId) {
            return cells_[i];
        }
    }
    return nullptr;
}

engine::Label* ArmyResultAnimationView::lootLabel(int key) const {
    // `find` instead of `[]`, so that asking for an unknown key gives null and does not put an
    // empty label into the map.
    const auto found = lootLabels_.find(key);
    return found == lootLabels_.end() ? nullptr : found->second.get();
}

// The loot counters.

void ArmyResultAnimationView::showAmount(int key, int64_t value, bool animate) {
    engine::Label* label = lootLabel(key);
    if (label == nullptr) {
        return;
    }
    // A count still running would go on writing its own figures over the new value.
    label->stopAllActions();
    if (animate) {
        // Turns a label key into the key of its shown amount: 2 stays 2, mine 5 becomes 11, town 8
        // becomes 14, army 11 becomes 20. The count starts from that amount, so callers must store
        // the new value after this call; stored before, start and end would be the same.
        const int shownKey = key <= 3 ? key : key <= 6 ? key + 6 : key <= 9 ? key + 6 : key + 9;
        label->runAction(MoneyCountingAction::create(kCountSeconds, amounts_[shownKey], value));
    } else {
        label->setText(GraphicUtils::makeMoneyFormatString(value));
    }
}

void ArmyResultAnimationView::markLoot(int key, bool taken) {
    if (engine::Label* label = lootLabel(key)) {
        label->setColor(taken ? kTakenColor : kWhite);
    }
    if (const auto mark = lootMarks_.find(key); mark != lootMarks_.end() && mark->second) {
        mark->second->setVisible(taken);
    }
}

void ArmyResultAnimationView::restoreFigthSettings() {
    updateStrenght();
    for (int s = 1; s <= 3; ++s) {
        if (engine::Label* label = lootLabel(s)) {
            label->stopAllActions();
            label->setText("0");
        }
        // The stolen row starts from nothing, so its shown amount goes back to 0 with its text;
        // otherwise the next count would start from the old total.
        amounts_[s] = 0;
    }
    const std::pair<const google::protobuf::RepeatedPtrField<cm::RobData>*, std::array<int, 3>> rows[] = {
        {&fightSettings_.mineresources(), {kMine, kMineStart, kMineShown}},
        {&fightSettings_.townresources(), {kTown, kTownStart, kTownShown}},
        {&fightSettings_.armyresources(), {kArmy, kArmyStart, kArmyShown}},
    };
    for (const auto& [entries, keys] : rows) {
        for (const cm::RobData& entry : *entries) {
            const int s = lootIndex(entry.spec());
            if (s == 0 || lootLabel(s + keys[0]) == nullptr) {
                continue;
            }
            // Start and shown amounts are equal before the first theft. For 500 gold in the mine,
            // `amounts_[5]` and `amounts_[11]` both become 500 and label 5 shows it without
            // counting.
            amounts_[s + keys[1]] = entry.initvalue();
            amounts_[s + keys[2]] = entry.initvalue();
            markLoot(s + keys[0], false);
            showAmount(s + keys[0], entry.initvalue(), false);
        }
    }
}

void ArmyResultAnimationView::setStealForHit(const pb::fight::Hit& hit, bool animate) {
    for (int s = 1; s <= 3; ++s) {
        // Cleared so that the mine part below is added to this hit's town part and not to the
        // previous hit's sum.
        amounts_[s] = 0;
    }
    // A hit's counts are totals since the start of the fight.
    for (const cm::Account& account : hit.townstolen()) {
        const int s = lootIndex(account.resource());
        if (s == 0) {
            continue;
        }
        showAmount(s, account.count(), animate);
        amounts_[s] = account.count();
        // Taken from the start amount, not from the one shown, because the count already includes
        // earlier hits. With 1000 at the start, hits reporting 300 and then 450 leave 700 and then
        // 550.
        const int64_t left = amounts_[s + kTownStart] - account.count();
        showAmount(s + kTown, left, animate);
        amounts_[s + kTownShown] = left;
    }
    for (const cm::Account& account : hit.minestolen()) {
        const int s = lootIndex(account.resource());
        if (s == 0) {
            continue;
        }
        // The town loop has already stored its share, so it must run first. With 300 from the town
        // and 200 from the mine the stolen counter ends at 500, and the second call replaces the
        // count that the first one started.
        const int64_t total = amounts_[s] + account.count();
        showAmount(s, total, animate);
        amounts_[s] = total;
        const int64_t left = amounts_[s + kMineStart] - account.count();
        showAmount(s + kMine, left, animate);
        amounts_[s + kMineShown] = left;
    }
}

void ArmyResultAnimationView::setStealForRound(const pb::fight::Round& round, bool animate) {
    // The town entries lead: mine and army amounts are looked up for the resources listed there,
    // so a resource without a town entry is left as it is.
    for (const cm::RobData& town : round.townresources()) {
        const int s = lootIndex(town.spec());
        if (s == 0) {
            continue;
        }
        const int64_t t = town.stealvalue();
        const cm::RobData* mine = lastWithSpec(round.mineresources(), town.spec());
        const cm::RobData* army = lastWithSpec(round.armyresources(), town.spec());
        // A missing entry counts as 0, while -1 in an entry means that nothing is marked as taken
        // from that source.
        const int64_t m = mine ? mine->stealvalue() : 0;
        const int64_t a = army ? army->stealvalue() : 0;
        if (!(t == -1 && m == -1)) {
            // -1 must not enter the sum: 100 from the town, -1 from the mine and 20 from the army
            // make 120. If town and mine are both -1, the stolen counter keeps its figure.
            const int64_t total = (t == -1 ? 0 : t) + (m == -1 ? 0 : m) + (a == -1 ? 0 : a);
            showAmount(s, total, animate);
            amounts_[s] = total;
        }
        if (mine != nullptr) {
            // The row is greyed and its mark shown for any value but -1, even 0. At -1 the mark is
            // removed and the remaining amount stays as shown.
            markLoot(s + kMine, m != -1);
            if (m != -1) {
                const int64_t left = amounts_[s + kMineStart] - m;
                showAmount(s + kMine, left, animate);
                amounts_[s + kMineShown] = left;
            }
        }
        markLoot(s + kTown, t != -1);
        if (t != -1) {
            const int64_t left = amounts_[s + kTownStart] - t;
            showAmount(s + kTown, left, animate);
            amounts_[s + kTownShown] = left;
        }
        if (army != nullptr) {
            markLoot(s + kArmy, a != -1);
            if (a != -1) {
                // As in the other rows, what is left is the start amount minus the round's value,
                // so showing the same round twice does not subtract twice.
                const int64_t left = amounts_[s + kArmyStart] - a;
                showAmount(s + kArmy, left, animate);
                amounts_[s + kArmyShown] = left;
            }
        }
    }
}
