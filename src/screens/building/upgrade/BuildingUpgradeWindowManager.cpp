/*
 * Builds the data that the upgrade and info windows show for one building. After setBuildingId,
 * refresh clears the old data, looks up the building and makes an instance of its next level, then
 * fills title, picture, stats and level text from the two. refreshData does the same and, if there
 * is a next level, adds the new buildings and the state with its prices. The static helpers turn a
 * type, a level or a stat into picture names and text, and depend on no building set here.
 */
#include "screens/building/upgrade/BuildingUpgradeWindowManager.h"

#include <sstream>

#include "logic/core/FormatText.h"
#include "logic/core/Formats.h"
#include "logic/core/Logger.h"
#include "logic/core/Numbers.h"
#include "logic/core/StringUtils.h"
#include "logic/model/Client.h"
#include "logic/model/city/City.h"
#include "logic/model/game/AdapterModel.h"
#include "logic/model/game/LocaleModel.h"
#include "logic/model/game/Model.h"
#include "logic/rules/StaticData.h"
#include "screens/building/upgrade/BuildingUpgradeWindowController.h"
#include "ui/window/frame/WindowBasisManager.h"

namespace {

constexpr TextId kDescriptionText{1116233};
constexpr TextId kStatsText{10101673};
constexpr TextId kCurrentStatsText{42243335};
constexpr TextId kNextStatsText{42243340};
constexpr TextId kLevelText{11614};
constexpr TextId kNewText{11000};

constexpr int kSecondsPerHour = 3600;

// Null for an unknown type, which the callers have to test.
const go::BuildingType* typeOf(int64_t typeId) {
    return StaticData::find(StaticData::current().getBuildingTypes(), typeId);
}

// An unknown id gives an empty string, so a missing text leaves its label blank.
std::string downloadedText(int64_t id) {
    const std::string* found = StaticData::find(StaticData::current().getStringMap(), id);
    return found ? *found : std::string();
}

std::string durationText(double seconds) {
    return GraphicUtils::makeTimeFormatString(truncatedTo<int64_t>(seconds), false, 2, false);
}

}  // namespace

BuildingUpgradeWindowManager::BuildingUpgradeWindowManager(const std::shared_ptr<Model>& model)
    : BasicViewManager(model),
      basisManager_(std::make_shared<WindowBasisManager>(model->getWindowModel(), WindowState::BUILDING_INFO)) {}

// Both fields are overwritten, so a call without a preview drops an earlier one. If it stayed,
// updateSourceData would go on preferring it to the city's building.
void BuildingUpgradeWindowManager::setBuildingId(int64_t id, Building* preview) {
    buildingId_ = id;
    preview_ = preview;
}

void BuildingUpgradeWindowManager::refreshData() {
    refresh();
    // At the last level, or when no building was found, the state stays NONE and the list of new
    // buildings stays empty, as refresh has just reset them.
    if (hasNextLevel()) {
        fillNewsBuildingsGroupData();
        fillStatesGroupData();
    }
}

// The data objects are cleared in place, so whoever holds a pointer to them sees the new content.
// The reset also matters because new buildings are appended, and a second refresh would otherwise
// list them twice.
void BuildingUpgradeWindowManager::refresh() {
    *data_ = {};
    *basisManager_->getData() = {};
    // Has to run before the fill methods, which dereference building_ and ask hasNextLevel.
    updateSourceData();
    if (building_) {
        fillTitleData();
        fillPictureData();
        fillStatsGroupData();
        fillBuildingLevelData();
    }
}

std::shared_ptr<BuildingUpgradeWindowController> BuildingUpgradeWindowManager::getViewController() {
    // Each call makes a new controller, so the diamond sum that one of them remembers is not seen
    // by another.
    return std::make_shared<BuildingUpgradeWindowController>(shared_from_this(), model_);
}

std::string BuildingUpgradeWindowManager::text(TextId id) const {
    return model_->getAdapterModel()->getString(id);
}

void BuildingUpgradeWindowManager::updateSourceData() {
    City* city = Client::sharedInstance()->getCurCity();
    building_ = preview_ ? preview_.get() : city->getBuildingByID(getBuildingId());
    // Cleared before the early return, so that a building that is not found does not keep the next
    // level of the one shown before.
    nextLevelBuilding_ = nullptr;
    if (!building_) {
        LOG_ERROR("Instance of buildings with id %d was not found", getBuildingId());
        return;
    }
    const int nextLevel = building_->getLevel() + 1;
    // A next level exists only if the type has a step for it: a building at level 4 needs a step
    // for level 5. Otherwise the pointer stays null, which hasNextLevel reads as the last level.
    if (findLevelStep(building_->getBuildingType(), nextLevel)) {
        nextLevelBuilding_ = Building::create(nextLevel, building_->getTypeID());
    }
    if (nextLevelBuilding_) {
        nextLevelBuilding_->previewUnder(city);
    }
}

