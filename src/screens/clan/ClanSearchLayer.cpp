/*
 * Lists clans, either as a search with a text box or as a season's top list, and shows a chosen
 * clan over the list. Requests go out as commands, and their answers come back through Router
 * selectors into clans_, from which the table takes its rows. A tap on a row asks GuildList for
 * the clan, and retrieveGuild then swaps the list for the summary. backMode_ tells which of the
 * two is in view and what the back button does. The back key is claimed only while a popup or a
 * clan is open, so updateBackKey has to follow each change of either.
 */
#include "screens/clan/ClanSearchLayer.h"

#include <algorithm>
#include <cmath>

#include <utf8cpp/utf8.h>

#include "engine/control/Button.h"
#include "engine/text/Label.h"
#include "logic/command/ClanCommands.h"
#include "logic/command/MapCommands.h"
#include "logic/content/ContentManager.h"
#include "logic/core/Logger.h"
#include "logic/model/Client.h"
#include "logic/model/clan/MyGuild.h"
#include "logic/model/lookup/GuildList.h"
#include "logic/model/mail/PostOffice.h"
#include "logic/rules/LocString.h"
#include "screens/city/HudClearance.h"
#include "screens/clan/ClanSearchTableCell.h"
#include "screens/clan/ClanSummary.h"
#include "screens/post/NewLetterView.h"
#include "screens/startup/LoadingView.h"
#include "ui/layout/LayoutHelper.h"
#include "ui/widget/Fonts.h"
#include "ui/widget/Metrics.h"
#include "ui/widget/popup/BuildingPopupMenuView.h"
#include "ui/widget/progress/TimeLayer.h"
#include "ui/widget/stubEditBoxDelegate.h"
#include "ui/widget/window/ModalView.h"
#include "ui/widget/window/WindowHelpView.h"

namespace {

constexpr TextId kSearchHeadText{1367874};
constexpr TextId kSearchText{684254};
constexpr TextId kEmptyText{1435472};
constexpr TextId kBackText{1392075};
constexpr TextId kRefreshText{1587421};
constexpr TextId kSeasonText{42155977};
constexpr TextId kLookText{40503864};
constexpr TextId kMailText{25066};
constexpr TextId kUnignoreText{40347244};
constexpr int kButtonPriority = kFirstTouchPriority + 89;
constexpr int kTablePriority = kFirstTouchPriority + 90;
constexpr int kPopupButtonPriority = kFirstTouchPriority + 74;
constexpr int kPopupPriority = kFirstTouchPriority + 75;
constexpr int kLetterPriority = kFirstTouchPriority + 75;
// Counted in characters, not bytes, by editBoxTextChanged.
constexpr int kLeastSearchCharacters = 2;
// The same limit as ClanCreateLayer::kMaxNameLength, so the full name of any clan founded under it
// fits in the box.
constexpr int kMaxNameLength = 17;
constexpr engine::Color kInkColor{93, 53, 0};
constexpr float kHelpLabelShare = 0.9f;

constexpr TextId kHelpMembersToJoinText{42154148};  // "These are its members. Join if you like what you see."
constexpr TextId kHelpMembersText{44190861};        // "These are its members."

struct HelpText {
    const char* label;
    TextId text;
};
constexpr HelpText kHelpTexts[] = {
    {"labelHelpHead", TextId{42154153}},
    {"labelHelpDescription", TextId{42154143}},
    {"labelHelpEnter", kHelpMembersToJoinText},
    {"labelHelpBack", TextId{42154138}},
};

const proto::GMyGuild_out& myClanReply() {
    return Client::sharedInstance()->getMyGuild()->getGuild();
}

// The player's own clan reply lists the clans he has asked to join. It is searched afresh for each
// call, so a new request counts at the next ordering.
bool isRequested(int64_t clanId) {
    const auto& requested = myClanReply().guilds();
    return std::ranges::any_of(requested, [&](const pb::guild::Guild& clan) { return clan.id() == clanId; });
}

}  // namespace

