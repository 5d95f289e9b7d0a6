/*
 * Covers changing the player's name and avatar, from the bare text and price rules to the whole
 * way through NickChangeView. The journeys set the count of earlier changes and the diamonds on
 * the server, enter the city, open the window, type a name and press done. They then check the
 * message shown, the ChangeNick_in requests that reached the server and the diamonds left.
 */
#include <gmock/gmock.h>

#include "engine/input/Keyboard.h"
#include "logic/model/Client.h"
#include "screens/city/CityView.h"
#include "screens/nickname/NickChangeView.h"
#include "screens/nickname/NickRules.h"
#include "support/JourneyTest.h"

namespace {

class NicknameJourney : public JourneyTest {
protected:
    // The count of earlier changes sets the price and the diamonds decide whether it can be paid.
    // Both are set before the city is entered, so that the client starts with them.
    void enterWith(int changes, int diamonds) {
        server().with([=](sandbox::Realm& realm) {
            realm.user().set_changenickcount(changes);
            realm.user().set_diamonds(diamonds);
        });
        enterCity();
    }

    void open() {
        driver_.tap("UserPanel/infoButton");
        driver_.advance(0.5f);
        driver_.tap("Change name");
        driver_.advance(1);
        settle();
    }

    // Looks the window up again at each call, so no reference outlives a window that was closed
    // and reopened.
    engine::EditBox& field() { return *driver_.wait<NickChangeView>("NickChangeView").getNickTextinput(); }

    // Empties the field first, so that the typed name does not join the old one. The short advance
    // lets the window react before a test reads its messages.
    void typeName(std::string_view name) {
        field().setText("");
        driver_.tap(field());
        driver_.type(name);
        driver_.advance(0.1f);
    }

    void pressDone() {
        driver_.tap("doneButton");
        settle();
        driver_.advance(0.1f);
    }

