#include "screens/levelup/NewBuildingLevelView.h"

#include <map>
#include <vector>

#include "engine/control/Button.h"
#include "engine/layout/LayoutRegistry.h"
#include "engine/text/Label.h"
#include "logic/command/ProgressCommands.h"
#include "logic/rules/StaticData.h"
#include "ui/layout/LayoutHelper.h"
#include "ui/widget/Metrics.h"
#include "ui/widget/text/ValueLineCreator.h"

namespace {

constexpr int kConfirmTouchPriority = kFirstTouchPriority + 75;
constexpr float kLineHeight = 15;
constexpr float kPrizeGap = 3;
constexpr engine::Color kAmountColor{93, 53, 0};

using Prizes = std::map<StaticData::ObjectKey, int64_t>;

cm::ObjectType objectTypeOf(const cm::Action& action) {
    switch (action.relaitedto()) {
    case cm::RELAITED_TO_UNIT:
        return cm::OT_UNIT;
    case cm::RELAITED_TO_RESOURCE:
        return cm::OT_RESOURCE;
    case cm::RELAITED_TO_BUILDING:
        return cm::OT_BUILDING;
    case cm::RELAITED_TO_ITEMS:
        return cm::OT_ITEM;
    default:
        return cm::OT_UNDEFINED;
    }
}

/// Of two steps for the level the last counts, and of two prizes of one kind the first.
Prizes prizesOf(const go::UpdateObject& levelUp) {
    Prizes prizes;
    const go::BuildingType* type = StaticData::find(StaticData::current().getBuildingTypes(), levelUp.spec());
    if (!type) {
        return prizes;
    }
    for (const auto& step : type->levelsteps()) {
        if (step.level() != levelUp.level()) {
            continue;
        }
        prizes.clear();
        for (const cm::Action& action : step.actions()) {
            if (!action.socialprise()) {
                prizes.try_emplace({objectTypeOf(action), action.spec()}, action.value1());
            }
        }
    }
    return prizes;
}

/// A prize that is wider than `maxWidth` gets a line of its own.
std::vector<engine::Layer*> breakIntoLines(const Prizes& prizes, float maxWidth) {
    const float height = scaled(kLineHeight);
    std::vector<engine::Layer*> lines;
    float x = 0;
    for (const auto& [object, count] : prizes) {
        auto* prize =
            ValueLineCreator::createWithObjectType(object.first, object.second, count, false, true, kAmountColor);
        prize->setFontColor(engine::kWhite);
        if (lines.empty() || x + prize->contentSize().width > maxWidth) {
            lines.push_back(engine::create<engine::Layer>());
            x = 0;
        }
        prize->setIgnoresAnchor(false);
        prize->setAnchor({0, 0.5f});
        prize->setPosition({x, height});
        x += prize->contentSize().width + scaled(kPrizeGap);
        lines.back()->addChild(prize);
        lines.back()->setContentSize({x, height});
    }
    return lines;
}

void confirmLevel(int64_t levelUpId) {
    gameCommand::ConfirmNextLevelReceived::create(levelUpId, false)->execute(false);
}

}  // namespace

NewBuildingLevelView* NewBuildingLevelView::Load() {
    auto* view = loadLayout<NewBuildingLevelView>("NewBuildingLevelView");
    if (!view) {
        return nullptr;
    }
    // The server hears of the opening as a confirmation of no level.
    confirmLevel(0);
    view->frame(view->bgLayer_);
    return view;
}

void NewBuildingLevelView::bind(engine::Binder& layout) {
    layout.member("confirmButton", confirmButton_);
    layout.member("levelLabel", levelLabel_);
    layout.member("bgLayer", bgLayer_);
    layout.member("prizeLayer", prizeLayer_);
    layout.member("prizeHead", prizeHead_);
    layout.selector("onConfirmButtonPress", &NewBuildingLevelView::onConfirmButtonPress);
}

void NewBuildingLevelView::onLayoutLoaded() {
    confirmButton_->setTouchPriority(kConfirmTouchPriority);
}

void NewBuildingLevelView::setModel(const go::UpdateObject& levelUp) {
    levelUp_ = levelUp;
    loadDetails();
}

void NewBuildingLevelView::loadDetails() {
    levelLabel_->setText(std::to_string(levelUp_.level()));

    const float width = prizeLayer_->contentSize().width;
    const std::vector<engine::Layer*> lines = breakIntoLines(prizesOf(levelUp_), width);
    float y = static_cast<float>(lines.size()) * scaled(kLineHeight);
    prizeLayer_->setContentSize({width, y});
    for (engine::Layer* line : lines) {
        y -= scaled(kLineHeight);
        line->setIgnoresAnchor(false);
        line->setAnchor({0.5f, 0.5f});
        line->setPosition({width / 2, y});
        prizeLayer_->addChild(line);
    }
    prizeHead_->parent()->setVisible(!lines.empty());
}

void NewBuildingLevelView::onConfirmButtonPress() {
    close();
    confirmLevel(levelUp_.id());
}

void registerLevelUp() {
    engine::LayoutRegistry::instance().add<NewBuildingLevelView>("NewBuildingLevelView");
}
