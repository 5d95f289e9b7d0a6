/*
 * Pairs one perk slot of a general with one rune from the inventory and hands the pair on through
 * applyPerkSignal. Choosing a row marks each rune as fitting or not, rebuilds the rune table and
 * drops the earlier rune; after that a tap on a fitting rune enables the apply button. The runes'
 * states live in runes_, not in the cells, because cells are reused, and selectedRune_ is an index
 * into that list. The general must be set before a row is chosen, since the level checks read the
 * id from selectGeneral_.
 */
#include "screens/general/GeneralChangePerkWindow.h"

#include <cctype>
#include <string>

#include "general.pb.h"

#include "engine/control/Button.h"
#include "engine/text/Label.h"
#include "logic/core/FormatText.h"
#include "logic/model/Client.h"
#include "logic/model/inventory/Inventory.h"
#include "logic/model/inventory/InventoryModel.h"
#include "logic/rules/LocString.h"
#include "logic/rules/ModelsFacade.h"
#include "logic/rules/models/GeneralModel.h"
#include "screens/general/GeneralChangePerkCell.h"
#include "screens/general/GeneralPortrait.h"
#include "ui/layout/LayoutHelper.h"
#include "ui/widget/GraphicUtils.h"
#include "ui/widget/GridGroupLayer.h"
#include "ui/widget/Metrics.h"
#include "ui/widget/MultiColumnTableView.h"
#include "ui/widget/window/Backgrounds.h"

namespace {

constexpr TextId kSkillsTitle{42435754};  // "Skills"
constexpr TextId kRunesTitle{42435760};   // "Runes"
constexpr TextId kApplyText{678426};      // "Apply"
constexpr TextId kUniqueRuneText{42433526};
constexpr TextId kClosedSlotText{44195431};   // "This skill opens at level %d of the general."
constexpr TextId kChooseSkillText{44198406};  // "Choose a skill first, then a rune for it."
constexpr TextId kOtherKindText{44198407};    // "This rune fits another kind of skill: %s."
constexpr TextId kNoKindText{44198408};       // "This rune fits none of this general's skills."
constexpr TextId kHeldPerkText{44198409};     // "This skill has that rune's perk already."
constexpr engine::Color kWarningColor{235, 35, 50};
constexpr engine::Size kRuneCellSize{134, 134};
constexpr float kRowHeight = 54;
constexpr float kRowGap = 2;
constexpr float kBackgroundMargin = 5;

GeneralModel& generals() {
    return *Client::sharedInstance()->getModelsFacade()->getGeneralModel();
}

/// The general's level at which the slot opens, or 0 when the general may fill it now.
int32_t levelStillNeeded(int64_t generalId, int64_t slotId) {
    const auto general = generals().findDynamicDataGeneral(generalId);
    // A general without a dynamic record counts as level 0, so every slot with an opening level
    // above 0 is closed to it.
    const int32_t level = general ? general->level() : 0;
    for (const pb::general::Slot& slot : generals().findStaticDataGeneral(generalId).slots()) {
        if (slot.id() == slotId) {
            // For a slot that opens at level 10, a general of level 7 gets 10 and one of level 10
            // gets 0. Callers use the result both as a test and as the number in the text.
            return slot.general_level() > level ? slot.general_level() : 0;
        }
    }
    // A slot that is not among the general's own counts as open.
    return 0;
}

}  // namespace

GeneralChangePerkWindow* GeneralChangePerkWindow::load() {
    return loadLayout<GeneralChangePerkWindow>("GeneralChangePerkWindow");
}

GeneralChangePerkWindow::~GeneralChangePerkWindow() {
    // The table is reference-counted and could outlive the window, so it must stop calling the
    // window for cells and touches.
    if (runeTable_) {
        runeTable_->setDataSource(nullptr);
        runeTable_->setDelegate(nullptr);
    }
}

void GeneralChangePerkWindow::bind(engine::Binder& layout) {
    layout.member("textureWindow", textureWindow_);
    layout.member("selectGeneral", selectGeneral_);
    layout.member("titleSkillLabel", titleSkillLabel_);
    layout.member("titleRuneLabel", titleRuneLabel_);
    layout.member("runeTableLayer", runeTableLayer_);
    layout.member("runeLabel", runeLabel_);
    layout.member("applyButton", applyButton_);
    layout.member("perkBakground", perkBakground_);
    layout.member("perkGrid", perkGrid_);
    layout.selector("onApplyButtonPress", &GeneralChangePerkWindow::onApplyButtonPress);
}

