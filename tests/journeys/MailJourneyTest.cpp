/*
 * Drives the game's mail in a running client against a sandbox server. A fixture enters the city
 * and closes the news, the tests open the mail and tap buttons by name path, and the results are
 * read in three places: the screen, the client's PostOffice and the requests that the server
 * received. The server's log is cleared before an action, so that the requests counted after it
 * belong to that action. Some fixtures choose a screen size or fill a data folder, which has to
 * happen before the game starts. The later ones note where rows stand, let a letter arrive and
 * compare.
 */
#include <cstdlib>
#include <set>

#include <gmock/gmock.h>
#include <unistd.h>

#include "game.pb.h"
#include "map_command.pb.h"
#include "postoffice_command.pb.h"

#include "engine/control/Button.h"
#include "engine/control/EditBox.h"
#include "engine/input/Keyboard.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/scene/Director.h"
#include "engine/text/Label.h"
#include "logic/model/Client.h"
#include "logic/model/mail/PostOffice.h"
#include "sandbox/features/Mail.h"
#include "sandbox/features/Raids.h"
#include "screens/city/CityView.h"
#include "screens/post/PostView.h"
#include "screens/post/PostViewLetterCellFight.h"
#include "screens/post/PostViewLetterCellSystem.h"
#include "screens/post/PostViewTable.h"
#include "support/JourneyTest.h"
#include "support/Messages.h"
#include "support/ScreenOf.h"
#include "support/ScreenSize.h"
#include "ui/layout/LayoutHelper.h"
#include "ui/widget/window/AdvancedWindow.h"
#include "ui/widget/window/AdvancedWindowTab.h"

namespace {

// The id has to come back from several sides: as the sender of the welcome letter, as an entry of
// the ignore list, and as the recipient found for a nickname typed in lower case.
constexpr int64_t kBrannoch = 101;  // one of the sample world's people

// Starts each test in the city with the mail closed and the game at rest.
class MailJourney : public JourneyTest {
protected:
    // The news does not come up in every world, so it is closed when it shows. It has to go before
    // a test taps the bottom bar.
    MailJourney() {
        enterCity();
        if (driver_.shows("NewsView")) {
            driver_.tap("NewsView/closeButton");
        }
        settle();
    }

    // Asked of the client on every call and not kept, so that a test can use it on both sides of a
    // restart.
    PostOffice& office() { return *Client::sharedInstance()->getPostOffice(); }

    // Other windows carry this name too: the clan's and the army centre's are closed through it
    // further down. The result is the mail's frame as long as the mail is the window that is open.
    AdvancedWindow& frame() { return driver_.wait<AdvancedWindow>("AdvancedWindow"); }

    // Leaves the choice of the first tab to the mail. The events come up in the untouched sample
    // world, but the Letters do after a private letter was pushed, so a test that needs a certain
    // tab opens it itself.
    void openMail() {
        driver_.tap("postButton");
        driver_.wait("PostView");
        settle();
    }

    // The mail has to be open already, as the title is looked up inside its window: "Battles"
    // becomes "AdvancedWindow/Battles".
    void openTab(const std::string& title) {
        driver_.tap("AdvancedWindow/" + title);
        settle();
    }

    // The tap comes first because typed text names no field: it goes to the edit box that the tap
    // has chosen.
    void typeInto(const std::string& holder, const std::string& text) {
        driver_.tap(holder + "/EditBox");
        driver_.type(text);
    }

