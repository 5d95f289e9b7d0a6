/*
 * Fills the help tab with a table of topic groups and opens a group's window on a touch. showHelp
 * builds groups and table on first use; the table then asks this view for count, size and rows.
 * helpWindowOpened_ lets one group window open at a time, from the touch until offFAQWindow.
 */
#include "screens/help/FaqGroup.h"
#include "screens/notice/NotificationCellView.h"
#include "screens/settings/SettingView.h"

namespace {

struct HelpGroup {
    int64_t id;
    int64_t title;
    const char* name;
};

// The ids must run from 1 without a gap, because a row finds its group by index + 1. The name
// yields two pictures: "book" gives "icon_faq_book.png" and "ico_up_book.png".
constexpr HelpGroup kHelpGroups[] = {
    {1, 40319972, "book"},        {2, 40319975, "scroll"},      {3, 42046041, "army"},  {4, 42046044, "army_elite"},
    {5, 42046047, "army_unique"}, {6, 42046050, "army_sundry"}, {7, 42046053, "chest"}, {8, 42046056, "sundry"},
};

}  // namespace

SettingView::~SettingView() {
    // Repeats what onExit does, for a view that is destroyed without it, so that the manager is
    // not left with a dead view.
    WindowManagerOld::current().unregisterWindow(this);
}

void SettingView::showHelp() {
    if (helpGroups_.empty()) {
        for (const HelpGroup& group : kHelpGroups) {
            const std::string name = group.name;
            helpGroups_[group.id] =
                engine::create<FaqGroup>(group.id, group.title, "icon_faq_" + name + ".png", "ico_up_" + name + ".png");
        }
    }
    if (!helpTable_) {
        // One row is loaded merely to measure it; its size then serves for all rows.
        helpRowSize_ = NotificationCellView::load()->contentSize();
        helpTable_ = engine::TableView::create(this, activeLayer_->contentSize());
        helpTable_->setDelegate(this);
        helpTable_->setDirection(engine::ScrollDirection::Vertical);
        helpTable_->setFillOrder(engine::FillOrder::TopDown);
        helpTable_->setTouchPriority(kPagePriority);
        activeLayer_->addChild(helpTable_);
    }
    helpTable_->setBounces(false);
    helpTable_->reloadData();
    helpTable_->setBounces(true);
}

size_t SettingView::numberOfCellsInTableView(engine::TableView*) {
    return tab_ == TAB_HELP ? helpGroups_.size() : 0;
}

engine::Size SettingView::cellSizeForTable(engine::TableView*) {
    return tab_ == TAB_HELP ? helpRowSize_ : engine::Size{};
}

engine::TableCell* SettingView::tableCellAtIndex(engine::TableView* table, size_t index) {
    // Index 0 is group 1 and index 7 is group 8. An index beyond that finds no group and gives no
    // row.
    const auto group = helpGroups_.find(static_cast<int64_t>(index) + 1);
    if (tab_ != TAB_HELP || group == helpGroups_.end()) {
        return nullptr;
    }
    // With no row to reuse the cast gives null, and a new one is loaded. Either kind is filled
    // afresh below.
    auto* row = dynamic_cast<NotificationCellView*>(table->dequeueCell());
    if (!row) {
        row = NotificationCellView::load();
    }
    row->reinitWithFaqGroup(*group->second);
    return row;
}

void SettingView::tableCellTouched(engine::TableView*, engine::TableCell* cell) {
    auto* row = dynamic_cast<NotificationCellView*>(cell);
    if (tab_ != TAB_HELP || !row || helpWindowOpened_) {
        return;
    }
    // The touched row is traced back by its tag, which has to be the id of its group.
    if (const auto group = helpGroups_.find(row->tag()); group != helpGroups_.end()) {
        // Set before the window opens, so that a close reported during the call is not overwritten
        // afterwards.
        helpWindowOpened_ = true;
        group->second->openWindow({this, [this](engine::Object*, int) { offFAQWindow(); }});
    }
}

void SettingView::onExit() {
    // A group's window lies over the scene, and leaves with the settings that opened it.
    for (const auto& [id, group] : helpGroups_) {
        if (group->getWindow()) {
            group->offInfo();
        }
    }
    WindowManagerOld::current().unregisterWindow(this);
    // The base class comes last, after the group windows and the back key have been given up.
    Layer::onExit();
}

void SettingView::offFAQWindow() {
    // Without this reset, further touches on the rows would be ignored.
    helpWindowOpened_ = false;
}
