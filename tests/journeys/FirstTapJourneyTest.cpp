#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "morwick_command.pb.h"

#include "engine/control/EditBox.h"
#include "engine/input/Keyboard.h"
#include "engine/scene/Director.h"
#include "logic/model/Client.h"
#include "logic/model/ProcessCenter.h"
#include "logic/model/city/Building.h"
#include "logic/model/city/City.h"
#include "logic/model/fortress/MorwickWorldModel.h"
#include "screens/chat/ChatView.h"
#include "screens/city/CityView.h"
#include "screens/city/building/CityBuildingView.h"
#include "support/JourneyTest.h"
#include "support/ScreenOf.h"
#include "ui/widget/LayerPanZoom.h"

namespace {

constexpr char k1176x664[] = "1176x664";
constexpr char k2224x1668[] = "2224x1668";
constexpr int kClanHouse = 39;

/// A player's taps that must each do what they were meant for: none only closes what stood there before.
class FirstTapJourney : public JourneyTest {
protected:
    ChatView& openChat() {
        driver_.tap("chatButton");
        auto& view = driver_.wait<ChatView>("ChatView");
        driver_.waitUntil([&] { return view.isConnected(); });
        return view;
    }

    void openClan() {
        CityBuildingView& house =
            *Client::sharedInstance()->getCurCity()->getBuildingByID(kClanHouse)->getBuildingView();
        CityView::current()->getZoomedLayer()->fastLookTo(house.position());
        driver_.tap(house.toWorld({0, 20}));
        driver_.advance(0.4f);
        driver_.tap("BuildingContextMenu/Clan");
        driver_.wait("ClanView");
    }

    /// What stands over a window's top edge belongs to the window: the mail's medallion, the chat's ribbon with its
    /// title. A tap there leaves the window open, and one beside it still closes it.
    void tapTheHeaders() {
        struct Header {
            const char* opener;
            const char* window;
            /// What holds the frame and its header.
            std::string framed;
            const char* part;
            const char* frame;
        };
        const Header headers[] = {
            {"postButton", "PostView", "AdvancedWindow", "topLayer", "windowBorder"},
            {"chatButton", "ChatView", "ChatView", "headerSprite", "frameSprite"},
        };
        for (const Header& header : headers) {
            SCOPED_TRACE(header.window);
            driver_.tap(header.opener);
            driver_.wait(header.window);
            settle();
            driver_.tap(overTheTopEdge(driver_.wait(header.framed + "/" + header.part),
                                       driver_.wait(header.framed + "/" + header.frame)));
            settle();
            EXPECT_TRUE(driver_.shows(header.window)) << "a tap on the header leaves the window open";

            driver_.tap(engine::Point{2, engine::Director::instance().visibleSize().height / 2});
            settle();
            EXPECT_FALSE(driver_.shows(header.window)) << "a tap beside the window closes it";
        }
    }

    /// A point of the part that lies above the top edge of the window's frame.
    engine::Point overTheTopEdge(const engine::Node& part, const engine::Node& frame) {
        // A header layer has no size of its own: its first picture is the medallion.
        const engine::Node& shown = part.contentSize().width > 0 ? part : *part.children().front();
        const engine::Rect box = shown.worldBoundingBox();
        const engine::Rect edge = frame.worldBoundingBox();
        EXPECT_GT(box.maxY(), edge.maxY() + 4) << "the part stands over the frame's top edge";
        return {box.midX(), (box.maxY() + edge.maxY()) / 2};
    }
};

class SmallPhoneFirstTapJourney : ScreenOf<k1176x664>, public FirstTapJourney {};
class TabletFirstTapJourney : ScreenOf<k2224x1668>, public FirstTapJourney {};

TEST_F(SmallPhoneFirstTapJourney, TheBackKeyClosesTheChatWhileItsBoxHasTheTypingAndTheNextTapOpensTheMap) {
    enterCity();
    ChatView& view = openChat();
    driver_.tap(*view.getEditBox());
    driver_.type("the raid was held at the walls\n");
    settle();
    ASSERT_EQ(engine::Keyboard::instance().focus(), view.getEditBox()) << "the box keeps the typing after a send";

    driver_.back();
    EXPECT_FALSE(driver_.shows("ChatView")) << "one back key closes the chat";
    EXPECT_EQ(engine::Keyboard::instance().focus(), nullptr);
    driver_.tap("mapButton");
    driver_.wait("MapView");
}

// A game busy with a frame hands it the back key and the tap that came after it together: the window that the key
// closes is still going when the tap comes, and the tap belongs to what it lands on.
TEST_F(SmallPhoneFirstTapJourney, ATapThatComesWithTheBackKeyReachesWhatItLandsOn) {
    struct Closing {
        const char* window;
        std::function<void()> open;
    };
    const Closing windows[] = {
        {"ClanView", [&] { openClan(); }},
        {"ChatView", [&] { openChat(); }},
    };
    enterCity();
    for (const Closing& closing : windows) {
        SCOPED_TRACE(closing.window);
        closing.open();
        settle();
        const engine::Point help = driver_.wait("supportButton").worldBoundingBox().center();
        engine::Keyboard::instance().pressBack();
        driver_.tap(help);
        settle();
        EXPECT_FALSE(driver_.shows(closing.window));
        EXPECT_TRUE(driver_.shows("SupportWindow")) << "the tap on the help button opens the support";
        driver_.back();
        settle();
    }
}

TEST_F(SmallPhoneFirstTapJourney, ATapOnTheHeaderOverAWindowsTopEdgeLeavesItOpen) {
    enterCity();
    tapTheHeaders();
}

TEST_F(TabletFirstTapJourney, ATapOnTheHeaderOverAWindowsTopEdgeLeavesItOpen) {
    enterCity();
    tapTheHeaders();
}

// The fortress war's new period makes the game fetch the war's lists by itself, two seconds on; a player who taps the
// mail a second later, while the answer is on its way, opens the mail.
TEST_F(TabletFirstTapJourney, ATapWhileTheGameFetchesTheFortressWarsListsOnItsOwnReachesItsButton) {
    enterCity();
    driver_.advance(3);
    settle();
    const MorwickWorldModel& war = *Client::sharedInstance()->getMorwickWorldModel();
    while (war.getNextAvailableEventTime() - ProcessCenter::now() > 1'000) {
        step(1);
    }
    const size_t asked = server().received<proto::MorGetTotalList_in>().size();
    server().withhold(proto::MorGetTotalList);
    awaitRequests<proto::MorGetTotalList_in>(asked + 1);
    driver_.advance(1);

    EXPECT_NO_THROW(driver_.tap("postButton"));
    EXPECT_NO_THROW(driver_.wait("PostView", 2)) << "the mail opens while the war's lists are on their way";
    server().release();
    settle();
    EXPECT_TRUE(driver_.shows("PostView"));
}

}  // namespace
