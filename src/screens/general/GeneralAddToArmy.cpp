/*
 * Keeps an army's general as the id held by the selectGeneral_ portrait and lets the player
 * replace it from a pop-up list. A press on the button gathers the ids that isOffered lets through
 * and opens a selection window with this panel as its delegate, so the window gets its cells from
 * here. The pick comes back through itemSelected into selectGeneral, which closes the window,
 * updates the portrait and then emits generalSelectedSignal. At most one window is held at a time,
 * in selectWindow_.
 */
#include "screens/general/GeneralAddToArmy.h"

#include <algorithm>
#include <vector>

#include "general.pb.h"

#include "engine/control/Button.h"
#include "logic/content/ContentManager.h"
#include "logic/model/Client.h"
#include "logic/model/ProcessCenter.h"
#include "logic/model/notice/PopupMessageCenter.h"
#include "logic/model/window/WindowManagerOld.h"
#include "logic/rules/LocString.h"
#include "logic/rules/ModelsFacade.h"
#include "logic/rules/models/ArmyModel.h"
#include "logic/rules/models/GeneralModel.h"
#include "screens/general/GeneralPortrait.h"
#include "ui/layout/LayoutHelper.h"
#include "ui/widget/Metrics.h"

namespace {

constexpr TextId kChooseText{42422968};    // "Choose a general"
constexpr TextId kNoneFreeText{44180009};  // "No general is free to lead these troops."
// An id of 0 stands for no general. setGeneralId ignores it, so a general is sent away through
// selectGeneral.
constexpr int64_t kNoGeneral = 0;
constexpr engine::Size kCellSize{108, 132};
constexpr engine::Point kPortraitOffset{5, 5};
constexpr const char* kNoGeneralPicture = "general_cross.png";

ModelsFacade& models() {
    return *Client::sharedInstance()->getModelsFacade();
}

/// The table cell of one general: it holds its portrait as its first child.
GeneralPortrait* portraitOf(const engine::TableCell* cell) {
    // A null cell, an empty cell and a first child of another type all give null, which
    // tableCellAtIndex takes as the sign to build a new cell.
    return cell && !cell->children().empty() ? dynamic_cast<GeneralPortrait*>(cell->children().front().get()) : nullptr;
}

}  // namespace

GeneralAddToArmy* GeneralAddToArmy::load() {
    return loadLayout<GeneralAddToArmy>("GeneralAddToArmy");
}

GeneralAddToArmy::~GeneralAddToArmy() {
    // An open window has this panel as its delegate and is connected to its methods, so it must be
    // let go before the panel is destroyed.
    closeSelectWindow();
}

void GeneralAddToArmy::bind(engine::Binder& layout) {
    layout.member("selectGeneral", selectGeneral_);
    layout.member("selectButton", selectButton_);
    layout.selector("onSelectButtonPress", &GeneralAddToArmy::onSelectButtonPress);
}

void GeneralAddToArmy::onLayoutLoaded() {
    // Ahead of the window that holds it, but behind a lesson's overlay, which must see a tap beside its arrow first.
    selectButton_->setTouchPriority(kFirstTouchPriority + 1);
    // Goes straight to the portrait and not through selectGeneral, so loading emits no
    // generalSelectedSignal.
    selectGeneral_->setGeneralId(kNoGeneral);
}

int64_t GeneralAddToArmy::getGeneralId() const {
    return selectGeneral_->getGeneralId();
}

void GeneralAddToArmy::setGeneralId(int64_t generalId) {
    if (generalId <= 0) {
        return;
    }
    selectGeneral(generalId);
    // Only this method sets the flag; a pick from the list leaves it alone. A player who swaps the
    // defence army's general for another can therefore still find the first one in the list.
    currentGeneralDefends_ = models().getArmyModel()->isGeneralInArmyDefence(generalId);
}

void GeneralAddToArmy::selectGeneral(int64_t generalId) {
    closeSelectWindow();
    selectGeneral_->setGeneralId(generalId);
    if (generalId == kNoGeneral) {
        // Set after the id, so that the cross is the last picture written to the portrait.
        selectGeneral_->setSpriteFrame(ContentManager::current().spriteFrameInternal(kNoGeneralPicture));
    }
    generalSelectedSignal();
}

