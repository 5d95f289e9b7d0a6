/*
 * Plays the chat window as a player would, by taps, drags and typed keys, and checks the outcome
 * in three places: the messages that the sandbox server received, the rows that the open tab
 * holds, and the rectangles or pixels on the screen. Most cases start with open(), which enters
 * the city and waits for the chat to connect. From there write() sends a line of the player's own
 * and pushFrom() brings one from somebody else, while withhold, release, refuse and drop steer the
 * server's side. The rows live in an array that belongs to the table's class and not to one
 * window, so the row helpers filter it by the tab that is open at that moment. The derived
 * fixtures change only the screen's size or the way frames are drawn.
 */
#include <functional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include <gmock/gmock.h>

#include "engine/control/Button.h"
#include "engine/control/TableView.h"
#include "engine/input/Keyboard.h"
#include "engine/render/Image.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/text/Label.h"
#include "logic/core/Markup.h"
#include "logic/model/Client.h"
#include "logic/model/chat/ChatModel.h"
#include "logic/net/chat/ChatServer.h"
#include "screens/chat/ChatView.h"
#include "screens/chat/ChatViewFightLog.h"
#include "screens/chat/ChatViewTable.h"
#include "screens/chat/ChatViewTableCell.h"
#include "screens/inventory/InventoryInfoView.h"
#include "screens/map/MapView.h"
#include "support/DrawnPixels.h"
#include "support/JourneyTest.h"
#include "support/ScreenSize.h"
#include "ui/layout/LayoutHelper.h"
#include "ui/widget/alert/AlertBox.h"
#include "ui/window/input/DropDownMenu.h"

namespace {

using namespace std::chrono_literals;

// Names the chat's own connection wherever a case withholds, refuses or drops: alone for the whole
// link, or paired with a message id for that message only.
constexpr sandbox::Link kChat = sandbox::Link::Chat;

/// The chat window as a new player meets it: opened from the city's chat button, on the English channel.
class ChatJourney : public JourneyTest {
protected:
    // Kept beside the other constructor so that the fixtures which need no particular drawing can
    // be built without arguments.
    ChatJourney() = default;
    // Hands the way of drawing on to JourneyTest; ChatDrawnAsTheDesktopDraws uses it to have
    // frames drawn always.
    explicit ChatJourney(testScreen::Drawing drawing) : JourneyTest({}, drawing) {}

    // Waits for the connection as well as for the window, because the input box is disabled while
    // the chat is not connected and a line typed too early would go nowhere. The reference points
    // at the window in the scene and does not keep it alive.
    ChatView& open() {
        enterCity();
        driver_.tap("chatButton");
        ChatView& view = driver_.wait<ChatView>("ChatView");
        driver_.waitUntil([&] { return view.isConnected(); });
        return view;
    }

    // Taps the box first, since the keys go to whatever holds the keyboard. The text is added to
    // what the box already holds: after a line in capitals is turned down, "HELLO" is still there
    // and would lead the next one.
    void write(ChatView& view, const std::string& text) {
        driver_.tap(*view.getEditBox());
        driver_.type(text);
        driver_.tap("sendButton");
    }

    // Settles first, so that a line still on its way is counted. The list holds every line of the
    // test so far, oldest first, so the second line sent is at index 1 and back() is the latest.
    std::vector<cd::NewMessage_in> sent() {
        settle();
        return server().received<cd::NewMessage_in>();
    }

    /// The rows of the open tab, oldest first.
    std::vector<ChatViewTableCell*> rows(ChatView& view) {
        // The cell array runs from the newest to the oldest, so putting each match at the front
        // turns it round: cells c, b, a come out as a, b, c. Hence front() is the oldest row and
        // back() the newest. The pointers are borrowed from the array, which goes on owning the
        // cells.
        std::vector<ChatViewTableCell*> shown;
        for (const auto& cell : ChatViewTable::getCellArray()) {
            if (view.getTable()->messageFilter(cell->getMessage())) {
                shown.insert(shown.begin(), cell.get());
            }
        }
        return shown;
    }

    // Compares the whole message, not a part of it, and gives the oldest match. Null means that
    // the open tab has no such row, even if another tab has one; the tab tests rely on that.
    ChatViewTableCell* rowSaying(ChatView& view, const std::string& text) {
        for (ChatViewTableCell* row : rows(view)) {
            if (row->getMessage().message() == text) {
                return row;
            }
        }
        return nullptr;
    }

    // Finds the oldest row of the open tab by its sender's name, for lines whose words cannot be
    // known beforehand. Null when that player has no row there.
    ChatViewTableCell* rowFrom(ChatView& view, const std::string& nick) {
        for (ChatViewTableCell* row : rows(view)) {
            if (row->getMessage().sender_().nickname() == nick) {
                return row;
            }
        }
        return nullptr;
    }

    /// A partner answers a private line in words that the time of the line chooses, which is the later the longer the
    /// server takes to answer the start.
    void awaitAnswerFrom(ChatView& view, const std::string& nick, drive::Place where = {}) {
        // Looks only at the open tab, so the private tab has to be open already; on a language tab
        // any ordinary line of the same player would end the wait.
        driver_.waitUntil([&] { return rowFrom(view, nick) != nullptr; }, nick + "'s answer", 60, where);
    }

    // Puts a line of another player on the chat server and returns only when the game has dealt
    // with it, so a caller may check rows directly afterwards. A line from an ignored sender
    // counts as dealt with too, although it never gets a row.
    void pushFrom(int64_t senderId, const std::string& nick, cd::RecipientType channel, const std::string& text) {
        cd::ChatMessage message;
        // The ids begin at 2,000,001 and rise by one with each push. They must not repeat within a
        // test: the wait below looks the line up by its id, and one used before would be found at
        // once, before the new line came.
        message.set_id(2'000'000 + ++pushed_);
        message.set_senderid(senderId);
        message.mutable_sender_()->set_id(senderId);
        message.mutable_sender_()->set_nickname(nick);
        // Only a clan line gives its sender a clan; on the other channels the field stays unset.
        if (channel == cd::GUILD) {
            message.mutable_sender_()->set_guildid(11);
        }
        message.set_recipienttype(channel);
        message.set_recipientid("");
        message.set_message(text);
        // The time is the sandbox's, not the machine's, so that the line falls in order among
        // those that the sandbox's own players write.
        message.set_posttimems(server().with([](sandbox::Realm& realm) { return realm.nowMs(); }));
        server().pushChat(message);
        // The router hands the game one message a frame, and behind the game server's late replies and the lines
        // that the sandbox's own players write, the line may take longer than a second to come. An ignored sender's
        // line is dropped as it comes, so its arrival is the chat's having nothing left to read.
        ChatModel& chat = *Client::sharedInstance()->getChatModel();
        driver_.waitUntil(
            [&] {
                return chat.getMessages().contains(message.id()) ||
                       (chat.userInBlackList(senderId) &&
                        Router::sharedInstance()->getChatServer()->waitUntilIdle(std::chrono::milliseconds(0)));
            },
            "the line \"" + text + "\"");
        // The chat tells its window once half a second has passed without another line.
        driver_.advance(1);
    }

