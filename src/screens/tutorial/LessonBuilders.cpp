/*
 * Turns the description of a lesson into the steps that lead the player through it. Each
 * fillTutorial reads the game's state first and returns without adding a step when the lesson does
 * not fit; otherwise it appends hints and arrows, with waits for the event, window, city state or
 * server message that shows the player has followed. The state is read once, while the steps are
 * built, so the steps get ids, types and names rather than the views and models that were looked
 * at. The three speed-up lessons split into a guided branch and a fallback that waits for the work
 * to end by itself.
 */
#include "screens/tutorial/LessonBuilders.h"

#include "logic/core/Logger.h"
#include "logic/model/Client.h"
#include "logic/model/Country.h"
#include "logic/model/ProcessCenter.h"
#include "logic/model/army/Army.h"
#include "logic/model/city/Building.h"
#include "logic/model/city/City.h"
#include "logic/model/game/Game.h"
#include "logic/model/game/Model.h"
#include "logic/model/quest/QuestModel.h"
#include "logic/model/stat/Technology.h"
#include "logic/model/window/MainView.h"
#include "logic/model/window/WindowModel.h"
#include "logic/model/window/WindowState.h"
#include "screens/city/CityStates.h"
#include "screens/city/CityView.h"
#include "screens/city/building/CityBuildingView.h"
#include "screens/hud/HudManager.h"
#include "screens/knowledge/CityStateKnowledge.h"
#include "screens/tutorial/Tutorial.h"
#include "screens/tutorial/TutorialSteps.h"
#include "ui/window/indicator/LabelIndicator.h"
#include "ui/window/root/ViewModel.h"

namespace {

using Name = TutorialGetNodeName;
using pb::tutorial::TutorialMessageType;

// The two building types are looked up through viewOf, and where it finds no view the lessons of
// that building add no steps. The speed-up items are named to the highlight step, which needs the
// exact id to find the item's use button.
constexpr int64_t kBarracksType = 1700;
constexpr int64_t kAcademyType = 2171;
constexpr int64_t kRecruitSpeedupItem = 43694868;
constexpr int64_t kResearchSpeedupItem = 40322093;
constexpr int64_t kDefenceUnitType = 4993;
constexpr TextId kRecruitSpeedupHint{43617397};
// Read by index, in the order of the defence lesson: [0] with the HUD button, [1] with the unit's
// cell, [2] with the action button. Reordering the array would put the texts at the wrong steps.
constexpr TextId kDefenceHints[] = {43617400, 43617401, 43617402};
constexpr TextId kResearchSpeedupHint{43617421};
/// Said when the work that a speed-up lesson would speed up ends by itself, before the lesson moves on.
constexpr TextId kDoneByItselfHint{43640002};
// These go to the same step that receives CityStateKnowledge's toString() in the research lessons,
// so they have to match the texts of the city's states letter for letter, spaces and capitals
// included. A name that matches no state would leave a lesson waiting.
constexpr char kShopState[] = "CityStateShop";
constexpr char kBuildState[] = "BUILD";
constexpr char kLookState[] = "LOOK MODE";
constexpr char kArmyCentreState[] = "ARMY CENTER";
constexpr char kQuestState[] = "CityStateQuest";

// The cast gives null when the root view is of another kind, and that is how the lessons tell
// whether the city is on screen. The result is for use at once, as the root view may change later.
CityView* rootCity() {
    return dynamic_cast<CityView*>(MainView::sharedInstance()->getRootView());
}

/// The city's view of the building type, when the city is on screen.
CityBuildingView* viewOf(int64_t buildingTypeId) {
    const CityView* city = rootCity();
    return city ? city->getBuildingView(buildingTypeId) : nullptr;
}

// Asks the state itself for its name instead of repeating it as a constant. The result is empty
// without a city or without that state; both callers have found the academy's view before, so for
// them the city is there.
std::string knowledgeStateName() {
    const CityView* city = rootCity();
    const CityStateKnowledge* state = city ? city->getStateKnoweledge() : nullptr;
    return state ? state->toString() : std::string();
}

// The pointer is only borrowed from the quest model. The lessons look at the entity while they are
// being built and hand the steps the quest's id alone.
const pb::quest::QuestEntity* questOf(int64_t questId) {
    return Client::sharedInstance()->getQuestModel()->getQuestEntity(questId);
}

}  // namespace

