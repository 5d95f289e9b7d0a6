/*
 * Opens the glory hall in a tabbed window and switches its content. All the tabs share one
 * GloryView, so a tab press does not swap views but puts that view into another state and reloads
 * its details. The friends tab, which is the one opened first, also requests the social friend
 * lists.
 */
#include "screens/glory/CityStateGlory.h"

#include "engine/layout/LayoutRegistry.h"
#include "logic/model/Client.h"
#include "logic/model/social/FriendsCenter.h"
#include "logic/rules/LocString.h"
#include "screens/city/CityStates.h"
#include "screens/city/CityView.h"
#include "screens/glory/GloryPrizeCell.h"
#include "screens/glory/GloryView.h"
#include "screens/glory/UserPanelAvatar.h"
#include "ui/widget/window/AdvancedWindow.h"

namespace {

struct GloryTab {
    int id;
    TextId label;
    const char* icon;
};

// The ids are GloryView states: a tab's id comes back in onTabButtonPress and goes to setState
// unchanged. The tabs are added in this order.
constexpr GloryTab kTabs[] = {
    {GloryView::GS_DESCRIPTION, TextId{1116233}, "icon_tab_fame_description.png"},
    {GloryView::GS_FRIENDS, TextId{40300011}, "icon_tab_fame.png"},
    {GloryView::GS_AWARDS, TextId{40307075}, "icon_tab_reward.png"},
    {GloryView::GS_TOP, TextId{40307066}, "icon_tab_fame100.png"},
};

}  // namespace

void CityStateGlory::onIn() {
    gloryView_ = GloryView::load();
    AdvancedWindow* window = AdvancedWindow::createWithSize(gloryView_->contentSize(), kWindowTouchPriority);
    window->setHeaderIcon("icon_up_fame.png");
    for (const GloryTab& tab : kTabs) {
        window->addTab({.callback = {this, &CityStateGlory::onTabButtonPress},
                        .view = gloryView_,
                        .tabId = tab.id,
                        .label = locString(tab.label),
                        .iconFile = tab.icon});
    }
    FriendsCenter* friends = Client::sharedInstance()->getFriendsCenter();
    friends->loadFacebookFriends();
    friends->loadVKFriends();
    // Selected after the loop, since the tab has to exist by then.
    window->setTab(GloryView::GS_FRIENDS);
    showFrame(window, cityView_->getBottomScreenCenter());
    keepClearOfHud(*window);
    gloryView_->loadDetails();
}

// The sender carries the tab's id as a boxed int. The cast gives null for a null sender or another
// type, and the press is then ignored.
void CityStateGlory::onTabButtonPress(engine::Object* sender) {
    const auto* boxed = dynamic_cast<const engine::Boxed<int>*>(sender);
    if (!boxed || !gloryView_) {
        return;
    }
    const int tab = engine::unbox<int>(sender);
    // The state is set before loadDetails below, so that the details are loaded for the new tab
    // and not for the one just left.
    gloryView_->setState(tab);
    if (tab == GloryView::GS_FRIENDS) {
        FriendsCenter* friends = Client::sharedInstance()->getFriendsCenter();
        friends->loadFacebookFriends();
        friends->loadVKFriends();
    }
    gloryView_->loadDetails();
}

// Besides the layouts, this registers the state itself under CityStateId::Glory.
void registerGloryScreens() {
    engine::LayoutRegistry& registry = engine::LayoutRegistry::instance();
    registry.add<GloryView>("GloryView");
    registry.add<GloryPrizeCell>("GloryPrizeCell");
    registry.add<UserPanelAvatar>("UserPanelAvatar");
    CityStates::add<CityStateGlory>(CityStateId::Glory);
}
