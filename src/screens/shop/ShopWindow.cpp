/*
 * Runs a tabbed shop window with a table of cards. Selecting a tab reaches switchTab, which
 * rebuilds list_, sorts it and reloads the table; tableCellAtIndex then fills cards and records
 * them in cards_ by item. A purchase comes back through buyItemShop and ends in a payment request,
 * an alert or, for buildings, the window's own signal. While an alert is open, selectedDisplay_
 * holds the choice and refreshCards waits, until alertHandler clears the one and makes up for the
 * other.
 */
#include "screens/shop/ShopWindow.h"

#include <algorithm>
#include <utility>

#include "engine/control/Button.h"
#include "engine/text/Label.h"
#include "logic/command/MapCommands.h"
#include "logic/model/Client.h"
#include "logic/model/city/City.h"
#include "logic/model/shop/AppStoreConnector.h"
#include "logic/model/tutorial/TutorialStream.h"
#include "logic/platform/SoundMgr.h"
#include "logic/rules/LocString.h"
#include "logic/rules/StaticData.h"
#include "screens/shop/ShopDisplays.h"
#include "screens/shop/ShopItem.h"
#include "screens/shop/ShopRules.h"
#include "screens/tutorial/GuideController.h"
#include "ui/layout/LayoutHelper.h"
#include "ui/widget/Metrics.h"
#include "ui/widget/MultiColumnTableView.h"
#include "ui/widget/alert/AlertBoxView.h"
#include "ui/widget/window/TextureTabWindow.h"

namespace {

constexpr TextId kBuildingsHeader{42362247};
constexpr TextId kBankHeader{42362253};
constexpr TextId kShieldTitle{1694298};
constexpr TextId kShieldQuestion{40494488};
constexpr TextId kYesText{12407};

constexpr unsigned kColumns = 3;
constexpr double kArrowAngle = 90;
constexpr int kArrowId = 1;
constexpr int kLastTouchPriority = std::numeric_limits<int>::max();

// A group number is unique only within a shop type: 2 stands for both kArmy and kSpecial, so a
// lookup by group needs the type too.
struct Section {
    ShopWindow::ShopSection id;
    const char* icon;
    TextId title;
    /// Of the building types or bank items that it lists; 0 when it does not go by groups.
    int group;
};

// switchTab uses a section id as an index into this table, so the rows must follow the numeric
// order of the ids, from 0 and without gaps. The tabs are added in this order as well.
constexpr Section kSections[] = {
    {ShopWindow::kEconomy, "ico_tab_city.png", TextId{2283}, 1},
    {ShopWindow::kArmy, "ico_tab_army.png", TextId{2286}, 2},
    {ShopWindow::kResearch, "ico_tab_tech.png", TextId{2290}, 3},
    {ShopWindow::kDecorations, "ico_tab_decor.png", TextId{2293}, 4},
    {ShopWindow::kDefence, "ico_tab_def.png", TextId{2313}, 5},
    {ShopWindow::kResources, "ico_tab_res.png", TextId{3052}, 1},
    {ShopWindow::kSpecial, "ico_tab_other.png", TextId{40513985}, 2},
    {ShopWindow::kShields, "ico_tab_shield.png", TextId{23386}, 0},
    {ShopWindow::kGifts, "ico_tab_gift.png", TextId{42170233}, 0},
};

// Changes the priority along with the enabled flag, so an allowed layer is also put first in line
// for touches and a barred one last.
void allowTouches(engine::Layer& layer, bool allowed) {
    layer.setTouchPriority(allowed ? kFirstTouchPriority : kLastTouchPriority);
    layer.setTouchEnabled(allowed);
}

}  // namespace

ShopWindow* ShopWindow::load() {
    return loadLayout<ShopWindow>("ShopWindow");
}

ShopWindow::ShopWindow() {
    TutorialStream::getInstance()->nodeSignal.connect(this, &ShopWindow::passNodeToTutorial);
}

ShopWindow::~ShopWindow() {
    // The city and the table are set in onLayoutLoaded, so both are still null if the window goes
    // before its layout has loaded.
    if (city_) {
        city_->getInformer()->removeListner(this);
    }
    if (table_) {
        // The table takes its cells from this window and must not ask for them once it is gone.
        table_->setDataSource(nullptr);
    }
}

void ShopWindow::bind(engine::Binder& layout) {
    layout.member("textureTabWindow", textureTabWindow_);
    layout.member("tableLayer", tableLayer_);
    layout.member("emptyLabel", emptyLabel_);
}