    /// Taps a button of the first battle report in the Battles tab, and tells which letter that is (0 if none).
    int64_t tapOnTheFirstBattleReport(const std::string& button) {
        // Keeps the first match in the order of the letters: once an id is held, the condition
        // fails and the id is carried on. Zero means that none was found yet.
        int64_t battle = 0;
        for (const auto& [id, letter] : office().getLetters()) {
            battle = battle == 0 && letter->getLetterType() == go::BATTLE ? id : battle;
        }
        // A function that returns a value cannot use the ASSERT macros, so the missing report is
        // told by 0 and the callers assert on it, before the mail has been opened.
        if (battle == 0) {
            return 0;
        }
        openMail();
        openTab("Battles");
        // Opening the mail and its tab may send requests of their own. Clearing the log here
        // leaves what the button sends.
        server().forgetRequests();
        // The path finds a row by its kind and not by the id. The two agree because the sample
        // world has a single battle report.
        driver_.tap("PostViewLetterCellFight/" + button);
        settle();
        return battle;
    }
};

TEST_F(MailJourney, ANewPlayerHasOneLetterOfEachKindAndReadsThem) {
    // A vector and not a set, so that the two system letters count as two in the comparison.
    std::vector<go::LetterType> kinds;
    for (const auto& [id, letter] : office().getLetters()) {
        kinds.push_back(letter->getLetterType());
        EXPECT_GT(letter->getValidUntil(), 0) << id;
        EXPECT_GT(letter->getPostTimeMs(), 0) << id;
    }
    // Two system letters: the second is the steward's list of links.
    EXPECT_THAT(kinds, testing::UnorderedElementsAre(go::PRIVATE, go::BATTLE, go::EVENT, go::SYSTEM, go::SYSTEM,
                                                     go::GIFT_FRIEND, go::GIFT_CLAN, go::EXPEDITION, go::PROMO_CODE));
    // No tab is tapped before the next check, so it also shows that the mail opens on the events
    // here.
    openMail();
    // The newest is the steward's list of links, an event.
    EXPECT_TRUE(driver_.shows("Barracks below level 3"));
    shot("mail-events");
    openTab("Letters");
    EXPECT_TRUE(driver_.shows("userInfo/Brannoch"));
    shot("mail-letters");
    openTab("Battles");
    EXPECT_TRUE(driver_.shows("attackerUserInfo/Grimwald"));
    EXPECT_TRUE(driver_.shows("openFight"));
    EXPECT_TRUE(driver_.shows("revengeButton"));
    shot("mail-battles");
}

// Builds each row through the table's own methods instead of reading what the list shows at the
// moment, so rows beyond the screen's edge are measured as well. All boxes are in the coordinates
// of their row.
TEST_F(MailJourney, NoButtonOfAnEventLetterLiesOverAnotherOrOverItsText) {
    openMail();
    auto& table = driver_.wait<PostViewTable>("tableLayer");
    ASSERT_GT(table.getCellCount(), 0);
    int gifts = 0;
    for (int index = 0; index < table.getCellCount(); ++index) {
        // The Ref shares in the ownership of the row, and the plain child pointers below are good
        // for as long as it is held, which is one turn of the loop.
        engine::Ref<engine::TableCell> row = table.tableCellAtIndex(table.getTableView(), static_cast<size_t>(index));
        ASSERT_TRUE(row);
        std::vector<std::pair<std::string, engine::Rect>> boxes;
        for (engine::Node* child : row->children()) {
            if (child->isVisible() && dynamic_cast<engine::Button*>(child)) {
                boxes.emplace_back(child->name(), child->boundingBox());
            }
            // The text lies two levels below the row, so its origin goes to the world's
            // coordinates and back into the row's. A button is a direct child, and its bounding
            // box is in the row's coordinates already. What is measured is the text inside
            // layerMessage, not the area around it.
            for (engine::Node* inner : child->children()) {
                if (inner->name() == "layerMessage" && !inner->children().empty()) {
                    const engine::Node& text = *inner->children().front();
                    boxes.emplace_back("the message", engine::Rect{row->toLocal(text.toWorld({})), text.contentSize()});
                }
            }
        }
        // Hidden buttons were left out of the boxes, so this counts the action buttons that a
        // player can see.
        gifts += std::count_if(boxes.begin(), boxes.end(), [](auto& box) { return box.first == "actionButton"; });
        // The action button shares its line with Keep and Delete, and reads in their size.
        std::set<std::string> fonts;
        // Sizes are compared by the names of the labels' fonts: equal names fall together in the
        // set, so a line in one size gives 1 and a row without such labels gives 0. The reply
        // button is passed over and may read in a size of its own.
        for (engine::Node* child : row->children()) {
            if (!child->isVisible() || !dynamic_cast<engine::Button*>(child) || child->name() == "replyButton") {
                continue;
            }
            for (engine::Node* inner : child->children()) {
                if (auto* label = dynamic_cast<engine::Label*>(inner); label && !label->text().empty()) {
                    fonts.insert(label->fontName());
                }
            }
        }
        EXPECT_LE(fonts.size(), 1u) << "row " << index << ": the buttons of one line read in different sizes";
        // With nothing beside it, the text takes the row's width rather than a narrow column of it.
        if (auto* system = dynamic_cast<PostViewLetterCellSystem*>(row.get())) {
            // An expedition's letter counts from the start as having something beside its text.
            // For the other kinds it depends on whether the reply button shows.
            bool beside = system->getLetter()->getLetterType() == go::EXPEDITION;
            const engine::Node* text = nullptr;
            for (engine::Node* child : row->children()) {
                beside = beside || (child->name() == "replyButton" && child->isVisible());
                for (engine::Node* inner : child->children()) {
                    // Holds the message's area, not the text in it, since the width that the row
                    // grants is what is measured below.
                    text = inner->name() == "layerMessage" ? inner : text;
                }
            }
            ASSERT_NE(text, nullptr);
            if (!beside) {
                // With a row 500 wide, for instance, the area has to be wider than 400.
                EXPECT_GT(text->contentSize().width, row->contentSize().width * 0.8f) << "row " << index;
            }
        }
        // Starting the second index after the first compares each pair once and no box with
        // itself.
        for (size_t one = 0; one < boxes.size(); ++one) {
            for (size_t other = one + 1; other < boxes.size(); ++other) {
                const engine::Rect common = boxes[one].second.intersection(boxes[other].second);
                // An overlap of up to 1 in either direction passes, so edges that touch or round
                // into each other are no failure: 40 by 1 is accepted, 40 by 2 is not.
                EXPECT_TRUE(common.size.width <= 1 || common.size.height <= 1)
                    << "row " << index << ": " << boxes[one].first << " lies over " << boxes[other].first;
            }
        }
    }
    // Without this the checks of the action button could pass on a list that holds none.
    EXPECT_GT(gifts, 0) << "a friend's gift, with its button to send one back, is among the events";
    const engine::Rect list = table.getTableView()->worldBoundingBox();
    // Takes pictures for the eye and checks nothing. Each drag covers nearly the height of the
    // list and stays 20 inside its edges, so that the touch begins on the list.
    for (int page = 0; page < 3; ++page) {
        driver_.drag({list.midX(), list.minY() + 20}, {list.midX(), list.maxY() - 20});
        driver_.advance(1);
        shot("mail-events-" + std::to_string(page + 1));
    }
}

TEST_F(MailJourney, EveryRowOfTheEventsTabHasTheSizeOfALettersRowUnlessItsTextNeedsMore) {
    openMail();  // on the events tab, which holds unread letters
    auto& table = driver_.wait<PostViewTable>("tableLayer");
    ASSERT_GT(table.getCellCount(), 0);
    // Gathers the kinds that were found at the plain size. The two checks after the loop then
    // prove that an event and a friend's gift went through that branch, and not just through the
    // one for long texts.
    std::set<int> kinds;
    for (int index = 0; index < table.getCellCount(); ++index) {
        // The size announced for an index and the row built for it are two separate answers of the
        // table, and the test holds one against the other.
        const engine::Size size = table.tableCellSizeForIndex(table.getTableView(), static_cast<size_t>(index));
        engine::Ref<engine::TableCell> row = table.tableCellAtIndex(table.getTableView(), static_cast<size_t>(index));
        // The cast is to a reference, so a row of another class throws and fails the test here
        // instead of giving a null pointer.
        const mclient::Letter* letter = dynamic_cast<PostViewLetterCell&>(*row).getLetter();
        ASSERT_NE(letter, nullptr);
        SCOPED_TRACE(testing::Message() << "row " << index << " of kind " << letter->getLetterType());
        EXPECT_EQ(size.width, postRowSize().width);
        const engine::Node* area = nullptr;
        for (engine::Node* child : row->children()) {
            for (engine::Node* inner : child->children()) {
                area = inner->name() == "layerMessage" ? inner : area;
            }
        }
        ASSERT_NE(area, nullptr);
        ASSERT_FALSE(area->children().empty());
        // The height that the text needs is set against the height that its area offers. If the
        // text fits, the row keeps the plain size.
        const float text = area->children().front()->contentSize().height;
        if (text <= area->contentSize().height) {
            EXPECT_EQ(size.height, postRowSize().height);
            kinds.insert(letter->getLetterType());
        } else {
            // The row grows by just what is lacking: with a text 90 high in an area of 60, the row
            // is 30 higher than a plain one.
            EXPECT_EQ(size.height, postRowSize().height + text - area->contentSize().height);
        }
    }
    EXPECT_TRUE(kinds.contains(go::EVENT)) << "the harvest festival's letter keeps the size of a row";
    EXPECT_TRUE(kinds.contains(go::GIFT_FRIEND));
}

// Follows one letter through its life: pushed while the mail is closed, shown, kept, found again
// among the favourites and deleted from there.
TEST_F(MailJourney, APushedLetterIsKeptAsAFavouriteAndDeleted) {
    // The validity ends far in the future, so the letter cannot run out during the test, however
    // old its post time of 1 makes it.
    server().push(proto::PONewLetter_ntfc,
                  message<proto::PONewLetter_ntfc_task>("letter { id: 900 senderId: 102 recipientId: 7 letterType: "
                                                        "PRIVATE message: \"Meet me at the ford.\" postTimeMs: 1 "
                                                        "validUntil: 99999999999999 sender_ { id: 102 nickName: "
                                                        "\"Isolde\" } }"));
    settle();
    openMail();
    // No tab was tapped, so this is the mail's own choice, and the pushed letter shows on it.
    EXPECT_EQ(frame().getSelectedTabId(), 1);
    EXPECT_TRUE(driver_.shows("Meet me at the ford."));

    server().forgetRequests();
    driver_.tap("PostView/favoriteButton");
    settle();
    // Brannoch's letter is on this tab too, so the id in the request tells which row the tap
    // reached. The flag tells keeping from letting go, which go out as the same request.
    const auto favourites = server().received<proto::POFavorite_in>();
    ASSERT_EQ(favourites.size(), 1u);
    EXPECT_THAT(favourites[0].ids(), testing::ElementsAre(900));
    EXPECT_TRUE(favourites[0].flag());
    EXPECT_TRUE(office().getLetter(900)->isFavorite());

    openTab("Favourites");
    EXPECT_TRUE(driver_.shows("Meet me at the ford."));
    // The request that kept the letter is still in the log, and the delete is to be read on its
    // own.
    server().forgetRequests();
    driver_.tap("PostView/deleteButton");
    settle();
    const auto deleted = server().received<proto::PODelete_in>();
    ASSERT_EQ(deleted.size(), 1u);
    EXPECT_THAT(deleted[0].letterids(), testing::ElementsAre(900));
    EXPECT_FALSE(driver_.shows("Meet me at the ford."));
    // The letter has to be gone from the client's store as well as from the screen, or another tab
    // could still list it.
    EXPECT_EQ(office().getLetter(900), nullptr);
}

TEST_F(MailJourney, ABattleReportsStarKeepsItAmongTheFavourites) {
    const int64_t battle = tapOnTheFirstBattleReport("favoriteButton");
    ASSERT_NE(battle, 0);
    const auto favourites = server().received<proto::POFavorite_in>();
    ASSERT_EQ(favourites.size(), 1u);
    EXPECT_THAT(favourites[0].ids(), testing::ElementsAre(battle));
    EXPECT_TRUE(favourites[0].flag());
    EXPECT_TRUE(office().getLetter(battle)->isFavorite());
    // The favourites take in letters of different kinds: a report appears here under the same
    // attacker's path as among the Battles.
    openTab("Favourites");
    EXPECT_TRUE(driver_.shows("attackerUserInfo/Grimwald"));
}

// Deleting one letter asks no question: the request goes out at the tap, where deleting a whole
// tab first opens an alert.
TEST_F(MailJourney, ABattleReportsDeleteTakesItOutOfTheMail) {
    const int64_t battle = tapOnTheFirstBattleReport("deleteButton");
    ASSERT_NE(battle, 0);
    const auto deleted = server().received<proto::PODelete_in>();
    ASSERT_EQ(deleted.size(), 1u);
    EXPECT_THAT(deleted[0].letterids(), testing::ElementsAre(battle));
    EXPECT_EQ(office().getLetter(battle), nullptr);
}

TEST_F(MailJourney, DeleteAllAsksFirstAndThenEmptiesOnlyTheOpenTab) {
    std::set<int64_t> battles;
    size_t others = 0;
    for (const auto& [id, letter] : office().getLetters()) {
        // Both arms are cast to void because a conditional needs one type for the two, and an
        // insert and a count have different ones.
        letter->getLetterType() == go::BATTLE ? void(battles.insert(id)) : void(++others);
    }
    // With no report in the store, the comparison of the deleted ids below would say nothing.
    ASSERT_FALSE(battles.empty());
    openMail();
    openTab("Battles");
    server().forgetRequests();
    driver_.tap("PostView/deleteAllButton");
    ASSERT_TRUE(driver_.shows("AlertBox/No"));
    driver_.tap("AlertBox/No");
    settle();
    EXPECT_TRUE(server().received<proto::PODelete_in>().empty()) << "a refusal deletes nothing";
    EXPECT_TRUE(driver_.shows("attackerUserInfo/Grimwald"));

    // The log needs no clearing here: it was just found empty, so the one delete request after
    // this comes from the Yes.
    driver_.tap("PostView/deleteAllButton");
    driver_.tap("AlertBox/Yes");
    settle();
    const auto deleted = server().received<proto::PODelete_in>();
    ASSERT_EQ(deleted.size(), 1u);
    // One request carries all the reports. Comparing sets leaves the order of the ids in it free.
    EXPECT_EQ(std::set<int64_t>(deleted[0].letterids().begin(), deleted[0].letterids().end()), battles);
    EXPECT_FALSE(driver_.shows("attackerUserInfo/Grimwald"));
    EXPECT_TRUE(driver_.shows("labelEmptyTable"));
    EXPECT_EQ(office().getLetters().size(), others) << "the other tabs keep their letters";
    shot("mail-battles-deleted");
}

TEST_F(MailJourney, EachButtonOfAnEventLetterDoesWhatItSays) {
    // One button to try: the kind picks the row, the button's name picks the node in it, and
    // answered is asked until it turns true. The last text serves for the trace, for a wait that
    // fails and for the picture's name.
    struct Press {
        go::LetterType kind;
        const char* button;
        std::function<bool()> answered;
        const char* what;
    };
    // The argument is an empty message that serves for its type alone: sent(proto::PODelete_in{})
    // makes a check that turns true once the server has received a PODelete_in. The log has to be
    // cleared before the press, or an older request would answer for it.
    const auto sent = [this]<class Request>(Request) {
        return [this] { return !server().received<Request>().empty(); };
    };
    // The pointer to the name is captured, not its characters, so the name has to outlive the
    // check. The string literals passed below do.
    const auto seen = [this](const char* name) { return [this, name] { return driver_.shows(name); }; };
    // Those that leave the mail for another window come last.
    const std::vector<Press> presses{
        {go::EXPEDITION, "favoriteButton", sent(proto::POFavorite_in{}), "Keep keeps it"},
        {go::EXPEDITION, "deleteButton", sent(proto::PODelete_in{}), "Delete deletes it"},
        {go::PROMO_CODE, "replyButton", seen("Copied to the clipboard"), "Copy code tells that the code is copied"},
        {go::GIFT_CLAN, "replyButton", seen("ClanView"), "Clan opens the clan"},
        {go::GIFT_FRIEND, "actionButton",
         [this] { return driver_.shows("ArmyInfoWindow") && !driver_.shows("PostView"); },
         "Send back leaves the mail for the army centre"},
    };
    openMail();
    // The order counts for the first two as well: Keep and Delete aim at the same expedition
    // letter, the sample world's one of that kind, and it is gone after the second.
    for (const Press& press : presses) {
        SCOPED_TRACE(press.what);
        if (!driver_.shows("PostView")) {
            // Back from the window that the last press opened, to the mail as the bottom bar opens it.
            driver_.tap("AdvancedWindow/closeButton");
            settle();
            openMail();
        }
        // The mail chooses its first tab itself, so after a new opening it may stand on another
        // one.
        if (frame().getSelectedTabId() != PostView::kEventsTab) {
            openTab("Events");
        }
        // The rows as the list shows them.
        engine::Node* button = nullptr;
        // Held in a std::function because the lambda calls itself. It keeps the first match, and a
        // cell that holds no letter at the moment is passed over.
        std::function<void(engine::Node&)> walk = [&](engine::Node& node) {
            auto* cell = dynamic_cast<PostViewLetterCell*>(&node);
            if (cell && cell->getLetter() && cell->getLetter()->getLetterType() == press.kind) {
                button = button ? button : findNamed<engine::Button>(node, press.button);
            }
            for (engine::Node* child : node.children()) {
                walk(*child);
            }
        };
        // Along the list, as a player's finger goes, until the row's button stands in it.
        engine::Node& list = driver_.wait("PostView/tableLayer");
        // In the world's coordinates, like the buttons' boxes and the points of the drags.
        const engine::Rect shown = list.worldBoundingBox();
        // Four drags of 200 one way make up to 800, and the eight that follow make up to 1600
        // back, so the search passes its starting point and covers rows on either side of it.
        for (int drags = 0; drags < 12; ++drags) {
            // Forgets the button of the last look: after a drag its cell may hold another letter.
            button = nullptr;
            walk(list);
            // The middle of the button has to lie inside the list. A row that is partly cut off
            // will do, if its button can be reached.
            if (button && shown.contains(button->worldBoundingBox().center())) {
                break;
            }
            // Down the list first, then back up it.
            const float from = drags < 4 ? shown.minY() + 40 : shown.maxY() - 40;
            driver_.drag({shown.center().x, from}, {shown.center().x, drags < 4 ? from + 200 : from - 200});
            driver_.advance(0.5f);
        }
        // The loop also ends when its drags are used up, so what it found is checked before
        // anything is pressed.
        ASSERT_NE(button, nullptr);
        ASSERT_TRUE(button->isVisible());
        ASSERT_TRUE(shown.contains(button->worldBoundingBox().center()));
        // Placed right before the tap, because opening the mail and dragging its list may have
        // sent something.
        server().forgetRequests();
        driver_.tap(*button);
        driver_.waitUntil(press.answered, press.what);
        shot(std::string("mail-event-") + press.what);
        // The list is built again from the answer to what was sent, and its rows then hold other letters.
        settle();
    }
}

// One button works both ways: it puts the sender on the list or takes them off, according to
// whether they are on it, and its label changes with that. Hence the checks of both the store and
// the words on the row.
TEST_F(MailJourney, IgnoreOnALetterPutsItsSenderOnTheListAndTakesThemOffAgain) {
    openMail();
    openTab("Letters");
    ASSERT_TRUE(driver_.shows("userInfo/Brannoch"));
    // Without this starting point, a sender who was ignored from the beginning would turn the two
    // taps round.
    ASSERT_FALSE(office().isIgnoreMailFrom(kBrannoch));
    driver_.tap("PostView/buttonIgnore");
    settle();
    EXPECT_TRUE(office().isIgnoreMailFrom(kBrannoch));
    EXPECT_TRUE(driver_.shows("You now ignore Brannoch"));
    // These words are on the same button that read "Ignore" before. To show them, the row has to
    // be built again after the list has changed.
    EXPECT_TRUE(driver_.shows("PostView/Read their mail")) << "the rebuilt row offers to take the sender off";
    shot("mail-sender-ignored");

    driver_.tap("PostView/buttonIgnore");
    settle();
    EXPECT_FALSE(office().isIgnoreMailFrom(kBrannoch));
    EXPECT_TRUE(driver_.shows("PostView/Ignore"));
    EXPECT_TRUE(driver_.shows("userInfo/Brannoch")) << "the letter stays";
}

TEST_F(MailJourney, BadgesCountTheUnreadLettersOfEachGroup) {
    openMail();
    // The events tab was opened, and so read; letters and battles were not.
    EXPECT_EQ(frame().getCountForTab(1), 1);
    EXPECT_EQ(frame().getCountForTab(2), 1);
    // The mail is open on the events when this letter comes, so it stays unread: the badge of the
    // Letters goes from 1 to 2, and that of the Battles stays at 1.
    server().push(proto::PONewLetter_ntfc,
                  message<proto::PONewLetter_ntfc_task>(
                      "letter { id: 901 senderId: 101 recipientId: 7 letterType: PRIVATE message: \"Again\" "
                      "postTimeMs: 99999999999990 validUntil: 99999999999999 }"));
    settle();
    EXPECT_EQ(frame().getCountForTab(1), 2);
    EXPECT_EQ(frame().getCountForTab(2), 1);
}

// Tries the same letter twice, first with a bad word and then with that word as part of a longer
// one, and expects a single request from the two taps of the send button.
TEST_F(MailJourney, AnImpoliteLetterIsKeptBackAsTheChatKeepsBackAnImpoliteLine) {
    openMail();
    openTab("Letters");
    server().forgetRequests();
    driver_.tap("newLetterButton");
    driver_.wait("NewLetterView");
    typeInto("inputID", "brannoch");
    // From here on the typing goes to the letter's text and no longer to the field of the
    // recipient.
    driver_.tap("openKeyboardButton");
    driver_.type("you shit");
    driver_.tap("sendLetterButton");
    settle();
    EXPECT_TRUE(driver_.shows("AlertBox/Your letter was not sent: please keep it polite."));
    shot("letter-impolite");
    // The letter is held back in the client: no send request reaches the server, not even one that
    // it would refuse.
    EXPECT_TRUE(server().received<proto::POSend_in>().empty());
    driver_.tap("AlertBox/OK");
    ASSERT_TRUE(driver_.shows("NewLetterView")) << "the letter stays to be mended";

    driver_.tap("openKeyboardButton");
    // Four steps back take "shit" away and leave "you " with its space, so the typing that follows
    // makes "you shitake".
    for (int letter = 0; letter < 4; ++letter) {
        engine::Keyboard::instance().pressBackspace();
    }
    driver_.type("shitake");
    driver_.tap("sendLetterButton");
    settle();
    // The log was not cleared between the two attempts, so this size covers both of them.
    const auto sent = server().received<proto::POSend_in>();
    ASSERT_EQ(sent.size(), 1u) << "a longer word that holds a bad one passes, as in the chat";
    EXPECT_EQ(sent[0].message().message(), "you shitake");
}

TEST_F(MailJourney, ALetterToBrannochIsAnswered) {
    openMail();
    openTab("Letters");
    server().forgetRequests();
    driver_.tap("newLetterButton");
    driver_.wait("NewLetterView");
    typeInto("inputID", "brannoch");
    driver_.tap("openKeyboardButton");
    driver_.type("hi");
    driver_.tap("sendLetterButton");
    settle();
    // The typed name is first turned into an id and the letter then goes to that id. The matcher
    // asks for both requests and leaves room for others, in any order.
    EXPECT_THAT(server().receivedIds(), testing::IsSupersetOf({proto::NicToId, proto::POSend}));
    const auto sent = server().received<proto::POSend_in>();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].message().message(), "hi");
    // The name was typed as "brannoch", so the lookup must not depend on capitals.
    EXPECT_EQ(sent[0].message().recipientid(), kBrannoch);
    EXPECT_EQ(sent[0].message().lettertype(), go::PRIVATE);

    // Read after the letter went out, so that the rise by one below is the answer and not the
    // player's own letter.
    const int before = office().getPrivateCount();
    // The answer takes a while to be written: the game's time is run on for 30 seconds instead of
    // waiting for it.
    driver_.advance(30);
    settle();
    EXPECT_EQ(office().getPrivateCount(), before + 1);
    EXPECT_TRUE(
        driver_.shows("Well met! Brannoch here. I read your letter. Watch the northern pass, and write again "
                      "any time."));
}

