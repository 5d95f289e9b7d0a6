/*
 * Builds one chat row: setMessage stores the message, clears what the row drew before and picks
 * the user or system rendering by the message id. Both go through render, which writes the header,
 * splits the text into tokens, turns them into words, pictures and links, and ends in sizeRow,
 * which sets the row's height for the table. The button on the row opens a menu on the sender,
 * whose entries reach the chat window, the chat model or the server. The row can stand without a
 * window, so each use of cvDelegate_ is guarded.
 */
#include "screens/chat/ChatViewTableCell.h"

#include <ctime>
#include <deque>

#include "engine/control/Button.h"
#include "engine/input/ColorLayer.h"
#include "engine/render/Sprite.h"
#include "engine/text/Label.h"
#include "engine/text/RichText.h"
#include "logic/core/FormatText.h"
#include "logic/core/Formats.h"
#include "logic/core/Logger.h"
#include "logic/core/Markup.h"
#include "logic/model/Client.h"
#include "logic/model/chat/ChatModel.h"
#include "logic/net/Router.h"
#include "logic/rules/LocString.h"
#include "logic/rules/StaticData.h"
#include "screens/chat/ChatView.h"
#include "screens/chat/ChatViewFightLog.h"
#include "screens/chat/ChatViewUserInfo.h"
#include "screens/player/UserPopupMenuView.h"
#include "ui/layout/LayoutHelper.h"
#include "ui/widget/Metrics.h"
#include "ui/widget/text/TaggedText.h"
#include "ui/widget/text/ValueLineCreator.h"

namespace {

using StringUtils::PartToken;

constexpr TextId kAskHelpText{42094718};
constexpr TextId kSentHelpText{42095461};
constexpr TextId kGiftText{42109844};
constexpr TextId kIgnoredText{40112023};
constexpr TextId kReportedText{40112020};
constexpr TextId kAttackerKeptText{42143350};
constexpr TextId kAttackerDowngradedText{42143345};
constexpr TextId kDefenderDowngradedText{42143355};
constexpr TextId kDefenderKeptText{42143360};
constexpr TextId kPrivateText{25066};
constexpr TextId kIgnoreText{40008995};
constexpr TextId kReportText{40008992};
constexpr TextId kSilenceText{40008998};
constexpr TextId kUnsilenceText{40009037};
// One below kAbusePriority, so the open menu is served before the row button that opened it.
constexpr int kPopupPriority = kFirstTouchPriority + 78;
constexpr int kModeratorStatus = 1;

// Pairs a menu label with its handler. The seconds here only make the label, while the handler
// passes its own number to onUserSilent: the entry with 900 calls onUserSilent15Press, which sends
// 900. Change both together, or the menu will promise one time and send another.
struct Silence {
    int64_t seconds;
    void (ChatViewTableCell::*action)();
};

constexpr engine::Color kTextColor{208, 189, 134};
constexpr engine::Color kHeaderColor{134, 184, 208};
// A link's blue, light enough to read on the rows' dark wood as the other texts do.
constexpr engine::Color kFightColor{120, 178, 255};
constexpr engine::Rgba kPrivateBackground{134, 184, 208, 150};
constexpr int kAbusePriority = kFirstTouchPriority + 79;
/// An item's link is served with the row's other links, before the table's scrolling and after any window that opens
/// over the chat, its own item window among them: at the first priority it would take taps through that window and
/// open it again and again.
constexpr int kValueLinePriority = kFirstTouchPriority + 89;
// Shared by the fight links and the army help nodes that render adds, so the tag alone does not
// tell them apart.
constexpr int kFightTag = 20;
constexpr float kRowWidth = 460;
constexpr float kRowPadding = 4;
// Ids from 0 up are user messages, with 0 for one still unconfirmed; ids of -10 and below are
// system lines. The ids from -9 to -1 belong to neither, and setMessage only logs them.
constexpr int64_t kFirstSystemId = -10;

int64_t playerId() {
    return Client::sharedInstance()->getUser().id();
}

// A missing key gives an empty string, so callers can compare or print the value without checking
// for it first.
std::string valueOf(const PartToken& token, const std::string& key) {
    const auto found = token.values.find(key);
    return found == token.values.end() ? std::string() : found->second;
}

// Hours and minutes in the device's time zone: 3725000 ms become 3725 s, which reads 01:02 in UTC.
// The result is empty if the time can't be converted.
std::string postTime(int64_t ms) {
    const std::time_t seconds = ms / 1000;
    std::tm local{};
    if (!localtime_r(&seconds, &local)) {
        return {};
    }
    return formatText("%02d:%02d", local.tm_hour, local.tm_min);
}

engine::Label* label(const std::string& text, const std::string& font, engine::Color color) {
    auto* node = engine::create<engine::Label>(text, font);
    node->setColor(color);
    node->setAnchor({0, 0});
    return node;
}

/// The server's stock texts of a "message" tag, in markup.
std::string stockMessage(const PartToken& token) {
    // The result is markup and not finished text: a gift of type 5 and spec 7 puts
    // "[OT=5,spec=7,count=-1]" into the sentence, and render splits that again into an item link.
    // An unknown kind gives an empty string.
    const std::string kind = valueOf(token, "message");
    if (kind == "sendSpecialGift") {
        const std::string gift = formatText("[OT=%s,spec=%s,count=-1]", valueOf(token, "type"), valueOf(token, "spec"));
        return formatText(locString(kGiftText), gift, valueOf(token, "toNickname"));
    }
    const bool attacker = kind == "attackerDowngradeBuilding";
    if (!attacker && kind != "defenderDowngradeBuilding") {
        return {};
    }
    const std::string downgraded = valueOf(token, "downgraded");
    // Stays unset unless "downgraded" is exactly "true" or "false"; any other value, or none, ends
    // in an empty text below.
    TextId text{};
    if (downgraded == "true") {
        text = attacker ? kAttackerDowngradedText : kDefenderDowngradedText;
    } else if (downgraded == "false") {
        text = attacker ? kAttackerKeptText : kDefenderKeptText;
    }
    if (!text) {
        return {};
    }
    // A building type that isn't in the static data, or has no title, leaves the name empty; the
    // sentence is still built.
    std::string building;
    if (const auto* type =
            StaticData::find(StaticData::current().getBuildingTypes(), token.getIntByKey("buildingType"))) {
        building = type->titleid() ? locString(TextId{type->titleid()}) : std::string();
    }
    return formatText(locString(text), valueOf(token, "damage"), building, valueOf(token, "hitpoints"));
}

}  // namespace

