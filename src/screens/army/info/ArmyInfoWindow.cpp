/*
 * Shows what the manager has prepared and computes no game data itself. The layout fills the refs,
 * onLayoutLoaded records the button's measures, and processManagerAssignment fills the view and
 * then subscribes. From there each handleTabChange clears the view and rebuilds the header and the
 * table of the selected tab, so nothing of the previous tab has to be undone piece by piece.
 */
#include "screens/army/info/ArmyInfoWindow.h"

#include <algorithm>

#include "engine/text/Label.h"
#include "screens/army/info/ArmyExpeditionCell.h"
#include "screens/army/info/ArmyInfoRows.h"
#include "screens/army/info/CampCaptureCell.h"
#include "ui/window/ManageableTable.h"
#include "ui/window/TouchPriorities.h"
#include "ui/window/button/LabelButton.h"
#include "ui/window/frame/WindowBasisLayer.h"

// Each string is the name that the layout must give the node; the other methods use these refs
// without a null test.
void ArmyInfoWindow::bind(engine::Binder& layout) {
    layout.member("basisLayer", basisLayer_);
    layout.member("tableLayer", tableLayer_);
    layout.member("armyHeaderLayer", armyHeaderLayer_);
    layout.member("armyTitleLabel", armyTitleLabel_);
    layout.member("armyCountLabel", armyCountLabel_);
    layout.member("armyStrengtheningLabel", armyStrengtheningLabel_);
    layout.member("armyStrengtheningButton", armyStrengtheningButton_);
    layout.member("expeditionHeaderLayer", expeditionHeaderLayer_);
    layout.member("expeditionTitleLabel", expeditionTitleLabel_);
    layout.member("expeditionCountLabel", expeditionCountLabel_);
    layout.member("campHeaderLayer", campHeaderLayer_);
    layout.member("campBesiegementLabel", campBesiegementLabel_);
    layout.member("campCaptivityLabel", campCaptivityLabel_);
    layout.member("infoHeaderLayer", infoHeaderLayer_);
    layout.member("infoReserveLabel", infoReserveLabel_);
    layout.member("infoDefenceLabel", infoDefenceLabel_);
    layout.member("infoAttackLabel", infoAttackLabel_);
    layout.member("infoHireLabel", infoHireLabel_);
}

// Measures the button before any fit changes it, so that later fits do not build on each other.
// With x 800, an anchor offset of 100 and a width of 200 the right edge is 800 - 100 + 200 = 900.
void ArmyInfoWindow::onLayoutLoaded() {
    strengtheningButtonSize_ = armyStrengtheningButton_->contentSize();
    strengtheningButtonRight_ = armyStrengtheningButton_->position().x - armyStrengtheningButton_->anchorInPoints().x +
                                strengtheningButtonSize_.width;
}

// The two titles do not depend on the tab, so they are set once here. The manager must have been
// refreshed by now, since the first fill reads its strings and lists directly.
void ArmyInfoWindow::processManagerAssignment() {
    basisLayer_->setManager(manager_->getWindowBasisManager());
    armyTitleLabel_->setText(manager_->getArmyTitleString());
    expeditionTitleLabel_->setText(manager_->getExpeditionTitleString());
    refreshViewDependsSelectedTab();
    observeManager();
}

void ArmyInfoWindow::clearView() {
    tableLayer_->removeAllChildren();
    armyHeaderLayer_->setVisible(false);
    expeditionHeaderLayer_->setVisible(false);
    campHeaderLayer_->setVisible(false);
    infoHeaderLayer_->setVisible(false);
}

