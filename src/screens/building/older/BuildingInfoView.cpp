/*
 * Builds and fills the window that shows a building's picture, stats, upgrade price and time, and
 * a strip of next buildings. The layout loader binds the named nodes to members, then
 * onLayoutLoaded sets fixed texts and priorities; after that the setters change single parts.
 * Prices are appended one after another to a shared node whose width grows with them, so
 * clearPrice must come before a new list. A countdown runs through a Timer and a small listener
 * that points back to the view, and it is stopped before the view goes. Touching a next building
 * opens its description.
 */
#include "screens/building/older/BuildingInfoView.h"

#include <algorithm>

#include "engine/control/Button.h"
#include "engine/input/ColorLayer.h"
#include "engine/layout/LayoutRegistry.h"
#include "engine/render/NineSlice.h"
#include "engine/render/Sprite.h"
#include "engine/text/Label.h"
#include "logic/content/ContentManager.h"
#include "logic/core/Formats.h"
#include "logic/model/Client.h"
#include "logic/model/city/Building.h"
#include "logic/model/city/City.h"
#include "logic/model/tutorial/TutorialStream.h"
#include "logic/platform/ApplicationMetrics.h"
#include "logic/platform/Settings.h"
#include "logic/rules/LocString.h"
#include "logic/rules/StaticData.h"
#include "screens/building/description/BuildingDescriptionView.h"
#include "screens/city/building/CityBuildingView.h"
#include "screens/city/grid/AnimationLayer.h"
#include "ui/layout/LayoutHelper.h"
#include "ui/widget/Fonts.h"
#include "ui/widget/Metrics.h"
#include "ui/widget/MultiColumnTableView.h"
#include "ui/widget/badge/ElementReward.h"
#include "ui/widget/control/CheckBox.h"
#include "ui/widget/window/WindowHelpView.h"

namespace {

constexpr TextId kStatsHead{10101673};
constexpr TextId kNewHead{10998};
constexpr TextId kUpgradeStorage{40175104};
constexpr TextId kShare{25089};
// The literal 2147483648 does not fit a 32-bit int, so the sum is done in a wider type; its
// result, -2147483559, fits an int again.
constexpr int kStorageButtonPriority = -2147483648 + 89;
constexpr int kPictureZOrder = 10;
constexpr int kTimeBarZOrder = 2;
constexpr int kAmazonStore = 2;
constexpr float kHelpLabelShare = 0.9f;
constexpr engine::Color kNotEnough{255, 0, 0};
constexpr engine::Color kUnlocked{130, 255, 39};
constexpr engine::Color kWhite{255, 255, 255};
constexpr engine::Size kNextBuildCell{68, 72};

struct HelpText {
    const char* label;
    TextId text;
};
// Pairs the name of a label in the help layout with its text. onLayoutLoaded looks the labels up
// by these names, so a rename in the layout must be repeated here.
constexpr HelpText kHelpTexts[] = {
    {"labelHelpStats", TextId{42154117}},
    {"labelHelpPrice", TextId{42154127}},
    {"labelHelpLevel", TextId{42154122}},
};

}  // namespace

// Passes the timer's tick on to the view, as long as there is one. The timer holds this listener
// and not the view itself.
void BuildingInfoViewProtocol::onTimeChange(float time) {
    if (view_) {
        view_->onTimeChange(time);
    }
}

// The next-building cell.

BuildingInfoNextBuildCell* BuildingInfoNextBuildCell::create(AnimationLayer* picture, const std::string& label,
                                                             bool flag, const std::string& text1,
                                                             const std::string& text2) {
    auto* cell = loadLayout<BuildingInfoNextBuildCell>("BuildingInfoNextBuildCell");
    cell->setLabel(label);
    cell->text1_ = text1;
    cell->text2_ = text2;
    // The flag only chooses the colour of the label, green when set and white otherwise.
    cell->labelCount_->setColor(flag ? kUnlocked : kWhite);
    // The picture may be null; setPicture then leaves the cell without one.
    cell->setPicture(picture);
    return cell;
}

void BuildingInfoNextBuildCell::bind(engine::Binder& layout) {
    layout.member("layerPicture", layerPicture_);
    layout.member("labelCount", labelCount_);
    layout.member("background", background_);
}

