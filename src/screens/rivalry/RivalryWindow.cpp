/*
 * Shows one of three tabs and follows both the tab selection and the rating refresh. Assigning a
 * manager draws the selected tab and then subscribes; after that a tab change clears everything
 * and draws again, while rating events touch only the rating page and only when it is open. Help
 * and ranks share one body and one table layer, and the rating has its own pair. The subscribed
 * objects are held weakly, so the window can unsubscribe without keeping them alive.
 */
#include "screens/rivalry/RivalryWindow.h"

#include "engine/text/Label.h"
#include "logic/model/game/Game.h"
#include "logic/model/game/Model.h"
#include "logic/model/window/WindowModel.h"
#include "screens/rivalry/RivalryRows.h"
#include "ui/window/ManageableTable.h"
#include "ui/window/TouchPriorities.h"
#include "ui/window/button/LabelButton.h"
#include "ui/window/frame/WindowBasisLayer.h"
#include "ui/window/frame/WindowBasisManager.h"
#include "ui/window/image/LoadableImage.h"
#include "ui/window/input/DropDownPanel.h"

namespace {

// Adds a table that fills the layer. The managers are set before reloadData, which builds the rows
// from them. The layer is not emptied here, so callers clear it first or the tables would pile up.
template <class Cell, class Manager>
void showTable(engine::Node& layer, const std::vector<std::shared_ptr<Manager>>& managers) {
    auto* table = ManageableTable<Cell, Manager>::create(layer.contentSize());
    table->setTouchPriority(kWindowContentTouchPriority);
    table->setCellManagers(managers);
    table->reloadData();
    layer.addChild(table);
}

}  // namespace

RivalryWindow::~RivalryWindow() {
    disconnectFromManagerSignals();
    // The weak pointer yields null once the rating manager is gone, and then there is nothing to
    // unsubscribe from.
    if (const auto rating = observedRating_.lock()) {
        rating->removeObserver(static_cast<RivalryRatingManagerObserver*>(this));
    }
    // A window whose layout was never read has no button.
    if (ratingRefreshButton_) {
        ratingRefreshButton_->removeObserver(static_cast<SkinnableButtonObserver*>(this));
    }
}

void RivalryWindow::bind(engine::Binder& layout) {
    layout.member("basisLayer", basisLayer_);
    layout.member("rankBodyLayer", rankBodyLayer_);
    layout.member("rankTableLayer", rankTableLayer_);
    layout.member("ratingBodyLayer", ratingBodyLayer_);
    layout.member("ratingTableLayer", ratingTableLayer_);
    layout.member("requirementsLabel", requirementsLabel_);
    layout.member("ratingPositionTitleLabel", ratingPositionTitleLabel_);
    layout.member("ratingPositionValueLabel", ratingPositionValueLabel_);
    layout.member("ratingRefreshButton", ratingRefreshButton_);
    layout.member("ratingRefreshSpinner", ratingRefreshSpinner_);
    layout.member("dropDownMenu", dropDownMenu_);
}

void RivalryWindow::onExit() {
    engine::Layer::onExit();
    Game::getModel()->getWindowModel()->removeState(WindowState::RIVALRY);
}

void RivalryWindow::processManagerAssignment() {
    basisLayer_->setManager(manager_->getBasisManager());
    // The current tab is drawn directly, since tabChangeSignal reports only later changes.
    refreshContent();
    const auto tabs = manager_->getBasisManager()->getTabPanelManager();
    tabs->tabChangeSignal.connect(this, &RivalryWindow::refreshContent);
    // Remembers the panel that was connected, so disconnecting does not depend on manager_, which
    // may be different or gone by then.
    observedTabs_ = tabs;
    const auto& rating = manager_->getRatingManager();
    // The window implements two observer interfaces; the cast names the one meant, and the
    // destructor removes it through the same one.
    rating->addObserver(static_cast<RivalryRatingManagerObserver*>(this));
    observedRating_ = rating;
    ratingRefreshButton_->addObserver(static_cast<SkinnableButtonObserver*>(this));
    dropDownMenu_->setManager(rating->getDropDownPanelManager());
}

// The signal goes first, so no tab change can ask for content while it is being cleared.
void RivalryWindow::processManagerDeassignment() {
    disconnectFromManagerSignals();
    clearContent();
}

