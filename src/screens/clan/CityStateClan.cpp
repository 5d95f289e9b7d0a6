#include "screens/clan/CityStateClan.h"

#include <array>

#include "engine/control/Button.h"
#include "logic/model/Client.h"
#include "logic/model/clan/MyGuild.h"
#include "logic/rules/LocString.h"
#include "screens/city/CityView.h"
#include "screens/clan/ClanView.h"
#include "ui/widget/window/AdvancedWindow.h"

namespace {

struct TabInfo {
    int id;
    TextId label;
    const char* icon;
    bool help;
};

constexpr std::array<TabInfo, 4> kTabs{{
    {ClanView::kHelpTab, TextId{1116233}, "icon_tab_faq.png", false},
    {ClanView::kSearchTab, TextId{684254}, "icon_tab_clans.png", true},
    {ClanView::kOwnTab, TextId{1413060}, "icon_tab_friend.png", true},
    {ClanView::kTopTab, TextId{40307066}, "icon_tab_clan100.png", false},
}};

}  // namespace

void CityStateClan::onIn() {
    clanView_ = ClanView::Load();
    clanView_->setState(cityView_);
    clanView_->setCloseCallback({this, &CityState::offInfo});
    AdvancedWindow* window = showFramed(clanView_, cityView_->getBottomScreenCenter());
    window->setHeaderIcon("icon_up_clans.png");
    window->getButtonInfo()->addHandler(clanView_, &ClanView::showWindowHelp);
    window->getButtonInfo()->setTouchPriority(kCloseButtonPriority);
    const engine::Invocation onTab(clanView_, &ClanView::onTabButtonPress);
    for (const TabInfo& tab : kTabs) {
        window->addTab(onTab, tab.id, locString(tab.label), tab.icon, true, tab.help);
    }
    int tab = ClanView::kSearchTab;
    if (Client::sharedInstance()->getMyGuild()->HasGuild()) {
        tab = ClanView::kOwnTab;
    } else if (clanChestRequest_) {
        tab = ClanView::kOwnTab;
        // TODO(lesson): the clan chest hint, a TutorialPaperLayer with text 40333579 over the window, whose closing
        // touch calls MyGuild::setClanChestComplete(true).
        clanChestRequest_ = false;
    }
    window->setTab(tab);
    clanView_->switchTab(tab);
    clanView_->loadDetails();
}

void CityStateClan::onLeave() {
    CityWindowState::onLeave();
    clanView_ = nullptr;
}