    // How many lines this test has pushed; it only grows, which keeps the ids of pushFrom() apart.
    int pushed_ = 0;
};

// Counts the node itself and everything beneath it for which the condition holds. Hidden nodes are
// counted as well, so a second window that is merely invisible would still show up.
int countOf(const engine::Node& node, const std::function<bool(const engine::Node&)>& counts) {
    int count = counts(node) ? 1 : 0;
    for (const engine::Node* child : node.children()) {
        count += countOf(*child, counts);
    }
    return count;
}

TEST_F(ChatJourney, SendsOnTheLanguageChannelShowsThePendingRowOnceAndKeepsCapitals) {
    ChatView& view = open();
    EXPECT_EQ(view.getCurrentTab(), ChatView::kEnglishTab);

    // Holds back the answer and not the line: the server still receives "hello", while the row
    // stays in its pending state long enough to be looked at.
    server().withhold({kChat, cd::NewMessage});
    write(view, "hello");
    driver_.waitUntil([&] { return !sent().empty(); });
    ASSERT_EQ(sent().size(), 1u);
    EXPECT_EQ(sent()[0].message().recipienttype(), cd::ENG);
    EXPECT_EQ(sent()[0].message().message(), "hello");
    ChatViewTableCell* pending = rowSaying(view, "hello");
    ASSERT_NE(pending, nullptr);
    EXPECT_TRUE(driver_.shows("waitIcon"));
    shot("chat-pending");

    server().release();
    driver_.waitUntil(
        [&] {
            // The row is looked up afresh on each try, because the confirmation may put another
            // cell in its place. An id above zero is the sign that the server has taken the line.
            const ChatViewTableCell* sentRow = rowSaying(view, "hello");
            return sentRow && sentRow->getMessage().id() > 0;
        },
        "the chat server's answer to the line");
    // The confirmed line has to take the place of the pending one. If it were added beside it,
    // this count would be 2.
    const auto hellos = std::ranges::count_if(
        rows(view), [](ChatViewTableCell* row) { return row->getMessage().message() == "hello"; });
    EXPECT_EQ(hellos, 1);
    EXPECT_GT(rowSaying(view, "hello")->getMessage().id(), 0);
    EXPECT_FALSE(driver_.shows("waitIcon"));

    // The same word in capitals is stopped before it is sent: the text stays in the box for the
    // player to change, and the number of lines sent is still 1.
    write(view, "HELLO");
    EXPECT_TRUE(driver_.shows("Please do not write in capitals."));
    EXPECT_EQ(view.getEditBox()->text(), "HELLO");
    EXPECT_EQ(sent().size(), 1u);
}

TEST_F(ChatJourney, TheSmileButtonOffersTheSmileysAndTheOneTappedGoesIntoTheLine) {
    ChatView& view = open();
    driver_.tap(*view.getEditBox());
    driver_.type("hi ");
    driver_.tap("buttonSmile");
    engine::Node& smileys = driver_.wait("nodeSmile");
    std::vector<engine::Node*> offered;
    for (const auto& child : smileys.children()) {
        // Only the buttons are smileys to tap; whatever else the panel holds is passed over.
        if (dynamic_cast<engine::Button*>(child.get())) {
            offered.push_back(child.get());
        }
    }
    ASSERT_FALSE(offered.empty());
    // A smiley button's tag is its place in the list of smileys, which gives the characters that a
    // tap on it should add to the line.
    const std::string& first = StringUtils::getSmiliesOrder().at(static_cast<size_t>(offered.front()->tag()));
    driver_.tap(*offered.front());
    driver_.waitUntil([&] { return !smileys.isVisible(); }, "the smileys to close");
    EXPECT_EQ(view.getEditBox()->text(), "hi " + first);

    // Opening the panel again and closing it with its own button must leave the line alone, so the
    // text is compared once more at the end.
    driver_.tap("buttonSmile");
    driver_.waitUntil([&] { return smileys.isVisible(); }, "the smileys to open again");
    driver_.tap("buttonSmile");
    driver_.waitUntil([&] { return !smileys.isVisible(); }, "a second press to close them");
    EXPECT_EQ(view.getEditBox()->text(), "hi " + first);
}

TEST_F(ChatJourney, AShortChatKeepsItsNewestRowAboveTheInputWhenTheServerConfirmsOrRefusesALine) {
    ChatView& view = open();
    // How far the newest row stands above the bottom of the list.
    const auto lift = [&] {
        // World coordinates grow upwards, so minY is a bottom edge and maxY a top one. The first
        // check holds the test to its premise: the oldest row's top lies below the list's top, so
        // the rows do not fill the list. The result is 0 when the newest row rests on the list's
        // bottom edge, and the cases allow half a unit either way.
        const engine::TableView& table = *view.getTable()->getTableView();
        EXPECT_LT(rows(view).front()->worldBoundingBox().maxY(), table.worldBoundingBox().maxY())
            << "the chat is short";
        return rows(view).back()->worldBoundingBox().minY() - table.worldBoundingBox().minY();
    };
    pushFrom(107, "Rook77", cd::ENG, "anyone about?");
    EXPECT_NEAR(lift(), 0, 0.5f) << "a line from another player";

    server().refuse({kChat, cd::NewMessage}, cm::BLOCKED);
    write(view, "still here");
    driver_.waitUntil([&] { return driver_.shows("You have been silenced and cannot write now."); });
    EXPECT_NEAR(lift(), 0, 0.5f) << "a refused line";

    // With the answer withheld, the pending row can be measured as a stage of its own before
    // release() lets the confirmation change it.
    server().withhold({kChat, cd::NewMessage});
    write(view, "me");
    driver_.waitUntil([&] { return !sent().empty(); });
    EXPECT_NEAR(lift(), 0, 0.5f) << "a line on its way";
    server().release();
    // A row carries a request number while its line awaits an answer; 0 means that the
    // confirmation has come.
    driver_.waitUntil([&] { return rowSaying(view, "me")->getReqNum() == 0; });
    EXPECT_NEAR(lift(), 0, 0.5f) << "a confirmed line";
    shot("chat-short");
}

TEST_F(ChatJourney, EachLanguageTabAndThePrivateTabShowTheirOwnLinesAndSendOnTheirChannel) {
    // A tester has a tab for each language.
    server().with([](sandbox::Realm& realm) { realm.user().mutable_sud_()->set_status(256); });
    // The status is changed before open() enters the city, so the game meets the user as a tester
    // from the start.
    ChatView& view = open();
    ASSERT_EQ(view.getCurrentTab(), ChatView::kEnglishTab);
    pushFrom(104, "Ярослава", cd::RUS, "Доброе утро");
    pushFrom(101, "Brannoch", cd::ENG, "Morning, all");
    pushFrom(113, "Seraphine", cd::OTHER, "Bonjour");
    EXPECT_FALSE(driver_.shows("privateChatButton")) << "no partner yet";
    pushFrom(107, "Rook77", cd::PRIVATE, "psst, over here");
    driver_.waitUntil([&] { return driver_.shows("privateChatButton"); });

    // Each tab is paired with one line pushed to its channel above, which serves as the mark of
    // that tab.
    const struct {
        const char* button;
        ChatView::ChatTab tab;
        const char* line;
    } tabs[] = {
        {"localOtherButton", ChatView::kOtherLanguagesTab, "Bonjour"},
        {"localButton", ChatView::kRussianTab, "Доброе утро"},
        {"localEngButton", ChatView::kEnglishTab, "Morning, all"},
        {"privateChatButton", ChatView::kPrivateTab, "psst, over here"},
    };
    for (const auto& each : tabs) {
        SCOPED_TRACE(each.button);
        driver_.tap(std::string("ChatView/") + each.button);
        driver_.advance(0.5f);
        EXPECT_EQ(view.getCurrentTab(), each.tab);
        EXPECT_EQ(findNamed<engine::Button>(view, each.button)->titleColor(), (engine::Color{255, 255, 255}))
            << "the open tab stands out";
        // Looks for all four lines on every tab, 16 checks in all: the tab's own line must be
        // there and the other three must not. A line that showed on each tab would pass a check of
        // its own tab alone.
        for (const auto& other : tabs) {
            EXPECT_EQ(rowSaying(view, other.line) != nullptr, &other == &each) << other.line;
        }
    }
    EXPECT_TRUE(driver_.shows("privateChatSwitcher/Rook77")) << "the private tab names its partner";
    shot("chat-private-tab");

    // Leaving the private tab has to take the partner choice away, and the next line must follow
    // the tab now open instead of the partner written to before.
    driver_.tap("ChatView/localOtherButton");
    driver_.advance(0.5f);
    EXPECT_FALSE(driver_.shows("privateChatSwitcher"));
    write(view, "Salut");
    driver_.waitUntil([&] { return !sent().empty(); });
    EXPECT_EQ(sent().back().message().recipienttype(), cd::OTHER);
}

TEST_F(ChatJourney, APrivatePrefixOpensThePrivateTabAndARefusalShowsOnTheRow) {
    ChatView& view = open();
    // The prefix is taken apart before sending: "@Brannoch: hi" leaves as a private message to
    // "Brannoch" with the text "hi", and the window moves to the private tab by itself.
    write(view, "@Brannoch: hi");
    driver_.advance(1);
    ASSERT_EQ(sent().size(), 1u);
    EXPECT_EQ(sent()[0].message().recipienttype(), cd::PRIVATE);
    EXPECT_EQ(sent()[0].message().recipientid(), "Brannoch");
    EXPECT_EQ(sent()[0].message().message(), "hi");
    EXPECT_EQ(view.getCurrentTab(), ChatView::kPrivateTab);
    awaitAnswerFrom(view, "Brannoch");

    // Set only after the first line has been answered, so that the refusal meets "again" and not
    // the greeting.
    server().refuse({kChat, cd::NewMessage}, cm::BLOCKED);
    write(view, "again");
    driver_.waitUntil([&] { return driver_.shows("You have been silenced and cannot write now."); });
    shot("chat-private");
}

TEST_F(ChatJourney, TheHashAtButtonTrimsTheLineAndTurnsItsPrivatePrefixIntoAClanTagAndBack) {
    ChatView& view = open();
    driver_.tap(*view.getEditBox());
    // The spaces at both ends show the trimming. The first press gives "#Brannoch: hi" and the
    // second "@Brannoch: hi", so two presses bring the mark back but not the spaces.
    driver_.type("  @Brannoch: hi  ");
    driver_.tap("ChatView/privateButton");
    EXPECT_EQ(view.getEditBox()->text(), "#Brannoch: hi");
    driver_.tap("ChatView/privateButton");
    EXPECT_EQ(view.getEditBox()->text(), "@Brannoch: hi");
    EXPECT_TRUE(sent().empty()) << "the button turns the line and sends nothing";
    // A line with neither mark is only trimmed.
    view.getEditBox()->setText(" hello ");
    driver_.tap("ChatView/privateButton");
    EXPECT_EQ(view.getEditBox()->text(), "hello");
}

/// The chat on the small phone, where its box is hardest to read.
class ChatOnASmallPhone : public ChatJourney {
protected:
    // The base fixture is complete by now and the city is not yet entered, so the window that
    // open() brings is laid out for this size.
    ChatOnASmallPhone() { engine::Director::instance().setFrameSize({1176, 664}); }