// The last step leaves the arrow on the menu's button and waits for nothing, so the caller has to
// go on with a wait for what the button opens: a window for the barracks, a city state for the
// academy. The sequence is a parameter because the hiring and research lessons put these steps in
// the root, while their speed-ups put them in the guided branch.
void LessonBuilder::addOpeningSteps(int64_t buildingTypeId, TutorialGetNodeName button,
                                    TutorialSequence& sequence) const {
    sequence.addChild(createMoveToBuildingTutorial({Name::BUILDING_VIEW, buildingTypeId}));
    sequence.addChild(createHighlightBuildingViewTutorial({Name::BUILDING_VIEW, buildingTypeId}));
    sequence.addChild(createExpectBuildingPopupOpenTutorial());
    sequence.addChild(createHighlightGuiNodeTutorial(button, ARROW_TOP));
}

// Both branches are attached while still empty, and the caller fills them afterwards through the
// returned pointers, guided first and fallback second. Once this has run the lesson has a child,
// so every check that may give the lesson up has to come before the call.
std::pair<std::shared_ptr<TutorialSequence>, std::shared_ptr<TutorialSequence>> LessonBuilder::addBranches() {
    const auto splitter = std::make_shared<TutorialSplitter>();
    auto guided = std::make_shared<TutorialSequence>();
    auto fallback = std::make_shared<TutorialSequence>();
    splitter->addChild(guided);
    splitter->addChild(fallback);
    addChildTutorial(splitter);
    return {guided, fallback};
}

// To be called last on a branch: the step already in it, which waits for the work to end, is what
// holds the tidying back. Without such a step before it, the branch would begin by taking away the
// player's arrow, hint and windows.
void LessonBuilder::addTidying(TutorialSequence& sequence) const {
    sequence.addChild(createUnhighlightGuiTutorial());
    sequence.addChild(createHideHintTutorial());
    sequence.addChild(createHideAllWindowTutorial());
    // The work ended before the guided steps did, as while the player read or as the game came back to a work that
    // ran on: the lesson says so rather than end without a word. A work that ended while the game was away leaves the
    // builders nothing to lead through, so its lesson adds no steps.
    sequence.addChild(std::make_shared<ShowHintTextWithButtonTutorial>(kDoneByItselfHint.value, HINT_BOTTOM));
}

void UnitHireTutorialBuilder::fillTutorial(const pb::tutorial::TutorialDescription& description) {
    const CityBuildingView* barracks = viewOf(kBarracksType);
    // A barracks that trains already, as after a restart between the training and its speed-up, has no row to
    // choose a count in: its row offers the speed-up, which the next lesson leads through.
    if (!barracks || barracks->containsBuildingState(pb::process::PRODUCING)) {
        return;
    }
    const int64_t unit = description.spec();
    // addOpeningSteps takes a TutorialSequence, so the root has to be one. A cast to a reference
    // cannot give null: with any other type of root it throws std::bad_cast here.
    TutorialSequence& root = dynamic_cast<TutorialSequence&>(*getTutorial());
    addOpeningSteps(kBarracksType, Name::CONTEXT_MENU_RECRUIT_BUTTON, root);
    addChildTutorial(createExpectOpenWindowTutorial(tutorialWindow::kBarracks));
    addChildTutorial(createShowHintTutorial(description.id(), pb::tutorial::ACT_CONTEXT_MENU_TEXT, HINT_BOTTOM));
    // The player is led through the row in two stages, the hire button and then the recruit
    // button, both found by the same unit type. The event between them keeps the arrow from moving
    // on before the row is ready to recruit.
    addChildTutorial(createHighlightGuiNodeTutorial({Name::BARRACKS_CELL_HIRE_BUTTON, unit}, ARROW_LEFT));
    addChildTutorial(createExpectEventTutorial(TutorialEventType::BARRACKS_CELL_RECRUIT_READY));
    addChildTutorial(createHighlightGuiNodeTutorial({Name::BARRACKS_CELL_RECRUIT_BUTTON, unit}, ARROW_LEFT));
    addChildTutorial(createExpectEventTutorial(TutorialEventType::BARRACKS_CELL_RECRUITING));
    // The arrow and the hint are taken down only after this answer, so they stay up while the
    // request is on its way.
    addChildTutorial(createExpectServerResponseTutorial(proto::UnitCreate));
    addChildTutorial(createUnhighlightGuiTutorial());
    addChildTutorial(createHideHintTutorial());
}

