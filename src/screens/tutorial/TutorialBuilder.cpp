/*
 * Turns a tutorial description into a sequence of steps that is ready to run.
 * TutorialBuilderDirector picks a builder by the description's type, has it start an empty
 * sequence and fill it, and returns the result without running it. A builder adds its steps in the
 * order in which the sequence is to run them; the helper's factories only make steps and leave the
 * adding to their caller. Client's tutorial model supplies the text ids and icon names while the
 * tutorial is being built.
 */
#include "screens/tutorial/TutorialBuilder.h"

#include <map>

#include "logic/model/Client.h"
#include "logic/model/window/MainView.h"
#include "logic/rules/ModelsFacade.h"
#include "logic/rules/models/TutorialModel.h"
#include "screens/city/CityView.h"
#include "screens/tutorial/LessonBuilders.h"
#include "screens/tutorial/Tutorial.h"
#include "screens/tutorial/TutorialSteps.h"
#include "screens/tutorial/TutorialTexts.h"

namespace {

// The model is fetched anew on each call, so nothing here holds a pointer to it.
TutorialModel& tutorials() {
    return *Client::sharedInstance()->getModelsFacade()->getTutorialModel();
}

std::shared_ptr<Tutorial> expect(const std::shared_ptr<TutorialEvent>& event) {
    return std::make_shared<ExpectEventTutorial>(event);
}

// Gives each builder class a function of the same signature, so that the table can hold plain
// function pointers.
template <class Builder>
std::shared_ptr<TutorialBuilder> make() {
    return std::make_shared<Builder>();
}

using Factory = std::shared_ptr<TutorialBuilder> (*)();

// Calling an entry makes a new builder, so no two tutorials share a sequence. A type without an
// entry gets DummyTutorialBuilder.
const std::map<pb::tutorial::TutorialType, Factory> kBuilders = {
    {pb::tutorial::INFO, &make<InfoTutorialBuilder>},
    {pb::tutorial::ARMY_DISBAND, &make<ArmyDisbandTutorialBuilder>},
    {pb::tutorial::ARMY_DEFENCE_PUT, &make<ArmyDefencePutTutorialBuilder>},
    {pb::tutorial::QUEST_HELP_ACTIVATE, &make<QuestHelpActivateTutorialBuilder>},
    {pb::tutorial::QUEST_REWARD_COLLECT, &make<QuestRewardCollectTutorialBuilder>},
    {pb::tutorial::BUILDING_CONSTRUCT, &make<BuildingConstructTutorialBuilder>},
    {pb::tutorial::BUILDING_UPGRADE, &make<BuildingUpgradeTutorialBuilder>},
    {pb::tutorial::BUILDING_SPEED_UP, &make<BuildingSpeedupConstructTutorialBuilder>},
    {pb::tutorial::BUILDING_MINE_COLLECT, &make<BuildingMineCollectTutorialBuilder>},
    {pb::tutorial::UNIT_HIRE, &make<UnitHireTutorialBuilder>},
    {pb::tutorial::UNIT_HIRE_SPEED_UP, &make<UnitHireSpeedUpTutorialBuilder>},
    {pb::tutorial::TECHNOLOGY_UPGRADE, &make<BuildingTechnologyUpgradeTutorialBuilder>},
    {pb::tutorial::TECHNOLOGY_UPGRADE_SPEED_UP, &make<BuildingTechnologyUpgradeSpeedUpTutorialBuilder>},
};

}  // namespace

void TutorialBuilder::createTutorial() {
    // Has to come before the first addChildTutorial, which uses root_ unchecked. A sequence handed
    // out earlier lives on with its holder.
    root_ = std::make_shared<TutorialSequence>();
}

void TutorialBuilder::addChildTutorial(std::shared_ptr<Tutorial> child) {
    if (child) {
        root_->addChild(std::move(child));
    }
}

std::string TutorialBuilderHelper::findIconTutorial(int64_t descriptionId,
                                                    pb::tutorial::TutorialMessageType type) const {
    const std::string name =
        Client::sharedInstance()->getModelsFacade()->getTutorialModel()->findIconName(descriptionId, type);
    // An empty name stays empty instead of becoming ".png", so the caller can tell that there is
    // no picture; "chest" becomes "chest.png".
    return name.empty() ? name : name + ".png";
}

using Step = TutorialBuilderHelper::Step;

Step TutorialBuilderHelper::createShowHintTutorial(int64_t textId, TutorialHintLocation location) {
    return std::make_shared<ShowHintTextTutorial>(textId, location);
}