ChatViewTableCell* ChatViewTableCell::LOAD() {
    return loadLayout<ChatViewTableCell>("ChatViewTableCell");
}

// Turns away the empty string, both kinds of slash and two dots in a row: "smile.png" passes,
// while "a/b.png" and "a..b" do not. The name comes from chat text, so render asks here before it
// looks for the picture.
bool ChatViewTableCell::isPictureName(const std::string& value) {
    return !value.empty() && value.find('/') == std::string::npos && value.find('\\') == std::string::npos &&
           value.find("..") == std::string::npos;
}

// The strings have to match the names in the layout. onLayoutLoaded already uses abuseButton_ and
// nodeFrame_, so the members must be bound by then.
void ChatViewTableCell::bind(engine::Binder& layout) {
    layout.member("labelPostTime", labelPostTime_);
    layout.member("userInfoNode", userInfoNode_);
    layout.member("waitIcon", waitIcon_);
    layout.member("errorLabel", errorLabel_);
    layout.member("abuseButton", abuseButton_);
    layout.member("messageLayer", messageLayer_);
    layout.member("topLayer", topLayer_);
    layout.member("nodeFrame", nodeFrame_);
    layout.selector("onAbuseButtonPress", &ChatViewTableCell::onAbuseButtonPress);
}

void ChatViewTableCell::onLayoutLoaded() {
    abuseButton_->setTouchPriority(kAbusePriority);
    // The frame marks the row whose menu is open: onAbuseButtonPress shows it and onUserPopupClose
    // hides it again.
    nodeFrame_->setVisible(false);
}

