/*
 * Draws the tavern from a window state shared with the manager and turns presses into calls on
 * that manager. The layout binds the nodes first; setViewModel then stores the manager, state and
 * graphics, connects the state's signals, draws everything once and builds the table. From then on
 * a press calls the manager, and a signal of the state redraws the part concerned. Changing perks
 * goes another way: a second window reports the choice, an item command is sent from here, and the
 * general model's next update redraws the perks.
 */
#include "screens/tavern/TavernWindow.h"

#include <cmath>
#include <limits>

#include "general.pb.h"

#include "engine/control/Button.h"
#include "engine/control/ScrollView.h"
#include "engine/input/ColorLayer.h"
#include "engine/render/Sprite.h"
#include "engine/text/Label.h"
#include "logic/command/ItemCommands.h"
#include "logic/core/StringUtils.h"
#include "logic/model/Client.h"
#include "logic/model/inventory/InventoryModel.h"
#include "logic/model/window/WindowManagerOld.h"
#include "logic/rules/ModelsFacade.h"
#include "logic/rules/models/GeneralModel.h"
#include "screens/general/GeneralChangePerkWindow.h"
#include "screens/general/GeneralPortrait.h"
#include "screens/inventory/BufInfoView.h"
#include "screens/tavern/TavernViewManager.h"
#include "ui/layout/LayoutHelper.h"
#include "ui/widget/GraphicUtils.h"
#include "ui/widget/GridGroupLayer.h"
#include "ui/widget/Metrics.h"
#include "ui/widget/MultiColumnTableView.h"
#include "ui/widget/progress/TextureProgressBar.h"
#include "ui/widget/window/Backgrounds.h"
#include "ui/window/GraphicsManager.h"

namespace {

constexpr TextId kEditText{42403335};  // "Change skills"
constexpr TextId kBackText{1392075};   // "Back"
constexpr TextId kBuyText{31054527};   // "Buy"
constexpr TextId kSpeedUpText{11007};  // "Speed up"
// The smallest int, so no other priority value can be lower. The table, the scroll view and the
// buttons share it.
constexpr int kTopPriority = std::numeric_limits<int>::min();
constexpr float kDescriptionHeight = 340;
constexpr float kPerkGap = 2;
constexpr int kPerkColumns = 4;
constexpr float kTableGrowth = 1.5f;
constexpr float kTableMargin = 5;
constexpr float kFreeNoteRoom = 10;

// Dereferences every step from the client singleton to the model, so the client and its models
// must exist before this is called.
GeneralModel& generals() {
    return *Client::sharedInstance()->getModelsFacade()->getGeneralModel();
}

}  // namespace

TavernWindow* TavernWindow::load() {
    return loadLayout<TavernWindow>("TavernWindow");
}

// The state, the manager and the general model can outlive the window, and a connection left
// behind would call into a destroyed object. The tests cover a window that was loaded but never
// given a view model.
TavernWindow::~TavernWindow() {
    if (table_) {
        table_->setDataSource(nullptr);
        table_->setDelegate(nullptr);
    }
    if (viewManager_) {
        getCloseSignal().disconnect(viewManager_.get(), &TavernViewManager::closeWindow);
        viewManager_->releaseWindowState(windowState_);
    }
    if (windowState_) {
        windowState_->buyButtonsChanged.disconnect(this, &TavernWindow::updateBuyButtons);
        windowState_->promoGeneralChanged.disconnect(this, &TavernWindow::updatePromoGeneral);
        windowState_->generalInfoChanged.disconnect(this, &TavernWindow::updateGeneralInfo);
        windowState_->generalItemsChanged.disconnect(this, &TavernWindow::updateGeneralItemsData);
        windowState_->detailLayerSwitched.disconnect(this, &TavernWindow::switchGeneralDetailLayers);
    }
    if (awaitsChangedPerks_) {
        generals().generalsUpdatedSignal.disconnect(this, &TavernWindow::updateChangePerks);
    }
}

