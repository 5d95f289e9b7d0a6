/*
 * Shows a sale window with up to three discounted items drawn at random, the number of those left
 * over, and a countdown to the end of the sale. Once the layout is loaded, the table is created
 * with this window as its data source, and prepareOffer fills offers_, which the table's cells
 * then read by index. A purchase comes back from a card through its buySignal and goes on as a
 * payment request. Each update writes the time left, and draws the packs again if the store's
 * items were missing at the first draw.
 */
#include "screens/offers/SpecialOfferWindow.h"

#include "constants.pb.h"

#include "engine/base/Random.h"
#include "engine/control/Button.h"
#include "engine/render/Sprite.h"
#include "engine/text/Label.h"
#include "logic/content/ContentManager.h"
#include "logic/core/Formats.h"
#include "logic/core/Numbers.h"
#include "logic/model/ProcessCenter.h"
#include "logic/model/shop/AppStoreConnector.h"
#include "logic/model/shop/ResourceShopItem.h"
#include "logic/rules/LocString.h"
#include "logic/rules/StaticData.h"
#include "screens/shop/ShopDisplays.h"
#include "screens/shop/ShopItem.h"
#include "ui/layout/LayoutHelper.h"
#include "ui/widget/GraphicUtils.h"
#include "ui/widget/Metrics.h"
#include "ui/widget/MultiColumnTableView.h"

using pb::constants::GlobalConstants;

namespace {

constexpr TextId kTitleText{42501455};
constexpr TextId kTimeLeftText{159345};
constexpr TextId kMorePacksText{42501462};
constexpr TextId kSaleText{42501432};
constexpr TextId kShopText{11058};
constexpr TextId kPersonalOffersText{42501468};
// As many columns as kShownPacks, so a full draw fills one row.
constexpr int kColumns = 3;

int64_t timeConstant(int key) {
    // The constant is read as a double, which holds whole milliseconds exactly up to 2^53, far
    // beyond present timestamps.
    return truncatedTo<int64_t>(StaticData::current().getGlobalDoubleByKey(key));
}

}  // namespace

SpecialOfferWindow* SpecialOfferWindow::load() {
    return loadLayout<SpecialOfferWindow>("SpecialOfferWindow");
}

bool SpecialOfferWindow::isSaleRunning() {
    const int64_t now = ProcessCenter::now();
    // Both bounds are read anew at each call, so changed static data counts at once. An end that
    // lies before the start means that no sale runs.
    return timeConstant(GlobalConstants::kBlackSaleStartTimestampMsFieldNumber) <= now && now <= saleEndMs();
}

int64_t SpecialOfferWindow::saleEndMs() {
    return timeConstant(GlobalConstants::kBlackSaleEndTimestampMsFieldNumber);
}

void SpecialOfferWindow::bind(engine::Binder& layout) {
    layout.member("textureWindow", textureWindow_);
    layout.member("imageLayer", imageLayer_);
    layout.member("leftLabel", leftLabel_);
    layout.member("timeLabel", timeLabel_);
    layout.member("textLabel", textLabel_);
    layout.member("tableLayer", tableLayer_);
    layout.member("leftSpecialLabel", leftSpecialLabel_);
    layout.member("leftSpecialCountLabel", leftSpecialCountLabel_);
    layout.member("shopButton", shopButton_);
    layout.member("actionButton", actionButton_);
    layout.selector("onShopButtonPress", &SpecialOfferWindow::onShopButtonPress);
    layout.selector("onActionButtonPress", &SpecialOfferWindow::onActionButtonPress);
}