void UnitHireSpeedUpTutorialBuilder::fillTutorial(const pb::tutorial::TutorialDescription& description) {
    const CityBuildingView* barracks = viewOf(kBarracksType);
    // The reverse of the hiring lesson's check, so for one state of the barracks at most one of
    // the two lessons adds steps. Without a view of the barracks neither does.
    if (!barracks || !barracks->containsBuildingState(pb::process::PRODUCING)) {
        return;
    }
    const int64_t unit = description.spec();
    const auto [guided, fallback] = addBranches();
    // The hiring lesson has no step that closes the barracks window, so this one may begin with
    // that window on top. The way through the building's menu is then left out, and the guided
    // branch starts at the row's speed-up button. With no window, or another one on top, the whole
    // way is added.
    const std::shared_ptr<WindowState> top = Game::getModel()->getWindowModel()->getTopState();
    if (!top || top->getType() != WindowState::BARRACKS) {
        addOpeningSteps(kBarracksType, Name::CONTEXT_MENU_RECRUIT_BUTTON, *guided);
        guided->addChild(createExpectOpenWindowTutorial(tutorialWindow::kBarracks));
    }
    guided->addChild(createShowHintTutorial(kRecruitSpeedupHint.value, HINT_BOTTOM));
    guided->addChild(createHighlightGuiNodeTutorial({Name::BARRACKS_CELL_SPEEDUP_BUTTON, unit}, ARROW_LEFT));
    guided->addChild(createExpectOpenWindowTutorial(tutorialWindow::kSpeedup));
    guided->addChild(createHighlightGuiNodeTutorial({Name::SPEEDUP_ITEM_USE_BUTTON, kRecruitSpeedupItem}, ARROW_TOP));
    // The window going away is taken as the sign that the item was used. The step is told the
    // window and not the button, so the waits further down have to establish that the training is
    // really over.
    guided->addChild(createExpectHideWindowTutorial(tutorialWindow::kSpeedup));
    guided->addChild(createUnhighlightGuiTutorial());
    // The hourglass's answer, and the server's end of the training after it, may come some frames on: the hint shows
    // once both have, with the arrow at the close button that it asks for, and does not first stand where it waits
    // for troops that are ready. The training may as well have ended while the speed-up window was open, and its
    // message gone before this step began.
    guided->addChild(createHideHintTutorial());
    guided->addChild(std::make_shared<ExpectAnsweredTutorial>());
    guided->addChild(
        std::make_shared<ExpectProcessEndTutorial>(proto::UnitCreate, kBarracksType, pb::process::PRODUCING));
    guided->addChild(createShowHintTutorial(description.id(), pb::tutorial::SUCCESS_TEXT, HINT_BOTTOM));
    guided->addChild(createHighlightGuiNodeTutorial(Name::BARRACKS_CLOSE_BUTTON, ARROW_LEFT));
    guided->addChild(createExpectHideWindowTutorial(tutorialWindow::kBarracks));
    guided->addChild(createUnhighlightGuiTutorial());
    guided->addChild(createHideHintTutorial());

    // The fallback needs nothing from the player: it waits for the training to end on its own
    // time, and only then clears the screen and says so.
    fallback->addChild(std::make_shared<ExpectUnitCreateByTimeTutorial>());
    addTidying(*fallback);
}