ClanSearchLayer* ClanSearchLayer::Load(bool top) {
    auto* layer = loadLayout<ClanSearchLayer>("ClanSearchLayer");
    // Comes after loadLayout, because it shows and hides members that the layout has to bind
    // first. It also sends the first request for the list.
    layer->setIsTop100(top);
    return layer;
}

ClanSearchLayer::~ClanSearchLayer() {
    // The popup goes first: closing it can register this layer for the back key again when a clan
    // is shown, and the next line takes that back.
    closePopup();
    WindowManagerOld::current().unregisterWindow(this);
    Router::sharedInstance()->removeListener(this);
    if (editBoxProxy_) {
        // The proxy was made with this layer as its target, so it is let go before the layer is.
        editBoxProxy_->safeDelete();
    }
    Client::sharedInstance()->getGuildList()->removeListener(this);
}

void ClanSearchLayer::bind(engine::Binder& layout) {
    layout.member("tableLayer", tableLayer_);
    layout.member("resultLayer", resultLayer_);
    layout.member("summary", summary_);
    layout.member("searchHead", searchHead_);
    layout.member("searchInputLayer", searchInputLayer_);
    layout.member("searchButton", searchButton_);
    layout.member("backButton", backButton_);
    layout.member("emptySearch", emptySearch_);
    layout.member("layerSearch", layerSearch_);
    layout.member("layerHeadSearch", layerHeadSearch_);
    layout.member("layerHeadTop", layerHeadTop_);
    layout.member("layerTopHead", layerTopHead_);
    layout.member("timeLayerTop", timeLayerTop_);
    layout.member("layerFastHelp", layerFastHelp_);
    layout.selector("onSearchButtonPress", &ClanSearchLayer::onSearchButtonPress);
    layout.selector("onBackButtonPress", &ClanSearchLayer::onBackButtonPress);
    layout.selector("onButtonHelpClosePress", &ClanSearchLayer::onButtonHelpClosePress);
}

void ClanSearchLayer::onLayoutLoaded() {
    searchButton_->setTouchPriority(kButtonPriority);
    searchButton_->setTitleFont(fonts::kLargeShadow);
    searchButton_->setTitle(locString(kSearchText));
    // The box starts empty, and editBoxTextChanged enables the button once the text is long
    // enough.
    searchButton_->setEnabled(false);
    backButton_->setTouchPriority(kButtonPriority);
    backButton_->setTitleFont(fonts::kLargeShadow);
    setIsBackButton(false);
    emptySearch_->setVisible(false);
    emptySearch_->setText(locString(kEmptyText));
    searchHead_->setText(locString(kSearchHeadText));

    summary_->setVisible(false);
    summary_->cropForSearch();
    summary_->keepNameInCard();
    // On a tall screen the list of clans grows into the room that the HUD leaves, and the clan shown from it, over
    // it, grows at its own members; the quick help's board over the clan's figures rises with them.
    hudClearance::growsAtItsOwnLine(*this, *tableLayer_);
    for (const char* name : {"notesBoard", "labelHelpHead", "labelHelpDescription", "labelHelpEnter"}) {
        if (engine::Node* note = findNamed<engine::Node>(*layerFastHelp_, name)) {
            // The board itself is held to the top, but for a label it is the label's parent, so
            // that the text moves with the node it stands in.
            hudClearance::keepsToTheTop(note->name() == "notesBoard" ? *note : *note->parent());
        }
    }

    const engine::Size holder = searchInputLayer_->contentSize();
    editBox_ = engine::create<engine::EditBox>(engine::Size{holder.width, holder.height - scaled(2)},
                                               ContentManager::current().scale9Sprite("white_field.png"));
    editBox_->setFont(fonts::kTyped, fonts::kTypedSize);
    editBox_->setAnchor({0, 0});
    editBox_->setPosition({0, 0});
    editBox_->setFontColor(kInkColor);
    editBox_->setReturnKind(engine::EditBox::ReturnKind::Done);
    editBox_->setTouchPriority(kButtonPriority);
    editBox_->setMaxLength(kMaxNameLength);
    searchInputLayer_->addChild(editBox_);
    editBoxProxy_ = stubEditBoxDelegate::createTS(this, editBox_);

    // The help's texts stand in its own file, beside its holes.
    for (const HelpText& help : kHelpTexts) {
        if (engine::Label* label = findNamed<engine::Label>(*layerFastHelp_, help.label)) {
            label->setText(locString(help.text));
            // Texts wrap at nine tenths of the node around them: 270 in a node 300 wide.
            label->setWrapWidth(kHelpLabelShare * label->parent()->contentSize().width);
        }
    }

    setMessageFilter(true);
    Router::sharedInstance()->addListener(this);
    // Both answers are bound by message type alone, so each handler has to sort out for itself
    // which answers belong to this layer.
    setSelector(proto::GGetList, &ClanSearchLayer::onGGetList);
    setSelector(proto::GFind, &ClanSearchLayer::onGFind);
}