// May be called again on the same row, so the old nodes are taken down before render makes new
// ones. The tab is kept because the names in the header choose their badges by it.
void ChatViewTableCell::setMessage(const cd::ChatMessage& message, int tab) {
    message_ = message;
    tab_ = tab;
    // A pending row gets its confirmed message: what it showed goes first.
    if (richText_) {
        richText_->removeFromParent();
        richText_ = nullptr;
    }
    // Dropped whatever the new message is, since render makes a background only for a private one.
    if (privateBackground_) {
        privateBackground_->removeFromParent();
        privateBackground_ = nullptr;
    }
    if (message.id() >= 0) {
        renderUserMessage();
    } else if (message.id() <= kFirstSystemId) {
        renderSystemMessage();
    } else {
        LOG_ERROR("[ChatViewTableCell] setMessage error: wrong id");
    }
}

// The width is fixed, and the height is the one that sizeRow last worked out; it is 0 until
// something has been rendered.
engine::Size ChatViewTableCell::getCellSize() const {
    return {scaled(kRowWidth), height_};
}

void ChatViewTableCell::setErrorDescription(const std::string& text) {
    errorLabel_->setText(text);
    errorLabel_->setVisible(true);
    waitIcon_->setVisible(false);
    // Without a rendered text there is nothing to measure yet. The label is already visible, so
    // the sizeRow at the end of render will count it then.
    if (richText_) {
        sizeRow();
    }
}

void ChatViewTableCell::renderUserMessage() {
    labelPostTime_->setText(postTime(message_.posttimems()));
    labelPostTime_->setVisible(true);
    userInfoNode_->removeAllChildren();
    // Id 0 is a message that still waits for its confirmation; the confirmed one comes through
    // setMessage with its own id and turns the icon off.
    waitIcon_->setVisible(message_.id() == 0);
    // The game's own lines, such as the events, have no sender to write to, ignore or report.
    abuseButton_->setVisible(message_.senderid() > 0 && message_.senderid() != playerId() &&
                             message_.recipienttype() != cd::ABUSE);
    render(true, false, "Tahoma36Bold.fnt");
}

// Hides the parts that belong to a sender, since the row may have shown them before: the time, the
// wait icon, the button and the frame.
void ChatViewTableCell::renderSystemMessage() {
    waitIcon_->setVisible(false);
    nodeFrame_->setVisible(false);
    labelPostTime_->setVisible(false);
    abuseButton_->setVisible(false);
    render(false, true, "Tahoma30Bold.fnt");
}

