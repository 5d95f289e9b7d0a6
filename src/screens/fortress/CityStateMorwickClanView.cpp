/*
 * Runs a window of four tabs, each backed by its own view, for the building handed over through
 * init, which therefore has to come before entry. Entry builds the views, then the frame and its
 * tabs, and only afterwards attaches the window and fits the crafting panel into it. Taps in the
 * panel come back as callbacks and become commands that carry the building's id and the current
 * city's id. A process change on the same building reloads the panel, and leaving drops every
 * view.
 */
#include "screens/fortress/CityStateMorwickClanView.h"

#include "engine/control/Button.h"
#include "logic/command/CityCommands.h"
#include "logic/model/Client.h"
#include "logic/model/city/Building.h"
#include "logic/rules/LocString.h"
#include "logic/rules/StaticData.h"
#include "screens/altar/AltarView.h"
#include "screens/altar/AltarViewTableCell.h"
#include "screens/city/CityView.h"
#include "screens/city/HudClearance.h"
#include "screens/fortress/MorwickClanRatings.h"
#include "screens/fortress/MorwickClanView.h"
#include "screens/fortress/MorwickClanViewFaq.h"
#include "screens/placement/CityStateBuildingBuild.h"
#include "screens/speedup/SpeedupView.h"
#include "ui/widget/Metrics.h"
#include "ui/widget/window/AdvancedWindow.h"
#include "ui/widget/window/AdvancedWindowTab.h"

namespace {

constexpr int kCloseButtonPriority = kFirstTouchPriority + 79;
constexpr int kSpeedupPriority = kFirstTouchPriority + 89;
// A key into the global integers and not a price; onSpeedUpPress looks the price up at each tap.
constexpr int kMinCraftSpeedUpPriceKey = 74;
// Shared by the frame and the crafting panel, so the well box means the same in both: 30 + 964 =
// 994 leaves a right margin of 30, equal to the left one.
constexpr engine::Size kWindowSize{1024, 660};
/// Where the pages' wells stand in the frame.
constexpr engine::Rect kWellBox{{30, 24}, {964, 600}};

// The fixed part of a tab. Its view is paired with it in onIn, because the views exist only from
// entry to leaving.
struct TabRow {
    int id;
    TextId title;
    const char* icon;
};

}  // namespace

// The header only forward-declares the types its Ref members hold; here they are complete when the
// members are destroyed.
CityStateMorwickClanView::~CityStateMorwickClanView() = default;

// Only stores the building. A window already open keeps the one given to setAltar on entry, while
// the handlers below use the new one at once.
void CityStateMorwickClanView::init(Building* fortress) {
    fortress_ = fortress;
}

// Does nothing while the window is closed, so the state has to be entered before a tab can be
// chosen.
void CityStateMorwickClanView::setTab(int tabId) {
    if (window_) {
        window_->setTabWithInvoke(tabId);
    }
}

void CityStateMorwickClanView::onIn() {
    altarView_ = AltarView::Load();
    altarView_->setInitialScrollToActive(false);
    altarView_->setCloseCallback({this, &CityState::offInfo});
    altarView_->setHandlers({this, &CityStateMorwickClanView::onCraftPress},
                            {this, &CityStateMorwickClanView::onSpeedUpPress},
                            {this, &CityStateMorwickClanView::onCollectPress});
    ratings_ = MorwickClanRatings::Load();
    faq_ = MorwickClanViewFaq::Load();

    window_ = AdvancedWindow::createWithSize(kWindowSize, kWindowTouchPriority);
    window_->getCloseButton()->addHandler(this, &CityState::offInfo);
    window_->getCloseButton()->setTouchPriority(kCloseButtonPriority);
    window_->setHeaderIcon("icon_up_morwick.png");
    clanView_ = MorwickClanView::load();
    // The list's own tab leads back to the fortress types: a fortress's results or a type's targets left under it
    // would take a tap meant for a type's Go, and a selected tab would take no tap at all.
    clanView_->setPageCallback([this](MorwickClanView::cvState page) {
        // onLeave empties window_ before it clears this callback, so a page change reported in
        // between finds no window and is ignored.
        if (AdvancedWindowTab* tab = window_ ? window_->getTabById(kFortresses) : nullptr;
            tab && tab->getIsSelected()) {
            tab->getButton()->setEnabled(page != MorwickClanView::CVS_SELECT_TYPE);
        }
    });

    const engine::Invocation onTab(this, &CityStateMorwickClanView::onTabButtonPress, engine::Control::kTouchUpInside);
    // The tabs are added in this order, which is not that of their ids: 1, 2, 8, 4. The views go
    // in as plain pointers; the Ref members of this class keep them for as long as the state is
    // current.
    const std::pair<TabRow, engine::Node*> tabs[] = {
        {{kHelp, TextId{1116233}, "icon_tab_morwick_info.png"}, faq_.get()},
        {{kFortresses, TextId{40334406}, "icon_tab_morwick.png"}, clanView_.get()},
        {{kCraft, TextId{40307075}, "icon_tab_clans.png"}, altarView_.get()},
        {{kRatings, TextId{30100627}, "icon_tab_morwick_2_100.png"}, ratings_.get()},
    };
    for (const auto& [row, view] : tabs) {
        window_->addTab({onTab, view, row.id, locString(row.title), row.icon});
    }
    window_->setTab(kFortresses);
    cityView_->getBottomScreenCenter()->addChild(window_);
    // The fortress list is loaded outright because it is the page shown first; help and ratings
    // are loaded by onTabButtonPress when their tab is tapped.
    clanView_->loadDetails();

    // Mends the Rewards' small well in the middle of the frame over a band of bare parchment: the crafting panel's own
    // window, tabs and header stay hidden here, and its well of receipts takes the frame's content as the other pages'
    // wells do, growing with the frame on a tall screen.
    altarView_->setContentSize(kWindowSize);
    altarView_->setPosition({0, 0});
    altarView_->fitWellTo(kWellBox);
    altarView_->setAltar(fortress_);
    // The id of the frame's crafting tab, 8, also selects the page inside the panel, so changing
    // the enum value affects both.
    altarView_->selectTab(kCraft);
    altarView_->hideTabWindow();
    hudClearance::growsAtItsOwnLine(*altarView_, *altarView_->getTableLayer());
    hudClearance::keepClear(*window_, cityView_->getHud());
}

