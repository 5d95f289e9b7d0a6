#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "game.pb.h"

#include "engine/audio/Audio.h"
#include "engine/input/ColorLayer.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "journeys/MapWays.h"
#include "logic/model/Client.h"
#include "sandbox/Economy.h"
#include "sandbox/features/Mail.h"
#include "sandbox/features/Raids.h"
#include "screens/map/MapView.h"
#include "support/Census.h"
#include "support/DrawnPixels.h"
#include "support/Gestures.h"
#include "support/JourneyTest.h"
#include "support/ScreenSize.h"
#include "support/Stores.h"

namespace {

constexpr int64_t kDiamonds = 500;
constexpr int64_t kMirela = 106;  // one of the sample world's raiders

/// Remembers the effects that were played.
struct Speaker : engine::Audio {
    Handle playEffect(const std::string& file, bool loop) override {
        effects->push_back(std::filesystem::path(file).stem());
        return Audio::playEffect(file, loop);
    }

    std::shared_ptr<std::vector<std::string>> effects = std::make_shared<std::vector<std::string>>();
};

/// A player who has reached the third rank and has not yet been told.
class NewRankJourney : public JourneyTest {
protected:
    NewRankJourney() {
        auto speaker = std::make_unique<Speaker>();
        effects_ = speaker->effects;
        engine::Audio::install(std::move(speaker));
        server().with([](sandbox::Realm& realm) {
            realm.user().set_rank(3);
            realm.user().set_nextrankreceived(1);
            realm.user().set_diamonds(kDiamonds);
        });
    }
    ~NewRankJourney() override { engine::Audio::install(nullptr); }

    std::vector<proto::ConfirmNextRankReceived_in> confirmations() {
        return server().received<proto::ConfirmNextRankReceived_in>();
    }

    /// The finger lands on a button of the city's HUD before the queue opens the rank's window, and lifts after.
    void pressAsTheRankOpens(const std::string& button) {
        const engine::Point at = driver_.find(button)->worldBoundingBox().center();
        gestures::press(at);
        driver_.waitUntil([&] { return driver_.shows("NewRankView"); }, "the rank's window", 3);
        gestures::lift(at);
        settle();
    }

    /// The sandbox's gold and diamonds.
    std::pair<int64_t, int64_t> held() {
        return server().with([](sandbox::Realm& realm) {
            return std::pair{sandbox::amountOf(realm, cm::GOLD), sandbox::amountOf(realm, cm::DIAMOND)};
        });
    }

    /// Before the start: the first rank, its souls short of the second's edge, and nothing left to collect.
    void belowTheSecondRank() {
        server().with([](sandbox::Realm& realm) {
            realm.user().set_rank(1);
            realm.user().set_nextrankreceived(0);
            realm.user().set_spirits(90);
        });
    }

    /// Which of the two words of the start comes first.
    enum class Order { AlertFirst, RankFirst };