void ClanSearchLayer::setIsTop100(bool top) {
    // Set before the request, because requestList reads it to choose which list to ask for.
    top_ = top;
    requestList();
    layerTopHead_->setVisible(top);
    layerHeadTop_->setVisible(top);
    layerHeadSearch_->setVisible(!top);
    if (top) {
        searchHead_->setVisible(false);
        searchInputLayer_->setVisible(false);
        searchButton_->setVisible(false);
        layerSearch_->setVisible(false);
        timeLayerTop_->setFontColor(kInkColor);
        timeLayerTop_->setFntFile(fonts::kLarge);
        timeLayerTop_->setLabel(locString(kSeasonText));
        timeLayerTop_->setTime(Client::sharedInstance()->getMyGuild()->getSeasonFinishTime(),
                               TimeLayer::TimeType::Deadline);
    }
}

void ClanSearchLayer::requestList() {
    // The last argument is the opposite of top_, and onGGetList tells the two lists apart by the
    // same flag in the reply.
    gameCommand::GGetList::create(0, kListSize, true, !top_)->execute(false);
}

void ClanSearchLayer::showMore() {
    // With a clan open, the first press returns to the list and the second asks for the list anew.
    onBackButtonPress();
    onBackButtonPress();
}

void ClanSearchLayer::onMyClanChange() {
    const MyGuild& mine = *Client::sharedInstance()->getMyGuild();
    // Matters only while a clan is open over the list and the player has both a clan and a role in
    // it; otherwise the view stays as it is.
    if (!backMode_ || !summary_->isVisible() || !mine.HasGuildAndRole()) {
        return;
    }
    // A join that has been taken leaves no "More clans" over the clan that took it, nor over any other.
    if (selectedClan_.id() == mine.getGuild().guild().id()) {
        onBackButtonPress();
        if (viewCallback_) {
            viewCallback_(mine.getGuild().guild());
        }
    } else {
        // The player now belongs to another clan than the one shown, so the shown one is loaded
        // again from the copy that retrieveGuild kept.
        summary_->loadClan(selectedClan_, true);
    }
}

void ClanSearchLayer::showWindowHelp() {
    if (summary_->isVisible()) {
        summary_->showWindowHelp();
    }
}

// Sorts from weakest to strongest: by level, then by the previous season's score, then by
// strength. Of two clans at level 5, the one with 10 points comes before the one with 20, whatever
// their strengths. The best clan thus ends at the last index, which tableCellAtIndex counts as
// place 1.
bool ClanSearchLayer::guildTopCompare(const pb::guild::Guild& a, const pb::guild::Guild& b) {
    if (a.guildlevel() != b.guildlevel()) {
        return a.guildlevel() < b.guildlevel();
    }
    if (a.prevseasonscore() != b.prevseasonscore()) {
        return a.prevseasonscore() < b.prevseasonscore();
    }
    return a.strength() < b.strength();
}

bool ClanSearchLayer::guildCompare(const pb::guild::Guild& a, const pb::guild::Guild&) {
    return isRequested(a.id());
}

