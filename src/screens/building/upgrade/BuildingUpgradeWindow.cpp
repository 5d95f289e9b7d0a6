/*
 * Lays out a building's upgrade window from one block of graphics data and passes its clicks to a
 * controller. Loading the layout creates the picture renderer and the table of new buildings;
 * assigning the data then fills the stats, fits the parchment to them and shows the panel for the
 * current state. The window's shape follows the data: it narrows when there are neither stats nor
 * new buildings, and its content moves down when the state is NONE. The layout's own sizes and
 * positions are the starting point for these adjustments.
 */
#include "screens/building/upgrade/BuildingUpgradeWindow.h"

#include <algorithm>

#include "engine/render/NineSlice.h"
#include "logic/model/tutorial/TutorialStream.h"
#include "screens/building/upgrade/BuildingUpgradeWindowController.h"
#include "ui/widget/Metrics.h"
#include "ui/window/TouchPriorities.h"

namespace {

using Data = BuildingUpgradeWindowGraphicsData;

// Appends one line per stat and gives it no position, so arranging the lines is left to the
// column. Lines already in the column stay.
void addStatLines(engine::Node& column, const Data::Stats& stats) {
    for (const auto& stat : stats) {
        // A line whose layout fails to load is left out, and the rest still appear.
        if (auto* line = loadLayout<BuildingUpgradeWindowStat>(BuildingUpgradeWindowStat::kLayout)) {
            line->render(*stat);
            column.addChild(line);
        }
    }
}

}  // namespace

void BuildingUpgradeWindowStat::bind(engine::Binder& layout) {
    layout.member("statNameLabel", statNameLabel_);
    layout.member("statValueLabel", statValueLabel_);
}

void BuildingUpgradeWindowStat::render(const BuildingStatGraphicsData& stat) {
    statNameLabel_->setText(stat.name);
    statValueLabel_->setText(stat.value);
}

void BuildingUpgradeWindow::bind(engine::Binder& layout) {
    layout.member("textureWindow", textureWindow_);
    layout.member("buildingCard", buildingCard_);
    layout.member("buildingCardGround", buildingCardGround_);
    layout.member("statsPanel", statsPanel_);
    layout.member("statsGroupNode", statsGroupNode_);
    layout.member("currentStatsTitleLabel", currentStatsTitleLabel_);
    layout.member("currentStatsLayer", currentStatsLayer_);
    layout.member("nextStatsTitleLabel", nextStatsTitleLabel_);
    layout.member("nextStatsLayer", nextStatsLayer_);
    layout.member("levelTitleLabel", levelTitleLabel_);
    layout.member("levelCountLabel", levelCountLabel_);
    layout.member("buildingGroupLayer", buildingGroupLayer_);
    layout.member("buildingCenterNode", buildingCenterNode_);
    layout.member("buildingLayer", buildingLayer_);
    layout.member("newBuildingsGroupLayer", newBuildingsGroupLayer_);
    layout.member("newBuildingsLayer", newBuildingsLayer_);

    layout.member("statePanel", statePanel_);
    layout.member("warningStateNode", warningStateNode_);
    layout.member("warningStateLabel", warningStateLabel_);

    layout.member("capacityWarningStateNode", capacityWarningStateNode_);
    layout.member("capacityWarningStateLabel", capacityWarningStateLabel_);
    layout.member("capacityWarningStateButton", capacityWarningStateButton_);

    layout.member("commonStateNode", commonStateNode_);
    layout.member("commonStatePricePanel", commonStatePricePanel_);
    layout.member("commonStateTimeSprite", commonStateTimeSprite_);
    layout.member("commonStateTimeLabel", commonStateTimeLabel_);
    layout.member("commonStateUpgradeButton", commonStateUpgradeButton_);
    layout.member("commonStateInstantPricePanel", commonStateInstantPricePanel_);
    layout.member("commonStateFastUpgradeButton", commonStateFastUpgradeButton_);

    layout.member("slowUpgradeStateNode", slowUpgradeStateNode_);
    layout.member("slowStatePricePanel", slowStatePricePanel_);
    layout.member("slowStateTimeSprite", slowStateTimeSprite_);
    layout.member("slowStateTimeLabel", slowStateTimeLabel_);
    layout.member("slowStateUpgradeButton", slowStateUpgradeButton_);

    layout.member("fastUpgradeStateNode", fastUpgradeStateNode_);
    layout.member("fastUpgradeStateLabel", fastUpgradeStateLabel_);
    layout.member("fastUpgradeStateButton", fastUpgradeStateButton_);
}