void GeneralAddToArmy::closeSelectWindow() {
    if (!selectWindow_) {
        return;
    }
    // The member is emptied first, so a nested call finds nothing to close and returns. The local
    // reference keeps the window alive until it has been disconnected and removed.
    const engine::Ref<SelectionTableWindow> window = std::exchange(selectWindow_, nullptr);
    window->getCloseSignal().disconnect(this, &GeneralAddToArmy::closeSelectWindow);
    window->itemSelected.disconnect(this, &GeneralAddToArmy::selectGeneral);
    window->removeFromParent();
}

bool GeneralAddToArmy::isOffered(int64_t generalId) const {
    const ArmyModel& armies = *models().getArmyModel();
    // A general in an attacking army is never offered. One in the defence is offered only while
    // currentGeneralDefends_ is set.
    if (armies.isGeneralInArmyAttack(generalId) ||
        (!currentGeneralDefends_ && armies.isGeneralInArmyDefence(generalId))) {
        return false;
    }
    const auto record = models().getGeneralModel()->findDynamicDataGeneral(generalId);
    // A general without a dynamic record counts as free. The cooldown ends at its very moment:
    // with cooldown_till at 1000, the general is offered when now is 1000 but not when it is 999.
    return !record || (!record->is_dead() && record->cooldown_till() <= ProcessCenter::now());
}

bool GeneralAddToArmy::offersAnyGeneral() const {
    const auto generalIds = models().getGeneralModel()->collectGeneralDynamicIds();
    return std::ranges::any_of(generalIds, [this](int64_t generalId) { return isOffered(generalId); });
}

void GeneralAddToArmy::onSelectButtonPress() {
    // A window still held is closed first, so that it never calls a chooser that has moved on.
    closeSelectWindow();
    std::vector<int64_t> ids;
    // None is offered only to send a general away: pressed with none chosen it only closed the list.
    if (getGeneralId() != kNoGeneral) {
        ids.push_back(kNoGeneral);
    }
    for (const int64_t generalId : models().getGeneralModel()->collectGeneralDynamicIds()) {
        if (isOffered(generalId)) {
            ids.push_back(generalId);
        }
    }
    // Reached only with no general chosen and none on offer. With one chosen, the entry for none
    // is in the list already, so the window opens even if nobody else is free.
    if (ids.empty()) {
        Client::sharedInstance()->getPopupMessageCenter()->addMessage({.text = locString(kNoneFreeText)});
        return;
    }
    SelectionTableWindow* window = SelectionTableWindow::load(this);
    selectWindow_ = window;
    window->setIgnoresAnchor(false);
    window->setLabelText(locString(kChooseText));
    for (const int64_t id : ids) {
        window->pushItemId(id);
    }
    window->getCloseSignal().connect(this, &GeneralAddToArmy::closeSelectWindow);
    window->itemSelected.connect(this, &GeneralAddToArmy::selectGeneral);
    Client::sharedInstance()->getWindowManagerOld()->showWindowCenterScreen(window);
}

engine::Size GeneralAddToArmy::cellSizeForTable() const {
    return kCellSize;
}

int64_t GeneralAddToArmy::getIdFromCell(const engine::TableCell* cell) const {
    const GeneralPortrait* portrait = portraitOf(cell);
    // A cell without a portrait gives 0, the same value as the entry for none.
    return portrait ? portrait->getGeneralId() : 0;
}

engine::TableCell* GeneralAddToArmy::tableCellAtIndex(engine::TableView* table, int64_t itemId) const {
    engine::TableCell* cell = table->dequeueCell();
    GeneralPortrait* portrait = portraitOf(cell);
    // The table may have no cell to reuse. The portrait's place and anchor are set only once, when
    // the cell is built; the id and the picture below are set on every use, since a reused cell
    // still shows its former general.
    if (!portrait) {
        cell = engine::create<engine::TableCell>();
        portrait = GeneralPortrait::load();
        portrait->setPosition(kPortraitOffset);
        portrait->setAnchor({0, 0});
        cell->addChild(portrait);
    }
    portrait->setGeneralId(itemId);
    if (itemId == kNoGeneral) {
        portrait->setSpriteFrame(ContentManager::current().spriteFrameInternal(kNoGeneralPicture));
    }
    return cell;
}