// The strings have to match the names in the layout letter for letter, so the spelling of
// selectGenerlButton cannot be changed on this side alone.
void TavernWindow::bind(engine::Binder& layout) {
    layout.member("textureWindow", textureWindow_);
    layout.member("buyGeneralLayer", buyGeneralLayer_);
    layout.member("shortBuyNameLabel", shortBuyNameLabel_);
    layout.member("sloganLabel", sloganLabel_);
    layout.member("promoGeneral", promoGeneral_);
    layout.member("selectGenerlButton", selectGenerlButton_);
    layout.member("backgroundTable", backgroundTable_);
    layout.member("myGeneralTableLayer", myGeneralTableLayer_);
    layout.member("generalLayer", generalLayer_);
    layout.member("infoLayer", infoLayer_);
    layout.member("imageLayer", imageLayer_);
    layout.member("shortNameLabel", shortNameLabel_);
    layout.member("perkGrid", perkGrid_);
    layout.member("levelLayer", levelLayer_);
    layout.member("levelProgressLayer", levelProgressLayer_);
    layout.member("levelLabel", levelLabel_);
    layout.member("levelExperienceLabel", levelExperienceLabel_);
    layout.member("pricePromoLayer", pricePromoLayer_);
    layout.member("pricePromoLabel", pricePromoLabel_);
    layout.member("freePromoLabel", freePromoLabel_);
    layout.member("realPromoLabel", realPromoLabel_);
    layout.member("buyLayer", buyLayer_);
    layout.member("priceLayer", priceLayer_);
    layout.member("priceLabel", priceLabel_);
    layout.member("freeLabel", freeLabel_);
    layout.member("freeNoteLabel", freeNoteLabel_);
    layout.member("realLabel", realLabel_);
    layout.member("detailInfoLayer", detailInfoLayer_);
    layout.member("fullNameLabel", fullNameLabel_);
    layout.member("descriptionLabel", descriptionLabel_);
    layout.member("scrollView", scrollView_);
    layout.member("infoButton", infoButton_);
    layout.member("buyPromoButton", buyPromoButton_);
    layout.member("buyButton", buyButton_);
    layout.member("editButton", editButton_);
    layout.member("backButton", backButton_);
    layout.member("speedUpButton", speedUpButton_);
    layout.member("speedUpLayer", speedUpLayer_);
    layout.member("textureProgressBar", textureProgressBar_);
    layout.selector("onBuyButtonPress", &TavernWindow::onBuyButtonPress);
    layout.selector("onBuyPromoButtonPress", &TavernWindow::onBuyPromoButtonPress);
    layout.selector("onSelectGeneralButtonPress", &TavernWindow::onSelectGeneralButtonPress);
    layout.selector("onInfoButtonPress", &TavernWindow::onInfoButtonPress);
    layout.selector("onEditButtonPress", &TavernWindow::onEditButtonPress);
    layout.selector("onBackButtonPress", &TavernWindow::onBackButtonPress);
    layout.selector("onSpeedUpButtonPress", &TavernWindow::onSpeedUpButtonPress);
}

void TavernWindow::onLayoutLoaded() {
    assignTextureWindow(textureWindow_);
    textureWindow_->setTouchPriority(kWindowTouchPriority);
}