    /// The label of the row whose text is the start of `text`, or is it whole.
    static const engine::Label& typedIn(const engine::Node& row, const std::string& text) {
        // Walks the row depth first and keeps the first visible label that fits. The text may be
        // cut, so a fit means that the label's words, without a closing ellipsis, begin the text
        // sought: "Nobody by…" stands for the long name.
        const engine::Label* found = nullptr;
        std::function<void(const engine::Node&)> walk = [&](const engine::Node& at) {
            if (const auto* label = dynamic_cast<const engine::Label*>(&at); label && !found && label->isVisible()) {
                std::string start = label->text();
                // The ellipsis takes three bytes in UTF-8, so its own length is cut off and not a
                // single character.
                if (start.ends_with("\u2026")) {
                    start.resize(start.size() - std::string("\u2026").size());
                }
                // Any text starts with an empty one, so a label that is empty, or held only the
                // ellipsis, has to be left out or it would be taken for the answer.
                if (!start.empty() && text.starts_with(start)) {
                    found = label;
                }
            }
            for (const engine::Node* child : at.children()) {
                walk(*child);
            }
        };
        walk(row);
        // A reference cannot stand for "none", so a missing label ends the test with the text that
        // was sought.
        if (!found) {
            throw std::runtime_error("no label shows " + text);
        }
        return *found;
    }

