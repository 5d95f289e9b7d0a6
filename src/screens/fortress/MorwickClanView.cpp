/*
 * Shows three pages, the types, the targets and the results, with state_ naming the current one.
 * setState switches what is visible and whether this view takes the back key; loadDetails then
 * builds the rows of that page alone. The button handlers store the chosen type or fortress before
 * that, because loadDetails reads it. The rows live in three vectors of Refs, and this object is
 * the data source and delegate of all three tables, so a rebuilt vector needs reloadData on its
 * table. Calls of the event model refresh existing rows in place or run loadDetails again.
 */
#include "screens/fortress/MorwickClanView.h"

#include <algorithm>

#include "engine/control/Button.h"
#include "engine/text/Label.h"
#include "logic/command/FortressCommands.h"
#include "logic/command/MapCommands.h"
#include "logic/core/Logger.h"
#include "logic/model/Client.h"
#include "logic/model/clan/MyGuild.h"
#include "logic/rules/LocString.h"
#include "screens/city/HudClearance.h"
#include "screens/fortress/MorwickClanViewCell.h"
#include "screens/fortress/MorwickClanViewTopCell.h"
#include "screens/startup/LoadingView.h"
#include "ui/layout/LayoutHelper.h"
#include "ui/widget/Fonts.h"
#include "ui/widget/Metrics.h"
#include "ui/widget/alert/AlertBoxView.h"
#include "ui/widget/progress/TimeLayer.h"

namespace {

constexpr TextId kBackText{1392075};
constexpr TextId kRenewText{1587421};
constexpr TextId kExpiredText{10126039};
constexpr TextId kPeaceText{40334434};
constexpr TextId kFightText{40334409};
constexpr TextId kColumnTexts[] = {TextId{40543396}, TextId{40543385}, TextId{40543391}};
// The buttons sit at offset 80 and the tables at 85, 90 and 91, so no table shares a place in the
// touch order with the buttons or with another table. Keep a new value apart from these.
constexpr int kButtonPriority = kFirstTouchPriority + 80;
constexpr int kTypesPriority = kFirstTouchPriority + 85;
constexpr int kTargetsPriority = kFirstTouchPriority + 90;
constexpr int kResultsPriority = kFirstTouchPriority + 91;
constexpr float kRowGap = 3;
constexpr int kJarCells = 10;

MorwickWorldModel& world() {
    return *Client::sharedInstance()->getMorwickWorldModel();
}

/// The row that holds the pressed button, or null.
template <class Row>
Row* rowOf(engine::Object* sender) {
    // The walk starts at the sender's parent and climbs to the root, so a row is found however
    // deep its button is nested. A null sender, or one that is not a node, gives null, which the
    // handlers check.
    auto* node = dynamic_cast<engine::Node*>(sender);
    for (engine::Node* at = node ? node->parent() : nullptr; at; at = at->parent()) {
        if (auto* row = dynamic_cast<Row*>(at)) {
            return row;
        }
    }
    return nullptr;
}

template <class Row>
engine::Size sizeOf(const std::vector<engine::Ref<Row>>& rows, size_t index) {
    if (index >= rows.size()) {
        return {};
    }
    // The gap counts as part of the row's height: a row 60 high is reported as 60 + scaled(3). An
    // index past the end gives an empty size.
    const engine::Size size = rows[index]->contentSize();
    return {size.width, size.height + scaled(kRowGap)};
}

}  // namespace

MorwickClanView* MorwickClanView::load() {
    return loadLayout<MorwickClanView>("MorwickClanView");
}

MorwickClanView::~MorwickClanView() {
    WindowManagerOld::current().unregisterWindow(this);
    // The flag is set only after addListener has run, so a view that never got that far does not
    // take itself off the list.
    if (listening_) {
        world().removeListener(this);
    }
    clearMorwickTypeList();
    clearTargetMorwickList();
    clearResultList();
}

