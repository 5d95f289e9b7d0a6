/*
 * Lays the spells of the static data out on a grid, joins them to their parents with lines, and
 * shows picture, level and a glow while one is being learnt. A refresh rebuilds the grid as one
 * flat list of places, row by row, and then reloads the table, which asks for its cells by index.
 * The process center repeats this every second, so levels, lines and the stones in the header
 * follow the player's state without events of their own. A touch on a place with a spell opens
 * that spell's window.
 */
#include "screens/spell/MagicTowerTable.h"

#include <algorithm>

#include "engine/action/Actions.h"
#include "engine/control/Button.h"
#include "engine/render/NineSlice.h"
#include "engine/render/Sprite.h"
#include "engine/text/Label.h"
#include "logic/content/ContentManager.h"
#include "logic/content/ShaderCollection.h"
#include "logic/core/FormatText.h"
#include "logic/core/Logger.h"
#include "logic/model/Client.h"
#include "logic/model/Country.h"
#include "logic/model/city/Building.h"
#include "logic/model/city/City.h"
#include "logic/model/window/WindowManagerOld.h"
#include "logic/rules/LocString.h"
#include "logic/rules/StaticData.h"
#include "screens/spell/SpellChecker.h"
#include "screens/spell/SpellInfoView.h"
#include "ui/layout/LayoutHelper.h"
#include "ui/widget/Metrics.h"
#include "ui/widget/MultiColumnTableView.h"

namespace {

namespace stat = pb::statvalue;
using namespace spellLine;

constexpr TextId kEmptyText{1066257};
constexpr TextId kStonesText{42253354};
constexpr TextId kTitleText{42216881};
constexpr float kCellSide = 67;
constexpr int64_t kRefreshMs = 1000;
constexpr float kEmptyLabelShare = 0.8f;
constexpr engine::Color kGlowColor{246, 215, 93};
// Lets glow find its own running action on the sprite again.
constexpr int kGlowTag = 0x5e11;
constexpr int kSpellInfoZ = 20;
constexpr float kGlowIn = 0.5f;
constexpr float kGlowHold = 0.5f;
constexpr float kGlowOut = 1.f;

// The column is held to both edges, the row only to zero, since refreshTable makes as many rows as
// the lowest spell needs. A column past the edge would otherwise land in the next row's places.
bool hasPlace(const pb::spell::SpellType& type) {
    return type.tilex() >= 0 && type.tilex() < MagicTowerTable::kColumns && type.tiley() >= 0;
}

// Only for a type that hasPlace accepts, as a negative tile would turn into a huge index. Places
// run row by row: column 1 of row 2 is at 2 * kColumns + 1.
size_t placeOf(const pb::spell::SpellType& type) {
    return static_cast<size_t>(type.tiley()) * MagicTowerTable::kColumns + static_cast<size_t>(type.tilex());
}

void glow(engine::Sprite& sprite) {
    sprite.setVisible(true);
    // The refresh comes every second: a glow that runs already goes on as it is.
    if (sprite.actionByTag(kGlowTag)) {
        return;
    }
    // One round takes 0.5 + 0.5 + 1 = 2 seconds, twice the refresh interval. Started anew at each
    // refresh, it would hardly get as far as fading out.
    engine::Action* action = engine::action::repeatForever(engine::action::sequence(
        {engine::action::fadeIn(kGlowIn), engine::action::delay(kGlowHold), engine::action::fadeOut(kGlowOut)}));
    action->setTag(kGlowTag);
    sprite.runAction(action);
}

// The action has to stop as well as the sprite being hidden: glow takes a tagged action for a
// running glow and would not start a new round.
void noGlow(engine::Sprite& sprite) {
    sprite.stopAllActions();
    sprite.setVisible(false);
}

// A spell is being learnt while the tower has a spell process whose spec is the spell's type id.
// Without a tower the answer is no.
bool isLearning(int64_t spellTypeId) {
    const Building* tower = SpellChecker::findMagicTower();
    if (!tower) {
        return false;
    }
    const auto& processes = tower->getProcesses();
    return std::any_of(processes.begin(), processes.end(), [&](const auto& entry) {
        return isSpellProcess(entry.second) && entry.second.spec() == spellTypeId;
    });
}

/// The picture, grey while the next level is blocked, and the level unless the spell is complete.
void showSpell(engine::Layer& icons, engine::Label& level, const SpellChecker& checker) {
    pb::spell::SpellType type;
    if (!SpellChecker::findSpellTypeById(checker.getSpellTypeId(), type)) {
        return;
    }
    // The picture is added to whatever the layer holds, so both callers empty the layer first.
    // Where no picture is found, the level is still written.
    if (engine::Sprite* picture = ContentManager::current().sprite(type.baseresourcename() + ".png")) {
        // A picture with a mask ignores the saturation program, so a plain sprite takes the grey one.
        if (!checker.isMaxUpgraded() && !checker.isAvailable()) {
            picture->setShader(ShaderCollection::current().getProgramm(ShaderCollection::ALPHA_MASK_WITH_GRAYSCALE));
        }
        picture->setAnchor({0.5f, 0.5f});
        picture->setPosition(icons.contentSize().center());
        icons.addChild(picture);
    }
    const int current = MagicTowerTable::CellInfo::getLevel(checker.getSpellTypeId());
    const int maximum = SpellChecker::getMaxLevel(checker.getSpellTypeId());
    // Level 3 of 10 reads "3/10", and 10 of 10 leaves the label empty.
    level.setText(current == maximum ? std::string() : formatText("%d/%d", current, maximum));
}

}  // namespace

