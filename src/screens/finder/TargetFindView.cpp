/*
 * Lets the player search for targets by tab, lists them as rows and sends searches and refreshes
 * to the server. The page hangs on tab_: showTab() sets it, rebuilds rows_ from the client's
 * current targets and chooses between the result, search and help layers. Button presses check
 * prices, ask through alerts that come back to alertHandler(), and send commands; replies arrive
 * in onGetNextTarget() and onBuy(). onServerTime() advances the tab's refresh clock and passes the
 * time to the rows. The layout must be loaded before open() is called.
 */
#include "screens/finder/TargetFindView.h"

#include <algorithm>
#include <cmath>

#include "engine/control/Button.h"
#include "engine/render/Sprite.h"
#include "engine/text/Label.h"
#include "logic/command/MapCommands.h"
#include "logic/content/ContentManager.h"
#include "logic/core/FormatText.h"
#include "logic/core/Formats.h"
#include "logic/model/Client.h"
#include "logic/model/army/Army.h"
#include "logic/model/city/Building.h"
#include "logic/model/city/City.h"
#include "logic/model/notice/PopupMessageCenter.h"
#include "logic/model/quest/DailyQuest.h"
#include "logic/rules/LocString.h"
#include "logic/rules/ModelsFacade.h"
#include "logic/rules/StaticData.h"
#include "logic/rules/models/InvaderModel.h"
#include "screens/city/HudClearance.h"
#include "screens/finder/ThiefCellPlayer.h"
#include "screens/startup/LoadingView.h"
#include "ui/layout/LayoutHelper.h"
#include "ui/widget/Fonts.h"
#include "ui/widget/GraphicUtils.h"
#include "ui/widget/Metrics.h"
#include "ui/widget/alert/AlertBoxView.h"
#include "ui/widget/description/BaseDescriptionTable.h"
#include "ui/widget/text/LabelExtension.h"
#include "ui/widget/window/TextureTabWindow.h"
#include "ui/widget/window/TextureWindow.h"

