/*
 * Checks the texts of the letter rows and the revenge book of the post screen. The row tests call
 * plain functions and need no login. The revenge book tests log in and compare three places: the
 * client's map of records, the records in the server's realm, and the input fields of the open
 * view. Opening the book's tab fetches the server's list, and adding a place sends an update
 * unless the client refuses it first.
 */
#include <gmock/gmock.h>

#include "game.pb.h"

#include "engine/control/EditBox.h"
#include "logic/model/Client.h"
#include "logic/model/mail/PostOffice.h"
#include "screens/post/PostView.h"
#include "screens/post/PostViewLetterCellPrivate.h"
#include "screens/post/PostViewLetterCellSystem.h"
#include "support/OnlineTest.h"
#include "support/ViewTest.h"

namespace {

TEST(PostRows, AShortenedTextKeepsWholeCharacters) {
    const std::string cyrillic = "ж";
    const struct {
        std::string text;
        std::string kept;
    } cases[] = {
        {std::string(351, 'a'), std::string(350, 'a')},
        {[&] {
             std::string text;
             for (int i = 0; i < 351; ++i) {
                 text += cyrillic;
             }
             return text;
         }(),
         [&] {
             std::string text;
             for (int i = 0; i < 350; ++i) {
                 text += cyrillic;
             }
             return text;
         }()},
        {std::string(349, 'a') + cyrillic + "ab", std::string(349, 'a') + cyrillic},
        {"short", "short"},
    };
    for (const auto& entry : cases) {
        // The limit is 350 characters, not bytes. The mixed case shows the difference: 349
        // one-byte letters and a two-byte one make 350 characters in 351 bytes, so a cut at byte
        // 350 would split the last character.
        EXPECT_EQ(firstCharacters(entry.text, PostViewLetterCellPrivate::kMostCharacters), entry.kept);
    }
}

TEST(PostRows, APromoCodeLetterCopiesItsFirstCode) {
    // The code ends at a comma or at the closing bracket, so further fields of the tag are not
    // copied along.
    EXPECT_EQ(PostViewLetterCellSystem::promoCodeOf("Two: [promocode=SPRING,productid=9] [promocode=AUTUMN]"),
              "SPRING");
    EXPECT_EQ(PostViewLetterCellSystem::promoCodeOf("No code [id=12]"), "");
}

class RevengeBook : public Online<ViewTest> {
protected:
    RevengeBook() { logIn(); }

    // Gives the client's live map, so a test can plant records in it without asking the server.
    PostOffice::RevengeBook& book() { return Client::sharedInstance()->getPostOffice()->getRevengeBook(); }

    void storeOnServer(int id, int x, int y) {
        server().with([=](sandbox::Realm& realm) {
            go::RevengeBookRecord& record = *realm.record<go::RevengeBook>("revengeBook").add_records();
            record.set_id(id);
            record.set_x(x);
            record.set_y(y);
            record.set_text("camp");
        });
    }
};

TEST_F(RevengeBook, AListReplaysTheWholeBookAndARestartForgetsIt) {
    go::RevengeBookRecord stale;
    stale.set_id(77);
    // Record 77 is known to the client but not to the server, so it must vanish when the list
    // arrives; merging would leave two entries.
    book()[77] = stale;
    storeOnServer(3, 12, 40);

    auto* view = show(PostView::LOAD(PostView::kLettersTab));
    view->onTabButtonPress(engine::box(static_cast<int>(PostView::kRevengeTab)));
    settle();
    ASSERT_EQ(book().size(), 1u);
    EXPECT_EQ(book().begin()->first, 3);
    EXPECT_TRUE(driver_.shows("x: 0012 y: 0040"));

    Client::sharedInstance()->getPostOffice()->clean();
    EXPECT_TRUE(book().empty());
}

TEST_F(RevengeBook, ABadPlaceIsExplainedAndKeptAndAFullBookRefusesMore) {
    auto* view = show(PostView::LOAD(PostView::kRevengeTab));
    // Returns whether an update reached the server. Earlier requests are forgotten first, so the
    // answer concerns this attempt alone.
    const auto add = [&](const std::string& x, const std::string& y) {
        view->getRevengeXinput()->setText(x);
        view->getRevengeYinput()->setText(y);
        view->getRevengeTextinput()->setText("note");
        server().forgetRequests();
        view->onAddRevengeButtonPress();
        settle();
        return !server().received<proto::RevengeBookUpdate_in>().empty();
    };
    // An empty field, a minus sign, a letter after a digit, a number of five digits, and one too
    // large for 32 bits.
    for (const auto& [x, y] : {std::pair{"", "10"}, {"-1", "10"}, {"1a", "10"}, {"10000", "5"}, {"5", "99999999999"}}) {
        EXPECT_FALSE(add(x, y)) << x << " " << y;
        EXPECT_TRUE(driver_.shows("AlertBox/Enter the coordinates of a place on the world map.")) << x << " " << y;
        EXPECT_EQ(view->getRevengeXinput()->text(), x);
        EXPECT_EQ(view->getRevengeYinput()->text(), y);
        EXPECT_EQ(view->getRevengeTextinput()->text(), "note");
        shot("revenge-bad-place");
        driver_.tap("AlertBox/OK");
        EXPECT_FALSE(driver_.shows("AlertBox"));
    }
    // Ids 1 to 59 leave room for one more, so the next add goes out. Planting id 60 afterwards
    // brings the map to at least 60 records, and the add after that is refused before any request
    // is sent.
    for (int id = 1; id < 60; ++id) {
        go::RevengeBookRecord record;
        record.set_id(id);
        record.set_x(id);
        book()[id] = record;
    }
    EXPECT_TRUE(add("500", "500"));
    EXPECT_EQ(view->getRevengeTextinput()->text(), "");
    book()[60] = go::RevengeBookRecord();
    EXPECT_FALSE(add("600", "600"));
    EXPECT_TRUE(driver_.shows("AlertBox/The book is full"));
}

}  // namespace