void MorwickClanView::bind(engine::Binder& layout) {
    layout.member("layerActive", layerActive_);
    layout.member("layerActiveTargets", layerActiveTargets_);
    layout.member("layerActiveResult", layerActiveResult_);
    layout.member("targetsTopBar", targetsTopBar_);
    for (int column = 0; column < 3; ++column) {
        layout.member("t_columnLabel" + std::to_string(column + 1), columnLabels_[column]);
    }
    layout.member("buttonBack", buttonBack_);
    layout.member("buttonRenew", buttonRenew_);
    layout.member("timer", timer_);
    layout.member("layerTimer", layerTimer_);
    layout.selector("onButtonBack", &MorwickClanView::onButtonBack);
    layout.selector("onButtonRenew", &MorwickClanView::onButtonRenew);
}

void MorwickClanView::onLayoutLoaded() {
    auto* back = engine::create<engine::Label>(locString(kBackText), fonts::kLargeShadow);
    back->setAnchor({0.5f, 0.4f});
    back->setPosition(buttonBack_->contentSize().center());
    buttonBack_->addChild(back);
    buttonBack_->setTouchPriority(kButtonPriority);
    buttonRenew_->setTouchPriority(kButtonPriority);
    buttonRenew_->setTitleFont(fonts::kLargeShadow);
    buttonRenew_->setTitle(locString(kRenewText));
    timer_->setStubLabel(locString(kExpiredText));
    for (int column = 0; column < 3; ++column) {
        columnLabels_[column]->setText(locString(kColumnTexts[column]));
    }

    // The tables must exist before setState below, which calls setVisible on each of them.
    typesTable_ = makeTable(layerActive_, kTypesPriority);
    targetsTable_ = makeTable(layerActiveTargets_, kTargetsPriority);
    resultsTable_ = makeTable(layerActiveResult_, kResultsPriority);

    setState(CVS_SELECT_TYPE);
    // The listener is in place before the request for the list goes out, so that the answer
    // reaches this view too.
    world().addListener(this);
    listening_ = true;
    gameCommand::MorGetTotalList::create()->execute(false);
}

engine::TableView* MorwickClanView::makeTable(engine::Layer* holder, int touchPriority) {
    engine::TableView* table = engine::TableView::create(this, holder->contentSize());
    table->setDirection(engine::ScrollDirection::Vertical);
    table->setPosition({0, 0});
    table->setAnchor({0, 0});
    table->setDelegate(this);
    holder->addChild(table, kFirstTouchPriority);
    // The window's size is fixed for a phone's height; on a taller screen the page's list grows into the room that
    // the HUD leaves rather than cut its last rows.
    hudClearance::growsIntoRoom(*table);
    table->setTouchMode(engine::TouchMode::OneByOne);
    table->setTouchPriority(touchPriority);
    return table;
}

void MorwickClanView::setState(cvState state) {
    state_ = state;
    // Any other value is stored in state_ but changes nothing on the screen, and neither the back
    // key nor the callback follows it.
    if (state != CVS_SELECT_TYPE && state != CVS_SELECT_TARGET && state != CVS_SELECT_RESULT) {
        return;
    }
    layerActive_->setVisible(state == CVS_SELECT_TYPE);
    layerActiveTargets_->setVisible(state == CVS_SELECT_TARGET);
    layerActiveResult_->setVisible(state == CVS_SELECT_RESULT);
    typesTable_->setVisible(state == CVS_SELECT_TYPE);
    targetsTable_->setVisible(state == CVS_SELECT_TARGET);
    resultsTable_->setVisible(state == CVS_SELECT_RESULT);
    buttonBack_->setVisible(state != CVS_SELECT_TYPE);
    targetsTopBar_->setVisible(state == CVS_SELECT_TARGET);
    buttonRenew_->setVisible(state == CVS_SELECT_TARGET);
    // Reads state_, so it has to come after the assignment above. The callback runs last and finds
    // the page already switched.
    updateBackKey();
    if (pageCallback_) {
        pageCallback_(state);
    }
}