    /// While the game is down, Mirela's raid is held off and its souls pass the edge of the second rank. At the next
    /// start the raid's "Garrison" alert and the rank's window each come, in `order`; the player reads the alert, then
    /// collects the rank.
    void answerTheRaidThenCollectTheRank(engine::Size screen, Order order) {
        belowTheSecondRank();
        enterCity();
        settle();
        const auto before = held();
        std::optional<proto::FightEnd_ntfc_task> raid;
        reopenAt(screen, [&] {
            server().advance(std::chrono::seconds(60));
            server().with([&](sandbox::Realm& realm) {
                raid = sandbox::pastRaid(realm, kMirela, realm.nowMs() - 10'000, "900001");
                if (!raid) {
                    return;
                }
                if (order == Order::AlertFirst) {
                    sandbox::postBattleReport(realm, *raid);
                } else {
                    realm.user().set_spirits(120);
                }
            });
            server().advance(std::chrono::seconds(1));
        });
        ASSERT_TRUE(raid);
        ASSERT_EQ(raid->status(), cm::WINNER);
        if (order == Order::AlertFirst) {
            driver_.wait("AlertBox/Garrison");
            ASSERT_FALSE(driver_.shows("NewRankView"));
            // The raid's souls are counted while its word stands.
            server().with([](sandbox::Realm& realm) { realm.user().set_spirits(120); });
            driver_.waitUntil([] { return Client::sharedInstance()->getRealUser().nextrankreceived() > 0; },
                              "the word of the risen rank");
            settle();
            EXPECT_EQ(held(), before) << "a rank's prize paid while the alert stands over the city";
        } else {
            driver_.wait("NewRankView/Reeve");
            settle();
            // The raid's letter comes while the rank's window stands.
            server().with([&](sandbox::Realm& realm) { sandbox::postBattleReport(realm, *raid); });
            driver_.wait("AlertBox/Garrison");
            settle();
        }
        EXPECT_FALSE(driver_.shows("NewRankView")) << "a window over the alert, which takes every touch";
        shot(order == Order::AlertFirst ? "garrison-alert-before-the-rank" : "garrison-alert-over-the-rank");

        driver_.tap("AlertBox/OK");
        driver_.wait("NewRankView/Reeve");
        settle();
        EXPECT_FALSE(driver_.shows("AlertBox"));
        EXPECT_TRUE(driver_.shows("NewRankView/1 000"));
        EXPECT_TRUE(driver_.shows("NewRankView/25"));
        shot(order == Order::AlertFirst ? "rank-after-the-garrison-alert" : "rank-again-after-the-garrison-alert");
        driver_.tap("NewRankView/confirmButton");
        settle();
        driver_.advance(2);
        settle();
        EXPECT_FALSE(driver_.shows("NewRankView"));
        EXPECT_FALSE(driver_.shows("AlertBox"));
        const auto after = held();
        EXPECT_EQ(after.first - before.first, 1000) << "the rank's gold, once";
        EXPECT_EQ(after.second - before.second, 25) << "the rank's diamonds, once";
        EXPECT_EQ(confirmations().size(), 2u) << "the opening and the button";
        EXPECT_TRUE(cityTakesTouches());
    }

    /// The second rank gives 1,000 gold, of which the stores have room for 400: the loss is told once, in words read
    /// over the rank's window while it stands, clear of all that it draws, and drawn over its dim of the city.
    void tellTheRanksLostGold() {
        // The second rank gives 1,000 gold, of which the stores have room for 400.
        server().with([](sandbox::Realm& realm) {
            realm.user().set_rank(2);
            leaveRoom(realm, cm::GOLD, 400);
        });
        // Every banner, however briefly it stays: a slow server's answer to the second confirmation comes after the
        // first banner has gone.
        census::Toasts heard;
        heard.follow(Client::sharedInstance()->getPopupMessageCenter());
        enterCity();
        driver_.wait("NewRankView/Reeve");
        settle();
        driver_.advance(0.2f);
        EXPECT_TRUE(driver_.shows("NewRankView/1 000"));
        EXPECT_THAT(toasts(driver_), testing::Contains("No room in storage, lost: 600"));
        // The window is drawn over the banner: the banner's words stand clear of all of it, its rays and picture too.
        const DrawnPixels words(driver_.wait("PopupMessagePanelView"), std::nullopt, DrawnPixels::Of::Texts);
        EXPECT_FALSE(words.meets(DrawnPixels(driver_.wait("NewRankView"), words.box())));
        // The banner is drawn after the window, and so over its dim of the city.
        const engine::Node& scene = *engine::Director::instance().runningScene();
        const engine::Node* window = &driver_.wait("NewRankView");
        while (window->parent() != &scene) {
            window = window->parent();
        }
        const auto layers = scene.children();
        const auto at = [&](const engine::Node* layer) {
            return std::ranges::find_if(layers, [&](const auto& each) { return each.get() == layer; }) - layers.begin();
        };
        EXPECT_GT(at(&driver_.wait("PopupMessagePanelView")), at(window)) << "the banner lies under the window's dim";
        shot("new-rank-into-full-stores-" +
             std::to_string(static_cast<int>(engine::Director::instance().windowSize().width)));
        driver_.tap("NewRankView/confirmButton");
        settle();
        driver_.advance(0.2f);
        EXPECT_EQ(confirmations().size(), 2u);
        EXPECT_EQ(std::ranges::count_if(heard.texts(),
                                        [](const std::string& text) { return text.starts_with("No room in storage"); }),
                  1)
            << "the second confirmation pays nothing, and so loses nothing";
        EXPECT_EQ(server().with([](sandbox::Realm& realm) { return sandbox::amountOf(realm, cm::GOLD); }),
                  server().with([](sandbox::Realm& realm) { return sandbox::capacityOf(realm, cm::GOLD); }));
    }

    std::shared_ptr<std::vector<std::string>> effects_;
};

TEST_F(NewRankJourney, TheRankIsShownConfirmedAndDoesNotReturn) {
    enterCity();
    driver_.wait("NewRankView");
    settle();
    EXPECT_TRUE(driver_.shows("NewRankView/Squire"));
    EXPECT_TRUE(driver_.shows("NewRankView/50")) << "the rank's diamonds";
    EXPECT_FALSE(driver_.shows("NewRankView/shareCheckBox")) << "the rank has no social prize";
    EXPECT_NE(std::find(effects_->begin(), effects_->end(), "new_rank"), effects_->end());
    ASSERT_EQ(confirmations().size(), 1u) << "opening confirms the rank";
    EXPECT_EQ(Client::sharedInstance()->getUser().diamonds(), kDiamonds + 50) << "the rank's prize";
    EXPECT_FALSE(confirmations()[0].confirmsocialaction());
    shot("new-rank");

    const int64_t diamonds = Client::sharedInstance()->getUser().diamonds();
    driver_.tap("NewRankView/confirmButton");
    settle();
    EXPECT_FALSE(driver_.shows("NewRankView"));
    ASSERT_EQ(confirmations().size(), 2u) << "the button confirms it again";
    EXPECT_FALSE(confirmations()[1].confirmsocialaction());
    EXPECT_EQ(Client::sharedInstance()->getRealUser().nextrankreceived(), 0);
    EXPECT_EQ(Client::sharedInstance()->getUser().diamonds(), diamonds) << "the prize came with the first confirmation";

    driver_.advance(10);
    settle();
    EXPECT_FALSE(driver_.shows("NewRankView"));
    EXPECT_EQ(confirmations().size(), 2u);
    EXPECT_TRUE(cityTakesTouches());
}

/// The same player on a wide phone.
struct WidePhone : ScreenSize {
    WidePhone() : ScreenSize("1640x720") {}
};
class NewRankOnAWidePhone : private WidePhone, public NewRankJourney {};

TEST_F(NewRankOnAWidePhone, ACollectPressedBeforeTheServerHasAnsweredTheWindowsOpeningDoesNotOpenItAgain) {
    server().with([](sandbox::Realm& realm) {
        realm.user().set_nextrankreceived(0);
        realm.user().set_spirits(650);
    });
    enterCity();
    // The souls pass the next edge, and the player presses Collect before the answer to the window's opening has come.
    server().withhold(proto::ConfirmNextRankReceived);
    server().with([](sandbox::Realm& realm) { realm.user().set_spirits(720); });
    driver_.wait("NewRankView/confirmButton");
    driver_.tap("NewRankView/confirmButton");
    driver_.advance(1);
    EXPECT_FALSE(driver_.shows("NewRankView")) << "closed, and not opened again while the answers are on their way";
    server().release();
    settle();
    driver_.advance(2);
    EXPECT_FALSE(driver_.shows("NewRankView")) << "collected once, gone";
    EXPECT_EQ(confirmations().size(), 2u) << "the opening and the button";
    EXPECT_EQ(Client::sharedInstance()->getRealUser().nextrankreceived(), 0);
    EXPECT_TRUE(cityTakesTouches());
}

TEST_F(NewRankOnAWidePhone, ARankRisenWhileTheGameWasDownIsShownWithItsPrizeThoughThePlayerGoesStraightToTheMap) {
    belowTheSecondRank();
    enterCity();
    // The game is ended; meanwhile a raid is held off, and its souls pass the edge of the next rank.
    const auto before = held();
    reopenAt({1640, 720}, [&] {
        server().advance(std::chrono::seconds(60));
        server().with([](sandbox::Realm& realm) {
            const auto report = sandbox::pastRaid(realm, kMirela, realm.nowMs() - 10'000, "900001");
            ASSERT_TRUE(report);
            sandbox::postBattleReport(realm, *report);
            realm.user().set_spirits(120);
        });
        server().advance(std::chrono::seconds(1));
    });
    // The raid's word stands over the city. A slow server brings the raid's letter only after the city has opened the
    // rank's window, which steps aside under the alert and comes back once it is answered: the player collects it
    // there. Otherwise the rank waits for its turn, and the player takes the alert and goes to the map at once.
    driver_.wait("AlertBox/Garrison");
    const bool shownBeforeTheAlert = !confirmations().empty();
    if (!shownBeforeTheAlert) {
        ASSERT_EQ(Client::sharedInstance()->getRealUser().nextrankreceived(), 1);
    }
    driver_.tap("AlertBox/closeButton");
    if (shownBeforeTheAlert) {
        driver_.wait("NewRankView/Reeve");
        settle();
    } else {
        driver_.tap("mapButton");
        mapWays::awaitMap(game_);
        driver_.advance(5);
        settle();
    }
    // The map shows the rank at the next change of the account; until some window has shown it, nothing is paid.
    if (!driver_.shows("NewRankView")) {
        EXPECT_EQ(held(), before) << "a rank's prize paid with no window to show it";
        driver_.tap("cityButton");
        awaitCity();
        driver_.wait("NewRankView/Reeve");
        settle();
    }
    EXPECT_TRUE(driver_.shows("NewRankView/1 000"));
    EXPECT_TRUE(driver_.shows("NewRankView/25"));
    shot("new-rank-after-the-map");
    driver_.tap("NewRankView/confirmButton");
    settle();
    const auto after = held();
    EXPECT_EQ(after.first - before.first, 1000) << "the rank's gold, once";
    EXPECT_EQ(after.second - before.second, 25) << "the rank's diamonds, once";
    EXPECT_FALSE(driver_.shows("NewRankView"));
}

TEST_F(NewRankOnAWidePhone, TheStartsGarrisonAlertBeforeTheRisenRankIsAnsweredFirst) {
    answerTheRaidThenCollectTheRank({1640, 720}, Order::AlertFirst);
}

TEST_F(NewRankOnAWidePhone, TheStartsGarrisonAlertOverTheRisenRankIsAnsweredFirst) {
    answerTheRaidThenCollectTheRank({1640, 720}, Order::RankFirst);
}

TEST_F(NewRankOnAWidePhone, ARankRisenUnderAnAlertOnTheMapWaitsForItsAnswerAndIsPaidOnce) {
    belowTheSecondRank();
    enterCity();
    mapWays::openMap(game_);
    ASSERT_TRUE(mapWays::tapNodeAt(game_, 45, 15)) << "the camp three jars east";
    driver_.tap("buildingMenu/Capture");
    driver_.wait("AlertBox/No");
    const auto before = held();
    // While the player reads the question, a raid is held off and its souls pass the edge of the second rank.
    server().with([](sandbox::Realm& realm) { realm.user().set_spirits(120); });
    driver_.waitUntil([] { return Client::sharedInstance()->getRealUser().nextrankreceived() > 0; },
                      "the word of the risen rank");
    settle();
    driver_.advance(1);
    shot("map-rank-under-alert");
    EXPECT_EQ(held(), before) << "a rank's prize paid while the alert stands over the map";
    EXPECT_TRUE(confirmations().empty()) << "the rank confirmed by a window that the player has not seen";
    EXPECT_FALSE(driver_.shows("NewRankView"));

    driver_.tap("AlertBox/No");
    driver_.wait("NewRankView/Reeve");
    settle();
    EXPECT_FALSE(driver_.shows("AlertBox"));
    EXPECT_TRUE(driver_.shows("NewRankView/1 000"));
    EXPECT_TRUE(driver_.shows("NewRankView/25"));
    shot("map-rank-after-alert");
    driver_.tap("NewRankView/confirmButton");
    settle();
    driver_.advance(2);
    settle();
    EXPECT_FALSE(driver_.shows("NewRankView"));
    const auto after = held();
    EXPECT_EQ(after.first - before.first, 1000) << "the rank's gold, once";
    EXPECT_EQ(after.second - before.second, 25) << "the rank's diamonds, once";
    EXPECT_EQ(confirmations().size(), 2u) << "the opening and the button";
    EXPECT_FALSE(driver_.shows("AlertBox"));
}

TEST_F(NewRankOnAWidePhone, TheRanksDiamondsAreToldAsTheWindowGivesThemAndItsWordsSayThatTheyAreGiven) {
    census::Toasts heard;
    heard.follow(Client::sharedInstance()->getPopupMessageCenter());
    enterCity();
    driver_.wait("NewRankView/Squire");
    settle();
    ASSERT_EQ(Client::sharedInstance()->getUser().diamonds(), kDiamonds + 50) << "paid as the window opens";
    EXPECT_THAT(toasts(driver_), testing::Contains("Received: 50")) << "the counter's rise, told as it comes";
    EXPECT_THAT(textsOf(driver_.wait("NewRankView/congratLabel2")), testing::HasSubstr("its reward is yours"));
    shot("new-rank-reward-told");

    driver_.tap("NewRankView/confirmButton");
    settle();
    driver_.advance(2);
    EXPECT_FALSE(driver_.shows("NewRankView"));
    EXPECT_EQ(Client::sharedInstance()->getUser().diamonds(), kDiamonds + 50) << "the rank's prize, once";
    EXPECT_EQ(
        std::ranges::count_if(heard.texts(), [](const std::string& text) { return text.starts_with("Received:"); }), 1)
        << "told once";
}

/// The same player on a small phone.
struct SmallPhone : ScreenSize {
    SmallPhone() : ScreenSize("1176x664") {}
};
class NewRankOnASmallPhone : private SmallPhone, public NewRankJourney {};

TEST_F(NewRankOnASmallPhone, TheRanksGoldThatTheStoresHaveNoRoomForIsToldLostOnce) {
    tellTheRanksLostGold();
}

/// The same player on a large wide phone.
struct LargePhone : ScreenSize {
    LargePhone() : ScreenSize("2940x1260") {}
};
class NewRankOnALargePhone : private LargePhone, public NewRankJourney {};

TEST_F(NewRankOnALargePhone, TheRanksGoldThatTheStoresHaveNoRoomForIsToldLostOnce) {
    tellTheRanksLostGold();
}

TEST_F(NewRankOnASmallPhone, TheStartsGarrisonAlertBeforeTheRisenRankIsAnsweredFirst) {
    answerTheRaidThenCollectTheRank({1176, 664}, Order::AlertFirst);
}

TEST_F(NewRankOnASmallPhone, TheStartsGarrisonAlertOverTheRisenRankIsAnsweredFirst) {
    answerTheRaidThenCollectTheRank({1176, 664}, Order::RankFirst);
}

TEST_F(NewRankOnAWidePhone, APressOnTheChatBegunAsTheRanksWindowOpensDoesNotFireUnderIt) {
    // The city is up, and the queue of the windows that open by themselves has not had its turn yet.
    enterCity([&] { return driver_.shows("chatButton"); });
    ASSERT_FALSE(driver_.shows("NewRankView"));

    // The player's finger is on the chat's button as the window opens over the city, and lifts after it has.
    pressAsTheRankOpens("chatButton");
    EXPECT_FALSE(driver_.shows("ChatView")) << "the window came between the press and its lift";
    EXPECT_EQ(Client::sharedInstance()->getUser().diamonds(), kDiamonds + 50) << "the prize came as the window opened";
    ASSERT_TRUE(driver_.shows("NewRankView/50"));
    shot("new-rank-over-a-press-on-the-chat");

    driver_.tap("NewRankView/confirmButton");
    settle();
    driver_.advance(2);
    settle();
    EXPECT_FALSE(driver_.shows("NewRankView"));
    EXPECT_EQ(confirmations().size(), 2u);
    EXPECT_EQ(Client::sharedInstance()->getUser().diamonds(), kDiamonds + 50) << "the rank's prize, once";
    driver_.tap("chatButton");
    driver_.wait("ChatView");
}

TEST_F(NewRankOnASmallPhone, APressOnTheMapBegunAsTheRanksWindowOpensKeepsThePlayerInTheCityWithTheWindow) {
    enterCity([&] { return driver_.shows("mapButton"); });
    ASSERT_FALSE(driver_.shows("NewRankView"));

    pressAsTheRankOpens("mapButton");
    driver_.advance(1);
    settle();
    EXPECT_EQ(MapView::current(), nullptr) << "the window came between the press and its lift";
    EXPECT_EQ(confirmations().size(), 1u);
    ASSERT_TRUE(driver_.shows("NewRankView/50")) << "the window whose prize was paid stands to be read";
    shot("new-rank-over-a-press-on-the-map");

    driver_.tap("NewRankView/confirmButton");
    settle();
    EXPECT_FALSE(driver_.shows("NewRankView"));
    driver_.tap("mapButton");
    mapWays::awaitMap(game_);
    EXPECT_EQ(Client::sharedInstance()->getUser().diamonds(), kDiamonds + 50) << "the rank's prize, once";
}

/// The same player on a large tablet.
struct LargeTablet : ScreenSize {
    LargeTablet() : ScreenSize("2224x1668") {}
};
class NewRankOnALargeTablet : private LargeTablet, public NewRankJourney {};

TEST_F(NewRankOnALargeTablet, TheWindowDimsTheWholeCityBehindIt) {
    enterCity();
    driver_.wait("NewRankView/Squire");
    settle();
    const engine::Node& window = driver_.wait("NewRankView");
    const engine::ColorLayer* dim = nullptr;
    for (const auto& child : window.children()) {
        dim = dim ? dim : dynamic_cast<const engine::ColorLayer*>(child.get());
    }
    ASSERT_NE(dim, nullptr);
    const engine::Rect shaded = dim->worldBoundingBox();
    const engine::Size screen = engine::Director::instance().visibleSize();
    EXPECT_TRUE(shaded.minX() <= 0 && shaded.minY() <= 0 && shaded.maxX() >= screen.width &&
                shaded.maxY() >= screen.height)
        << "dimmed " << shaded.minX() << "," << shaded.minY() << " to " << shaded.maxX() << "," << shaded.maxY();
}

TEST_F(NewRankJourney, SoulsPastTheNextEdgeRaiseTheRankAndShowIt) {
    server().with([](sandbox::Realm& realm) {
        realm.user().set_nextrankreceived(0);
        realm.user().set_spirits(650);
        // Valor is not what ranks follow.
        realm.user().set_strength(5000);
        realm.user().set_reputation(5000);
    });
    enterCity();
    EXPECT_FALSE(driver_.shows("NewRankView"));
    server().with([](sandbox::Realm& realm) { realm.user().set_spirits(720); });
    driver_.advance(1);
    driver_.wait("NewRankView/Knight");
    EXPECT_EQ(Client::sharedInstance()->getRealUser().rank(), 4);
}

}  // namespace