    auto requests() { return server().received<proto::ChangeNick_in>(); }
};

TEST(NickRules, FilterNamesAndDoubleThePrice) {
    // Latin and Russian letters, digits and spaces stay. The exclamation mark, Ё and ё, the
    // accented and the Chinese letter go, and so does the lone first byte of a two-byte character
    // at the end.
    EXPECT_EQ(nickRules::keepAllowed("aZ9 !АяПрЁёé中\xD0"), "aZ9 АяПр");
    EXPECT_EQ(nickRules::keepFirstSpace("one two three "), "one twothree");
    EXPECT_EQ(nickRules::nickPostFilter("  a   b "), "a b");
    EXPECT_EQ(nickRules::nickPostFilter("   "), "");
    // The first change is free, and from then on the price doubles after every second one: changes
    // 1 and 2 cost 50, change 3 costs 100 and change 6 costs 200. At 9000 the doubling would
    // overflow, so the price stops at the largest int.
    for (const auto& [changes, price] :
         {std::pair{0, 0}, {1, 50}, {2, 50}, {3, 100}, {6, 200}, {9000, std::numeric_limits<int>::max()}}) {
        EXPECT_EQ(nickRules::price(changes, 50, 2), price) << changes;
    }
    // A step of zero means no doubling, and must not end in a division by zero.
    EXPECT_EQ(nickRules::price(9, 50, 0), 50);
}

TEST_F(NicknameJourney, ATakenNameIsRefusedAndAFreeOneIsPaidFor) {
    enterWith(3, 130);
    open();
    EXPECT_EQ(field().text(), "Wanderer");
    EXPECT_FALSE(driver_.shows("priceLayer"));

    typeName("Isolde!");
    EXPECT_TRUE(driver_.shows("priceLayer/100"));
    pressDone();
    EXPECT_TRUE(driver_.shows("Another ruler already bears this name"));
    shot("nickname-refused");

    typeName("Ива 2 ");
    driver_.tap(driver_.wait("tableViewBg").toWorld({250, 50}));
    shot("nickname");
    pressDone();
    // The latest request counts here. The avatar tapped at x 250 travels with the new name in the
    // same request.
    EXPECT_EQ(requests().back().avatarid(), 3);
    EXPECT_FALSE(driver_.shows("NickChangeView"));
    EXPECT_TRUE(CityView::current()->isInState(CityStateId::Look));
    EXPECT_TRUE(driver_.shows("UserPanel/Ива 2"));
    // Three earlier changes make the price 100, so 130 diamonds leave 30.
    EXPECT_EQ(Client::sharedInstance()->getUser().diamonds(), 30);
    shot("nickname-done");
}

TEST_F(NicknameJourney, ANameIsHeldToTheChatsWords) {
    enterWith(0, 0);
    open();
    for (const char* name : {"Shithead", "Lord Fuck"}) {
        typeName(name);
        pressDone();
        EXPECT_TRUE(driver_.shows("NickChangeView/This name is not allowed")) << name;
        EXPECT_TRUE(driver_.shows("NickChangeView/nickCheck")) << name;
    }
    shot("nickname-impolite");
    // The words are checked in the client, and a refused name sends no request.
    EXPECT_TRUE(requests().empty());

    // Shares its first four letters with a refused name, yet passes: the check does not go by that
    // beginning alone.
    typeName("Shitake");
    pressDone();
    ASSERT_EQ(requests().size(), 1u);
    EXPECT_EQ(requests().back().newnick(), "Shitake");
}

TEST_F(NicknameJourney, ANameCutAtTheLimitSaysSoAndAnEditClearsTheRefusalBeforeIt) {
    enterWith(0, 0);
    open();
    typeName("Shithead");
    pressDone();
    ASSERT_TRUE(driver_.shows("NickChangeView/This name is not allowed"));
    typeName("Hollow Reevesmith of Arden");
    // "Hollow" has 6 letters, the space is 1 and "Reevesmith" has 10, which makes 17, so the rest
    // is cut.
    EXPECT_EQ(field().text(), "Hollow Reevesmith");
    EXPECT_FALSE(driver_.shows("NickChangeView/This name is not allowed"));
    EXPECT_FALSE(driver_.shows("NickChangeView/nickCheck"));
    EXPECT_TRUE(driver_.shows("NickChangeView/At most 17 characters"));
    shot("nickname-at-limit");
    engine::Keyboard::instance().pressBackspace();
    driver_.advance(0.1f);
    EXPECT_FALSE(driver_.shows("NickChangeView/At most 17 characters"));
}

TEST_F(NicknameJourney, TheLongestNameShowsWholeInThePanel) {
    enterWith(0, 0);
    open();
    typeName("Hollow Reevesmith");
    pressDone();
    EXPECT_TRUE(driver_.shows("UserPanel/Hollow Reevesmith"));
}

TEST_F(NicknameJourney, WithoutTheDiamondsOnlyTheAvatarCanChange) {
    // One diamond short of the price of 100.
    enterWith(3, 99);
    open();
    typeName("Pauper");
    pressDone();
    EXPECT_TRUE(requests().empty());
    shot("nickname-poor");

    // The way to the shop takes the window away, and its hold on touches.
    driver_.tap("Yes");
    settle();
    EXPECT_TRUE(CityView::current()->isInState(CityStateId::Shop));
    EXPECT_FALSE(driver_.shows("NickChangeView"));
    driver_.back();
    driver_.advance(0.1f);
    // The news button answers only if the closed window no longer holds the touches.
    driver_.tap("newsButton");
    driver_.back();

    open();
    driver_.tap(driver_.wait("tableViewBg").toWorld({150, 50}));
    pressDone();
    EXPECT_THAT(Client::sharedInstance()->getUser().sud_().avatarurl(), testing::EndsWith("avatar_queen.png"));
    EXPECT_EQ(Client::sharedInstance()->getUser().diamonds(), 99);
}

TEST_F(NicknameJourney, AnOwnPictureThatIsAlreadyCachedIsKept) {
    const std::string address = server().with([](sandbox::Realm& realm) {
        const std::string picture = realm.config().dlurl() + "/defavas/avatar_elf.png";
        realm.user().mutable_sud_()->set_avatarurl(picture);
        // With no default avatars the picture cannot be matched to one of them, so the request
        // must carry its address and no avatar id.
        realm.world().data.clear_defaultavatars();
        return picture;
    });
    enterWith(0, 0);
    driver_.advance(1);
    open();
    typeName("Fresh");
    pressDone();
    ASSERT_EQ(requests().size(), 1u);
    EXPECT_EQ(requests()[0].socialavatarurl(), address);
    EXPECT_FALSE(requests()[0].has_avatarid());
}

}  // namespace