void ClanSearchLayer::onGGetList(const GameServer::rttiMsg& envelope) {
    const auto* reply = envelope.as<proto::GGetList_out>();
    // An envelope that is no such reply, has no positive request number or has a code other than
    // OK leaves clans_ as it was.
    if (reply && envelope.requestNumber > 0 && reply->code() == cm::OK) {
        if (reply->indata().notcomplete() == top_) {
            return;  // The other list's answer.
        }
        clans_.assign(reply->guilds().begin(), reply->guilds().end());
        orderList();
    } else if (top_) {
        // The list shown is in order already; only the top list sorts, which changes nothing then.
        orderList();
    }
    // A search list that stays is not turned over again: it is shown as it stands.
    emptySearch_->setVisible(clans_.empty());
    updateTable();
}

void ClanSearchLayer::orderList() {
    if (top_) {
        std::stable_sort(clans_.begin(), clans_.end(), guildTopCompare);
        return;
    }
    // The stable partition brings the requested clans to the front and keeps the server's order
    // within both groups.
    std::stable_partition(clans_.begin(), clans_.end(),
                          [](const pb::guild::Guild& clan) { return isRequested(clan.id()); });
    const auto& requested = myClanReply().guilds();
    const size_t head = std::min<size_t>(requested.size(), clans_.size());
    for (const pb::guild::Guild& clan : requested) {
        const bool listed = std::any_of(clans_.begin(), clans_.begin() + static_cast<std::ptrdiff_t>(head),
                                        [&](const pb::guild::Guild& each) { return each.id() == clan.id(); });
        if (!listed) {
            // A requested clan that the server's list left out is added. With x, A, y listed and
            // A, B requested, the partition gives A, x, y, the insertion B, A, x, y, and the
            // reversal y, x, A, B, which leaves the requested clans at the end.
            clans_.insert(clans_.begin(), clan);
        }
    }
    std::ranges::reverse(clans_);
}

void ClanSearchLayer::editBoxTextChanged(engine::EditBox*, const std::string& text) {
    // Two Cyrillic letters are four bytes but two characters, and enable the button; one such
    // letter does not. The count is unchecked, so the text has to be valid UTF-8.
    searchButton_->setEnabled(utf8::unchecked::distance(text.begin(), text.end()) >= kLeastSearchCharacters);
}

void ClanSearchLayer::onSearchButtonPress() {
    clans_.clear();
    const std::string text = editBox_->text();
    if (!text.empty()) {
        // Remembered so that onGFind can tell the answer to this search from the answer to an
        // earlier one.
        pendingTitle_ = text;
        gameCommand::GFind::create(-1, text.c_str(), false)->execute(false);
    }
    // Closes an open clan to make way for the result. Without the test, a press over the list
    // would take the other branch of onBackButtonPress, which empties the box and asks for the
    // whole list.
    if (backMode_) {
        onBackButtonPress();
    }
}

void ClanSearchLayer::onGFind(const GameServer::rttiMsg& envelope) {
    const auto* reply = envelope.as<proto::GFind_out>();
    // Only the answer to the latest search passes: after "ab" and then "abc", a late answer for
    // "ab" is dropped by its title. An empty pendingTitle_ means that no search is waiting.
    if (pendingTitle_.empty() || !reply || envelope.requestNumber <= 0 || reply->indata().title() != pendingTitle_) {
        return;
    }
    // Cleared at once, so a second answer with the same title finds nothing waiting.
    pendingTitle_.clear();
    clans_.assign(reply->glist().begin(), reply->glist().end());
    if (clans_.empty()) {
        emptySearch_->setVisible(true);
        updateTable();
        return;
    }
    if (top_) {
        std::stable_sort(clans_.begin(), clans_.end(), guildTopCompare);
    } else {
        std::stable_partition(clans_.begin(), clans_.end(),
                              [](const pb::guild::Guild& clan) { return isRequested(clan.id()); });
    }
    emptySearch_->setVisible(false);
    updateTable();
}

