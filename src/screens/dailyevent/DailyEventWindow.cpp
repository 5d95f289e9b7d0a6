/*
 * Draws the daily event window and its slot rows from data the manager fills, and passes taps on
 * to the controller. A full change arrives by dataChanged and redraws title, header and table; a
 * tick arrives by headerChanged for the window and by timeChanged for a row, so the countdown goes
 * on without reloading the table. Rows and manager share the same cell data objects, which is how
 * a tick reaches the row that shows the slot. The layout must be loaded before data or a
 * controller is assigned, because the table is built on a bound layer.
 */
#include "screens/dailyevent/DailyEventWindow.h"

#include "engine/control/Button.h"
#include "engine/layout/LayoutRegistry.h"
#include "engine/render/Sprite.h"
#include "engine/text/Label.h"
#include "screens/city/HudClearance.h"
#include "ui/layout/LayoutHelper.h"
#include "ui/widget/window/TextureWindow.h"
#include "ui/window/HorizontalLayer.h"
#include "ui/window/TouchPriorities.h"
#include "ui/window/bill/PricePanel.h"
#include "ui/window/bill/RewardPanel.h"
#include "ui/window/button/LabelButton.h"

namespace {

// Used for both time lines, so title and time stand equally far apart in an event row and in a
// free one.
constexpr float kLineGap = 4;
constexpr char kStarPicture[] = "star_rarity_size.png";
constexpr engine::Color kPriceColor{2, 60, 120};

}  // namespace

// The slot's data is shared and can outlive the row. Without the disconnect, the next tick would
// call updateTimeLabel on a destroyed row.
DailyEventCell::~DailyEventCell() {
    if (data_) {
        data_->timeChanged.disconnectAll(this);
    }
}

// The names must match those in the layout. The delete button gets its handler here, by selector,
// while the start and pay buttons are connected in assignControllerProcessing.
void DailyEventCell::bind(engine::Binder& layout) {
    layout.member("normalStateGroup", normalStateGroup_);
    layout.member("eventIconSprite", eventIconSprite_);
    layout.member("starLayer", starLayer_);
    layout.member("titleLabel", titleLabel_);
    layout.member("rewardPanel", rewardPanel_);
    layout.member("startTimeLayer", startTimeLayer_);
    layout.member("startTimeTitleLabel", startTimeTitleLabel_);
    layout.member("startTimeLabel", startTimeLabel_);
    layout.member("startButton", startButton_);
    layout.member("deleteButton", deleteButton_);
    layout.member("emptyStateGroup", emptyStateGroup_);
    layout.member("refreshTimeTitleLabel", refreshTimeTitleLabel_);
    layout.member("refreshTimeLayer", refreshTimeLayer_);
    layout.member("refreshTimeLabel", refreshTimeLabel_);
    layout.member("payLayer", payLayer_);
    layout.member("payTitleLabel", payTitleLabel_);
    layout.member("pricePanel", pricePanel_);
    layout.member("payButton", payButton_);
    layout.selector("deleteButtonTap", &DailyEventCell::deleteButtonTap);
}

void DailyEventCell::onLayoutLoaded() {
    deleteButton_->setTouchPriority(kWindowButtonTouchPriority);
}

// A row is reused for slots of either kind, so whatever depends on the kind is hidden first. The
// stars must go too, since assignDataProcessing adds them anew: a row passing from a three-star
// event to a one-star event would otherwise show four.
void DailyEventCell::clearDailyEventCell() {
    normalStateGroup_->setVisible(false);
    emptyStateGroup_->setVisible(false);
    payLayer_->setVisible(false);
    starLayer_->removeAllChildren();
}