namespace {

namespace stat = pb::statvalue;

double hallStatValue(stat::StatName name) {
    return Client::sharedInstance()->getCurCity()->getHallStat(name);
}

constexpr TextId kFindText{684254};
constexpr TextId kRefreshText{31020989};
constexpr TextId kSearchHint{40193273};
constexpr TextId kEmptyText{1066257};
constexpr TextId kHeaderText{43562359};
constexpr TextId kInactiveText{30109206};
constexpr TextId kInvasionsHint{43562879};
constexpr TextId kExpeditionsHint{40919555};
constexpr TextId kFailedGoldPopup{41957481};
constexpr TextId kFailedDiamondsPopup{41957478};
constexpr TextId kArmyTitle{40549557};
constexpr TextId kArmyText{40549554};
constexpr TextId kArmyButton{11007};
constexpr TextId kCancelButton{35170};
constexpr TextId kRegenerateTitle{40503928};
constexpr TextId kRegenerateText{40503920};
constexpr TextId kYesText{12407};
constexpr TextId kNothingEvents{40536399};
constexpr TextId kNothingAdventures{40536402};
constexpr TextId kOkText{40175125};
constexpr TextId kCampsHeader{42106889};
constexpr TextId kEventsHeader{42106895};
constexpr TextId kExpeditionsHeader{42106898};
constexpr TextId kAdventuresHeader{42106901};
constexpr TextId kOpensAtHallText{44199517};
constexpr int kIntelligencePriceBaseKey = 97;
constexpr int kRegeneratePriceKey = 228;
// The last hall level at which expeditions and adventures still wait for the hall, not the one
// that opens them: with 4 here, the tab note speaks of level 5.
constexpr int kExpeditionsHallLevel = 4;
constexpr int kTableTouchPriority = kFirstTouchPriority + 100;
constexpr engine::Color kWhite{255, 255, 255};

struct TabButton {
    TargetFindView::Tabs tab;
    TextId title;
    const char* icon;
};

// Events, invasions and help have no entry, so hasButton() is false for them and open() shows them
// without selecting a button.
constexpr TabButton kTabButtons[] = {
    {TargetFindView::kPlayers, TextId{40177597}, "icon_tab_players.png"},
    {TargetFindView::kCamps, TextId{40147394}, "icon_tab_castle.png"},
    {TargetFindView::kExpeditions, TextId{40498227}, "icon_tab_expedition.png"},
    {TargetFindView::kAdventures, TextId{40498230}, "icon_tab_adventures.png"},
};

Client& client() {
    return *Client::sharedInstance();
}

City& currentCity() {
    return *client().getCurCity();
}

// A city without a hall counts as level 0, which puts it below the threshold used here.
int hallLevel() {
    const Building* hall = currentCity().getHall();
    return hall ? hall->getLevel() : 0;
}

int hallStat(stat::StatName name) {
    return static_cast<int>(hallStatValue(name));
}

/// The search page shows the mark of the tab that it searches; the tabs without a button have their help row's.
const char* searchPictureOf(int tab) {
    for (const TabButton& button : kTabButtons) {
        if (button.tab == tab) {
            return button.icon;
        }
    }
    return tab == TargetFindView::kEvents ? "icon_snow_box.png" : "icon_target_invasion.png";
}

bool hasButton(int tab) {
    return std::ranges::any_of(kTabButtons, [tab](const TabButton& button) { return button.tab == tab; });
}

// Picks the reason shown on a closed tab. For expeditions and adventures it depends on the hall:
// up to level 4 one text, from level 5 another.
TextId inactiveHint(int tab) {
    switch (tab) {
    case TargetFindView::kAdventures:
        return TextId{hallLevel() <= kExpeditionsHallLevel ? 40513438 : 40498392};
    case TargetFindView::kInvasions:
        return kInvasionsHint;
    case TargetFindView::kExpeditions:
        return TextId{hallLevel() <= kExpeditionsHallLevel ? 40923802 : 40498395};
    default:
        return TextId{30109203};
    }
}

struct HelpRow {
    TextId header;
    TextId message;
    const char* icon;
};

constexpr HelpRow kHelpRows[] = {
    {TextId{40499112}, TextId{40499116}, "icon_snow_box.png"},
    {TextId{40499106}, TextId{40923964}, "icon_expedition.png"},
    {TextId{40499100}, TextId{40499103}, "icon_daily_objects.png"},
    {TextId{40499093}, TextId{40499097}, "icon_capture_camps.png"},
    {TextId{40499085}, TextId{40499090}, "icon_avatars_players.png"},
};

}  // namespace

TargetFindView* TargetFindView::load() {
    return loadLayout<TargetFindView>("TargetFindView");
}

// Undoes what onLayoutLoaded() hooked up, since the signal, the table and both listener lists
// could otherwise go on calling a destroyed view. The null checks cover a view that goes before
// its layout was bound.
TargetFindView::~TargetFindView() {
    if (textureTabWindow_) {
        textureTabWindow_->tabSelected.disconnect(this, &TargetFindView::switchTab);
    }
    if (table_) {
        table_->setDataSource(nullptr);
    }
    client().getProcessCenter()->removeListner(this);
    Router::sharedInstance()->removeListener(this);
}

void TargetFindView::bind(engine::Binder& layout) {
    layout.member("textureTabWindow", textureTabWindow_);
    layout.member("labelFindText", labelFindText_);
    layout.member("layerResult", layerResult_);
    layout.member("layerSearch", layerSearch_);
    layout.member("searchPicture", searchPicture_);
    layout.member("emptyLabel", emptyLabel_);
    layout.member("layerHeader", layerHeader_);
    layout.member("buttonFind", buttonFind_);
    layout.member("buttonRefresh", buttonRefresh_);
    layout.member("labelHeadRemain", labelHeadRemain_);
    layout.member("layerRefreshPrice", layerRefreshPrice_);
    layout.member("tableDescription", tableDescription_);
    layout.selector("onFindButtonPress", &TargetFindView::onFindButtonPress);
    layout.selector("onButtonFindPress", &TargetFindView::onFindButtonPress);
    layout.selector("onButtonRefreshPress", &TargetFindView::onButtonRefreshPress);
}