TEST_F(MailJourney, ALetterBeingAnsweredOutlivesARestart) {
    constexpr int64_t kWelcome = 1;  // Brannoch's welcome, the sample world's first letter
    openMail();
    openTab("Letters");
    // Makes sure that the reply below goes to the welcome letter, which is the one looked for
    // after the restart.
    ASSERT_TRUE(driver_.shows("userInfo/Brannoch"));
    driver_.tap("PostView/replyButton");
    driver_.wait("NewLetterView");
    driver_.tap("openKeyboardButton");
    driver_.type("The raiders came at dawn and");
    settle();
    shot("mail-reply");
    // From here the log covers the restart itself, so a delete that the client sends while it
    // loads would be found.
    server().forgetRequests();

    // The restart is asked of the app itself while the letter is still being written. Touches left
    // over are dropped before the new scene takes any.
    game_.app().onRestart();
    engine::TouchDispatcher::instance().cancelTouches();
    // Waiting for the loading scene first makes sure that the city awaited next is the one after
    // the restart and not the one that was open before.
    driver_.wait("LoadingScene");
    awaitCity();

    EXPECT_TRUE(server().received<proto::PODelete_in>().empty());
    // The letter is looked for in three places: in the client's store here, in the sandbox's inbox
    // next, and at the end on the screen.
    ASSERT_NE(office().getLetter(kWelcome), nullptr);
    bool kept = false;
    server().with([&](sandbox::Realm& realm) {
        for (const go::Letter& letter : sandbox::inbox(realm)) {
            kept = kept || letter.id() == kWelcome;
        }
    });
    EXPECT_TRUE(kept) << "the sandbox no longer holds the welcome letter";
    // The restart enters the city again, and the news may come up as it did the first time. The
    // fixture closed it just for the first entry.
    if (driver_.shows("NewsView")) {
        driver_.tap("NewsView/closeButton");
    }
    settle();
    openMail();
    openTab("Letters");
    EXPECT_TRUE(driver_.shows("userInfo/Brannoch"));
}