void ShopWindow::onLayoutLoaded() {
    textureTabWindow_->setTouchPriority(touchPriority());

    const engine::Size area = tableLayer_->contentSize();
    table_ = MultiColumnTableView::create(this, area);
    table_->setColCount(kColumns);
    table_->setFillOrder(engine::FillOrder::TopDown);
    table_->setTouchPriority(touchPriority());
    table_->setIgnoresAnchor(false);
    // The middle of the layer: an area of 600 by 400 puts the table at 300, 200.
    table_->setPosition({area.width / 2, area.height / 2});
    tableLayer_->addChild(table_);

    setShopType(kBuildingShop);
    // Connected after the first tabs are in place, so a selection made while adding them would not
    // reach switchTab.
    textureTabWindow_->tabSelected.connect(this, &ShopWindow::switchTab);
    city_ = Client::sharedInstance()->getCurCity();
    city_->getInformer()->addListner(this);
}

// The tab window's signal serves as this window's own; the purchases below emit it to close the
// shop.
engine::Signal<>& ShopWindow::getCloseSignal() {
    return textureTabWindow_->getCloseSignal();
}

// Rebuilds the tabs for one type but selects none and leaves list_ as it was. openShopSection
// makes the selection afterwards.
void ShopWindow::setShopType(ShopType type) {
    shopType_ = type;
    textureTabWindow_->removeTabs();
    textureTabWindow_->getTextureWindow()->setTextHeader(locString(type == kBank ? kBankHeader : kBuildingsHeader));
    for (const Section& section : kSections) {
        if (getShopType(section.id) == type) {
            textureTabWindow_->addTab(section.id, section.title, section.icon,
                                      type == kBank ? TextureTabWindow::STYLE_SHOP : TextureTabWindow::STYLE_BUILDING);
        }
    }
}

void ShopWindow::openShopSection(ShopSection section) {
    // Only tabs of the current type exist, so those of the other type must be built before one of
    // them can be selected.
    if (getShopType(section) != shopType_) {
        setShopType(getShopType(section));
    }
    textureTabWindow_->selectTab(section);
}

void ShopWindow::openSectionOfGroup(ShopType type, int group) {
    for (const Section& section : kSections) {
        // Group 0 marks sections that do not go by groups. Without this test it would open
        // kShields or kGifts. An unknown group opens nothing.
        if (group != 0 && section.group == group && getShopType(section.id) == type) {
            openShopSection(section.id);
        }
    }
}

void ShopWindow::navigateToBuilding(int64_t buildingTypeId) {
    // An unknown building type still opens the shop, at kEconomy.
    if (const auto* type = StaticData::find(StaticData::current().getBuildingTypes(), buildingTypeId)) {
        openSectionOfGroup(kBuildingShop, type->groupid());
    } else {
        openShopSection(kEconomy);
    }
    // A card further down must be in view, or nothing could point at it and the lesson could not be followed.
    const auto card = std::ranges::find(list_, buildingTypeId, &Entry::itemId);
    // Opening the section has refilled list_ by now, and a place in list_ is also the index in the
    // table. A building that the section leaves out is not found, and nothing scrolls.
    if (card != list_.end()) {
        table_->scrollToShow(static_cast<size_t>(card - list_.begin()));
    }
}

// The target is noted before navigating, because the arrow is attached in tableCellAtIndex while
// the table makes its cards. An unknown type leaves the earlier target as it is.
void ShopWindow::setArrowToBuilding(int64_t buildingTypeId) {
    if (StaticData::current().getBuildingTypes().contains(buildingTypeId)) {
        arrowItemId_ = buildingTypeId;
    }
    navigateToBuilding(buildingTypeId);
}

// Takes the first item with this product id and opens its group. An unknown id sets no arrow and
// opens kResources.
void ShopWindow::setArrowToProduct(const std::string& productId) {
    for (const auto& [key, item] : StaticData::current().getResourceShopItems()) {
        if (item.productId == productId) {
            arrowItemId_ = key;
            openSectionOfGroup(kBank, item.groupId);
            return;
        }
    }
    openShopSection(kResources);
}

void ShopWindow::switchTab(unsigned section) {
    SoundMgr::sharedInstance()->playEffect(SoundMgr::Sounds::Click);
    // The arrows hang on cards that the reload is about to use for other items.
    GuideController::sharedInstance()->removeArrows();
    list_.clear();
    if (section <= kDefence) {
        addBuildings(kSections[section].group);
    } else if (section == kShields) {
        addShields();
    } else if (section <= kGifts) {
        // kGifts has group 0, so the flag selects by promotion instead of by group.
        addBankItem(kSections[section].group, section == kGifts);
    }
    // Items with equal keys keep the order in which they were added: keys 20, 10, 10 become the
    // first 10, the second 10, then 20.
    std::ranges::stable_sort(list_, {}, &Entry::sortKey);
    emptyLabel_->setVisible(list_.empty());
    table_->reloadData();
    table_->scrollToTop();
}

