/*
 * Runs the clan window's content as a set of pages that are filled on first showing and then kept,
 * with currentTab_ deciding which one is seen. A tab press goes through switchTab, which stores
 * the number, to loadDetails, which hides the pages and then shows one. Button presses on the
 * pages come back here as clan actions; those that need a confirmation or diamonds first raise an
 * alert, whose answer arrives in alertHandler under a tag. Actions leave as gameCommand objects.
 * News comes back in two ways: onGRequestPlace handles the reply to a join request, and
 * onMyGuildChange renews clan_ and redraws the current page.
 */
#include "screens/clan/ClanView.h"

#include <algorithm>
#include <array>

#include "engine/control/Button.h"
#include "engine/control/EditBox.h"
#include "logic/command/ClanCommands.h"
#include "logic/model/Client.h"
#include "logic/model/city/City.h"
#include "logic/model/clan/ClanRules.h"
#include "logic/model/fortress/MorwickModel.h"
#include "logic/model/fortress/MorwickWorldModel.h"
#include "logic/model/notice/PopupMessageCenter.h"
#include "logic/rules/LocString.h"
#include "logic/rules/StaticData.h"
#include "screens/city/CityView.h"
#include "screens/city/HudClearance.h"
#include "screens/clan/ClanCreateLayer.h"
#include "screens/clan/ClanSearchLayer.h"
#include "screens/clan/ClanSummary.h"
#include "screens/clan/ClanTabardCreator.h"
#include "screens/clan/battles/ClanActivityLayer.h"
#include "screens/clan/battles/ClanBattlesLayer.h"
#include "ui/layout/LayoutHelper.h"
#include "ui/widget/Metrics.h"
#include "ui/widget/alert/AlertBoxView.h"
#include "ui/widget/description/BaseDescriptionTable.h"
#include "ui/widget/window/AdvancedWindow.h"

namespace {

constexpr TextId kAttentionText{1694298};
constexpr TextId kInvalidRateTitle{10892};
constexpr TextId kInvalidRateText{20073020};
constexpr TextId kCannotDisbandText{40487649};
constexpr TextId kDisbandTitle{40487643};
constexpr TextId kDisbandText{40487646};
constexpr TextId kLeaveText{1440650};
constexpr TextId kLeaveFortressText{44199501};  // "Your paid place in the clan's fortress goes with it: ..."
constexpr TextId kYesText{12407};
constexpr TextId kNoText{12411};
constexpr TextId kOkText{40175125};
constexpr TextId kJoinRequestedText{40316911};
constexpr TextId kClanGoneTitle{40919753};
constexpr TextId kClanGoneText{40921303};
// Matches no case in alertHandler, so an answer of No reaches the default branch and nothing
// happens.
constexpr int kNoAnswerTag = -100;
/// The style of a button that removes something.
constexpr auto kRemoveStyle = AlertBox::AButtons(3);

struct HelpRow {
    TextId header;
    TextId message;
    const char* icon;
};

/// In the order in which they are added: the table shows the first added lowest.
constexpr std::array<HelpRow, 5> kHelpRows{{
    {40318884, 40318887, "icon_snow_box.png"},
    {40318878, 40318881, "icon_clan_battle.png"},
    {40318872, 40318875, "icon_clan_post.png"},
    {40318866, 40318869, "icon_clan_value.png"},
    {1352355, 40318863, "icon_clan_create.png"},
}};

/// The tabs of the clan general's window, whose panels the fortress screens build.
const std::map<int, ClanView::TabPanel>& generalPanels() {
    // Built once, on the first call. loadDetails looks here for tabs that its switch has no case
    // for, so a further tab of this kind needs an entry here and a wider range in switchTab.
    static const std::map<int, ClanView::TabPanel> panels{
        {ClanView::kActivityTab, ClanView::panelOf<ClanActivityLayer>()},
        {ClanView::kBattlesTab, ClanView::panelOf<ClanBattlesLayer>()},
    };
    return panels;
}

MyGuild& myGuild() {
    return *Client::sharedInstance()->getMyGuild();
}

// Asks the client on every call instead of keeping the city, so gold, prices and commands refer to
// the city that is current at that moment.
City& currentCity() {
    return *Client::sharedInstance()->getCurCity();
}

int64_t currentGold() {
    return currentCity().getCurrentAmount(cm::OT_RESOURCE, cm::GOLD);
}

int diamondsForGold(int64_t gold) {
    return StaticData::current().getDiamondsPriceForResourceType(gold, cm::GOLD, &currentCity());
}

void showInvalidRate() {
    AlertBoxView::showAlert(AlertBox::PIC_ALERT_01, locString(kInvalidRateTitle), locString(kInvalidRateText));
}

}  // namespace