void GeneralChangePerkWindow::onLayoutLoaded() {
    assignTextureWindow(textureWindow_);
    textureWindow_->setTouchPriority(kFirstTouchPriority);
    titleSkillLabel_->setText(locString(kSkillsTitle));
    titleRuneLabel_->setText(locString(kRunesTitle));
    runeLabel_->setText("");
    runeLabel_->setAlignment(engine::TextAlign::Left);
    GraphicUtils::initButton(applyButton_, kApplyText, kFirstTouchPriority);
    // Nothing is chosen yet. From here on selectRune alone switches the button.
    GraphicUtils::setEnableButton(applyButton_, false);
    // Must come before reloadTable, which takes its cells from runes_.
    addRunes();
    reloadTable({0, 0});
}

void GeneralChangePerkWindow::setGeneralId(int64_t generalId) {
    selectGeneral_->setGeneralId(generalId);
    const int64_t shortName = generals().findStaticDataGeneral(generalId).short_name_id();
    // A name id of 0 leaves the header empty instead of looking up a text.
    textureWindow_->setTextHeader(shortName != 0 ? locString(TextId{shortName}) : "");
}

void GeneralChangePerkWindow::addRunes() {
    runes_.clear();
    // The old index would point at another rune, or past the end, once the list is refilled.
    selectedRune_ = kNoRune;
    for (const auto& [id, item] : Client::sharedInstance()->getInventory()->getItems()) {
        if (item->getCommandId() == go::ICI_CHANGE_PERK) {
            // In this window STATE_UNSELECTED means that the rune cannot be chosen, STATE_NORMAL
            // that it can, and STATE_SELECTED that it is the chosen one. All runes start as not
            // choosable, because no slot is chosen yet.
            runes_.push_back({InventoryCell::STATE_UNSELECTED, item});
        }
    }
}

void GeneralChangePerkWindow::reloadTable(engine::Point offset) {
    // The old table is cut off from this window before it is dropped, and a new one is built on
    // each call.
    if (runeTable_) {
        runeTable_->setDataSource(nullptr);
        runeTable_->setDelegate(nullptr);
    }
    runeTableLayer_->removeAllChildren();
    runeTable_ = MultiColumnTableView::create(this, runeTableLayer_->contentSize());
    runeTable_->setDirection(engine::ScrollDirection::Horizontal);
    runeTable_->setFillOrder(engine::FillOrder::TopDown);
    runeTable_->setTouchPriority(kFirstTouchPriority);
    runeTable_->setDelegate(this);
    runeTable_->reloadData();
    // Restored once the cells are loaded, so that choosing another slot does not throw the player
    // back to the first rune.
    runeTable_->setContentOffsetClamped(offset);
    runeTableLayer_->addChild(runeTable_);
}

engine::TableView* GeneralChangePerkWindow::getRuneTable() const {
    return runeTable_;
}

void GeneralChangePerkWindow::setPerks(const std::vector<GeneralPerkData>& perks) {
    perkGrid_->removeAllChildren();
    perkGrid_->clearGrid(true);
    perkGrid_->setVerticalGap(kRowGap);
    // Three perks make the grid 3 * 54 = 162 high, and the background 162 + 5 = 167.
    perkGrid_->setContentSize({perkGrid_->contentSize().width, kRowHeight * static_cast<float>(perks.size())});
    perkGrid_->setPositionY(perkGrid_->position().y - kRowGap);
    const engine::Size grid = perkGrid_->contentSize();
    perkBakground_->setContentSize({grid.width + kBackgroundMargin, grid.height + kBackgroundMargin});
    for (const GeneralPerkData& perk : perks) {
        GeneralChangePerkCell* row = GeneralChangePerkCell::load();
        row->setPerkData(perk);
        row->perkCellSelectedSignal.connect(this, &GeneralChangePerkWindow::selectPerkCell);
        perkGrid_->addChild(row);
    }
}