// A spell that is not found, or that carries no level, counts as level 0, so callers can compare
// the result or add to it without a check of their own.
int MagicTowerTable::CellInfo::getLevel(int64_t spellId) {
    pb::spell::Spell spell;
    return SpellChecker::findSpellById(spellId, spell) && spell.has_level() ? spell.level() : 0;
}

// Asks about the next level, not the present one: a spell at level 2 is judged by what step 3
// demands of its parent. If that is parent level 5, a parent at 4 blocks it and one at 5 does not.
// Where nothing is demanded, the spell counts as available: an unknown type, no step for the next
// level, a step without the requirement, or no parent.
bool MagicTowerTable::CellInfo::isAvailableByParent(int64_t spellId) {
    pb::spell::SpellType type;
    if (!SpellChecker::findSpellTypeById(spellId, type)) {
        return true;
    }
    const int next = getLevel(spellId) + 1;
    const auto step = std::find_if(type.levelsteps().begin(), type.levelsteps().end(),
                                   [&](const stat::LevelStep& each) { return each.level() == next; });
    if (step == type.levelsteps().end()) {
        return true;
    }
    const auto required = std::find_if(step->stats().begin(), step->stats().end(), [](const stat::StatValue& value) {
        return value.statname() == stat::REQUIRED_PARENT_SPELL_LEVEL;
    });
    if (required == step->stats().end() || type.parentspellid() == 0) {
        return true;
    }
    return getLevel(type.parentspellid()) >= required->value();
}

// The spell icon.

MagicTowerSpellIcon* MagicTowerSpellIcon::load() {
    return loadLayout<MagicTowerSpellIcon>("MagicTowerSpellIcon");
}

MagicTowerSpellIcon::MagicTowerSpellIcon() : checker_(SpellChecker::createSpellChecker()) {}

void MagicTowerSpellIcon::bind(engine::Binder& layout) {
    layout.member("layerHolder", layerHolder_);
    layout.member("layerIcon", layerIcon_);
    layout.member("spriteGlow", spriteGlow_);
    layout.member("labelLevel", labelLevel_);
}

void MagicTowerSpellIcon::onLayoutLoaded() {
    spriteGlow_->setColor(kGlowColor);
    spriteGlow_->setVisible(false);
}

void MagicTowerSpellIcon::initWithSpellTypeID(int64_t spellTypeId) {
    spellTypeId_ = spellTypeId;
    // Must come before showSpell, which takes the type id from the checker.
    checker_->initWithSpellTypeId(spellTypeId);
    layerIcon_->removeAllChildren();
    if (spellTypeId == 0) {
        return;
    }
    showSpell(*layerIcon_, *labelLevel_, *checker_);
    checkProcesses();
}

void MagicTowerSpellIcon::startProcess() {
    glow(*spriteGlow_);
}

void MagicTowerSpellIcon::stopProcess() {
    noGlow(*spriteGlow_);
}

void MagicTowerSpellIcon::checkProcesses() {
    if (isLearning(spellTypeId_)) {
        startProcess();
    } else {
        stopProcess();
    }
}