void BuildingInfoNextBuildCell::setPicture(AnimationLayer* picture) {
    if (!picture) {
        return;
    }
    const float room = layerPicture_->contentSize().width;
    picture->setAnchor({0.5f, 0});
    picture->setPosition({room / 2, 0});
    // Only shrinks. In a layer 68 wide, a picture 136 wide gets scale 0.5, while one 50 wide keeps
    // its size and stands centred on the bottom edge.
    if (picture->contentSize().width > room) {
        picture->setScale(room / picture->contentSize().width);
    }
    layerPicture_->addChild(picture);
}

void BuildingInfoNextBuildCell::setPictureAnimated(bool animated) {
    for (const auto& child : layerPicture_->children()) {
        // Children of another type are passed over, so only the building pictures start or stop.
        if (auto* picture = dynamic_cast<AnimationLayer*>(child.get())) {
            picture->setAnimation(animated);
        }
    }
}

void BuildingInfoNextBuildCell::setLabel(const std::string& text) {
    labelCount_->setText(text);
}

// The next-building table.

void BuildingInfoNextBuildTable::addBuild(AnimationLayer* picture, const std::string& label, bool flag,
                                          const std::string& text1, const std::string& text2, int64_t buildingTypeId) {
    BuildingInfoNextBuildCell* cell = BuildingInfoNextBuildCell::create(picture, label, flag, text1, text2);
    cell->setBuildingTypeId(buildingTypeId);
    // The setting is read when the cell is added; for cells already there, setAnimationBuildings
    // makes the change.
    cell->setPictureAnimated(Settings::sharedInstance()->getAnimatedCityHallNextLevel());
    cells_.emplace_back(cell);
}

// Builds the table once, and only when there is a cell to show. Later calls return at the first
// check, so add the buildings before the first call.
void BuildingInfoNextBuildTable::updateTable() {
    if (table_ || cells_.empty()) {
        return;
    }
    setVisible(true);
    table_ = MultiColumnTableView::create(this, contentSize());
    table_->setDirection(engine::ScrollDirection::Horizontal);
    table_->setColCount(1);
    table_->setPosition({});
    table_->setAnchor({});
    table_->setDelegate(this);
    addChild(table_);
    // Touch is off while mode and priority are set, and comes on last, so that it is enabled with
    // both already in place.
    table_->setTouchEnabled(false);
    table_->setTouchMode(engine::TouchMode::OneByOne);
    table_->setTouchPriority(kTouchPriority);
    table_->setTouchEnabled(true);
}

void BuildingInfoNextBuildTable::clearTable() {
    setVisible(false);
    cells_.clear();
}

void BuildingInfoNextBuildTable::setAnimationBuildings(bool animated) {
    for (const auto& cell : cells_) {
        cell->setPictureAnimated(animated);
    }
}

MultiColumnTableView* BuildingInfoNextBuildTable::getTableView() const {
    return table_;
}

engine::TableCell* BuildingInfoNextBuildTable::tableCellAtIndex(engine::TableView*, size_t index) {
    // An index past the last cell gives null instead of reading outside the vector. The cells stay
    // owned by cells_.
    return index < cells_.size() ? cells_[index].get() : nullptr;
}

engine::Size BuildingInfoNextBuildTable::cellSizeForTable(engine::TableView*) {
    return {scaled(kNextBuildCell.width), scaled(kNextBuildCell.height)};
}

void BuildingInfoNextBuildTable::tableCellTouched(engine::TableView*, engine::TableCell* touched) {
    // A touched cell of another type gives null here and is ignored.
    auto* cell = dynamic_cast<BuildingInfoNextBuildCell*>(touched);
    if (!cell) {
        return;
    }
    // The cell keeps only a type id, so a new Building is made for the description instead of one
    // taken from the city. previewUnder gets the current city before the view reads the building.
    const engine::Ref<Building> building = Building::create(1, cell->getBuildingTypeId());
    building->previewUnder(Client::sharedInstance()->getCurCity());
    BuildingDescriptionView::Load()->setBuilding(building, false);
}

// The view.

BuildingInfoView* BuildingInfoView::Load() {
    return loadLayout<BuildingInfoView>("BuildingInfo");
}

BuildingInfoView::BuildingInfoView() {
    // The destructor undoes this connection; without that the tutorial stream, which is a shared
    // instance, would call a destroyed view.
    TutorialStream::getInstance()->nodeSignal.connect(this, &BuildingInfoView::passNodeToTutorial);
}