ClanView* ClanView::Load() {
    return loadLayout<ClanView>("ClanView");
}

ClanView::ClanView() {
    myGuild().addListener(this);
}

// Undoes two registrations made at different moments: the guild's in the constructor, the router's
// in onLayoutLoaded. Both were given a plain pointer to this view, so one left behind would
// outlive it.
ClanView::~ClanView() {
    myGuild().removeListener(this);
    Router::sharedInstance()->removeListener(this);
}

void ClanView::bind(engine::Binder& layout) {
    layout.member("pinNode", pinNode_);
    // Optional, so faqTable_ may stay null; showHelp and loadDetails both test for that.
    layout.optionalMember("faqTable", faqTable_);
    layout.selector("onCloseButtonPress", &ClanView::onCloseButtonPress);
    layout.selector("swithTab", &ClanView::onTabButtonPress);
}

void ClanView::onLayoutLoaded() {
    // Taken before any page is shown, because fitToRows may later change the view's height.
    // addPanel subtracts this value to learn how far the window has grown: laid out at 600 and now
    // 700 high, a new page is stretched by 100.
    laidOutHeight_ = contentSize().height;
    // A copy, which onMyGuildChange replaces. alertHandler searches it for the player's own
    // pending request.
    clan_ = myGuild().getGuild();
    setSelector(proto::GRequestPlace, &ClanView::onGRequestPlace);
    setMessageFilter(true);
    Router::sharedInstance()->addListener(this);
}

void ClanView::switchTab(int tab) {
    if (tab >= kHelpTab && tab <= kBattlesTab) {
        currentTab_ = tab;
    }
}

engine::Node* ClanView::getTabPanel(int tab) const {
    const auto found = tabPanels_.find(tab);
    return found == tabPanels_.end() ? nullptr : found->second.get();
}

// Hiding comes first and covers the pages of the other tabs too, so no method has to remember
// which page was up. It also matters within one tab: the own-clan tab can change from the founding
// page to the summary, and the former must go.
void ClanView::loadDetails() {
    // The element type is spelled out because the references are of different classes and are
    // listed here as plain nodes. Pages not built yet are null.
    for (engine::Node* panel :
         std::initializer_list<engine::Node*>{createLayer_, searchLayer_, topLayer_, summary_, faqTable_}) {
        if (panel) {
            panel->setVisible(false);
        }
    }
    for (const auto& [tab, panel] : tabPanels_) {
        panel->setVisible(false);
    }
    switch (currentTab_) {
    case kHelpTab:
        showHelp();
        break;
    case kSearchTab:
        showSearch(searchLayer_, false);
        break;
    case kOwnTab:
        showOwnClan();
        break;
    case kTopTab:
        showSearch(topLayer_, true);
        break;
    default:
        if (const auto found = generalPanels().find(currentTab_); found != generalPanels().end()) {
            showTabPanel(currentTab_, found->second);
        }
        break;
    }
    // On a tall screen the window fits the page that shows: a page of few rows leaves no bare well under them.
    hudClearance::fitToRows(*this);
}

void ClanView::addPanel(engine::Node* panel) {
    // Each panel draws its own parchment; inset by the window's rim, it leaves the frame whole around it.
    panel->setPosition({scaled(kRim), scaled(kRim)});
    addChild(panel);
    // A page first shown once the window grew into a tall screen takes the window's height as those shown before it.
    hudClearance::stretchPage(*panel, contentSize().height - laidOutHeight_);
}