void ClanSearchLayer::onClanSelect(const pb::guild::Guild& clan) {
    // A hidden layer opens no clan.
    if (!isVisible()) {
        return;
    }
    closePopup();
    const MyGuild& mine = *Client::sharedInstance()->getMyGuild();
    // The player's own clan is not shown in the summary but handed to the callback. HasGuild is
    // tested first, so a player without a clan has no id compared.
    if (mine.HasGuild() && clan.id() == mine.getGuild().guild().id()) {
        if (viewCallback_) {
            viewCallback_(mine.getGuild().guild());
        }
        return;
    }
    GuildList& lookup = *Client::sharedInstance()->getGuildList();
    // The layer leaves the lookup before it asks again, so that it waits for one clan, the one
    // tapped last.
    lookup.removeListener(this);
    lookup.getGuild(clan.id(), this, &ClanSearchLayer::retrieveGuild, true);
}

void ClanSearchLayer::retrieveGuild(const pb::guild::Guild& clan) {
    // Kept beyond this call, as onMyClanChange compares it with the player's clan and may load the
    // summary from it again.
    selectedClan_ = clan;
    summary_->loadClan(clan, true);
    setIsBackButton(true);
    summary_->setVisible(true);
    // Follows the two calls above, since it reads both backMode_ and the summary's visibility.
    updateBackKey();
    resultLayer_->setVisible(false);
    // There is no table until a list with clans in it has come. The table stays in place behind
    // the summary, so its touches are switched off.
    if (table_) {
        table_->setTouchEnabled(false);
    }
    if (top_) {
        // For the top list this layer is hidden by setIsTop100 and shows only beside an open clan;
        // onBackButtonPress hides it again.
        layerSearch_->setVisible(true);
    }
    // Its members came while the list showed: on a tall screen the window fits them now, taller or shorter.
    hudClearance::fitToRows(*this);
    // A player of a clan has no Join button on another clan: its members' note invites him to nothing.
    if (engine::Label* members = findNamed<engine::Label>(*layerFastHelp_, "labelHelpEnter")) {
        members->setText(
            locString(Client::sharedInstance()->getMyGuild()->HasGuild() ? kHelpMembersText : kHelpMembersToJoinText));
    }
    layerFastHelp_->autoshow(pb::client::ENEMY_CLAN, {this, &ClanSearchLayer::showHelpWhileSummaryShown});
}

void ClanSearchLayer::showHelpWhileSummaryShown(engine::Object*) {
    // The player may have gone back to the list by the time this is called, so the help follows
    // the summary and is not simply shown.
    layerFastHelp_->setVisible(summary_->isVisible());
    if (summary_->isVisible()) {
        // The holes are measured now, after the window has been fitted, and in a fixed order: the
        // clan's card, its members, then the search layer.
        const engine::Rect holes[] = {summary_->cardBox(), summary_->membersBox(), layerSearch_->worldBoundingBox()};
        layerFastHelp_->placeHoles(holes);
    }
}

// One button with two jobs, chosen by backMode_. Over the list it empties the search and asks for
// the list again; over a clan it undoes what retrieveGuild did, step by step.
void ClanSearchLayer::onBackButtonPress() {
    if (!backMode_) {
        // Mends a Renew that listed every clan again under a box that still named the search it no longer shows.
        editBox_->setText("");
        // Called directly so that the search button is disabled with the emptied box, without
        // relying on setText to report the change.
        editBoxTextChanged(editBox_, "");
        requestList();
        return;
    }
    setIsBackButton(false);
    summary_->setVisible(false);
    summary_->closeInfo();
    // Has to come after the summary is hidden and backMode_ is off, or the layer would keep the
    // back key.
    updateBackKey();
    resultLayer_->setVisible(true);
    if (table_) {
        table_->setTouchEnabled(true);
    }
    if (top_) {
        layerSearch_->setVisible(false);
    }
    // The list may need more of a tall screen than the clan that showed, or less.
    hudClearance::fitToRows(*this);
}