TEST_F(MailJourney, TheRevengeBookKeepsAPlaceOnce) {
    openMail();
    server().forgetRequests();
    openTab("Revenge book");
    // Opening this tab fetches the book, and does so once. The log is not cleared after it, as the
    // later checks count requests of another kind.
    EXPECT_EQ(server().received<proto::RevengeBookList_in>().size(), 1u);

    typeInto("revengeTextinputLayer", "Kestrel");
    typeInto("revengeXinputLayer", "0999");
    typeInto("revengeYinputLayer", "10");
    driver_.tap("addRevengeButton");
    settle();
    const auto added = server().received<proto::RevengeBookUpdate_in>();
    ASSERT_EQ(added.size(), 1u);
    // A new place goes out with the id -1, not with an id that the client has chosen.
    EXPECT_EQ(added[0].record().id(), -1);
    // The leading zero is dropped when the number is read. On the card both numbers are filled up
    // to four digits, so 999 and 10 show as 0999 and 0010.
    EXPECT_EQ(added[0].record().x(), 999);
    EXPECT_EQ(added[0].record().y(), 10);
    EXPECT_TRUE(driver_.shows("x: 0999 y: 0010"));
    shot("mail-revenge");
    auto& book = driver_.wait<PostViewTable>("revengetableLayer");
    ASSERT_EQ(book.getCellCount(), 1);
    // The list lays out its rows by this size and draws the card in them, so a difference would
    // leave gaps or make cards overlap.
    const engine::Size row = book.tableCellSizeForIndex(book.getTableView(), 0);
    const engine::Ref<engine::TableCell> card = book.tableCellAtIndex(book.getTableView(), 0);
    EXPECT_EQ(row, card->contentSize()) << "a row is as large as its card";
    EXPECT_LE(row.width, book.contentSize().width);

    // The same place in another spelling: "999" and "0010" give 999 and 10 again, so places have
    // to be compared as numbers and not as typed.
    typeInto("revengeXinputLayer", "999");
    typeInto("revengeYinputLayer", "0010");
    driver_.tap("addRevengeButton");
    settle();
    EXPECT_TRUE(driver_.shows("AlertBox/This place is already in your revenge book."));
    // Still the one request from the first adding: the second was stopped in the client.
    EXPECT_EQ(server().received<proto::RevengeBookUpdate_in>().size(), 1u);
    driver_.tap("AlertBox/closeButton");
    settle();

    server().forgetRequests();
    driver_.tap("goToButton");
    driver_.waitUntil([&] { return !server().received<proto::GetJarData_in>().empty(); });
    // The map is asked for by jars of ten by ten places, so (999, 10) lies in jar (99, 1) by whole
    // division.
    EXPECT_EQ(server().received<proto::GetJarData_in>().front().x(), 99);
    EXPECT_EQ(server().received<proto::GetJarData_in>().front().y(), 1);
}

TEST_F(MailJourney, RevengeFromAReportClosesTheCitysMailWindowFirst) {
    // Opens the mail through the city's own handler and not through the bar's button. The city is
    // then in its Post state, which the test needs and checks before the tap.
    CityView::current()->onDefeatVictoryButtonPress();
    driver_.wait("PostView");
    settle();
    EXPECT_TRUE(CityView::current()->isInState(CityStateId::Post));
    server().forgetRequests();
    driver_.tap("revengeButton");
    // The report's attacker stands at (7, 5), in jar (0, 0).
    driver_.waitUntil([&] { return !server().received<proto::GetJarData_in>().empty(); });
    EXPECT_EQ(server().received<proto::GetJarData_in>().front().x(), 0);
    EXPECT_EQ(server().received<proto::GetJarData_in>().front().y(), 0);
    EXPECT_FALSE(driver_.shows("PostView"));
}

