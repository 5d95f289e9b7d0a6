/*
 * Runs the research window of one building: it lists the technologies of the building's type with
 * the prices, effects and restrictions of their next levels, and sends the commands that start,
 * speed up or cancel a research. loadDetails refills the rows and finds the running research, and
 * updateRestricts lays the rule restrictions over them. A research ended by the speed-up window is
 * shown as done before the server confirms it: endedRow_ keeps its row out of refills until
 * onChangeProcesses finds it settled or a refusal undoes it. Alerts report back to alertHandler by
 * tag.
 */
#include "screens/knowledge/CityStateKnowledge.h"

#include <algorithm>
#include <utility>

#include "game.pb.h"

#include "engine/control/Button.h"
#include "engine/layout/LayoutRegistry.h"
#include "logic/command/BuildingCommands.h"
#include "logic/command/CityCommands.h"
#include "logic/content/ContentManager.h"
#include "logic/core/FormatText.h"
#include "logic/core/Formats.h"
#include "logic/core/Logger.h"
#include "logic/core/Numbers.h"
#include "logic/model/Client.h"
#include "logic/model/Country.h"
#include "logic/model/ProcessCenter.h"
#include "logic/model/city/Building.h"
#include "logic/model/city/City.h"
#include "logic/model/stat/Technology.h"
#include "logic/model/tutorial/TutorialStream.h"
#include "logic/platform/SoundMgr.h"
#include "logic/rules/LocString.h"
#include "logic/rules/RestrictParser.h"
#include "logic/rules/StaticData.h"
#include "screens/building/menu/WorkQuestion.h"
#include "screens/city/CityStates.h"
#include "screens/city/CityView.h"
#include "screens/knowledge/KnoweledgeTableCell.h"
#include "screens/knowledge/KnoweledgeView.h"
#include "screens/speedup/SpeedupRefusal.h"
#include "screens/speedup/SpeedupView.h"
#include "ui/layout/LayoutHelper.h"
#include "ui/widget/MultiColumnTableView.h"
#include "ui/widget/alert/AlertBoxView.h"
#include "ui/widget/window/AdvancedWindow.h"