// A grid place.

MagicTowerTableCell* MagicTowerTableCell::load() {
    return loadLayout<MagicTowerTableCell>("MagicTowerTableCell");
}

// The table reuses its cells, so the checker is made once and reinit points it at the spell of the
// new place.
MagicTowerTableCell::MagicTowerTableCell() : checker_(SpellChecker::createSpellChecker()) {}

void MagicTowerTableCell::bind(engine::Binder& layout) {
    layout.member("layerHolder", layerHolder_);
    layout.member("layerSpell", layerSpell_);
    layout.member("layerIcon", layerIcon_);
    layout.member("spriteGlow", spriteGlow_);
    layout.member("spriteLineLeft", spriteLineLeft_);
    layout.member("spriteLineRight", spriteLineRight_);
    layout.member("spriteLineTop", spriteLineTop_);
    layout.member("spriteLineBottom", spriteLineBottom_);
    layout.member("spriteLineVertical", spriteLineVertical_);
    layout.member("spriteLineHorizontal", spriteLineHorizontal_);
    layout.member("labelLevel", labelLevel_);
}

void MagicTowerTableCell::onLayoutLoaded() {
    spriteGlow_->setColor(kGlowColor);
    spriteGlow_->setVisible(false);
}

// reinit empties the layer and showSpell adds at most the picture, so the first child is the
// picture. Null for a place without a spell and for a spell whose picture was not found.
engine::Sprite* MagicTowerTableCell::getPicture() const {
    return layerIcon_->children().empty() ? nullptr : dynamic_cast<engine::Sprite*>(layerIcon_->children()[0].get());
}

// A bit in `lineTypes` shows its line, and the same bit in `lineStates` picks the second colour
// over the first. With types kTop | kLeft and states kLeft, two lines show, the left one in the
// second colour and the top one in the first. All six lines are set each time, so a reused cell
// keeps none from its former place.
void MagicTowerTableCell::setLines(unsigned lineTypes, unsigned lineStates) {
    lineTypes_ = lineTypes;
    lineStates_ = lineStates;
    const std::pair<engine::NineSlice*, unsigned> lines[] = {
        {spriteLineTop_, kTop},     {spriteLineLeft_, kLeft},         {spriteLineBottom_, kBottom},
        {spriteLineRight_, kRight}, {spriteLineVertical_, kVertical}, {spriteLineHorizontal_, kHorizontal}};
    for (const auto& [line, bit] : lines) {
        line->setVisible((lineTypes & bit) != 0);
        line->setColor(stateColors[(lineStates & bit) != 0 ? 1 : 0]);
    }
}

void MagicTowerTableCell::reinit(int64_t spellTypeId, unsigned lineTypes, unsigned lineStates) {
    spellTypeId_ = spellTypeId;
    checker_->initWithSpellTypeId(spellTypeId);
    // Before the way out for an empty place, because a line between two distant spells also runs
    // through places that hold no spell.
    setLines(lineTypes, lineStates);
    layerIcon_->removeAllChildren();
    if (spellTypeId == 0) {
        layerSpell_->setVisible(false);
        return;
    }
    // The cell may last have stood for an empty place, which hid this layer.
    layerSpell_->setVisible(true);
    showSpell(*layerIcon_, *labelLevel_, *checker_);
    checkProcesses();
}

void MagicTowerTableCell::startProcess() {
    glow(*spriteGlow_);
}

void MagicTowerTableCell::stopProcess() {
    noGlow(*spriteGlow_);
}

void MagicTowerTableCell::checkProcesses() {
    // Zero stands for no spell here and is ruled out first, so that a process whose spec is 0
    // cannot light an empty place.
    if (spellTypeId_ != 0 && isLearning(spellTypeId_)) {
        startProcess();
    } else {
        stopProcess();
    }
}

// The window.

MagicTowerTable* MagicTowerTable::load() {
    return loadLayout<MagicTowerTable>("MagicTowerTable");
}

// The process center was given this window in onLayoutLoaded and would go on calling it after its
// end. If the center is gone already, there is nothing to leave.
MagicTowerTable::~MagicTowerTable() {
    if (ProcessCenter* center = Client::sharedInstance()->getProcessCenter()) {
        center->removeListner(this);
    }
}