// Needs the bound layout nodes and a manager that is not null. It connects without undoing earlier
// connections, so a window takes it once.
void TavernWindow::setViewModel(std::shared_ptr<TavernViewManager> manager, std::shared_ptr<GraphicsManager> graphics) {
    viewManager_ = std::move(manager);
    windowState_ = viewManager_->getTavernWindowState();
    windowState_->buyButtonsChanged.connect(this, &TavernWindow::updateBuyButtons);
    windowState_->promoGeneralChanged.connect(this, &TavernWindow::updatePromoGeneral);
    windowState_->generalInfoChanged.connect(this, &TavernWindow::updateGeneralInfo);
    windowState_->generalItemsChanged.connect(this, &TavernWindow::updateGeneralItemsData);
    windowState_->detailLayerSwitched.connect(this, &TavernWindow::switchGeneralDetailLayers);
    graphicsManager_ = std::move(graphics);
    getCloseSignal().connect(viewManager_.get(), &TavernViewManager::closeWindow);

    shortBuyNameLabel_->setText("");
    // The width is read before the text is emptied, since a label's size may follow its text.
    sloganLabel_->setWrapWidth(sloganLabel_->contentSize().width);
    sloganLabel_->setText("");
    freePromoLabel_->setText(windowState_->freeText);
    freeLabel_->setText(windowState_->freeText);
    // Read before the first price is drawn, because showGeneralPrice moves the caption and counts
    // from this value.
    freeLabelY_ = freeLabel_->position().y;
    fullNameLabel_->setText("");
    textureWindow_->setTextHeader(windowState_->title);
    const float descriptionWidth = scrollView_->viewSize().width;
    descriptionLabel_->setWrapWidth(descriptionWidth);
    descriptionLabel_->setText("");
    // The full width, read before updateGeneralInfo below can shorten the layer.
    levelBarWidth_ = levelProgressLayer_->contentSize().width;

    // Comes before the table is created: without an offer it enlarges the table's layer, and the
    // table then takes that size.
    updatePromoGeneral();
    updateGeneralInfo();

    myGeneralTableLayer_->removeAllChildren();
    table_ = MultiColumnTableView::create(this, myGeneralTableLayer_->contentSize());
    table_->setColCount(kColumns);
    table_->setTouchPriority(kTopPriority);
    table_->setDelegate(this);
    table_->setFillOrder(engine::FillOrder::TopDown);
    table_->setIgnoresAnchor(false);
    table_->setAnchor({0.5f, 0.5f});
    table_->setPosition(
        {myGeneralTableLayer_->contentSize().width / 2, myGeneralTableLayer_->contentSize().height / 2});
    table_->reloadData();
    myGeneralTableLayer_->addChild(table_);

    scrollView_->setViewSize({descriptionWidth, kDescriptionHeight});
    scrollView_->setTouchPriority(kTopPriority);
    scrollView_->setDirection(engine::ScrollDirection::Vertical);
    descriptionLabel_->removeFromParent();
    descriptionLabel_->setAnchor({0, 0});
    scrollView_->setContainer(descriptionLabel_);
    // updateGeneralInfo may have set an offset already, but from the old view height, so it is
    // worked out again.
    scrollDescriptionToTop();

    selectGenerlButton_->setTouchPriority(kTopPriority);
    infoButton_->setTouchPriority(kTopPriority);
    GraphicUtils::initButton(editButton_, kEditText, kTopPriority);
    GraphicUtils::initButton(backButton_, kBackText, kTopPriority);
    GraphicUtils::initButton(buyPromoButton_, kBuyText, kTopPriority);
    GraphicUtils::initButton(buyButton_, kBuyText, kTopPriority);
    GraphicUtils::initButton(speedUpButton_, kSpeedUpText, kTopPriority);
    perkGrid_->setColumnCount(kPerkColumns);
    perkGrid_->setHorizontalGap(kPerkGap);
    switchGeneralDetailLayers();
    updateBuyButtons();
}

size_t TavernWindow::numberOfCellsInTableView(engine::TableView*) {
    return windowState_ ? windowState_->items.size() : 0;
}

// Reuses a cell from the table if its first child is a portrait, and otherwise builds a new one.
// Both ways end in setGeneralData, so a reused cell drops the general it showed before. An index
// past the end gives null.
engine::TableCell* TavernWindow::tableCellAtIndex(engine::TableView* table, size_t index) {
    if (!windowState_ || index >= windowState_->items.size()) {
        return nullptr;
    }
    engine::TableCell* cell = table->dequeueCell<engine::TableCell>();
    GeneralPortrait* portrait = nullptr;
    if (cell && !cell->children().empty()) {
        portrait = dynamic_cast<GeneralPortrait*>(cell->children().front().get());
    }
    if (!portrait) {
        cell = engine::create<engine::TableCell>();
        portrait = GeneralPortrait::load();
        portrait->setPosition({2, 2});
        portrait->setAnchor({0, 0});
        // The portrait must stay the first child: the lookup above and tableCellTouched read
        // children().front().
        cell->addChild(portrait);
    }
    portrait->setGeneralData(windowState_->items[index]);
    return cell;
}

// Takes the id from the portrait and not from the cell's index, so the choice matches the general
// that the cell was filled with.
void TavernWindow::tableCellTouched(engine::TableView*, engine::TableCell* cell) {
    if (!cell->children().empty()) {
        if (auto* portrait = dynamic_cast<GeneralPortrait*>(cell->children().front().get())) {
            viewManager_->selectGeneral(portrait->getGeneralId());
        }
    }
}