namespace {

namespace stat = pb::statvalue;
using engine::unbox;

constexpr TextId kLearnText{11016};
constexpr TextId kSpeedUpText{11007};
constexpr TextId kCancelText{11010};
constexpr TextId kBusyTitle{12442};
constexpr TextId kBusyMessage{528962};
constexpr TextId kSpeedUpButtonText{12407};
constexpr TextId kUpgradeBuildingFirst{10888};
constexpr const char* kNoName = "none name";
constexpr const char* kDefaultPicture = "Tech_01.png";
constexpr const char* kHeaderIcon = "icon_up_technology.png";
constexpr int kInfoButtonPriority = kFirstTouchPriority + 79;
constexpr int kWindowCloseButtonPriority = kFirstTouchPriority + 90;
constexpr int kSpeedupPriority = kFirstTouchPriority + 89;
constexpr int kMaxEffectLines = 4;
constexpr int kMinTechSpeedUpPriceKey = 72;

enum AlertTag { kSpeedUpNowTag = 2, kCancelTag = 3, kOfferSpeedUpTag = 4, kBuyWithDiamondsTag = 5 };

/// The building's message when a research must wait for the building's next level.
TextId upgradeFirstText(int64_t buildingTypeId) {
    static constexpr std::pair<int64_t, int64_t> kTexts[] = {{10128, 22749}, {2189, 22753}, {12580, 22756},
                                                             {12584, 22759}, {2171, 22762}, {11369, 22765}};
    for (const auto& [type, text] : kTexts) {
        if (type == buildingTypeId) {
            return TextId{text};
        }
    }
    // A building type without an entry gets the general message.
    return kUpgradeBuildingFirst;
}

// Ties a price stat to the resource that pays it, to the stat that holds the store's capacity, and
// to the message for a store that cannot hold the price.
struct StoredPrice {
    stat::StatName price;
    cm::Resource resource;
    stat::StatName capacity;
    TextId tooSmallStore;
};
// The order matters twice in fillRow. It is the order of the price slots, and if several stores
// are too small, the last entry's message is shown: with ore and gold both too small, the gold
// text.
constexpr StoredPrice kStoredPrices[] = {
    {stat::UPGRADE_SCIENCE_PRICE_ORE, cm::ORE, stat::ORE_CAPACITY, TextId{262837}},
    {stat::UPGRADE_SCIENCE_PRICE_WOOD, cm::WOOD, stat::WOOD_CAPACITY, TextId{262840}},
    {stat::UPGRADE_SCIENCE_PRICE_GOLD, cm::GOLD, stat::GOLD_CAPACITY, TextId{262834}},
};

/// The text of an id as the static data holds it, without the built-in fallback.
std::string staticText(int64_t id) {
    const auto& strings = StaticData::current().getStringMap();
    const auto found = strings.find(id);
    return found == strings.end() ? std::string() : found->second;
}

std::string staticTextOr(int64_t id, const char* fallback) {
    const auto& strings = StaticData::current().getStringMap();
    const auto found = strings.find(id);
    return found == strings.end() ? std::string(fallback) : found->second;
}

// Gives an empty step when the technology has no level data, so that callers can loop over its
// mods and stats without a null check. kNone is static, so the reference to it outlives the call.
const stat::LevelStep& stepOf(const mclient::Technology& technology) {
    static const stat::LevelStep kNone;
    const StatModifier* modifier = technology.getLevelModifier();
    const stat::LevelStep* step = modifier ? modifier->getLevelStep() : nullptr;
    return step ? *step : kNone;
}

// -1 marks a modifier without filters.
int64_t firstForId(const stat::ModValue& mod) {
    return mod.filrer().empty() ? -1 : mod.filrer(0).forid();
}

/// Whether `other` is the same effect as `mod`: the same stat, and the same first filter when `mod` has one.
bool sameEffect(const stat::ModValue& mod, const stat::ModValue& other) {
    if (other.value().statname() != mod.value().statname()) {
        return false;
    }
    // The comparison is not symmetric. A `mod` without a filter accepts `other` with or without
    // one, whereas a filtered `mod` needs an `other` whose first filter has the same id.
    if (mod.filrer().empty()) {
        return true;
    }
    return !other.filrer().empty() && firstForId(other) == firstForId(mod);
}

// Gives 0 when nothing matches; of several matches the last one counts.
int64_t lastMatchingMod(const stat::LevelStep& step, const stat::ModValue& mod) {
    int64_t value = 0;
    for (const auto& other : step.mods()) {
        if (sameEffect(mod, other)) {
            value = other.value().value();
        }
    }
    return value;
}

// Gives null when the step lacks the stat; of several entries the last one counts. The pointer
// leads into `step` and must not outlive it.
const stat::StatValue* lastStat(const stat::LevelStep& step, stat::StatName name) {
    const stat::StatValue* found = nullptr;
    for (const auto& each : step.stats()) {
        if (each.statname() == name) {
            found = &each;
        }
    }
    return found;
}

bool isRelative(cm::ValueType type) {
    return type == cm::RELATIVE || type == cm::ABSOLUTE;
}

engine::Sprite* pictureOf(const std::string& baseName) {
    // An empty name means no picture, and must not become a lookup of ".png".
    return baseName.empty() ? nullptr : ContentManager::current().sprite(baseName + ".png");
}

int rocks(const mclient::Technology& technology) {
    return static_cast<int>(technology.getStat(stat::ROCK_NUMBER, 0));
}

}  // namespace

CityStateKnowledge::CityStateKnowledge(CityView* cityView) : CityWindowState(cityView) {
    // Connected for the life of the state, not just while its window is open, so what the handler
    // calls must cope with a null table_.
    TutorialStream::getInstance()->nodeSignal.connect(this, &CityStateKnowledge::passNodeToSignal);
}

CityStateKnowledge::~CityStateKnowledge() {
    TutorialStream::getInstance()->nodeSignal.disconnect(this, &CityStateKnowledge::passNodeToSignal);
}

// Must come before onIn, which looks the building up by this id.
void CityStateKnowledge::init(int, int buildingId) {
    buildingId_ = buildingId;
}