void ClanView::showHelp() {
    if (!faqTable_) {
        return;
    }
    faqTable_->setVisible(true);
    // The rows are added once; running the loop again on a later showing would add the same five a
    // second time.
    if (faqBuilt_) {
        return;
    }
    for (const HelpRow& row : kHelpRows) {
        faqTable_->addCellModel(locString(row.header), locString(row.message), row.icon);
    }
    faqTable_->updateTable();
    faqBuilt_ = true;
    // On a tall screen the help's rows grow into the room that the HUD leaves, as the other pages' lists do.
    if (engine::TableView* rows = faqTable_->getTableView()) {
        hudClearance::growsIntoRoom(*rows);
        hudClearance::fitToRows(*this);
    }
}

// Serves both the search tab and the top list. The panel comes in by reference so that the layer
// made on the first showing stays in searchLayer_ or topLayer_ and its handlers are connected
// once. Both layers share the same handlers, which find the one concerned through
// currentSearchPanel.
void ClanView::showSearch(engine::Ref<ClanSearchLayer>& panel, bool top) {
    if (!panel) {
        panel = ClanSearchLayer::Load(top);
        panel->getSummary()->setJoinSelector({this, &ClanView::onJoinButton});
        panel->getSummary()->setSelectorShowMore({this, &ClanView::onButtonShowMore});
        panel->getSummary()->setLeaveSelector({this, &ClanView::onLeaveButton});
        panel->setSelectorView({this, &ClanView::onButtonView});
        addPanel(panel);
    }
    panel->setVisible(true);
}

void ClanView::showOwnClan() {
    // A guild record alone is not enough: a player whose role is NOTINGUILD still gets the
    // founding page.
    if (myGuild().HasGuild() && myGuild().getRole() != pb::guild::NOTINGUILD) {
        if (!summary_) {
            summary_ = ClanSummary::Load();
            summary_->loadMyClan();
            summary_->setLeaveSelector({this, &ClanView::onLeaveButton});
            addPanel(summary_);
        }
        summary_->setVisible(true);
        // Repeated on every showing, so that a summary built earlier is refreshed with the present
        // clan data.
        summary_->loadMyClan();
        return;
    }
    if (!createLayer_) {
        createLayer_ = ClanCreateLayer::Load();
        createLayer_->getCreateButton()->addHandler(this, &ClanView::onCreateClanButtonPress);
        addPanel(createLayer_);
    }
    createLayer_->setVisible(true);
}

void ClanView::showTabPanel(int tab, const TabPanel& kind) {
    // The lookup inserts an empty entry on the first showing, and it must be filled before this
    // method returns: loadDetails calls setVisible on the entries of tabPanels_ without a null
    // test. A kept panel skips creation, but its show function still runs.
    engine::Ref<engine::Node>& panel = tabPanels_[tab];
    if (!panel) {
        panel = kind.create();
        addPanel(panel);
    }
    panel->setVisible(true);
    kind.show(panel);
}

void ClanView::onTabButtonPress(engine::Object* sender) {
    // A sender that holds no number gives -1, which switchTab ignores, so the current page is
    // merely shown again.
    switchTab(engine::unbox<int>(sender, -1));
    loadDetails();
}

// The callback's argument tells the two uses apart: null after a press that has a sender, this
// view when the window closes itself, as alertHandler does after disbanding by passing null.
void ClanView::onCloseButtonPress(engine::Object* sender) {
    if (closeCallback_) {
        closeCallback_.invoke(sender ? nullptr : this);
    }
}

void ClanView::showWindowHelp() {
    if (currentTab_ == kSearchTab && searchLayer_) {
        searchLayer_->showWindowHelp();
    } else if (currentTab_ == kOwnTab && summary_ && summary_->isVisible()) {
        summary_->showWindowHelp();
    }
}

ClanSearchLayer* ClanView::currentSearchPanel() const {
    if (currentTab_ == kSearchTab) {
        return searchLayer_;
    }
    return currentTab_ == kTopTab ? topLayer_.get() : nullptr;
}

void ClanView::onButtonView(const pb::guild::Guild&) {
    // The view lies two levels below its window. The window's tab marker and currentTab_ are
    // separate, so both are set; without such a window the cast gives null and the page changes
    // all the same.
    if (auto* window = dynamic_cast<AdvancedWindow*>(parent() ? parent()->parent() : nullptr)) {
        window->setTab(kOwnTab);
    }
    switchTab(kOwnTab);
    loadDetails();
}