// Follows a place written in a letter: tapping the words "15:15" has to open the map and leave no
// mail over it.
TEST_F(MailJourney, APlaceInALetterOfTheHudsMailLeadsToTheMapWithoutTheMail) {
    openMail();
    engine::Node* place = driver_.find("15:15");
    // The letter may lie further down the list. The search stops at the first hit or after six
    // drags, each 240 long in the table's own coordinates, which are turned into the screen's for
    // the touch.
    for (int drag = 0; !place && drag < 6; ++drag) {
        const engine::Node& table = driver_.wait("tableLayer");
        driver_.drag(table.toWorld({200, 60}), table.toWorld({200, 300}));
        driver_.advance(1);
        place = driver_.find("15:15");
    }
    ASSERT_TRUE(place) << driver_.dump();
    driver_.tap(*place);
    driver_.wait("MapView");
    settle();
    shot("place-from-the-huds-mail");
    EXPECT_FALSE(driver_.shows("PostView"));
}

/// A screen of 4:3, where the mail's tabs reach furthest to the left. It is chosen before the game opens its screen.
struct FourByThree : ScreenSize {
    // Chooses the size in a constructor, so that a fixture can have it happen early by naming this
    // type among its bases.
    FourByThree() : ScreenSize("1024x768") {}
};

// Bases are built in the order in which they are listed, so the size is chosen before
// MailJourney's constructor enters the city. The other way round the game would already be open at
// another size.
class NarrowMailJourney : FourByThree, public MailJourney {
protected:
    // Looks below the given node at any depth, children in order, and adds to the list that is
    // passed in. The node itself is not tested, and the caller clears the list if it is used
    // again.
    static void collectTabs(engine::Node& node, std::vector<engine::Node*>& tabs) {
        for (engine::Node* child : node.children()) {
            if (dynamic_cast<AdvancedWindowTab*>(child)) {
                tabs.push_back(child);
            }
            collectTabs(*child, tabs);
        }
    }
};

TEST_F(NarrowMailJourney, TheTabsKeepClearOfTheEventButtonsAndTheWindowStaysOnScreen) {
    openMail();
    shot("mail-narrow");
    std::vector<engine::Rect> buttons;
    for (engine::Node* button : driver_.wait("eventButtonLayer").children()) {
        // A hidden button takes no room on the screen, so a tab may lie where it would be.
        if (button->isVisible()) {
            buttons.push_back(button->worldBoundingBox());
        }
    }
    // With no button, or with a tab missed by the search, the loops below would compare too little
    // and still pass. Hence this check and the exact count of the tabs.
    ASSERT_FALSE(buttons.empty());
    std::vector<engine::Node*> tabs;
    collectTabs(frame(), tabs);
    ASSERT_EQ(tabs.size(), 6u);
    for (const engine::Node* tab : tabs) {
        for (const engine::Rect& button : buttons) {
            EXPECT_FALSE(tab->worldBoundingBox().intersects(button)) << "a tab lies over an event button";
        }
    }
    // Checks the left and right edges against the visible width, as the tabs widen the window to
    // the side.
    const engine::Rect window = frame().worldBoundingBox();
    EXPECT_GE(window.minX(), 0);
    EXPECT_LE(window.maxX(), engine::Director::instance().visibleSize().width);
}

/// A data folder in which an earlier save's game left its letters, as player 7 of the sample world, and a sandbox that
/// starts a save of its own, as one does after the old save is set aside or for a copy of the world.
class MailOfAnotherSaveJourney : public JourneyTest {
protected:
    // The process id keeps test runs that go on at the same time apart. It stays the same within
    // one process, so the destructor gets the path that the constructor used.
    static std::filesystem::path saveFile() {
        return std::filesystem::temp_directory_path() / ("vorn-mail-save-" + std::to_string(::getpid()));
    }

    // The order matters: the letters' files are written before the city is entered, so that the
    // client finds them when it starts.
    MailOfAnotherSaveJourney() : JourneyTest(saveFile()) {
        std::string list;
        // Two cases: id 1 also belongs to a letter of this save, so the old letter could pass for
        // it, while id 10 belongs to none and could stay as an extra one.
        for (const auto& [id, text] :
             {std::pair<int64_t, std::string>{kWelcomeId, kGhostOfTheWelcome}, {kNewerId, kGhostOfANewerLetter}}) {
            go::Letter letter = message<go::Letter>(
                "senderId: 106 recipientId: 7 letterType: PRIVATE postTimeMs: 1 validUntil: 99999999999999 "
                "sender_ { id: 106 nickName: \"Mirela\" }");
            letter.set_id(id);
            letter.set_message(text);
            // Each letter lies in a file named after the player and the letter, and the list names
            // one file a line: here "7_1" and "7_10", kept in "7_lettersfilelist".
            const std::string name = "7_" + std::to_string(id);
            data().write(name, letter.SerializeAsString());
            list += name + '\n';
        }
        data().write("7_lettersfilelist", list);
        // A copy of the world for players past the lessons, as a second save most often is.
        server().with([](sandbox::Realm& realm) {
            realm.world().data.clear_tutorials();
            return 0;
        });
        enterCity();
        if (driver_.shows("NewsView")) {
            driver_.tap("NewsView/closeButton");
        }
        settle();
    }
    // Removing a file that is not there is no error, so this also holds when no save was written.
    ~MailOfAnotherSaveJourney() override { std::filesystem::remove(saveFile()); }

    static constexpr int64_t kWelcomeId = 1;  // Brannoch's welcome, the sample world's first letter
    static constexpr int64_t kNewerId = 10;   // none of this save's letters
    static constexpr const char* kGhostOfTheWelcome = "Your walls held against my riders.";
    static constexpr const char* kGhostOfANewerLetter = "I raided Grimwald and took his ore.";
};

TEST_F(MailOfAnotherSaveJourney, ShowsOnlyThisSavesLettersAndDeletesNoneOfThem) {
    PostOffice& office = *Client::sharedInstance()->getPostOffice();
    EXPECT_EQ(office.getLetter(kNewerId), nullptr);
    ASSERT_NE(office.getLetter(kWelcomeId), nullptr);
    // An id that exists is no proof, since the old letter had the same one. The sender tells them
    // apart: 106 in the old letter, Brannoch in this save's.
    EXPECT_EQ(office.getLetter(kWelcomeId)->getSenderId(), kBrannoch);

    driver_.tap("postButton");
    driver_.wait("PostView");
    settle();
    driver_.tap("AdvancedWindow/Letters");
    settle();
    shot("mail-another-save");
    EXPECT_TRUE(driver_.shows("userInfo/Brannoch"));
    EXPECT_FALSE(driver_.shows("userInfo/Mirela"));
    EXPECT_FALSE(driver_.shows(kGhostOfTheWelcome));
    EXPECT_FALSE(driver_.shows(kGhostOfANewerLetter));

    // A delete of the only letter on the tab removes that letter and no other of the sandbox's.
    const auto held = [&] {
        // The ids that the sandbox holds at the moment of the call, taken before and after the
        // delete.
        std::set<int64_t> ids;
        server().with([&](sandbox::Realm& realm) {
            for (const go::Letter& letter : sandbox::inbox(realm)) {
                ids.insert(letter.id());
            }
            return 0;
        });
        return ids;
    };
    std::set<int64_t> kept = held();
    // The erase does two things: its result of 1 proves that the welcome letter was in the
    // sandbox, and what remains in the set is what must be there after the delete.
    ASSERT_EQ(kept.erase(kWelcomeId), 1u);
    server().forgetRequests();
    driver_.tap("PostView/deleteButton");
    settle();
    const auto deleted = server().received<proto::PODelete_in>();
    ASSERT_EQ(deleted.size(), 1u);
    EXPECT_THAT(deleted[0].letterids(), testing::ElementsAre(kWelcomeId));
    EXPECT_FALSE(driver_.shows("userInfo/Brannoch"));
    EXPECT_EQ(held(), kept);
}

}  // namespace