    /// The label that shows the box's text.
    static const engine::Label& typed(const ChatView& view) {
        // Takes the first label directly under the box and does not search deeper. What it returns
        // is what the player sees, which may be cut; the whole line comes from the box's text().
        for (const engine::Node* child : view.getEditBox()->children()) {
            if (const auto* label = dynamic_cast<const engine::Label*>(child)) {
                return *label;
            }
        }
        throw std::runtime_error("the box shows no text");
    }
};

TEST_F(ChatOnASmallPhone, TheHashAtButtonStartsAPrivateLineInAnEmptyBox) {
    ChatView& view = open();
    // The press both writes the "@" and gives the box the keyboard. That is why the test types on
    // without tapping the box: the line becomes "@Brannoch: hi".
    driver_.tap("ChatView/privateButton");
    EXPECT_EQ(view.getEditBox()->text(), "@");
    EXPECT_TRUE(view.getEditBox()->isEditing()) << "the keyboard is the box's";
    driver_.type("Brannoch: hi");
    driver_.tap("sendButton");
    ASSERT_EQ(sent().size(), 1u);
    EXPECT_EQ(sent()[0].message().recipienttype(), cd::PRIVATE);
    EXPECT_EQ(sent()[0].message().recipient_().nickname(), "Brannoch");
    EXPECT_EQ(sent()[0].message().message(), "hi");
}

TEST_F(ChatOnASmallPhone, APrivateLineWithoutAColonGoesToTheKnownPlayerItStartsWith) {
    ChatView& view = open();
    // Isolde has to be known to the chat before the private line is written. With no colon in it,
    // only a known name can show where the name stops and the message begins.
    pushFrom(102, "Isolde", cd::ENG, "Where do I find the quest for the old tower?");
    driver_.tap("ChatView/privateButton");
    driver_.type("Isolde the old tower quest is in the book under the second tab, look for the map pieces there");
    driver_.tap("sendButton");
    ASSERT_EQ(sent().size(), 1u);
    EXPECT_EQ(sent()[0].message().recipienttype(), cd::PRIVATE);
    EXPECT_EQ(sent()[0].message().recipientid(), "Isolde");
    // The name and the space behind it are gone from the message, and the rest goes out word for
    // word.
    EXPECT_EQ(sent()[0].message().message(),
              "the old tower quest is in the book under the second tab, look for the map pieces there");
    EXPECT_EQ(view.getCurrentTab(), ChatView::kPrivateTab);
    // She answers.
    driver_.waitUntil([&] {
        // The private tab is open here and leaves out her earlier line on the English channel, so
        // a row of hers can only be the answer.
        const std::vector<ChatViewTableCell*> shown = rows(view);
        return std::any_of(shown.begin(), shown.end(), [](const ChatViewTableCell* row) {
            return row->getMessage().sender_().nickname() == "Isolde";
        });
    });
    EXPECT_FALSE(driver_.shows("No player has that name."));
    EXPECT_TRUE(driver_.shows("privateChatSwitcher/Isolde")) << "the chip names her";
    shot("chat-private-known-name");

    // A name that is a whole line goes whole, as one that names nobody else would.
    view.getEditBox()->setText("@Isolde");
    driver_.tap("sendButton");
    ASSERT_EQ(sent().size(), 2u);
    EXPECT_EQ(sent()[1].message().recipientid(), "Isolde");
    EXPECT_EQ(sent()[1].message().message(), "@Isolde");
}

TEST_F(ChatOnASmallPhone, ANameTooLongForTheChipAndTheHeaderIsCutInsideThemWhereItCanBeRead) {
    ChatView& view = open();
    const std::string name = "Nobody by the old tower quest who keeps the book under the second tab";
    driver_.tap("ChatView/privateButton");
    driver_.type(name);
    driver_.tap("sendButton");
    ASSERT_EQ(sent().size(), 1u);
    EXPECT_EQ(sent()[0].message().recipientid(), name) << "a name that the chat does not know is the whole line";
    driver_.waitUntil([&] { return driver_.shows("No player has that name."); });
    ASSERT_EQ(view.getCurrentTab(), ChatView::kPrivateTab);
    shot("chat-private-long-name");

    auto& chip = *findNamed<DropDownMenu>(view, "privateChatSwitcher");
    const auto& chosen = *findNamed<engine::Label>(chip, "selectedItemLabel");
    // Measures the pixels that the text really covers. A label's own box may be larger or smaller
    // than its glyphs, and the question is whether the drawn name stays in the chip.
    const DrawnPixels chipText(chosen);
    const engine::Rect box = findNamed<engine::Node>(chip, "selectedItemButton")->worldBoundingBox();
    // A rectangle whose lowest and highest corners both lie in the box lies in it entirely, so two
    // points are enough.
    EXPECT_TRUE(box.contains(chipText.box().origin) && box.contains({chipText.box().maxX(), chipText.box().maxY()}))
        << "the chip's text at " << chipText.box().minX() << "-" << chipText.box().maxX() << " in its chip at "
        << box.minX() << "-" << box.maxX();
    EXPECT_THAT(chosen.text(), testing::EndsWith("\u2026")) << "signed as cut";
    const float sendHeight = DrawnPixels(*driver_.find("sendButton/Send")).box().size.height;
    // Keeps the name from being made to fit by shrinking alone: if the word Send is drawn 30
    // pixels high, the name must be at least 18.
    EXPECT_GE(chipText.box().size.height, 0.6f * sendHeight) << "readable beside the Send";

    ChatViewTableCell* row = rows(view).back();
    const engine::Rect list = view.getTable()->getTableView()->worldBoundingBox();
    // Both names in the row's heading are checked, the partner's long one and the player's own
    // "You", since a long first name could push the second past the list's right edge.
    for (const engine::Label* label : {&typedIn(*row, name), &typedIn(*row, "You")}) {
        const engine::Rect drawn = DrawnPixels(*label).box();
        EXPECT_LE(drawn.maxX(), list.maxX() + 0.5f) << "\"" << label->text() << "\" runs off the row";
    }
    EXPECT_THAT(typedIn(*row, name).text(), testing::EndsWith("\u2026"));
    // The cut is only for the eye. The message keeps the full name, so a press on the row still
    // means the right player.
    EXPECT_EQ(row->getMessage().recipientid(), name) << "the row keeps the whole name for a press on it";
}

TEST_F(ChatOnASmallPhone, AnAlertTakesTheKeyboardFromTheBoxUnderIt) {
    ChatView& view = open();
    driver_.tap(*view.getEditBox());
    // The line break is the Return key, which sends the line as the button would; the capitals
    // then bring the alert up while the box was being edited.
    driver_.type("HELLO\n");
    ASSERT_TRUE(driver_.shows("AlertBox/Please do not write in capitals."));
    // The player types on, and presses Return, while the alert stands over the box.
    engine::Keyboard::instance().type("EVERYONE");
    engine::Keyboard::instance().pressReturn();
    driver_.advance(0.1f);
    // Three things must hold: the letters did not reach the box, Return did not send its line, and
    // Return did not close the alert either.
    EXPECT_EQ(view.getEditBox()->text(), "HELLO");
    EXPECT_TRUE(sent().empty());
    EXPECT_TRUE(driver_.shows("AlertBox/Please do not write in capitals."));
}

TEST_F(ChatOnASmallPhone, TypedTextReadsAsTheTextBesideItAndALongLineShowsWhereItIsCut) {
    ChatView& view = open();
    driver_.tap(*view.getEditBox());
    driver_.type("short");
    // The label of the button beside the box is the measure, so the check follows the layout's
    // scale and needs no fixed height.
    const float sendHeight = driver_.find("sendButton/Send")->worldBoundingBox().size.height;
    EXPECT_GE(typed(view).worldBoundingBox().size.height, sendHeight) << "as tall as the Send beside it";

    const std::string line = "walls first, then the towers, and the gate once the wood is in, and then the keep";
    driver_.type(" " + line);
    const engine::Rect box = view.getEditBox()->worldBoundingBox();
    const engine::Rect shown = typed(view).worldBoundingBox();
    EXPECT_TRUE(box.contains(shown.origin) && box.contains({shown.maxX(), shown.maxY()}))
        << "the line whole in its box";
    // While the line is edited its end has to be seen, because that is where the next letter goes.
    // Once the box is left, the beginning is shown instead and the ellipsis moves to the other
    // side.
    EXPECT_THAT(typed(view).text(), testing::StartsWith("\u2026")) << "cut at its start while it is typed";
    EXPECT_THAT(typed(view).text(), testing::EndsWith("then the keep"));
    shot("chat-long-line");

    // The player leaves the box by a tap on the window's title above it.
    driver_.tap(driver_.find("ChatView/headerSprite")->worldBoundingBox().center());
    ASSERT_TRUE(driver_.shows("ChatView"));
    ASSERT_FALSE(view.getEditBox()->isEditing());
    EXPECT_THAT(typed(view).text(), testing::StartsWith("short walls"));
    EXPECT_THAT(typed(view).text(), testing::EndsWith("\u2026")) << "cut at its end once it is left";
    // Neither way of cutting touches the line itself, which is still there to be sent whole.
    EXPECT_EQ(view.getEditBox()->text(), "short " + line);
}

TEST_F(ChatJourney, ARefusalStandsClearOfTheLineItRefuses) {
    ChatView& view = open();
    const std::string text = "walls first, then the towers, and the gate once the wood is in";
    write(view, "@Nobody: " + text);
    driver_.waitUntil([&] { return driver_.shows("No player has that name."); });
    driver_.advance(0.5f);
    shot("chat-refusal");
    ChatViewTableCell* row = rowSaying(view, text);
    ASSERT_NE(row, nullptr);
    const engine::Rect refusal = driver_.find("No player has that name.")->worldBoundingBox();
    // Only the labels under the message layer are compared. The refusal must stand elsewhere in
    // the row, for inside this layer it would be found crossing itself.
    const auto layer =
        std::ranges::find_if(row->children(), [](const auto& child) { return child->name() == "messageLayer"; });
    ASSERT_NE(layer, row->children().end());
    // Counts the labels that were compared, so that a layer without any text fails below and does
    // not pass for want of something to check.
    int words = 0;
    std::function<void(const engine::Node&)> clear = [&](const engine::Node& node) {
        if (const auto* label = dynamic_cast<const engine::Label*>(&node); label && !label->text().empty()) {
            ++words;
            EXPECT_FALSE(label->worldBoundingBox().intersects(refusal)) << label->text() << " under the refusal";
        }
        for (const engine::Node* child : node.children()) {
            clear(*child);
        }
    };
    clear(**layer);
    EXPECT_GT(words, 0);
    const engine::Rect place = row->worldBoundingBox();
    EXPECT_GE(refusal.minY(), place.minY()) << "the refusal inside its row";
}

TEST_F(ChatJourney, ARefusedWordExplainsItselfOnTheOpenTab) {
    ChatView& view = open();
    // The word is caught before anything is sent, and unlike a line in capitals this one is
    // cleared from the box. The explanation comes as a row of the open tab, not as an alert.
    write(view, "you shit");
    driver_.advance(1);
    EXPECT_TRUE(sent().empty());
    EXPECT_EQ(view.getEditBox()->text(), "");
    driver_.waitUntil(
        [&] { return rowSaying(view, "Your message was not sent: please keep the chat polite.") != nullptr; });
}

TEST_F(ChatJourney, AConfirmationThatArrivesOnAnotherTabLeavesOneRow) {
    ChatView& view = open();
    server().withhold({kChat, cd::NewMessage});
    write(view, "over here");
    driver_.waitUntil([&] { return !sent().empty(); });
    // The order matters: the line is sent from the English tab, the tab changes while the answer
    // is held, and only then is the answer let through. The confirmation thus arrives while its
    // row is not on display, and has to be matched with it all the same.
    view.switchTab(ChatView::kEventsTab);
    server().release();
    settle();
    view.switchTab(ChatView::kEnglishTab);
    driver_.advance(1);
    int count = 0;
    for (ChatViewTableCell* row : rows(view)) {
        // An unconfirmed copy left beside the confirmed one would show in two ways: a count of 2,
        // or a row whose id is still 0.
        count += row->getMessage().message() == "over here" ? 1 : 0;
        EXPECT_NE(row->getMessage().id(), 0) << row->getMessage().message();
    }
    EXPECT_EQ(count, 1);
}

TEST_F(ChatJourney, ADroppedChatDisablesTheInputUntilItIsBack) {
    ChatView& view = open();
    // Nothing here connects the chat again. The second wait ends only because the game does so by
    // itself, after which the box must work and the banner be gone.
    server().drop(kChat);
    driver_.waitUntil([&] { return !view.isConnected(); });
    EXPECT_FALSE(view.getEditBox()->isEnabled());
    EXPECT_TRUE(driver_.shows("bannerLayer"));
    shot("chat-offline");
    driver_.waitUntil([&] { return view.isConnected(); });
    EXPECT_TRUE(view.getEditBox()->isEnabled());
    EXPECT_FALSE(driver_.shows("bannerLayer"));
}

TEST_F(ChatJourney, OverASenderIgnoreHidesAndReportSendsACopy) {
    ChatView& view = open();
    pushFrom(107, "Rook77", cd::ENG, "first");
    driver_.waitUntil([&] { return rowSaying(view, "first") != nullptr; });
    ChatViewTableCell* row = rowSaying(view, "first");
    ASSERT_NE(row, nullptr);
    EXPECT_TRUE(row->getAbuseButton()->isVisible());

    // Calls the row's handler directly; the menu's own taps are tested elsewhere. A report travels
    // as an ordinary chat message on the abuse channel with the offending words as its text.
    row->onUserAbusePress();
    driver_.advance(1);
    ASSERT_EQ(sent().size(), 1u);
    EXPECT_EQ(sent()[0].message().recipienttype(), cd::ABUSE);
    EXPECT_EQ(sent()[0].message().message(), "first");
    // Once reported, the sender offers no menu on this row, and the model remembers his id.
    EXPECT_FALSE(row->getAbuseButton()->isVisible());
    EXPECT_TRUE(Client::sharedInstance()->getChatModel()->userInAbuseList(107));

    row->onUserIgnorePress();
    // The sender is now ignored, so this line never reaches the model's messages. pushFrom()
    // returns when the chat has nothing left to read, and without that way out it would wait in
    // vain.
    pushFrom(107, "Rook77", cd::ENG, "second");
    driver_.waitUntil([&] {
        return rowSaying(view, "You will not see new messages of Rook77 until the game starts again.") != nullptr;
    });
    EXPECT_EQ(rowSaying(view, "second"), nullptr);
}

/// The second week's shape.
struct SecondWeekShape : ScreenSize {
    // Asks for the wide screen for as long as the object lives.
    SecondWeekShape() : ScreenSize("1640x720") {}
};
// Bases are built in the order written and destroyed in reverse, so the shape is in force before
// JourneyTest's part is made and until after it is gone. Swapping the two would build the game's
// part first.
class SecondWeekChatJourney : SecondWeekShape, public ChatJourney {};

// Ignore keeps the sender's further lines out and says just that: the lines he wrote before stay where they stand.
TEST_F(SecondWeekChatJourney, IgnoreSaysThatNewLinesWillNotComeAndTheOldOnesStay) {
    ChatView& view = open();
    pushFrom(109, "Zephyr", cd::ENG, "Keep the shields up!");
    driver_.waitUntil([&] { return rowSaying(view, "Keep the shields up!") != nullptr; });
    driver_.tap(*rowSaying(view, "Keep the shields up!")->getAbuseButton());
    driver_.tap("Ignore");
    const std::string told = "You will not see new messages of Zephyr until the game starts again.";
    driver_.waitUntil([&] { return rowSaying(view, told) != nullptr; }, "the word of the ignore");
    shot("chat-ignored");
    // The old row is checked before the next push and the new one after it, so both halves of the
    // sentence told to the player are tested.
    EXPECT_NE(rowSaying(view, "Keep the shields up!"), nullptr) << "what he wrote before stays, as the words say";
    pushFrom(109, "Zephyr", cd::ENG, "Good night, all.");
    EXPECT_EQ(rowSaying(view, "Good night, all."), nullptr);
}

TEST_F(ChatJourney, TheMenuOverASenderIgnoresByTapAndAModeratorGetsSilenceInstead) {
    ChatView& view = open();
    pushFrom(107, "Rook77", cd::ENG, "look at me");
    driver_.waitUntil([&] { return rowSaying(view, "look at me") != nullptr; });
    driver_.tap(*rowSaying(view, "look at me")->getAbuseButton());
    shot("chat-menu");
    EXPECT_TRUE(driver_.shows("Report"));
    EXPECT_FALSE(driver_.shows("Lift silence"));
    driver_.tap("Ignore");
    driver_.waitUntil([&] {
        return rowSaying(view, "You will not see new messages of Rook77 until the game starts again.") != nullptr;
    });
    pushFrom(107, "Rook77", cd::ENG, "hidden");
    EXPECT_EQ(rowSaying(view, "hidden"), nullptr);

    // Sets the status in the running game only; nothing is asked of the server. The menu opened
    // next is the moderator's.
    Client::sharedInstance()->setStatus(1);
    // This must be another player than 107, who was ignored a moment ago and whose lines would get
    // no row to press.
    pushFrom(108, "Thorvald", cd::ENG, "order!");
    driver_.waitUntil([&] { return rowSaying(view, "order!") != nullptr; });
    driver_.tap(*rowSaying(view, "order!")->getAbuseButton());
    shot("chat-moderator");
    EXPECT_FALSE(driver_.shows("Ignore"));
    EXPECT_TRUE(driver_.shows("Silence for 14d"));
    driver_.tap("Silence for 15m");
    settle();
    const auto silences = server().received<cd::SilentUser_in>();
    ASSERT_EQ(silences.size(), 1u);
    EXPECT_EQ(silences[0].id(), 108);
    // The button's 15 minutes go out in seconds: 15 × 60 = 900.
    EXPECT_EQ(silences[0].silenttimesec(), 900);
}

TEST_F(ChatJourney, TheBackKeyClosesTheMenuOverASenderBeforeTheChat) {
    ChatView& view = open();
    pushFrom(107, "Rook77", cd::ENG, "look at me");
    driver_.waitUntil([&] { return rowSaying(view, "look at me") != nullptr; });
    driver_.tap(*rowSaying(view, "look at me")->getAbuseButton());
    ASSERT_TRUE(driver_.shows("Report"));

    // The menu is the topmost thing, so the first press of the key is the menu's and leaves the
    // chat open. The second one closes the chat.
    driver_.back();
    EXPECT_FALSE(driver_.shows("Report"));
    EXPECT_TRUE(driver_.shows("ChatView"));
    driver_.back();
    EXPECT_FALSE(driver_.shows("ChatView"));
    EXPECT_FALSE(driver_.shows("Report")) << "no menu is left over the city";
}

TEST_F(ChatJourney, AClanMatesHelpRequestSendsOneArmyHelp) {
    ChatView& view = open();
    // The clan's tab appears only some time after the window does, so it is waited for before it
    // is opened.
    driver_.waitUntil([&] { return driver_.shows("clanButton"); });
    view.switchTab(ChatView::kClanTab);
    // The whole message is one tag, which the row turns into a help panel with a button. The press
    // must carry the tag's numbers on: userId=101 becomes the receiver and armyId=3 the army.
    pushFrom(101, "Brannoch", cd::GUILD, "[action=GUILD_ASK_ARMY_HELP,userId=101,armyId=3]");
    driver_.wait("ChatViewHelp");
    shot("chat-clan");
    driver_.tap("ChatViewHelp/button");
    settle();
    const auto helps = server().received<proto::GuildSendArmyHelp_in>();
    ASSERT_EQ(helps.size(), 1u);
    EXPECT_EQ(helps[0].cityid(), 0);
    EXPECT_EQ(helps[0].armyid(), 3);
    EXPECT_EQ(helps[0].touserid(), 101);
    EXPECT_TRUE(driver_.shows("Your help is on its way!"));
}

TEST_F(ChatJourney, SendingHelpFromAnOlderLineKeepsTheLinesWhereThePlayerReads) {
    ChatView& view = open();
    driver_.waitUntil([&] { return driver_.shows("clanButton"); });
    view.switchTab(ChatView::kClanTab);
    // Six lines before the request and twenty after it keep it away from both ends of the list,
    // where a jump to the end could go unnoticed.
    for (int line = 0; line < 6; ++line) {
        pushFrom(107, "Rook77", cd::GUILD, "early " + std::to_string(line));
    }
    pushFrom(101, "Brannoch", cd::GUILD, "[action=GUILD_ASK_ARMY_HELP,userId=101,armyId=3]");
    for (int line = 0; line < 20; ++line) {
        pushFrom(108, "Thorvald", cd::GUILD, "line " + std::to_string(line));
    }
    settle();
    engine::TableView& table = *view.getTable()->getTableView();
    ASSERT_GT(table.container()->contentSize().height, table.viewSize().height * 2) << "the help line is far back";
    // The player scrolls back to the request, which is neither the newest nor the oldest line.
    const std::vector<ChatViewTableCell*> lines = rows(view);
    const auto request = std::find_if(lines.begin(), lines.end(), [](ChatViewTableCell* row) {
        return row->getMessage().message().starts_with("[action=GUILD_ASK_ARMY_HELP");
    });
    ASSERT_NE(request, lines.end());
    // The rows here run from the oldest, but the table counts from the newest, so the index is
    // turned round. With just the 27 pushed lines the request is at 6 and the table's index is 27
    // - 6 - 1 = 20. It is worked out and not written down because the sandbox's players may add
    // lines.
    table.scrollToShow(static_cast<size_t>(lines.end() - request) - 1);
    settle();
    const float reading = table.contentOffset().y;
    // The offset is 0 at one end of the list and minContentOffset() at the other. Standing
    // strictly between them leaves room to move both ways, so a reset to either end would be seen.
    ASSERT_LT(reading, 0);
    ASSERT_GT(reading, table.minContentOffset().y);

    auto* help = dynamic_cast<ChatViewHelp*>(driver_.find("ChatViewHelp"));
    ASSERT_NE(help, nullptr);
    // Where the player reads is where the request stands on the screen: a clan mate's line that comes meanwhile moves
    // the offset under the rows so that they stay.
    const auto requestAt = [&] { return help->worldBoundingBox().origin.y; };
    // Taken after the scrolling has settled; both later checks compare with this same height, so a
    // small shift at each press cannot add up unseen.
    const float readAt = requestAt();
    // Presses the button of this very panel, found through the panel and not by its name on the
    // whole screen.
    driver_.tap(*findNamed<engine::Button>(*help, "button"));
    settle();
    driver_.advance(2);
    ASSERT_EQ(server().received<proto::GuildSendArmyHelp_in>().size(), 1u);
    shot("chat-help-sent");
    EXPECT_EQ(requestAt(), readAt);
    EXPECT_TRUE(driver_.shows("ChatViewHelp"));

    // A second press is refused with a message; closing it leaves the lines where they were too.
    driver_.tap(*findNamed<engine::Button>(*help, "button"));
    settle();
    ASSERT_TRUE(driver_.shows("OK")) << driver_.dump();
    driver_.tap("OK");
    settle();
    EXPECT_EQ(requestAt(), readAt);
}

TEST_F(ChatJourney, SendingHelpFromAShortClanChatLeavesItsLinesByTheInput) {
    ChatView& view = open();
    driver_.waitUntil([&] { return driver_.shows("clanButton"); });
    view.switchTab(ChatView::kClanTab);
    pushFrom(101, "Brannoch", cd::GUILD, "[action=GUILD_ASK_ARMY_HELP,userId=101,armyId=3]");
    settle();
    engine::TableView& table = *view.getTable()->getTableView();
    auto* help = dynamic_cast<ChatViewHelp*>(driver_.find("ChatViewHelp"));
    ASSERT_NE(help, nullptr);
    // The gap between the list's top and the request's top. It must be more than half of the
    // list's height, which shows that the few rows stand at the bottom; after the help is sent the
    // same gap is expected again.
    const float above = table.worldBoundingBox().maxY() - help->worldBoundingBox().maxY();
    ASSERT_GT(above, table.viewSize().height / 2) << "the few lines stand at the bottom, by the input";

    driver_.tap(*findNamed<engine::Button>(*help, "button"));
    settle();
    driver_.advance(2);
    ASSERT_EQ(server().received<proto::GuildSendArmyHelp_in>().size(), 1u);
    shot("chat-short-help-sent");
    EXPECT_FLOAT_EQ(table.worldBoundingBox().maxY() - help->worldBoundingBox().maxY(), above);
}

TEST_F(ChatJourney, AFightLinkReadsOnTheDarkRowsAsBrightlyAsTheirText) {
    open();
    pushFrom(108, "Ulfric", cd::ENG, "Look at this fight: [fight=5108,a=1]");
    shot("chat-fight-link");
    const auto* link = dynamic_cast<engine::Label*>(driver_.find("ChatViewFightLog/labelLog"));
    ASSERT_NE(link, nullptr);
    // Perceived brightness, from 0 to 255: the rows are dark wood, so their texts are light.
    const auto brightness = [](engine::Color c) { return 0.299f * c.r + 0.587f * c.g + 0.114f * c.b; };
    EXPECT_GT(brightness(link->color()), 128) << "a dark blue link on the dark rows";
}

TEST_F(ChatJourney, AnItemsWindowTakesTheTapsOverTheItemLinkThatOpenedIt) {
    open();
    pushFrom(108, "Ulfric", cd::ENG, "Found this on a raid: [OT=29,spec=403,count=1]");
    engine::Node& link = driver_.wait("ValueLineCreator");
    // Later rows move the link to the middle of the screen, where the item's window will lie over it.
    const float middle = engine::Director::instance().visibleSize().height / 2;
    // Every new row lifts the older ones, so rows are added until the link's top reaches the
    // middle. The limit of 20 ends the loop if it never gets there, and the overlap check below
    // then tells whether the place will do.
    for (int row = 0; row < 20 && link.worldBoundingBox().maxY() < middle; ++row) {
        pushFrom(107, "Rook77", cd::ENG, "row " + std::to_string(row));
    }
    const engine::Rect linkBox = link.worldBoundingBox();
    driver_.tap(linkBox.center());
    const engine::Rect windowBox = driver_.wait<InventoryInfoView>("InventoryInfoView").worldBoundingBox();
    ASSERT_TRUE(windowBox.intersects(linkBox));
    // Where the window lies over the link, a tap is the window's.
    const engine::Point covered = windowBox.intersection(linkBox).center();
    // A tap that went through to the link would open the item's window once more, so three taps
    // must still leave exactly one.
    for (int tap = 0; tap < 3; ++tap) {
        driver_.tap(covered);
    }
    EXPECT_EQ(
        countOf(*engine::Director::instance().runningScene(),
                [](const engine::Node& node) { return dynamic_cast<const InventoryInfoView*>(&node) != nullptr; }),
        1);
}

TEST_F(ChatJourney, ANewMessageLeavesAChatScrolledBackWhereItIsAndOnlyTheNewestRowFollows) {
    ChatView& view = open();
    for (int line = 0; line < 32; ++line) {
        pushFrom(107, "Rook77", cd::ENG, "line " + std::to_string(line));
    }
    engine::TableView& table = *view.getTable()->getTableView();
    // The rows must be well over one view high, or there would be nothing to scroll back to.
    ASSERT_GT(table.container()->contentSize().height, table.viewSize().height * 1.5f);
    const engine::Rect frame = table.worldBoundingBox();
    // A row may exist without being in the table's tree at that moment, so its parent is checked
    // before its place is trusted. A missing row simply counts as out of view.
    const auto inView = [&](const std::string& text) {
        ChatViewTableCell* row = rowSaying(view, text);
        return row && row->parent() && row->worldBoundingBox().intersects(frame);
    };
    // The window hears of new lines a moment after the model holds them, and lines of the sandbox's own players may
    // come between: the newest row is waited for, not taken from the frame in which the last push was read.
    driver_.waitUntil([&] { return inView("line 31"); }, "the chat to show its newest row, line 31", 5);

    // Scrolled back, the rows stay while more arrive.
    driver_.drag({frame.midX(), frame.maxY() - 20}, {frame.midX(), frame.minY() + 20});
    driver_.advance(2);
    ASSERT_FALSE(inView("line 31"));
    std::string kept;
    for (int line = 0; line < 31 && kept.empty(); ++line) {
        if (inView("line " + std::to_string(line))) {
            kept = "line " + std::to_string(line);
        }
    }
    ASSERT_FALSE(kept.empty());
    const float keptAt = rowSaying(view, kept)->worldBoundingBox().origin.y;
    shot("chat-scrolled-back");
    pushFrom(107, "Rook77", cd::ENG, "line 32");
    // The chat's half second of quiet is counted on its clock of the server, which stands behind after a late answer.
    driver_.waitUntil([&] { return rowSaying(view, "line 32") != nullptr; }, "the row of line 32", 5);
    // The row read must stand exactly where it stood, though one more row now lies beneath it.
    EXPECT_FLOAT_EQ(rowSaying(view, kept)->worldBoundingBox().origin.y, keptAt);
    EXPECT_FALSE(inView("line 32"));
    shot("chat-scrolled-back-new");

    // Back at the newest row, the chat follows what arrives.
    driver_.drag({frame.midX(), frame.minY() + 20}, {frame.midX(), frame.maxY() - 20});
    driver_.drag({frame.midX(), frame.minY() + 20}, {frame.midX(), frame.maxY() - 20});
    driver_.advance(2);
    ASSERT_TRUE(inView("line 32"));
    pushFrom(107, "Rook77", cd::ENG, "line 33");
    driver_.waitUntil([&] { return inView("line 33"); }, "the chat to follow to line 33", 5);
}

TEST_F(ChatJourney, MessagesOfOnePostTimeGoByTheirIds) {
    ChatView& view = open();
    const int64_t now = server().with([](sandbox::Realm& realm) { return realm.nowMs(); });
    // The higher id is pushed first, so the order of arrival speaks against the order expected,
    // and the equal times leave only the id to decide. pushFrom() cannot be used for this, as it
    // picks the id and the time itself.
    for (const int64_t id : {3'000'002, 3'000'001}) {
        cd::ChatMessage message;
        message.set_id(id);
        message.set_senderid(107);
        message.mutable_sender_()->set_id(107);
        message.mutable_sender_()->set_nickname("Rook77");
        message.set_recipienttype(cd::ENG);
        message.set_message("at once " + std::to_string(id));
        message.set_posttimems(now);
        server().pushChat(message);
    }
    driver_.waitUntil([&] { return rowSaying(view, "at once 3000001") && rowSaying(view, "at once 3000002"); },
                      "both lines in the chat");
    const std::vector<ChatViewTableCell*> shown = rows(view);
    const auto at = [&](const std::string& text) {
        // The row's place counted from the oldest, so the smaller number is the earlier line.
        return std::ranges::find(shown, rowSaying(view, text)) - shown.begin();
    };
    EXPECT_LT(at("at once 3000001"), at("at once 3000002")) << "the higher id is the newer";
}

TEST_F(ChatJourney, RowsThatOutliveTheirWindowForgetIt) {
    ChatView& view = open();
    pushFrom(107, "Rook77", cd::ENG, "still here");
    driver_.waitUntil([&] { return rowSaying(view, "still here") != nullptr; });
    driver_.tap("closeButton");
    driver_.advance(1);
    // The cells outlive the window because their array does not belong to it. Without any cell
    // left the loop below would check nothing.
    ASSERT_FALSE(ChatViewTable::getCellArray().empty());
    for (const auto& cell : ChatViewTable::getCellArray()) {
        // Each cell has to let go of the closed window. The two presses after it then run with no
        // window behind them and must do so without a crash.
        EXPECT_EQ(cell->getCvDelegate(), nullptr);
        cell->onNickPress("Rook77");
        cell->onUserPrivatePress();
    }
    (void)view;
}

TEST_F(ChatJourney, OpensOverTheMapAndClosesBackToIt) {
    enterCity();
    // A window may already be open over the city on arrival; it is closed so that the map button
    // can be reached.
    if (driver_.shows("closeButton")) {
        driver_.tap("closeButton");
    }
    driver_.tap("mapButton");
    MapView& map = driver_.wait<MapView>("MapView");
    driver_.advance(2);
    settle();
    driver_.tap("chatButton");
    ChatView& view = driver_.wait<ChatView>("ChatView");
    EXPECT_EQ(view.getCurrentTab(), ChatView::kEnglishTab);
    EXPECT_TRUE(map.isInState(MapStateId::Chat));
    shot("chat-map");
    // The name is given with its window in front, so that the chat's own close button is meant.
    // The map has to leave its chat state along with it.
    driver_.tap("ChatView/closeButton");
    driver_.advance(1);
    EXPECT_FALSE(driver_.shows("ChatView"));
    EXPECT_FALSE(map.isInState(MapStateId::Chat));
}

// A screen's size in pixels, the parameter of the tests that run at several shapes.
struct ChatShape {
    float width;
    float height;
};

// GoogleTest finds this function by its name and prints the size with it when a case fails; it
// would otherwise show the raw bytes of the struct.
void PrintTo(const ChatShape& shape, std::ostream* out) {
    *out << shape.width << "x" << shape.height;
}

// Names each case by its size, as "1024x768". The cast is needed because a float would be written
// as "1024.000000", and GoogleTest does not take a dot in a test's name.
std::string chatShapeName(const testing::TestParamInfo<ChatShape>& info) {
    return std::to_string(static_cast<int>(info.param.width)) + "x" +
           std::to_string(static_cast<int>(info.param.height));
}

/// The chat at every shape of screen, from the small tablet to the wide phone.
class ChatShapesJourney : public ChatJourney, public testing::WithParamInterface<ChatShape> {
protected:
    ChatShapesJourney() { engine::Director::instance().setFrameSize({GetParam().width, GetParam().height}); }

