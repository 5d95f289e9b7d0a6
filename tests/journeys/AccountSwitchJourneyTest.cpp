/*
 * Plays a switch of accounts from end to end against the sandbox and checks that nothing of the
 * first kingdom stays behind. The fixture's constructor gives the first kingdom souls and a
 * private chat line before the game enters its city. Each test first proves that the first
 * kingdom's state is visible, then calls `takeUpTheOtherKingdom`, which rewrites the sandbox's
 * realm while the login reply is held back, and then looks at screens and client models again.
 * What the second kingdom should own is set by the callback that a test hands over.
 */
#include <algorithm>
#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include <gmock/gmock.h>

#include "chat.pb.h"
#include "game.pb.h"
#include "server_command.pb.h"

#include "app/native/Natives.h"
#include "engine/text/Label.h"
#include "logic/model/Client.h"
#include "logic/model/chat/ChatModel.h"
#include "logic/model/notice/GameNotificationCenter.h"
#include "logic/platform/JavaClasses.h"
#include "logic/platform/Settings.h"
#include "sandbox/Realm.h"
#include "sandbox/features/Armies.h"
#include "sandbox/features/Profile.h"
#include "screens/chat/ChatView.h"
#include "screens/chat/ChatViewTable.h"
#include "screens/chat/ChatViewTableCell.h"
#include "screens/finder/TargetFindView.h"
#include "screens/finder/ThiefCellPlayer.h"
#include "screens/map/MapView.h"
#include "support/JourneyTest.h"
#include "support/ScreenOf.h"
#include "support/Stores.h"

namespace {

constexpr char kShape[] = "1640x720";
constexpr int64_t kOtherKingdom = 101;
constexpr char kWhisper[] = "the gate is open at midnight";
/// The banner of Mirela's march on the first kingdom.
constexpr char kWarning[] = "Under attack! Mirela is marching on your city.";

/// A player who plays one kingdom, signs in with a social account that belongs to another, and takes that one up.
class AccountSwitchJourney : public ScreenOf<kShape>, public JourneyTest {
protected:
    AccountSwitchJourney() {
        server().with([](sandbox::Realm& realm) {
            // Not zero, so that the plate's 30 can be told from the 0 that the other kingdom shows
            // after its souls are cleared.
            realm.user().set_spirits(30);
            cd::ChatMessage& line = *realm.record<cd::Login_out>("chat").add_messages();
            line.set_id(3'000'001);
            line.set_senderid(107);
            line.mutable_sender_()->set_id(107);
            line.mutable_sender_()->set_nickname("Rook77");
            line.set_recipienttype(cd::PRIVATE);
            // The recipient's id goes in twice: as text here, because the field is a string, and
            // as a number in `recipient_` below. Both come from the realm's user, so the line
            // belongs to whoever owns the realm at this moment, the first kingdom.
            line.set_recipientid(std::to_string(realm.user().id()));
            line.mutable_recipient_()->set_id(realm.user().id());
            line.mutable_recipient_()->set_nickname(realm.user().sud_().nickname());
            line.set_message(kWhisper);
            line.set_posttimems(realm.nowMs());
        });
    }

    ChatView& openChat() {
        driver_.tap("chatButton");
        ChatView& view = driver_.wait<ChatView>("ChatView");
        // The view can be up before its connection is, so rows are looked at only after both. The
        // returned reference is for use while the chat stays open.
        driver_.waitUntil([&] { return view.isConnected(); });
        settle();
        driver_.advance(1);
        return view;
    }

    void openSettings() {
        const auto& strip = driver_.wait("SettingTopPanel").children();
        driver_.tap(
            **std::find_if(strip.begin(), strip.end(), [](auto& node) { return node->name() == "settingButton"; }));
        settle();
    }

    /// The names on the rows of the finder's Players tab, which the finder is left open on.
    std::vector<std::string> playersFound() {
        driver_.tap("thiefButton");
        driver_.wait("TargetFindView");
        settle();
        driver_.tap("TargetFindView/Players");
        settle();
        driver_.advance(0.2f);
        std::vector<std::string> names;
        // Goes down the tree depth first. `inRow` turns true at a ThiefCellPlayer and stays true
        // for everything below it, so a "labelNick" elsewhere in the finder is not taken for a
        // player's name. It is a std::function because the lambda calls itself.
        std::function<void(engine::Node&, bool)> walk = [&](engine::Node& node, bool inRow) {
            for (engine::Node* child : node.children()) {
                const bool row = inRow || dynamic_cast<ThiefCellPlayer*>(child) != nullptr;
                // A hidden node is left out with its whole subtree, so a name counts only when
                // each node between the finder and its label is visible.
                if (!child->isVisible()) {
                    continue;
                }
                if (const auto* nick = dynamic_cast<const engine::Label*>(child);
                    nick && row && nick->name() == "labelNick") {
                    names.push_back(nick->text());
                }
                walk(*child, row);
            }
        };
        walk(driver_.wait("TargetFindView"), false);
        return names;
    }