void TargetFindView::onLayoutLoaded() {
    // Remembers the height as displayed, before showTab() swaps the frame, so that each tab's
    // picture can be scaled back to it. A picture 100 high at scale 0.5 gives 50; a later frame
    // 200 high then gets scale 0.25.
    searchPictureHeight_ = searchPicture_->contentSize().height * searchPicture_->scale();
    setMessageFilter(true);
    Router::sharedInstance()->addListener(this);
    setSelector(proto::Thief3Next, &TargetFindView::onGetNextTarget);
    setSelector(proto::Thief3Buy, &TargetFindView::onBuy);

    const double product =
        hallStatValue(stat::INTELLIGENCE_PRICE) * StaticData::current().getGlobalDoubleByKey(kIntelligencePriceBaseKey);
    // Drops the fraction but does not let the price end at 0: a product of 3.75 gives 3, while 0.4
    // gives 0 and then 1.
    intelligencePrice_ = static_cast<int64_t>(std::trunc(product));
    if (intelligencePrice_ == 0) {
        intelligencePrice_ = 1;
    }

    textureTabWindow_->setTouchPriority(touchPriority());
    GraphicUtils::initButton(buttonFind_, kFindText, kFirstTouchPriority);
    GraphicUtils::initButton(buttonRefresh_, kRefreshText, kFirstTouchPriority);
    labelFindText_->setText(locString(kSearchHint));
    layerSearch_->setVisible(true);
    layerResult_->setVisible(true);

    const engine::Size area = layerResult_->contentSize();
    table_ = engine::TableView::create(this, area);
    table_->setDirection(engine::ScrollDirection::Vertical);
    table_->setFillOrder(engine::FillOrder::TopDown);
    table_->setTouchPriority(kTableTouchPriority);
    table_->setIgnoresAnchor(false);
    table_->setPosition({area.width / 2, area.height / 2});
    layerResult_->addChild(table_);
    // The layout sizes the window for a phone's height: on a taller screen its list of targets grows into the room
    // that the HUD leaves rather than cut its last rows.
    hudClearance::growsIntoRoom(*table_);

    client().getProcessCenter()->addListner(this, ProcessCenter::PERIODIC, 1000);

    labelHeadRemain_->setText({});
    header_ = LabelExtension::create();
    // header_ stands in for the emptied label and spans its parent's whole width, so that centred
    // text has the full line. With a parent 400 wide and the label at x 200, y 50 and 20 high,
    // header_ is placed at x 0, y 40.
    engine::Node* parent = labelHeadRemain_->parent();
    header_->setContentSize({parent->contentSize().width, 0});
    header_->setPosition({labelHeadRemain_->position().x - parent->contentSize().width / 2,
                          labelHeadRemain_->position().y - labelHeadRemain_->contentSize().height / 2});
    header_->setFontColor(kWhite);
    header_->setAlignment(engine::TextAlign::Center);
    header_->setFont(fonts::kLarge);
    parent->addChild(header_);
    for (engine::Node* child : layerHeader_->children()) {
        if (child->name() == "headerBack") {
            headerBack_ = child;
        }
    }

    emptyLabel_->setText(locString(kEmptyText));
    textureTabWindow_->getTextureWindow()->setTextHeader(locString(kHeaderText));
    for (const TabButton& button : kTabButtons) {
        textureTabWindow_->addTab(button.tab, button.title, button.icon, TextureTabWindow::STYLE_SHOP);
        textureTabWindow_->setTabNote(button.tab, openingNote(button.tab));
    }
    textureTabWindow_->tabSelected.connect(this, &TargetFindView::switchTab);
}

engine::Signal<>& TargetFindView::getCloseSignal() {
    return textureTabWindow_->getCloseSignal();
}

void TargetFindView::selectTab(Tabs tab) {
    if (hasButton(tab)) {
        textureTabWindow_->selectTab(static_cast<uint16_t>(tab));
    }
}

// Tabs with a button are selected through the tab window, so that button and page agree; its
// signal then leads to switchTab(). The rest, help among them, go to switchTab() directly.
void TargetFindView::open(int tab) {
    if (hasButton(tab)) {
        selectTab(static_cast<Tabs>(tab));
    } else {
        switchTab(tab);
    }
}

bool TargetFindView::isTabActive(int tab) {
    return StaticData::isTabActive(tab);
}