void ShopWindow::addBuildings(int group) {
    for (const auto& [id, type] : StaticData::current().getBuildingTypes()) {
        if (type.forsale() && type.groupid() == group) {
            const auto [count, maximum, nextHallLevel] = ShopDisplayBuilding::getCounterBuilding(id);
            // A type at its maximum stays listed if a later hall level allows more: 3 of 3 with a
            // next level of 5 is shown, 3 of 3 with 0 is not.
            if (count < maximum || nextHallLevel > 0) {
                list_.push_back({id, type.sorter()});
            }
        }
    }
}

void ShopWindow::addBankItem(int group, bool promo) {
    for (const auto& [key, item] : StaticData::current().getResourceShopItems()) {
        // The promo list ignores groups, while a group's list does not exclude promotions. An
        // active promo item of group 2 is therefore found under both kSpecial and kGifts.
        if ((promo ? item.promo : item.groupId == group) && item.active && item.visible && item.isActiveByTime()) {
            list_.push_back({key, item.sorter});
        }
    }
}

void ShopWindow::addShields() {
    for (const auto& [id, type] : StaticData::current().getShieldTypes()) {
        list_.push_back({id, type.sorter()});
    }
}

// Chooses the display by the selected tab and not by the item, so its branches must match those of
// switchTab. Null means that no known tab is selected.
ShopItemDisplay* ShopWindow::createShopItem() const {
    const int section = textureTabWindow_->getSelectTabId();
    if (section < kEconomy || section > kGifts) {
        return nullptr;
    }
    if (section <= kDefence) {
        return ShopDisplayBuilding::load();
    }
    if (section == kShields) {
        return ShopDisplayShield::load();
    }
    ShopDisplayBank* display = ShopDisplayBank::load();
    display->setPromo(section == kGifts);
    return display;
}

// Relies on the card being the first child of its cell, as tableCellAtIndex adds it.
ShopItem* ShopWindow::getItemFromCell(const engine::TableCell& cell) {
    return cell.childCount() == 0 ? nullptr : dynamic_cast<ShopItem*>(cell.children().front().get());
}

engine::TableCell* ShopWindow::tableCellAtIndex(engine::TableView* table, size_t index) {
    engine::TableCell* cell = table->dequeueCell();
    if (!cell) {
        cell = engine::create<engine::TableCell>();
        ShopItem* card = ShopItem::load();
        // Connected once, when the card is made. Doing it for each reuse would make one press buy
        // several times.
        card->buySignal.connect(this, &ShopWindow::buyItemShop);
        cell->addChild(card);
    }
    ShopItem* card = getItemFromCell(*cell);
    const int64_t itemId = list_.at(index).itemId;
    // A reused card may come from another section, so it gets a display of the current kind before
    // the item is shown.
    card->setDisplayItem(createShopItem());
    card->showItem(itemId);
    // A reused card no longer stands for the goods that it showed before.
    std::erase_if(cards_, [card](const auto& entry) { return entry.second == card; });
    // When a card moves from item 12 to item 40, the entry for 12 has just gone and 40 now leads
    // to the card. refreshCards depends on this, or it would put the old item back.
    cards_[itemId] = card;
    if (arrowItemId_ == card->getItemId()) {
        // Cleared at once, so the arrow is added a single time and not again whenever the card is
        // refilled.
        arrowItemId_ = kNoArrow;
        GuideController::sharedInstance()->addArrow(kArrowAngle, card, engine::Point{}, kArrowId, true);
    }
    return cell;
}

void ShopWindow::buyItemShop(ShopItemDisplay& display) {
    // A purchase can emit the close signal, and the window must survive until this call has
    // returned.
    keepUntilFrameEnd();
    if (auto* bankItem = dynamic_cast<ShopDisplayBank*>(&display)) {
        buyBankItem(*bankItem);
    } else if (dynamic_cast<ShopDisplayShield*>(&display)) {
        offerShield(display);
    } else {
        // Buildings are not paid for here; whoever listens to the signal receives the building
        // type's id and carries on.
        buySignal.emit(display.getItemId());
    }
}

void ShopWindow::buyBankItem(ShopDisplayBank& display) {
    // An item with a bank id is paid for through the app store. One without it is a resource pack
    // with a price in diamonds, and if that price is absent too, nothing happens.
    if (display.getBankItemId() != 0) {
        AppStoreConnector::prePayRequestWithPaymentInfo(display.getBankItemId(), display.isPromo(),
                                                        display.getAmountMicros(), display.getCurrencyCode());
    } else if (const auto* price = display.getResource(cm::DIAMOND)) {
        // The alert answers later with a mere tag, so the display is kept for alertHandler to know
        // what was chosen.
        selectedDisplay_ = &display;
        shop::confirmExchange(display.getResourceBuy(), display.getResourceAmountBuy(), price->amount,
                              {this, &ShopWindow::alertHandler}, kExchangeConfirmed);
    }
}