void BuildingUpgradeWindow::onLayoutLoaded() {
    textureWindow_->setTouchPriority(kWindowTouchPriority);
    textureWindow_->setTouchPriorityCloseButton(kWindowButtonTouchPriority);
    const auto graphics = GraphicsManager::getGraphicsManagerSharedInstance();
    // Both helpers take layers that bind has just supplied, so they cannot be made any earlier.
    // They share one graphics manager.
    table_ = std::make_unique<BuildingUpgradeWindowTable>(newBuildingsLayer_, graphics);
    renderer_ = std::make_unique<BuildingAnimationRenderer>(buildingGroupLayer_, graphics);
    // Lets the tutorial ask this window for a node; the answer comes back through the reference
    // that passNodeToSignal fills.
    TutorialStream::getInstance()->nodeSignal.connect(this, &BuildingUpgradeWindow::passNodeToSignal);
}

// Works from the positions the layout was loaded with. Stat lines are appended and several shifts
// are relative, so a second run on the same window would add to the first.
void BuildingUpgradeWindow::assignDataProcessing() {
    textureWindow_->setTextHeader(data_->title);
    renderer_->renderBuildingPicture(data_->picture, *buildingLayer_, *buildingCenterNode_);
    renderStats();
    renderNewBuildings();
    // Has to follow renderStats, because it measures the lines that were added there.
    fitStatsPanel();
    renderState();
    levelTitleLabel_->setText(data_->levelTitle);
    levelCountLabel_->setText(data_->levelText);
}

void BuildingUpgradeWindow::renderStats() {
    statsGroupNode_->setVisible(!data_->currentStats.empty());
    // Without current stats the whole group is hidden and the next level's stats are not looked
    // at, even if there are some.
    if (data_->currentStats.empty()) {
        return;
    }
    currentStatsTitleLabel_->setText(data_->currentStatsTitle);
    addStatLines(*currentStatsLayer_, data_->currentStats);
    nextStatsTitleLabel_->setText(data_->nextStatsTitle);
    addStatLines(*nextStatsLayer_, data_->nextStats);
    // At the last level there may be current stats alone; the heading and column for the next
    // level then disappear while the group stays visible.
    nextStatsTitleLabel_->setVisible(!data_->nextStats.empty());
    nextStatsLayer_->setVisible(!data_->nextStats.empty());
}

void BuildingUpgradeWindow::renderNewBuildings() {
    table_->renderGraphicsData(data_->newBuildings);
    newBuildingsGroupLayer_->setVisible(!data_->newBuildings.empty());
}

void BuildingUpgradeWindow::fitStatsPanel() {
    // The parchment is drawn for the hall, whose lines and strip of new buildings fill it; it shrinks to the lines of
    // any other building, under the top of its card or, at the last level, beside its middle; without lines the window
    // narrows to the card.
    if (!data_->newBuildings.empty()) {
        return;
    }
    if (data_->currentStats.empty()) {
        statsPanel_->setVisible(false);
        narrowToCard();
        return;
    }
    constexpr float kHeadHeight = 46;
    constexpr float kFootHeight = 14;
    float lines = 0;
    // The two columns stand side by side, so the taller one decides. Columns of 60 and 40 give 60,
    // not 100. Each line counts with its scale: 30 high at 0.5 adds 15.
    for (const engine::Node* column : {currentStatsLayer_.get(), nextStatsLayer_.get()}) {
        float height = 0;
        for (const engine::Node* line : column->children()) {
            height += line->contentSize().height * line->scaleY();
        }
        lines = std::max(lines, height);
    }
    // Caps the result at the height the layout gave the panel, so the parchment can shrink but not
    // grow. With 60 for the lines it needs 46 + 60 + 14 = 120.
    const float height = std::min(statsPanel_->contentSize().height, kHeadHeight + lines + kFootHeight);
    if (data_->state != Data::NONE) {
        // Over the panel of the price the lines keep the top of the card, and the wood below them stays free.
        const float top = statsPanel_->position().y + statsPanel_->contentSize().height / 2;
        // The top edge is taken from the old height, so this must come before setContentSize. A
        // panel at y 200 and 300 high has its top at 350; at 120 high it moves to 350 - 60 = 290
        // and the top stays at 350.
        statsPanel_->setPositionY(top - height / 2);
    }
    statsPanel_->setContentSize({statsPanel_->contentSize().width, height});
    // The group hangs from the panel's top edge, so it needs the panel's final y and height. In
    // the example above that is 290 + 60 = 350; had the panel kept its y of 200, it would be 260.
    statsGroupNode_->setPositionY(statsPanel_->position().y + height / 2);
    if (data_->nextStats.empty()) {
        // The column of the present level alone stands in the middle of the parchment, under its heading.
        const float column = currentStatsTitleLabel_->position().x;
        // Moves the group so that the heading lands half a panel's width from the group's former
        // x. With a panel 400 wide and the heading at 100, the group shifts by 200 - 100 = 100.
        statsGroupNode_->setPositionX(statsGroupNode_->position().x + statsPanel_->contentSize().width / 2 - column);
    }
}