// Gives the note for a tab button that says at which hall level the tab opens, or nothing when the
// hall is not what it waits for. Inactive expeditions at hall level 3 yield the text with 5; from
// hall level 5 on the note is empty even if the tab is inactive.
std::string TargetFindView::openingNote(int tab) {
    const bool waitsForTheHall = tab == kAdventures || tab == kExpeditions;
    if (!waitsForTheHall || isTabActive(tab) || hallLevel() > kExpeditionsHallLevel) {
        return {};
    }
    return formatText(locString(kOpensAtHallText), kExpeditionsHallLevel + 1);
}

// Null while the client holds no data for the current tab, so callers check it before reading a
// price. The pointer leads into the client's own map and is meant for use at once, not for
// keeping.
const go::Thief3TabData* TargetFindView::tabData() const {
    const auto& data = client().getTabData();
    const auto found = data.find(tab_);
    return found == data.end() ? nullptr : &found->second;
}

void TargetFindView::faqMode() {
    embedded_ = true;
    layerSearch_->setVisible(false);
    layerResult_->setVisible(true);
    layerResult_->setAnchor({1.1f, 1.0f});
}

void TargetFindView::switchTab(int tab) {
    showTab(tab);
    // The window fits the page that shows and grows for another only under its foot, so that its tabs and its close
    // button stay under the player's finger from page to page.
    if (!embedded_) {
        hudClearance::fitToRows(*this);
    }
}

// Rebuilds the whole page for a tab. The layers are hidden and the old rows dropped first, so the
// branches below reveal just what they need: help, a closed tab's hint, the list or the empty
// search page. tab_ is set at the top because tabData() and updateHeader() read it.
void TargetFindView::showTab(int tab) {
    tab_ = tab;
    layerSearch_->setVisible(false);
    layerResult_->setVisible(false);
    tableDescription_->setVisible(false);
    clearCells();
    const auto& settings = StaticData::current().getThiefTabSettings();
    // The settings are indexed by tab number, so a tab outside them has nothing to search. Help is
    // the one such tab that gets a page; for another the layers stay hidden.
    if (tab < 0 || static_cast<size_t>(tab) >= settings.size()) {
        layerHeader_->setVisible(false);
        if (tab == kHelp) {
            showHelp();
        }
        return;
    }
    layerHeader_->setVisible(true);
    if (engine::SpriteFrame* picture = ContentManager::current().spriteFrame(searchPictureOf(tab))) {
        searchPicture_->setFrame(picture);
        searchPicture_->setScale(searchPictureHeight_ / searchPicture_->contentSize().height);
    }
    buttonFind_->setVisible(true);
    layerRefreshPrice_->setVisible(true);
    showRefreshButton(tab == kEvents || tab == kExpeditions || tab == kAdventures);
    header_->setFontColor(kWhite);
    if (!isTabActive(tab)) {
        showHeaderLine(locString(kInactiveText), true);
        layerRefreshPrice_->removeAllChildren();
        GraphicUtils::setEnableButton(buttonFind_, false);
        GraphicUtils::setEnableButton(buttonRefresh_, false);
        labelFindText_->setText(locString(inactiveHint(tab)));
        layerSearch_->setVisible(true);
        return;
    }
    setButtonsEnabled(true);
    labelFindText_->setText(locString(tab == kInvasions     ? kInvasionsHint
                                      : tab == kExpeditions ? kExpeditionsHint
                                                            : kSearchHint));

    auto& targets = client().getCurrentTargets();
    if (tab == kInvasions) {
        orderInvasions(targets);
    }
    for (const ThiefNextTarget& record : targets) {
        const go::NextTarget& target = record.target;
        // Skips records of other tabs, as the client keeps the targets of several tabs in one
        // list, and those that name neither a user nor a tower type.
        if (target.tab() != tab || (!target.has_userid() && !target.has_towertypeid())) {
            continue;
        }
        engine::Ref<ThiefCellPlayer> row = ThiefCellPlayer::load();
        rowSize_ = row->contentSize();
        row->setTarget(tab, target);
        if (tab == kPlayers && target.id() >= 7 && target.id() <= 9) {
            row->setCost(true);
        }
        row->setShopCallback(shopCallback_);
        rows_.push_back(row);
    }
    if (rows_.empty()) {
        layerSearch_->setVisible(true);
    } else {
        layerResult_->setVisible(true);
        table_->reloadData();
    }
    updateHeader();
    // Gives the new rows the time at once instead of leaving them without it until the next tick,
    // so it must follow the filling of rows_.
    onServerTime(ProcessCenter::now());
}