// Shows the offer or hides its layer. The first call without an offer also enlarges the table;
// promoLayoutDone_ stops a repeat, which would grow a height of 200 to 300 and then to 450.
void TavernWindow::updatePromoGeneral() {
    const auto& promo = windowState_->promo;
    if (!promo && !promoLayoutDone_) {
        // The table takes the room of the missing offer.
        promoLayoutDone_ = true;
        // Read before the loop, because the loop resizes the layer it comes from.
        const float height = myGeneralTableLayer_->contentSize().height;
        for (engine::Node* node : {static_cast<engine::Node*>(backgroundTable_.get()),
                                   static_cast<engine::Node*>(myGeneralTableLayer_.get())}) {
            node->setContentSize({node->parent()->contentSize().width, kTableGrowth * height});
            // With a height of 200 the node becomes 300 high and its y is 300 * 0.5 - 5 = 145.
            node->setPositionY(kTableGrowth * height * 0.5f - kTableMargin);
        }
        // Null during the call from setViewModel, which creates the table afterwards. If the offer
        // goes away later, the existing table has to be resized, centred and loaded again.
        if (table_) {
            table_->setViewSize(myGeneralTableLayer_->contentSize());
            table_->setPosition(
                {myGeneralTableLayer_->contentSize().width / 2, myGeneralTableLayer_->contentSize().height / 2});
            table_->reloadData();
        }
    }
    if (promo) {
        showGeneralPrice(promo->item->price, true);
        promoGeneral_->setGeneralData(promo->item);
        shortBuyNameLabel_->setText(promo->shortName);
        sloganLabel_->setText(promo->slogan);
        buyGeneralLayer_->setVisible(true);
    } else {
        promoGeneral_->setGeneralData(nullptr);
        promoGeneral_->setGeneralId(0);
        buyGeneralLayer_->setVisible(false);
    }
}

// Shows one of three forms and hides the other two: a premium price in the real label, a price
// with an icon in the price layer, and a price without an icon as the free caption. The promo flag
// picks the offer's widgets or those of the chosen general. A null price changes nothing.
void TavernWindow::showGeneralPrice(const std::shared_ptr<GeneralPrice>& price, bool promo) {
    if (!price) {
        return;
    }
    engine::Layer& layer = promo ? *pricePromoLayer_ : *priceLayer_;
    engine::Label& label = promo ? *pricePromoLabel_ : *priceLabel_;
    engine::Label& free = promo ? *freePromoLabel_ : *freeLabel_;
    engine::Label& real = promo ? *realPromoLabel_ : *realLabel_;
    // Hidden up front, because the premium branch returns before the code that decides about the
    // note.
    if (!promo) {
        freeNoteLabel_->setVisible(false);
    }
    if (price->isPremium) {
        real.setVisible(true);
        real.setText(price->text);
        layer.setVisible(false);
        free.setVisible(false);
        return;
    }
    real.setVisible(false);
    label.setText(price->text);
    layer.setVisible(!price->iconName.empty());
    free.setVisible(!layer.isVisible());
    if (!promo) {
        freeNoteLabel_->setText(price->freeNote);
        freeNoteLabel_->setVisible(free.isVisible() && !price->freeNote.empty());
        // The caption makes room for its note under it.
        free.setPositionY(freeLabelY_ + (freeNoteLabel_->isVisible() ? kFreeNoteRoom : 0));
    }
}

// With no general chosen the whole layer is hidden and perks_ is emptied, so that it does not keep
// the perks of the general shown before.
void TavernWindow::updateGeneralInfo() {
    const auto& info = windowState_->info;
    if (!info) {
        generalLayer_->setVisible(false);
        perks_.clear();
        return;
    }
    imageLayer_->removeAllChildren();
    if (engine::Sprite* portrait = graphicsManager_->getSprite(info->portraitName)) {
        portrait->setAnchor({0.5f, 0});
        portrait->setPosition({imageLayer_->contentSize().width / 2, 0});
        imageLayer_->addChild(portrait);
        scaleSpriteBySize(portrait, imageLayer_->contentSize());
    }
    generalLayer_->setVisible(true);
    shortNameLabel_->setText(info->shortName);
    fullNameLabel_->setText(info->fullName);
    descriptionLabel_->setText(info->slogan);
    // Follows the new text, because the offset depends on the label's height.
    scrollDescriptionToTop();
    showGeneralLevel(*info);
    showGeneralPerks(*info);
    // Must come after showGeneralLevel, which has just shown levelLayer_ for a hired general or
    // hidden it for another: the level and the purchase take turns.
    buyLayer_->setVisible(!levelLayer_->isVisible());
    if (buyLayer_->isVisible()) {
        showGeneralPrice(info->price, false);
    }
    speedUpLayer_->setVisible(info->isTimerActive);
    speedUpButton_->setVisible(info->canSpeedup);
    editButton_->setVisible(info->canEditPerks);
    textureProgressBar_->setLabel(info->stateText);
    textureProgressBar_->setTime(info->stateStartTime, info->stateEndTime);
}