void RivalryWindow::disconnectFromManagerSignals() {
    if (const auto tabs = observedTabs_.lock()) {
        tabs->tabChangeSignal.disconnectAll(this);
    }
}

bool RivalryWindow::showsRatingPage() const {
    return manager_->getBasisManager()->getTabPanelManager()->getSelectedTabIndex() == RivalryWindowManager::kRatingTab;
}

void RivalryWindow::handleClick(SkinnableButton* button) {
    if (button == ratingRefreshButton_.get()) {
        manager_->getRatingManager()->refreshRatingData();
    }
}

// On another tab nothing needs to be drawn: the rating manager holds the state, and
// renderRatingPage reads it when the tab is opened.
void RivalryWindow::startRefreshRatingInfoProcessing() {
    if (showsRatingPage()) {
        refreshUpdatePanel();
        clearRatingTable();
    }
}

void RivalryWindow::startRefreshRatingTableProcessing() {
    startRefreshRatingInfoProcessing();
}

// The panel is updated as well as the table, because the end of a refresh must enable the button
// again and hide the spinner.
void RivalryWindow::completeRefreshRatingTableProcessing() {
    if (showsRatingPage()) {
        refreshUpdatePanel();
        refreshRatingTable();
    }
}

void RivalryWindow::refreshContent() {
    clearContent();
    renderContent();
}

// Hides both bodies and removes the tables of every tab, so it need not know which tab was shown
// before.
void RivalryWindow::clearContent() {
    rankBodyLayer_->setVisible(false);
    rankTableLayer_->removeAllChildren();
    ratingBodyLayer_->setVisible(false);
    clearRatingTable();
}

void RivalryWindow::clearRatingTable() {
    ratingTableLayer_->removeAllChildren();
}

void RivalryWindow::renderContent() {
    switch (manager_->getBasisManager()->getTabPanelManager()->getSelectedTabIndex()) {
    // Help uses the layers of the rank tab. That works because refreshContent has emptied them
    // just before, and only one of the two tabs is shown at a time.
    case RivalryWindowManager::kHelpTab:
        showTable<RivalryFaqCell>(*rankTableLayer_, manager_->getFaqCellManagerVector());
        rankBodyLayer_->setVisible(true);
        break;
    case RivalryWindowManager::kRankTab:
        showTable<RivalryRankCell>(*rankTableLayer_, manager_->getRankCellManagerVector());
        rankBodyLayer_->setVisible(true);
        break;
    case RivalryWindowManager::kRatingTab:
        renderRatingPage();
        break;
    // Any other index leaves the window body empty, as clearContent left it.
    default:
        break;
    }
}

void RivalryWindow::renderRatingPage() {
    clearRatingTable();
    refreshUpdatePanel();
    refreshRatingTable();
    // The body is shown last, when its panel and table are already filled.
    ratingBodyLayer_->setVisible(true);
}

// While a refresh runs the button is off, so it cannot start a second one, and the spinner shows
// in the meantime.
void RivalryWindow::refreshUpdatePanel() {
    const bool refreshing = manager_->getRatingManager()->getGraphicsData()->isRefreshing;
    ratingRefreshButton_->setEnabled(!refreshing);
    ratingRefreshSpinner_->setVisible(refreshing);
}

void RivalryWindow::refreshRatingTable() {
    const RivalryRatingManager& rating = *manager_->getRatingManager();
    const auto& data = *rating.getGraphicsData();
    // The requirements text and the player's position exclude each other. The button text and the
    // table are updated in both cases.
    requirementsLabel_->setVisible(data.requirementsLocked);
    ratingPositionTitleLabel_->setVisible(!data.requirementsLocked);
    ratingPositionValueLabel_->setVisible(!data.requirementsLocked);
    if (data.requirementsLocked) {
        requirementsLabel_->setText(data.requirementsText);
    } else {
        ratingPositionTitleLabel_->setText(data.positionTitle);
        ratingPositionValueLabel_->setText(data.positionValue);
    }
    ratingRefreshButton_->setText(data.refreshButtonText);
    // Needed here as well, since the end of a refresh calls this method without going through
    // clearContent.
    clearRatingTable();
    showTable<RivalryRatingCell>(*ratingTableLayer_, rating.getCellManagerVector());
}
