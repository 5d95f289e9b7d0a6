/*
 * Opens the clan window, chooses its first tab and runs the hint about the clan chest. onIn()
 * builds the view and its frame, then the tabs, and selects a tab last. The hint hangs on the
 * city's screen and not in the window, so it has a life of its own: onLeave() does not touch it,
 * and onCloseTutorial() ends it.
 */
#include "screens/clan/CityStateClan.h"

#include <array>

#include "engine/control/Button.h"
#include "logic/model/Client.h"
#include "logic/model/clan/MyGuild.h"
#include "logic/rules/LocString.h"
#include "screens/city/CityView.h"
#include "screens/clan/ClanView.h"
#include "screens/tutorial/TutorialPaperLayer.h"
#include "ui/widget/Metrics.h"
#include "ui/widget/window/AdvancedWindow.h"
#include "ui/widget/window/ModalView.h"

namespace {

struct TabInfo {
    int id;
    TextId label;
    const char* icon;
    bool help;
};

// The tabs are added to the window in this order.
constexpr std::array<TabInfo, 4> kTabs{{
    {ClanView::kHelpTab, TextId{1116233}, "icon_tab_faq.png", false},
    {ClanView::kSearchTab, TextId{684254}, "icon_tab_clans.png", true},
    {ClanView::kOwnTab, TextId{1413060}, "icon_tab_friend.png", true},
    {ClanView::kTopTab, TextId{40307066}, "icon_tab_clan100.png", false},
}};

constexpr TextId kClanChestHint{40333579};
constexpr float kHintLift = 110;

}  // namespace

void CityStateClan::onIn() {
    clanView_ = ClanView::Load();
    clanView_->setState(cityView_);
    clanView_->setCloseCallback({this, &CityState::offInfo});
    AdvancedWindow* window = showFramed(clanView_, cityView_->getBottomScreenCenter());
    window->setHeaderIcon("icon_up_clans.png");
    window->getButtonInfo()->addHandler(clanView_, &ClanView::showWindowHelp);
    window->getButtonInfo()->setTouchPriority(kCloseButtonPriority);
    // All tabs share this one handler.
    const engine::Invocation onTab(clanView_, &ClanView::onTabButtonPress);
    for (const TabInfo& tab : kTabs) {
        window->addTab(onTab, tab.id, locString(tab.label), tab.icon, true, tab.help);
    }
    // Having a clan comes before a chest request. A request made by a player with a clan is not
    // used up here and waits for an opening without one.
    int tab = ClanView::kSearchTab;
    if (Client::sharedInstance()->getMyGuild()->HasGuild()) {
        tab = ClanView::kOwnTab;
    } else if (clanChestRequest_) {
        tab = ClanView::kOwnTab;
        showClanChestHint();
        clanChestRequest_ = false;
    }
    // The window and the view each have to be told, with the same tab.
    window->setTab(tab);
    clanView_->switchTab(tab);
    clanView_->loadDetails();
    keepClearOfHud(*window);
}

void CityStateClan::showClanChestHint() {
    TutorialPaperLayer* hint = TutorialPaperLayer::Load();
    if (!hint) {
        return;
    }
    // An earlier hint may still be up, since it outlives the window. It is replaced once the new
    // one has loaded.
    if (hint_) {
        hint_->removeFromParent();
    }
    hint_ = hint;
    // Over the foot of the window, clear of its buttons' row.
    hint->setIgnoresAnchor(false);
    hint->setAnchor({0.5f, 0});
    hint->setPosition({0, scaled(kHintLift)});
    cityView_->getBottomScreenCenter()->addChild(hint, kTopZOrder);
    // Closing is a touch outside, so the hint has no button.
    hint->setVisibleButton(false);
    hint->setLocIdComplex(kClanChestHint, 0);
    // The modal of the earlier hint has to be ended too before its reference is overwritten.
    if (hintModal_) {
        hintModal_->resume();
        if (engine::Node* base = hintModal_->getBase()) {
            base->removeFromParent();
        }
    }
    hintModal_ = GraphicUtils::ModalView::create(hint->getTextBox(), kFirstTouchPriority);
    hintModal_->setOnOut({this, &CityStateClan::onCloseTutorial});
}

// The chest counts as complete when the hint is dismissed, not when it is shown. Each member is
// emptied before its object is used, so a repeated call finds nothing left to close.
void CityStateClan::onCloseTutorial() {
    Client::sharedInstance()->getMyGuild()->setClanChestComplete(true);
    if (const auto modal = std::exchange(hintModal_, nullptr)) {
        modal->resume();
    }
    if (const auto hint = std::exchange(hint_, nullptr)) {
        hint->removeFromParent();
    }
}

void CityStateClan::onLeave() {
    CityWindowState::onLeave();
    // The base class goes first. The pointer owns nothing and must not outlast the window.
    clanView_ = nullptr;
}
