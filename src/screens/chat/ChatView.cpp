/*
 * Runs the chat window, whose tabs are filtered views of the lines in the chat model, with an
 * input box to send new ones. load() builds the layout, and openFunc() then registers for chat
 * events and creates the input box, without which loadDetails() does nothing. Changes of tab,
 * partner, clan or connection lead to loadDetails(), which picks, sorts and trims the lines and
 * gives each a row. A sent line shows as a pending row under its request number until
 * reloadMessageByReqNum() confirms it or a refusal marks it. Rows are shared beyond one window, so
 * each window claims the ones it shows and lets go of them when destroyed.
 */
#include "screens/chat/ChatView.h"

#include <algorithm>
#include <array>
#include <set>

#include "guild_command.pb.h"

#include "engine/control/Button.h"
#include "engine/render/NineSlice.h"
#include "engine/render/Sprite.h"
#include "engine/text/Label.h"
#include "logic/analytics/UpsightEvent.h"
#include "logic/content/ContentManager.h"
#include "logic/core/FormatText.h"
#include "logic/core/Logger.h"
#include "logic/core/Markup.h"
#include "logic/model/Client.h"
#include "logic/model/clan/MyGuild.h"
#include "logic/model/notice/PopupMessageCenter.h"
#include "logic/platform/Settings.h"
#include "logic/rules/LocString.h"
#include "screens/chat/ChatViewTable.h"
#include "screens/chat/ChatViewTableCell.h"
#include "ui/layout/LayoutHelper.h"
#include "ui/widget/Fonts.h"
#include "ui/widget/Metrics.h"
#include "ui/widget/alert/AlertBoxView.h"
#include "ui/widget/stubEditBoxDelegate.h"
#include "ui/widget/window/ModalView.h"