void DailyEventCell::assignDataProcessing() {
    clearDailyEventCell();
    const DailyEventWindowCellData& data = *data_;
    if (data.isActive) {
        normalStateGroup_->setVisible(true);
        if (engine::SpriteFrame* frame = graphicsManager_->getSpriteFrame(data.iconName)) {
            eventIconSprite_->setFrame(frame);
        }
        titleLabel_->setText(data.title);
        rewardPanel_->setManager(std::make_shared<RewardPanelManager>(data.reward));
        startTimeLayer_->setGap(kLineGap);
        startTimeTitleLabel_->setText(data.startTimeTitle);
        startTimeLabel_->setText(data.startTime);
        startTimeLayer_->refresh();
        startButton_->setText(data.startButtonText);
        for (int star = 0; star < data.starCount; ++star) {
            engine::Sprite* sprite = graphicsManager_->getSprite(kStarPicture);
            // Mends stars whose foot the strip of the reward covered: as high as their row, they stand whole between
            // the event's name and the strip.
            if (const float height = sprite->contentSize().height; height > 0) {
                // A layer 24 high and a picture 48 high give a scale of 0.5. A picture without
                // height keeps its scale, which avoids a division by zero.
                sprite->setScale(starLayer_->contentSize().height / height);
            }
            sprite->setPosition({0, starLayer_->contentSize().height / 2});
            starLayer_->addChild(sprite);
        }
        starLayer_->refresh();
    } else {
        emptyStateGroup_->setVisible(true);
        refreshTimeLayer_->setGap(kLineGap);
        refreshTimeTitleLabel_->setText(data.refreshTimeTitle);
        updateTimeLabel();
        // The manager marks at most one free slot as payable; in the others payLayer_ stays
        // hidden, as clearDailyEventCell left it.
        if (data.isPayable) {
            payLayer_->setVisible(true);
            payTitleLabel_->setText(data.payTitle);
            auto price = std::make_shared<PricePanelManager>();
            price->setTextColorRgb(kPriceColor);
            price->setPrice(data.price);
            pricePanel_->setManager(price);
            payButton_->setText(data.payButtonText);
        }
    }
    data_->timeChanged.connect(this, &DailyEventCell::updateTimeLabel);
}

// Needs data_ to still hold the slot being left, as it is used unchecked. A row left connected
// would go on redrawing its label at the ticks of a slot it no longer shows.
void DailyEventCell::deassignDataProcessing() {
    data_->timeChanged.disconnectAll(this);
}

// Serves the first drawing of a free slot and each later tick. The layer is refreshed after the
// text is set, since the new text can have another width.
void DailyEventCell::updateTimeLabel() {
    refreshTimeLabel_->setText(data_->refreshTime);
    refreshTimeLayer_->refresh();
}

void DailyEventCell::assignControllerProcessing() {
    startButton_->clickSignal.connect(this, &DailyEventCell::handleStartButtonClick);
    payButton_->clickSignal.connect(this, &DailyEventCell::handlePayButtonClick);
}

// Reads data_ at the moment of the tap, so a reused row sends the id of the event it shows now.
void DailyEventCell::handleStartButtonClick() {
    if (controller_ && data_) {
        controller_->tapShowDailyEventButton(data_->eventId);
    }
}

// Sends no id, unlike the other two buttons: a purchase concerns the player's next event and not a
// particular one.
void DailyEventCell::handlePayButtonClick() {
    if (controller_) {
        controller_->addDailyEvent();
    }
}

void DailyEventCell::deleteButtonTap() {
    if (controller_ && data_) {
        controller_->tapDeleteDailyEventButton(data_->eventId);
    }
}

// Takes the layer's size as it is now, so the layer must already be laid out. With its anchor in
// the middle the table sits at half the size: in a layer of 600 by 400 at 300, 200.
DailyEventTable::DailyEventTable(engine::Node& layer) {
    const engine::Size size = layer.contentSize();
    tableView_ = engine::TableView::create(this, size);
    tableView_->setFillOrder(engine::FillOrder::TopDown);
    tableView_->setDirection(engine::ScrollDirection::Vertical);
    tableView_->setIgnoresAnchor(false);
    tableView_->setAnchor({0.5f, 0.5f});
    tableView_->setPosition({size.width / 2, size.height / 2});
    tableView_->setTouchPriority(kWindowContentTouchPriority);
    layer.addChild(tableView_);
    hudClearance::growsIntoRoom(*tableView_);
}

void DailyEventTable::renderTableView(std::vector<std::shared_ptr<DailyEventWindowCellData>> rows) {
    rows_ = std::move(rows);
    // A list that comes empty leaves the rows shown before on screen.
    if (!rows_.empty()) {
        tableView_->reloadData();
    }
}

// The static is shared by every table and keeps its first result for the whole run, so the row's
// loader must be registered before the first call; a failed load would fix the size at zero.
engine::Size DailyEventTable::cellSizeForTable(engine::TableView*) {
    // Measured once on a row that is not kept.
    static const engine::Size size = [] {
        const DailyEventCell* prototype = loadLayout<DailyEventCell>(DailyEventCell::kLayout);
        return prototype ? prototype->contentSize() : engine::Size();
    }();
    return size;
}