// Fills a new rich text in reading order: the header for a user message, then the tokens of the
// text. It is laid out and measured only once everything is in it.
void ChatViewTableCell::render(bool playerMessage, bool centred, const char* font) {
    const engine::Size area = messageLayer_->contentSize();
    richText_ =
        engine::create<engine::RichText>(area.width, centred ? engine::TextAlign::Center : engine::TextAlign::Left);
    richText_->setIgnoresAnchor(false);
    // Anchored by its top left corner to the top of the message area, so more lines grow
    // downwards; sizeRow counts on this.
    richText_->setAnchor({0, 1});
    richText_->setPosition({0, area.height});

    if (playerMessage) {
        if (message_.recipienttype() == cd::PRIVATE) {
            // The tint takes its size from the time label, which is why renderUserMessage sets the
            // time before it calls render. The order of -1 puts it behind the time.
            privateBackground_ = engine::create<engine::ColorLayer>(kPrivateBackground, labelPostTime_->contentSize());
            privateBackground_->setIgnoresAnchor(false);
            privateBackground_->setAnchor({1, 0.5f});
            privateBackground_->setPosition(labelPostTime_->position());
            topLayer_->addChild(privateBackground_, -1);
        }
        const engine::Delegate<const std::string&> onNick{this, &ChatViewTableCell::onNickPress};
        const bool toSomeone = !message_.recipientid().empty();
        // Event lines go without the colon, and so without the room set aside for it.
        engine::Label* colon = message_.recipienttype() != cd::EVENTS ? label(": ", font, kTextColor) : nullptr;
        // The header stands on one line of the row: a nick too long for it is cut rather than run off the row.
        float room = area.width - (colon ? colon->contentSize().width : 0);
        if (message_.senderid() > 0) {
            ChatViewUserInfo* sender = ChatViewUserInfo::LOAD();
            sender->setFontPrefs(kHeaderColor);
            // Must come before setUserData, which cuts the nick to this width. With a recipient to
            // follow, the sender gets at most half: in a room of 390 that is 195.
            sender->setMaxWidth(toSomeone ? room / 2 : room);
            sender->setUserData(message_.sender_(), tab_);
            sender->setNickPressHandler(onNick);
            richText_->addNode(sender);
            // Takes off the width really used and not the cap: a sender of 120 in a room of 390
            // leaves 270, and arrows of 40 then leave 230 for the recipient.
            room -= sender->contentSize().width;
        }
        if (toSomeone) {
            engine::Label* arrows = label(" >> ", font, kTextColor);
            richText_->addNode(arrows);
            ChatViewUserInfo* recipient = ChatViewUserInfo::LOAD();
            recipient->setFontPrefs(kHeaderColor);
            recipient->setMaxWidth(room - arrows->contentSize().width);
            // The recipient comes as a nick alone, with no status to read, so the flags are 0;
            // outside the clan tab that means no badge.
            recipient->setNickName(message_.recipientid(), tab_, 0);
            recipient->setNickPressHandler(onNick);
            richText_->addNode(recipient);
        }
        if (colon) {
            richText_->addNode(colon);
        }
    }

    std::string text = message_.message();
    // Changes the text in place, so it has to run before the split, which then sees the result.
    StringUtils::convertSmilies(text, kMaxSmileys);
    std::vector<PartToken> list = StringUtils::splitStringByTags(text);
    // A queue, because a stock message is replaced at the front by its own parts while the rest
    // still waits behind it.
    std::deque<PartToken> tokens(list.begin(), list.end());
    while (!tokens.empty()) {
        // Moved out before pop_front, which destroys the element.
        PartToken token = std::move(tokens.front());
        tokens.pop_front();
        if (token.tagType == StringUtils::MESSAGE) {
            // Stock texts are markup themselves, rendered in their place.
            const std::vector<PartToken> inner = StringUtils::splitStringByTags(stockMessage(token));
            // Put in front to keep the reading order: with B waiting behind a message that splits
            // into M1 and M2, the queue becomes M1, M2, B.
            tokens.insert(tokens.begin(), inner.begin(), inner.end());
            continue;
        }
        const std::string fontName = font;
        switch (token.tagType) {
        case StringUtils::TEXT:
            addText(*richText_, token.text, fontName);
            break;
        case StringUtils::IMAGE: {
            // Anyone can write a picture tag: it names a picture of ours, never a file.
            const std::string name = valueOf(token, "img");
            engine::Sprite* picture = isPictureName(name) ? TaggedText::pictureOf(token) : nullptr;
            if (picture) {
                const engine::Size size = picture->contentSize();
                auto* holder = engine::create<engine::Node>();
                // The holder has the picture's width but no height, so the picture takes its place
                // along the line without reporting a height of its own. A picture 45 high is
                // placed at 20.
                holder->setContentSize({size.width, 0});
                picture->setPosition({size.width * 0.5f, size.height / 2.25f});
                holder->addChild(picture);
                richText_->addNode(holder);
            }
            break;
        }
        case StringUtils::FIGHT: {
            ChatViewFightLog* fight = ChatViewFightLog::LOAD();
            fight->setFightData(valueOf(token, "fight"), valueOf(token, "a"));
            fight->setFontPrefs(kFightColor);
            fight->setTag(kFightTag);
            richText_->addNode(fight);
            break;
        }
        case StringUtils::OBJECT: {
            const auto type = static_cast<cm::ObjectType>(token.getIntByKey("OT"));
            const int64_t count = token.getIntByKey("count");
            // A resource with a count of 500 passes false and true for the two flags; another type
            // with a count of 1 passes true and false.
            ValueLineCreator* line = ValueLineCreator::createWithObjectType(type, token.getIntByKey("spec"), count,
                                                                            count == 0 || type != cm::OT_RESOURCE,
                                                                            count > 1, kTextColor, font);
            line->setTouchPriority(kValueLinePriority);
            richText_->addNode(line);
            break;
        }
        case StringUtils::ARMY_HELP_ACTION: {
            // A request reads words first and then the help node; the other case puts the node
            // first and the helper's name after it. Any action but this one counts as help
            // obtained.
            const bool ask = valueOf(token, "action") == "GUILD_ASK_ARMY_HELP";
            if (ask) {
                addText(*richText_, locString(kAskHelpText) + " ", fontName);
            }
            ChatViewHelp* help = ChatViewHelp::load();
            help->setData(token.getIntByKey("userId"), static_cast<int>(token.getIntByKey("armyId")),
                          ask ? ChatViewHelp::kRequested : ChatViewHelp::kObtained);
            help->setTag(kFightTag);
            richText_->addNode(help);
            if (!ask) {
                addText(*richText_, " " + formatText(locString(kSentHelpText), valueOf(token, "nickname")), fontName);
            }
            break;
        }
        default:
            // An unknown tag is left out of the row, and the tokens after it are still drawn.
            LOG_ERROR("[ChatViewTableCell::renderUserMessage] part.tagType=%d", static_cast<int>(token.tagType));
            break;
        }
    }
    messageLayer_->addChild(richText_);
    // Has to come before sizeRow, which reads the height of the laid out text.
    richText_->layOut();
    sizeRow();
}