void CityStateKnowledge::onIn() {
    // Lets the first fill scroll to the running research. loadDetails then clears the flag, so
    // later refills leave the player's scroll position alone.
    scrollOnce_ = true;
    table_ = loadLayout<KnoweledgeView>("KnoweledgeView");
    AdvancedWindow* window = showFramed(table_, cityView_->getNodeScreenCenter());
    window->setAnchor({0.5f, 0.5f});
    window->setHeaderIcon(kHeaderIcon);
    window->darkenBackground();
    window->getCloseButton()->setTouchPriority(kWindowCloseButtonPriority);
    if (engine::Button* info = window->getButtonInfo()) {
        info->setVisible(true);
        info->addHandler(table_, &KnoweledgeView::showWindowHelp);
        info->setTouchPriority(kInfoButtonPriority);
    }

    City* city = Client::sharedInstance()->getCurCity();
    const Building* building = city->getBuildingByID(buildingId_);
    if (!building) {
        LOG_ERROR("Not exist such building (%d,%d)", Client::sharedInstance()->getCurCityID(), buildingId_);
        keepClearOfHud(*window);
        return;
    }
    if (const auto* type = StaticData::find(StaticData::current().getBuildingTypes(), building->getTypeID())) {
        // Kept for the later refills: loadDetails and updateRestricts both walk its list of
        // knowledge types.
        buildingType_ = *type;
    } else {
        LOG_ERROR("Bad building type");
    }
    loadDetails();
    updateRestricts();
    // Once the rows are in, so that on a tall screen the list can grow to show them.
    keepClearOfHud(*window);
}

void CityStateKnowledge::onLeave() {
    // Handlers that can still be called after the window has closed, such as those for resource
    // changes, test table_ and do nothing when it is null. The state of an ended research goes
    // too, so that the next opening does not begin with a row that waits for the server.
    table_ = nullptr;
    diamondRow_ = nullptr;
    endedRow_ = nullptr;
    endRefusal_ = nullptr;
    learnOnceEnded_ = nullptr;
    CityWindowState::onLeave();
    TutorialStream::post(
        TutorialEvent::create(TutorialEventType::WINDOW_HIDDEN)->setWindowName(tutorialWindow::kKnowledge));
}

void CityStateKnowledge::onChangeProcesses(Building* building) {
    // Holds the row that was pressed during the wait until the refill is done, because
    // onLearnPress decides by the refilled price shortage and by researchProcessId_.
    engine::Ref<KnoweledgeTableCell> pressed;
    if (building && building->getID() == buildingId_) {
        // A change of this building brings the process's own finish time, so the time remembered
        // from the speed-up window no longer counts.
        spedUpFinishMs_.reset();
        // The server has answered the items: the ended row waits on only while the research stands due in the city
        // that the rows are filled from, which hears of a change after the server's own copy.
        const Building* shown = Client::sharedInstance()->getCurCity()->getBuildingByID(buildingId_);
        // Objects are compared, not ids: a notice that carries another object with the same
        // building id leaves the row waiting.
        if (endedRow_ && building == shown && !isDue(*shown, endedRow_->getKnowledgeId())) {
            endedRow_ = nullptr;
            pressed = std::exchange(learnOnceEnded_, nullptr);
        }
        loadDetails();
    }
    updateRestricts();
    // Only as the server's end leaves the row: a research that it restricts is not asked for.
    if (pressed && pressed->getLearnButton()->isVisible()) {
        onLearnPress(pressed);
    }
}

void CityStateKnowledge::onResAmountChange(cm::Resource, int64_t) {
    // The refill clears every row's restriction, which must not let a restricted research be learnt.
    loadDetails();
    updateRestricts();
}

// fillRow compares each stored price with the store's capacity, so a new capacity can bar a row or
// free it.
void CityStateKnowledge::onMaxResAmountChange(cm::Resource, int64_t) {
    loadDetails();
    updateRestricts();
}