void SpecialOfferWindow::onLayoutLoaded() {
    assignTextureWindow(textureWindow_);
    textureWindow_->setTextHeader(locString(kTitleText));

    table_ = MultiColumnTableView::create(this, tableLayer_->contentSize());
    table_->setColCount(kColumns);
    table_->setFillOrder(engine::FillOrder::TopDown);
    table_->setDirection(engine::ScrollDirection::Vertical);
    table_->setTouchPriority(kFirstTouchPriority);
    // Makes the position count from the table's anchor, since the next line gives it the centre of
    // the layer.
    table_->setIgnoresAnchor(false);
    table_->setPosition(tableLayer_->contentSize().center());
    tableLayer_->addChild(table_);

    // The picture is optional: without it the window opens with the layer empty.
    if (engine::Sprite* picture = ContentManager::current().sprite("blackfriday_01.png")) {
        picture->setPosition(imageLayer_->contentSize().center());
        imageLayer_->addChild(picture);
    }
    leftLabel_->setText(locString(kTimeLeftText));
    leftSpecialLabel_->setText(locString(kMorePacksText));
    textLabel_->setAlignment(engine::TextAlign::Center);
    // Takes the width before the text is set, while it is still the one from the layout.
    textLabel_->setWrapWidth(textLabel_->contentSize().width);
    textLabel_->setText(locString(kSaleText));
    // Has to come after the table is created, because it ends by reloading it.
    prepareOffer();
    GraphicUtils::initButton(shopButton_, kShopText, kFirstTouchPriority);
    GraphicUtils::initButton(actionButton_, kPersonalOffersText, kFirstTouchPriority);
    // The end is set before the countdown starts, so that it does not start without one.
    setFinishTime(saleEndMs());
    start();
}

// Draws without putting back: a drawn key leaves the candidates, so no key is shown twice, and
// what remains is the count on the label. Of 8 candidates 3 are shown and the label says 5; of 2
// both are shown and it says 0. Every call draws afresh, so the packs can change.
void SpecialOfferWindow::prepareOffer() {
    std::vector<int64_t> candidates;
    for (const auto& [key, item] : StaticData::current().getResourceShopItems()) {
        if (item.active && item.visible && item.discount != 0 && item.isActiveByTime()) {
            candidates.push_back(key);
        }
    }
    // Worked out again at each draw, so update repeats the draw only until the store's items are
    // there.
    awaitsBankLots_ = StaticData::current().getAppStoreItems().empty();
    offers_.clear();
    const size_t shown = std::min<size_t>(kShownPacks, candidates.size());
    for (size_t i = 0; i < shown; ++i) {
        // The remainder needs at least one candidate. Of n candidates n - i are left at pass i,
        // and i stays below n.
        const auto drawn = candidates.begin() + engine::Random::next() % static_cast<int>(candidates.size());
        offers_.push_back(*drawn);
        // Comes after the key has been copied into offers_, because erasing makes the iterator
        // invalid.
        candidates.erase(drawn);
    }
    leftSpecialCountLabel_->setText(std::to_string(candidates.size()));
    table_->reloadData();
}

engine::TableCell* SpecialOfferWindow::tableCellAtIndex(engine::TableView* table, size_t index) {
    engine::TableCell* cell = table->dequeueCell();
    ShopItem* card = nullptr;
    if (cell && cell->childCount() > 0) {
        card = dynamic_cast<ShopItem*>(cell->children().front().get());
    }
    // A dequeued cell without a card is given up for a new one. buySignal is connected only here,
    // when the card is made, so a reused card does not report a purchase twice.
    if (!card) {
        cell = engine::create<engine::TableCell>();
        card = ShopItem::load();
        card->setPosition({});
        card->setAnchor({});
        card->buySignal.connect(this, &SpecialOfferWindow::buyItemShop);
        cell->addChild(card);
    }
    // Done for reused cards too, which still carry the item of their former place.
    card->setDisplayItem(ShopDisplayBank::load());
    card->showItem(offers_.at(index));
    return cell;
}

void SpecialOfferWindow::buyItemShop(ShopItemDisplay& display) {
    // The cast gives null for a display of another kind. Such a display, or a bank item with id 0,
    // sends no request.
    if (auto* bank = dynamic_cast<ShopDisplayBank*>(&display); bank && bank->getBankItemId() != 0) {
        AppStoreConnector::prePayRequestWithPaymentInfo(bank->getBankItemId(), bank->isPromo(), bank->getAmountMicros(),
                                                        bank->getCurrencyCode());
    }
}

void SpecialOfferWindow::update() {
    if (awaitsBankLots_ && !StaticData::current().getAppStoreItems().empty()) {
        prepareOffer();
    }
    timeLabel_->setText(GraphicUtils::makeTimeFormatString(getLeftTime(), true, 2, false));
}