namespace {

constexpr int kPriority = kFirstTouchPriority + 89;

constexpr TextId kHeaderText{40159477};
constexpr TextId kPlaceholderText{837358};
constexpr TextId kOfflineText{838399};
constexpr TextId kBadWordText{31020993};
constexpr TextId kCapsTitle{1694298};
constexpr TextId kCapsText{40514577};
constexpr TextId kClanTitle{833081};
constexpr TextId kOkText{40175125};
constexpr TextId kHelpSentText{42094730};

// Ties a tab number to the recipient type its lines are sent with and to the text id of its title.
// The world tab has title 0, and no button here reads it.
struct Tab {
    int tab;
    cd::RecipientType type;
    int64_t title;
};

constexpr std::array kTabs{
    Tab{ChatView::kOtherLanguagesTab, cd::OTHER, 42209322},
    Tab{ChatView::kClanTab, cd::GUILD, 833081},
    Tab{ChatView::kWorldTab, cd::WORLD, 0},
    Tab{ChatView::kEventsTab, cd::EVENTS, 42045069},
    Tab{ChatView::kRussianTab, cd::RUS, 42209312},
    Tab{ChatView::kEnglishTab, cd::ENG, 42209317},
    Tab{ChatView::kUkrainianTab, cd::UA, 41178465},
    Tab{ChatView::kPrivateTab, cd::PRIVATE, 41178602},
};

// Null for a tab that is not in the table. The layout code uses the result without a test because
// it asks just for tabs listed above.
const Tab* findTab(int tab) {
    const auto found = std::find_if(kTabs.begin(), kTabs.end(), [&](const Tab& t) { return t.tab == tab; });
    return found == kTabs.end() ? nullptr : &*found;
}

constexpr uint32_t kStaffStatus = 0x109;

constexpr engine::Color kSelectedTitle{255, 255, 255};
constexpr engine::Color kTitle{208, 189, 134};
constexpr engine::Color kInputColor{208, 189, 134};
constexpr engine::Color kHelpSentColor{255, 255, 255};

struct ArmyHelpReply {
    cm::ErrorCodes code;
    TextId text;
};
constexpr std::array kArmyHelpReplies{
    ArmyHelpReply{cm::GUILD_NOT_SAME, 42095383},
    ArmyHelpReply{cm::GUILD_SEND_BUFF_OVER, 42095376},
    ArmyHelpReply{cm::GUILD_ALREADY_SEND_BUFF, 42095379},
};

struct RefusalText {
    cm::ErrorCodes code;
    TextId text;
};
constexpr std::array kRefusals{
    RefusalText{cm::INCORRECTNICK, 837361},
    RefusalText{cm::BLOCKED, 837364},
    RefusalText{cm::AUTHERROR, 837367},
};

constexpr int kSmileColumns = 7;
constexpr int kSmileRows = 6;
constexpr float kSmileCell = 40;
/// What a tab leaves free on both sides of its title, together.
constexpr float kTabTitleMargin = 16;

ChatModel& chatModel() {
    return *Client::sharedInstance()->getChatModel();
}

// Strips spaces at both ends and nothing else, so tabs and line breaks stay. For "  hi " the first
// index is 2 and the last is 3, which leaves "hi"; a text of spaces alone becomes empty.
std::string trimSpaces(const std::string& text) {
    const size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// System lines are told by an id of -10 or lower. They belong to no partner, so loadDetails() lets
// them through whichever partner is chosen.
bool isSystemMessage(const cd::ChatMessage& message) {
    return message.id() <= -10;
}

/// The longest name of a player whom the chat knows, from the lines it holds and the private partners, with which a
/// line starts before a space; empty where the whole line is such a name or none starts it.
std::string knownNameStarting(const std::string& line) {
    // A copy, so the names added below do not get into the chat model's own set.
    std::set<std::string> names = chatModel().getPrivateUserNameSet();
    const auto addNamesOf = [&](const cd::ChatMessage& message) {
        for (const std::string* name : {&message.sender_().nickname(), &message.recipient_().nickname()}) {
            if (!name->empty()) {
                names.insert(*name);
            }
        }
    };
    for (const auto& [id, message] : chatModel().getMessages()) {
        addNamesOf(message);
    }
    for (const auto& [requestNumber, message] : chatModel().getPendingMessages()) {
        addNamesOf(message);
    }
    // Without this, a line that is just the name "Ann Lee" would be split into a player "Ann" and
    // the text "Lee" when both names are known.
    if (names.contains(line)) {
        return {};
    }
    std::string found;
    for (const std::string& name : names) {
        // The longest match wins: with "Ann" and "Ann Lee" known, "Ann Lee hi" gives "Ann Lee".
        // The space after the name keeps "Ann" from matching "Anna hi".
        if (name.size() > found.size() && line.size() > name.size() && line.starts_with(name) &&
            line[name.size()] == ' ') {
            found = name;
        }
    }
    return found;
}

}  // namespace

ChatView* ChatView::load() {
    ChatView* view = loadLayout<ChatView>("ChatView");
    if (!view) {
        return nullptr;
    }
    // Set before openFunc(), which may already load the lines of the current tab. The tab does not
    // count as opened yet, because switched_ is set by the first onSectionButtonPress().
    view->currentTab_ = kOtherLanguagesTab;
    view->openFunc();
    return view;
}

// Opens the window with a text already in the input box. Without a tab it takes the one for the
// player's language. Returns null if the layout does not load.
ChatView* ChatView::openWith(const std::string& text, int tab) {
    ChatView* view = load();
    if (view) {
        view->setText(text);
        view->switchTab(convertChatTab(tab != kNoTab ? tab : kLanguageTab));
    }
    return view;
}

// Resolves the placeholder kLanguageTab to a real tab by the language setting and passes other
// tabs through unchanged. A setting such as "de", which has no tab of its own, gives the tab for
// other languages.
int ChatView::convertChatTab(int tab) {
    if (tab != kLanguageTab) {
        return tab;
    }
    const std::string& language = Settings::sharedInstance()->getLanguage();
    if (language == "ru") {
        return kRussianTab;
    }
    if (language == "en") {
        return kEnglishTab;
    }
    return language == "uk" ? kUkrainianTab : kOtherLanguagesTab;
}

int ChatView::tabOfRecipientType(cd::RecipientType type) {
    for (const Tab& tab : kTabs) {
        if (tab.type == type) {
            return tab.tab;
        }
    }
    return kNoTab;
}

void ChatView::bind(engine::Binder& layout) {
    layout.member("textureWindow", textureWindow_);
    layout.member("localButton", localButton_);
    layout.member("clanButton", clanButton_);
    layout.member("eventButton", eventButton_);
    layout.member("localEngButton", localEngButton_);
    layout.member("localOtherButton", localOtherButton_);
    layout.member("privateLayer", privateLayer_);
    layout.member("privateChatButton", privateChatButton_);
    layout.member("privateChatSwitcher", privateChatSwitcher_);
    layout.member("tableLayer", tableLayer_);
    layout.member("inputLayer", inputLayer_);
    layout.member("sendButton", sendButton_);
    layout.member("bannerLayer", bannerLayer_);
    layout.member("labelBanner", labelBanner_);
    layout.member("labelEventsEmpty", labelEventsEmpty_);
    layout.member("privateButton", privateButton_);
    layout.member("buttonSmile", buttonSmile_);
    layout.member("nodeSmile", nodeSmile_);
    layout.member("spriteSmileBack", spriteSmileBack_);
    layout.member("smileSprite", smileSprite_);
    layout.selector("onSendButtonPress", &ChatView::onSendButtonPress);
    layout.selector("onPrivateButtonPress", &ChatView::onPrivateButtonPress);
    layout.selector("onButtonSmilePress", &ChatView::onButtonSmilePress);
    layout.selector("onSectionButtonPress", &ChatView::onSectionButtonPress);
}

void ChatView::onLayoutLoaded() {
    chatModel().addListener(this);
    setMessageFilter(true);
    Router::sharedInstance()->addListener(this);
    setSelector(proto::GuildSendArmyHelp, &ChatView::onGuildSendArmyHelp);

    assignTextureWindow(textureWindow_);
    textureWindow_->setTextHeader(locString(kHeaderText));
    // The list size and the tab measures are taken once from the untouched layout, because
    // placeTable() and layOutTabs() change these nodes later and work from the saved values.
    tableSize_ = tableLayer_->contentSize();
    tabsLeft_ = localButton_->boundingBox().minX();
    tabsRight_ = tableLayer_->boundingBox().maxX();
    // The frame's close button stands over the end of the row.
    if (const auto* close = findNamed<engine::Button>(*textureWindow_, "closeButton"); close && close->isVisible()) {
        tabsRight_ = std::min(tabsRight_, toLocal(close->worldBoundingBox().origin).x);
    }
    tabWidth_ = localButton_->boundingBox().size.width;
    tabGap_ = clanButton_->boundingBox().minX() - localButton_->boundingBox().maxX();

    const cm::ShortUserData& own = Client::sharedInstance()->getUser().sud_();
    // Any one bit of the mask is enough. Such a player gets three language tabs with fixed tags;
    // the others get one, whose tag and title follow their language.
    if ((own.status() & kStaffStatus) != 0) {
        localButton_->setTag(kRussianTab);
        localEngButton_->setTag(kEnglishTab);
        localOtherButton_->setTag(kOtherLanguagesTab);
        localTitleText_ = findTab(kRussianTab)->title;
        localEngButton_->setTitle(locString(TextId{findTab(kEnglishTab)->title}));
        localOtherButton_->setTitle(locString(TextId{findTab(kOtherLanguagesTab)->title}));
    } else {
        localEngButton_->setVisible(false);
        localOtherButton_->setVisible(false);
        const int local = convertChatTab(kLanguageTab);
        localButton_->setTag(local);
        localTitleText_ = findTab(local)->title;
    }
    clanButton_->setTag(kClanTab);
    clanButton_->setVisible(!Client::sharedInstance()->getMyGuild()->isEmpty());
    eventButton_->setTag(kEventsTab);
    eventButton_->setTitle(locString(TextId{findTab(kEventsTab)->title}));
    privateChatButton_->setTag(kPrivateTab);
    privateChatButton_->setTitle(locString(TextId{findTab(kPrivateTab)->title}));
    for (engine::Button* button : {localButton_.get(), clanButton_.get(), eventButton_.get(), localEngButton_.get(),
                                   localOtherButton_.get(), privateChatButton_.get()}) {
        button->setTouchPriority(kPriority);
        // Unselected on purpose: selecting the private button would refresh the partner list, and
        // partners_ is not created until further down.
        changeStateButton(button, false);
    }
    for (engine::Button* button : {sendButton_.get(), privateButton_.get(), buttonSmile_.get()}) {
        button->setTouchPriority(kPriority);
    }
    bannerLayer_->setVisible(false);
    labelBanner_->setText(locString(kOfflineText));
    nodeSmile_->setVisible(false);
    // Needs the local button's tag and localTitleText_, so it follows the choice of language tabs.
    updateTitleButton();

    // One data object is shared by the drop-down and its controller. loadDetails() reads the
    // chosen partner from it, so it must exist before openFunc() runs.
    partners_ = std::make_shared<DropDownMenuData>();
    partnerController_ = std::make_shared<ChatSwitcherController>(partners_);
    partnerController_->switched.connect(this, &ChatView::privateChatSwitch);
    privateChatSwitcher_->setViewController(partnerController_);
    privateChatSwitcher_->setViewData(partners_);
    privateChatSwitcher_->setVisible(false);
    updatePrivateChatSwitcherItemVectorData();
    layOutTabs();
}

ChatView::~ChatView() {
    // Rows outlive the window in the shared array.
    for (const auto& cell : ChatViewTable::getCellArray()) {
        // A newer window may have claimed the row in showRow() since then; its delegate must stay.
        if (cell->getCvDelegate() == this) {
            cell->setCvDelegate(nullptr);
        }
    }
    // The null tests here and below also cover a window whose layout or opening never finished,
    // and a client that is already gone.
    if (partnerController_) {
        partnerController_->switched.disconnectAll(this);
    }
    Router* router = Router::sharedInstance();
    router->removeListener(this);
    router->removeChatListener(this);
    if (ChatServerMonitor* monitor = router->getChatServerMonitor()) {
        monitor->removeListner(this);
    }
    if (Client* client = Client::sharedInstance(); client && client->getChatModel()) {
        client->getChatModel()->removeListener(this);
    }
    if (Client* client = Client::sharedInstance(); client && client->getMyGuild()) {
        client->getMyGuild()->removeListener(this);
    }
    if (editBoxProxy_) {
        editBoxProxy_->safeDelete();
    }
    closeSmileys();
}

void ChatView::openFunc() {
    // The lines of an account that was played before this one in the same run are not for this player.
    ChatViewTable::keepRowsOfAccount(chatModel().accountsForgotten());
    Router* router = Router::sharedInstance();
    router->addChatListener(this);
    router->getChatServer()->setUserId(Client::sharedInstance()->getUser().id());
    // Listening starts before the monitor is activated, so that a state change during activation
    // is not missed.
    router->getChatServerMonitor()->addListner(this);
    router->getChatServerMonitor()->activate(router->getChatServer());

    MyGuild& clan = *Client::sharedInstance()->getMyGuild();
    // Writing needs a clan and a role in it. The clan tab itself shows under a different test,
    // isEmpty(), so it can be open for reading while its input is disabled.
    mayWriteToClan_ = clan.HasGuild() && clan.getRole() != pb::guild::NOTINGUILD;
    clan.addListener(this);

    const engine::Size holder = inputLayer_->contentSize();
    editBox_ = engine::create<engine::EditBox>(engine::Size{holder.width, holder.height - scaled(2)},
                                               ContentManager::current().scale9Sprite("transparent_button.png"));
    editBox_->setFont(fonts::kTyped, fonts::kTypedSize);
    editBox_->setAnchor({0, 0});
    editBox_->setPosition({0, 0});
    editBox_->setFontColor(kInputColor);
    editBox_->setPlaceholderColor(kInputColor);
    editBox_->setPlaceholder(locString(kOfflineText));
    editBox_->setReturnKind(engine::EditBox::ReturnKind::Send);
    editBox_->setTouchPriority(kPriority);
    editBox_->setKeepsFocusOnReturn(true);
    editBox_->setMaxLength(kMaxLength);
    inputLayer_->addChild(editBox_);
    editBoxProxy_ = stubEditBoxDelegate::createTS(this, editBox_);
    // Comes last, because loadDetails() returns at once while there is no input box.
    updateConnected();
}

void ChatView::onChatServerStateChange(const char*) {
    updateConnected();
}

/// The clan tab follows the player's clan while the window is open: one who is no longer in a clan leaves its tab.
void ChatView::onMyGuildChange() {
    const MyGuild& clan = *Client::sharedInstance()->getMyGuild();
    mayWriteToClan_ = clan.HasGuild() && clan.getRole() != pb::guild::NOTINGUILD;
    if (currentTab_ == kClanTab && clan.isEmpty()) {
        // Hides the clan button and closes its gap before the language tab opens.
        updateTitleButton();
        switchTab(convertChatTab(kLanguageTab));
        return;
    }
    loadDetails(false);
}

void ChatView::updateConnected() {
    // The input works while the chat is logged in; a drop disables it until the next login.
    const bool online = Router::sharedInstance()->getChatServer()->getState() == ChatServer::ONLINE;
    // Repeated reports of the same state do not reload the list.
    if (online == connected_ && editBox_) {
        return;
    }
    connected_ = online;
    loadDetails(false);
}

// Finds a tab's button among those that show. Hidden ones are skipped, since a player without the
// extra language tabs still has those buttons in the layout.
engine::Button* ChatView::getButtonByTag(int tab) const {
    for (engine::Button* button : {localButton_.get(), clanButton_.get(), eventButton_.get(), localEngButton_.get(),
                                   localOtherButton_.get(), privateChatButton_.get()}) {
        if (button->isVisible() && button->tag() == tab) {
            return button;
        }
    }
    // The private tab has its button once there is a partner.
    return tab == kPrivateTab ? privateChatButton_.get() : nullptr;
}

void ChatView::switchTab(int tab) {
    if (engine::Button* button = getButtonByTag(tab)) {
        onSectionButtonPress(button);
    }
}

void ChatView::onSectionButtonPress(engine::Node* sender) {
    // A second press on the open tab does nothing. The first press must go through even on the tab
    // that load() preset, or that tab would never be marked as selected and filled; switched_
    // tells the two apart.
    if (sender->tag() == currentTab_ && switched_) {
        return;
    }
    switched_ = true;
    if (engine::Button* current = getButtonByTag(currentTab_)) {
        // The old tab is released before the new one is selected. Leaving the private tab this way
        // hides the partner choice and gives the list its full height again.
        changeStateButton(current, false);
    }
    changeStateButton(dynamic_cast<engine::Button*>(sender), true);
    currentTab_ = sender->tag();
    updateInputElementsVisibility();
    closeSmileys();
    // Must follow the change of currentTab_ and the selection above, which for the private tab
    // also picks the partner whose lines are loaded.
    loadDetails(true);
}

// Gives a tab button its selected or plain look; null is accepted and ignored. For the private
// button it also shows or hides the partner choice, resizes the list and, on selection, refreshes
// the partners.
void ChatView::changeStateButton(engine::Button* button, bool selected) {
    if (!button) {
        return;
    }
    if (button == privateChatButton_) {
        privateChatSwitcher_->setVisible(selected);
        placeTable(selected);
        if (selected) {
            refreshPrivateChatSwitcherData();
        }
    }
    const char* picture = selected ? "button_texture_blue_over.png" : "button_texture_blue_normal.png";
    if (engine::SpriteFrame* frame = ContentManager::current().spriteFrameInternal(picture)) {
        button->setBackgroundFrame(frame);
    }
    button->setZoomOnPress(!selected);
    button->setTitleColor(selected ? kSelectedTitle : kTitle);
}

/// The partner choice stands above the private rows, which begin below it; every other tab has the whole list.
void ChatView::placeTable(bool belowPartners) {
    engine::Size size = tableSize_;
    if (belowPartners) {
        // With the list's bottom at 20 and the partner layer's bottom at 260, the list gets a
        // height of 240. The minimum keeps it from growing past its layout size.
        size.height = std::min(size.height, privateLayer_->boundingBox().minY() - tableLayer_->boundingBox().minY());
    }
    tableLayer_->setViewSize(size);
}

void ChatView::updateInputElementsVisibility() {
    const bool input = currentTab_ != kEventsTab;
    // The casts give the entries one common type, which the braced list needs.
    for (engine::Node* node :
         {static_cast<engine::Node*>(inputLayer_.get()), static_cast<engine::Node*>(sendButton_),
          static_cast<engine::Node*>(buttonSmile_), static_cast<engine::Node*>(privateButton_), smileSprite_.get()}) {
        node->setVisible(input);
    }
}

// Orders the newest line first and, at equal times, the higher id first. Equal lines compare false
// both ways, as std::sort requires.
bool ChatView::msgsort(const cd::ChatMessage& a, const cd::ChatMessage& b) {
    if (a.posttimems() != b.posttimems()) {
        return a.posttimems() > b.posttimems();
    }
    return a.id() > b.id();
}

void ChatView::recievedNewMessages() {
    // The table view is made by updateTable(), which runs just on a rebuild, so the first lines to
    // arrive must ask for one.
    if (!tableLayer_->getTableView()) {
        loadDetails(true);
    }
    loadDetails(false);
}

// Brings the rows and the input in line with the current tab, partner and connection. Rows are
// added or claimed in either mode; rebuild additionally runs the list's updateTable().
void ChatView::loadDetails(bool rebuild) {
    if (!editBox_) {
        return;
    }
    // messageFilter() below is given a message but no tab, so the list has to be told the tab
    // first.
    tableLayer_->setCurrentTab(currentTab_);
    chatModel().setCurrentTab(currentTab_);

    const std::string partner = partners_->selectedItem;
    // Decides whether a line belongs in the open tab. In the private tab it must also involve the
    // chosen partner, as sender or as recipient; the recipient id is compared too because
    // prepareMessage() puts the name there for the player's own lines.
    const auto passes = [&](const cd::ChatMessage& message) {
        if (!tableLayer_->messageFilter(message)) {
            return false;
        }
        if (currentTab_ != kPrivateTab || isSystemMessage(message)) {
            return true;
        }
        return message.sender_().nickname() == partner || message.recipient_().nickname() == partner ||
               message.recipientid() == partner;
    };
    std::vector<cd::ChatMessage> collected;
    if (currentTab_ == kEventsTab) {
        // Events come from a list of their own and skip the filter.
        collected = chatModel().getEventsList();
    } else {
        for (const auto& [id, message] : chatModel().getMessages()) {
            if (passes(message)) {
                collected.push_back(message);
            }
        }
    }
    // Newest first, then the newest few oldest first.
    std::sort(collected.begin(), collected.end(), &ChatView::msgsort);
    // With a limit of 3, lines sent at times 1 to 5 are sorted to 5, 4, 3, 2, 1, cut to 5, 4, 3
    // and turned round to 3, 4, 5. Cutting before the sort could drop the newest ones.
    if (collected.size() > kShownMessages) {
        collected.resize(kShownMessages);
    }
    std::reverse(collected.begin(), collected.end());

    // The clan tab needs the right to write there as well as a connection; for the other tabs the
    // connection is enough.
    const bool mayWrite = connected_ && (currentTab_ != kClanTab || mayWriteToClan_);
    editBox_->setEnabled(mayWrite);
    sendButton_->setEnabled(mayWrite);
    editBox_->setPlaceholder(locString(connected_ ? kPlaceholderText : kOfflineText));
    bannerLayer_->setVisible(!connected_);
    if (labelEventsEmpty_) {
        labelEventsEmpty_->setVisible(currentTab_ == kEventsTab && collected.empty());
    }

    for (const cd::ChatMessage& message : collected) {
        showRow(message, 0);
    }
    // Pending lines come after the confirmed ones, so new rows for them are added last. They carry
    // their request number, by which the server's answer finds the row.
    for (const auto& [requestNumber, message] : chatModel().getPendingMessages()) {
        if (passes(message)) {
            showRow(message, requestNumber);
        }
    }
    if (rebuild) {
        tableLayer_->updateTable();
    }
    updateTitleButton();
}

// Finds the line's row or makes one. Request numbers above 0 look for a pending row, and 0 looks
// by message id. A row that is found keeps its content, so repeated loads do not make duplicates.
void ChatView::showRow(const cd::ChatMessage& message, int requestNumber) {
    ChatViewTableCell* cell =
        requestNumber > 0 ? tableLayer_->getCellByReqNum(requestNumber) : tableLayer_->getCellById(message.id());
    if (!cell) {
        cell = ChatViewTableCell::LOAD();
        cell->setReqNum(requestNumber);
        cell->setMessage(message, currentTab_);
        tableLayer_->addCell(cell);
    }
    // Done for found rows too, as they may come from an earlier window that has let go of them.
    cell->setCvDelegate(this);
}

void ChatView::updateTitleButton() {
    // The clan is asked for at login, and may come after the window.
    if (const bool clan = !Client::sharedInstance()->getMyGuild()->isEmpty(); clan != clanButton_->isVisible()) {
        clanButton_->setVisible(clan);
        layOutTabs();
    }
    ChatModel& model = chatModel();
    // Being on the local tab counts as having read both its own and the private lines, since its
    // title shows the sum: 2 private and 3 local lines give "(5)".
    if (currentTab_ == localButton_->tag()) {
        model.resetPrivateCounter();
        model.resetLocalCounter();
    } else if (currentTab_ == kClanTab) {
        model.resetClanCounter();
    }
    localButton_->setTitle(tabTitle(TextId{localTitleText_}, model.getPrivateCounter() + model.getLocalCounter()));
    clanButton_->setTitle(tabTitle(kClanTitle, model.getClanCounter()));
}

// Adds the count in brackets, as in "Clan(4)"; at zero the title stays bare.
std::string ChatView::tabTitle(TextId text, int count) const {
    std::string title = locString(text);
    if (count > 0) {
        title += "(" + std::to_string(count) + ")";
    }
    return title;
}

void ChatView::setText(const std::string& text) {
    if (editBox_) {
        editBox_->setText(text);
    }
}

// Starts a line to a player, "@Ann:" for private or "#Ann:" for one addressed in the open tab.
// prepareMessage() takes this same form apart again.
void ChatView::setReNick(const std::string& nick, bool isPrivate) {
    editBox_->setText(formatText("%s%s:", isPrivate ? "@" : "#", nick));
    editBox_->beginEditing();
}

// Turns the typed text into a message and sends it. "@Ann: hi" becomes a private "hi" to Ann,
// while "#Ann: hi" goes to the open tab's audience with Ann as recipient. A text without a mark
// goes to the tab, or in the private tab to the chosen partner.
void ChatView::prepareMessage() {
    if (currentTab_ == kEventsTab) {
        return;
    }
    std::string text = trimSpaces(editBox_->text());
    bool isPrivate = currentTab_ == kPrivateTab;
    std::string target;
    if (!text.empty() && (text[0] == '@' || text[0] == '#')) {
        const bool at = text[0] == '@';
        // In the private tab a line stays private even when it starts with "#".
        isPrivate = isPrivate || at;
        const size_t colon = text.find(':');
        if (colon != std::string::npos) {
            // Cuts at the first colon, so later colons remain part of the text.
            target = text.substr(1, colon - 1);
            text = text.substr(colon + 1);
        } else if (at) {
            target = text.substr(1);
            // Mends a line to a known player without a colon, which went whole as the name and so to nobody.
            if (const std::string name = knownNameStarting(target); !name.empty()) {
                text = target.substr(name.size());
                target = name;
            }
        }
    }
    text = trimSpaces(text);
    // A lone "@Ann:" ends here as well, since nothing is left after the name.
    if (text.empty()) {
        finishSend();
        editBox_->setText({});
        return;
    }
    const bool clan = currentTab_ == kClanTab;
    // Clan lines are not held back by either filter. A bad word clears the box and leaves a system
    // line in the chat; too many capitals bring up an alert and keep the text, so the player can
    // edit it.
    if (filter_.checkString(text) && !clan) {
        editBox_->setText({});
        chatModel().addSystemMessage(locString(kBadWordText));
        return;
    }
    if (filter_.checkCaps(text) && !clan) {
        AlertBoxView::showAlert(AlertBox::PIC_ALERT_04, locString(kCapsTitle), locString(kCapsText));
        return;
    }

    const go::User& user = Client::sharedInstance()->getUser();
    cd::ChatMessage message;
    // The new line carries id 0; until it is confirmed, its row is found by request number.
    message.set_id(0);
    message.set_message(text);
    message.set_recipientid({});
    message.set_posttimems(ProcessCenter::now());
    if (const Tab* tab = findTab(currentTab_)) {
        message.set_recipienttype(tab->type);
    }
    if (isPrivate) {
        // Overrides the type taken from the tab, so "@" makes a line private wherever it is typed.
        message.set_recipienttype(cd::PRIVATE);
        if (target.empty()) {
            target = partners_->selectedItem;
        }
    }
    message.set_senderid(user.id());
    message.mutable_sender_()->set_id(user.id());
    message.mutable_sender_()->set_nickname(user.nickname());
    if (!target.empty()) {
        // Just the name is known here, so it stands in the recipient id as well, and the
        // recipient's numeric id is 0.
        message.set_recipientid(target);
        message.mutable_recipient_()->set_id(0);
        message.mutable_recipient_()->set_nickname(target);
    }
    sendMessage(std::move(message));
    editBox_->setText({});
}

void ChatView::sendMessage(cd::ChatMessage message) {
    cd::NewMessage_in request;
    *request.mutable_message() = message;
    auto envelope = ChatServer::rttiMsg::of(cd::NewMessage, std::move(request));
    Router::sharedInstance()->sendMessage(envelope);
    // The number is read from the envelope after sending. The pending line is stored under it
    // before loadDetails() runs, so that the row appears at once.
    chatModel().addPendingMessage(static_cast<int>(envelope.requestNumber), message);
    loadDetails(false);
    finishSend();
    // A private line sent from another tab opens the private tab on that partner, where the line
    // can be seen.
    if (currentTab_ != kPrivateTab && message.recipienttype() == cd::PRIVATE) {
        switchToPrivate(message.recipient_().nickname());
    }
}

// Reports the player's first chat message and saves that it was done, so later calls do nothing.
void ChatView::finishSend() {
    Client* client = Client::sharedInstance();
    if (!client->getfirstChat()) {
        UpsightEvent::createMilestonesChatMsgSend(true);
        client->setfirstChat(true);
        client->saveUserInfo(false);
    }
}

void ChatView::onMessageRecieved(long requestNumber, const ChatServer::rttiMsg& envelope) {
    if (const auto* login = envelope.as<cd::Login_out>()) {
        if (login->code() == cm::OK) {
            updateConnected();
        }
    } else if (const auto* reply = envelope.as<cd::NewMessage_out>(); reply && requestNumber > 0) {
        // An accepted line needs nothing here, as reloadMessageByReqNum() confirms its row. A
        // refused one keeps its row and gets the reason, or an empty text for a code not in the
        // table.
        if (reply->code() != cm::OK) {
            if (ChatViewTableCell* cell = tableLayer_->getCellByReqNum(static_cast<int>(requestNumber))) {
                const auto refusal = std::find_if(kRefusals.begin(), kRefusals.end(),
                                                  [&](const RefusalText& r) { return r.code == reply->code(); });
                cell->setErrorDescription(refusal == kRefusals.end() ? std::string() : locString(refusal->text));
                // The refusal's line makes the row taller.
                tableLayer_->reloadRows();
            }
            loadDetails(false);
        }
    }
    // Runs after each message, since one from a new player can add a partner and make the private
    // tab appear.
    updatePrivateChatSwitcherItemVectorData();
}

// Turns a pending row into the confirmed message. The caller must do this while the model still
// holds the request number as pending; otherwise the call does nothing.
void ChatView::reloadMessageByReqNum(int requestNumber, cd::ChatMessage message) {
    // Whatever tab is open, or the pending row would stay beside the confirmed one and wait for ever.
    if (!chatModel().getPendingMessages().contains(requestNumber)) {
        return;
    }
    if (ChatViewTableCell* cell = tableLayer_->getCellByReqNum(requestNumber)) {
        // From here on showRow() finds this row by its message id, and no second row is made for
        // the line.
        cell->setReqNum(0);
        // A line that does not belong in the open tab is given the tab of its own recipient type
        // instead.
        cell->setMessage(
            message, tableLayer_->messageFilter(message) ? currentTab_ : tabOfRecipientType(message.recipienttype()));
        tableLayer_->reloadRows();
    }
}

// Switches a marked line between private and public: "@Ann: hi" becomes "#Ann: hi" and back again.
// Other text stays as it is, apart from spaces trimmed at its ends.
void ChatView::onPrivateButtonPress() {
    std::string text = trimSpaces(editBox_->text());
    if (!text.empty() && text[0] == '@') {
        text[0] = '#';
    } else if (!text.empty() && text[0] == '#') {
        text[0] = '@';
    } else if (text.empty() && editBox_->isEnabled()) {
        // An empty box takes the private mark and the keyboard, so that the press starts a private line.
        text = "@";
        editBox_->beginEditing();
    }
    editBox_->setText(text);
}

// Opens the smiley panel, or closes it when it is open. The modal's out callback leads back here,
// finds the panel visible and so closes it.
void ChatView::onButtonSmilePress() {
    if (nodeSmile_->isVisible()) {
        closeSmileys();
        return;
    }
    // Built on first use and then kept; later openings just show it.
    if (!smileysBuilt_) {
        buildSmileys();
    }
    nodeSmile_->setVisible(true);
    if (smileModal_) {
        smileModal_->resume();
    }
    smileModal_ = GraphicUtils::ModalView::create(spriteSmileBack_, kPriority + 1);
    smileModal_->setOnOut({this, &ChatView::onButtonSmilePress});
}

// Also runs from the destructor, where the layout may never have loaded, hence the tests for null.
void ChatView::closeSmileys() {
    if (nodeSmile_) {
        nodeSmile_->setVisible(false);
    }
    if (smileModal_) {
        smileModal_->resume();
        smileModal_ = nullptr;
    }
}

void ChatView::buildSmileys() {
    smileysBuilt_ = true;
    const float cell = scaled(kSmileCell);
    // Moves the panel relative to where it stands, so a second run would shift it again and double
    // the buttons; smileysBuilt_ prevents that.
    spriteSmileBack_->setPosition({spriteSmileBack_->position().x - scaled(31), spriteSmileBack_->position().y});
    spriteSmileBack_->setContentSize({kSmileColumns * cell, kSmileRows * cell + scaled(5)});
    const engine::Rect back = spriteSmileBack_->boundingBox();
    const auto& order = StringUtils::getSmiliesOrder();
    const auto& pictures = StringUtils::getSmiliesMap();
    for (size_t n = 0; n < order.size(); ++n) {
        const auto picture = pictures.find(order[n]);
        // A smiley without a picture is left out and its place in the grid stays empty, because n
        // keeps counting.
        if (picture == pictures.end()) {
            continue;
        }
        auto* button = engine::create<engine::Button>(ContentManager::current().scale9Sprite("transparent_button.png"));
        engine::Sprite* sprite = ContentManager::current().sprite(picture->second + ".png");
        sprite->setScale(2);
        const engine::Size size{sprite->contentSize().width * 2, sprite->contentSize().height * 2};
        button->setPreferredSize(size);
        sprite->setPosition({size.width / 2, size.height / 2});
        button->addChild(sprite);
        // The tag is the index in the smiley order, by which onButtonChooseSmilePress() finds the
        // text to insert.
        button->setTag(static_cast<int>(n));
        button->setIgnoresAnchor(false);
        button->setAnchor({0.5f, 0.5f});
        button->setZoomOnPress(false);
        button->setTouchPriority(kPriority);
        button->addHandler(this, &ChatView::onButtonChooseSmilePress);
        // Fills the grid from the top left, 7 to a row. Smiley 9 gets column 2 and row 1, so its
        // centre lies 2.5 cells from the left and 1.5 cells below the top.
        const auto column = static_cast<float>(n % kSmileColumns);
        const auto row = static_cast<float>(n / kSmileColumns);
        button->setPosition({back.origin.x + column * cell + cell / 2,
                             back.origin.y + scaled(5) + kSmileRows * cell - (row * cell + cell / 2)});
        nodeSmile_->addChild(button);
    }
}

void ChatView::onButtonChooseSmilePress(engine::Node* sender) {
    const auto& order = StringUtils::getSmiliesOrder();
    if (sender->tag() >= 0 && static_cast<size_t>(sender->tag()) < order.size()) {
        // The smiley goes to the end of the text, and the panel closes after each choice.
        editBox_->setText(editBox_->text() + order[static_cast<size_t>(sender->tag())]);
    }
    closeSmileys();
}

// Fills the drop-down with at most kShownPartners names from the model. The private button shows
// while there is at least one, so the tabs are laid out again afterwards.
void ChatView::updatePrivateChatSwitcherItemVectorData() {
    partners_->valueVector.clear();
    for (const std::string& name : chatModel().getPrivateUserNameSet()) {
        if (partners_->valueVector.size() == kShownPartners) {
            break;
        }
        partners_->valueVector.push_back(name);
    }
    partners_->valueVectorChangedSignal.emit();
    privateChatButton_->setVisible(!partners_->valueVector.empty());
    layOutTabs();
}

/// The tabs that show stand side by side, the languages first, without a gap where one is hidden; when they are too
/// many for their width, they share the row and their titles shrink to fit.
void ChatView::layOutTabs() {
    std::vector<engine::Button*> shown;
    for (engine::Button* button : {localButton_.get(), localEngButton_.get(), localOtherButton_.get(),
                                   clanButton_.get(), eventButton_.get(), privateChatButton_.get()}) {
        if (button->isVisible()) {
            shown.push_back(button);
        }
    }
    if (shown.empty()) {
        return;
    }
    const auto count = static_cast<float>(shown.size());
    // With a tab width of 100, a gap of 10 and a row from 0 to 530, four tabs could have 125 each
    // and keep 100, while six share (530 - 50) / 6 = 80.
    const float width = std::min(tabWidth_, (tabsRight_ - tabsLeft_ - tabGap_ * (count - 1)) / count);
    float left = tabsLeft_;
    for (engine::Button* button : shown) {
        const engine::Size size{width, button->contentSize().height};
        button->setPreferredSize(size);
        // left runs along the tabs' left edges, while a button is placed by its centre, hence the
        // half width.
        button->setPosition({left + width / 2, button->position().y});
        button->titleLabel()->setShrinkToFit({size.width - kTabTitleMargin, size.height});
        left += width + tabGap_;
    }
}

// Chooses the first partner whenever the private tab is selected, and clears the rows, which may
// belong to another tab or partner. The caller has to load the lines afterwards, as
// onSectionButtonPress() does.
void ChatView::refreshPrivateChatSwitcherData() {
    updatePrivateChatSwitcherItemVectorData();
    if (!partners_->valueVector.empty()) {
        partners_->selectedItem = partners_->valueVector.front();
        partners_->selectedItemChangedSignal.emit();
    }
    tableLayer_->clearTable();
}

// Opens the private tab on one player. The name is added first, so that the partner list and the
// tab's button exist before the switch.
void ChatView::switchToPrivate(const std::string& nick) {
    chatModel().addUserInPrivateList(nick);
    updatePrivateChatSwitcherItemVectorData();
    switchTab(kPrivateTab);
    // Must come after switchTab(), which selects the first partner in the list. If the private tab
    // was already open, switchTab() did nothing, so the rows are cleared and loaded here in either
    // case.
    partners_->selectedItem = nick;
    partners_->selectedItemChangedSignal.emit();
    tableLayer_->clearTable();
    loadDetails(true);
}

void ChatView::privateChatSwitch() {
    // Without clearing, the former partner's rows would stay among the new ones, because
    // loadDetails() adds rows and removes none.
    tableLayer_->clearTable();
    loadDetails(true);
}

void ChatView::addToBlackList(int64_t userId) {
    chatModel().addUserInBlackList(userId);
}

void ChatView::addToAbuseList(int64_t userId) {
    chatModel().addUserInAbuseList(userId);
}

void ChatView::onGuildSendArmyHelp(const GameServer::rttiMsg& envelope) {
    const auto* reply = envelope.as<proto::GuildSendArmyHelp_out>();
    if (!reply) {
        return;
    }
    LOG_WARNING("ChatView::onGuildSendArmyHelp : %s", reply->ShortDebugString().c_str());
    if (reply->code() == cm::OK) {
        Client::sharedInstance()->getPopupMessageCenter()->showPopupLocString(kHelpSentText, kHelpSentColor);
        return;
    }
    // Known refusals have a text of their own; another code shows "?" in the alert.
    const auto known = std::find_if(kArmyHelpReplies.begin(), kArmyHelpReplies.end(),
                                    [&](const ArmyHelpReply& r) { return r.code == reply->code(); });
    const std::string text = known == kArmyHelpReplies.end() ? "?" : locString(known->text);
    AlertBoxView::showAlert(AlertBox::PIC_ALERT_02, locString(kCapsTitle), text, {},
                            {AlertBox::button(locString(kOkText), AlertBox::GREEN, 0)});
}