// Refills the rows, then searches the building's processes for the running research. With the
// window closed or the building gone it returns early and leaves researchProcessId_ as it was.
void CityStateKnowledge::loadDetails() {
    const Building* building = table_ ? Client::sharedInstance()->getCurCity()->getBuildingByID(buildingId_) : nullptr;
    if (!building) {
        return;
    }
    const auto ids = buildingType_.knowledgetypeids();
    for (const int64_t id : ids) {
        // The ended row already shows its coming level; a refill from the country's data would put
        // the old level back.
        if (!endedRow_ || endedRow_->getKnowledgeId() != id) {
            fillRow(id, *building);
        }
    }
    table_->updateTable();
    // Emptied on each pass and set again only when a research is found. An empty id therefore
    // means that no research runs, and onLearnPress and the question below rely on that.
    researchProcessId_.clear();

    // The building's state is tested for one flag among others, while a process must match the
    // value exactly.
    if (building->getState() & pb::process::TECHUPGRADE) {
        int64_t researched = 0;
        int64_t remaining = 0;
        for (const auto& [ftId, process] : building->getProcesses()) {
            if (process.buildingstate() == pb::process::TECHUPGRADE) {
                researchProcessId_ = ftId;
                researched = process.spec();
                // Mends the old time that the row went on showing after the speed-up's items had ended the
                // research, until the server answered them.
                const int64_t finishMs =
                    std::min(process.finishtimems(), spedUpFinishMs_.value_or(process.finishtimems()));
                // With a process that finishes at 90000 ms, a remembered time of 60000 and a clock
                // at 50000, the earlier time wins and 10000 ms remain. Without a remembered time
                // the process's own counts.
                remaining = saturatedDifference(finishMs, ProcessCenter::now());
            }
        }
        KnoweledgeTableCell* row = table_->getCellById(researched);
        // Mends the unstarted look, price and all, that a research whose time ran out (an hourglass's end) showed
        // until the server ended it: it runs until then, at no time left.
        if (!researchProcessId_.empty() && row && row != endedRow_) {
            // Turns milliseconds into seconds, and a time already past into 0: 10000 gives 10,
            // -500 gives 0.
            row->setCostLayerEnabled(static_cast<float>(std::max<int64_t>(remaining, 0)) / 1000.f);
            if (scrollOnce_) {
                scrollTo(*row);
            }
        }
    }
    // The busy and the cancel question both speak of a running research, so an open one is taken
    // down once none is left.
    if (AlertBox* question = researchQuestion_.get(); question && researchProcessId_.empty()) {
        question->removeAlert();
    }
    scrollOnce_ = false;
}