void ChatViewTableCell::addText(engine::RichText& text, const std::string& words, const std::string& font) {
    text.addText(words, font, kTextColor);
}

// Stacks the text and the refusal line between two half paddings. At a scale of 1, a text of 40
// and a refusal of 20 give 40 + 20 + 4 = 64; the refusal goes to -(2 + 40 + 10) = -52, and a
// message layer 30 high to 64 - 30 - 2 = 32, so its top edge is at 62. Call it again whenever the
// text or the refusal changes.
void ChatViewTableCell::sizeRow() {
    const float textHeight = richText_->contentSize().height;
    // A refusal takes a line of its own under the text, which may run the row's whole width.
    const bool refused = errorLabel_->isVisible() && !errorLabel_->text().empty();
    const float refusalHeight = refused ? errorLabel_->contentSize().height : 0;
    height_ = textHeight + refusalHeight + scaled(kRowPadding);
    if (refused) {
        errorLabel_->setPositionY(-(scaled(kRowPadding) / 2 + textHeight + refusalHeight / 2));
    }
    setContentSize({contentSize().width, height_});
    // The text hangs from the top of the row, and the row's top line with it.
    messageLayer_->setPosition(
        {messageLayer_->position().x, height_ - messageLayer_->contentSize().height - scaled(kRowPadding) / 2});
    topLayer_->setPosition({topLayer_->position().x, height_});
    // Follows the new height, so that the frame encloses the whole row, refusal included.
    nodeFrame_->setContentSize({contentSize().width, height_});
    nodeFrame_->setPosition({contentSize().width / 2, height_ / 2});
}

// The menu object is made at the first press and kept, but its entries are chosen at each press
// from the player's status and the model's lists at that time.
void ChatViewTableCell::onAbuseButtonPress() {
    if (!popup_) {
        popup_ = engine::create<UserPopupMenuView>();
    }
    // The button's position is relative to its parent, so the parent converts it.
    const engine::Point at = abuseButton_->parent()->toWorld(abuseButton_->position());
    popup_->updateEditMenu(kPopupPriority, message_.sender_(), at, true, false);
    ChatModel& model = *Client::sharedInstance()->getChatModel();
    // The status is a set of bits, so it is masked and not compared.
    const bool moderator = (Client::sharedInstance()->getStatus() & kModeratorStatus) != 0;
    const auto add = [&](const char* icon, const std::string& title, void (ChatViewTableCell::*action)()) {
        popup_->addButton(icon, title, {this, action}, Popups::IconColor::Unchanged);
    };
    add("icon_context_mail.png", locString(kPrivateText), &ChatViewTableCell::onUserPrivatePress);
    // Moderators don't get the ignore entry, and neither does anyone for a sender already on the
    // list.
    if (!moderator && !model.userInBlackList(message_.senderid())) {
        add("icon_context_cancel.png", locString(kIgnoreText), &ChatViewTableCell::onUserIgnorePress);
    }
    if (!model.userInAbuseList(message_.senderid())) {
        add("icon_context_defensr.png", locString(kReportText), &ChatViewTableCell::onUserAbusePress);
    }
    if (moderator) {
        // Runs from 15 minutes to 5000 days, as 432000000 / 86400 = 5000.
        static constexpr Silence kSilences[] = {
            {900, &ChatViewTableCell::onUserSilent15Press},      {3600, &ChatViewTableCell::onUserSilent1hPress},
            {86400, &ChatViewTableCell::onUserSilent1dPress},    {604800, &ChatViewTableCell::onUserSilent7dPress},
            {1209600, &ChatViewTableCell::onUserSilent14dPress}, {432000000, &ChatViewTableCell::onUserSilent5kdPress},
        };
        for (const Silence& silence : kSilences) {
            add("icon_context_destroy.png",
                formatText(locString(kSilenceText),
                           GraphicUtils::makeTimeFormatString(silence.seconds, false, 1, false)),
                silence.action);
        }
        // Added without the helper above, because the tag has to be set on the button that
        // addButton returns.
        popup_
            ->addButton("icon_context_cancel.png", locString(kUnsilenceText),
                        {this, &ChatViewTableCell::onUserUnsilentPress}, Popups::IconColor::Unchanged)
            ->setTag(2);
    }
    popup_->setExitSelector({this, &ChatViewTableCell::onUserPopupClose});
    nodeFrame_->setVisible(true);
}