std::vector<GeneralChangePerkCell*> GeneralChangePerkWindow::getPerkRows() const {
    std::vector<GeneralChangePerkCell*> rows;
    std::vector<engine::Node*> pending{perkGrid_.get()};
    while (!pending.empty()) {
        engine::Node* node = pending.back();
        pending.pop_back();
        // Rows are looked for at any depth under the grid, with a stack in place of recursion.
        // Other nodes are pushed from last to first, so that the first is popped first. A row's
        // own children are not searched.
        for (auto child = node->children().rbegin(); child != node->children().rend(); ++child) {
            if (auto* row = dynamic_cast<GeneralChangePerkCell*>(child->get())) {
                rows.push_back(row);
            } else {
                pending.push_back(child->get());
            }
        }
    }
    return rows;
}

void GeneralChangePerkWindow::selectPerkCell(GeneralChangePerkCell* row) {
    // Pressing the chosen row again keeps the rune already picked for it.
    if (row == selectedPerk_.get()) {
        return;
    }
    if (selectedPerk_) {
        selectedPerk_->setVisibleSelectedFrame(false);
    }
    // Must be set before the next two calls: showAvailableRune reads the slot from it, and
    // selectRune returns early without a row.
    selectedPerk_ = row;
    showAvailableRune();
    // Clears the rune chosen for the former slot and disables the apply button. By now
    // showAvailableRune has given every rune a new state, so none is left as selected.
    selectRune(nullptr);
    row->setVisibleSelectedFrame(true);
    // The level comes first: a unique slot that is still closed shows the level note, not the one
    // about unique runes.
    if (const int32_t level = levelStillNeeded(selectGeneral_->getGeneralId(), row->getPerkData().slotId)) {
        runeLabel_->setText(formatText(locString(kClosedSlotText), level));
        runeLabel_->setColor(kWarningColor);
    } else if (row->getPerkData().slotType == pb::general::SLOT_TYPE_UNIQUE) {
        runeLabel_->setText(locString(kUniqueRuneText));
        runeLabel_->setColor(kWarningColor);
    } else {
        runeLabel_->setText("");
        runeLabel_->setColor(titleSkillLabel_->color());
    }
}

void GeneralChangePerkWindow::showAvailableRune() {
    // The -1 for no row is never matched against a rune, since open is false then as well.
    const int slotType =
        selectedPerk_ ? generals().findStaticDataSlot(selectedPerk_->getPerkData().slotId).slot_type() : -1;
    // A slot that the general has not reached yet takes no rune: the server would refuse it.
    const bool open =
        selectedPerk_ && levelStillNeeded(selectGeneral_->getGeneralId(), selectedPerk_->getPerkData().slotId) == 0;
    // Nor does a rune of the perk that the slot holds already: it would be spent for nothing.
    const int64_t held = selectedPerk_ ? selectedPerk_->getPerkData().perkId : 0;
    for (RuneEntry& entry : runes_) {
        const int64_t perk = getPerkIdFromModel(entry.rune);
        // Say an open slot of type 2 holds perk 31. A rune of perk 31 is refused as held already,
        // one of perk 32 with type 2 fits, and one of perk 40 with type 3 does not.
        const bool fits = open && perk != held && generals().findStaticDataPerk(perk).slottype() == slotType;
        entry.state = fits ? InventoryCell::STATE_NORMAL : InventoryCell::STATE_UNSELECTED;
    }
    // Any rune's state may have changed, so the whole table is rebuilt at the offset it had.
    reloadTable(runeTable_ ? runeTable_->contentOffset() : engine::Point{});
}

void GeneralChangePerkWindow::selectRune(InventoryCell* cell) {
    // A null cell means that the choice is to be cleared.
    const size_t index = cell ? cell->index() : kNoRune;
    // A rune that the slot does not take is not chosen, and the note under the runes says why.
    if (cell && index < runes_.size() && runes_[index].state == InventoryCell::STATE_UNSELECTED) {
        // Tested before the check for a row, so a tap made too early is answered as well. An
        // earlier choice survives a refused tap: selectedRune_ and the apply button stay as they
        // are.
        runeLabel_->setText(refusalOf(*runes_[index].rune));
        runeLabel_->setColor(kWarningColor);
        return;
    }
    if (!selectedPerk_) {
        return;
    }
    // A second tap on the chosen rune does not undo the choice.
    if (cell && (index >= runes_.size() || index == selectedRune_)) {
        return;
    }
    // A rune whose slot was chosen anew has its state already.
    if (selectedRune_ < runes_.size() && runes_[selectedRune_].state == InventoryCell::STATE_SELECTED) {
        runes_[selectedRune_].state = InventoryCell::STATE_NORMAL;
        // The former rune may have no cell in the table at the moment. Its state in runes_ is
        // enough, as tableCellAtIndex applies it when a cell is made for it.
        if (auto* shown = dynamic_cast<InventoryCell*>(runeTable_->cellAtIndex(selectedRune_))) {
            shown->setState(InventoryCell::STATE_NORMAL);
        }
    }
    selectedRune_ = index;
    GraphicUtils::setEnableButton(applyButton_, cell != nullptr);
    if (cell) {
        runes_[index].state = InventoryCell::STATE_SELECTED;
        cell->setState(InventoryCell::STATE_SELECTED);
        // The rune's perk has no stat lines here: the tavern describes perks.
        runeLabel_->setText("");
    }
}