// Fills one technology's row for its next level, making the row on first use; table_ must be set.
// With `researched` the row stands one level above the country's data: a technology at level 3 is
// drawn at 4, with the prices of 5. A technology that the country does not know leaves the table
// unchanged.
void CityStateKnowledge::fillRow(int64_t id, const Building& building, bool researched) {
    Client* client = Client::sharedInstance();
    const mclient::Technology* technology = client->getCountry()->TechByID(id);
    if (!technology) {
        return;
    }
    const int level = technology->getLevel() + (researched ? 1 : 0);
    // A research that the speed-up has ended shows the level that the server's end of it brings.
    const engine::Ref<const mclient::Technology> owned =
        researched ? mclient::Technology::create(level, id) : technology;
    static const go::KnowledgeType kNoType;
    const go::KnowledgeType* found = StaticData::find(StaticData::current().getKnowledgeTypes(), id);
    // An id missing from the static data gets an empty type. It has no level steps, so hasNext
    // stays false and the row looks like one at its top level.
    const go::KnowledgeType& type = found ? *found : kNoType;

    KnoweledgeTableCell* row = table_->getCellById(id);
    // The handlers and the sort key are set once, when the row is made. What follows this block
    // runs on each refill, so it has to reset whatever an earlier pass left.
    if (!row) {
        row = KnoweledgeTableCell::Load();
        row->setLearnDelegate({this, &CityStateKnowledge::onLearnPress});
        row->setKnowledgeId(id);
        row->getSpeedupButton()->addHandler(this, &CityStateKnowledge::onSpeedUp);
        row->getCancelButton()->addHandler(this, &CityStateKnowledge::onCancel);
        row->setSorter(type.sorter());
        table_->addCell(row);
    }
    row->setLocStrButtons(locString(kLearnText), locString(kSpeedUpText), locString(kCancelText));
    row->setCostLayer();
    row->setLabelName(staticText(type.titleid()));
    row->setLabelDescription(staticText(type.descriptionid()));
    // Clears the restriction of the last fill. Where several reasons apply, the later call has the
    // last word: building level first, then store size, and after the fill the rules in
    // updateRestricts.
    row->setRestrict(false, "");

    int maxLevel = -1;
    bool hasNext = false;
    if (level >= 0) {
        // hasNext needs the exact next level, not just a higher one: with steps 1, 2 and 4 and a
        // level of 2, maxLevel is 4 but hasNext is false.
        for (const auto& step : type.levelsteps()) {
            maxLevel = std::max(maxLevel, step.level());
            hasNext = hasNext || step.level() == level + 1;
        }
    }
    row->setPicture(found ? type.baseresourcename() + ".png" : kDefaultPicture);

    // The row draws on four levels of one technology: `owned` gives the current values, `first`
    // the icons and the modifiers' names, `next` the prices, and `last` the values at the top
    // level.
    const engine::Ref<mclient::Technology> first = mclient::Technology::create(0, id);
    const engine::Ref<mclient::Technology> next = mclient::Technology::create(level + 1, id);
    const engine::Ref<mclient::Technology> last = mclient::Technology::create(maxLevel, id);

    if (!hasNext) {
        row->hideCostsLayers();
        row->setRestrict(true, "");
        row->setMaxIconVisible(true);
        row->setLevel(level, rocks(*owned));
    } else {
        // A technology may not outgrow its building: at level 5 in a level 5 building the next
        // level is barred, at level 4 it is open.
        if (level >= building.getLevel()) {
            row->setRestrict(true, locString(upgradeFirstText(building.getTypeID())));
        }
        row->setLevel(level, rocks(*owned), rocks(*next));
    }

    // Prices of the next level.
    row->setPriceShortage(false);
    City* city = client->getCurCity();
    // The store capacities are read from building 0. Without that building, or without the stat,
    // no store counts as too small.
    const Building* hall = city->getBuildingByID(0);
    // Moves on only for a price that the next level has, so the slots fill from 1 without gaps.
    int slot = 1;
    if (next->checkStat(stat::UPGRADE_SCIENCE_PRICE_DIAMOND)) {
        const auto price = static_cast<int64_t>(next->getStat(stat::UPGRADE_SCIENCE_PRICE_DIAMOND));
        // Owning exactly the price is enough: 50 diamonds for a price of 50 are no shortage.
        row->addPrice(cm::DIAMOND, price, price > client->getUser().diamonds(), slot++);
    }
    std::optional<TextId> storeTooSmall;
    for (const StoredPrice& stored : kStoredPrices) {
        if (!next->checkStat(stored.price)) {
            continue;
        }
        const auto price = static_cast<int64_t>(next->getStat(stored.price));
        row->addPrice(stored.resource, price, price > city->getCurrentAmount(cm::OT_RESOURCE, stored.resource), slot++);
        // Shortage and store size are judged apart. A price of 5000 with 3000 in stock and a
        // capacity of 4000 is marked as short, and it also bars the research, because the store
        // cannot hold the price.
        if (hall && hall->checkStat(stored.capacity) && hall->getStat(stored.capacity) < static_cast<double>(price)) {
            storeTooSmall = stored.tooSmallStore;
        }
    }
    if (next->checkStat(stat::UPGRADE_SCIENCE_TIME)) {
        row->setLabelUpdateTime(GraphicUtils::makeTimeFormatString(
            static_cast<int64_t>(next->getStat(stat::UPGRADE_SCIENCE_TIME)), false, 3, false));
    }
    if (storeTooSmall) {
        row->setRestrict(true, locString(*storeTooSmall));
    }

    // Effects: at most four lines, first the modifiers and then the own stats.
    const stat::LevelStep& current = stepOf(*owned);
    const stat::LevelStep& zero = stepOf(*first);
    // At the top level there is no next step, so the top step is used here, and the calls below
    // pass 0 as the next value.
    const stat::LevelStep& upcoming = stepOf(hasNext ? *next : *last);
    const stat::LevelStep& top = stepOf(*last);
    int line = 0;
    for (const auto& mod : current.mods()) {
        // This search goes by stat name alone, without the filters. A modifier whose stat is
        // absent at level 0, or not marked visible there, gets no line.
        const auto base = std::find_if(zero.mods().begin(), zero.mods().end(), [&](const auto& other) {
            return other.value().statname() == mod.value().statname();
        });
        if (base == zero.mods().end() || !(base->value().mask() & stat::SVM_VISIBLE)) {
            continue;
        }
        engine::Sprite* icon = nullptr;
        std::string name;
        // The loop runs to its end on purpose of the same rule as lastMatchingMod: the last
        // matching entry gives the icon and the name.
        for (const auto& other : zero.mods()) {
            if (sameEffect(mod, other)) {
                icon = pictureOf(other.value().baseresourcename());
                name = staticTextOr(other.value().locid(), kNoName);
            }
        }
        // Raised before the test, so lines count from 1 and a fifth effect is counted but not
        // drawn. The stats below go on with the same counter: after three modifiers, one stat
        // still fits.
        if (++line <= kMaxEffectLines) {
            row->setStat(icon, name, mod.value().value(), hasNext ? lastMatchingMod(upcoming, mod) : 0,
                         lastMatchingMod(top, mod), line, isRelative(mod.value().valuetype()));
        }
    }
    for (const auto& own : current.stats()) {
        // A stat carries its own visibility flag and name, unlike a modifier; only its icon comes
        // from level 0.
        if (!(own.mask() & stat::SVM_VISIBLE)) {
            continue;
        }
        const stat::StatValue* base = lastStat(zero, own.statname());
        const stat::StatValue* following = hasNext ? lastStat(upcoming, own.statname()) : nullptr;
        const stat::StatValue* most = lastStat(top, own.statname());
        // A value that the next or the top level lacks is passed as 0.
        if (++line <= kMaxEffectLines) {
            row->setStat(base ? pictureOf(base->baseresourcename()) : nullptr, staticTextOr(own.locid(), kNoName),
                         own.value(), following ? following->value() : 0, most ? most->value() : 0, line,
                         isRelative(own.valuetype()));
        }
    }
}