void TargetFindView::showHelp() {
    // Nothing to search on the help page.
    buttonFind_->setVisible(false);
    buttonRefresh_->setVisible(false);
    layerRefreshPrice_->setVisible(false);
    tableDescription_->clearTable();
    tableDescription_->setVisible(true);
    for (const HelpRow& row : kHelpRows) {
        tableDescription_->addCellModel(locString(row.header), locString(row.message), row.icon);
    }
    tableDescription_->updateTable();
}

// Moves invasions that are still live ahead of the others and keeps the order within both groups.
// Take a player target P, an ended invasion A, a camp C and a live invasion B in that order:
// places holds 1 and 3, the partition turns A, B into B, A, and the list becomes P, B, C, A.
void TargetFindView::orderInvasions(std::vector<ThiefNextTarget>& targets) {
    const InvaderModel* invaders = client().getModelsFacade()->getInvaderModel().get();
    const auto live = [invaders](const ThiefNextTarget& record) {
        // A phase below 2 counts as live. Without the invader model nothing does, and the order
        // stays as it was.
        return record.target.has_invader() && invaders && invaders->getInvaderPhase(record.target.invader().id()) < 2;
    };
    // Only the invasions' places are shuffled, so that the other tabs keep their order.
    std::vector<size_t> places;
    std::vector<ThiefNextTarget> invasions;
    for (size_t i = 0; i < targets.size(); ++i) {
        if (targets[i].target.tab() == kInvasions) {
            places.push_back(i);
            invasions.push_back(targets[i]);
        }
    }
    std::stable_partition(invasions.begin(), invasions.end(), live);
    for (size_t i = 0; i < places.size(); ++i) {
        targets[places[i]] = invasions[i];
    }
}

void TargetFindView::clearCells() {
    rows_.clear();
    if (table_) {
        table_->reloadData();
    }
}

ThiefCellPlayer* TargetFindView::getThiefCell(size_t index) const {
    return index < rows_.size() ? rows_[index].get() : nullptr;
}

engine::TableCell* TargetFindView::tableCellAtIndex(engine::TableView*, size_t index) {
    return getThiefCell(index);
}

engine::Size TargetFindView::tableCellSizeForIndex(engine::TableView*, size_t index) {
    const ThiefCellPlayer* row = getThiefCell(index);
    return row ? row->contentSize() : engine::Size{};
}

// Shows the next search's price and the tab's counters. A closed tab is left alone, as showTab()
// has put its own message in the header line. The old price is removed before a new one is made,
// so a missing price or one of 0 leaves that place empty.
void TargetFindView::updateHeader() {
    if (!isTabActive(tab_)) {
        return;
    }
    layerRefreshPrice_->removeAllChildren();
    if (const go::Thief3TabData* data = tabData(); data && data->has_nextgoldprice() && data->nextgoldprice() > 0) {
        LabelExtension* price = LabelExtension::create();
        const engine::Size area = layerRefreshPrice_->contentSize();
        price->setFont(fonts::kLargeShadow);
        price->setFontColor(kWhite);
        price->setIgnoresAnchor(false);
        price->setAnchor({1, 0});
        price->setPosition({area.width, area.height / 2});
        price->setContentSize(area);
        price->setAlignment(engine::TextAlign::Right);
        price->setString(
            formatText("[img=mini_gold]%s", GraphicUtils::makeMoneyFormatString(data->nextgoldprice(), " ", 3)));
        layerRefreshPrice_->addChild(price);
    }
    const DailyQuest& quests = *client().getDailyQuest();
    std::string text;
    switch (tab_) {
    case kPlayers:
        showHeaderLine({}, false);
        return;
    case kCamps: {
        // Both stats are limits; the text shows what is left and then the limit. A capture stat of
        // 5 with 2 camps in the list gives 3 and 5.
        const int capture = hallStat(stat::CAMP_CAPTURE);
        const int vampire = hallStat(stat::CAMP_VAMPIRE);
        text = formatText(
            locString(kCampsHeader),
            formatText("[img=ico_camp_capture]%d", capture - static_cast<int>(currentCity().getCampList().size())),
            formatText("%d", capture),
            formatText("[img=ico_camp_spot]%d", vampire - static_cast<int>(currentCity().getSpotMap().size())),
            formatText("%d", vampire));
        break;
    }
    case kEvents:
        text =
            formatText(locString(kEventsHeader), formatText("[img=ico_event_small]%d", quests.getAvaliableQuestCount()),
                       formatText("%d", quests.getMaxQuestCount()));
        break;
    case kExpeditions:
        text = formatText(locString(kExpeditionsHeader),
                          formatText("[img=icon_expedition_small]%d", quests.getExpeditionsCount()),
                          formatText("%d", quests.getMaxExpeditionsCount()));
        break;
    case kAdventures:
        text =
            formatText(locString(kAdventuresHeader), formatText("[img=icon_adventures]%d", quests.getAdventuresCount()),
                       formatText("%d", quests.getMaxAdventuresCount()));
        break;
    default:
        break;
    }
    showHeaderLine(text, true);
}