BuildingInfoView::~BuildingInfoView() {
    // Must happen here because the timer's listener holds a pointer to this view, and a later tick
    // would go through it.
    stopCountdown();
    TutorialStream::getInstance()->nodeSignal.disconnect(this, &BuildingInfoView::passNodeToTutorial);
}

// The strings must equal the names in the layout, odd spellings such as locSrtLevel included.
// onLayoutLoaded uses many of these members without a null check, so it relies on this having run.
void BuildingInfoView::bind(engine::Binder& layout) {
    layout.member("labelInfo", labelInfo_);
    layout.member("labelLevel", labelLevel_);
    layout.member("statsLabel", statsLabel_);
    layout.member("labelUpgradeTime", labelUpgradeTime_);
    layout.member("upgradeCapacityLabel", upgradeCapacityLabel_);
    layout.member("layerSkillArea", layerSkillArea_);
    layout.member("buildingInfoNextBuildTable", buildingInfoNextBuildTable_);
    layout.member("layerPicture", layerPicture_);
    layout.member("nodePictureCenter", nodePictureCenter_);
    layout.member("spriteSubstrate", spriteSubstrate_);
    layout.member("actionButton", actionButton_);
    layout.member("actionButtonFast", actionButtonFast_);
    layout.member("speedUpButton", speedUpButton_);
    layout.member("priceNode", priceNode_);
    layout.member("descriptionLayer", descriptionLayer_);
    layout.member("flagLayer", flagLayer_);
    layout.member("bottomControlsLayer", bottomControlsLayer_);
    layout.member("locSrtLevel", locSrtLevel_);
    layout.member("altBuildingLayer", altBuildingLayer_);
    layout.member("statsBackground", statsBackground_);
    layout.member("statsLayer", statsLayer_);
    layout.member("statsHead", statsHead_);
    layout.member("buildingName", buildingName_);
    layout.member("newHead", newHead_);
    layout.member("labelUpgradeTitle", labelUpgradeTitle_);
    layout.member("upgradeTimeLayer", upgradeTimeLayer_);
    layout.member("nextBuildings", nextBuildings_);
    layout.member("hourglassSprite", hourglassSprite_);
    layout.member("upgradeStorageButton", upgradeStorageButton_);
    layout.member("shareCheckBox", shareCheckBox_);
    layout.member("spriteCrystal", spriteCrystal_);
    layout.member("labelCrystalsValue", labelCrystalsValue_);
    layout.member("layerFastHelp", layerFastHelp_);
    layout.selector("onButtonHelpClosePress", &BuildingInfoView::onButtonHelpClosePress);
}

void BuildingInfoView::onLayoutLoaded() {
    const float s = GraphicUtils::LayoutHelper::sharedInstance()->getScaleFactor();
    upgradeTimeLayer_->setVisible(true);
    statsHead_->setText(locString(kStatsHead));
    newHead_->setText(locString(kNewHead));
    upgradeCapacityLabel_->setWrapWidth(upgradeCapacityLabel_->parent()->contentSize().width);

    upgradeStorageButton_->setTitleFont(fonts::kLargeShadow);
    upgradeStorageButton_->setTitle(locString(kUpgradeStorage));
    upgradeStorageButton_->setTouchPriority(kStorageButtonPriority);
    // The button may have no title label; then there is nothing to underline.
    if (engine::Label* title = upgradeStorageButton_->titleLabel()) {
        // The line is as wide as the title and s thick. With a button 40 high, a title 12 high and
        // s = 1, its centre lies at 20 - 12 - 3 = 5.
        auto* underline = engine::create<engine::ColorLayer>(engine::Rgba{255, 255, 255, 255},
                                                             engine::Size{title->contentSize().width, s});
        underline->setAnchor({0.5f, 0.5f});
        underline->setIgnoresAnchor(false);
        // Under the title, in the button's own space, so that it hides with the button.
        underline->setPosition({title->position().x,
                                upgradeStorageButton_->contentSize().height / 2 - title->contentSize().height - 3 * s});
        upgradeStorageButton_->addChild(underline);
    }

    shareCheckBox_->setChecked(false);
    shareCheckBox_->setLabelTitle(locString(kShare));
    shareCheckBox_->setVisible(false);
    shareCheckBox_->setTouchPriority(kStorageButtonPriority);
    if (ApplicationMetrics::getStoreType() != kAmazonStore) {
        shareCheckBox_->setChecked(false);
        shareCheckBox_->setVisible(false);
    }

    // The help's texts stand in its own file, beside its holes.
    for (const HelpText& help : kHelpTexts) {
        // A label that the help layout lacks is skipped, and the others still get their text.
        if (auto* label = findNamed<engine::Label>(*layerFastHelp_, help.label)) {
            label->setText(locString(help.text));
            label->setWrapWidth(kHelpLabelShare * label->parent()->contentSize().width);
        }
    }
    // showWindowHelp is only the callback here; it checks showWindowHelp_ when it is called, so
    // the flag can still change after loading.
    layerFastHelp_->autoshow(pb::client::BUILDING_UPGRADE, engine::Invocation(this, &BuildingInfoView::showWindowHelp));
}