void BuildingUpgradeWindow::narrowToCard() {
    // A building whose levels bring no figures (the clan house) would leave bare wood where the lines stand: the window
    // takes the width that its panel of actions needs, with the buttons closer together, and the card spans it.
    constexpr float kNarrowWidth = 636;
    constexpr float kMargin = 28;
    constexpr float kTimeX = -250;
    constexpr float kUpgradeX = -45;
    constexpr float kInstantX = 178;
    constexpr float kWarningHeight = 56;
    const engine::Size wide = contentSize();
    // Leaves a window that is already narrow enough as it is. It also makes a repeated call do
    // nothing, since the first one sets the width to exactly this limit.
    if (wide.width <= kNarrowWidth) {
        return;
    }
    const float middle = kNarrowWidth / 2;
    // Leaves a margin on both sides: 636 - 2 * 28 = 580. The card and the state panel both take
    // this width and are centred at 318.
    const float inner = kNarrowWidth - 2 * kMargin;
    setContentSize({kNarrowWidth, wide.height});
    textureWindow_->setFrameSize({kNarrowWidth, wide.height});
    // Lines the frame's left edge up with the window's. A node that ignores its anchor is placed
    // by its corner, hence 0; otherwise the anchor's offset is needed, which is 318 for a middle
    // anchor on a frame 636 wide. The offset depends on the width, so it is read after resizing.
    textureWindow_->setPositionX(textureWindow_->ignoresAnchor() ? 0 : textureWindow_->anchorInPoints().x);

    // Children are placed from the card's left edge, so they move by half of what the card gains.
    // A card of 300 grows to 580 and its children shift by 140. This needs the old width, so it
    // comes before the card is resized.
    const float widened = (inner - buildingCard_->contentSize().width) / 2;
    for (engine::Node* part : buildingCard_->children()) {
        part->setPositionX(part->position().x + widened);
    }
    buildingCard_->setContentSize({inner, buildingCard_->contentSize().height});
    buildingCard_->setPositionX(middle);
    // The ground is a separate sprite and does not follow the card by itself; it copies the size
    // the card has just been given.
    buildingCardGround_->setPreferredSize(buildingCard_->contentSize());

    statePanel_->setPreferredSize({inner, statePanel_->contentSize().height});
    statePanel_->setPositionX(middle);
    // Moves the panels of all the states, because the one to show is picked later, in renderState.
    // The list names its type so that pointers to different widget classes can stand in it as
    // nodes.
    for (engine::Node* panel :
         std::initializer_list<engine::Node*>{commonStateNode_, warningStateNode_, capacityWarningStateNode_,
                                              slowUpgradeStateNode_, fastUpgradeStateNode_}) {
        panel->setPositionX(middle);
    }
    // Moves the sprite's parent rather than the sprite, so everything under that parent goes
    // along.
    commonStateTimeSprite_->parent()->setPositionX(kTimeX);
    commonStateUpgradeButton_->setPositionX(kUpgradeX);
    commonStatePricePanel_->setPositionX(kUpgradeX);
    commonStateFastUpgradeButton_->setPositionX(kInstantX);
    commonStateInstantPricePanel_->setPositionX(kInstantX);
    // The text keeps a second margin inside the panel: 580 - 2 * 28 = 524.
    const float words = inner - 2 * kMargin;
    warningStateLabel_->setWrapWidth(words);
    // Wrapping alone limits the width; a long warning is also shrunk to stay within 56 in height.
    warningStateLabel_->setShrinkToFit({words, kWarningHeight});
    capacityWarningStateLabel_->setShrinkToFit({words, 0});
}