    // Gives the pictures of each shape their own names, such as "-1024x768", so that one run does
    // not write over another's. The index 0 is a filler that the name does not use.
    std::string suffix() const { return "-" + chatShapeName({GetParam(), 0}); }

    // Asks for a common area, so two rectangles that merely share an edge do not overlap.
    static bool overlap(const engine::Rect& a, const engine::Rect& b) {
        const engine::Rect common = a.intersection(b);
        return common.size.width > 0 && common.size.height > 0;
    }

    /// Within half a pixel.
    static bool inside(const engine::Rect& outer, const engine::Rect& inner) {
        // The outer box moves out by half a pixel on each side, hence the 1 added to the width and
        // height. A box from 0 to 100 takes an inner edge at 100.4 but not one at 100.6.
        const engine::Rect grown{outer.minX() - 0.5f, outer.minY() - 0.5f, outer.size.width + 1, outer.size.height + 1};
        return grown.contains(inner.origin) && grown.contains({inner.maxX(), inner.maxY()});
    }

    /// The labels with a text under the node, as the player reads them.
    static std::vector<const engine::Label*> texts(const engine::Node& node) {
        std::vector<const engine::Label*> found;
        std::function<void(const engine::Node&)> walk = [&](const engine::Node& at) {
            if (const auto* label = dynamic_cast<const engine::Label*>(&at);
                label && label->isVisible() && !label->text().empty()) {
                found.push_back(label);
            }
            for (const engine::Node* child : at.children()) {
                // A hidden child is skipped with all that it holds, for a label can be visible by
                // its own flag while its parent is hidden.
                if (child->isVisible()) {
                    walk(*child);
                }
            }
        };
        walk(node);
        return found;
    }
};

TEST_P(ChatShapesJourney, ThePartnerChoiceLeavesEveryPrivateRowWholeAndOpensOverThemWithEveryPartner) {
    ChatView& view = open();
    write(view, "@Brannoch: hi");
    awaitAnswerFrom(view, "Brannoch");
    pushFrom(107, "Rook77", cd::PRIVATE, "psst, over here");
    driver_.advance(1);
    ASSERT_EQ(view.getCurrentTab(), ChatView::kPrivateTab);
    shot("chat-partners" + suffix());

    auto& choice = *findNamed<DropDownMenu>(view, "privateChatSwitcher");
    ASSERT_TRUE(driver_.shows("privateChatSwitcher"));
    const engine::Rect chooser = choice.worldBoundingBox();
    const engine::Rect list = view.getTable()->getTableView()->worldBoundingBox();
    const std::vector<ChatViewTableCell*> shown = rows(view);
    // Three private lines exist by now, but the tab shows those of the chosen partner only: the
    // greeting and Brannoch's answer. Rook77's line waits behind the partner choice.
    ASSERT_EQ(shown.size(), 2u);
    for (ChatViewTableCell* row : shown) {
        const std::string line = row->getMessage().message();
        const engine::Rect place = row->worldBoundingBox();
        EXPECT_TRUE(inside(list, place)) << line << ": the row is not whole in the list, " << place.minY() << "-"
                                         << place.maxY() << " in " << list.minY() << "-" << list.maxY();
        const auto* time = findNamed<engine::Label>(*row, "labelPostTime");
        ASSERT_NE(time, nullptr);
        // The partner choice lies at the top of the list's area, so the time, the actions and
        // every text of the rows are each checked against it.
        EXPECT_FALSE(overlap(time->worldBoundingBox(), chooser)) << line << ": its time under the partner choice";
        EXPECT_LE(time->worldBoundingBox().maxY(), list.maxY() + 0.5f) << line << ": its time above the list";
        if (row->getAbuseButton()->isVisible()) {
            EXPECT_FALSE(overlap(row->getAbuseButton()->worldBoundingBox(), chooser))
                << line << ": its actions under the partner choice";
        }
        for (const engine::Label* label : texts(*row)) {
            EXPECT_FALSE(overlap(label->worldBoundingBox(), chooser))
                << line << ": \"" << label->text() << "\" under the partner choice";
        }
    }

    // Open, it lists every partner inside the window, and a choice shows that partner's lines.
    driver_.tap("privateChatSwitcher/selectedItemButton");
    driver_.advance(0.5f);
    shot("chat-partners-open" + suffix());
    const engine::Rect window = view.worldBoundingBox();
    const engine::Rect back = findNamed<engine::Node>(choice, "itemListBackground")->worldBoundingBox();
    EXPECT_TRUE(inside(window, back)) << "the list out of the window";
    for (const std::string partner : {"Brannoch", "Rook77"}) {
        const engine::Node* item = driver_.find("DropDownMenuItem/" + partner);
        ASSERT_NE(item, nullptr) << partner << " is not listed";
        EXPECT_TRUE(inside(back, item->worldBoundingBox())) << partner << " off the list";
    }
    // The choice must close the list and change the rows: Rook77's line appears, and the rows sent
    // by Brannoch go.
    driver_.tap("DropDownMenuItem/Rook77");
    driver_.advance(0.5f);
    EXPECT_FALSE(driver_.shows("DropDownMenuItem"));
    EXPECT_NE(rowSaying(view, "psst, over here"), nullptr);
    EXPECT_EQ(rowFrom(view, "Brannoch"), nullptr);
}

TEST_P(ChatShapesJourney, EveryTabOfAStaffMemberStandsInTheTabRowWithItsTitleWhole) {
    // A tester has a tab for each language.
    server().with([](sandbox::Realm& realm) { realm.user().mutable_sud_()->set_status(256); });
    ChatView& view = open();
    const engine::Rect window = view.worldBoundingBox();
    // Checks one set of tabs against the things around them. A failed ASSERT leaves only this
    // lambda, not the test, so the second set is still looked at.
    const auto standInTheRow = [&](const std::vector<std::string>& tabs, const engine::Rect& below) {
        std::vector<engine::Rect> taken;
        for (const std::string& tab : tabs) {
            const auto* button = findNamed<engine::Button>(view, tab);
            ASSERT_NE(button, nullptr) << tab;
            ASSERT_TRUE(button->isVisible()) << tab;
            const engine::Rect place = button->worldBoundingBox();
            EXPECT_GE(place.minY(), below.maxY()) << tab << " over the list";
            EXPECT_TRUE(inside(window, place)) << tab << " out of the window";
            // Compares each tab with those placed before it, which covers every pair once: 10
            // pairs for five tabs and 15 for six.
            for (const engine::Rect& other : taken) {
                EXPECT_FALSE(overlap(place, other)) << tab << " over another tab";
            }
            taken.push_back(place);
            EXPECT_TRUE(inside(place, button->titleLabel()->worldBoundingBox()))
                << tab << ": \"" << button->titleLabel()->text() << "\" wider than its button";
        }
    };
    driver_.advance(1);
    shot("chat-staff-tabs" + suffix());
    standInTheRow({"localButton", "localEngButton", "localOtherButton", "clanButton", "eventButton"},
                  view.getTable()->worldBoundingBox());

    write(view, "@Brannoch: hi");
    driver_.waitUntil([&] { return driver_.shows("privateChatButton"); });
    driver_.advance(1);
    shot("chat-staff-tabs-private" + suffix());
    // Writing to a partner adds a sixth tab and the partner choice, so the tabs are now measured
    // against that choice, which stands over the rows.
    standInTheRow(
        {"localButton", "localEngButton", "localOtherButton", "clanButton", "eventButton", "privateChatButton"},
        findNamed<DropDownMenu>(view, "privateChatSwitcher")->worldBoundingBox());
}

TEST_P(ChatShapesJourney, TheHeaderNamesTheChatWholeOnTheScreenAndClearOfTheTabs) {
    ChatView& view = open();
    write(view, "@Brannoch: hi");
    driver_.waitUntil([&] { return driver_.shows("privateChatButton"); });
    driver_.advance(1);
    shot("chat-header" + suffix());

    const auto* header = findNamed<engine::Label>(view, "headerLabel");
    ASSERT_NE(header, nullptr);
    ASSERT_TRUE(driver_.shows("headerLabel"));
    EXPECT_EQ(header->text(), "Chat");
    const engine::Rect title = header->worldBoundingBox();
    // The screen's rectangle starts at the origin and takes the whole window's size.
    const engine::Rect screen{{}, engine::Director::instance().windowSize()};
    EXPECT_TRUE(inside(screen, title)) << "the header off the screen";
    const engine::Rect ribbon = findNamed<engine::Node>(view, "headerSprite")->worldBoundingBox();
    EXPECT_TRUE(inside(ribbon, title)) << "the header off its ribbon";
    // The ribbon's outline is its outermost pixels: all of it stands on the screen.
    EXPECT_TRUE(inside(screen, ribbon)) << "the ribbon cut at " << ribbon.minY() << "-" << ribbon.maxY()
                                        << " on a screen " << screen.size.height << " high";
    for (const std::string tab : {"localButton", "clanButton", "eventButton", "privateChatButton"}) {
        const auto* button = findNamed<engine::Button>(view, tab);
        ASSERT_NE(button, nullptr) << tab;
        EXPECT_FALSE(overlap(button->worldBoundingBox(), title)) << "the header over " << tab;
        // The ribbon may touch a tab's button but not the button's words, so here the title label
        // is measured instead of the button.
        EXPECT_FALSE(overlap(button->titleLabel()->worldBoundingBox(), ribbon))
            << "the ribbon over " << tab << "'s title";
    }
}

// Each of the three parameterised tests runs once for each of these five sizes, 15 cases in all.
INSTANTIATE_TEST_SUITE_P(Shapes, ChatShapesJourney,
                         testing::Values(ChatShape{1024, 768}, ChatShape{1280, 720}, ChatShape{1680, 720},
                                         ChatShape{1920, 864}, ChatShape{2000, 900}),
                         chatShapeName);

TEST(ChatMarkup, OnlyDigitsMakeAFightIdAndOnlyPlainNamesMakeAPicture) {
    // The first entry names its type, which lets the bare braces after it be read as pairs of the
    // same kind. Apart from the empty id, each refused one has at least one character that is not
    // a digit, be it a slash, a letter, a minus or a space.
    for (const auto& [id, valid] :
         {std::pair{"123456", true}, {"", false}, {"12/../34", false}, {"1a", false}, {"-5", false}, {"12 3", false}}) {
        EXPECT_EQ(ChatViewFightLog::isValidFightId(id), valid) << id;
    }
    // A dot by itself does no harm to a name, as "smile.png" shows; separators of either kind,
    // ".." and an empty name are what gets one refused.
    for (const auto& [name, valid] : {std::pair{"smile", true},
                                      {"smile.png", true},
                                      {"avatars/../x", false},
                                      {"/etc/passwd", false},
                                      {"a\\b", false},
                                      {"..", false},
                                      {"", false}}) {
        EXPECT_EQ(ChatViewTableCell::isPictureName(name), valid) << name;
    }
}

TEST_F(ChatJourney, TheEventsTabSaysWhatItListsUntilTheGameHasToldSomething) {
    ChatView& view = open();
    driver_.tap("eventButton");
    driver_.advance(0.5f);
    ASSERT_EQ(view.getCurrentTab(), ChatView::kEventsTab);
    EXPECT_FALSE(driver_.shows("ChatView/sendButton")) << "nothing is written to the events";
    EXPECT_TRUE(driver_.shows("ChatView/No events yet. The rewards and news that the game shows you are kept here."));
    shot("chat-events-empty");

    // The event goes straight into the model, with no server between. The tab is then left and
    // opened again, after which it must list the event and no longer show the notice.
    Client::sharedInstance()->getChatModel()->addEventMessage("A chest of the lessons: 100 gold");
    driver_.tap("localButton");
    driver_.tap("eventButton");
    driver_.advance(0.5f);
    EXPECT_NE(rowSaying(view, "A chest of the lessons: 100 gold"), nullptr);
    EXPECT_FALSE(driver_.shows("ChatView/No events yet. The rewards and news that the game shows you are kept here."));
}

TEST_F(ChatJourney, AnEventOffersNoActionsOverASenderThatItHasNot) {
    ChatView& view = open();
    Client::sharedInstance()->getChatModel()->addEventMessage("A chest of the lessons: 100 gold");
    driver_.tap("eventButton");
    driver_.advance(0.5f);
    ChatViewTableCell* event = rowSaying(view, "A chest of the lessons: 100 gold");
    ASSERT_NE(event, nullptr);
    // The game told it, not a player: there is nobody to write to, ignore or report.
    EXPECT_FALSE(event->getAbuseButton()->isVisible());
    // A player's line keeps its actions.
    pushFrom(107, "Rook77", cd::ENG, "hello");
    driver_.tap("localButton");
    driver_.advance(0.5f);
    EXPECT_TRUE(rowSaying(view, "hello")->getAbuseButton()->isVisible());
}

}  // namespace