void MorwickClanView::updateBackKey() {
    if (state_ == CVS_SELECT_TARGET || state_ == CVS_SELECT_RESULT) {
        WindowManagerOld::current().registerWindow(this);
    } else {
        // Also reached when nothing was registered, as in the first setState from onLayoutLoaded,
        // so unregisterWindow has to accept a window that it does not hold.
        WindowManagerOld::current().unregisterWindow(this);
    }
}

void MorwickClanView::onExit() {
    WindowManagerOld::current().unregisterWindow(this);
    Layer::onExit();
}

void MorwickClanView::keyBackClicked() {
    if (isVisible()) {
        onButtonBack();
        return;
    }
    // Another tab of the window is shown: the key is the window's.
    for (engine::Node* above = parent(); above; above = above->parent()) {
        // The nearest ancestor with this interface gets the key, and the search ends there. The
        // cast gives null for an ancestor that does not implement it, and the loop climbs on.
        if (auto* window = dynamic_cast<BackButtonInterface*>(above)) {
            window->keyBackClicked();
            return;
        }
    }
}

void MorwickClanView::clearMorwickTypeList() {
    typeCells_.clear();
}

void MorwickClanView::clearTargetMorwickList() {
    targetCells_.clear();
}

void MorwickClanView::clearResultList() {
    resultCells_.clear();
}

bool MorwickClanView::sortMorwickTypeCell(const MorwickClanViewCell* a, const MorwickClanViewCell* b) {
    // Strictly greater, as a sort requires: rows of equal quality compare false both ways, and the
    // stable sort in listTypes leaves them in the order of getTypeIds().
    return a->getQuality() > b->getQuality();
}

void MorwickClanView::loadDetails() {
    // Both times are moments in milliseconds rather than lengths, hence Deadline. In any other
    // phase the timer keeps what it showed.
    if (world().getPhase() == MorwickWorldModel::PEACE) {
        timer_->setLabel(locString(kPeaceText));
        timer_->setTime(world().getFinishTimeMs(), TimeLayer::TimeType::Deadline);
    } else if (world().getPhase() == MorwickWorldModel::FIGHT) {
        timer_->setLabel(locString(kFightText));
        timer_->setTime(world().getStartPeaceTimeMs(), TimeLayer::TimeType::Deadline);
    }
    // Only the current page is rebuilt. The other vectors keep their old rows until their page is
    // opened, which is why each handler that calls setState calls loadDetails right after it.
    switch (state_) {
    case CVS_SELECT_TARGET:
        listTargets();
        break;
    case CVS_SELECT_RESULT:
        listResults();
        break;
    case CVS_SELECT_TYPE:
        listTypes();
        break;
    }
}

void MorwickClanView::listTargets() {
    clearTargetMorwickList();
    for (const auto& [id, fortress] : world().getMorwicks()) {
        // A null entry is logged and passed over, as is a row that fails to load below, so one bad
        // fortress does not cost the player the rest of the list.
        if (!fortress) {
            LOG_FATAL("[MorwickClanView] MorwickLocation is NULL - ERROR!!!");
            continue;
        }
        if (fortress->getMorwickType().id() != selectedTypeId_) {
            continue;
        }
        MorwickClanViewTargetCell* row = MorwickClanViewTargetCell::load();
        if (!row) {
            LOG_FATAL("[MorwickClanView] MorwickClanViewTargetCell creation failed for morwick %lld",
                      static_cast<long long>(id));
            continue;
        }
        // Gives the row its coordinates, which are its only link to the fortress later:
        // onButtonGoto opens the map at them and onUpdateMorwick finds the row by them.
        row->initXY(fortress->getX(), fortress->getY(), fortress->getLocation().clanscount_());
        row->getButtonAction()->addHandler(this, &MorwickClanView::onButtonGoto);
        targetCells_.emplace_back(row);
    }
    targetsTable_->reloadData();
    hudClearance::placeAgainWithRows(*this);
}