engine::TableCell* DailyEventTable::tableCellAtIndex(engine::TableView* table, size_t index) {
    if (index >= rows_.size()) {
        return nullptr;
    }
    // A recycled row already has its position, anchor and controller, so only a new one is set up
    // below. Both kinds then take the data of the slot at this index.
    DailyEventCell* cell = table->dequeueCell<DailyEventCell>();
    if (!cell) {
        cell = loadLayout<DailyEventCell>(DailyEventCell::kLayout);
        if (!cell) {
            return nullptr;
        }
        cell->setPosition({});
        cell->setAnchor({});
        cell->setViewController(controller_);
        // Kept so that assignControllerProcessing can hand a later controller to rows made
        // earlier, including those off screen.
        createdRows_.emplace_back(cell);
    }
    cell->setViewData(rows_[index], graphics_);
    cell->setIndex(index);
    return cell;
}

void DailyEventTable::assignControllerProcessing() {
    for (const auto& cell : createdRows_) {
        cell->setViewController(controller_);
    }
}

// The manager's data can outlive the window, so both signals must let go of it before it is gone.
DailyEventWindow::~DailyEventWindow() {
    if (data_) {
        data_->dataChanged.disconnectAll(this);
        data_->headerChanged.disconnectAll(this);
    }
}

void DailyEventWindow::bind(engine::Binder& layout) {
    layout.member("textureWindow", textureWindow_);
    layout.member("eventCountTitleLabel", eventCountTitleLabel_);
    layout.member("eventCountLabel", eventCountLabel_);
    layout.member("deficitStateGroup", deficitStateGroup_);
    layout.member("eventTimeTitleLabel", eventTimeTitleLabel_);
    layout.member("eventTimeLabel", eventTimeLabel_);
    layout.member("commonRarityLabel", commonRarityLabel_);
    layout.member("uncommonRarityLabel", uncommonRarityLabel_);
    layout.member("rareRarityLabel", rareRarityLabel_);
    layout.member("tableLayer", tableLayer_);
}

// The table needs the bound tableLayer_, which is why it is made here and not in a constructor.
void DailyEventWindow::onLayoutLoaded() {
    table_ = std::make_shared<DailyEventTable>(*tableLayer_);
}

// The graphics manager goes to the table first, because drawing the rows hands it on to each cell
// for icons and stars.
void DailyEventWindow::assignDataProcessing() {
    table_->initializeGraphicsManager(graphicsManager_);
    renderViewData();
    data_->dataChanged.connect(this, &DailyEventWindow::renderViewData);
    data_->headerChanged.connect(this, &DailyEventWindow::renderHeader);
}

// May come before or after the data: rows already made receive the controller through
// createdRows_, later ones when they are created.
void DailyEventWindow::assignControllerProcessing() {
    table_->setViewController(controller_);
    textureWindow_->closeRequested.connect(controller_.get(), &DailyEventWindowController::closeWindow);
}

void DailyEventWindow::renderViewData() {
    renderTitle();
    renderHeader();
    renderTable();
}

void DailyEventWindow::renderTitle() {
    textureWindow_->setTextHeader(data_->title);
}

// Runs on a full change and also on every tick, so it should stay cheap and leave the table alone.
void DailyEventWindow::renderHeader() {
    eventCountTitleLabel_->setText(data_->eventCountTitle);
    eventCountLabel_->setText(data_->eventCount);
    eventTimeTitleLabel_->setText(data_->eventTimeTitle);
    eventTimeLabel_->setText(data_->eventTime);
    commonRarityLabel_->setText(data_->commonRarity);
    uncommonRarityLabel_->setText(data_->uncommonRarity);
    rareRarityLabel_->setText(data_->rareRarity);
    deficitStateGroup_->setVisible(data_->isBelowMaximum);
}

// Copies the list but not the cells in it. The manager can therefore clear and refill its own list
// while the table's rows stay valid, and a time written into a cell is seen by the row.
void DailyEventWindow::renderTable() {
    table_->renderTableView(data_->cells);
}

// Makes the row layout known under the name that loadLayout asks for in DailyEventTable.
void DailyEventWindowFactory::registerNoWindowLoaders() {
    engine::LayoutRegistry::instance().add<DailyEventCell>(DailyEventCell::kLayout);
}