namespace {

/// The chat drawn frame after frame as the desktop's release game draws it: frames kept and copied to the window,
/// unchanged nodes handing over what they drew, and no check walking them all the same.
class ChatDrawnAsTheDesktopDraws : public ChatJourney {
protected:
    // Frames have to be drawn for the pixels to be read back, so this fixture asks for drawing
    // always, and then sets the small phone's size.
    ChatDrawnAsTheDesktopDraws() : ChatJourney(testScreen::Drawing::Always) {
        engine::Director::instance().setFrameSize({1176, 664});
    }
    // The renderer is one object for the whole process, so each of the five switches is put back
    // here; otherwise later tests in the same run would draw under this fixture's settings.
    ~ChatDrawnAsTheDesktopDraws() override {
        engine::Renderer& renderer = engine::Renderer::instance();
        renderer.setKeepingFrames(false);
        renderer.setEarlyHandOff(false);
        renderer.setMaskingAreas(false);
        renderer.setWindowKeepsPixels(true);
        renderer.setCheckingRepeats(true);
    }

    // Called by the test after the chat is open, so entering the city still runs under the usual
    // settings. A switch added here needs its counterpart in the destructor.
    void drawAsTheDesktop() {
        engine::Renderer& renderer = engine::Renderer::instance();
        renderer.setKeepingFrames(true);
        renderer.setEarlyHandOff(true);
        renderer.setMaskingAreas(true);
        renderer.setWindowKeepsPixels(false);
        renderer.setCheckingRepeats(false);
    }

