/*
 * Fills a framed window with a building's name, level, description, picture and stat rows. `Load`
 * wraps the layout in a window and adds it to the running scene, and `setBuilding` then fills it.
 * The rows come from the building's level step, modifiers first and then stats. Each passes
 * through a `Row`, so that one method decides how values are written and stacked.
 */
#include "screens/building/description/BuildingDescriptionView.h"

#include <algorithm>
#include <cmath>

#include "engine/control/Button.h"
#include "engine/input/ColorLayer.h"
#include "engine/layout/LayoutRegistry.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "logic/content/ContentManager.h"
#include "logic/core/FormatText.h"
#include "logic/core/Formats.h"
#include "logic/core/Logger.h"
#include "logic/core/Numbers.h"
#include "logic/core/StringUtils.h"
#include "logic/model/Client.h"
#include "logic/model/city/Building.h"
#include "logic/model/window/RootView.h"
#include "logic/platform/Settings.h"
#include "logic/rules/ControllersFacade.h"
#include "logic/rules/LocString.h"
#include "logic/rules/StaticData.h"
#include "logic/rules/controllers/ModifierController.h"
#include "screens/city/building/CityBuildingView.h"
#include "screens/city/grid/AnimationLayer.h"
#include "screens/tutorial/GuideController.h"
#include "screens/tutorial/TutorialLayer.h"
#include "ui/widget/GraphicUtils.h"
#include "ui/widget/description/StatInfo.h"
#include "ui/widget/window/AdvancedWindow.h"
#include "ui/window/TouchPriorities.h"

namespace {

using pb::statvalue::LevelStep;
using pb::statvalue::StatValue;

constexpr TextId kLevelText{11614};
constexpr TextId kBonusFormat{40353071};

constexpr int64_t kSecondsPerHour = 3600;
constexpr int kTimeParts = 2;
constexpr int kPictureZOrder = 10;
constexpr float kStatsTopMargin = 20;

// Null when the static data has no such type, which each caller checks before use.
const go::BuildingType* typeOf(const Building& building) {
    return StaticData::find(StaticData::current().getBuildingTypes(), building.getTypeID());
}

std::string textOrEmpty(TextId id) {
    return id ? locString(id) : std::string();
}

// Both kinds are written with a percent sign and never show a bonus.
bool isPercent(const StatValue& stat) {
    return stat.valuetype() == cm::RELATIVE || stat.valuetype() == cm::ABSOLUTE;
}

/// The name of a yield takes its period, which the divider gives in hours.
std::string nameOf(const StatValue& stat, const char* fallback) {
    const std::string* text = StaticData::find(StaticData::current().getStringMap(), stat.locid());
    const std::string name = text ? *text : fallback;
    if (stat.statname() != pb::statvalue::PRODUCTIVITY) {
        return name;
    }
    // A divider of 8 gives the formatter 28800 seconds.
    return formatText(
        name, GraphicUtils::makeTimeFormatString(stat.valuedivider() * kSecondsPerHour, false, kTimeParts, false));
}

// The pointers lead into the step and are good only as long as it lives. `statsOf` has the same
// shape, so the code that makes rows and finds icons can take either.
std::vector<const StatValue*> modifiersOf(const LevelStep& step) {
    std::vector<const StatValue*> values;
    for (const auto& modifier : step.mods()) {
        values.push_back(&modifier.value());
    }
    return values;
}

std::vector<const StatValue*> statsOf(const LevelStep& step) {
    return {step.stats().pointer_begin(), step.stats().pointer_end()};
}

/// Only the step of level 0 names the icons.
engine::Sprite* iconOf(const Building& building, const StatValue& stat, decltype(&statsOf) valuesOf) {
    const go::BuildingType* type = typeOf(building);
    const LevelStep* step = type ? findLevelStep(*type, 0) : nullptr;
    if (!step) {
        return nullptr;
    }
    // Level 0 is read with the same reader that gave the row, so a modifier finds its icon among
    // the modifiers and a stat among the stats.
    const auto values = valuesOf(*step);
    // The search runs from the back, so the last entry wins when a stat name occurs twice.
    const auto last = std::find_if(values.rbegin(), values.rend(),
                                   [&](const StatValue* value) { return value->statname() == stat.statname(); });
    return last == values.rend() ? nullptr : ContentManager::current().sprite((*last)->baseresourcename() + ".png");
}

}  // namespace

BuildingDescriptionView* BuildingDescriptionView::Load() {
    auto* view = loadLayout<BuildingDescriptionView>("BuildingDescriptionView");
    AdvancedWindow* window = AdvancedWindow::createWindow(view, kWindowButtonTouchPriority);
    // The reference is weak, so the view does not keep its own window alive.
    view->window_ = window;
    window->showHeader(false);
    window->getCloseButton()->addHandler(view, &BuildingDescriptionView::onCloseButtonPress);
    engine::ColorLayer* backdrop = GraphicUtils::createDarkenBackgroundLayer();
    backdrop->setPosition(window->contentSize().center());
    // As a child of the window the backdrop goes away with it, and closing needs no second step.
    window->addChild(backdrop, kBottomZOrder);

    engine::Director& director = engine::Director::instance();
    window->setPosition({director.visibleSize().width / 2, 0});
    director.runningScene()->addChild(window);
    // Clear of what the scene shows around it, as its other windows.
    if (RootView* scene = RootView::current()) {
        scene->placeWindow(*window);
    }
    return view;
}