void ArmyDisbandTutorialBuilder::fillTutorial(const pb::tutorial::TutorialDescription& description) {
    const City* city = Client::sharedInstance()->getCurCity();
    bool armyHome = false;
    // Without a current city the loop runs over an empty list, armyHome stays false and the lesson
    // adds nothing. The conditional yields a vector of its own, which lives until the loop ends.
    for (const mclient::Army* army : city ? city->getArmyAttack() : std::vector<mclient::Army*>()) {
        if (!army) {
            break;
        }
        // One army at home is enough, as the steps below point at the release button without
        // naming an army.
        if (army->isAlreadyAtHome()) {
            armyHome = true;
            break;
        }
    }
    if (!armyHome) {
        return;
    }
    const int64_t id = description.id();
    addChildTutorial(createShowHintTutorial(id, pb::tutorial::HINT_ARMY_TEXT, HINT_BOTTOM));
    addChildTutorial(createHighlightGuiNodeTutorial(Name::HUD_ARMY_BUTTON, ARROW_LEFT));
    addChildTutorial(createExpectCityStateChangeTutorial(kArmyCentreState));
    addChildTutorial(createShowHintTutorial(id, pb::tutorial::ACT_ARMY_TEXT, HINT_BOTTOM));
    addChildTutorial(createHighlightGuiNodeTutorial(Name::ARMY_RELEASE_BUTTON, ARROW_TOP));
    addChildTutorial(createExpectEventTutorial(TutorialEventType::ARMY_RELEASED));
    addChildTutorial(createUnhighlightGuiTutorial());
    // The windows go before the closing text, which is shown with a button and so ends the lesson
    // when the player has taken it in.
    addChildTutorial(createHideAllWindowTutorial());
    addChildTutorial(createShowHintWithButtonTutorial(id, pb::tutorial::SUCCESS_TEXT, HINT_BOTTOM));
}

// The description is left unnamed because nothing of it is read: the texts and the unit type come
// from the constants at the top, so a different `spec` or id changes nothing in this lesson.
void ArmyDefencePutTutorialBuilder::fillTutorial(const pb::tutorial::TutorialDescription&) {
    if (!rootCity()) {
        return;
    }
    const auto hud = Game::getViewModel()->getHudManager();
    const auto& defence = hud ? hud->getDefenceButtonManager() : nullptr;
    // Each link of the chain may be null, and the tests run from left to right so that none is
    // used before it is checked. What decides in the end is whether the green indicator is
    // visible; a hidden one means no lesson.
    if (!defence || !defence->getIndicatorGreen() || !defence->getIndicatorGreen()->isVisible()) {
        return;
    }
    addChildTutorial(createShowHintTutorial(kDefenceHints[0].value, HINT_BOTTOM));
    addChildTutorial(createHighlightGuiNodeTutorial(Name::HUD_DEFENCE_BUTTON, ARROW_LEFT));
    addChildTutorial(createExpectOpenWindowTutorial(tutorialWindow::kArmyDefence));
    addChildTutorial(createShowHintTutorial(kDefenceHints[1].value, HINT_LEFT));
    addChildTutorial(createHighlightGuiNodeTutorial({Name::ARMY_TABLE_UNIT_CELL, kDefenceUnitType}, ARROW_TOP));
    addChildTutorial(createExpectEventTutorial(TutorialEventType::DEFENCE_UNIT_PLACED));
    addChildTutorial(createShowHintTutorial(kDefenceHints[2].value, HINT_BOTTOM));
    addChildTutorial(createHighlightGuiNodeTutorial(Name::DEFENCE_ACTION_BUTTON, ARROW_TOP));
    // The lesson takes the quest update as proof that the defence was set, not a message about the
    // defence itself. Until it arrives, the third hint and its arrow stay up.
    addChildTutorial(createExpectServerResponseTutorial(proto::UpdateUserQuestsEntity_ntfc));
    addChildTutorial(createUnhighlightGuiTutorial());
    addChildTutorial(createHideHintTutorial());
}

TutorialBuilderHelper::Step QuestTutorialBuilderAbstract::createHighlightQuestHudButtonTutorial() {
    return createHighlightGuiNodeTutorial(Name::HUD_QUEST_BUTTON, ARROW_RIGHT);
}

TutorialBuilderHelper::Step QuestTutorialBuilderAbstract::createHighlightTargetQuestCellTutorial(int64_t questId) {
    return createHighlightGuiNodeTutorial({Name::QUEST_CELL, questId}, ARROW_TOP);
}

// The quest list is a state of the city, while a quest's details are a window. That is why this
// wait is for a change of state and the two below are for a window: swapping the kinds would leave
// the lesson waiting for a sign that does not come.
TutorialBuilderHelper::Step QuestTutorialBuilderAbstract::createExpectQuestsListWindowOpenTutorial() {
    return createExpectCityStateChangeTutorial(kQuestState);
}