// Answers through the node reference. For any other name the reference stays as it was, so an
// answer from another listener is not overwritten.
void BuildingInfoView::passNodeToTutorial(TutorialNodeFilter filter, engine::Ref<engine::Node>& node) {
    if (filter.name == TutorialGetNodeName::BUILDING_UPGRADE_BUTTON) {
        node = actionButton_;
    }
}

void BuildingInfoView::setLabelLevel(const std::string& text) {
    labelLevel_->setText(text);
}

void BuildingInfoView::setStatsLabel(const std::string& text) {
    statsLabel_->setText(text);
}

void BuildingInfoView::setUpgradeCapacityLabel(const std::string& text) {
    upgradeCapacityLabel_->setText(text);
}

void BuildingInfoView::setLocStrLevel(const std::string& text) {
    locSrtLevel_->setText(text);
}

void BuildingInfoView::setFlagLayerVisible(bool visible) {
    flagLayer_->setVisible(visible);
}

void BuildingInfoView::setUpgradeTimeVisible(bool visible) {
    upgradeTimeLayer_->setVisible(visible);
}

// The capacity text and the upgrade time exclude each other: showing one hides the other.
// setUpgradeTimeVisible changes the time alone, so calling it afterwards can break that pairing.
void BuildingInfoView::setUpgradeCapacityLabelVisible(bool visible) {
    upgradeCapacityLabel_->setVisible(visible);
    upgradeTimeLayer_->setVisible(!visible);
}

void BuildingInfoView::setBuildingPictureAnimation(bool animated) {
    if (picture_) {
        picture_->setAnimation(animated);
    }
}

void BuildingInfoView::removeTimeBar() {
    if (engine::Node* bar = layerPicture_->childByTag(kTimeBarTag)) {
        bar->removeFromParent();
    }
}

// Does not replace a bar that is already there, so call removeTimeBar first. The x is half the
// free width: in a layer 200 wide, a bar 120 wide goes to 40.
void BuildingInfoView::addTimeBar(engine::Node* bar) {
    bar->setPosition(
        {layerPicture_->contentSize().width / 2 - bar->contentSize().width / 2, bar->contentSize().height});
    layerPicture_->addChild(bar, kTimeBarZOrder, kTimeBarTag);
}

void BuildingInfoView::onCloseButtonPress(engine::Object* sender, int event) {
    // A nonzero event passes null to the callback. Event 0 passes the sender, or this view when
    // there is no sender.
    closeCallback_.invoke(event != 0 ? nullptr : (sender ? sender : this));
}

void BuildingInfoView::onButtonHelpClosePress() {
    layerFastHelp_->onButtonHelpClosePress();
}

void BuildingInfoView::showWindowHelp() {
    if (showWindowHelp_) {
        layerFastHelp_->setVisible(true);
    }
}

// Puts the left edge of the price node at half the free width: with a parent 300 wide and prices
// 100 wide, x becomes 100. It has to run again after each change of the node's width.
void BuildingInfoView::recentrePrice() {
    priceNode_->setPositionX(priceNode_->parent()->contentSize().width / 2 - priceNode_->contentSize().width / 2);
}