void BuildingUpgradeWindow::renderState() {
    statePanel_->setVisible(data_->state != Data::NONE);
    if (data_->state == Data::NONE) {
        // Nothing to do at the last level: what the building is stands in the middle of the window, without an empty
        // panel under it.
        const float drop = (buildingCard_->boundingBox().minY() - statePanel_->boundingBox().minY()) / 2;
        for (engine::Node* node : std::initializer_list<engine::Node*>{buildingCard_, statsPanel_, statsGroupNode_,
                                                                       newBuildingsGroupLayer_}) {
            node->setPositionY(node->position().y - drop);
        }
    }
    // All five flags test the same state, so at most one panel is visible, and none for NONE.
    commonStateNode_->setVisible(data_->state == Data::COMMON);
    warningStateNode_->setVisible(data_->state == Data::WARNING);
    capacityWarningStateNode_->setVisible(data_->state == Data::CAPACITY_WARNING);
    fastUpgradeStateNode_->setVisible(data_->state == Data::FAST_UPGRADE);
    slowUpgradeStateNode_->setVisible(data_->state == Data::SLOW_UPGRADE);

    // Fills just the visible panel; the widgets of the others keep what they had. A new state
    // needs a case here, a visibility line above and a place among the panels that narrowToCard
    // moves.
    switch (data_->state) {
    case Data::COMMON:
        commonStateTimeSprite_->setVisible(data_->commonHasTime);
        commonStateTimeLabel_->setText(data_->commonTimeText);
        commonStateUpgradeButton_->setText(data_->commonUpgradeButtonText);
        commonStateFastUpgradeButton_->setText(data_->commonInstantButtonText);
        commonStateFastUpgradeButton_->setBackground(LabelButtonManager::kBlueBackground);
        commonStatePricePanel_->setManager(data_->commonPrice);
        commonStateInstantPricePanel_->setManager(data_->commonInstantPrice);
        break;
    case Data::WARNING:
        warningStateLabel_->setText(data_->warningText);
        break;
    case Data::CAPACITY_WARNING:
        capacityWarningStateLabel_->setText(data_->capacityWarningText);
        capacityWarningStateButton_->setText(data_->capacityWarningButtonText);
        break;
    case Data::FAST_UPGRADE:
        fastUpgradeStateLabel_->setText(data_->fastPriceText);
        fastUpgradeStateButton_->setText(data_->fastButtonText);
        break;
    case Data::SLOW_UPGRADE:
        slowStateTimeSprite_->setVisible(data_->slowHasTime);
        slowStateTimeLabel_->setText(data_->slowTimeText);
        slowStateUpgradeButton_->setText(data_->slowUpgradeButtonText);
        slowStatePricePanel_->setManager(data_->slowPrice);
        break;
    case Data::NONE:
        break;
    }
}

void BuildingUpgradeWindow::connectViewController() {
    using Controller = BuildingUpgradeWindowController;
    // The signals are connected to the plain pointer, so controller_ has to be set before this
    // runs.
    Controller* controller = controller_.get();
    textureWindow_->closeRequested.connect(controller, &Controller::closeWindow);
    // The upgrade buttons of the slow and the common state share one handler, as just one of the
    // two panels can be showing. The two instant buttons have separate handlers.
    slowStateUpgradeButton_->clickSignal.connect(controller, &Controller::upgradeBuildingButtonClick);
    commonStateUpgradeButton_->clickSignal.connect(controller, &Controller::upgradeBuildingButtonClick);
    commonStateFastUpgradeButton_->clickSignal.connect(controller, &Controller::instantUpgradeBuildingButtonClick);
    fastUpgradeStateButton_->clickSignal.connect(controller, &Controller::instantUpgradeBuildingForRealButtonClick);
    capacityWarningStateButton_->clickSignal.connect(controller, &Controller::capacityWarningButtonClick);
}

void BuildingUpgradeWindow::passNodeToSignal(TutorialNodeFilter filter, engine::Ref<engine::Node>& node) {
    // For any other name the node is left untouched, so that another listener on the same signal
    // can supply it.
    if (filter.name == TutorialGetNodeName::BUILDING_UPGRADE_BUTTON) {
        node = commonStateUpgradeButton_;
    }
}

// Ties the cell and stat classes to their layout names. addStatLines loads its lines by the same
// name, so this has to run before a window shows stats.
void BuildingUpgradeWindowFactory::registerNoWindowLoaders() {
    engine::LayoutRegistry::instance().add<BuildingUpgradeWindowCell>(BuildingUpgradeWindowCell::kLayout);
    engine::LayoutRegistry::instance().add<BuildingUpgradeWindowStat>(BuildingUpgradeWindowStat::kLayout);
}