// The methods that fill the view use these members without a null check, so each name here has to
// exist in the layout.
void BuildingDescriptionView::bind(engine::Binder& layout) {
    layout.member("buildingName", buildingName_);
    layout.member("flagLayer", flagLayer_);
    layout.member("locSrtLevel", levelCaption_);
    layout.member("labelLevel", labelLevel_);
    layout.member("layerPicture", layerPicture_);
    layout.member("descriptionText", descriptionText_);
    layout.member("statsHead", statsHead_);
    layout.member("statsContainer", statsContainer_);
    layout.member("statsLayer", statsLayer_);
}

void BuildingDescriptionView::onLayoutLoaded() {
    GuideController::sharedInstance()->setCurrentState(TutorialStep::GameStateBuildingDescription, this);
    TutorialLayer::sharedController()->playTutorial();
}

void BuildingDescriptionView::onCloseButtonPress() {
    // The weak reference is empty once the window is gone, so a late press does nothing.
    if (window_) {
        window_->removeFromParent();
    }
}

void BuildingDescriptionView::setBuilding(Building* building, bool showBonuses) {
    if (!building) {
        return;
    }
    flagLayer_->setVisible(building->getLevel() >= 1);
    levelCaption_->setText(locString(kLevelText));
    labelLevel_->setText(std::to_string(building->getLevel()));
    // Without a static type the name, description and picture stay as they were, but the stats
    // below are still tried.
    if (const go::BuildingType* type = typeOf(*building)) {
        buildingName_->setText(textOrEmpty(type->titleid()));
        descriptionText_->setText(textOrEmpty(type->descriptionid()));
        setBuildingPicture(type->id(), building->getLevel(),
                           {static_cast<float>(type->width()), static_cast<float>(type->height())});
    }
    // The rows read their totals from the building's stats, so these are collected first.
    building->collectStat();
    addStats(*building, showBonuses);
}

// The footprint is the building's size in tiles. It sets the scale when its width is known;
// otherwise the picture's own size does, and a picture without a size keeps its scale.
void BuildingDescriptionView::setBuildingPicture(int64_t typeId, int level, engine::Size footprint) {
    AnimationLayer* picture = AnimationLayer::create();
    CityBuildingView::initAnimationLayer(picture, typeId, level);
    const engine::Size area = layerPicture_->contentSize();
    picture->setPosition({area.width / 2, 0});

    if (footprint.width != 0) {
        const engine::Size tile = GraphicUtils::LayoutHelper::sharedInstance()->getFullTileSize();
        const float fit = area.width / (footprint.width * tile.width);
        // Shrinks a wide building and never enlarges a small one. In an area 300 wide with tiles
        // of 128, three tiles give 300 / 384, a scale of about 0.78, while two tiles give about
        // 1.17, which is cut to 1.
        picture->setScale(std::min(fit, 1.f));
        // Only a picture with room to spare is raised. Two by two tiles of 128 by 64 in the area
        // of 300 leave 0.17 over, which lifts the picture by 11.
        picture->setPositionY(std::max(fit - 1, 0.f) * footprint.height * tile.height / 2);
    } else if (const engine::Size size = picture->contentSize(); size.width > 0 && size.height > 0) {
        // The smaller ratio keeps both sides inside the area. Unlike the branch above, this one
        // may enlarge: 100 by 50 in an area of 200 by 200 gives a scale of 2.
        picture->setScale(std::min(area.width / size.width, area.height / size.height));
    }
    layerPicture_->addChild(picture, kPictureZOrder);
    picture->setAnimation(Settings::sharedInstance()->getAnimatedBuildingInfo());
}

void BuildingDescriptionView::addStats(const Building& building, bool showBonuses) {
    const StatModifier* modifier = building.getLevelModifier();
    const LevelStep* step = modifier ? modifier->getLevelStep() : nullptr;
    if (!step) {
        return;
    }
    // Both lists go through the same steps: the row maker gives the name, value and total, and the
    // rest of the row is set here. The mask has to equal the visible value exactly, so a stat with
    // any other mask gets no row.
    const auto addRows = [&](auto valuesOf, auto makeRow) {
        for (const StatValue* stat : valuesOf(*step)) {
            if (stat->mask() == pb::statvalue::SVM_VISIBLE) {
                Row row = makeRow(building, *stat);
                row.icon = iconOf(building, *stat, valuesOf);
                row.isPercent = isPercent(*stat);
                row.bonusAllowed = showBonuses && isShowDelta(building, *stat);
                addStat(std::move(row));
            }
        }
    };
    addRows(modifiersOf, modifierRow);
    addRows(statsOf, statRow);
}