void BuildingUpgradeWindowManager::fillTitleData() {
    const go::BuildingType& type = building_->getBuildingType();
    const auto locale = model_->getLocaleModel();
    basisManager_->setTitleId(TextId{type.titleid()});
    // The title is given twice, as an id for the window frame and as text here. The text comes
    // from the string map and not from the locale model that serves the lines below.
    data_->title = downloadedText(type.titleid());
    data_->descriptionTitle = locale->getLocalizedString(kDescriptionText);
    data_->description = locale->getLocalizedString(TextId{type.descriptionid()});
    data_->statTitle = locale->getLocalizedString(kStatsText);
}

void BuildingUpgradeWindowManager::fillPictureData() {
    // Shows what the building will become: level 3 is drawn as level 4, while a building at its
    // last level is drawn as it is.
    const int level = building_->getLevel() + (hasNextLevel() ? 1 : 0);
    BuildingPictureGraphicsData& picture = data_->picture;
    picture.animation = getBuildingAnimationData(building_->getTypeID(), level);
    // An empty main picture is the sign that nothing was found for the animation, and only then is
    // the icon looked up.
    picture.animated = !picture.animation.mainPicture.empty();
    if (!picture.animated) {
        picture.icon = getBuildingIcon(building_->getTypeID(), level, building_->getBuildingType().footpath());
    }
}

BuildingPictureGraphicsData::Animation BuildingUpgradeWindowManager::getBuildingAnimationData(int64_t typeId,
                                                                                              int level) {
    BuildingPictureGraphicsData::Animation animation;
    const go::BuildingType* type = typeOf(typeId);
    if (!type) {
        LOG_WARNING("Animation for building not found (undefined type if = %lld)", static_cast<long long>(typeId));
        return animation;
    }
    animation.footprintWidth = type->width();
    animation.footprintHeight = type->height();

    const pb::statvalue::LevelStep* step = findLevelStep(*type, level);
    // Without a step, or for a type that is not animated, a single still picture is used and the
    // list of parts stays empty. If there is no such picture either, the name is empty and the
    // caller falls back to the icon.
    if (!step || !type->animated()) {
        animation.mainPicture = StaticData::current().getPictureName(typeId, level).value_or("");
        return animation;
    }
    // With a base name of "mill" and an atlas index of 3 the stem is "mill_03". The still picture
    // is then "mill_03_back.png", and frame 7 of a part called "wheel" is "mill_03_wheel_07.png".
    const std::string stem = stringFormat("%s_%02d", type->baseresourcename().c_str(), step->atlasindex());
    animation.mainPicture = stem + "_back.png";
    for (const pb::statvalue::BuildingAnim& anim : step->buildinganim()) {
        BuildingPictureGraphicsData::Animation::Part part;
        // The last frame is included, so a range from 0 to 3 gives four frames. A range whose end
        // lies before its start gives none, and the part is then left out, since front() must not
        // be called on an empty list.
        for (int i = anim.minframe(); i <= anim.maxframe(); ++i) {
            part.frames.push_back({stringFormat("%s_%s_%02d.png", stem.c_str(), anim.name().c_str(), i), i});
        }
        if (!part.frames.empty()) {
            part.maskPicture = part.frames.front().name;
            part.anim = anim;
            animation.parts.push_back(std::move(part));
        }
    }
    return animation;
}

BuildingPictureGraphicsData::Icon BuildingUpgradeWindowManager::getBuildingIcon(int64_t typeId, int level,
                                                                                bool bottomAnchored) {
    const go::BuildingType* type = typeOf(typeId);
    if (!type || type->altbaseresourcename().empty()) {
        return {"", bottomAnchored};
    }
    // Decorations have one picture for all levels, so their file name carries no number.
    if (type->function() == go::DECOR) {
        return {type->altbaseresourcename() + ".png", bottomAnchored};
    }
    const pb::statvalue::LevelStep* step = findLevelStep(*type, level);
    // A missing step and an index of 0 both fall back to 1, which gives a name ending in
    // "_01.png".
    const int index = step && step->atlasindex() != 0 ? step->atlasindex() : 1;
    return {stringFormat("%s_%02d.png", type->altbaseresourcename().c_str(), index), bottomAnchored};
}