Step TutorialBuilderHelper::createShowHintTutorial(int64_t descriptionId, MessageType type,
                                                   TutorialHintLocation location) {
    // The text id is resolved now, not when the step runs.
    return std::make_shared<ShowHintTextTutorial>(tutorials().findLocalizationId(descriptionId, type), location);
}

Step TutorialBuilderHelper::createShowHintWithButtonTutorial(int64_t descriptionId, MessageType type,
                                                             TutorialHintLocation location) {
    return std::make_shared<ShowHintTextWithButtonTutorial>(tutorials().findLocalizationId(descriptionId, type),
                                                            location);
}

Step TutorialBuilderHelper::createHideHintTutorial() {
    return std::make_shared<HideHintTextTutorial>();
}

Step TutorialBuilderHelper::createUnhighlightGuiTutorial() {
    return std::make_shared<UnhighlightGuiTutorial>();
}

Step TutorialBuilderHelper::createHideAllWindowTutorial() {
    return std::make_shared<ClearAllWindowsTutorial>();
}

Step TutorialBuilderHelper::createHighlightGuiNodeTutorial(TutorialNodeFilter filter, TutorialArrowLocation location) {
    return std::make_shared<HighlightGuiNodeTutorial>(filter, location);
}

Step TutorialBuilderHelper::createHighlightBuildingViewTutorial(TutorialNodeFilter filter,
                                                                TutorialView::BuildingTap tap) {
    return std::make_shared<HighlightBuildingTutorial>(filter, tap);
}

Step TutorialBuilderHelper::createMoveToBuildingTutorial(TutorialNodeFilter filter) {
    return std::make_shared<MoveToBuildingTutorial>(filter);
}

Step TutorialBuilderHelper::createExpectBuildingPopupOpenTutorial() {
    return createExpectEventTutorial(TutorialEventType::BUILDING_MENU_SHOWN);
}

Step TutorialBuilderHelper::createExpectEventTutorial(TutorialEventType type) {
    return expect(TutorialEvent::create(type));
}

Step TutorialBuilderHelper::createExpectServerResponseTutorial(proto::MessageIds id) {
    // The setter's result goes straight to expect, so each step waits for an event object of its
    // own.
    return expect(TutorialEvent::create(TutorialEventType::SERVER_MESSAGE)->setMessageId(id));
}

Step TutorialBuilderHelper::createExpectOpenWindowTutorial(const std::string& name) {
    return expect(TutorialEvent::create(TutorialEventType::WINDOW_SHOWN)->setWindowName(name));
}

Step TutorialBuilderHelper::createExpectCityStateChangeTutorial(const std::string& name) {
    return expect(TutorialEvent::create(TutorialEventType::STATE_CHANGED)->setCityState(name));
}

Step TutorialBuilderHelper::createExpectHideWindowTutorial(const std::string& name) {
    return expect(TutorialEvent::create(TutorialEventType::WINDOW_HIDDEN)->setWindowName(name));
}

void InfoTutorialBuilder::fillTutorial(const pb::tutorial::TutorialDescription& description) {
    // The cast also gives null when there is no root view. Then no step is added, and the empty
    // sequence completes as soon as it runs.
    auto* city = dynamic_cast<CityView*>(MainView::sharedInstance()->getRootView());
    if (!city) {
        return;
    }
    const int64_t id = description.id();
    // Text and picture are both looked up under INTRO_TEXT, so they belong to the same type of
    // message.
    addChildTutorial(std::make_shared<ShowWindowTutorial>(
        city, tutorialText::kUse.value, tutorials().findLocalizationId(id, pb::tutorial::INTRO_TEXT),
        findIconTutorial(id, pb::tutorial::INTRO_TEXT), description.spec()));
}

std::shared_ptr<TutorialBuilder> TutorialBuilderDirector::createBuilder(pb::tutorial::TutorialType type) const {
    const auto found = kBuilders.find(type);
    // The dummy adds no steps, so a tutorial of a type that the table lacks completes at once and
    // does not hold up those after it.
    return found == kBuilders.end() ? std::make_shared<DummyTutorialBuilder>() : found->second();
}

std::shared_ptr<Tutorial> TutorialBuilderDirector::buildTutorial(
    const pb::tutorial::TutorialDescription& description) const {
    const auto builder = createBuilder(description.type());
    // createTutorial must precede fillTutorial, or there would be no sequence to add to. The
    // builder is dropped at the end of this call; the returned shared pointer keeps the sequence
    // alive.
    builder->createTutorial();
    builder->fillTutorial(description);
    return builder->getTutorial();
}