TutorialBuilderHelper::Step QuestTutorialBuilderAbstract::createExpectQuestInfoWindowOpenTutorial() {
    return createExpectOpenWindowTutorial(tutorialWindow::kQuestInfo);
}

TutorialBuilderHelper::Step QuestTutorialBuilderAbstract::createExpectQuestInfoWindowCloseTutorial() {
    return createExpectHideWindowTutorial(tutorialWindow::kQuestInfo);
}

void QuestHelpActivateTutorialBuilder::fillTutorial(const pb::tutorial::TutorialDescription& description) {
    const int64_t quest = description.spec();
    const pb::quest::QuestEntity* entity = questOf(quest);
    // The missing entity is tested first, since its status is read right after. A quest in any
    // status but AVAILABLE, a finished one included, is logged and skipped.
    if (!entity || entity->status() != pb::quest::QUESTSTATUS_AVAILABLE) {
        // int64_t is long on some platforms and long long on others, so the cast makes the
        // argument fit %lld on all of them.
        LOG_ERROR("Tutorial for activate quest help skipped. Target quest (id = %lld) not available.",
                  static_cast<long long>(quest));
        return;
    }
    addChildTutorial(createShowHintTutorial(description.id(), pb::tutorial::INTRO_TEXT, HINT_BOTTOM));
    addChildTutorial(createHighlightQuestHudButtonTutorial());
    addChildTutorial(createExpectQuestsListWindowOpenTutorial());
    addChildTutorial(createHighlightTargetQuestCellTutorial(quest));
    addChildTutorial(createExpectQuestInfoWindowOpenTutorial());
    addChildTutorial(createHideHintTutorial());
    addChildTutorial(createHighlightGuiNodeTutorial(Name::QUEST_ABOUT_BUTTON, ARROW_TOP));
    // The press on the button is recognised by the details window closing. The arrow is removed
    // only after that, and then the remaining windows are closed.
    addChildTutorial(createExpectQuestInfoWindowCloseTutorial());
    addChildTutorial(createUnhighlightGuiTutorial());
    addChildTutorial(createHideAllWindowTutorial());
}

void QuestRewardCollectTutorialBuilder::fillTutorial(const pb::tutorial::TutorialDescription& description) {
    const int64_t quest = description.spec();
    if (!QuestModel::isFinishedQuest(questOf(quest))) {
        LOG_ERROR("Tutorial for collect quest reward skipped. Target quest (id = %lld) not available.",
                  static_cast<long long>(quest));
        return;
    }
    const int64_t id = description.id();
    addChildTutorial(createShowHintTutorial(id, pb::tutorial::HINT_SPEEDUP_TEXT, HINT_BOTTOM));
    addChildTutorial(createHighlightQuestHudButtonTutorial());
    addChildTutorial(createExpectQuestsListWindowOpenTutorial());
    // The second text replaces the first once the list is open, and before the arrow moves to the
    // quest's cell, so that text and arrow speak of the same thing.
    addChildTutorial(createShowHintTutorial(id, pb::tutorial::SUCCESS_TEXT, HINT_BOTTOM));
    addChildTutorial(createHighlightTargetQuestCellTutorial(quest));
    addChildTutorial(createExpectQuestInfoWindowOpenTutorial());
    addChildTutorial(createHideHintTutorial());
    addChildTutorial(createHighlightGuiNodeTutorial(Name::QUEST_CONFIRM_BUTTON, ARROW_TOP));
    addChildTutorial(createExpectQuestInfoWindowCloseTutorial());
    addChildTutorial(createUnhighlightGuiTutorial());
    addChildTutorial(createHideAllWindowTutorial());
    // The screen is cleared first and the server waited for last, so the player is not held up by
    // the answer, yet the lesson does not count as over until the quest update has come.
    addChildTutorial(createExpectServerResponseTutorial(proto::UpdateUserQuestsEntity_ntfc));
}