std::string GeneralChangePerkWindow::refusalOf(const InventoryModel& rune) const {
    // The tests follow those of showAvailableRune, and the first that fails gives the text: no
    // row, a closed slot, a perk already held, and last the wrong kind.
    if (!selectedPerk_) {
        return locString(kChooseSkillText);
    }
    const int64_t generalId = selectGeneral_->getGeneralId();
    const GeneralPerkData& slot = selectedPerk_->getPerkData();
    if (const int32_t level = levelStillNeeded(generalId, slot.slotId)) {
        return formatText(locString(kClosedSlotText), level);
    }
    const int64_t perk = getPerkIdFromModel(&rune);
    if (perk == slot.perkId) {
        return locString(kHeldPerkText);
    }
    const int kind = generals().findStaticDataPerk(perk).slottype();
    for (const pb::general::Slot& each : generals().findStaticDataGeneral(generalId).slots()) {
        const pb::general::SlotDescription& description = generals().findStaticDataSlot(each.id());
        // Names the first of the general's slots that takes this kind of rune. Slots without a
        // title are passed over, and if no slot is left the rune is said to fit none.
        if (description.slot_type() == kind && description.title_id() != 0) {
            return formatText(locString(kOtherKindText), locString(TextId{description.title_id()}));
        }
    }
    return locString(kNoKindText);
}

InventoryModel* GeneralChangePerkWindow::getSelectedRune() const {
    // Null while no rune is chosen.
    return selectedRune_ < runes_.size() ? runes_[selectedRune_].rune.get() : nullptr;
}

int64_t GeneralChangePerkWindow::getPerkIdFromModel(const InventoryModel* rune) {
    // A missing rune or a command without parameters gives perk 0.
    if (!rune || rune->getItemCommand().params_size() == 0) {
        return 0;
    }
    const std::string& value = rune->getItemCommand().params(0).value();
    int64_t id = 0;
    // Reads the leading digits only: "407x" goes through 4 and 40 to 407, while an empty text or
    // one that starts with another character gives 0.
    for (const char digit : value) {
        if (!std::isdigit(static_cast<unsigned char>(digit))) {
            break;
        }
        id = id * 10 + (digit - '0');
    }
    return id;
}

void GeneralChangePerkWindow::onApplyButtonPress() {
    InventoryModel* rune = getSelectedRune();
    // Both halves of the pair are needed. The window changes neither the slot nor the inventory
    // here; that is left to the signal's listeners.
    if (selectedPerk_ && rune) {
        applyPerkSignal(selectGeneral_->getGeneralId(), selectedPerk_->getPerkData().slotId, rune);
    }
}

size_t GeneralChangePerkWindow::numberOfCellsInTableView(engine::TableView*) {
    return runes_.size();
}

engine::TableCell* GeneralChangePerkWindow::tableCellAtIndex(engine::TableView* table, size_t index) {
    if (index >= runes_.size()) {
        return nullptr;
    }
    InventoryCell* cell = table->dequeueCell<InventoryCell>();
    if (!cell) {
        cell = InventoryCell::Load();
        cell->setPosition({0, 0});
        cell->setAnchor({0, 0});
    }
    cell->setModel(runes_[index].rune, false);
    // Set on every use, because a reused cell still has the state of the rune it showed before.
    cell->setState(runes_[index].state);
    return cell;
}

engine::Size GeneralChangePerkWindow::cellSizeForTable(engine::TableView*) {
    return kRuneCellSize;
}

void GeneralChangePerkWindow::tableCellTouched(engine::TableView*, engine::TableCell* cell) {
    if (auto* rune = dynamic_cast<InventoryCell*>(cell)) {
        selectRune(rune);
    }
}
