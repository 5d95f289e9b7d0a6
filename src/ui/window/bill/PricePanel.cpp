/*
 * Turns a bill into price entries, keeps them in a manager and draws them as a row of icons with
 * counts. Setting a price converts the bill at once and notifies the observers; a bound panel then
 * drops its cells, builds new ones and lays out the row again.
 */
#include "ui/window/bill/PricePanel.h"

#include <algorithm>

#include "ui/layout/LayoutHelper.h"

namespace {

constexpr engine::Color kNotEnoughColor{255, 0, 0};
constexpr float kIconGap = 2;

}  // namespace

void PricePanelManager::setPrice(const std::shared_ptr<Bill>& bill) {
    priceData_ = BillToGraphicsDataConverter().convertToPrice(bill);
    notifyObservers(&PricePanelManagerObserver::changePriceHandle);
}

bool PricePanelManager::isPriceEnough() const {
    // No price and a price without entries both count as enough; a single entry marked notEnough
    // makes the whole price too high.
    return !priceData_ || std::none_of(priceData_->resources.begin(), priceData_->resources.end(),
                                       [](const ResourcePrice& price) { return price.notEnough; });
}

PricePanelCell::PricePanelCell() {
    setGap(kIconGap);
}

void PricePanelCell::bind(engine::Binder& layout) {
    layout.member("iconSprite", iconSprite_);
    layout.member("countLabel", countLabel_);
}

void PricePanelCell::renderResourcePrice(const ResourcePrice& price, engine::Color color) {
    iconSprite_->setFrame(GraphicsManager::getGraphicsManagerInstance()->getSpriteFrame(price.iconName));
    if (const float height = iconSprite_->contentSize().height; height > 0) {
        // Fits the icon to the height of the cell: a picture 60 high in a cell 30 high gets the
        // scale 0.5. A picture without height would divide by zero, so it keeps its scale.
        iconSprite_->setScale(contentSize().height / height);
    }
    countLabel_->setText(price.countText);
    countLabel_->setColor(price.notEnough ? kNotEnoughColor : color);
    markAsDirty();
}

void PricePanel::processManagerAssignment() {
    setGap(static_cast<float>(manager_->getGap()));
    // Draws the price the manager already holds, because observing it reports only later changes.
    changePriceHandle();
    observeManager();
}

void PricePanel::changePriceHandle() {
    refreshPricePanel();
    refresh();
}

void PricePanel::refreshPricePanel() {
    removeAllChildren(false);
    if (!manager_->getPriceData()) {
        return;
    }
    for (const ResourcePrice& price : manager_->getPriceData()->resources) {
        if (auto* cell = loadLayout<PricePanelCell>("PricePanelCell")) {
            cell->renderResourcePrice(price, manager_->getTextColorRgb());
            addChild(cell);
        }
    }
}
