/*
 * Opens the clan general's window as a city state: onIn builds a ClanView, wraps it in an
 * AdvancedWindow with two tabs and puts it on screen, and onLeave lets go of the view. The page
 * logic stays in ClanView, which receives the tab presses directly. The last function registers
 * the layout classes and this state.
 */
#include "screens/clan/battles/CityStateClanGeneral.h"

#include <array>

#include "engine/control/Button.h"
#include "engine/layout/LayoutRegistry.h"
#include "logic/rules/LocString.h"
#include "screens/city/CityStates.h"
#include "screens/city/CityView.h"
#include "screens/clan/ClanView.h"
#include "screens/clan/battles/ClanActivityLayer.h"
#include "screens/clan/battles/ClanBattlesLayer.h"
#include "ui/widget/window/AdvancedWindow.h"

namespace {

struct TabInfo {
    int id;
    TextId label;
    const char* icon;
};

// The ids must be ones that ClanView::switchTab accepts and generalPanels knows, or a press would
// bring up no page.
constexpr std::array<TabInfo, 2> kTabs{{
    {ClanView::kActivityTab, TextId{40318822}, "icon_tab_clan_active.png"},
    {ClanView::kBattlesTab, TextId{40318825}, "icon_tab_clan_fight.png"},
}};

}  // namespace

void CityStateClanGeneral::onIn() {
    clanView_ = ClanView::Load();
    clanView_->setState(cityView_);
    clanView_->setCloseCallback({this, &CityStateClanGeneral::onClose});

    AdvancedWindow* window = AdvancedWindow::createWindow(clanView_, kWindowTouchPriority);
    window->setHeaderIcon("icon_up_clans.png");
    window->getCloseButton()->addHandler(this, &CityStateClanGeneral::onClose);
    window->getCloseButton()->setTouchPriority(kCloseButtonPriority);
    const engine::Invocation onTab(clanView_, &ClanView::onTabButtonPress);
    for (const TabInfo& tab : kTabs) {
        window->addTab(onTab, tab.id, locString(tab.label), tab.icon, true, false);
    }
    window->setTab(ClanView::kActivityTab);
    // Needed besides the window's setTab: a new ClanView starts on its search tab, so without this
    // call loadDetails would build the search page under the activity tab.
    clanView_->switchTab(ClanView::kActivityTab);
    clanView_->loadDetails();
    holdWindow(window);
    cityView_->getBottomScreenCenter()->addChild(window);
    keepClearOfHud(*window);
}

void CityStateClanGeneral::onLeave() {
    // The base class goes first, so clanView_ is still set while it does its own leaving.
    CityWindowState::onLeave();
    clanView_ = nullptr;
}

AdvancedWindow* CityStateClanGeneral::getFrame() const {
    // The cast relies on onIn, which hands holdWindow an AdvancedWindow.
    return static_cast<AdvancedWindow*>(getWindow());
}

void registerClanBattleScreens() {
    engine::LayoutRegistry& registry = engine::LayoutRegistry::instance();
    registry.add<ClanActivityArmyIcon>("ClanActivityArmyIcon");
    registry.add<ClanActivityLayer>("ClanActivityLayer");
    registry.add<ClanActivityTableCell>("ClanActivityTableCell");
    registry.add<ClanBattlesLayer>("ClanBattlesLayer");
    registry.add<ClanBattlesTableCell>("ClanBattlesTableCell");
    CityStates::add<CityStateClanGeneral>(CityStateId::ClanGeneral);
}