void ClanSearchLayer::onButtonHelpClosePress() {
    layerFastHelp_->onButtonHelpClosePress();
}

// The flag and the button's title change only together here, so the title always names what a
// press will do.
void ClanSearchLayer::setIsBackButton(bool on) {
    backMode_ = on;
    backButton_->setTitle(locString(on ? kBackText : kRefreshText));
}

void ClanSearchLayer::updateTable() {
    // One table serves the layer for good: later lists only reload it, and an empty one leaves it
    // standing without rows.
    if (table_) {
        table_->reloadData();
        hudClearance::fitToRows(*this);
        return;
    }
    // The first table waits for a list with clans in it; until then the other methods find table_
    // null.
    if (clans_.empty()) {
        return;
    }
    table_ = engine::TableView::create(this, tableLayer_->contentSize());
    table_->setDirection(engine::ScrollDirection::Vertical);
    table_->setAnchor({});
    table_->setPosition({});
    table_->setDelegate(this);
    tableLayer_->addChild(table_);
    table_->setTouchMode(engine::TouchMode::OneByOne);
    table_->setTouchPriority(kTablePriority);
    // A list can arrive while a clan is open, and its new table must not take touches from under
    // the summary.
    table_->setTouchEnabled(!backMode_);
    hudClearance::growsIntoRoom(*table_);
    hudClearance::fitToRows(*this);
}

engine::Size ClanSearchLayer::cellSizeForTable(engine::TableView*) {
    return {tableLayer_->contentSize().width, ClanSearchTableCell::kRowHeight};
}

engine::TableCell* ClanSearchLayer::tableCellAtIndex(engine::TableView* table, size_t index) {
    // A new search empties clans_ before the table is reloaded, so the table may still ask for an
    // index of the former list.
    if (index >= clans_.size()) {
        return nullptr;
    }
    auto* row = table->dequeueCell<ClanSearchTableCell>();
    if (!row) {
        row = ClanSearchTableCell::load(top_);
        // Set once for each new row; a reused row keeps its selectors and gets only a new clan.
        row->setSelector({this, &ClanSearchLayer::onClanSelect}, {this, &ClanSearchLayer::onUserSelect});
    }
    row->setGuild(clans_[index]);
    if (top_) {
        // The list runs from weakest to strongest, so of 100 clans index 0 is place 100 and index
        // 99 is place 1.
        row->setPlaceInTop(static_cast<int>(clans_.size() - index));
    }
    return row;
}

void ClanSearchLayer::tableCellTouched(engine::TableView*, engine::TableCell* cell) {
    if (auto* row = dynamic_cast<ClanSearchTableCell*>(cell)) {
        onClanSelect(row->getGuild());
    }
}

void ClanSearchLayer::onUserSelect(ClanSearchTableCell* row, const pb::guild::GuildMember& head) {
    // One popup at a time: an open one is removed together with its guard before the next is
    // loaded.
    closePopup();
    BuildingPopupMenuView* popup = BuildingPopupMenuView::Load();
    if (!popup) {
        LOG_ERROR("no BuildingPopupMenuView");
        return;
    }
    popup_ = popup;
    addChild(popup);
    // The back key now closes the popup, even where no clan is open.
    WindowManagerOld::current().registerWindow(this);
    popup->resetClickHandlers();
    popup->setMineLayerVisiable(false);
    popup->showInfoNode(false);
    popup->showInfoIcon(false);
    popup->setHeaderLabel(head.sud_().nickname());
    const auto addButton = [&](int index, const std::string& icon, TextId text, void (ClanSearchLayer::*handler)()) {
        engine::Button* button = popup->getButtonByIndex(index, icon, BuildingPopupMenuView::IconColor::Green);
        button->setVisible(true);
        button->setTitleFont(fonts::kBodyShadow);
        button->setTitle(locString(text));
        button->addHandler(this, handler);
        button->setTouchPriority(kPopupButtonPriority);
    };
    addButton(6, "icon_context_look.png", kLookText, &ClanSearchLayer::onUserLook);
    addButton(5, "icon_context_mail.png", kMailText, &ClanSearchLayer::onUserMail);
    // This button is offered only for a player whose mail is being ignored.
    if (Client::sharedInstance()->getPostOffice()->isIgnoreMailFrom(head.sud_().id())) {
        addButton(4, "", kUnignoreText, &ClanSearchLayer::onUserUnignore);
    }
    popup->updateView(6);
    popupGuard_ = GraphicUtils::ModalView::create(popup, kPopupPriority);
    popupGuard_->setOnOut({this, &ClanSearchLayer::closePopup});
    // Worked out after updateView, because the popup's height enters it. For a row 60 high and a
    // popup 200 high, the point is 30 - 100 - 30 = -100 in the row, that is 100 below its foot, at
    // the middle of its width.
    const engine::Point world =
        row->toWorld({row->contentSize().width / 2,
                      row->contentSize().height / 2 - popup->contentSize().height / 2 - row->contentSize().height / 2});
    // The popup keeps itself inside the window in the window's coordinates, and then stands there in this layer.
    popup->setPosition(world);
    popup->setPositionA(toLocal(popup->position()));
    // Kept for the button handlers, which take no arguments. The values outlive the popup, because
    // closePopup leaves them alone.
    selectedPlayerId_ = head.sud_().id();
    selectedPlayer_ = head.sud_();
}