void MorwickClanView::listResults() {
    // Cleared before the lookup, so a fortress that is no longer known leaves an empty table and
    // not the rows of the one viewed before.
    clearResultList();
    const MorwickModel* fortress = world().getMorwickById(selectedMorwickId_);
    if (!fortress) {
        LOG_FATAL("[MorwickClanView] CVS_SELECT_RESULT no model for %lld", static_cast<long long>(selectedMorwickId_));
    } else {
        for (const cm::RatingValue& entry : fortress->getAggregateClanResult()) {
            MorwickClanViewTopCell* row = MorwickClanViewTopCell::Load();
            if (!row) {
                continue;
            }
            resultCells_.emplace_back(row);
            row->setModel(entry, fortress->getX(), fortress->getY());
        }
    }
    resultsTable_->reloadData();
    hudClearance::placeAgainWithRows(*this);
}

void MorwickClanView::listTypes() {
    clearMorwickTypeList();
    for (const int64_t typeId : world().getTypeIds()) {
        MorwickClanViewCell* row = MorwickClanViewCell::load();
        if (!row) {
            continue;
        }
        // Must come before the sort below, because it reads the quality of the type by which the
        // rows are ordered.
        row->initWithTypeOnly(typeId);
        row->getButtonGo()->addHandler(this, &MorwickClanView::onButtonGo);
        row->getButtonAward()->addHandler(this, &MorwickClanView::onButtonAward);
        row->getButtonResult()->addHandler(this, &MorwickClanView::onButtonResult);
        typeCells_.emplace_back(row);
    }
    std::stable_sort(typeCells_.begin(), typeCells_.end(),
                     [](const auto& a, const auto& b) { return sortMorwickTypeCell(a.get(), b.get()); });
    typesTable_->reloadData();
    hudClearance::placeAgainWithRows(*this);
}

void MorwickClanView::openOnMap(int x, int y) {
    // The command takes the jar that contains the cell, found by integer division: cell (57, 123)
    // lies in jar (5, 12). The exact cell is passed along beside it.
    LoadingView::showLoading(loadingScreen::MAP, loadingScreen::LOOK,
                             gameCommand::GetJarData::create(x / kJarCells, y / kJarCells, nullptr),
                             {static_cast<float>(x), static_cast<float>(y)}, cm::DIAMOND);
}

void MorwickClanView::onButtonGo(engine::Object* sender) {
    MorwickClanViewCell* row = rowOf<MorwickClanViewCell>(sender);
    if (!row) {
        return;
    }
    // -1 means that the clan has no active fortress of this type, so the button leads to the
    // choice of a target. With a fortress it opens the map there.
    if (row->getMorwickId() == -1) {
        selectedTypeId_ = row->getTypeId();
        setState(CVS_SELECT_TARGET);
        loadDetails();
        return;
    }
    // The model is looked up at the press and not kept from the time of drawing; if it has gone
    // since, the press does nothing.
    if (const MorwickModel* fortress = world().getMorwickById(row->getMorwickId())) {
        openOnMap(fortress->getX(), fortress->getY());
    }
}

void MorwickClanView::onButtonGoto(engine::Object* sender) {
    if (const MorwickClanViewTargetCell* row = rowOf<MorwickClanViewTargetCell>(sender)) {
        openOnMap(row->getX(), row->getY());
    }
}

void MorwickClanView::onButtonResult(engine::Object* sender) {
    const MorwickClanViewCell* row = rowOf<MorwickClanViewCell>(sender);
    // Without a fortress there are no results to list, and the page stays as it is.
    if (!row || row->getMorwickId() == -1) {
        return;
    }
    selectedMorwickId_ = row->getMorwickId();
    setState(CVS_SELECT_RESULT);
    loadDetails();
}

void MorwickClanView::onButtonBack() {
    setState(CVS_SELECT_TYPE);
    loadDetails();
}

void MorwickClanView::onButtonRenew() {
    gameCommand::MorGetTotalList::create()->execute(false);
    // Stays disabled until onUpdateMorwicksTotal reports the new list, so that impatient presses
    // do not send the request again and again.
    buttonRenew_->setEnabled(false);
}