TEST_F(MailJourney, ARaidThatLandsWhileALetterIsAnsweredTakesNoLetterThroughARestart) {
    constexpr int64_t kWelcome = 1;
    // What the sandbox holds. Its counterpart below tells what the client holds, and both give
    // plain sets of ids, so the two sides can be compared directly.
    const auto savedLetters = [this] {
        std::set<int64_t> ids;
        server().with([&](sandbox::Realm& realm) {
            for (const go::Letter& letter : sandbox::inbox(realm)) {
                ids.insert(letter.id());
            }
        });
        return ids;
    };
    const auto heldLetters = [this] {
        std::set<int64_t> ids;
        for (const auto& [id, letter] : office().getLetters()) {
            ids.insert(id);
        }
        return ids;
    };
    openMail();
    openTab("Letters");
    driver_.tap("PostView/replyButton");
    driver_.wait("NewLetterView");
    driver_.tap("openKeyboardButton");
    driver_.type("Grimwald's men are at the ford and");
    // Not cleared again in this test, so the check for deletes at the end covers the raid, the way
    // back and the restart.
    server().forgetRequests();
    const std::set<int64_t> before = savedLetters();

    // Mirela's raid, half an hour after the world first meets the player, lands under the open letter.
    for (int frame = 0; frame < 64 && savedLetters() == before; ++frame) {
        step(30);
    }
    settle();
    const std::set<int64_t> landed = savedLetters();
    // One letter more and no other change in number, and the client has to hold the same ids as
    // the sandbox before the restart puts them to the test.
    ASSERT_EQ(landed.size(), before.size() + 1) << "the raid's letter";
    ASSERT_EQ(heldLetters(), landed);
    // The set is in ascending order, so its last id is the highest, which is the letter that came
    // last.
    EXPECT_EQ(office().getLetter(*landed.rbegin())->getLetterType(), go::BATTLE);
    EXPECT_TRUE(driver_.shows("NewLetterView"));
    shot("mail-reply-raid");
    driver_.back();
    driver_.back();
    settle();

    game_.app().onRestart();
    engine::TouchDispatcher::instance().cancelTouches();
    driver_.wait("LoadingScene");
    awaitCity();
    EXPECT_TRUE(server().received<proto::PODelete_in>().empty());
    // Compared with the set taken after the raid, so both a lost letter and one that came back
    // twice under a new id would show.
    EXPECT_EQ(savedLetters(), landed);
    EXPECT_EQ(heldLetters(), landed);
    EXPECT_TRUE(landed.contains(kWelcome));
}

namespace {

/// The mail on a small phone, chosen before the game opens its screen.
struct SmallPhone : ScreenSize {
    // Another shape than the 4:3 one: much wider than high, so fewer rows fit into the list.
    SmallPhone() : ScreenSize("1176x664") {}
};

// The screen's size stands first among the bases for the same reason as in the 4:3 fixture: it has
// to be chosen before the game opens.
class SmallPhoneMailJourney : SmallPhone, public MailJourney {};

constexpr char kRevengeBookHead[] = "A raid is avenged from its letter. Keep a place here:";

}  // namespace

TEST_F(SmallPhoneMailJourney, ALetterThatTheServerDeletesLeavesTheOpenMailAndItsRow) {
    for (const auto& [id, words] :
         {std::pair<int, const char*>{900, "Meet me at the ford."}, {901, "Bring the wagons."}}) {
        // Holds what the two letters share. The id and the words are set for each one afterwards,
        // so that the rows differ in nothing else.
        auto letter = message<proto::PONewLetter_ntfc_task>(
            "letter { senderId: 102 recipientId: 7 letterType: PRIVATE postTimeMs: 1 validUntil: 99999999999999 "
            "sender_ { id: 102 nickName: \"Isolde\" } }");
        letter.mutable_letter()->set_id(id);
        letter.mutable_letter()->set_message(words);
        server().push(proto::PONewLetter_ntfc, letter);
    }
    settle();
    openMail();
    ASSERT_TRUE(driver_.shows("Meet me at the ford."));
    ASSERT_TRUE(driver_.shows("Bring the wagons."));

    // The server's answer about the inbox takes one of them away while the mail is open.
    auto inbox = message<proto::POInbox_out>("code: OK inData { reqNum: 99999 } inbox { deleteIds: 900 }");
    // Sent without a request from the client before it. Its deleteIds name letter 900, which must
    // then leave the store and the open list together.
    server().sendFrame(proto::POInbox, inbox.SerializeAsString());
    settle();
    driver_.advance(0.5f);
    shot("mail-letter-deleted-by-the-server");
    EXPECT_EQ(office().getLetter(900), nullptr);
    EXPECT_FALSE(driver_.shows("Meet me at the ford.")) << "its row would hold a freed letter";
    ASSERT_TRUE(driver_.shows("Bring the wagons."));

    // The row that stays is the other letter's.
    server().forgetRequests();
    // The first row's button is pressed. If the rows had not been built again, the request could
    // name 900, which is why the id is checked.
    driver_.tap("PostView/deleteButton");
    settle();
    const auto deleted = server().received<proto::PODelete_in>();
    ASSERT_EQ(deleted.size(), 1u);
    EXPECT_THAT(deleted[0].letterids(), testing::ElementsAre(901));
    EXPECT_FALSE(driver_.shows("Bring the wagons."));
}

TEST_F(SmallPhoneMailJourney, ADefencesReportIsHeadedByItsWordsAndTheRaidersNameAlone) {
    openMail();
    openTab("Battles");
    // The words and the name are two labels, each compared whole: a name that carried the words as
    // well would fail, even if the line looked right.
    auto& kind = driver_.wait<engine::Label>("PostViewLetterCellFight/fightType");
    EXPECT_EQ(kind.text(), "Defence against");
    auto& raider = driver_.wait<engine::Label>("PostViewLetterCellFight/attackerUserInfo/labelNickname");
    EXPECT_EQ(raider.text(), "Grimwald");
    // The raider's name follows the words on their line.
    EXPECT_GT(raider.worldBoundingBox().minX(), kind.worldBoundingBox().maxX());
    shot("mail-defence-title");
}

TEST_F(SmallPhoneMailJourney, TheRevengeBookSaysThatItKeepsPlacesByHandBesideTheRaidsThatBattlesOffersToAvenge) {
    openMail();
    openTab("Battles");
    // Without a raid to avenge among the Battles, the sentence looked for in the book would point
    // to nothing.
    ASSERT_TRUE(driver_.shows("revengeButton")) << "Grimwald's raid can be avenged from its letter";
    openTab("Revenge book");
    driver_.wait("revengeTextHead");
    shot("mail-revenge-book-empty");
    // The book lists only the places that the player keeps in it, so its empty page must not read as though no raid
    // could be avenged.
    EXPECT_TRUE(driver_.shows("PostView/" + std::string(kRevengeBookHead))) << driver_.dump();
}

namespace {

/// The name in the header of the first letter row whose opponent's name begins so, anywhere under `node`.
const engine::Label* opponentsName(const engine::Node& node, std::string_view start) {
    // Goes by the beginning of the name, since a long one may be cut: "Poachers" finds the full
    // name and a shortened one alike. The node itself is tested before its children.
    const auto* label = dynamic_cast<const engine::Label*>(&node);
    if (label && node.name() == "labelNickname" && label->text().starts_with(start)) {
        return label;
    }
    // Depth first and in the children's order, so the first row in the tree wins. The label
    // belongs to the tree, and the pointer is good for as long as its row is.
    for (const auto& child : node.children()) {
        if (const engine::Label* found = opponentsName(*child, start)) {
            return found;
        }
    }
    return nullptr;
}

}  // namespace