void BuildingConstructTutorialBuilder::fillTutorial(const pb::tutorial::TutorialDescription& description) {
    const int64_t type = description.spec();
    // viewOf gives null both when the city is not on screen and when the building is missing. Only
    // the second is a reason to build, so the city is tested on its own; a building of the type
    // that already has a view ends the lesson here.
    if (!rootCity() || viewOf(type)) {
        return;
    }
    const int64_t id = description.id();
    addChildTutorial(createShowHintTutorial(id, pb::tutorial::ACT_MENU_BUILDING_TEXT, HINT_BOTTOM));
    addChildTutorial(createHighlightGuiNodeTutorial(Name::HUD_BUILDING_BUTTON, ARROW_LEFT));
    addChildTutorial(createExpectCityStateChangeTutorial(kShopState));
    addChildTutorial(createHideHintTutorial());
    // Brings the shop to the item before the arrow is asked for, as the buy button that the next
    // step points at belongs to that one item. The hint has been hidden by then.
    addChildTutorial(std::make_shared<CallNavigateToBuildingShopItemTutorial>(type));
    addChildTutorial(createHighlightGuiNodeTutorial({Name::SHOP_ITEM_BUY_BUTTON, type}, ARROW_TOP));
    addChildTutorial(createExpectCityStateChangeTutorial(kBuildState));
    addChildTutorial(createShowHintTutorial(id, pb::tutorial::ACT_BUILD_PROCEED_TEXT, HINT_BOTTOM));
    addChildTutorial(createHighlightGuiNodeTutorial(Name::BUILD_CONFIRM_BUTTON, ARROW_TOP));
    // Back in look mode the placing is over on the client's side. Arrow and hint go at once, and
    // the server's answer to the placing ends the lesson.
    addChildTutorial(createExpectCityStateChangeTutorial(kLookState));
    addChildTutorial(createUnhighlightGuiTutorial());
    addChildTutorial(createHideHintTutorial());
    addChildTutorial(createExpectServerResponseTutorial(proto::CBPlaceBuilding));
}

void BuildingUpgradeTutorialBuilder::fillTutorial(const pb::tutorial::TutorialDescription& description) {
    const int64_t type = description.spec();
    const CityBuildingView* building = viewOf(type);
    // Only a building above level 1 is turned away. At level 1 the lesson is given, whether or not
    // its upgrade is already running; at level 2 it has nothing left to teach.
    if (!building || building->getLevel() > 1) {
        return;
    }
    const int64_t id = description.id();
    addChildTutorial(createShowHintTutorial(id, pb::tutorial::INTRO_TEXT, HINT_BOTTOM));
    addChildTutorial(createMoveToBuildingTutorial({Name::BUILDING_VIEW, type}));
    // An upgrade that already runs, as after a restart, leaves nothing to press: the lesson then
    // moves to the building, shows the waiting hint and waits for the end. The steps that remove
    // the arrow are inside the block because only the steps in it put one up.
    if (!building->containsBuildingState(pb::process::BUILDINGUPGRADE)) {
        addChildTutorial(createHighlightBuildingViewTutorial({Name::BUILDING_VIEW, type}));
        addChildTutorial(createExpectBuildingPopupOpenTutorial());
        addChildTutorial(createShowHintTutorial(id, pb::tutorial::ACT_UPGRADE_TEXT, HINT_TOP));
        addChildTutorial(createHighlightGuiNodeTutorial(Name::CONTEXT_MENU_UPGRADE_BUTTON, ARROW_TOP));
        addChildTutorial(createExpectOpenWindowTutorial(tutorialWindow::kBuildingUpgrade));
        addChildTutorial(createShowHintTutorial(id, pb::tutorial::ACT_UPGRADE_PROCEED_TEXT, HINT_TOP));
        addChildTutorial(createHighlightGuiNodeTutorial(Name::BUILDING_UPGRADE_BUTTON, ARROW_TOP));
        addChildTutorial(createExpectEventTutorial(TutorialEventType::BUILDING_UPGRADE_STARTED));
        addChildTutorial(createUnhighlightGuiTutorial());
    }
    addChildTutorial(createShowHintTutorial(id, pb::tutorial::HINT_UPGRADE_TEXT, HINT_BOTTOM));
    // Both paths meet here, so the closing text comes after the end of the upgrade whether this
    // lesson started it or found it running.
    addChildTutorial(createExpectEventTutorial(TutorialEventType::BUILDING_UPGRADE_FINISHED));
    addChildTutorial(createShowHintWithButtonTutorial(id, pb::tutorial::SUCCESS_TEXT, HINT_BOTTOM));
}