// Appends one price, an icon and an amount, to the right of those already in the node. An amount
// below 1 adds nothing. Without a picture name, or when the sprite is not found, only the amount
// appears.
void BuildingInfoView::addPrice(const std::string& picture, int64_t amount, bool notEnough) {
    float x = 0;
    float y = 0;
    if (!priceNode_->children().empty()) {
        const engine::Node& last = *priceNode_->children().back();
        // The last child is the previous price's label, so its position plus its width is where
        // the next price starts.
        x = last.position().x + last.contentSize().width;
        y = last.position().y;
    }
    if (amount < 1) {
        return;
    }
    auto* label = engine::create<engine::Label>("", fonts::kLargeShadow);
    float width = 0;
    if (engine::Sprite* icon = picture.empty() ? nullptr : ContentManager::current().sprite(picture)) {
        const float iconWidth = icon->contentSize().width;
        icon->setAnchor({0, 0.5f});
        icon->setPosition({x + iconWidth, y});
        priceNode_->addChild(icon);
        // The icon stands one icon width in and the text two. For a first price with an icon 20
        // wide, the icon goes to 20 and the text to 40; if the text is 50 wide, the next price
        // starts at 90.
        x += 2 * iconWidth;
        width += 2.5f * iconWidth;
    }
    label->setText(GraphicUtils::makeMoneyFormatString(amount, " ", 3));
    label->setAnchor({0, 0.35f});
    label->setPosition({x, y});
    if (notEnough) {
        label->setColor(kNotEnough);
    }
    priceNode_->addChild(label);
    // The width adds up over the calls: from 0, an icon 20 wide and a text 50 wide give 50 + 2.5 *
    // 20 = 100. Without clearPrice, the width of an old list would still count and push the new
    // one off centre.
    priceNode_->setContentSize(
        {priceNode_->contentSize().width + label->contentSize().width + width, priceNode_->contentSize().height});
    recentrePrice();
}

void BuildingInfoView::addResourcePrice(cm::Resource resource, int64_t amount, bool notEnough) {
    addPrice(ElementReward::getResourcePictureName(resource), amount, notEnough);
}

// Replaces the whole list with one text. The node keeps its old width w, but the text still ends
// up centred: the node starts at P / 2 - w / 2 in a parent of width P, and the text sits at w / 2
// inside it.
void BuildingInfoView::setRealPrice(const std::string& text) {
    priceNode_->removeAllChildren();
    auto* label = engine::create<engine::Label>(text, fonts::kLargeShadow);
    label->setAnchor({0.5f, 0.65f});
    label->setPosition({priceNode_->contentSize().width / 2, 0});
    priceNode_->addChild(label);
    recentrePrice();
}

// Resets the width along with the children, since addPrice adds to whatever width it finds. The
// height stays.
void BuildingInfoView::clearPrice() {
    priceNode_->removeAllChildren();
    priceNode_->setContentSize({0, priceNode_->contentSize().height});
}

void BuildingInfoView::setUpgradeTime(const std::string& title, int64_t seconds) {
    // Below one second the whole time row is hidden and the texts stay unchanged. A longer time
    // does not show the row again; setUpgradeTimeVisible does that.
    if (seconds < 1) {
        upgradeTimeLayer_->setVisible(false);
        return;
    }
    labelUpgradeTitle_->setText(title);
    labelUpgradeTime_->setText(GraphicUtils::makeTimeFormatString(seconds, false, 3, false));
}

// Lays title, hourglass and time out in a row from the title's current width, so the title must be
// set first. With a title 80 wide, an hourglass 20 wide and s = 1, the hourglass goes to 80 + 10 -
// 2 = 88 and the time to 88 + 10 - 2 = 96.
void BuildingInfoView::setUpgradeTimeText(const std::string& text) {
    const float s = GraphicUtils::LayoutHelper::sharedInstance()->getScaleFactor();
    labelUpgradeTime_->setText(text);
    hourglassSprite_->setPositionX(labelUpgradeTitle_->contentSize().width + hourglassSprite_->contentSize().width / 2 -
                                   2 * s);
    labelUpgradeTime_->setPositionX(hourglassSprite_->position().x + hourglassSprite_->contentSize().width / 2 - 2 * s);
    float width = 0;
    // The row becomes as wide as its children together; the small overlaps made above are not
    // subtracted.
    for (const auto& child : upgradeTimeLayer_->children()) {
        width += child->contentSize().width;
    }
    upgradeTimeLayer_->setContentSize({width, upgradeTimeLayer_->contentSize().height});
}

void BuildingInfoView::stopCountdown() {
    if (timer_ && timerListener_) {
        // Off first: it drops the listener too, and a timer without listeners could not be switched off.
        timer_->off();
    }
}

// Starts a countdown of the given seconds and clears the price list. The first argument is not
// used.
void BuildingInfoView::speedUpC(int, float seconds) {
    clearPrice();
    // Must come before timer_ is replaced; afterwards the old timer could no longer be reached to
    // switch it off, and its listener would go on calling this view.
    stopCountdown();
    timer_ = engine::makeRef<Timer>();
    timerListener_ = engine::makeRef<BuildingInfoViewProtocol>(this);
    // Listener and time are set before the timer is switched on, so that its first tick finds
    // both.
    timer_->addListener(timerListener_);
    timer_->setTime(seconds);
    timer_->on();
}