// Only adds restrictions and never lifts one; that is left to fillRow, which clears them at each
// refill.
void CityStateKnowledge::updateRestricts() {
    if (!table_) {
        return;
    }
    const auto ids = buildingType_.knowledgetypeids();
    for (const int64_t id : ids) {
        KnoweledgeTableCell* row = table_->getCellById(id);
        const mclient::Technology* owned = Client::sharedInstance()->getCountry()->TechByID(id);
        std::string text;
        // The ended row is checked at the level it shows, one above the country's: owned at 2, it
        // is checked as 3. `text` is used only when a restriction holds.
        if (row && owned && RestrictParser::restrictExist(id, proto::TechUpgrade) &&
            RestrictParser::restrictForId(text, id, proto::TechUpgrade,
                                          owned->getLevel() + (row == endedRow_ ? 1 : 0))) {
            row->setRestrict(true, text);
        }
    }
}

// Gives null, and scrolls nothing, when the window is closed or the technology has no row.
KnoweledgeTableCell* CityStateKnowledge::scrollToTech(int64_t knowledgeTypeId) {
    KnoweledgeTableCell* row = table_ ? table_->getCellById(knowledgeTypeId) : nullptr;
    if (row) {
        scrollTo(*row);
    }
    return row;
}

void CityStateKnowledge::scrollTo(KnoweledgeTableCell& row) {
    MultiColumnTableView* table = table_->getTableView();
    if (!table) {
        return;
    }
    const float y = table_->getCellY(row);
    // The offset can go no further than the content's height less the visible height. With 1000 of
    // content and 400 visible, a row at 300 is scrolled to, while for a row at 700 the table stays
    // where it is.
    if (static_cast<int>(y) < table->contentSize().height - table->parent()->contentSize().height) {
        table->setBounces(false);
        table->setContentOffsetClamped({table->contentOffset().x, static_cast<float>(-static_cast<int>(y))});
        table->setBounces(true);
    }
}

// The tests follow the order of what stands in the way: an ended research that the server has not
// settled, a running one, then missing resources. Only a press that passes all of them starts the
// research at once. onChangeProcesses calls this again for a press that was kept during the wait.
void CityStateKnowledge::onLearnPress(KnoweledgeTableCell* row) {
    Client* client = Client::sharedInstance();
    if (endedRow_) {
        // Mends a press just after a speed-up's end, asked to speed up the ended research: it waits for the server.
        learnOnceEnded_ = row;
        return;
    }
    if (!researchProcessId_.empty()) {
        researchQuestion_ = AlertBoxView::showAlert(
            AlertBox::PIC_ALERT_05, locString(kBusyTitle), locString(kBusyMessage),
            {this, &CityStateKnowledge::alertHandler},
            {AlertBox::buttonWithObject(locString(kSpeedUpButtonText), AlertBox::GREEN, kOfferSpeedUpTag, row)});
        return;
    }
    if (row->getPriceShortage()) {
        const mclient::Technology* owned = client->getCountry()->TechByID(row->getKnowledgeId());
        // A technology that the country does not know counts as level 0, so the price is worked
        // out for level 1.
        const engine::Ref<mclient::Technology> next =
            mclient::Technology::create((owned ? owned->getLevel() : 0) + 1, row->getKnowledgeId());
        next->previewUnder(client->getCountry());
        const int price = StaticData::current().getDiamondsPriceTehnology(next, client->getCurCity());
        // Kept for alertHandler, which receives only the tag and the price, not the row.
        diamondRow_ = row;
        AlertBoxView::showAlertDefault(AlertPreset::BuyMissingResources, {this, &CityStateKnowledge::alertHandler},
                                       kBuyWithDiamondsTag, price);
        return;
    }
    SoundMgr::sharedInstance()->researchEffect(buildingType_.id());
    // The last argument is the price in diamonds: 0 here, and the agreed amount when alertHandler
    // sends the same command.
    gameCommand::TechUpgrade::create(row->getKnowledgeId(), client->getCurCityID(), buildingId_, 0)->execute(false);
}