void TargetFindView::showHeaderLine(const std::string& text, bool shown) {
    if (shown) {
        header_->setString(text);
    }
    header_->setVisible(shown);
    // The dark plate under the line is ours: without a line to carry it stands empty.
    if (headerBack_) {
        headerBack_->setVisible(shown && !text.empty());
    }
}

// Lays the row out from right to left as refresh, find and price, with gaps of 5. With refresh 80
// wide at x 300 and find 120 wide, find goes to 300 - 40 - 5 - 60 = 195 and the price to 195 - 60
// - 5 = 130. With refresh hidden, find moves to 295 and the price to 230.
void TargetFindView::showRefreshButton(bool show) {
    buttonRefresh_->setVisible(show);
    const float refreshX = buttonRefresh_->position().x;
    // Both buttons are placed by their centres.
    const float findHalf = buttonFind_->contentSize().width / 2;
    buttonFind_->setPositionX(show ? refreshX - buttonRefresh_->contentSize().width / 2 - 5 - findHalf : refreshX - 5);
    layerRefreshPrice_->setPositionX(buttonFind_->position().x - buttonFind_->contentSize().width / 2 - 5);
}

void TargetFindView::onServerTime(int64_t nowMs) {
    const auto& settings = StaticData::current().getThiefTabSettings();
    if (tab_ < 0 || static_cast<size_t>(tab_) >= settings.size() || !isTabActive(tab_)) {
        return;
    }
    const go::Thief3TabSettings& setting = settings[static_cast<size_t>(tab_)];
    auto& data = client().getTabData();
    if (auto found = data.find(tab_); found != data.end()) {
        go::Thief3TabData& tab = const_cast<go::Thief3TabData&>(found->second);
        const int64_t period = int64_t{setting.refreshtimeminutes()} * 60000;
        // Catches up one whole period at a time, so that time left over counts towards the next. A
        // setting of 30 minutes is a period of 1800000 ms; with generatedat at 0 and now at
        // 4000000 the loop runs twice, adds at most two free searches and leaves generatedat at
        // 3600000. A period of 0 is kept out, as the loop would never end.
        if (period > 0 && tab.generatedat() + period < nowMs) {
            do {
                // The counter stops at the tab's limit while generatedat still moves on, so
                // periods beyond the limit are not saved up.
                if (tab.freesearchcounter() < setting.freesearch()) {
                    tab.set_freesearchcounter(tab.freesearchcounter() + 1);
                }
                tab.set_generatedat(tab.generatedat() + period);
            } while (tab.generatedat() + period < nowMs);
            updateHeader();
        }
    }
    for (const auto& row : rows_) {
        row->onServerTime(nowMs);
    }
}

// Stops silently while the tab is closed, its data is missing or it has no price above 0. With
// enough gold the search is sent for gold; otherwise an alert offers to pay with diamonds, and its
// answer continues in alertHandler().
void TargetFindView::onFindButtonPress() {
    if (!isTabActive(tab_)) {
        return;
    }
    const go::Thief3TabData* data = tabData();
    if (!data) {
        return;
    }
    layerRefreshPrice_->removeAllChildren();
    if (!data->has_nextgoldprice() || data->nextgoldprice() <= 0) {
        return;
    }
    const int price = data->nextgoldprice();
    if (currentCity().getCurrentAmount(cm::OT_RESOURCE, cm::GOLD) < price) {
        AlertBoxView::showAlertDefault(
            AlertPreset::BuyMissingResources, {this, &TargetFindView::alertHandler}, kPayMissingGold,
            StaticData::current().getDiamondsPriceForResourceType(price, cm::GOLD, &currentCity()));
        return;
    }
    // Disabled until the reply comes, so that a second press cannot send a second search;
    // onGetNextTarget() enables it again. The gold price goes in the third argument, while
    // alertHandler() puts a diamond price in the second.
    GraphicUtils::setEnableButton(buttonFind_, false);
    gameCommand::Thief3Next::create(tab_, gameCommand::kNone, price)->execute(false);
}