// May be called with nothing open, as both parts are tested. The guard is released before the
// popup it was made for is removed.
void ClanSearchLayer::closePopup() {
    if (popupGuard_) {
        popupGuard_->resume();
        popupGuard_.reset();
    }
    if (popup_) {
        popup_->removeFromParent();
        // Reset before updateBackKey, which reads popup_; the key stays with this layer if a clan
        // is still open underneath.
        popup_.reset();
        updateBackKey();
    }
}

// One press undoes one step: first the popup, then the open clan, and only then does the key go to
// a window above.
void ClanSearchLayer::keyBackClicked() {
    if (popup_) {
        closePopup();
        return;
    }
    if (backMode_ && isVisible()) {
        onBackButtonPress();
        return;
    }
    // Another tab of the window is shown: the key is the window's.
    for (engine::Node* above = parent(); above; above = above->parent()) {
        if (auto* window = dynamic_cast<BackButtonInterface*>(above)) {
            window->keyBackClicked();
            return;
        }
    }
}

void ClanSearchLayer::updateBackKey() {
    // The clan must be marked as open and be in view; a popup claims the key by itself.
    if (popup_ || (backMode_ && summary_->isVisible())) {
        WindowManagerOld::current().registerWindow(this);
    } else {
        WindowManagerOld::current().unregisterWindow(this);
    }
}

void ClanSearchLayer::onUserLook() {
    // A negative id means that no player is chosen.
    if (selectedPlayerId_ < 0) {
        return;
    }
    LoadingView::showLoading(loadingScreen::GUEST_CITY_ANONYM, loadingScreen::LOOK,
                             gameCommand::GetGuestCity::create(selectedPlayerId_, nullptr), {0, 0},
                             LoadingView::kNoResource);
    // Forgets the player once the visit has begun, so a second press does not start another
    // loading.
    selectedPlayerId_ = -1;
}

void ClanSearchLayer::onUserMail() {
    if (selectedPlayerId_ < 0) {
        return;
    }
    // The popup closes before the letter opens; the chosen id is untouched by that and can still
    // be used below.
    closePopup();
    NewLetterView::createWithId(selectedPlayerId_, kLetterPriority);
}

void ClanSearchLayer::onUserUnignore() {
    if (selectedPlayerId_ < 0) {
        return;
    }
    PostOffice& mail = *Client::sharedInstance()->getPostOffice();
    // Tested again, since the ignore list may have changed after the popup was built. The popup
    // closes in either case.
    if (mail.isIgnoreMailFrom(selectedPlayerId_)) {
        mail.unIgnoreMailFrom(selectedPlayerId_, selectedPlayer_.nickname().c_str());
    }
    closePopup();
}