void TavernWindow::showGeneralLevel(const GeneralInfoData& info) {
    levelLayer_->setVisible(info.isHired);
    if (!info.isHired) {
        return;
    }
    levelLabel_->setText(std::to_string(info.level));
    if (info.isOnMaxLevel) {
        // Mends a bar at the last level that counted towards a level that does not come: it is full and says so.
        levelProgressLayer_->setContentSize({levelBarWidth_, levelProgressLayer_->contentSize().height});
        levelExperienceLabel_->setVisible(true);
        levelExperienceLabel_->setText(windowState_->maxLevelText);
        return;
    }
    // With 300 of 1200 experience toGo is 900, share is (1200 - 900) / 1200 = 0.25, and a bar 200
    // wide is drawn 50 wide. With 1500 of 1200 share is 1.25, which is cut to 1 so that the bar
    // stays within its full width.
    const int64_t toGo = info.experienceForNextLevel - info.experience;
    // Without a next level the bar stays empty.
    const float share = info.experienceForNextLevel > 0
                            ? std::fabs(static_cast<float>(info.experienceForNextLevel - toGo)) /
                                  static_cast<float>(info.experienceForNextLevel)
                            : 0;
    // Starts from the stored full width, since the present one may have been shortened by an
    // earlier draw.
    levelProgressLayer_->setContentSize(
        {levelBarWidth_ * std::min(share, 1.0f), levelProgressLayer_->contentSize().height});
    // The bar's figures, so that an empty bar reads as no experience yet rather than as a bar left unfilled.
    levelExperienceLabel_->setVisible(info.experienceForNextLevel > 0);
    levelExperienceLabel_->setText(StringUtils::getStringByAmount(info.experience) + " / " +
                                   StringUtils::getStringByAmount(info.experienceForNextLevel));
}

void TavernWindow::showGeneralPerks(const GeneralInfoData& info) {
    perkGrid_->removeAllChildren();
    perkGrid_->setVerticalGap(kPerkGap);
    for (const GeneralPerkData& perk : info.perks) {
        GeneralPerk* icon = GeneralPerk::load();
        icon->setPerkData(perk);
        icon->perkPressedSignal.connect(this, &TavernWindow::showPerkInfo);
        perkGrid_->addChild(icon);
    }
    // onEditButtonPress hands this copy to the perk window, which thus starts from the perks in
    // the grid.
    perks_ = info.perks;
}

// Adds each stat line as a row under the description: the name Attack with the value 5 gives the
// row "Attack 5".
void TavernWindow::showPerkInfo(const GeneralPerkData& perk) {
    std::string text = perk.description;
    for (const auto& [name, value] : perk.statLines) {
        text += "\n" + name + " " + value;
    }
    BufInfoView::Load(perk.title, text, kTopPriority);
}

void TavernWindow::switchGeneralDetailLayers() {
    if (windowState_->showDescription) {
        scrollDescriptionToTop();
        detailInfoLayer_->setVisible(true);
        infoLayer_->setVisible(false);
    } else {
        detailInfoLayer_->setVisible(false);
        infoLayer_->setVisible(true);
    }
}

// The offset is the view's height less the text's, which brings their top edges together: a view
// of 340 and a text of 500 give -160. A text of 200 gives 140, which lifts a short text from the
// bottom to the top.
void TavernWindow::scrollDescriptionToTop() {
    scrollView_->setContentOffset({0, scrollView_->viewSize().height - descriptionLabel_->contentSize().height});
}

// Keeps the player at the rows he had scrolled to, which a plain reloadData does not promise.
void TavernWindow::updateGeneralItemsData() {
    if (table_) {
        table_->reloadDataKeepingOffset();
    }
}

void TavernWindow::updateBuyButtons() {
    GraphicUtils::setEnableButton(buyPromoButton_, windowState_->buyButtonsEnabled);
    GraphicUtils::setEnableButton(buyButton_, windowState_->buyButtonsEnabled);
}