void BuildingUpgradeWindowManager::fillStatsGroupData() {
    data_->currentStatsTitle = text(kCurrentStatsText);
    data_->currentStats = getStatsGraphicsData(*building_);
    if (hasNextLevel()) {
        data_->nextStatsTitle = text(kNextStatsText);
        data_->nextStats = getStatsGraphicsData(*nextLevelBuilding_);
    }
}

// The lines follow the order of the data: visible modifiers of the level first, then its visible
// stats. A building without a modifier or a level step gives an empty list.
BuildingUpgradeWindowGraphicsData::Stats BuildingUpgradeWindowManager::getStatsGraphicsData(const Building& building) {
    BuildingUpgradeWindowGraphicsData::Stats lines;
    const StatModifier* modifier = building.getLevelModifier();
    const pb::statvalue::LevelStep* step = modifier ? modifier->getLevelStep() : nullptr;
    if (!step) {
        return lines;
    }
    const auto addIfVisible = [&](const pb::statvalue::StatValue& stat) {
        // The mask is compared as a whole, so a stat with any other value is left out.
        if (stat.mask() == pb::statvalue::SVM_VISIBLE) {
            const auto& line = lines.emplace_back(std::make_shared<BuildingStatGraphicsData>());
            line->name = getStatName(stat);
            line->value = getStatValue(stat);
        }
    };
    for (const pb::statvalue::ModValue& mod : step->mods()) {
        addIfVisible(mod.value());
    }
    for (const pb::statvalue::StatValue& stat : step->stats()) {
        addIfVisible(stat);
    }
    return lines;
}

std::string BuildingUpgradeWindowManager::getStatName(const pb::statvalue::StatValue& stat) {
    const std::string name = downloadedText(stat.locid());
    if (stat.statname() != pb::statvalue::PRODUCTIVITY) {
        return name;
    }
    // The name of a productivity stat has a place for its period, and the divider gives that
    // period in hours: a divider of 2 becomes the text for 7200 seconds.
    return formatText(name, durationText(static_cast<double>(stat.valuedivider()) * kSecondsPerHour));
}

std::string BuildingUpgradeWindowManager::getStatValue(const pb::statvalue::StatValue& stat) {
    // A divider of 0 counts as 1, which avoids a division by zero. A value of 15 with a divider of
    // 10 gives 1.5, shown as "1.5%" for a percentage but cut to 1 for a plain amount.
    const double value = static_cast<double>(stat.value()) / (stat.valuedivider() != 0 ? stat.valuedivider() : 1);
    if (stat.valuetype() != cm::BASE) {
        std::ostringstream percentage;
        percentage << value << '%';
        return percentage.str();
    }
    switch (stat.statname()) {
    case pb::statvalue::MAX_CRAFT_TIME_SEC:
        return durationText(value);
    case pb::statvalue::MAX_UNIT_CREATION_TIME:
        // This stat is held in hours, unlike the craft time above, which is already in seconds:
        // 1.5 becomes 5400 seconds.
        return durationText(value * 60 * 60);
    default:
        return StringUtils::getStringByAmount(truncatedTo<int64_t>(value));
    }
}

void BuildingUpgradeWindowManager::fillBuildingLevelData() {
    const auto& steps = building_->getBuildingType().levelsteps();
    // Takes the level of the last step as the highest, so it relies on the steps being in
    // ascending order. A building at level 3 of 10 shows "3/10", its present level and not the
    // next one.
    const int lastLevel = steps.empty() ? 0 : steps.rbegin()->level();
    // A type without levels, such as debris, shows no level row, as its menu shows no level.
    data_->levelTitle = lastLevel > 0 ? text(kLevelText) : "";
    data_->levelText = lastLevel > 0 ? stringFormat("%d/%d", building_->getLevel(), lastLevel) : "";
}

void BuildingUpgradeWindowManager::fillNewsBuildingsGroupData() {
    // Only the hall makes other buildings available, so for any other building the list stays
    // empty.
    if (buildingId_ != Building::kHallId) {
        return;
    }
    for (const auto& [typeId, count] : Client::sharedInstance()->getCurCity()->getNextCityHallBuildingList()) {
        const go::BuildingType* type = typeOf(typeId);
        if (type && type->forsale()) {
            // A count below 1 marks a type as new and shows the word for it; a count of 2 shows
            // "+2". Types that are unknown or not for sale are skipped, and the picture is that of
            // level 1.
            const bool isNew = count < 1;
            data_->newBuildings.push_back(
                {getBuildingAnimationData(typeId, 1), isNew ? text(kNewText) : stringFormat("+%i", count), isNew});
        }
    }
}