BuildingDescriptionView::Row BuildingDescriptionView::modifierRow(const Building& building, const StatValue& stat) {
    // A divider of 0 counts as 1, which keeps the division defined. A value of 800 with a divider
    // of 8 becomes 100.
    const auto divider = static_cast<double>(stat.valuedivider() == 0 ? 1 : stat.valuedivider());
    return {.name = nameOf(stat, "none name"),
            .value = static_cast<double>(stat.value()) / divider,
            .total = truncatedTo<int64_t>(building.getStat(stat.statname()))};
}

BuildingDescriptionView::Row BuildingDescriptionView::statRow(const Building& building, const StatValue& stat) {
    const std::string name = nameOf(stat, "");
    // A missing name is only logged; the row is still made.
    if (name.empty()) {
        LOG_WARNING("[BuildingDescriptionView::setBuilding] name is empty! locid=%lld",
                    static_cast<long long>(stat.locid()));
    }
    const auto& modifiers = Client::sharedInstance()->getControllersFacade()->getModifierController();
    // The total starts from the building's effective stat and then takes the modifier found for
    // this building type and stat.
    const float total =
        ModifierController::applyModifier(building.getSingleEffectiveStat(stat.statname()),
                                          modifiers->getModifierForBuilding(building.getTypeID(), stat.statname()));
    const bool inHours = stat.statname() == pb::statvalue::MAX_UNIT_CREATION_TIME;
    const int64_t unit = inHours ? kSecondsPerHour : 1;
    // A limit in hours may be a fraction of one, such as the minutes of a first barracks.
    const double divider = inHours && stat.valuedivider() != 0 ? stat.valuedivider() : 1;
    // A creation limit of 1 with a divider of 2 is half an hour, so the row carries 1800 seconds.
    // The value of any other stat is not divided here.
    return {.name = name,
            .value = static_cast<double>(stat.value()) / divider * static_cast<double>(unit),
            .total = truncatedTo<int64_t>(static_cast<double>(total) * static_cast<double>(unit)),
            .isTime = inHours || stat.statname() == pb::statvalue::MAX_CRAFT_TIME_SEC};
}

// The stat alone does not decide: hit points of a building that is no cannon get no bonus, and
// neither does a building of unknown type.
bool BuildingDescriptionView::isShowDelta(const Building& building, const StatValue& stat) {
    const go::BuildingType* type = typeOf(building);
    switch (stat.statname()) {
    case pb::statvalue::PRODUCTIVITY:
        return type && type->function() == go::MINE;
    case pb::statvalue::DAMAGE:
    case pb::statvalue::HITPOINTS:
        return type && type->function() == go::CANON;
    default:
        return false;
    }
}

void BuildingDescriptionView::addStat(Row row) {
    StatInfo* line = StatInfo::Load();
    if (row.icon) {
        line->getPictureNode()->addChild(row.icon);
    }
    // Colons are removed wherever they stand before one is added, so "Damage" and "Damage:" both
    // end as "Damage:".
    std::erase(row.name, ':');
    line->getLabelName()->setText(row.name + ":");

    const auto amount = truncatedTo<int64_t>(row.value);
    const std::string value = row.isTime ? GraphicUtils::makeTimeFormatString(amount, false, kTimeParts, true)
                                         : StringUtils::getStringByAmount(amount);
    line->getLabelValue()->setText(row.isPercent ? value + "%" : value);

    // The bonus is measured from the value before its fraction is dropped: a value of 12.5 and a
    // total of 15 give 2.5, which is written as 3. A total below the value shows nothing.
    const auto bonus = static_cast<float>(static_cast<double>(row.total) - row.value);
    if (!row.isPercent && row.bonusAllowed && row.value > 0 && bonus > 0) {
        line->getLabelMod()->setText(formatText(
            locString(kBonusFormat), GraphicUtils::makeMoneyFormatString(truncatedTo<int64_t>(std::round(bonus)))));
        line->getLabelMod()->setVisible(true);
    }

    // Each row goes above the last, and the top of the list stays where it is.
    const float y = static_cast<float>(statsContainer_->childCount()) * line->contentSize().height;
    const float height = y + line->contentSize().height;
    line->setPosition({0, y});
    statsContainer_->addChild(line);
    statsContainer_->setContentSize({statsContainer_->contentSize().width, height});
    statsContainer_->setPositionY(statsLayer_->contentSize().height - height - scaled(kStatsTopMargin));
    // Only a row shows the heading, so a building without rows leaves it as the layout set it.
    statsHead_->setVisible(true);
}

void registerBuildingDescription() {
    // `Load` asks for the same name, so the two strings have to agree.
    engine::LayoutRegistry::instance().add<BuildingDescriptionView>("BuildingDescriptionView");
}