void ArmyInfoWindow::fitStrengtheningButton() {
    // The words of a clan already asked, far longer than an ask's, would shrink to a size nobody reads on the button
    // of the ask's width: the button widens to the left over the header's free space, the count of armies kept clear.
    constexpr float kGapAfterCount = 24;
    const float countRight = armyCountLabel_->position().x + armyCountLabel_->contentSize().width;
    const float room = strengtheningButtonRight_ - countRight - kGapAfterCount;
    // With the right edge at 900 and the count ending at 400, room is 476: words needing 350 get
    // 350, words needing 600 get 476. The layout's width is the floor, even when room is smaller.
    const float width =
        std::max(strengtheningButtonSize_.width, std::min(armyStrengtheningButton_->widthForText(), room));
    armyStrengtheningButton_->setSize({width, strengtheningButtonSize_.height});
    // Comes after setSize, since the anchor offset changes with the width. A width of 350 puts the
    // left edge at 550 and leaves the right one at 900.
    armyStrengtheningButton_->setPositionX(strengtheningButtonRight_ - width +
                                           armyStrengtheningButton_->anchorInPoints().x);
}

// Row is deduced from the vector, and Cell is named by the caller. The layer keeps the table as
// its child until the next clearView.
template <class Cell, class Row>
void ArmyInfoWindow::showTable(const std::vector<std::shared_ptr<Row>>& rows) {
    auto* table = ManageableTable<Cell, Row>::create(tableLayer_->contentSize());
    table->setTouchPriority(kWindowContentTouchPriority);
    table->setCellManagers(rows);
    table->reloadData();
    tableLayer_->addChild(table);
}

void ArmyInfoWindow::refreshViewDependsSelectedTab() {
    clearView();
    const ArmyInfoWindowManager& window = *manager_;
    switch (window.getSelectedTabIndex()) {
    case ArmyInfoWindowManager::kArmiesTab:
        armyHeaderLayer_->setVisible(true);
        armyCountLabel_->setText(window.getArmyCountString());
        armyStrengtheningLabel_->setVisible(window.isArmyStrengtheningLabelVisible());
        // The manager writes this string only when it finds a bonus, so it may be stale while the
        // label is hidden.
        if (window.isArmyStrengtheningLabelVisible()) {
            armyStrengtheningLabel_->setText(window.getArmyStrengtheningString());
        }
        armyStrengtheningButton_->setVisible(window.isArmyStrengtheningButtonVisible());
        if (window.isArmyStrengtheningButtonVisible()) {
            // The manager creates the button's manager only where it sets this flag. The fit comes
            // last because it measures the count and the button's words.
            armyStrengtheningButton_->setManager(window.getArmyStrengtheningButtonManager());
            fitStrengtheningButton();
        }
        if (window.getArmyCellManagerVector().empty()) {
            showTable<ArmyDescriptionCell>(window.getArmyDescriptionCellManagerVector());
        } else {
            showTable<ArmyExpeditionCell>(window.getArmyCellManagerVector());
        }
        break;
    case ArmyInfoWindowManager::kExpeditionsTab:
        expeditionHeaderLayer_->setVisible(true);
        expeditionCountLabel_->setText(window.getExpeditionCountString());
        if (window.getExpeditionCellManagerVector().empty()) {
            showTable<ExpeditionDescriptionCell>(window.getExpeditionDescriptionCellManagerVector());
        } else {
            showTable<ArmyExpeditionCell>(window.getExpeditionCellManagerVector());
        }
        break;
    case ArmyInfoWindowManager::kCampsTab:
        campHeaderLayer_->setVisible(true);
        campBesiegementLabel_->setText(window.getCampBesiegementString());
        campCaptivityLabel_->setText(window.getCampCaptivityString());
        if (window.getCampCellManagerVector().empty()) {
            showTable<CampDescriptionCell>(window.getCampDescriptionCellManagerVector());
        } else {
            showTable<CampCaptureCell>(window.getCampCellManagerVector());
        }
        break;
    case ArmyInfoWindowManager::kUnitsTab:
        infoHeaderLayer_->setVisible(true);
        infoReserveLabel_->setText(window.getInfoReserveString());
        infoDefenceLabel_->setText(window.getInfoDefenceString());
        infoAttackLabel_->setText(window.getInfoAttackString());
        infoHireLabel_->setText(window.getInfoHireString());
        // This tab has no explaining rows: with no unit types to list, the table is simply empty.
        showTable<ArmyInfoCell>(window.getArmyInfoCellManagerVector());
        break;
    default:
        break;
    }
}