void BuildingSpeedupConstructTutorialBuilder::fillTutorial(const pb::tutorial::TutorialDescription& description) {
    const int64_t type = description.spec();
    const City* city = Client::sharedInstance()->getCurCity();
    bool underConstruction = false;
    // viewOf gives one view for a type, but here the city's buildings are gone through one by one,
    // so a finished building of the type does not hide another that is still under construction.
    // Without a city the list is empty and the lesson adds nothing.
    for (const Building* building : city ? city->getBuildings() : BuildingList()) {
        if (!building) {
            break;
        }
        const CityBuildingView* view = building->getBuildingView();
        // The view may be missing, so it is tested before its state is asked for. A building of
        // the right type without a view does not count as under construction.
        if (building->getTypeID() == type && view && view->containsBuildingState(pb::process::BUILDING)) {
            underConstruction = true;
            break;
        }
    }
    if (!underConstruction) {
        return;
    }
    const int64_t id = description.id();
    const auto [guided, fallback] = addBranches();
    guided->addChild(createShowHintTutorial(id, pb::tutorial::ACT_CONTEXT_MENU_TEXT, HINT_BOTTOM));
    guided->addChild(createMoveToBuildingTutorial({Name::BUILDING_VIEW, type}));
    guided->addChild(createHighlightBuildingViewTutorial({Name::BUILDING_VIEW, type}));
    guided->addChild(createExpectEventTutorial(TutorialEventType::BUILDING_MENU_SHOWN));
    guided->addChild(createShowHintTutorial(id, pb::tutorial::ACT_SPEEDUP_TEXT, HINT_BOTTOM));
    guided->addChild(createHighlightGuiNodeTutorial(Name::CONTEXT_MENU_SPEEDUP_BUTTON, ARROW_TOP));
    guided->addChild(createExpectOpenWindowTutorial(tutorialWindow::kSpeedup));
    guided->addChild(createShowHintTutorial(id, pb::tutorial::ACT_SPEEDUP_PROCEED_TEXT, HINT_BOTTOM));
    // This arrow points at the window's own speed-up button, where the recruitment and research
    // lessons name an item to use. No item id is needed here.
    guided->addChild(createHighlightGuiNodeTutorial(Name::SPEEDUP_BUTTON, ARROW_TOP));
    guided->addChild(createExpectHideWindowTutorial(tutorialWindow::kSpeedup));
    guided->addChild(createUnhighlightGuiTutorial());
    guided->addChild(createHideHintTutorial());
    // The closed window does not yet mean a finished building, so the guided branch ends only with
    // the construction itself, told by its message, building type and state together.
    guided->addChild(std::make_shared<ExpectProcessEndTutorial>(proto::CBPlaceBuilding, type, pb::process::BUILDING));

    fallback->addChild(createExpectServerResponseTutorial(proto::CBPlaceBuilding));
    addTidying(*fallback);
}

void BuildingMineCollectTutorialBuilder::fillTutorial(const pb::tutorial::TutorialDescription& description) {
    const int64_t type = description.spec();
    if (!rootCity()) {
        return;
    }
    Building* building = Client::sharedInstance()->getCurCity()->getBuildingByTypeID(type);
    if (!building) {
        return;
    }
    // Has to come before the view is asked what it offers: the goods of a producing building
    // depend on the time, and with an older time the answer could be out of date.
    building->updateServerTime(Client::sharedInstance()->getProcessCenter()->getServerTime());
    const CityBuildingView* view = building->getBuildingView();
    // The town's bubbles wait while the lessons keep it: the building's own goods are what counts.
    if (!view || !view->offersCollect()) {
        return;
    }
    addChildTutorial(createShowHintTutorial(description.id(), pb::tutorial::ACT_GET_MINE_TEXT, HINT_BOTTOM));
    addChildTutorial(createMoveToBuildingTutorial({Name::BUILDING_VIEW, type}));
    addChildTutorial(
        createHighlightBuildingViewTutorial({Name::BUILDING_VIEW, type}, TutorialView::BuildingTap::Collect));
    addChildTutorial(createExpectServerResponseTutorial(proto::TechPickUp));
    addChildTutorial(createHideHintTutorial());
}