void ClanView::onButtonShowMore(const pb::guild::Guild&) {
    if (ClanSearchLayer* panel = currentSearchPanel()) {
        panel->showMore();
    }
}

// With enough gold the request goes out at once at 0 diamonds. Otherwise the alert offers to pay
// in diamonds, and its answer returns to alertHandler as kJoinForDiamondsTag with the price on the
// button.
void ClanView::onJoinButton(const pb::guild::Guild& clan) {
    const int64_t price = clanRules::joinPriceGold(clan);
    if (price >= currentGold()) {
        AlertBoxView::showAlertDefault(AlertPreset::BuyMissingResources, {this, &ClanView::alertHandler},
                                       kJoinForDiamondsTag, diamondsForGold(price));
        return;
    }
    if (ClanSearchLayer* panel = currentSearchPanel()) {
        panel->getSummary()->showButtonMore(true);
    }
    gameCommand::GRequestPlace::create(clan.id(), currentCity().getID(), 0)->execute(false);
}

// The checks run in a fixed order so that the player meets one obstacle at a time: the rate, then
// gold, then diamonds. When gold is short the diamond check is left to alertHandler, since the sum
// to test then includes the price of the gold.
void ClanView::onCreateClanButtonPress() {
    if (!createLayer_) {
        return;
    }
    // Tests whether the text could be parsed, not its value: a parsed 0 counts as valid.
    if (!clanRules::parseValorRequirement(createLayer_->getRateInput()->text())) {
        showInvalidRate();
        return;
    }
    if (currentGold() <= createLayer_->getGoldCost()) {
        AlertBoxView::showAlertDefault(AlertPreset::BuyMissingResources, {this, &ClanView::alertHandler},
                                       kCreateForDiamondsTag, diamondsForGold(createLayer_->getGoldCost()));
        return;
    }
    if (cityView_ && cityView_->noMoneyNoHoney(static_cast<int>(createLayer_->getDiamCost()))) {
        return;
    }
    createClan(static_cast<int>(createLayer_->getDiamCost()));
}

// Needs createLayer_, which both callers test. The rate is parsed again because the diamond
// question may lie between the button press and this call, and the inputs are read only now.
void ClanView::createClan(int diamonds) {
    const std::optional<int> rate = clanRules::parseValorRequirement(createLayer_->getRateInput()->text());
    if (!rate) {
        showInvalidRate();
        return;
    }
    gameCommand::GUpdate::create(-1, createLayer_->getGuildNameInput()->text(),
                                 createLayer_->getGuildDescriptionInput()->text(), "", currentCity().getID(),
                                 createLayer_->getTabardCreator()->getIcon(), *rate, diamonds)
        ->execute(false);
}

void ClanView::onLeaveButton(const pb::guild::Guild& clan) {
    // Disbanding is for the head of the very clan that was passed in; anyone else gets the leave
    // question below. A clan whose opentime is set and which is not empty is refused with a plain
    // notice, while one with opentime 0, or an empty one, may be disbanded after a Yes.
    if (clan.id() == myGuild().getGuild().guild().id() && myGuild().getRole() == pb::guild::HEAD) {
        if (myGuild().getGuild().guild().opentime() != 0 && !myGuild().isEmpty()) {
            AlertBoxView::showAlert(AlertBox::PIC_ALERT_01, locString(kAttentionText), locString(kCannotDisbandText));
        } else {
            AlertBoxView::showAlert(AlertBox::PIC_ALERT_01, locString(kDisbandTitle), locString(kDisbandText),
                                    {this, &ClanView::alertHandler},
                                    {AlertBox::button(locString(kYesText), kRemoveStyle, kDisbandTag)});
        }
        return;
    }
    // The war's fortress keeps no place for one who has left: the question says so while he has paid for one.
    std::string question = locString(kLeaveText);
    const MorwickWorldModel& war = *Client::sharedInstance()->getMorwickWorldModel();
    const auto& fortresses = war.getMorwicks();
    // The extra sentence needs both a war in its FIGHT phase and at least one purchased fortress.
    // Entries may hold null, so the pointer is tested before it is asked.
    if (war.getPhase() == MorwickWorldModel::FIGHT &&
        std::any_of(fortresses.begin(), fortresses.end(),
                    [](const auto& entry) { return entry.second && entry.second->isPurchased(); })) {
        question += "\n" + locString(kLeaveFortressText);
    }
    AlertBoxView::showAlert(AlertBox::PIC_ALERT_06, locString(kAttentionText), question,
                            {this, &ClanView::alertHandler},
                            {AlertBox::button(locString(kYesText), AlertBox::GREEN, kLeaveTag),
                             AlertBox::button(locString(kNoText), AlertBox::BLUE, kNoAnswerTag)});
}

