#include "screens/tutorial/TutorialBuilder.h"

#include "logic/model/Client.h"
#include "logic/rules/ModelsFacade.h"
#include "logic/rules/models/TutorialModel.h"
#include "screens/tutorial/Tutorial.h"

void TutorialBuilder::createTutorial() {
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
    return name.empty() ? name : name + ".png";
}

std::shared_ptr<TutorialBuilder> TutorialBuilderDirector::createBuilder(pb::tutorial::TutorialType) const {
    // TODO(lesson): a table of the builders for INFO, ARMY_DISBAND, ARMY_DEFENCE_PUT, the two QUEST_ kinds,
    // BUILDING_CONSTRUCT, _UPGRADE, _SPEED_UP and _MINE_COLLECT, the two UNIT_HIRE and the two TECHNOLOGY_UPGRADE
    // kinds.
    return std::make_shared<DummyTutorialBuilder>();
}

std::shared_ptr<Tutorial> TutorialBuilderDirector::buildTutorial(
    const pb::tutorial::TutorialDescription& description) const {
    const auto builder = createBuilder(description.type());
    builder->createTutorial();
    builder->fillTutorial(description);
    return builder->getTutorial();
}