void BuildingTechnologyUpgradeTutorialBuilder::fillTutorial(const pb::tutorial::TutorialDescription& description) {
    const CityBuildingView* academy = viewOf(kAcademyType);
    if (!academy || academy->containsBuildingState(pb::process::TECHUPGRADE)) {
        return;
    }
    const int64_t knowledge = description.spec();
    const mclient::Technology* technology = Client::sharedInstance()->getCountry()->TechByID(knowledge);
    // A technology that the country has no record of counts as not yet learned, so the lesson is
    // given for it as for level 0. From level 1 on it is skipped.
    if (technology && technology->getLevel() > 0) {
        return;
    }
    TutorialSequence& root = dynamic_cast<TutorialSequence&>(*getTutorial());
    addOpeningSteps(kAcademyType, Name::CONTEXT_MENU_RESEARCH_BUTTON, root);
    addChildTutorial(createExpectCityStateChangeTutorial(knowledgeStateName()));
    addChildTutorial(createHighlightGuiNodeTutorial({Name::KNOWLEDGE_LEARN_BUTTON, knowledge}, ARROW_LEFT));
    addChildTutorial(createExpectServerResponseTutorial(proto::TechUpgrade));
    addChildTutorial(createUnhighlightGuiTutorial());
    addChildTutorial(createHideHintTutorial());
}

void BuildingTechnologyUpgradeSpeedUpTutorialBuilder::fillTutorial(
    const pb::tutorial::TutorialDescription& description) {
    const CityBuildingView* academy = viewOf(kAcademyType);
    if (!academy || !academy->containsBuildingState(pb::process::TECHUPGRADE)) {
        return;
    }
    const int64_t knowledge = description.spec();
    const CityView* city = rootCity();
    const auto [guided, fallback] = addBranches();
    // When the knowledge screen is open already, the way through the academy's menu is left out.
    // The city needs no check of its own, since the academy's view was found through it a few
    // lines above.
    if (city->getCurrentState() != city->getStateKnoweledge()) {
        addOpeningSteps(kAcademyType, Name::CONTEXT_MENU_RESEARCH_BUTTON, *guided);
        guided->addChild(createExpectCityStateChangeTutorial(knowledgeStateName()));
    }
    guided->addChild(createHighlightGuiNodeTutorial({Name::KNOWLEDGE_SPEEDUP_BUTTON, knowledge}, ARROW_LEFT));
    guided->addChild(createExpectOpenWindowTutorial(tutorialWindow::kSpeedup));
    guided->addChild(createHighlightGuiNodeTutorial({Name::SPEEDUP_ITEM_USE_BUTTON, kResearchSpeedupItem}, ARROW_TOP));
    guided->addChild(createExpectHideWindowTutorial(tutorialWindow::kSpeedup));
    guided->addChild(createUnhighlightGuiTutorial());
    // Mends the academy that slid aside for this hint and its arrow frames after the speed-up window went: both come
    // as it goes, and the server's answer is waited for after the close.
    guided->addChild(createShowHintTutorial(kResearchSpeedupHint.value, HINT_BOTTOM));
    guided->addChild(createHighlightGuiNodeTutorial(Name::KNOWLEDGE_CLOSE_BUTTON, ARROW_LEFT));
    guided->addChild(createExpectHideWindowTutorial(tutorialWindow::kKnowledge));
    guided->addChild(createUnhighlightGuiTutorial());
    guided->addChild(createHideHintTutorial());
    // The hint asks for the close once the research is done: a player who closes sooner waits for its end here.
    guided->addChild(std::make_shared<ExpectAnsweredTutorial>());
    guided->addChild(
        std::make_shared<ExpectProcessEndTutorial>(proto::TechUpgrade, kAcademyType, pb::process::TECHUPGRADE));

    // The same step as in the recruitment fallback, but given the academy's type, so it is the
    // research that this branch waits for despite the step's name.
    fallback->addChild(std::make_shared<ExpectUnitCreateByTimeTutorial>(kAcademyType));
    addTidying(*fallback);
}