TEST_F(SmallPhoneMailJourney, ACampsLongNameInItsLetterRowReadsAtTheSizeOfAPlayersName) {
    constexpr int kPoachers = 915001;  // "Poachers' Hideout"
    server().with([](sandbox::Realm& realm) {
        // A fight that the player began and won against a camp, so the opponent named in the row
        // is the camp and not a player.
        proto::FightEnd_ntfc_task report;
        report.set_role(pb::fight::ATTACKER);
        report.set_status(cm::WINNER);
        report.set_targettype(cm::TT_EXT);
        report.set_towertypeid(kPoachers);
        report.set_dllog("camp-fight");
        // The sandbox's own present time makes this the newest report.
        report.mutable_task()->set_attacktime(realm.nowMs());
        sandbox::postBattleReport(realm, report);
    });
    settle();
    // The mail opens on the Battles, where the new letter is.
    openMail();
    const engine::Label* camp = nullptr;
    // The condition also sets the pointer that the rest of the test uses, so the wait ends with
    // the label in hand and cannot end with null.
    driver_.waitUntil([&] { return (camp = opponentsName(driver_.wait("PostView"), "Poachers")) != nullptr; },
                      "the camp's letter row");
    // Grimwald's report from the sample world gives the measure: its short name needs no cutting.
    const engine::Label* player = opponentsName(driver_.wait("PostView"), "Grimwald");
    ASSERT_TRUE(player);
    shot("mail-camp-name");
    // Cut with a sign where it must be, never shrunk below what a player's name beside it reads at.
    EXPECT_GE(camp->layout().fontSize, 0.9f * player->layout().fontSize) << camp->text();
    // Either the whole name or one that ends in an ellipsis. A name cut off without a sign fails.
    EXPECT_TRUE(camp->text() == "Poachers' Hideout" || camp->text().ends_with("\u2026")) << camp->text();
    // The row is two levels above the label. The cast to a reference throws if that nesting
    // changes, so a wrong node is not measured by mistake.
    const auto& row = dynamic_cast<const PostViewLetterCellFight&>(*camp->parent()->parent());
    EXPECT_LT(camp->worldBoundingBox().maxX(), row.worldBoundingBox().maxX());
    EXPECT_EQ(player->text(), "Grimwald");
}

namespace {

// These have names because a string literal cannot be a template argument itself, while an array
// with static storage can: ScreenOf takes them below.
constexpr char k1176x664[] = "1176x664";
constexpr char k2224x1668[] = "2224x1668";

/// The mail, open with more rows than its list shows, as the server posts a letter while the player reaches for a row.
class UnderTheFingerJourney : public MailJourney {
protected:
    /// A row as it stood on the screen: its letter or place, its box, and where one of its buttons was.
    struct Row {
        // The members are values and not pointers to nodes, so a row noted before a letter came
        // can still be compared after the list has built its cells again.
        int64_t id = 0;
        engine::Rect box;
        engine::Point button;
    };

    // Turns the two corners of the visible part into the world's coordinates and takes the size
    // from their difference, so a scale above the list is included. The content that is scrolled
    // out of sight is not.
    static engine::Rect viewOf(const engine::TableView& list) {
        const engine::Point low = list.toWorld({});
        const engine::Point high = list.toWorld({list.viewSize().width, list.viewSize().height});
        return {low.x, low.y, high.x - low.x, high.y - low.y};
    }

    /// The rows that show whole inside the list, from the top, with where their button of that name is.
    static std::vector<Row> rowsOnScreen(const PostViewTable& table, const char* button) {
        const engine::TableView& list = *table.getTableView();
        const engine::Rect view = viewOf(list);
        std::vector<Row> rows;
        // The container's children come in no promised order, so the rows are sorted afterwards.
        for (engine::Node* child : list.container()->children()) {
            auto* row = dynamic_cast<PostViewLetterCell*>(child);
            const engine::Rect box = row && row->isVisible() ? row->worldBoundingBox() : engine::Rect{};
            // A row that is cut by an edge is left out, with 1 allowed for rounding: in a view
            // from 100 to 500, a row from 99.5 to 180 counts and one from 90 to 170 does not.
            if (!row || box.minY() < view.minY() - 1 || box.maxY() > view.maxY() + 1) {
                continue;
            }
            // Every row of the table needs a button of the name asked for, as its box is read
            // straight away. The callers pass a name that fits the table.
            rows.push_back(
                {row->getCellId(), box, findNamed<engine::Button>(*row, button)->worldBoundingBox().center()});
        }
        // The y axis points upwards, so the highest upper edge comes first and index 0 is the top
        // row.
        std::ranges::sort(rows, [](const Row& one, const Row& other) { return one.box.maxY() > other.box.maxY(); });
        return rows;
    }

    /// Drags the list by about a row and a half towards its older rows.
    void scrollDown(const PostViewTable& table) {
        engine::TableView& list = *table.getTableView();
        const engine::Rect view = viewOf(list);
        // With a top row 80 high this makes 120. The half row leaves the list between two rows,
        // where a shift is easiest to see. At least one whole row has to show.
        const float reach = 1.5f * rowsOnScreen(table, "deleteButton").front().box.size.height;
        const engine::Point from{view.midX(), view.midY()};
        driver_.drag(from, {from.x, from.y + reach});
        driver_.advance(1);
        // The smallest offset is the list's top, so an offset more than 1 above it means that the
        // drag took hold.
        ASSERT_GT(list.contentOffset().y, list.minContentOffset().y + 1) << "the list did not scroll";
    }

    /// Lets the server post a letter while the list shows those rows.
    void aLetterComes(const PostViewTable& table, const char* button, const std::function<void()>& post,
                      const std::string& name) {
        // Noted before the letter is posted. The comparison and the tap that follow both rest on
        // it.
        before_ = rowsOnScreen(table, button);
        ASSERT_GE(before_.size(), 1u);
        const size_t letters = office().getLetters().size();
        post();
        settle();
        driver_.advance(0.5f);
        // Exactly one more letter: with none the rows would stay for no reason, and with two it
        // would be unclear which one moved them.
        ASSERT_EQ(office().getLetters().size(), letters + 1) << "the letter";
        shot("mail-letter-under-the-finger-" + name);
    }

    /// The same, and the rows that showed before it stay in their boxes.
    void aLetterComesAndTheRowsStay(const PostViewTable& table, const char* button, const std::function<void()>& post,
                                    const std::string& name) {
        // The window is measured too, because a mail that grows with its content would carry the
        // rows along even if the list kept its offset.
        const engine::Rect window = frame().worldBoundingBox();
        aLetterComes(table, button, post, name);
        EXPECT_NEAR(frame().worldBoundingBox().minY(), window.minY(), 1) << "the mail's foot moved as the letter came";
        EXPECT_NEAR(frame().worldBoundingBox().maxY(), window.maxY(), 1) << "the mail's top moved as the letter came";
        const std::vector<Row> after = rowsOnScreen(table, button);
        // The same number of whole rows has to show. This also makes the indexes below valid for
        // both lists.
        ASSERT_EQ(after.size(), before_.size());
        for (size_t i = 0; i < before_.size(); ++i) {
            SCOPED_TRACE("row " + std::to_string(i) + " from the top");
            // Place and identity are checked apart: a box may stay where it was while another
            // letter has moved into it.
            EXPECT_EQ(after[i].id, before_[i].id) << "another row stands where the player looked";
            EXPECT_NEAR(after[i].box.minY(), before_[i].box.minY(), 1) << "the row moved as the letter came";
        }
    }

    /// The row that the player's finger was going to, below the top one where there are two.
    const Row& aimed() const { return before_[before_.size() > 1 ? 1 : 0]; }

    // Filled by aLetterComes and read by aimed(), which needs at least one row in it, so a letter
    // has to have come before a row is aimed at.
    std::vector<Row> before_;
};

/// The reports' tab, with a dozen raids' letters before the mail opens.
class RaidUnderTheFingerJourney : public UnderTheFingerJourney {
protected:
    // An id occurs once over this list and the next, as the reports are told apart by the raider's
    // name after the tap.
    static constexpr int64_t kRaiders[] = {102, 103, 105, 107, 108, 110, 112, 113, 116, 118, 119, 121};
    static constexpr int64_t kLateRaiders[] = {122, 123};

    // Runs after MailJourney's constructor, so the city is open and the mail is not. The letters
    // are posted in a row and the game settles once after them.
    RaidUnderTheFingerJourney() {
        for (const int64_t raider : kRaiders) {
            postRaid(raider);
        }
        settle();
    }