void MagicTowerTable::bind(engine::Binder& layout) {
    layout.member("textureWindow", textureWindow_);
    layout.member("layerHolder", layerHolder_);
    layout.member("layerTable", layerTable_);
    layout.member("layerEmpty", layerEmpty_);
    layout.member("labelTableEmpty", labelTableEmpty_);
    layout.member("labelAmount", labelAmount_);
    layout.member("labelText", labelText_);
    layout.member("spriteIcon", spriteIcon_);
    layout.member("buttonShop", buttonShop_);
    layout.selector("onButtonShopPress", &MagicTowerTable::onButtonShopPress);
}

MultiColumnTableView* MagicTowerTable::getTableView() const {
    return table_;
}

void MagicTowerTable::onLayoutLoaded() {
    assignTextureWindow(textureWindow_);
    labelTableEmpty_->setVisible(false);
    labelTableEmpty_->setText(locString(kEmptyText));
    labelTableEmpty_->setAlignment(engine::TextAlign::Center);
    // The width comes from the label's parent, so this works only once the layout has put the
    // label in place.
    labelTableEmpty_->setWrapWidth(kEmptyLabelShare * labelTableEmpty_->parent()->contentSize().width);
    labelText_->setAlignment(engine::TextAlign::Center);
    labelText_->setWrapWidth(labelText_->contentSize().width);
    labelText_->setText(locString(kStonesText));

    // The table has to exist before the first refreshTable below, which reloads it.
    table_ = MultiColumnTableView::create(this, layerTable_->contentSize());
    table_->setColCount(kColumns);
    table_->setFillOrder(engine::FillOrder::TopDown);
    table_->setDirection(engine::ScrollDirection::Vertical);
    table_->setDelegate(this);
    table_->setTouchMode(engine::TouchMode::OneByOne);
    table_->setTouchPriority(0);
    table_->setTouchEnabled(true);
    layerTable_->addChild(table_);
    table_->setAnchor({0.5f, 0.5f});
    // The anchor must count here, or the position set next would not put the table's middle at the
    // middle of its layer.
    table_->setIgnoresAnchor(false);
    table_->setPosition(layerTable_->contentSize().center());

    buttonShop_->setTouchPriority(0);
    // The first fill is made here, so that the window does not stand empty until the first timed
    // call. There is no scroll offset to keep yet.
    refreshTable(false);
    updateHeader();
    textureWindow_->setTextHeader(locString(kTitleText));
    // Comes last, since onServerTime uses the table and the labels set up above.
    Client::sharedInstance()->getProcessCenter()->addListner(this, ProcessCenter::PERIODIC, kRefreshMs);
}

void MagicTowerTable::onServerTime(int64_t) {
    // The offset is kept, or the list would jump back from where the player scrolled it every
    // second.
    refreshTable(true);
    updateHeader();
}

// Marks the line between two spells on the places it touches, from the parent's through those
// between to the child's. Its colour follows whether the parent's own next level is open to it,
// not the child's. Both types must have passed hasPlace, because `mark` writes to the grid
// unchecked. Two spells that share neither row nor column get no line.
void MagicTowerTable::link(const pb::spell::SpellType& child, const pb::spell::SpellType& parent) {
    const bool lit = CellInfo::isAvailableByParent(parent.id());
    const auto mark = [&](int x, int y, unsigned bits) {
        CellInfo& place = grid_[static_cast<size_t>(y) * kColumns + static_cast<size_t>(x)];
        // Bits are only added, since several lines can meet in one place, as at a parent with two
        // children. A bit that one lit line has set stays lit when an unlit one shares it,
        // whatever the order of the links.
        place.lineTypes |= bits;
        if (lit) {
            place.lineStates |= bits;
        }
    };
    if (child.tiley() == parent.tiley()) {
        const int y = child.tiley();
        const bool rightOf = child.tilex() > parent.tilex();
        // With the parent at column 0 and the child at column 2, the parent's place gets kRight,
        // column 1 gets kLeft, kRight and kHorizontal, and the child's place gets kLeft.
        mark(parent.tilex(), y, rightOf ? kRight : kLeft);
        // Runs strictly between the two, from the smaller column up, so it serves a child on
        // either side and does nothing for neighbours.
        for (int x = std::min(child.tilex(), parent.tilex()) + 1; x < std::max(child.tilex(), parent.tilex()); ++x) {
            mark(x, y, kLeft | kRight | kHorizontal);
        }
        mark(child.tilex(), y, rightOf ? kLeft : kRight);
    } else if (child.tilex() == parent.tilex()) {
        const int x = child.tilex();
        const bool below = child.tiley() > parent.tiley();
        // The same upright, with rows counted downwards: from a parent in row 0 to a child in row
        // 2, the marks are kBottom, then kTop, kBottom and kVertical in row 1, then kTop.
        mark(x, parent.tiley(), below ? kBottom : kTop);
        for (int y = std::min(child.tiley(), parent.tiley()) + 1; y < std::max(child.tiley(), parent.tiley()); ++y) {
            mark(x, y, kTop | kBottom | kVertical);
        }
        mark(x, child.tiley(), below ? kTop : kBottom);
    }
}