void CityStateMorwickClanView::onLeave() {
    // The member is emptied first, so code that runs during the removal already sees a closed
    // window, while the local reference keeps the frame alive until the removal is done. A second
    // call finds null and skips this.
    if (const engine::Ref<AdvancedWindow> window = std::exchange(window_, nullptr)) {
        window->removeFromParent();
    }
    altarView_ = nullptr;
    faq_ = nullptr;
    ratings_ = nullptr;
    if (clanView_) {
        // The callback captures this state, so it is detached before the reference goes, in case
        // the view is still held elsewhere.
        clanView_->setPageCallback({});
    }
    clanView_ = nullptr;
}

void CityStateMorwickClanView::onTabButtonPress(engine::Object* sender) {
    // The sender is expected to be the tab's id in a box; anything else is ignored. Crafting has
    // no branch below, as its panel is filled on entry and reloaded by onChangeProcesses.
    const auto* boxed = dynamic_cast<const engine::Boxed<int>*>(sender);
    if (!boxed) {
        return;
    }
    if (boxed->value() == kHelp && faq_) {
        faq_->loadDetails();
    } else if (boxed->value() == kRatings && ratings_) {
        ratings_->loadDetails();
    } else if (boxed->value() == kFortresses && clanView_ &&
               clanView_->getState() != MorwickClanView::CVS_SELECT_TYPE) {
        // Mends a Fortresses tab that left a fortress's results standing, whose tap where a type's Go stood bought
        // provisions.
        clanView_->onButtonBack();
    }
}

void CityStateMorwickClanView::onCraftPress(const go::CraftReceipt& receipt, int count) {
    if (fortress_) {
        gameCommand::CraftRun::create(Client::sharedInstance()->getCurCityID(), fortress_->getID(), receipt.id(), count,
                                      0)
            ->execute(false);
    }
}

void CityStateMorwickClanView::onSpeedUpPress(AltarViewTableCell* cell) {
    if (!fortress_ || !cell) {
        return;
    }
    const int64_t titleId = cell->getReceipt().titleid();
    // A title id of 0 means the receipt has none, and the dialog then gets an empty string instead
    // of a text lookup.
    const std::string title = titleId == 0 ? std::string() : locString(TextId{titleId});
    int64_t start = 0;
    int64_t finish = 0;
    // States are bit masks, so the building may be producing and in other states at once. If it is
    // not producing, or no process matches, start and finish both stay 0.
    if (fortress_->getState() & pb::process::PRODUCING) {
        for (const auto& [key, process] : fortress_->getProcesses()) {
            if ((process.buildingstate() & pb::process::PRODUCING) &&
                process.processoutput() == pb::process::TO_CRAFT) {
                // A process counts only if it is producing and its output is crafting. The loop
                // runs on after a match, so the last match in iteration order supplies the times.
                start = process.starttimems();
                finish = process.finishtimems();
            }
        }
    }
    SpeedupView::Load(kSpeedupPriority)
        ->setProgressSettings(title, fortress_->getID(), cm::OT_RECEIT, start, finish, 0,
                              static_cast<int>(StaticData::current().getGlobalIntByKey(kMinCraftSpeedUpPriceKey)));
}

void CityStateMorwickClanView::onCollectPress(AltarViewTableCell* cell) {
    if (!fortress_ || !cell) {
        return;
    }
    // Closing the window lets the row go, so what the placement needs is copied first.
    const engine::Ref<AltarViewTableCell> held(cell);
    const int64_t spec = cell->getReceipt().spec();
    const std::string processId = cell->getFtId();
    const int fortressId = fortress_->getID();
    // A building is not collected by command here. The placement state gets the receipt's spec,
    // the process and the fortress id, and it is initialised before the switch so that it has them
    // on entry.
    if (cell->getReceipt().type() == cm::OT_BUILDING) {
        if (altarView_) {
            altarView_->onCloseButtonPress();
        }
        cityView_->getStateBuildingBuild()->init(spec, processId, fortressId);
        cityView_->setState(CityStateId::BuildingBuild);
        return;
    }
    gameCommand::CraftCollect::create(Client::sharedInstance()->getCurCityID(), fortressId, processId, -1, -1, 0)
        ->execute(false);
}

void CityStateMorwickClanView::onChangeProcesses(Building* building) {
    // Buildings are compared by id, so a different object for the same building still counts.
    // While the window is closed there is no panel and the change is ignored.
    if (building && fortress_ && building->getID() == fortress_->getID() && altarView_) {
        altarView_->loadDetails(0);
    }
}