    // Puts the attack a minute before the sandbox's present time. The last text is made from the
    // raider's id and so differs for each: raider 102 gives "930102".
    void postRaid(int64_t raider) {
        server().with([&](sandbox::Realm& realm) {
            const auto report =
                sandbox::pastRaid(realm, raider, realm.nowMs() - 60'000, std::to_string(930000 + raider));
            ASSERT_TRUE(report);
            sandbox::postBattleReport(realm, *report);
        });
    }

    // Asked for on each use, as a report is opened over the mail and closed again between two
    // raids.
    PostViewTable& letters() { return *driver_.wait<PostView>("PostView").getLetterTable(); }

    // The letter's data is the battle's report in serialized form, and the raider's name is read
    // from there and not from the row that is being tested.
    std::string raiderOf(int64_t letter) {
        proto::FightEnd_ntfc_task report;
        EXPECT_TRUE(report.ParseFromString(office().getLetter(letter)->getDATA()));
        return report.attacker().nickname();
    }

    /// A raid's letter comes, and the Details where the player's finger was going opens the report that stood there.
    void aRaidComesUnderTheFinger(int64_t raider, const std::string& name) {
        aLetterComesAndTheRowsStay(
            letters(), "openFight", [&] { postRaid(raider); }, name);
        // The highest id is the raid that just came. Rows that stay would prove little if the list
        // had not taken the new one in.
        EXPECT_NE(letters().getCellById(office().getLetters().rbegin()->first), nullptr)
            << "the raid's letter is not in the list";
        // Counted from the store and not written as a fixed number, since the report opened in an
        // earlier round is no longer unread.
        int unread = 0;
        for (const auto& [id, letter] : office().getLetters()) {
            unread += letter->getLetterType() == go::BATTLE && !letter->isRead() ? 1 : 0;
        }
        EXPECT_EQ(frame().getCountForTab(PostView::kBattlesTab), unread) << "the reports' badge";
        // Taps the point noted before the letter came, not the button as it stands now. This is
        // what a finger already on its way would do, and a row that slipped would open another
        // report.
        driver_.tap(aimed().button);
        settle();
        driver_.wait("ArmyResultAnimationView");
        EXPECT_TRUE(driver_.shows("ArmyResultAnimationView/attackerUserInfo/" + raiderOf(aimed().id)))
            << "the Details opened another report than " << raiderOf(aimed().id) << "'s";
        // Back to the mail, where the next round scrolls and taps again.
        driver_.back();
        settle();
        driver_.wait("PostView");
    }

    void theRowsStayAsRaidsCome(const std::string& shape) {
        openMail();
        engine::TableView& list = *letters().getTableView();
        // The meaning of the offsets used here and in scrollDown depends on this order of filling.
        ASSERT_EQ(list.fillOrder(), engine::FillOrder::BottomUp);
        // The smallest offset is the view's height less the content's: a view of 400 with content
        // of 700 gives -300, which is below -200. There is then more than half a view to scroll.
        ASSERT_LT(list.minContentOffset().y, -list.viewSize().height / 2) << "the reports fill more than the list";
        // At its top, as it opened.
        aRaidComesUnderTheFinger(kLateRaiders[0], shape + "-top");
        scrollDown(letters());
        aRaidComesUnderTheFinger(kLateRaiders[1], shape + "-scrolled");
    }
};

// One set of steps runs on a small phone and on a tablet. As above, the screen comes first among
// the bases.
class SmallPhoneRaidUnderTheFingerJourney : ScreenOf<k1176x664>, public RaidUnderTheFingerJourney {};
class TabletRaidUnderTheFingerJourney : ScreenOf<k2224x1668>, public RaidUnderTheFingerJourney {};
class SmallPhoneUnderTheFingerJourney : ScreenOf<k1176x664>, public UnderTheFingerJourney {};
class TabletUnderTheFingerJourney : ScreenOf<k2224x1668>, public UnderTheFingerJourney {};

}  // namespace

TEST_F(SmallPhoneRaidUnderTheFingerJourney, TheRowsOnScreenStayAndDetailsOpensTheLetterThatStoodThere) {
    theRowsStayAsRaidsCome("1176x664");
}

TEST_F(TabletRaidUnderTheFingerJourney, TheRowsOnScreenStayAndDetailsOpensTheLetterThatStoodThere) {
    theRowsStayAsRaidsCome("2224x1668");
}

// The letter that comes here belongs to another tab, and the rows of the open book still have to
// stay.
TEST_F(SmallPhoneUnderTheFingerJourney, TheRevengeBookScrolledStaysAsALetterComesAndGoesToThePlaceThatStoodThere) {
    // Written into the sandbox before the tab is opened, as opening it is what fetches the book.
    server().with([](sandbox::Realm& realm) {
        auto& book = *realm.record<go::RevengeBook>("revengeBook").mutable_records();
        for (int place = 1; place <= 8; ++place) {
            // Place n stands at (100n, 20n), so no two share a jar: place 3 at (300, 60) lies in
            // jar (30, 6). The jar asked for later therefore tells which row the tap reached.
            go::RevengeBookRecord& record = *book.Add();
            record.set_id(place);
            record.set_x(100 * place);
            record.set_y(20 * place);
            record.set_text("Camp " + std::to_string(place));
        }
    });
    openMail();
    openTab("Revenge book");
    const auto& book = driver_.wait<PostViewTable>("revengetableLayer");
    ASSERT_EQ(book.getCellCount(), 8);
    scrollDown(book);
    aLetterComesAndTheRowsStay(
        book, "goToButton",
        [&] {
            server().with([](sandbox::Realm& realm) {
                sandbox::postGameLetter(realm, go::SYSTEM, "The caravan reached the market.", "");
            });
        },
        "revenge-book");
    // The id of a row in this table is the id of its record, which is the number from 1 to 8 given
    // above.
    const int64_t place = aimed().id;
    server().forgetRequests();
    // The point was noted before the letter came, as with the reports.
    driver_.tap(aimed().button);
    driver_.waitUntil([&] { return !server().received<proto::GetJarData_in>().empty(); });
    EXPECT_EQ(server().received<proto::GetJarData_in>().front().x(), 10 * place) << "another place than Camp " << place;
    EXPECT_EQ(server().received<proto::GetJarData_in>().front().y(), 2 * place);
}

TEST_F(SmallPhoneUnderTheFingerJourney, AListThatShowedAllItsReportsShowsTheNewOneWholeAtItsTop) {
    // The same kind of report as in the raid fixture, which this one does not derive from because
    // its dozen letters would fill the list.
    const auto raid = [&](int64_t raider) {
        server().with([&](sandbox::Realm& realm) {
            const auto report =
                sandbox::pastRaid(realm, raider, realm.nowMs() - 60'000, std::to_string(930000 + raider));
            ASSERT_TRUE(report);
            sandbox::postBattleReport(realm, *report);
        });
    };
    // With the first report, two rows, and room under them.
    raid(102);
    settle();
    openMail();
    const PostViewTable& letters = *driver_.wait<PostView>("PostView").getLetterTable();
    // An offset of 0 or more means that the content is no higher than the view. It is the opposite
    // case to the scrolled lists.
    ASSERT_GE(letters.getTableView()->minContentOffset().y, 0) << "the list shows all its reports";
    // The plain form, without the check that the rows stay: the new report goes in at the top and
    // the others have to make room.
    aLetterComes(
        letters, "openFight", [&] { raid(103); }, "all-shown");
    const std::vector<Row> rows = rowsOnScreen(letters, "openFight");
    ASSERT_FALSE(rows.empty());
    // Rows cut by an edge are not in the list, so finding the highest id in front proves that the
    // new report is both on top and whole.
    EXPECT_EQ(rows.front().id, office().getLetters().rbegin()->first) << "the new report is not whole at the top";
}

TEST_F(TabletUnderTheFingerJourney, EventsOfManyHeightsStayAndTheMailKeepsItsSizeAsLongerOnesCome) {
    constexpr const char* kShort = "The caravan reached the market.";
    constexpr const char* kLong =
        "The caravan reached the market of the far east, and the traders there have sent word that the roads are "
        "open again for everyone who trades.";
    server().with([&](sandbox::Realm& realm) {
        // Every third letter is long: numbers 0, 3, 6, 9 and 12, so five long and nine short ones
        // give rows of mixed heights.
        for (int event = 0; event < 14; ++event) {
            sandbox::postGameLetter(realm, go::SYSTEM, event % 3 == 0 ? kLong : kShort, "");
        }
    });
    settle();
    openMail();
    const PostViewTable& events = *driver_.wait<PostView>("PostView").getLetterTable();
    // Makes the callback that posts a given text. The text is captured by value, as the parameter
    // is gone when the callback runs.
    const auto post = [&](const char* text) {
        return [&, text] {
            server().with([&](sandbox::Realm& realm) { sandbox::postGameLetter(realm, go::SYSTEM, text, ""); });
        };
    };
    // A long letter comes while the list is at its top and a short one after scrolling, so the new
    // row's height differs between the two cases.
    aLetterComesAndTheRowsStay(events, "deleteButton", post(kLong), "events-top");
    scrollDown(events);
    aLetterComesAndTheRowsStay(events, "deleteButton", post(kShort), "events-scrolled");
}