// Works in passes, because the grid's height must be known before a spell or a line can be written
// to it. The table is reloaded only after that, as its cells read the finished grid.
void MagicTowerTable::refreshTable(bool keepOffset) {
    const auto& types = StaticData::current().getSpellTypesMap();
    // Emptied rather than overwritten: link only adds bits, so a line's old state would otherwise
    // outlive a change.
    grid_.clear();
    int rows = 0;
    for (const auto& [id, type] : types) {
        if (hasPlace(type)) {
            // Rows count from zero, so a lowest spell in row 4 makes five rows.
            rows = std::max(rows, type.tiley() + 1);
        }
    }
    grid_.resize(static_cast<size_t>(rows) * kColumns);
    // A spell without a place on the grid is left out, together with its lines.
    for (const auto& [id, type] : types) {
        if (hasPlace(type)) {
            // Should two types name the same place, the one that the map gives later is shown.
            grid_[placeOf(type)].spellTypeId = id;
        }
    }
    for (const auto& [id, type] : types) {
        // A parent id that the static data does not know costs the spell its line, not its place.
        const auto* parent = type.parentspellid() == 0 ? nullptr : StaticData::find(types, type.parentspellid());
        if (parent && hasPlace(type) && hasPlace(*parent)) {
            link(type, *parent);
        }
    }
    keepOffset ? table_->reloadDataKeepingOffset() : table_->reloadData();
    // The grid is empty only when no spell has a place, since a single one makes at least a full
    // row.
    labelTableEmpty_->setVisible(grid_.empty());
}

void MagicTowerTable::updateHeader() {
    const int64_t stones = Client::sharedInstance()->getCurCity()->getCurrentAmount(cm::OT_RESOURCE, cm::magic_stone);
    labelAmount_->setText(formatText("%d", static_cast<int>(stones)));
}

// The index counts places in the order of placeOf, which is why the table was given kColumns as
// its column count. A cell is reused where the table has one to spare and loaded otherwise; reinit
// then sets it for the new place either way.
engine::TableCell* MagicTowerTable::tableCellAtIndex(engine::TableView* table, size_t index) {
    if (index >= grid_.size()) {
        return nullptr;
    }
    auto* cell = dynamic_cast<MagicTowerTableCell*>(table->dequeueCell());
    if (!cell) {
        cell = MagicTowerTableCell::load();
    }
    const CellInfo& place = grid_[index];
    cell->reinit(place.spellTypeId, place.lineTypes, place.lineStates);
    return cell;
}

engine::Size MagicTowerTable::cellSizeForTable(engine::TableView*) {
    return {scaled(kCellSide), scaled(kCellSide)};
}

void MagicTowerTable::tableCellTouched(engine::TableView*, engine::TableCell* touched) {
    auto* cell = dynamic_cast<MagicTowerTableCell*>(touched);
    if (!cell) {
        return;
    }
    LOG_WARNING("MagicTowerTable::tableCellTouched %lld", static_cast<long long>(cell->getSpellTypeID()));
    // Empty places are cells too and can be touched, but they have no spell to open.
    if (cell->getSpellTypeID() != 0) {
        SpellInfoView* view = SpellInfoView::openWindow(cell->getSpellTypeID());
        WindowManagerOld::current().showWindowCenterScreen(view);
        // Over this window, which the city keeps in front of what the root holds.
        view->setZOrder(kSpellInfoZ);
    }
}