    /// Frames drawn one after another while no finger touches the screen.
    void drawFrames(float seconds) {
        // Advances the game and draws in turn, so each step gets a frame of its own, as on a real
        // screen.
        for (float passed = 0; passed < seconds; passed += kFrameSeconds) {
            step();
            engine::Director::instance().render();
        }
    }

    /// The box's pixels as the latest kept frame left them, and as the same frame drawn whole.
    std::pair<engine::Image, engine::Image> boxBothWays(const engine::Node& box) {
        // The kept picture has to be read first, because the second render draws over it. No step
        // comes between the two, so the game's state is the same and any difference is due to the
        // way of drawing. Keeping is switched on again for the next case.
        engine::Renderer& renderer = engine::Renderer::instance();
        const engine::Size frame = engine::Director::instance().frameSize();
        const engine::Image kept = renderer.readPixels(frame);
        renderer.setKeepingFrames(false);
        engine::Director::instance().render();
        const engine::Image whole = renderer.readPixels(frame);
        renderer.setKeepingFrames(true);
        const engine::Rect area = box.worldBoundingBox();
        // World heights grow upwards and picture rows downwards, so the box's maxY gives the first
        // row of the cut and its minY the last.
        const engine::Point low = engine::Director::instance().worldToScreen({area.minX(), area.maxY()});
        const engine::Point high = engine::Director::instance().worldToScreen({area.maxX(), area.minY()});
        const auto cut = [&](const engine::Image& image) {
            // Both pictures are cut with the same corners, rounded down to whole pixels, so their
            // bytes can be compared one by one.
            engine::Image part{.width = static_cast<int>(high.x - low.x), .height = static_cast<int>(high.y - low.y)};
            for (int y = 0; y < part.height; ++y) {
                for (int x = 0; x < part.width; ++x) {
                    const engine::Rgba pixel = image.at(static_cast<int>(low.x) + x, static_cast<int>(low.y) + y);
                    part.pixels.insert(part.pixels.end(), {pixel.r, pixel.g, pixel.b, pixel.a});
                }
            }
            return part;
        };
        return {cut(kept), cut(whole)};
    }
};

}  // namespace