void ShopWindow::offerShield(ShopItemDisplay& display) {
    const auto* price = display.getResource(cm::DIAMOND);
    // A shield without a price in diamonds is bought at once, with no question.
    if (!price) {
        buyShield(display.getItemId());
        return;
    }
    selectedDisplay_ = &display;
    engine::Button* yes =
        AlertBox::button(locString(kYesText), AlertBox::GREEN, kShieldConfirmed, static_cast<int>(price->amount));
    AlertBox::createAlert(AlertBox::PIC_ALERT_03, locString(kShieldTitle), locString(kShieldQuestion),
                          {this, &ShopWindow::alertHandler}, {yes})
        ->show();
}

// Sends the purchase and closes the shop without looking at the price; alertHandler has compared
// the diamonds before it comes here.
void ShopWindow::buyShield(int64_t shieldTypeId) {
    SoundMgr::sharedInstance()->playEffect(SoundMgr::Sounds::Shield);
    gameCommand::ShieldBuy::create(Client::sharedInstance()->getCurCityID(), shieldTypeId)->execute(false);
    getCloseSignal().emit();
}

// Receives the answers of all the alerts opened here, told apart by tag. A tag that is none of the
// three, such as the 0 of "No", buys nothing and only reaches the cleanup.
void ShopWindow::alertHandler(int tag) {
    keepUntilFrameEnd();
    if (tag == kOpenBank) {
        openShopSection(kResources);
    } else if (tag == kShieldConfirmed || tag == kExchangeConfirmed) {
        // Also guards the lines below: enoughDiamonds is false without a selection, so
        // selectedDisplay_ is not null when a shield is bought.
        if (!enoughDiamonds()) {
            showAlertNotEnoughtDiam();
        } else if (tag == kShieldConfirmed) {
            buyShield(selectedDisplay_->getItemId());
        } else if (const auto* pack = dynamic_cast<ShopDisplayBank*>(selectedDisplay_.get())) {
            shop::exchange(pack->getResourceBuy(), pack->getResourceAmountBuy());
            getCloseSignal().emit();
        }
    }
    // Must come before the refresh, since refreshCards puts itself off for as long as a display is
    // selected.
    selectedDisplay_.reset();
    // Reads and clears the flag in one step, so updates that came in during the alert lead to a
    // single refresh.
    if (std::exchange(cardsStale_, false)) {
        refreshCards();
    }
}

void ShopWindow::refreshCards() {
    // Showing the cards again could change the very display that the open alert asks about, so the
    // refresh is only noted.
    if (selectedDisplay_) {
        cardsStale_ = true;
        return;
    }
    for (const auto& [itemId, card] : cards_) {
        card->showItem(itemId);
    }
}

// No selection or no price in diamonds counts as not enough, which keeps a purchase from going
// through on missing data.
bool ShopWindow::enoughDiamonds() const {
    const auto* price = selectedDisplay_ ? selectedDisplay_->getResource(cm::DIAMOND) : nullptr;
    return price && price->enough;
}

void ShopWindow::showAlertNotEnoughtDiam() {
    // Accepting this alert returns to alertHandler with kOpenBank, which opens kResources. The
    // failed purchase is not remembered.
    AlertBoxView::showAlertDefault(AlertPreset::NotEnoughDiamonds, {this, &ShopWindow::alertHandler}, kOpenBank);
}

void ShopWindow::passNodeToTutorial(TutorialNodeFilter filter, engine::Ref<engine::Node>& node) {
    // Once the tutorial has asked for anything, the list stays as it is and only the wanted card can be bought.
    textureTabWindow_->tabSelected.disconnect(this, &ShopWindow::switchTab);
    // All cards are barred first, so when a different node is asked for, or the item has no card,
    // no buy button takes touches.
    for (const auto& [id, card] : cards_) {
        allowTouches(*card->getBuyButton(), false);
    }
    // Finds only items for which the table has made a card. One further down must first be brought
    // into view, as navigateToBuilding does.
    const auto wanted = cards_.find(filter.id);
    if (filter.name != TutorialGetNodeName::SHOP_ITEM_BUY_BUTTON || wanted == cards_.end()) {
        return;
    }
    allowTouches(*wanted->second->getBuyButton(), true);
    // Hands the button back through the reference; on the early return above, node keeps what the
    // caller had in it.
    node = wanted->second->getBuyButton();
    // The table and its layer give way as well, so the list cannot take the touches meant for the
    // one open button.
    table_->setTouchPriority(kLastTouchPriority);
    allowTouches(*tableLayer_, false);
    // Keeps the back key from closing the window in the middle of the lesson.
    textureTabWindow_->getTextureWindow()->disableCloseOnBackClick();
}