void ClanView::alertHandler(int tag, engine::Object* object) {
    // A button that costs nothing carries no price.
    const int price = engine::unbox<int>(object, 0);
    switch (tag) {
    case kCreateForDiamondsTag: {
        if (!createLayer_) {
            return;
        }
        // The button's price covers just the missing gold, so the founding's own diamond cost is
        // added. With 20 on the button and a cost of 50, the same 70 is checked against the
        // player's diamonds and sent with the command.
        const int diamonds = price + static_cast<int>(createLayer_->getDiamCost());
        if (!cityView_ || !cityView_->noMoneyNoHoney(diamonds)) {
            createClan(diamonds);
        }
        break;
    }
    case kJoinForDiamondsTag: {
        ClanSearchLayer* panel = currentSearchPanel();
        // The alert hands back a tag and a price but no clan, so the clan is read from the panel's
        // selection.
        const int64_t clanId = panel ? panel->getSelectedClan().id() : 0;
        if (panel) {
            panel->getSummary()->showButtonMore(true);
        }
        if (!cityView_ || !cityView_->noMoneyNoHoney(price)) {
            gameCommand::GRequestPlace::create(clanId, currentCity().getID(), price)->execute(false);
        }
        loadDetails();
        break;
    }
    case kLeaveTag: {
        ClanSearchLayer* panel = currentSearchPanel();
        const int64_t playerId = Client::sharedInstance()->getUser().id();
        const auto& proposals = clan_.proposals();
        // One Yes serves two cases. If the player's id is among the proposals in clan_, he has
        // merely asked to join, and the request is withdrawn; otherwise he is a member and his own
        // membership is deleted.
        const bool requested = std::ranges::any_of(
            proposals, [&](const pb::guild::GuildMemberProposal& proposal) { return proposal.id() == playerId; });
        if (requested) {
            gameCommand::GRequestRemove::create(panel ? panel->getSelectedClan().id() : 0)->execute(false);
            if (panel) {
                panel->onBackButtonPress();
            }
        } else {
            gameCommand::GMemberDelete::create(playerId)->execute(false);
        }
        break;
    }
    case kDisbandTag:
        gameCommand::GDelete::create()->execute(false);
        onCloseButtonPress(nullptr);
        break;
    default:
        break;
    }
}

// Answers with a code other than OK or NOTFIND show nothing here.
void ClanView::onGRequestPlace(const GameServer::rttiMsg& envelope) {
    const auto* reply = envelope.as<proto::GRequestPlace_out>();
    if (!reply) {
        return;
    }
    if (reply->code() == cm::OK) {
        Client::sharedInstance()->getPopupMessageCenter()->showPopupString(locString(kJoinRequestedText),
                                                                           {255, 255, 255});
    } else if (reply->code() == cm::NOTFIND) {
        AlertBoxView::showAlert(AlertBox::PIC_ALERT_05, locString(kClanGoneTitle), locString(kClanGoneText), {},
                                {AlertBox::button(locString(kOkText), AlertBox::GREEN, 0)});
    }
}

// clan_ is renewed before anything is redrawn. Both search panels are told even while hidden,
// since loadDetails does not refresh a kept one when its tab is shown again. The last call can
// also swap the page: on the own-clan tab, a player who has just gained a clan sees the summary
// replace the founding page.
void ClanView::onMyGuildChange() {
    clan_ = myGuild().getGuild();
    for (ClanSearchLayer* panel : {searchLayer_.get(), topLayer_.get()}) {
        if (panel) {
            panel->onMyClanChange();
        }
    }
    loadDetails();
}