// First looks for an army still on its way to one of this tab's targets; if there is one, the
// player is warned and offered the army view, and the refresh is not offered. Otherwise a
// confirmation with the price is shown, and alertHandler() sends the command.
void TargetFindView::onButtonRefreshPress() {
    const int64_t now = ProcessCenter::now();
    for (const ThiefNextTarget& record : client().getCurrentTargets()) {
        if (record.target.tab() != tab_) {
            continue;
        }
        for (const mclient::Army* army : currentCity().getArmyAttack()) {
            if (!army) {
                continue;
            }
            const auto& aim = army->getTarget();
            // An army may aim at the target's own coordinates or at the ones that onBuy() stored
            // in the record after a purchase.
            const bool there = (aim.wx == record.target.x() && aim.wy == record.target.y()) ||
                               (aim.wx == record.boughtX && aim.wy == record.boughtY);
            if (there && army->getAttackTime() > now) {
                AlertBoxView::showAlert(
                    AlertBox::PIC_ALERT_02, locString(kArmyTitle), locString(kArmyText),
                    {this, &TargetFindView::alertHandler},
                    {AlertBox::button(locString(kArmyButton), AlertBox::GREEN, kArmyOnTheWay),
                     AlertBox::button(locString(kCancelButton), AlertBox::BLUE, std::numeric_limits<int>::min())});
                return;
            }
        }
    }
    AlertBoxView::showAlert(
        AlertBox::PIC_ALERT_05, locString(kRegenerateTitle), locString(kRegenerateText),
        {this, &TargetFindView::alertHandler},
        {AlertBox::button(locString(kYesText), AlertBox::GREEN, kRegenerate,
                          static_cast<int>(StaticData::current().getGlobalIntByKey(kRegeneratePriceKey)))});
}

// Held until the frame ends because the close callback may release the view, and the kToShop case
// still uses shopCallback_ after this call.
void TargetFindView::onCloseButtonPress() {
    keepUntilFrameEnd();
    closeCallback_.invoke(this);
}

// Takes the answers of the alerts opened here, told apart by tag. Diamonds are checked when the
// answer comes, not when the alert opens, and having exactly the price is enough.
void TargetFindView::alertHandler(int tag, engine::Object* object) {
    // A button without a price carries nothing, which stands for a price of 0.
    const int price = engine::unbox<int>(object);
    const int64_t diamonds = client().getUser().diamonds();
    switch (tag) {
    case kPayMissingGold:
        if (diamonds < price) {
            showNotEnoughDiamonds();
        } else {
            GraphicUtils::setEnableButton(buttonFind_, false);
            gameCommand::Thief3Next::create(tab_, price, gameCommand::kNone)->execute(false);
        }
        break;
    case kArmyOnTheWay:
        armyCallback_.invoke(nullptr);
        break;
    case kRegenerate:
        if (diamonds >= price) {
            gameCommand::Thief3Refresh::create(tab_)->execute(false);
        } else {
            showNotEnoughDiamonds();
        }
        break;
    case kToShop:
        onCloseButtonPress();
        shopCallback_.invoke(nullptr);
        break;
    default:
        break;
    }
}

void TargetFindView::showNotEnoughDiamonds() {
    AlertBoxView::showAlertDefault(AlertPreset::NotEnoughDiamonds, {this, &TargetFindView::alertHandler}, kToShop);
}

void TargetFindView::setButtonsEnabled(bool enabled) {
    GraphicUtils::setEnableButton(buttonFind_, enabled);
    GraphicUtils::setEnableButton(buttonRefresh_, enabled);
}