void ChatViewTableCell::onUserPopupClose() {
    nodeFrame_->setVisible(false);
}

// The menu exists only after a first press, while the actions are public and may be called without
// one. The pointer is kept, so the next press uses the same menu.
void ChatViewTableCell::closePopup() {
    if (popup_) {
        popup_->onClose();
    }
}

void ChatViewTableCell::onUserPrivatePress() {
    // Opening the private tab empties the row array, which may free this row and its menu: finish with them first.
    const engine::Ref<ChatViewTableCell> keep(this);
    closePopup();
    if (cvDelegate_) {
        cvDelegate_->switchToPrivate(message_.sender_().nickname());
    }
}

void ChatViewTableCell::onUserIgnorePress() {
    closePopup();
    if (cvDelegate_) {
        cvDelegate_->addToBlackList(message_.senderid());
    }
    // Goes to the model and not through the window, so the notice is added for a row without a
    // window too.
    Client::sharedInstance()->getChatModel()->addSystemMessage(
        formatText(locString(kIgnoredText), message_.sender_().nickname()));
}

void ChatViewTableCell::onUserAbusePress() {
    closePopup();
    cd::NewMessage_in request;
    *request.mutable_message() = message_;
    // Set after the copy, which would overwrite it. Only the copy becomes a report; message_ keeps
    // its own type, which onNickPress still reads.
    request.mutable_message()->set_recipienttype(cd::ABUSE);
    auto envelope = ChatServer::rttiMsg::of(cd::NewMessage, std::move(request));
    Router::sharedInstance()->sendMessage(envelope);
    // Hidden at once, without waiting for an answer; the next renderUserMessage decides on it
    // anew.
    abuseButton_->setVisible(false);
    if (cvDelegate_) {
        cvDelegate_->addToAbuseList(message_.senderid());
    }
    Client::sharedInstance()->getChatModel()->addSystemMessage(
        formatText(locString(kReportedText), message_.sender_().nickname()));
}

// Common end of the six timed entries. It sends the sender's id with the time in seconds and
// changes nothing on the row itself.
void ChatViewTableCell::onUserSilent(int64_t seconds) {
    closePopup();
    cd::SilentUser_in request;
    request.set_id(message_.senderid());
    request.set_silenttimesec(seconds);
    auto envelope = ChatServer::rttiMsg::of(cd::SilentUser, std::move(request));
    Router::sharedInstance()->sendMessage(envelope);
}

void ChatViewTableCell::onUserUnsilentPress() {
    closePopup();
    cd::UnSilentUser_in request;
    request.set_userid(message_.senderid());
    auto envelope = ChatServer::rttiMsg::of(cd::UnSilentUser, std::move(request));
    Router::sharedInstance()->sendMessage(envelope);
}

// The nick may be the sender's or the recipient's, as both names in the header report here. The
// flag tells the window whether the row was a private message.
void ChatViewTableCell::onNickPress(const std::string& nick) {
    if (cvDelegate_) {
        cvDelegate_->setReNick(nick, message_.recipienttype() == cd::PRIVATE);
    }
}