// Also reached from the busy question, which may have stood open for a while, so it checks again
// that a research is running.
void CityStateKnowledge::onSpeedUp() {
    const Building* building = Client::sharedInstance()->getCurCity()->getBuildingByID(buildingId_);
    if (!building || !(building->getState() & pb::process::TECHUPGRADE)) {
        return;
    }
    std::string name;
    int64_t start = 0;
    int64_t finish = 0;
    for (const auto& [ftId, process] : building->getProcesses()) {
        if (process.buildingstate() == pb::process::TECHUPGRADE) {
            const auto* type = StaticData::find(StaticData::current().getKnowledgeTypes(), process.spec());
            name = type ? staticText(type->titleid()) : std::string();
            start = process.starttimems();
            finish = process.finishtimems();
        }
    }
    SpeedupView* view = SpeedupView::Load(kSpeedupPriority);
    view->setCloseCallback({this, &CityStateKnowledge::onSpeedupClosed});
    view->setProgressSettings(name, buildingId_, cm::OT_TECHNOLOGY, start, finish, 0,
                              static_cast<int>(StaticData::current().getGlobalIntByKey(kMinTechSpeedUpPriceKey)));
    TutorialStream::post(
        TutorialEvent::create(TutorialEventType::WINDOW_SHOWN)->setWindowName(tutorialWindow::kSpeedup));
}

// Takes over what the closed speed-up window knows before the server answers. Either the work is
// over and the row moves to its next level, or the finish time has changed and is remembered for
// the refills.
void CityStateKnowledge::onSpeedupClosed(engine::Object* window) {
    const auto* view = dynamic_cast<const SpeedupView*>(window);
    if (!view || researchProcessId_.empty() || !table_) {
        return;
    }
    const Building* building = Client::sharedInstance()->getCurCity()->getBuildingByID(buildingId_);
    if (view->hasEndedTheWork() && building) {
        // Mends a row that ran on, speed-up and all, while the lessons spoke of it as done: it shows its next level.
        const auto process = building->getProcesses().find(researchProcessId_);
        if (process != building->getProcesses().end()) {
            endedRow_ = table_->getCellById(process->second.spec());
        }
        // Without a row to mark, the code goes on to the finish time below.
        if (endedRow_) {
            // Must be listening while the row shows a level that the server has not granted yet.
            // onLeave clears endRefusal_ together with the row.
            endRefusal_ = SpeedupRefusal::listen(cm::OT_TECHNOLOGY, buildingId_, [this] { onSpeedupRefused(); });
            fillRow(endedRow_->getKnowledgeId(), *building, true);
            table_->updateTable();
            updateRestricts();
            return;
        }
    }
    // loadDetails uses this time whenever it is earlier than the process's own, until
    // onChangeProcesses clears it.
    spedUpFinishMs_ = view->getModel().finishTime;
    loadDetails();
}

void CityStateKnowledge::onSpeedupRefused() {
    // A refusal that comes after the row was settled has nothing to undo.
    if (!endedRow_) {
        return;
    }
    // The server kept the research running: its row runs on, at the time that the server holds.
    endedRow_ = nullptr;
    // A press kept during the wait is dropped, since the research it waited for runs on.
    learnOnceEnded_ = nullptr;
    loadDetails();
    updateRestricts();
}

// True only while the research is still listed although its finish time has been reached; a time
// equal to now counts as reached. A process that is gone, or that has time left, gives false, and
// onChangeProcesses then stops holding the ended row.
bool CityStateKnowledge::isDue(const Building& building, int64_t knowledgeId) const {
    for (const auto& [ftId, process] : building.getProcesses()) {
        if (process.buildingstate() == pb::process::TECHUPGRADE && process.spec() == knowledgeId) {
            return process.finishtimems() <= ProcessCenter::now();
        }
    }
    return false;
}