TEST_F(ChatDrawnAsTheDesktopDraws, KeysTypedLongAfterTheLastTouchAreDrawnInTheNextFrame) {
    struct Case {
        const char* name;
        bool privateLine;
        std::string before;
        std::string typed;
    };
    // The three cases cover a line that fits, one already too long when the keys come, and a
    // private one that outgrows the box during the typing.
    const std::vector<Case> cases{
        {"short", false, "Hi", "XYZ"},
        {"cut at its start", false, "When does the crafting open again and what the watchtower gives?Hi", "XYZ"},
        {"after #/@", true, "", std::string(95, 'q')},
    };
    ChatView& view = open();
    drawAsTheDesktop();
    for (const Case& each : cases) {
        SCOPED_TRACE(each.name);
        // The box is shared by all the cases, so the previous line is cleared before the next one
        // begins.
        view.getEditBox()->setText("");
        driver_.tap(*view.getEditBox());
        if (each.privateLine) {
            driver_.tap("ChatView/privateButton");
        }
        driver_.type(each.before);
        // Two seconds of frames without a touch separate the last tap from the keys, so that the
        // keys alone must cause the box to be drawn anew.
        drawFrames(2);
        // Key by key, a frame each, as a player types.
        for (const char key : each.typed) {
            engine::Keyboard::instance().type(std::string(1, key));
            step();
            engine::Director::instance().render();
        }
        // Makes sure that the letters reached the box; two equal pictures of a box that took no
        // keys would prove nothing.
        EXPECT_THAT(view.getEditBox()->text(), testing::EndsWith(each.typed));
        const auto [kept, whole] = boxBothWays(*view.getEditBox());
        // Compared as a plain truth, so that a failure prints the sentence and not every byte of
        // both pictures.
        EXPECT_TRUE(kept.pixels == whole.pixels) << "the box draws what it holds";
        // Gives the keyboard back, so that the next case's tap starts a new editing as the first
        // one did.
        view.getEditBox()->endEditing();
    }
}
