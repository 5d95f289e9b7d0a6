/*
 * Builds an encyclopedia page from the static data and runs it as a table in a window. openWindow
 * picks and sorts the entries of the group, creates the table with this object as data source and
 * delegate, and wraps it in an AdvancedWindow; the table then asks for its rows through the
 * callbacks. Touching a unit's row hides the page behind the unit's description until onClosePopup
 * brings it back. offInfo ends the page and reports to the caller.
 */
#include "screens/help/FaqGroup.h"

#include <algorithm>

#include "engine/control/Button.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/text/Label.h"
#include "logic/model/window/RootView.h"
#include "logic/rules/LocString.h"
#include "logic/rules/StaticData.h"
#include "screens/army/UnitInfoView.h"
#include "screens/finder/ThiefCellPlayer.h"
#include "ui/layout/LayoutHelper.h"
#include "ui/widget/Fonts.h"
#include "ui/widget/window/AdvancedWindow.h"

namespace {

constexpr float kWidth = 450;
constexpr float kHeight = 325;
constexpr float kRowScale = 0.9f;
constexpr float kTitleDrop = 24;
constexpr engine::Color kTitleColor{246, 215, 93};
constexpr engine::Color kNothingColor{93, 53, 0};
constexpr TextId kNothingText{44190862};  // "Nothing of this kind is to be had yet."

float layoutScale() {
    return GraphicUtils::LayoutHelper::sharedInstance()->getScaleFactor();
}

}  // namespace

FaqGroup::FaqGroup(int64_t groupId, int64_t titleId, std::string icon, std::string iconWin)
    : groupId_(groupId), titleId_(titleId), icon_(std::move(icon)), iconWin_(std::move(iconWin)) {}

// The lists, table and close callback are left out as well as the window: the table answers to the
// original object, and the copy fills its own lists when it is opened.
FaqGroup::FaqGroup(const FaqGroup& other)
    : engine::Object(),
      engine::TableDataSource(),
      engine::TableDelegate(),
      groupId_(other.groupId_),
      titleId_(other.titleId_),
      icon_(other.icon_),
      iconWin_(other.iconWin_) {}

// Other holders may keep the table alive longer than this object, so its pointers back to the
// group are cleared first.
FaqGroup::~FaqGroup() {
    if (table_) {
        table_->setDataSource(nullptr);
        table_->setDelegate(nullptr);
    }
}

AdvancedWindow* FaqGroup::getWindow() const {
    return window_.get();
}

void FaqGroup::openWindow(engine::Invocation onClose) {
    // A call made while the window is open returns before its onClose is stored, so that callback
    // is never invoked.
    if (window_) {
        return;
    }
    onClose_ = std::move(onClose);
    const float scale = layoutScale();
    const engine::Size size{kWidth * scale, kHeight * scale};

    const StaticData& data = StaticData::current();
    items_.clear();
    for (const auto& [id, item] : data.getItemTypeMap()) {
        if (item.avaliableinthelibrary() && item.tabid() == groupId_) {
            items_.push_back(item);
        }
    }
    // std::sort does not keep the order of equal elements, so entries sharing a sorter value may
    // come out in any order.
    std::sort(items_.begin(), items_.end(), sortItems);
    units_.clear();
    for (const auto& [id, unit] : data.getUnitTypes()) {
        if (unit.avaliableinthelibrary() && unit.tabid() == groupId_) {
            units_.push_back(unit);
        }
    }
    std::sort(units_.begin(), units_.end(), sortUnits);

    // A table left from an earlier opening must stop calling this object before the new one takes
    // its place.
    if (table_) {
        table_->setDataSource(nullptr);
        table_->setDelegate(nullptr);
    }
    table_ = engine::TableView::create(this, {size.width * 0.9f, size.height * 0.88f});
    table_->setDelegate(this);
    table_->setDirection(engine::ScrollDirection::Vertical);
    table_->setTouchMode(engine::TouchMode::OneByOne);
    table_->setTouchPriority(kTablePriority);
    table_->setTouchEnabled(true);
    table_->setFillOrder(engine::FillOrder::TopDown);

    auto* container = engine::create<engine::Layer>();
    container->setName("FaqGroup");
    container->setContentSize(size);
    // A title id of 0 stands for no title and gives an empty label instead of a text lookup.
    auto* title =
        engine::create<engine::Label>(titleId_ == 0 ? std::string() : locString(TextId{titleId_}), fonts::kLargeShadow);
    title->setColor(kTitleColor);
    // Under the header's icon, which reaches well below the top edge and would hide a title set higher.
    title->setAnchor({0.5f, 1});
    title->setPosition({size.width / 2, size.height - kTitleDrop});
    container->addChild(title);
    table_->setIgnoresAnchor(false);
    table_->setAnchor({0.5f, 0.5375f});
    table_->setPosition({size.width / 2, size.height / 2});
    container->addChild(table_);
    // The lists are complete by now, which the reload needs, since the row count and the rows are
    // read from them.
    table_->reloadData();
    if (items_.empty() && units_.empty()) {
        // An empty page says so, rather than look as though it failed to load.
        auto* nothing = engine::create<engine::Label>(locString(kNothingText), fonts::kBody);
        nothing->setColor(kNothingColor);
        nothing->setWrapWidth(size.width * 0.8f);
        nothing->setAlignment(engine::TextAlign::Center);
        nothing->setName("labelNothing");
        nothing->setPosition(size.center());
        container->addChild(nothing);
    }

    AdvancedWindow* window = AdvancedWindow::createWindow(container, kWindowPriority);
    window->setBackgroundTexture("alert_bg.png", AdvancedWindow::FILL_BORDER);
    window->getCloseButton()->addHandler(this, &FaqGroup::onCloseButton);
    window->getCloseButton()->setTouchPriority(kClosePriority);
    window->setHeaderIcon(iconWin_);
    window->showHeader(true);
    // The settings window stays under the list, dimmed with the town, as under any window opened from another.
    window->darkenBackground();
    engine::Director& director = engine::Director::instance();
    window->setIgnoresAnchor(false);
    window->setAnchor({0.5f, 0.5f});
    window->setPosition({director.visibleSize().width / 2, director.visibleSize().height / 2});
    director.runningScene()->addChild(window);
    if (RootView* scene = RootView::current()) {
        scene->placeWindow(*window);
    }
    // Nothing of the settings shows around the page.
    window->coverWindowsUnder();
    window_ = window;
}

