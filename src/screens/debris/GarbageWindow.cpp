/*
 * Fills a window about one piece of debris from the static rules. Once the layout has bound its
 * nodes, `onLayoutLoaded` sets the texts that are the same for every piece, and `setBuilding` then
 * derives the rest from the building's type and level: picture, description, clearing time and
 * rewards. The rewards are found in two steps, since the building rules yield a drop id and the
 * drop map yields its lines.
 */
#include "screens/debris/GarbageWindow.h"

#include "engine/control/Button.h"
#include "engine/layout/LayoutRegistry.h"
#include "engine/render/Sprite.h"
#include "engine/text/Label.h"
#include "logic/content/ContentManager.h"
#include "logic/core/Formats.h"
#include "logic/core/Numbers.h"
#include "logic/model/Client.h"
#include "logic/model/city/Building.h"
#include "logic/rules/LocString.h"
#include "logic/rules/ModelsFacade.h"
#include "logic/rules/StaticData.h"
#include "logic/rules/models/TypeModels.h"
#include "ui/layout/LayoutHelper.h"
#include "ui/widget/Fonts.h"
#include "ui/widget/GraphicUtils.h"
#include "ui/widget/HorizontalGroupLayer.h"
#include "ui/widget/Metrics.h"
#include "ui/widget/badge/ElementReward.h"
#include "ui/widget/window/Backgrounds.h"

namespace {

constexpr TextId kHeaderText{43610855};
constexpr TextId kDestroyCaption{43610856};
constexpr TextId kRewardCaption{40533374};
constexpr TextId kDestroyText{11039};
constexpr TextId kInstantText{30100018};
constexpr TextId kNoRewardText{1066257};

constexpr float kRewardGap = 0.2f;
// The strip behind the rewards is narrower than their row by this much for each reward.
constexpr float kStripInsetPerReward = 12;

}  // namespace

GarbageWindow* GarbageWindow::load() {
    return loadLayout<GarbageWindow>("GarbageWindow");
}

void GarbageWindow::bind(engine::Binder& layout) {
    ButtonHud::bind(layout);
    layout.member("textureWindow", textureWindow_);
    layout.member("pictureLayer", pictureLayer_);
    layout.member("destroyLabel", destroyLabel_);
    layout.member("descriptionLabel", descriptionLabel_);
    layout.member("timeLabel", timeLabel_);
    layout.member("rewardLabel", rewardLabel_);
    layout.member("backgroundLayer", backgroundLayer_);
    layout.member("horizontalGroupLayer", horizontalGroupLayer_);
    layout.member("destroyButton", destroyButton_);
}

void GarbageWindow::onLayoutLoaded() {
    assignTextureWindow(textureWindow_);
    textureWindow_->setTextHeader(locString(kHeaderText));
    destroyLabel_->setText(locString(kDestroyCaption));
    rewardLabel_->setText(locString(kRewardCaption));
    GraphicUtils::initButton(destroyButton_, kDestroyText, kFirstTouchPriority);
    horizontalGroupLayer_->setGap(kRewardGap);
}

void GarbageWindow::setBuilding(const Building& building) {
    const int64_t typeId = building.getTypeID();
    const int level = building.getLevel();
    showPicture(typeId, level);
    // A type that the static data lacks leaves the label untouched, while a known type without a
    // title id empties it.
    if (const go::BuildingType* type = StaticData::find(StaticData::current().getBuildingTypes(), typeId)) {
        descriptionLabel_->setText(type->titleid() ? locString(TextId{type->titleid()}) : "");
    }
    const BuildingModel& rules = *Client::sharedInstance()->getModelsFacade()->getBuildingModel();
    // The fraction is cut off before the test below, so a result of 0.9 seconds counts as 0 and
    // reads as instant.
    const auto seconds = truncatedTo<int64_t>(rules.calculateStat(pb::statvalue::DEMOLISH_TIME_SEC, typeId, level));
    timeLabel_->setText(seconds != 0 ? GraphicUtils::makeTimeFormatString(seconds, false, 2, true)
                                     : locString(kInstantText));
    // The drop id comes out of the same stat calculation as the time, so it too has to be made a
    // whole number before it can serve as a key.
    showRewards(truncatedTo<int64_t>(rules.calculateStat(pb::statvalue::DROP_ID_AFTER_DEMOLISH, typeId, level)));
}

void GarbageWindow::showPicture(int64_t typeId, int level) {
    pictureLayer_->removeAllChildren();
    const std::optional<std::string> name = StaticData::current().getPictureName(typeId, level);
    // Either step may come back empty, a type without a picture name or a name without a sprite;
    // the layer then stays blank.
    if (engine::Sprite* picture = name ? ContentManager::current().sprite(*name) : nullptr) {
        picture->setPosition(pictureLayer_->contentSize().center());
        pictureLayer_->addChild(picture);
    }
}

// Adds a card for each drop line that has an icon, with the line's highest amount. An unknown drop
// id and a drop with nothing to show both end in the same "no reward" label.
void GarbageWindow::showRewards(int64_t dropId) {
    horizontalGroupLayer_->removeAllChildren();
    if (const go::Drop* drop = StaticData::find(StaticData::current().getDropMap(), dropId)) {
        for (const go::DropLine& line : drop->lines()) {
            if (StaticData::ObjectKey shown; StaticData::getIconDrop(line, shown)) {
                ElementReward* reward = ElementReward::load();
                reward->setReward(shown.first, shown.second, line.maxdropvalue());
                horizontalGroupLayer_->addChild(reward);
            }
        }
    }

    // Counts the cards and not the drop lines, because lines without an icon were skipped and take
    // no room.
    const auto count = static_cast<float>(horizontalGroupLayer_->childCount());
    if (count > 0) {
        // The width can be measured once all cards are in. Three cards in a row 300 wide give a
        // strip of 300 - 12 * 3 = 264; both heights stay as they were.
        const float width = horizontalGroupLayer_->getChildrenWidth();
        horizontalGroupLayer_->setContentSize({width, horizontalGroupLayer_->contentSize().height});
        backgroundLayer_->setContentSize(
            {width - kStripInsetPerReward * count, backgroundLayer_->contentSize().height});
    } else {
        auto* label = engine::create<engine::Label>(locString(kNoRewardText), fonts::kLarge);
        label->setPosition(backgroundLayer_->contentSize().center());
        backgroundLayer_->addChild(label);
    }
}

// The name has to match the one that `GarbageWindow::load` asks for.
void registerDebris() {
    engine::LayoutRegistry::instance().add<GarbageWindow>("GarbageWindow");
}