void MorwickClanView::onButtonAward(engine::Object* sender) {
    const MorwickClanViewCell* row = rowOf<MorwickClanViewCell>(sender);
    const MorwickModel* fortress = row ? world().getMorwickById(row->getMorwickId()) : nullptr;
    if (!fortress) {
        return;
    }
    // Tested before the join time, so a player without a score gets this message whenever they
    // joined.
    if (fortress->getMyScore() < 1) {
        AlertBoxView::showAlertDefault(AlertPreset::FortressRewardTaken);
        return;
    }
    const int64_t joined = Client::sharedInstance()->getMyGuild()->getMe().jointimems();
    // Only members who were in the clan when the fight began may collect. With a start at 5000, a
    // join time of 4000 sends the command and 6000 shows the alert. A join time of 0 passes as
    // well.
    if (joined == 0 || joined <= world().getStartFightTimeMs()) {
        gameCommand::MorRob::create()->execute(false);
    } else {
        AlertBoxView::showAlertDefault(AlertPreset::FortressRewardExpired);
    }
}

void MorwickClanView::onAddMorwick(MorwickModel* model) {
    for (const auto& row : typeCells_) {
        if (row->getTypeId() == model->getMorwickType().id()) {
            row->initWithTypeOnly(row->getTypeId());
        } else {
            // A new fortress can change the number of active types, and with it the flag of every
            // type not yet started, so the other rows are redrawn too. updateView is enough for
            // them, as their rewards and winner's score come from static data that the event does
            // not touch.
            row->updateView();
        }
    }
}

void MorwickClanView::onUpdateMorwick(MorwickModel* model) {
    for (const auto& row : typeCells_) {
        if (row->getTypeId() == model->getMorwickType().id()) {
            // The row asks the world model for its active fortress again instead of taking the one
            // passed in, which may not be the clan's own.
            row->initWithTypeOnly(row->getTypeId());
        }
    }
    for (const auto& row : targetCells_) {
        // A target row is matched by position, as it was given no id. initXY then sets the number
        // of clans and works out the march time anew.
        if (row->getX() == model->getX() && row->getY() == model->getY()) {
            row->initXY(model->getX(), model->getY(), model->getLocation().clanscount_());
        }
    }
}

void MorwickClanView::onRemoveMorwick(MorwickModel* model) {
    for (const auto& row : typeCells_) {
        // Only the type id of the removed model is used; what the row shows next depends on which
        // fortress the world model still counts as active.
        if (row->getTypeId() == model->getMorwickType().id()) {
            row->initWithTypeOnly(row->getTypeId());
        }
    }
}

void MorwickClanView::onUpdateMorwicksTotal() {
    // Whatever state the answer finds the window in, the button must not stay dead.
    buttonRenew_->setEnabled(true);
}

size_t MorwickClanView::numberOfCellsInTableView(engine::TableView* table) {
    // One data source serves three tables, told apart by their pointers. A table that asks before
    // makeTable's result has been stored matches none of them and gets 0.
    if (table == typesTable_) {
        return typeCells_.size();
    }
    if (table == targetsTable_) {
        return targetCells_.size();
    }
    return table == resultsTable_ ? resultCells_.size() : 0;
}

engine::TableCell* MorwickClanView::tableCellAtIndex(engine::TableView* table, size_t index) {
    if (table == typesTable_) {
        // Each index has its own cell, held by the vector, so cells are not recycled between rows.
        // The table receives a plain pointer, or null past the end.
        return index < typeCells_.size() ? typeCells_[index].get() : nullptr;
    }
    if (table == targetsTable_) {
        return index < targetCells_.size() ? targetCells_[index].get() : nullptr;
    }
    if (table == resultsTable_) {
        return index < resultCells_.size() ? resultCells_[index].get() : nullptr;
    }
    return nullptr;
}

engine::Size MorwickClanView::tableCellSizeForIndex(engine::TableView* table, size_t index) {
    if (table == typesTable_) {
        return sizeOf(typeCells_, index);
    }
    if (table == targetsTable_) {
        return sizeOf(targetCells_, index);
    }
    return table == resultsTable_ ? sizeOf(resultCells_, index) : engine::Size{};
}