// Safe to call without a window: the removal is skipped, and a callback still held is invoked
// once.
void FaqGroup::offInfo() {
    if (AdvancedWindow* window = window_.get()) {
        window->removeFromParent();
    }
    window_ = nullptr;
    if (onClose_) {
        // The callback is moved out before it runs, and window_ is already empty, so a handler may
        // call openWindow again with a new callback without losing it.
        const engine::Invocation callback = std::exchange(onClose_, {});
        callback.invoke(this);
    }
}

void FaqGroup::onClosePopup() {
    if (AdvancedWindow* window = window_.get()) {
        window->setVisible(true);
    }
    if (table_) {
        table_->setTouchEnabled(true);
    }
}

// The longer list sets the count and also supplies the rows. With 3 items and 5 units there are 5
// unit rows; at equal sizes the items are shown.
size_t FaqGroup::numberOfCellsInTableView(engine::TableView*) {
    return std::max(items_.size(), units_.size());
}

engine::TableCell* FaqGroup::tableCellAtIndex(engine::TableView* table, size_t index) {
    ThiefCellPlayer* row = table->dequeueCell<ThiefCellPlayer>();
    if (!row) {
        row = ThiefCellPlayer::load();
        if (!row) {
            return nullptr;
        }
        // Only a newly loaded row needs the scale; a recycled one already has it.
        row->setScale(kRowScale);
    }
    if (listsUnits()) {
        row->resetUnit(units_[index]);
    } else {
        row->resetItem(items_[index]);
    }
    return row;
}

engine::Size FaqGroup::cellSizeForTable(engine::TableView*) {
    // Measures a row loaded just for this and keeps the result, scaled like the real rows: 400
    // wide becomes 360. If the load fails, the width stays 0 and the next call tries again.
    if (!rowSize_.width) {
        if (ThiefCellPlayer* probe = ThiefCellPlayer::load()) {
            rowSize_ = probe->contentSize() * kRowScale;
        }
    }
    return rowSize_;
}

// Reacts to unit rows only, and only when the row's id is among units_.
void FaqGroup::tableCellTouched(engine::TableView*, engine::TableCell* cell) {
    const auto* row = dynamic_cast<ThiefCellPlayer*>(cell);
    if (!row || row->getSpecID() == 0 || !listsUnits()) {
        return;
    }
    const int64_t id = row->getSpecID();
    if (std::none_of(units_.begin(), units_.end(), [id](const pb::unit::UnitType& unit) { return unit.id() == id; })) {
        return;
    }
    UnitInfoView* info = UnitInfoView::Load();
    // Leaving before anything is hidden keeps the list usable when the description cannot be
    // loaded.
    if (!info) {
        return;
    }
    info->setUnitDefault(id, 0);
    info->addCloseListener({this, &FaqGroup::onUnitInfoClosed});
    if (AdvancedWindow* window = window_.get()) {
        window->setVisible(false);
    }
    // Goes together with hiding the window; onClosePopup undoes both.
    table_->setTouchEnabled(false);
}