    std::string hallLevelOnThePlate() const {
        return dynamic_cast<engine::Label&>(*driver_.find("currentUserPanel/userInfoLevel")).text();
    }

    /// A row of the open tab.
    static bool showsRow(ChatView& view, const std::string& text) {
        // The cell array is static and not bound to a tab, so a matching text is not enough: the
        // view's own filter must let the message through as well.
        return std::ranges::any_of(ChatViewTable::getCellArray(), [&](const auto& cell) {
            return cell->getMessage().message() == text && view.getTable()->messageFilter(cell->getMessage());
        });
    }

    static bool heard(const std::string& text) {
        // Asks the model, not the rows, and so finds a line that the client holds but does not
        // show.
        const auto& messages = Client::sharedInstance()->getChatModel()->getMessages();
        return std::ranges::any_of(messages, [&](const auto& entry) { return entry.second.message() == text; });
    }

    /// Settings, Facebook, and Yes to take up the other kingdom, which the server hands over as `handOver` makes it.
    void takeUpTheOtherKingdom(const std::function<void(sandbox::Realm&)>& handOver = {}) {
        // Facebook on this phone signs in as the owner of the other kingdom.
        java().define(javaClass::kFacebook, "loginIfNeeded", [] { native::facebookLogin("sesame-token", "brannoch"); });
        openSettings();
        driver_.tap("buttonFacebook");
        settle();
        driver_.tap("remoteSelect/loginButton");
        driver_.advance(0.5f);
        // The server hands over the other kingdom, whose souls are none and whose partners are others.
        server().withhold(proto::LoginAs);
        driver_.tap("Yes");
        // The order matters: the reply is withheld, Yes is tapped, the requests arrive, the realm
        // is rewritten, and only then is the reply released. Without the hold the server could
        // answer from the first kingdom's realm.
        awaitRequests<proto::LoginAs_in>(2);
        server().with([&](sandbox::Realm& realm) {
            // The id stands in the user and in its `sud_`, and both must change together, or the
            // realm would describe two players at once.
            realm.user().set_id(kOtherKingdom);
            realm.user().mutable_sud_()->set_id(kOtherKingdom);
            // The account's own name, from which the server makes its profile's.
            realm.user().set_nickname("Brannoch");
            realm.user().clear_spirits();
            // Runs after the common changes, so a test can override them, and still before the
            // release. The default argument is an empty function, which tests false and must not
            // be called.
            if (handOver) {
                handOver(realm);
            }
        });
        server().release();
        // The first kingdom's city is still there when the reply goes out. Seeing the loading
        // scene first keeps `awaitCity` from being content with that old city.
        driver_.wait("LoadingScene");
        awaitCity();
        ASSERT_EQ(Client::sharedInstance()->getUser().id(), kOtherKingdom);
    }
};

/// The first kingdom is warned of a raid when the player takes up the other one.
class AccountSwitchUnderAttackJourney : public AccountSwitchJourney {
protected:
    AccountSwitchUnderAttackJourney() {
        Settings::sharedInstance()->setNewsLastShowMs(kStartTimeMs);
        // The world meets Mirela, and she sets out against the first kingdom while the game is down.
        server().advance(std::chrono::seconds(1));
        server().advance(std::chrono::seconds(1690));
        // ASSERT_TRUE returns from the function around it, which a constructor does not allow;
        // inside this void lambda it can be used. It makes sure that the raid is under way before
        // the game starts.
        server().with([](sandbox::Realm& realm) { ASSERT_TRUE(sandbox::isUnderAttack(realm)); });
    }
};

TEST_F(AccountSwitchUnderAttackJourney, TheOtherKingdomIsNotWarnedOfTheRaidOnTheFirstOne) {
    enterCity();
    // Without this the later check would prove nothing, since a warning that never came up is
    // absent too.
    ASSERT_THAT(toasts(driver_), testing::Contains(kWarning));
    // Nobody marches on the other kingdom.
    takeUpTheOtherKingdom([](sandbox::Realm& realm) { realm.record<pb::army::TargetDataList>("raiders").Clear(); });
    settle();
    driver_.advance(0.5f);
    EXPECT_THAT(toasts(driver_), testing::Not(testing::Contains(kWarning))) << "the first kingdom's raid";
    // A toast may be gone from the screen while its notification is still kept, so the center is
    // asked as well.
    EXPECT_FALSE(Client::sharedInstance()->getGameNotificationCenter()->exists(NT_UNDER_ATTACK));
    shot("account-switch-no-raid-warning");
}

TEST_F(AccountSwitchJourney, ThePlateAndTheCountersShowTheOtherKingdom) {
    enterCity();
    ASSERT_TRUE(driver_.shows("currentUserPanel/Wanderer"));
    ASSERT_EQ(hallLevelOnThePlate(), "3");
    ASSERT_TRUE(driver_.shows("resPanel/3 000"));

    takeUpTheOtherKingdom([](sandbox::Realm& realm) {
        realm.user().set_strength(1234);
        realm.user().set_diamonds(77);
        realm.user().mutable_sud_()->set_avatarurl(sandbox::avatarAddress(realm, "avatar_queen.png"));
        // Building 0 is the one whose level the plate shows: it goes from 3 to 5, and
        // `hallLevelOnThePlate` has to follow.
        realm.city().mutable_building(0)->set_level(5);
        for (cm::Account& account : *realm.city().mutable_accounts()) {
            // Gold gets 4321, which the counter writes as "4 321", and every other account gets
            // 11, so that a counter reading the wrong resource does not pass.
            account.set_count(account.resource() == cm::GOLD ? 4321 : 11);
        }
    });
    settle();
    driver_.advance(1);
    shot("account-switch-plate");

    EXPECT_TRUE(driver_.shows("currentUserPanel/Brannoch"));
    EXPECT_FALSE(driver_.shows("currentUserPanel/Wanderer"));
    EXPECT_EQ(hallLevelOnThePlate(), "5");
    EXPECT_TRUE(driver_.shows("currentUserPanel/1 234"));
    EXPECT_TRUE(driver_.shows("currentUserPanel/soulStatus/0"));
    EXPECT_TRUE(driver_.shows("resPanel/4 321"));
    EXPECT_TRUE(driver_.shows("resPanel/77"));
    EXPECT_FALSE(driver_.shows("resPanel/3 000"));
    EXPECT_THAT(Client::sharedInstance()->getUser().sud_().avatarurl(), testing::EndsWith("avatar_queen.png"));

    driver_.tap("mapButton");
    // `current()` can be null until the map exists, hence the test before `isRunning`.
    driver_.waitUntil([] { return MapView::current() && MapView::current()->isRunning(); });
    settle();
    EXPECT_TRUE(driver_.shows("MapView/currentUserPanel/Brannoch")) << "the map's plate";
    EXPECT_EQ(hallLevelOnThePlate(), "5");
}

TEST_F(AccountSwitchJourney, TheOtherKingdomsFinderListsNoneOfThePlayersThatTheFirstOneFound) {
    enterCity();
    ASSERT_THAT(playersFound(), testing::IsEmpty());
    // Only a paid search finds players.
    driver_.tap("TargetFindView/Search");
    settle();
    driver_.advance(0.2f);
    driver_.back();
    settle();
    // The finder was closed and is opened anew here, so the names come from a fresh list.
    // `playersFound` leaves it open, and the step back after this returns to the city for the
    // switch.
    ASSERT_THAT(playersFound(), testing::Not(testing::IsEmpty())) << driver_.dump();
    driver_.back();
    settle();

    // The other kingdom has found nobody yet.
    takeUpTheOtherKingdom([](sandbox::Realm& realm) {
        // Only targets of the Players tab are taken out; those of other tabs stay. `remove_if`
        // moves the kept ones to the front and `erase` cuts off the rest.
        auto& offers = *realm.record<proto::Thief3Next_out>("finder").mutable_targets();
        offers.erase(
            std::remove_if(offers.begin(), offers.end(),
                           [](const go::NextTarget& target) { return target.tab() == TargetFindView::kPlayers; }),
            offers.end());
    });
    settle();
    const std::vector<std::string> foundByTheOther = playersFound();
    shot("account-switch-finder");
    EXPECT_THAT(foundByTheOther, testing::IsEmpty()) << "the first kingdom's finds";
}

TEST_F(AccountSwitchJourney, TheOtherKingdomSeesNoneOfTheFirstOnesPrivateLinesOrSouls) {
    enterCity();
    EXPECT_TRUE(driver_.shows("currentUserPanel/30"));
    ChatView& first = openChat();
    ASSERT_TRUE(driver_.shows("ChatView/privateChatButton"));
    driver_.tap("ChatView/privateChatButton");
    driver_.advance(0.5f);
    // Shows that the line reached the first kingdom and is visible on the private tab, so that its
    // absence later means something.
    ASSERT_TRUE(showsRow(first, kWhisper));
    driver_.back();
    settle();

    takeUpTheOtherKingdom();

    EXPECT_FALSE(driver_.shows("currentUserPanel/30")) << "the first kingdom's souls";
    EXPECT_EQ(Client::sharedInstance()->getUser().spirits(), 0);
    openChat();
    shot("account-switch-chat");
    EXPECT_FALSE(driver_.shows("ChatView/privateChatButton")) << "a private chat of the first kingdom";
    // Unlike `showsRow`, this does not ask the tab's filter: a leftover row fails the test even
    // when the open tab would hide it.
    EXPECT_TRUE(std::ranges::none_of(ChatViewTable::getCellArray(), [](const auto& cell) {
        return cell->getMessage().message() == kWhisper;
    })) << "a row of the first kingdom's chat";
    EXPECT_FALSE(heard(kWhisper));
    const auto logins = server().received<cd::Login_in>();
    ASSERT_FALSE(logins.empty());
    // The sandbox has recorded the first kingdom's chat login too, so only the last one tells who
    // speaks after the switch.
    EXPECT_EQ(logins.back().userid(), kOtherKingdom) << "the chat speaks as the first kingdom";
}

}  // namespace
