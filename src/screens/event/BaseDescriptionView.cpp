/*
 * Builds an event description inside a tabbed window and switches between its pages. `Load` wraps
 * the view in the window and puts that into the running scene; `loadDetails` must come after it,
 * as it adds the tabs and rows to that window. From then on a tab press arrives at `onTabPress` as
 * a boxed id, and `onTabButtonPress` shows the matching page. Closing removes the window and then
 * reports to the callback.
 */
#include "screens/event/BaseDescriptionView.h"

#include "engine/control/Button.h"
#include "engine/render/NineSlice.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "logic/rules/LocString.h"
#include "screens/finder/TargetFindView.h"
#include "screens/rating/RatingTopList.h"
#include "ui/layout/LayoutHelper.h"
#include "ui/widget/Metrics.h"
#include "ui/widget/description/BaseDescriptionTable.h"
#include "ui/widget/window/AdvancedWindow.h"

namespace {

constexpr int kWindowPriority = kFirstTouchPriority + 79;

// The id travels to the window with the tab and comes back with the press, so it must be one that
// `onTabButtonPress` handles.
struct TabEntry {
    int id;
    TextId label;
    const char* icon;
};

constexpr TabEntry kTabs[] = {
    {BaseDescriptionView::TAB_DESCRIPTION, TextId{40316367}, "icon_tab_description.png"},
    {BaseDescriptionView::TAB_THIEF, TextId{40316494}, "icon_tab_thief.png"},
    {BaseDescriptionView::TAB_TOP, TextId{40307066}, "icon_tab_ball_ny.png"},
};

struct Row {
    TextId header;
    TextId message;
    const char* icon;
};

constexpr Row kRows[] = {
    {TextId{40316361}, TextId{40316364}, "icon_snow_dec.png"},
    {TextId{40316355}, TextId{40316358}, "icon_snow_mob.png"},
    {TextId{40316349}, TextId{40316352}, "icon_snow_box.png"},
    {TextId{40316343}, TextId{40316346}, "icon_bread_house.png"},
};

}  // namespace

BaseDescriptionView* BaseDescriptionView::Load() {
    auto* view = loadLayout<BaseDescriptionView>("BaseDescriptionView");
    // Without a layout no window is made and the scene is unchanged, so callers have to check the
    // result.
    if (!view) {
        return nullptr;
    }
    AdvancedWindow* window = AdvancedWindow::createWindow(view, kWindowPriority);
    view->window_ = window;
    engine::Button* close = window->getCloseButton();
    close->addHandler(view, &BaseDescriptionView::onCloseButtonPress);
    close->setTouchPriority(kWindowPriority);
    // Anchored at its bottom middle, the window stands centred on the lower edge: a visible width
    // of 1000 puts it at x = 500.
    window->setAnchor({0.5f, 0});
    engine::Director& director = engine::Director::instance();
    window->setPosition({director.visibleSize().width / 2, 0});
    director.runningScene()->addChild(window);
    return view;
}

void BaseDescriptionView::bind(engine::Binder& layout) {
    layout.member("descriptionTableObjects", descriptionTableObjects_);
    layout.member("descriptionTableAdventures", descriptionTableAdventures_);
    layout.member("tabLine", tabLine_);
    layout.member("scrollObjects", scrollObjects_);
    layout.member("scrollAdventures", scrollAdventures_);
    layout.member("topList", topList_);
}

void BaseDescriptionView::loadDetails(int type) {
    // The window reference is empty again after closing, so a late call does nothing.
    if (type != DESCRIPTION_SNOW || !window_) {
        return;
    }
    tabLine_->setVisible(false);
    window_->setHeaderIcon("icon_up_gift.png");
    window_->setVisible(true);
    for (const TabEntry& tab : kTabs) {
        window_->addTab({this, &BaseDescriptionView::onTabPress}, tab.id, locString(tab.label), tab.icon);
    }
    for (const Row& row : kRows) {
        descriptionTableAdventures_->addCellModel(locString(row.header), locString(row.message), row.icon);
    }
    descriptionTableAdventures_->updateTable();
    descriptionTableObjects_->faqMode();
    // The first call selects the tab in the window, the second shows its page directly, whether or
    // not the window reports a selection made by code.
    window_->setTab(TAB_DESCRIPTION);
    onTabButtonPress(TAB_DESCRIPTION);
}

void BaseDescriptionView::onTabPress(engine::Object* sender) {
    // Anything that is not a boxed int becomes -1, which matches no tab and leaves all three pages
    // hidden.
    onTabButtonPress(engine::unbox<int>(sender, -1));
}

void BaseDescriptionView::onTabButtonPress(int tab) {
    // All pages are hidden first, so at most one is visible afterwards and the same tab may be
    // chosen twice.
    descriptionTableAdventures_->turnOff();
    descriptionTableObjects_->setVisible(false);
    topList_->setVisible(false);
    switch (tab) {
    case TAB_DESCRIPTION:
        descriptionTableAdventures_->turnOn();
        break;
    case TAB_THIEF:
        descriptionTableObjects_->setVisible(true);
        break;
    case TAB_TOP:
        topList_->setVisible(true);
        topList_->setFilter(cm::R_NYTOYS, cm::RT_ALLTIME);
        break;
    default:
        break;
    }
}

void BaseDescriptionView::onCloseButtonPress() {
    // The strong reference keeps the window alive through this block. Clearing `window_` first
    // makes a second press find nothing, so the callback runs once. The window holds this view, so
    // the view has to be kept until the frame ends, or `closeCallback_` could be gone once the
    // window is removed.
    if (const engine::Ref<AdvancedWindow> window = window_.lock()) {
        window_.reset();
        keepUntilFrameEnd();
        window->removeFromParent();
        closeCallback_.invoke(nullptr);
    }
}