// A reply fails when its request number is below 1 or its code is not OK. On success the page is
// rebuilt; if the reply then holds no target with an id above 0, the result list is emptied,
// events and adventures get an alert of their own, and the failure popup follows as well. The
// popup's text depends on whether the request offered diamonds.
void TargetFindView::onGetNextTarget(const GameServer::rttiMsg& envelope) {
    const auto* reply = envelope.as<proto::Thief3Next_out>();
    if (reply) {
        const proto::Thief3Next_in& request = reply->indata();
        bool popup = envelope.requestNumber < 1 || reply->code() != cm::OK;
        if (!popup) {
            switchTab(tab_);
            const bool empty = std::ranges::none_of(
                reply->targets(), [](const go::NextTarget& target) { return target.has_id() && target.id() > 0; });
            if (empty && !request.tabs().empty()) {
                const int first = request.tabs(0);
                if (first == kEvents || first == kAdventures) {
                    AlertBoxView::showAlert(AlertBox::PIC_NONE, locString(kInactiveText),
                                            locString(first == kEvents ? kNothingEvents : kNothingAdventures), {},
                                            {AlertBox::button(locString(kOkText), AlertBox::GREEN, 0)});
                }
                clearCells();
                layerResult_->setVisible(true);
                layerSearch_->setVisible(false);
                popup = true;
            }
        }
        if (popup) {
            client().getPopupMessageCenter()->showPopupLocString(
                request.diamonds() < 1 ? kFailedGoldPopup : kFailedDiamondsPopup, kWhite);
        }
    }
    // Also reached when the reply is of another type, so the button disabled on sending does not
    // stay that way.
    setButtonsEnabled(true);
}

// Handles the answer to buying a target: an error code goes to its row, a city leads to the
// loading screen for that city, and bare coordinates lead to the map. A reply with both is treated
// as a city.
void TargetFindView::onBuy(const GameServer::rttiMsg& envelope) {
    const auto* reply = envelope.as<proto::Thief3Buy_out>();
    if (envelope.requestNumber < 1 || !reply) {
        return;
    }
    const proto::Thief3Buy_in& request = reply->indata();
    auto& targets = client().getCurrentTargets();
    // Keeps the bought coordinates in the client's record, where onButtonRefreshPress() compares
    // them with the armies' aims. A record has to match in both tab and id.
    const auto mark = [&](int x, int y) {
        for (ThiefNextTarget& record : targets) {
            if (record.target.tab() == request.tabid() && record.target.id() == request.id()) {
                record.boughtX = x;
                record.boughtY = y;
            }
        }
    };
    if (reply->code() != cm::OK) {
        for (const auto& row : rows_) {
            // The player may have changed tabs before the reply came; then no row matches and the
            // warning is dropped.
            if (row->getTabId() == request.tabid() && row->getCellId() == request.id()) {
                row->setWarning(reply->code());
            }
        }
        return;
    }
    if (reply->has_city()) {
        const int x = reply->city().coordinates().x();
        const int y = reply->city().coordinates().y();
        LoadingView::showLoading(loadingScreen::GUEST_CITY_ANONYM_WITH_ATTACK, loadingScreen::LOOK,
                                 gameCommand::GetGuestCity::create(x, y, nullptr));
        mark(x, y);
    } else if (reply->has_coord()) {
        const int x = reply->coord().x();
        const int y = reply->coord().y();
        mark(x, y);
        // The client's own record tells whether the target is an invasion. That decides the
        // loading screen's kind and whether the coordinates are passed along to it.
        const bool invader = std::ranges::any_of(targets, [&](const ThiefNextTarget& record) {
            return record.target.tab() == request.tabid() && record.target.id() == request.id() &&
                   record.target.has_invader();
        });
        if (invader) {
            // Map data is asked for by coordinates divided by 10 without the remainder: x 237, y
            // 45 becomes 23, 4.
            LoadingView::showLoading(loadingScreen::MAP, loadingScreen::INVADER,
                                     gameCommand::GetJarData::create(x / 10, y / 10, nullptr));
        } else {
            LoadingView::showLoading(loadingScreen::MAP, loadingScreen::LOOK,
                                     gameCommand::GetJarData::create(x / 10, y / 10, nullptr),
                                     {static_cast<float>(x), static_cast<float>(y)});
        }
    }
}