void TavernWindow::onBuyButtonPress() {
    viewManager_->buySelectedGeneral();
}

void TavernWindow::onBuyPromoButtonPress() {
    viewManager_->buyPromoGeneral();
}

void TavernWindow::onSelectGeneralButtonPress() {
    viewManager_->selectGeneral(promoGeneral_->getGeneralId());
}

void TavernWindow::onInfoButtonPress() {
    viewManager_->switchGeneralInfoAndDescription();
}

void TavernWindow::onBackButtonPress() {
    viewManager_->switchGeneralInfoAndDescription();
}

// True means that the key press was used to leave the description. With the figures showing, or
// before a state is assigned, nothing changes and the result is false.
bool TavernWindow::stepBack() {
    if (!windowState_ || !windowState_->showDescription) {
        return false;
    }
    viewManager_->switchGeneralInfoAndDescription();
    return true;
}

void TavernWindow::onSpeedUpButtonPress() {
    viewManager_->speedup();
}

// Opens one perk window at a time: while perkWindow_ points to a window, a press does nothing. The
// window answers through two signals, and closeChangePerkWindow undoes both connections.
void TavernWindow::onEditButtonPress() {
    const auto& info = windowState_->info;
    if (!info || perkWindow_) {
        return;
    }
    GeneralChangePerkWindow* window = GeneralChangePerkWindow::load();
    if (!window) {
        return;
    }
    perkWindow_ = window;
    window->setIgnoresAnchor(false);
    window->setGeneralId(info->generalId);
    window->getCloseSignal().connect(this, &TavernWindow::closeChangePerkWindow);
    window->applyPerkSignal.connect(this, &TavernWindow::changeGeneralPerk);
    window->setPerks(perks_);
    WindowManagerOld::current().showWindowCenterScreen(window);
    // Mends the tavern's frame that showed below and beside the smaller skills window as if it were its own.
    window->coverWindowsUnder();
}

// The command takes the slot's position in the general's static data and not its id, so the id is
// looked up first: with the slot ids 11, 12 and 15, slotId 15 gives index 2. Without a rune, or
// with an unknown id, nothing is sent, but the perk window closes all the same.
void TavernWindow::changeGeneralPerk(int64_t generalId, int64_t slotId, InventoryModel* rune) {
    const auto& slots = generals().findStaticDataGeneral(generalId).slots();
    int64_t index = -1;
    for (int each = 0; each < slots.size(); ++each) {
        if (slots.Get(each).id() == slotId) {
            index = each;
            break;
        }
    }
    if (rune && index >= 0) {
        gameCommand::ItemsUse::create({rune->getId()}, cm::OT_UNDEFINED, rune->getCommandId(), 0, 0, generalId, index)
            ->execute(false);
        // The grid is not redrawn here but at the model's next update, in updateChangePerks. The
        // flag lets the destructor undo the connection if the window goes first.
        generals().generalsUpdatedSignal.connect(this, &TavernWindow::updateChangePerks);
        awaitsChangedPerks_ = true;
    }
    closeChangePerkWindow();
}

// Answers one update and then disconnects itself. If no general is chosen by then, the drawing is
// skipped but the connection still ends.
void TavernWindow::updateChangePerks() {
    if (windowState_ && windowState_->info) {
        showGeneralPerks(*windowState_->info);
    }
    generals().generalsUpdatedSignal.disconnect(this, &TavernWindow::updateChangePerks);
    awaitsChangedPerks_ = false;
}

void TavernWindow::onExit() {
    // The perk window lies over the scene, and only the tavern closes it: it leaves with the tavern.
    closeChangePerkWindow();
    Layer::onExit();
}

// Called by the perk window's close signal, after a perk change and from onExit, so it must also
// work with no window open.
void TavernWindow::closeChangePerkWindow() {
    if (GeneralChangePerkWindow* window = perkWindow_.get()) {
        // Both signals are cut before the removal, so nothing the window sends while leaving can
        // call back into the tavern.
        window->getCloseSignal().disconnect(this, &TavernWindow::closeChangePerkWindow);
        window->applyPerkSignal.disconnect(this, &TavernWindow::changeGeneralPerk);
        window->removeFromParent();
    }
    perkWindow_ = nullptr;
}