// Runs on each tick of the countdown. A negative time ends it and keeps the last price; zero is
// still priced. The price is only stored here, and no label changes.
void BuildingInfoView::onTimeChange(float time) {
    if (time < 0) {
        stopCountdown();
        return;
    }
    speedUpPrice_ = StaticData::current().calculateSpeedUpPrice(time);
}

void BuildingInfoView::updateView() {
    const float s = GraphicUtils::LayoutHelper::sharedInstance()->getScaleFactor();
    // Places the skill area 20 scaled units below the top of the stats layer: heights of 300 and
    // 100 with s = 1 give y = 180. Call it again when either height changes.
    layerSkillArea_->setPosition({layerSkillArea_->position().x,
                                  statsLayer_->contentSize().height - layerSkillArea_->contentSize().height - 20 * s});
}

// Chooses the scale in one of two ways. With a footprint, the building's width in tiles decides;
// with a footprint width of 0, the picture's own size does.
void BuildingInfoView::setBuildingPicture(int64_t typeId, int level, engine::Size footprint) {
    picture_ = AnimationLayer::create();
    CityBuildingView::initAnimationLayer(picture_, typeId, level);
    const engine::Size area = layerPicture_->contentSize();
    picture_->setPosition({area.width / 2, 0});
    if (footprint.width != 0) {
        const engine::Size tile = GraphicUtils::LayoutHelper::sharedInstance()->getFullTileSize();
        // How many times the footprint fits into the area's width. In an area 200 wide, 4 tiles of
        // 100 give 0.5 and the picture is halved; 2 tiles of 50 give 2, and the scale stops at 1.
        const float fit = area.width / (footprint.width * tile.width);
        picture_->setScale(std::min(fit, 1.f));
        // Where the footprint is narrower than the area, the picture is raised instead of
        // enlarged: fit 2, a footprint 2 tiles high and a tile height of 25 give (2 - 1) * 2 * 25
        // / 2 = 25. At fit 1 or below it stays at 0.
        picture_->setPositionY(std::max(fit - 1, 0.f) * footprint.height * tile.height / 2);
    } else if (const engine::Size size = picture_->contentSize(); size.width > 0 && size.height > 0) {
        // Fits the whole picture and may enlarge it: 50 by 50 in an area of 200 by 100 gives
        // min(4, 2) = 2. An empty size is left out above because it would divide by zero.
        picture_->setScale(std::min(area.width / size.width, area.height / size.height));
    }
    layerPicture_->addChild(picture_, kPictureZOrder);
    picture_->setAnimation(Settings::sharedInstance()->getAnimatedBuildingInfo());
}

// Shows a plain sprite instead of an animated building, on the bottom edge of altBuildingLayer_ or
// centred on nodePictureCenter_. An unknown name changes nothing.
void BuildingInfoView::setBuildingPictureForAlt(const std::string& name, bool alternative) {
    engine::Sprite* picture = ContentManager::current().sprite(name);
    if (!picture) {
        return;
    }
    // The width of altBuildingLayer_ limits the picture in both cases, even when it goes to
    // nodePictureCenter_. A smaller picture is not enlarged.
    picture->setScale(std::min(altBuildingLayer_->contentSize().width / picture->contentSize().width, 1.f));
    if (alternative) {
        picture->setAnchor({0.5f, 0});
        picture->setPosition({altBuildingLayer_->contentSize().width / 2, 0});
        altBuildingLayer_->addChild(picture);
    } else {
        picture->setAnchor({0.5f, 0.5f});
        picture->setPosition({});
        nodePictureCenter_->addChild(picture);
    }
}

// Registers the types under their class names, which can differ from the layout names: the view is
// added as BuildingInfoView, while Load asks for the layout BuildingInfo.
void registerOlderBuildingInfo() {
    engine::LayoutRegistry& registry = engine::LayoutRegistry::instance();
    registry.add<BuildingInfoView>("BuildingInfoView");
    registry.add<BuildingInfoNextBuildTable>("BuildingInfoNextBuildTable");
    registry.add<BuildingInfoNextBuildCell>("BuildingInfoNextBuildCell");
}