void CityStateKnowledge::onCancel() {
    AlertBox* question = AlertBoxView::showAlertDefault(AlertPreset::CancelProcess,
                                                        {this, &CityStateKnowledge::alertHandler}, kCancelTag, 0);
    researchQuestion_ = question;
    // Kept apart from researchProcessId_, which each refill sets anew: the answer must apply to
    // the research that the question was about.
    askedResearchId_ = researchProcessId_;
    if (question) {
        // Mends a question that stood on after the research's time was up while the server's end of it was late.
        workQuestion::closeWithWork(*question, buildingId_, askedResearchId_);
    }
}

// What `price` holds depends on the tag. The purchases unbox an integer from it, while the
// speed-up offer carries its row there, which must not be unboxed.
void CityStateKnowledge::alertHandler(int tag, engine::Object* price) {
    Client* client = Client::sharedInstance();
    const int cityId = client->getCurCityID();
    switch (tag) {
    case kSpeedUpNowTag:
        if (!cityView_->noMoneyNoHoney(unbox<int>(price))) {
            gameCommand::CBSpeedUp::create(cityId, buildingId_, researchProcessId_, unbox<int>(price))->execute(false);
        }
        break;
    case kCancelTag:
        // Mends a Yes given after the research's time was up, which took its level back: nothing is left to stop.
        if (workQuestion::leftMs(buildingId_, askedResearchId_) > 0) {
            gameCommand::TechUpgradeCancel::create(askedResearchId_, cityId, buildingId_)->execute(false);
        }
        break;
    case kOfferSpeedUpTag:
        onSpeedUp();
        break;
    case kBuyWithDiamondsTag: {
        // Empties diamondRow_ whether or not the purchase goes through, while the local reference
        // keeps the row for the command below.
        const engine::Ref<KnoweledgeTableCell> row = std::exchange(diamondRow_, nullptr);
        if (row && !cityView_->noMoneyNoHoney(unbox<int>(price))) {
            gameCommand::TechUpgrade::create(row->getKnowledgeId(), cityId, buildingId_, unbox<int>(price))
                ->execute(false);
        }
        break;
    }
    default:
        break;
    }
}

// Answers through `node`, and does so only for the close button. For a row's buttons it just
// brings the row into view and leaves `node` as it was.
void CityStateKnowledge::passNodeToSignal(TutorialNodeFilter filter, engine::Ref<engine::Node>& node) {
    if (filter.name == TutorialGetNodeName::KNOWLEDGE_CLOSE_BUTTON) {
        if (auto* window = dynamic_cast<AdvancedWindow*>(getWindow())) {
            node = window->getCloseButton();
        }
    } else if (filter.name == TutorialGetNodeName::KNOWLEDGE_LEARN_BUTTON ||
               filter.name == TutorialGetNodeName::KNOWLEDGE_SPEEDUP_BUTTON) {
        bringIntoView(filter.id);
    }
}

void CityStateKnowledge::bringIntoView(int64_t knowledgeTypeId) {
    // A lesson points at a row's button while every other touch is locked, so the player could not scroll to it; the
    // row then shows whole under rows that are whole too.
    const KnoweledgeTableCell* row = table_ ? table_->getCellById(knowledgeTypeId) : nullptr;
    MultiColumnTableView* table = table_ ? table_->getTableView() : nullptr;
    if (!row || !table) {
        return;
    }
    const auto& rows = table_->getCells();
    const auto found = std::find_if(rows.begin(), rows.end(), [&](const auto& each) { return each.get() == row; });
    // The distance from the first row is the index that the table expects: the third row gives 2.
    table->scrollToShow(static_cast<size_t>(found - rows.begin()));
}

// Has to run before the window first opens, because onIn loads "KnoweledgeView" by the name
// registered here.
void registerKnowledge() {
    engine::LayoutRegistry& registry = engine::LayoutRegistry::instance();
    registry.add<KnoweledgeTableCell>("KnoweledgeTableCell");
    registry.add<KnoweledgeView>("KnoweledgeView");
    CityStates::add<CityStateKnowledge>(CityStateId::Knowledge);
}
