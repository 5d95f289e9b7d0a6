#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <map>
#include <optional>

#include <gmock/gmock.h>

#include "army_command.pb.h"
#include "city_command.pb.h"
#include "game.pb.h"
#include "guild_command.pb.h"
#include "map_command.pb.h"
#include "morwick_command.pb.h"

#include "engine/control/Button.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Director.h"
#include "engine/text/Label.h"
#include "engine/text/Text.h"
#include "journeys/MapWays.h"
#include "logic/content/ContentManager.h"
#include "logic/core/Formats.h"
#include "logic/core/StringUtils.h"
#include "logic/model/Client.h"
#include "logic/model/ProcessCenter.h"
#include "logic/model/army/MarchTime.h"
#include "logic/model/city/Building.h"
#include "logic/model/city/City.h"
#include "logic/model/fortress/MorwickModel.h"
#include "logic/model/fortress/MorwickWorldModel.h"
#include "logic/platform/Settings.h"
#include "sandbox/World.h"
#include "sandbox/features/People.h"
#include "screens/altar/AltarView.h"
#include "screens/altar/AltarViewTableCell.h"
#include "screens/army/attack/ArmyAttackView.h"
#include "screens/army/attack/MapStateArmyAttack.h"
#include "screens/army/booster/BoostAddToArmy.h"
#include "screens/army/booster/BoosterSelectionPanel.h"
#include "screens/city/BuildingTypeIds.h"
#include "screens/city/CityView.h"
#include "screens/city/building/CityBuildingView.h"
#include "screens/fortress/CityStateMorwickClanView.h"
#include "screens/fortress/MapStateMorwick.h"
#include "screens/fortress/MorwickClanRatings.h"
#include "screens/fortress/MorwickClanView.h"
#include "screens/fortress/MorwickClanViewCell.h"
#include "screens/fortress/MorwickClanViewFaq.h"
#include "screens/fortress/MorwickViewRooms.h"
#include "screens/map/MapView.h"
#include "screens/map/location/MapLocationView.h"
#include "screens/notice/NotificationCell.h"
#include "support/Choosers.h"
#include "support/DrawnColours.h"
#include "support/DrawnPixels.h"
#include "support/JourneyTest.h"
#include "support/ScreenOf.h"
#include "ui/layout/LayoutHelper.h"
#include "ui/widget/MultiColumnTableView.h"
#include "ui/widget/progress/ProgressBarView.h"
#include "ui/widget/progress/TimeLayer.h"
#include "ui/widget/window/AdvancedWindow.h"

namespace {

constexpr int64_t kWatchtower = 9501;
constexpr int64_t kStronghold = 9502;
constexpr int kMatesX = 37;
constexpr int kMatesY = 4;
constexpr int kStrongholdX = 18;
constexpr int kStrongholdY = 11;
constexpr int64_t kPlayerId = 7;
/// From the tests' start, three minutes into the event's cycle, to its peace.
constexpr float kToPeaceSeconds = 42 * 60;

class FortressJourney : public JourneyTest {
protected:
    FortressJourney() { Settings::sharedInstance()->setNewsLastShowMs(kStartTimeMs); }
    /// One whose frames are drawn whatever VORN_SHOTS says, for a test that reads the colours on the screen.
    explicit FortressJourney(testScreen::Drawing drawing) : JourneyTest({}, drawing) {
        Settings::sharedInstance()->setNewsLastShowMs(kStartTimeMs);
    }

    void makePlayer(pb::guild::GuildRole role) {
        server().with([role](sandbox::Realm& realm) {
            for (pb::guild::Guild& clan : *sandbox::clans(realm).mutable_guilds()) {
                for (pb::guild::GuildMember& member : *clan.mutable_members_()) {
                    if (member.id() == kPlayerId) {
                        member.set_role(role);
                    }
                }
            }
        });
    }

    /// How long an army of the city marches to the mates' fortress.
    static int64_t marchToMatesMs() {
        const City& city = *Client::sharedInstance()->getCurCity();
        return static_cast<int64_t>(marchTime::seconds(city, kMatesX, kMatesY, marchTime::citySpeed(city), true)) *
               1000;
    }

    static CityView& scene() { return *CityView::current(); }
    static MorwickClanView& window() { return *scene().getStateMorwickClanView()->getClanView(); }

    /// The event model asks for the event by itself soon after the login; that answer rebuilds the rows.
    void enterEvent() {
        enterCity();
        driver_.advance(3);
        settle();
    }

    void openFortresses() { openClanHouse("Fortress"); }

    /// Opens the clan house's Rewards and finds the Treasure Chest's card among them; null without one.
    AltarViewTableCell* openTheChestsCard() {
        openFortresses();
        driver_.tap("AdvancedWindow/Rewards");
        driver_.advance(0.5f);
        AltarView& rewards = *scene().getStateMorwickClanView()->getAltarView();
        for (int index = 0; index < static_cast<int>(rewards.getReceipts().size()); ++index) {
            auto* cell = dynamic_cast<AltarViewTableCell*>(rewards.getTableView()->cellAtIndex(index));
            if (cell && cell->getReceipt().type() == cm::OT_DROPBOX) {
                return cell;
            }
        }
        return nullptr;
    }

    void openClanHouse(const std::string& button) {
        const Building* house = Client::sharedInstance()->getCurCity()->getBuildingByTypeID(buildingType::kClanHouse);
        ASSERT_NE(house, nullptr);
        CityBuildingView& view = *house->getBuildingView();
        scene().getZoomedLayer()->fastLookTo(view.position());
        driver_.advance(0.2f);
        // Its roof, which nothing in front of it covers.
        driver_.tap(view.toWorld({0, 85}));
        driver_.advance(0.4f);
        driver_.tap("BuildingContextMenu/" + button);
        settle();
        driver_.advance(0.3f);
    }

    /// The frame that holds the clan house's pages.
    static const AdvancedWindow& clanHouseFrame() {
        for (const engine::Node* node = scene().getStateMorwickClanView()->getAltarView(); node;
             node = node->parent()) {
            if (const auto* frame = dynamic_cast<const AdvancedWindow*>(node)) {
                return *frame;
            }
        }
        throw std::runtime_error("the clan house's pages stand in no frame");
    }

    /// Presses the tab of the clan house's page, as a player's finger does, by the tab rather than by a text that a
    /// page may hold too.
    void pressTab(int tabId) { press(*clanHouseFrame().getTabById(tabId)->getButton()); }

    /// Opens the clan house's Information and then its Rewards, and holds the receipts' well to the frame that the
    /// Information's cards fill.
    void expectTheRewardsFillTheFrame(const std::string& name) {
        enterEvent();
        openFortresses();
        pressTab(CityStateMorwickClanView::kHelp);
        const AdvancedWindow& frame = clanHouseFrame();
        const engine::Rect information = DrawnPixels(*frame.getViewById(CityStateMorwickClanView::kHelp)).box();
        pressTab(CityStateMorwickClanView::kCraft);
        shot(name);
        AltarView& altar = *scene().getStateMorwickClanView()->getAltarView();
        ASSERT_NE(altar.getTableView(), nullptr);
        const engine::Rect cards = DrawnPixels(*altar.getTableView()).box();
        const engine::Rect well = altar.getTableLayer()->worldBoundingBox();
        const float rim = 0.05f * information.size.height;
        // Spread over the well, the cards leave it an even rim, no band.
        EXPECT_LT(cards.maxY(), information.maxY() + rim) << "the receipts stand over the frame's other pages";
        EXPECT_LT(information.maxY() - cards.maxY(), 2 * rim)
            << "bare parchment stands over the receipts, from " << cards.maxY() << " to " << information.maxY();
        EXPECT_NEAR(well.minY(), information.minY(), rim)
            << "the receipts' well ends at " << well.minY() << " over bare parchment down to " << information.minY();
        EXPECT_GT(well.size.width, 0.85f * frame.worldBoundingBox().size.width)
            << "the receipts' well is narrower than the frame's other wells";
        // The few cards fill the well across and down, rather than stand in its upper part with bare parchment beside
        // and under them, and the one card of the last line stands in its middle.
        EXPECT_GT(cards.size.width, 0.88f * well.size.width)
            << "cards from " << cards.minX() << " to " << cards.maxX() << " in a well from " << well.minX() << " to "
            << well.maxX();
        EXPECT_GT(cards.size.height, 0.75f * well.size.height)
            << "cards from " << cards.minY() << " to " << cards.maxY() << " in a well from " << well.minY() << " to "
            << well.maxY();
        const size_t count = altar.getReceipts().size();
        ASSERT_EQ(count % 2, 1u) << "the clan house crafts an odd number of rewards, one on a line of its own";
        const engine::Node* last = altar.getTableView()->cellAtIndex(count - 1);
        ASSERT_NE(last, nullptr);
        EXPECT_NEAR(DrawnPixels(*last).box().midX(), well.midX(), 0.02f * well.size.width)
            << "the last line's card stands aside";
    }

    MorwickClanViewCell& typeRow(int64_t typeId) {
        for (const auto& row : window().getTypeCells()) {
            if (row->getTypeId() == typeId) {
                return *row;
            }
        }
        throw std::runtime_error("no row of fortress type " + std::to_string(typeId));
    }

    void press(engine::Node& node) {
        driver_.tap(node);
        settle();
        driver_.advance(0.3f);
    }

    void awaitMap() {
        driver_.waitUntil([] {
            const MapView* map = MapView::current();
            return map && map->isRunning() && map->getObjectLayer() != nullptr;
        });
        settle();
    }

    /// Steps to the peace with long frames, so that the half hour passes quickly; the event's timers look only at the
    /// clock.
    void stepToPeace() {
        for (float waited = 0; waited < kToPeaceSeconds; waited += 1) {
            step(1);
        }
        settle();
        ASSERT_EQ(Client::sharedInstance()->getMorwickWorldModel()->getPhase(), MorwickWorldModel::PEACE);
    }

    /// Opens the notices from the city and presses the row of the clan's won fortress.
    void pressTheWinsNotice() {
        driver_.tap("notificationButton");
        engine::Node* notice = &driver_.wait("Fortress won");
        // In peace the fortress war's row counts down to the fighting, and does not say that the war is on.
        EXPECT_TRUE(driver_.shows("NotificationWindow/Fighting starts in"));
        EXPECT_FALSE(driver_.shows("The war for the fortresses is on."));
        EXPECT_TRUE(driver_.shows("NotificationWindow/Those who won its rooms take a reward."));
        while (notice && !dynamic_cast<NotificationCell*>(notice)) {
            notice = notice->parent();
        }
        ASSERT_NE(notice, nullptr);
        const std::function<engine::Node*(engine::Node&)> helpButton = [&](engine::Node& node) -> engine::Node* {
            if (node.name() == "helpButton") {
                return &node;
            }
            for (engine::Node* each : node.children()) {
                if (engine::Node* found = helpButton(*each)) {
                    return found;
                }
            }
            return nullptr;
        };
        ASSERT_NE(helpButton(*notice), nullptr);
        shot("fortress-won-notice");
        press(*helpButton(*notice));
    }

    /// Goes to the fortress through its row in the clan house, and opens its window from the map.
    MorwickViewRooms& openFortressOnMap() {
        openFortresses();
        press(*typeRow(kWatchtower).getButtonGo());
        driver_.advance(2);
        awaitMap();
        return openMatesFortress();
    }

    /// Buys the mates' fortress from its window on the map, and opens the attack window over its Gate.
    ArmyAttackView& openTheGatesAttack() {
        MorwickViewRooms& rooms = openFortressOnMap();
        press(*rooms.getStartButton());
        EXPECT_EQ(rooms.getState(), MorwickViewRooms::ST_PURCHASED);
        return attackTheGate(rooms);
    }

    /// Opens the attack window over the Gate of the bought fortress whose window is open.
    ArmyAttackView& attackTheGate(MorwickViewRooms& rooms) {
        auto* gate = dynamic_cast<MorwickViewCell*>(rooms.getTable()->cellAtIndex(0));
        if (!gate) {
            throw std::runtime_error("the fortress's window lists no Gate");
        }
        press(*gate);
        auto& window = driver_.wait<ArmyAttackView>("ArmyAttackView");
        settle();
        driver_.advance(0.5f);
        return window;
    }

    /// Sends one of each troop to the Gate of the bought fortress whose window is open.
    void sendToTheGate(MorwickViewRooms& rooms) {
        ArmyAttackView& window = attackTheGate(rooms);
        for (int column = 1; column <= 3; ++column) {
            mapWays::fillColumn(driver_, window, column, 1);
        }
        driver_.tap("actionButton");
        settle();
    }

    /// Opens the window of the mates' fortress from the map on screen.
    MorwickViewRooms& openMatesFortress() {
        MapLocationView* node = mapWays::nodeAt(kMatesX, kMatesY);
        if (!node) {
            throw std::runtime_error("the map shows no fortress at (37, 4)");
        }
        MapView::current()->getPanZoomLayer()->fastLookTo(node->position());
        driver_.advance(0.2f);
        const engine::Node& target = node->getBackNode() ? *node->getBackNode() : *node;
        driver_.tap(target.toWorld(target.contentSize().center()));
        driver_.advance(0.5f);
        driver_.tap("buildingMenu/Fortress");
        settle();
        driver_.advance(0.3f);
        return *MapView::current()->getState<MapStateMorwick>(MapStateId::Morwick)->getRoomsPanel();
    }
};

constexpr char k1176x664[] = "1176x664";
constexpr char k2778x1284[] = "2778x1284";
constexpr char k1640x720[] = "1640x720";
constexpr char k2220x1080[] = "2220x1080";
constexpr char k2224x1668[] = "2224x1668";

template <const char* Size>
class FortressJourneyAt : ScreenOf<Size>, public FortressJourney {};

using CornerFortressJourney = FortressJourneyAt<k1176x664>;
using LargeFortressJourney = FortressJourneyAt<k2778x1284>;
using WeekFortressJourney = FortressJourneyAt<k1640x720>;
using WideFortressJourney = FortressJourneyAt<k2220x1080>;
using TallFortressJourney = FortressJourneyAt<k2224x1668>;

TEST_F(FortressJourney, TheClanHouseListsTheTypesAndTheirTargetsAndJumpsToAFortressOnTheMap) {
    enterEvent();
    const size_t asked = server().received<proto::MorGetTotalList_in>().size();
    const size_t askedMine = server().received<proto::MorGetMyList_in>().size();
    openFortresses();
    ASSERT_TRUE(driver_.shows("MorwickClanView"));
    EXPECT_EQ(server().received<proto::MorGetTotalList_in>().size(), asked + 1);
    EXPECT_EQ(server().received<proto::MorGetMyList_in>().size(), askedMine + 1);
    shot("fortress-types");

    // The mates hold a watchtower; nobody of the clan has a stronghold, whose row lists where they stand.
    EXPECT_EQ(typeRow(kWatchtower).getState(), MorwickClanViewCell::MS_OPENED);
    EXPECT_EQ(typeRow(kStronghold).getState(), MorwickClanViewCell::MS_NOT_STARTED);
    press(*typeRow(kStronghold).getButtonGo());
    ASSERT_EQ(window().getState(), MorwickClanView::CVS_SELECT_TARGET);
    ASSERT_EQ(window().getTargetCells().size(), 1u);
    EXPECT_EQ(window().getTargetCells()[0]->getX(), kStrongholdX);
    EXPECT_EQ(window().getTargetCells()[0]->getY(), kStrongholdY);
    shot("fortress-targets");

    // Renewing asks again; the button comes back with the answer, even after going back to the types.
    press(*window().getButtonRenew());
    EXPECT_EQ(server().received<proto::MorGetTotalList_in>().size(), asked + 2);
    EXPECT_TRUE(window().getButtonRenew()->isEnabled());
    // The answer may find the window back at its types, as a drop of the lost connection's blocker lets a player.
    server().withhold(proto::MorGetTotalList);
    driver_.tap(*window().getButtonRenew());
    EXPECT_FALSE(window().getButtonRenew()->isEnabled());
    window().onButtonBack();
    awaitRequests<proto::MorGetTotalList_in>(asked + 3);
    server().release();
    settle();
    EXPECT_TRUE(window().getButtonRenew()->isEnabled());

    // The help and the ratings, which ask for the first fortress rating.
    driver_.tap("AdvancedWindow/Information");
    settle();
    EXPECT_TRUE(driver_.shows("MorwickClanViewFaq"));
    shot("fortress-help");
    driver_.tap("AdvancedWindow/Ratings");
    settle();
    driver_.advance(0.5f);
    const auto ratings = server().received<proto::GetRating_in>();
    ASSERT_FALSE(ratings.empty());
    EXPECT_EQ(ratings.back().rating(), cm::R_MOR_1);
    EXPECT_EQ(ratings.back().ratingtype(), cm::RT_ALLTIME);
    EXPECT_TRUE(driver_.shows("RatingViewCell"));
    shot("fortress-ratings");
    driver_.tap("typeFilterButton");
    driver_.advance(0.2f);
    driver_.tap("typeMenuButton3");
    settle();
    EXPECT_EQ(server().received<proto::GetRating_in>().back().rating(), cm::R_MOR_3);
    driver_.tap("AdvancedWindow/Fortresses");
    settle();

    press(*typeRow(kWatchtower).getButtonGo());
    awaitMap();
    const auto jars = server().received<proto::GetJarData_in>();
    ASSERT_FALSE(jars.empty());
    EXPECT_EQ(jars.back().x(), kMatesX / 10);
    EXPECT_EQ(jars.back().y(), kMatesY / 10);
    EXPECT_NE(mapWays::nodeAt(kMatesX, kMatesY), nullptr);
}

TEST_F(FortressJourney, TheResultsAndTargetsPagesKeepTheirButtonsClearOfTheWindowsClose) {
    enterEvent();
    openFortresses();
    const engine::Node* close = driver_.find("AdvancedWindow/closeButton");
    ASSERT_NE(close, nullptr) << driver_.dump();
    // Back stands on both pages, Renew on the targets' only.
    const auto pageShows = [&](const char* page, std::initializer_list<const char*> buttons) {
        shot(std::string("fortress-page-") + page);
        for (const char* name : buttons) {
            const engine::Node* button = driver_.find(name);
            ASSERT_NE(button, nullptr) << page << ": " << name << " is not shown";
            EXPECT_FALSE(button->worldBoundingBox().intersects(close->worldBoundingBox()))
                << page << ": " << name << " under the close button";
        }
        engine::Node* back = driver_.find("MorwickClanView/buttonBack");
        ASSERT_NE(back, nullptr) << page;
        press(*back);
        EXPECT_EQ(window().getState(), MorwickClanView::CVS_SELECT_TYPE) << page;
    };
    press(*typeRow(kWatchtower).getButtonResult());
    pageShows("results", {"MorwickClanView/buttonBack"});
    press(*typeRow(kStronghold).getButtonGo());
    ASSERT_EQ(window().getState(), MorwickClanView::CVS_SELECT_TARGET);
    pageShows("targets", {"MorwickClanView/buttonBack", "MorwickClanView/buttonRenew"});
}

TEST_F(FortressJourney, OnePressOfTheBackKeyGoesBackOneStepInTheClanHouseWindow) {
    enterEvent();
    openFortresses();
    const auto backOnce = [&](const char* page) {
        driver_.back();
        settle();
        driver_.advance(0.3f);
        ASSERT_TRUE(driver_.shows("MorwickClanView")) << page << ": one press closed the whole window";
        EXPECT_EQ(window().getState(), MorwickClanView::CVS_SELECT_TYPE) << page;
        EXPECT_FALSE(driver_.shows("MorwickClanView/buttonBack")) << page;
        EXPECT_TRUE(driver_.shows("MorwickClanViewCell")) << page;
    };
    press(*typeRow(kWatchtower).getButtonResult());
    ASSERT_TRUE(driver_.shows("MorwickClanViewTopCell/refreshButton/Resupply")) << driver_.dump();
    ASSERT_NO_FATAL_FAILURE(backOnce("results"));
    press(*typeRow(kStronghold).getButtonGo());
    ASSERT_TRUE(driver_.shows("MorwickClanViewTargetCell"));
    ASSERT_NO_FATAL_FAILURE(backOnce("targets"));

    // The ratings' open menu goes first.
    driver_.tap("AdvancedWindow/Ratings");
    settle();
    driver_.tap("typeFilterButton");
    driver_.advance(0.2f);
    ASSERT_TRUE(driver_.shows("MorwickClanRatings/typeMenuButton2"));
    driver_.back();
    settle();
    driver_.advance(0.3f);
    ASSERT_TRUE(driver_.shows("MorwickClanRatings")) << "one press closed the whole window";
    EXPECT_FALSE(driver_.shows("MorwickClanRatings/typeMenuButton2"));
    driver_.tap("AdvancedWindow/Fortresses");
    settle();

    // Left on its results for another tab, the list keeps its page and the key is the window's.
    press(*typeRow(kWatchtower).getButtonResult());
    driver_.tap("AdvancedWindow/Information");
    settle();
    ASSERT_TRUE(driver_.shows("MorwickClanViewFaq"));
    driver_.back();
    settle();
    driver_.advance(0.3f);
    EXPECT_FALSE(driver_.shows("AdvancedWindow"));
    EXPECT_FALSE(driver_.shows("MorwickClanView"));
}

TEST_F(FortressJourney, AHeadHelperBuysAFortressAndTwoQuickTapsOnARoomAskForItsGuardsOnce) {
    makePlayer(pb::guild::HEAD_HELPER);
    enterEvent();
    MorwickViewRooms& rooms = openFortressOnMap();
    ASSERT_TRUE(driver_.shows("MorwickViewRooms"));
    EXPECT_EQ(rooms.getState(), MorwickViewRooms::ST_BUY);
    shot("fortress-buy");
    driver_.tap("AdvancedWindow/Information");
    settle();
    driver_.advance(0.5f);
    EXPECT_TRUE(driver_.shows("MorwickViewInfo"));
    shot("fortress-info");
    driver_.tap("AdvancedWindow/Buildings");
    settle();

    press(*rooms.getStartButton());
    const auto buys = server().received<proto::MorBuy_in>();
    ASSERT_EQ(buys.size(), 1u);
    EXPECT_EQ(buys[0].x(), kMatesX);
    EXPECT_EQ(buys[0].y(), kMatesY);
    EXPECT_EQ(buys[0].diamonds(), 0);
    EXPECT_EQ(rooms.getState(), MorwickViewRooms::ST_PURCHASED);
    shot("fortress-rooms");

    auto* cell = dynamic_cast<MorwickViewCell*>(rooms.getTable()->cellAtIndex(0));
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->getState(), MorwickViewCell::RS_OPEN);
    server().withhold(proto::MorGetRoomArmy);
    driver_.tap(*cell);
    driver_.tap(*cell);
    server().release();
    settle();
    driver_.advance(0.5f);
    EXPECT_EQ(server().received<proto::MorGetRoomArmy_in>().size(), 1u);
    EXPECT_TRUE(MapView::current()->isInState(MapStateId::ArmyAttack));
    EXPECT_TRUE(driver_.shows("ArmyAttackView"));
    shot("fortress-room-attack");
}

TEST_F(FortressJourney, AClosedRoomOffersTheFortressAtItsPriceInGoldAndBuysItForThat) {
    makePlayer(pb::guild::HEAD_HELPER);
    enterEvent();
    MorwickViewRooms& rooms = openFortressOnMap();
    ASSERT_EQ(rooms.getState(), MorwickViewRooms::ST_BUY);
    const int64_t price = rooms.getModel()->getMorwickType().priceingold();
    ASSERT_GT(price, 0);
    const auto gold = [] {
        return Client::sharedInstance()->getCurCity()->getCurrentAmount(cm::OT_RESOURCE, cm::GOLD);
    };
    const int64_t before = gold();

    auto* gate = dynamic_cast<MorwickViewCell*>(rooms.getTable()->cellAtIndex(0));
    ASSERT_NE(gate, nullptr);
    press(*gate);
    ASSERT_TRUE(driver_.shows("AlertBox/This room is closed. Buy its key?"));
    shot("fortress-room-key");
    // The price stands over the buy button, in gold, and over no other.
    const auto buttonOf = [&](const std::string& title) -> engine::Button& {
        return dynamic_cast<engine::Button&>(*driver_.find("AlertBox/" + title)->parent());
    };
    const auto priceOn = [](const engine::Button& button) {
        // The amount, and the icon as the atlas holds it: its texture and the rectangle in it.
        std::tuple<std::string, const engine::Texture*, engine::Rect> price;
        for (const engine::Node* child : button.children()) {
            if (const auto* label = dynamic_cast<const engine::Label*>(child); label && label != button.titleLabel()) {
                std::get<0>(price) = label->text();
            } else if (const auto* sprite = dynamic_cast<const engine::Sprite*>(child)) {
                std::get<1>(price) = sprite->frame()->texture();
                std::get<2>(price) = sprite->frame()->rect();
            }
        }
        return price;
    };
    engine::Button& buy = buttonOf("Buy");
    const engine::SpriteFrame& coin = *ContentManager::current().spriteFrame("mini_gold.png");
    EXPECT_EQ(priceOn(buy), std::tuple(std::to_string(price), coin.texture(), coin.rect()));
    EXPECT_EQ(std::get<0>(priceOn(buttonOf("Cancel"))), "");

    press(buy);
    ASSERT_EQ(server().received<proto::MorBuy_in>().size(), 1u);
    EXPECT_EQ(rooms.getState(), MorwickViewRooms::ST_PURCHASED);
    EXPECT_EQ(gold(), before - price);
}

TEST_F(FortressJourney, AFortressIsSoldOnlyWithTimeForAMarchAndItsRoomsSayWhenTheFightingHasEnded) {
    makePlayer(pb::guild::HEAD_HELPER);
    enterEvent();
    const City& city = *Client::sharedInstance()->getCurCity();
    const int64_t marchMs = marchToMatesMs();
    ASSERT_GT(marchMs, 0);
    const MorwickWorldModel& event = *Client::sharedInstance()->getMorwickWorldModel();
    const auto stepUntilLeft = [&](int64_t leftMs) {
        while (event.getStartPeaceTimeMs() - ProcessCenter::now() > leftMs) {
            step(1);
        }
        settle();
    };
    const auto gold = [&] { return city.getCurrentAmount(cm::OT_RESOURCE, cm::GOLD); };
    const int64_t before = gold();

    // Half a minute more than the march: the player is told how little is left, and may still buy.
    stepUntilLeft(marchMs + 30'000);
    MorwickViewRooms& rooms = openFortressOnMap();
    ASSERT_EQ(rooms.getState(), MorwickViewRooms::ST_BUY);
    press(*rooms.getStartButton());
    ASSERT_TRUE(driver_.shows("AlertBox/The fighting ends soon"));
    shot("fortress-fight-ends-soon");
    press(*driver_.find("AlertBox/Cancel"));
    EXPECT_TRUE(server().received<proto::MorBuy_in>().empty());

    // Less than the march: nothing to buy.
    driver_.tap("AdvancedWindow/closeButton");
    stepUntilLeft(marchMs / 2);
    press(*openMatesFortress().getStartButton());
    EXPECT_TRUE(driver_.shows("AlertBox/The fighting ends soon"));
    EXPECT_FALSE(driver_.shows("AlertBox/Buy"));
    shot("fortress-fight-ends-too-soon");
    press(*driver_.find("AlertBox/OK"));
    EXPECT_TRUE(server().received<proto::MorBuy_in>().empty());
    EXPECT_EQ(gold(), before);

    // Once it has ended, the gate says so, and not that rooms stand before it.
    driver_.tap("AdvancedWindow/closeButton");
    stepUntilLeft(-1000);
    ASSERT_EQ(event.getPhase(), MorwickWorldModel::PEACE);
    auto* gate = dynamic_cast<MorwickViewCell*>(openMatesFortress().getTable()->cellAtIndex(0));
    ASSERT_NE(gate, nullptr);
    press(*gate);
    EXPECT_TRUE(driver_.shows("AlertBox/The fighting has ended. The rooms open again when the next fight begins."));
    shot("fortress-gate-after-the-fight");
}

/// On the small phone's 16:9, where a player read the time left in the alert while it ran on.
class FortressSmallPhoneJourney : public FortressJourney {
protected:
    FortressSmallPhoneJourney() { engine::Director::instance().setFrameSize({1176, 664}); }
};

TEST_F(FortressSmallPhoneJourney, TheFightingEndsSoonAlertCountsDownAndBuysNothingOnceTooLate) {
    makePlayer(pb::guild::HEAD_HELPER);
    enterEvent();
    const City& city = *Client::sharedInstance()->getCurCity();
    const int64_t marchMs = marchToMatesMs();
    const MorwickWorldModel& event = *Client::sharedInstance()->getMorwickWorldModel();
    const auto leftMs = [&] { return event.getStartPeaceTimeMs() - ProcessCenter::now(); };
    const auto timeText = [](int64_t ms) { return GraphicUtils::makeTimeFormatString(ms, true, 2, false); };
    const auto endsIn = [&] {
        return "AlertBox/The fighting ends in " + timeText(leftMs()) + ", and an army needs " + timeText(marchMs) +
               " to reach this fortress. Buy anyway?";
    };
    while (leftMs() > marchMs + 40'000) {
        step(1);
    }
    settle();
    const int64_t before = city.getCurrentAmount(cm::OT_RESOURCE, cm::GOLD);
    MorwickViewRooms& rooms = openFortressOnMap();
    ASSERT_EQ(rooms.getState(), MorwickViewRooms::ST_BUY);
    press(*rooms.getStartButton());
    ASSERT_TRUE(driver_.shows(endsIn())) << driver_.dump();

    // The player reads on, and the alert's time runs on with the fight's.
    for (int second = 0; second < 20; ++second) {
        step(1);
    }
    settle();
    EXPECT_TRUE(driver_.shows(endsIn())) << driver_.dump();
    shot("fortress-fight-ends-counting");

    // Past the march's time: the alert says so, and its Buy no longer buys provisions that no army could use.
    while (leftMs() > marchMs - 5'000) {
        step(1);
    }
    settle();
    EXPECT_TRUE(driver_.shows("AlertBox/The fighting ends in " + timeText(leftMs()) +
                              ", before an army could reach this fortress."))
        << driver_.dump();
    shot("fortress-fight-ends-too-late");
    press(*driver_.find("AlertBox/Buy"));
    EXPECT_TRUE(server().received<proto::MorBuy_in>().empty());
    EXPECT_EQ(city.getCurrentAmount(cm::OT_RESOURCE, cm::GOLD), before);
    EXPECT_TRUE(driver_.shows("AlertBox/OK"));
}

/// On a short phone's 20:9, where a player read the answer to a resupply while the page changed under it.
class FortressShortPhoneJourney : public FortressJourney {
protected:
    FortressShortPhoneJourney() { engine::Director::instance().setFrameSize({1200, 540}); }
};

TEST_F(FortressShortPhoneJourney, TheResupplysAnswerStaysWhereItIsReadOrGoesClearWhenTheFortressesPageComesBack) {
    enterEvent();
    openFortresses();
    press(*typeRow(kWatchtower).getButtonResult());
    driver_.tap("MorwickClanViewTopCell/refreshButton");
    settle();
    ASSERT_TRUE(driver_.shows("AlertBox/Yes")) << driver_.dump();
    driver_.tap("AlertBox/Yes");
    settle();
    const std::string answer = "PopupMessagePanelView/Thorvald has fresh provisions.";
    ASSERT_TRUE(driver_.shows(answer)) << driver_.dump();
    const engine::Node& panel = *driver_.find("PopupMessagePanelView");
    const engine::Rect read = DrawnPixels(panel).box();
    driver_.tap("AdvancedWindow/Fortresses");
    ASSERT_EQ(window().getState(), MorwickClanView::CVS_SELECT_TYPE);
    for (int frame = 0; frame < 15; ++frame) {
        driver_.advance(1.f / 30);
        ASSERT_TRUE(driver_.shows(answer));
        const engine::Node& page = *driver_.find("AdvancedWindow");
        const DrawnPixels banner(panel);
        const engine::Rect now = banner.box();
        const std::string where = "the answer, read at " + std::to_string(read.minX()) + "," +
                                  std::to_string(read.minY()) + ", at " + std::to_string(now.minX()) + "," +
                                  std::to_string(now.minY()) + " in frame " + std::to_string(frame);
        if (DrawnPixels(page, read, DrawnPixels::Of::Texts).empty()) {
            ASSERT_TRUE(std::abs(now.minX() - read.minX()) <= 1 && std::abs(now.minY() - read.minY()) <= 1)
                << where << " moved, though it hid none of the page's words";
            continue;
        }
        // Where it stood the page's words came: it goes to a place that hides none, on one ground of the page.
        ASSERT_FALSE(banner.meets(DrawnPixels(page, now, DrawnPixels::Of::Texts))) << where;
        std::vector<engine::Rect> panels;
        panelsUnder(page, {{}, engine::Director::instance().windowSize()}, panels);
        for (const engine::Rect& ground : panels) {
            ASSERT_FALSE(across(now, ground))
                << where << " lies across the edge of a panel at " << ground.minX() << "," << ground.minY() << "\n"
                << driver_.dump();
        }
    }
    shot("fortress-resupply-answer-after-the-page");
}

/// At the 18.5:9 of a large phone, where a clan's Treasure Chest was bought for 1,200 and gave 700.
class FortressLargePhoneJourney : public FortressJourney {
protected:
    FortressLargePhoneJourney() { engine::Director::instance().setFrameSize({2220, 1080}); }
};

TEST_F(FortressLargePhoneJourney, TheTreasureChestSaysWhatItHolds) {
    enterEvent();
    AltarViewTableCell* chest = openTheChestsCard();
    ASSERT_NE(chest, nullptr);
    const int64_t dropId = chest->getReceipt().spec();
    press(*findNamed<engine::Button>(*chest, "infoButton"));
    engine::Node& info = driver_.wait("ShopInfoView");
    shot("fortress-chest-info");
    std::string words;
    const std::function<void(const engine::Node&)> read = [&](const engine::Node& node) {
        // The description is laid out a word to a label.
        if (const auto* text = dynamic_cast<const engine::Text*>(&node)) {
            for (const char c : std::string(text->text()) + " ") {
                if (c != ' ' || (!words.empty() && words.back() != ' ')) {
                    words += c;
                }
            }
        }
        for (const auto& child : node.children()) {
            read(*child);
        }
    };
    read(info);
    // What the chest gives when it is collected, each line of its drop in full.
    const auto lines = server().with(
        [dropId](sandbox::Realm& realm) { return sandbox::findById(realm.world().data.drop(), dropId)->lines(); });
    ASSERT_FALSE(lines.empty());
    for (const go::DropLine& line : lines) {
        const std::map<int64_t, std::string> names{{cm::GOLD, "gold"}, {cm::ORE, "ore"}, {cm::WOOD, "wood"}};
        ASSERT_EQ(line.droptype(), cm::OT_RESOURCE);
        EXPECT_THAT(words, testing::HasSubstr(std::to_string(line.maxdropvalue()) + " " + names.at(line.dropspec())))
            << "the chest's words: " << words;
    }
}

TEST_F(FortressJourney, AHelperWhoJoinedAfterTheFightingBeganIsToldSoAndNotThatTheEventIsOver) {
    makePlayer(pb::guild::HEAD_HELPER);
    server().with([](sandbox::Realm& realm) {
        for (pb::guild::Guild& clan : *sandbox::clans(realm).mutable_guilds()) {
            for (pb::guild::GuildMember& member : *clan.mutable_members_()) {
                if (member.id() == kPlayerId) {
                    member.set_jointimems(realm.nowMs());
                }
            }
        }
    });
    enterEvent();
    MorwickViewRooms& rooms = openFortressOnMap();
    ASSERT_EQ(rooms.getState(), MorwickViewRooms::ST_BUY);
    press(*rooms.getStartButton());
    EXPECT_TRUE(
        driver_.shows("AlertBox/You joined your clan after the fighting began. You take part from the next event on."));
    EXPECT_FALSE(driver_.shows("The fortress event is over.")) << "while the window counts its fighting down";
    EXPECT_TRUE(server().received<proto::MorBuy_in>().empty());
    shot("fortress-joined-late");
}

TEST_F(FortressJourney, ARefusedPurchaseShowsWhyAndOffersTheButtonAgain) {
    enterEvent();
    MorwickViewRooms& rooms = openFortressOnMap();
    server().refuse(proto::MorBuy, cm::MORWICK_CANT_BUY);
    press(*rooms.getStartButton());
    EXPECT_TRUE(driver_.shows("AlertBox"));
    EXPECT_TRUE(rooms.getStartButton()->isVisible());

    // A price of nothing comes as a button without an object.
    rooms.alertHandler(MorwickViewRooms::kBuyForDiamonds, nullptr);
    settle();
    const auto buys = server().received<proto::MorBuy_in>();
    ASSERT_EQ(buys.size(), 2u);
    EXPECT_EQ(buys[1].diamonds(), 0);
}

TEST_F(FortressJourney, AFortressWonInTheCycleAwardsThoseWhoScored) {
    enterEvent();
    MorwickViewRooms& rooms = openFortressOnMap();
    press(*rooms.getStartButton());
    ASSERT_EQ(rooms.getState(), MorwickViewRooms::ST_PURCHASED);
    // The player's fight in the gate, as if a march had won it.
    server().with([](sandbox::Realm& realm) {
        for (pb::morwick::MorwickInfo& info : *realm.record<proto::MorGetMyList_out>("fortress").mutable_info()) {
            pb::morwick::FightRoomResult& fought = *info.mutable_myclanresults()->add_results();
            fought.set_userid(kPlayerId);
            fought.set_roomid(9511);
            fought.set_score(10);
            fought.set_phase(0);
            fought.set_status(cm::WINNER);
        }
    });
    driver_.tap("AdvancedWindow/closeButton");
    ASSERT_NO_FATAL_FAILURE(stepToPeace());
    // The fortress names the clan that won it, under the clan's emblem.
    openMatesFortress();
    driver_.tap("AdvancedWindow/Information");
    settle();
    driver_.advance(0.5f);
    EXPECT_TRUE(driver_.shows("MorwickViewInfo/IRON"));
    shot("fortress-info-won");
    driver_.tap("AdvancedWindow/closeButton");
    driver_.advance(0.3f);

    driver_.tap("cityButton");
    awaitCity();
    // The win's notice opens the clan house's fortress window, whose Rewards tab lists what the clan house crafts.
    ASSERT_NO_FATAL_FAILURE(pressTheWinsNotice());
    driver_.tap("AdvancedWindow/Rewards");
    driver_.advance(0.5f);
    shot("fortress-won-rewards");
    ASSERT_NE(scene().getStateMorwickClanView()->getAltarView(), nullptr);
    EXPECT_FALSE(scene().getStateMorwickClanView()->getAltarView()->getReceipts().empty());
    driver_.tap("AdvancedWindow/Fortresses");
    driver_.advance(0.3f);
    MorwickClanViewCell& row = typeRow(kWatchtower);
    ASSERT_EQ(row.getState(), MorwickClanViewCell::MS_IN_PRIZE);
    shot("fortress-award");
    press(*row.getButtonAward());
    EXPECT_EQ(server().received<proto::MorRob_in>().size(), 1u);
    EXPECT_EQ(typeRow(kWatchtower).getState(), MorwickClanViewCell::MS_PRIZE_TAKEN);
}

TEST_F(CornerFortressJourney, AMemberWhoWonNoRoomIsToldThatTheRewardIsForThoseWhoDidAndNotThatItWasTaken) {
    enterEvent();
    ASSERT_NO_FATAL_FAILURE(stepToPeace());
    ASSERT_NO_FATAL_FAILURE(pressTheWinsNotice());
    ASSERT_TRUE(scene().isInState(CityStateId::MorwickClanView));
    MorwickClanViewCell& row = typeRow(kWatchtower);
    ASSERT_EQ(row.getState(), MorwickClanViewCell::MS_IN_PRIZE);
    press(*row.getButtonAward());
    EXPECT_TRUE(driver_.shows("AlertBox/Only those who won a room of this fortress take its reward."))
        << driver_.dump();
    EXPECT_FALSE(driver_.shows("This reward has been collected already."));
    EXPECT_TRUE(server().received<proto::MorRob_in>().empty());
    shot("fortress-award-without-a-room");
}

TEST_F(WideFortressJourney, TheFortressesTabLeavesAResultsPageForTheTypesAndATapWhereGoStoodBuysNothing) {
    enterEvent();
    openFortresses();
    const engine::Point go = typeRow(kWatchtower).getButtonGo()->worldBoundingBox().center();
    press(*typeRow(kWatchtower).getButtonResult());
    ASSERT_EQ(window().getState(), MorwickClanView::CVS_SELECT_RESULT);
    server().forgetRequests();
    driver_.tap("AdvancedWindow/Fortresses");
    settle();
    driver_.advance(0.3f);
    EXPECT_EQ(window().getState(), MorwickClanView::CVS_SELECT_TYPE);
    EXPECT_TRUE(driver_.shows("MorwickClanViewCell"));
    EXPECT_FALSE(driver_.shows("MorwickClanViewTopCell"));
    shot("fortress-tab-back-to-the-types");
    // From the types, the place of Go is Go, which leads to the map, and no mate's provisions are asked about.
    driver_.tap(go);
    settle();
    EXPECT_TRUE(server().received<proto::MorComradeInfo_in>().empty());
    EXPECT_TRUE(server().received<proto::MorComradeRefresh_in>().empty());
    EXPECT_FALSE(driver_.shows("AlertBox"));
    awaitMap();
    EXPECT_FALSE(driver_.shows("MorwickClanView"));
}

TEST_F(CornerFortressJourney, BackFromAnotherTabTheFortressesTabShowsTheTypes) {
    enterEvent();
    openFortresses();
    press(*typeRow(kWatchtower).getButtonResult());
    ASSERT_EQ(window().getState(), MorwickClanView::CVS_SELECT_RESULT);
    driver_.tap("AdvancedWindow/Information");
    settle();
    driver_.tap("AdvancedWindow/Fortresses");
    settle();
    driver_.advance(0.3f);
    EXPECT_EQ(window().getState(), MorwickClanView::CVS_SELECT_TYPE);
    EXPECT_FALSE(driver_.shows("MorwickClanView/buttonBack"));
    // On its types the tab is the one shown, and takes no press.
    EXPECT_THROW(driver_.tap("AdvancedWindow/Fortresses"), std::runtime_error);
}

TEST_F(FortressJourney, TheRewardsTabListsWhatTheClanHouseCraftsAndCraftsIt) {
    enterEvent();
    openFortresses();
    driver_.tap("AdvancedWindow/Rewards");
    driver_.advance(0.5f);
    shot("fortress-rewards");
    AltarView& rewards = *scene().getStateMorwickClanView()->getAltarView();
    ASSERT_FALSE(rewards.getReceipts().empty());
    for (const go::CraftReceipt& recipe : rewards.getReceipts()) {
        EXPECT_EQ(recipe.altartypeid(), buildingType::kClanHouse);
    }
    auto* first = dynamic_cast<AltarViewTableCell*>(rewards.getTableView()->cellAtIndex(0));
    ASSERT_NE(first, nullptr);
    press(*first->getCraftButton());
    if (driver_.shows("AlertBox/Yes")) {
        press(*driver_.find("AlertBox/Yes"));
    }
    ASSERT_EQ(server().received<proto::CraftRun_in>().size(), 1u);
    driver_.waitUntil([] {
        const Building* house = Client::sharedInstance()->getCurCity()->getBuildingByTypeID(buildingType::kClanHouse);
        return house && (house->getState() & pb::process::PRODUCING);
    });
    shot("fortress-rewards-crafting");
}

TEST_F(WideFortressJourney, ATapOnTheClanHousesDoneOpensItsRewardsWhereTheFinishedRewardIsCollected) {
    enterEvent();
    openFortresses();
    driver_.tap("AdvancedWindow/Rewards");
    driver_.advance(0.5f);
    AltarView* rewards = scene().getStateMorwickClanView()->getAltarView();
    auto* first = dynamic_cast<AltarViewTableCell*>(rewards->getTableView()->cellAtIndex(0));
    ASSERT_NE(first, nullptr);
    const go::CraftReceipt recipe = first->getReceipt();
    const int64_t item = recipe.spec();
    const int before = Client::sharedInstance()->getInventory()->getCountOfType(item);
    press(*first->getCraftButton());
    if (driver_.shows("AlertBox/Yes")) {
        press(*driver_.find("AlertBox/Yes"));
    }
    driver_.tap("AdvancedWindow/closeButton");
    driver_.advance(0.3f);
    for (int64_t waited = 0; waited <= recipe.crafttimesec(); ++waited) {
        step(1);
    }
    settle();
    driver_.advance(0.3f);

    const Building* house = Client::sharedInstance()->getCurCity()->getBuildingByTypeID(buildingType::kClanHouse);
    ASSERT_NE(house, nullptr);
    CityBuildingView& view = *house->getBuildingView();
    std::string craft;
    for (const auto& [key, process] : house->getProcesses()) {
        if (process.processoutput() == pb::process::TO_CRAFT) {
            craft = process.id();
        }
    }
    const ProgressBarView* bar = view.getProcessBar(craft);
    ASSERT_NE(bar, nullptr);
    ASSERT_TRUE(bar->isVisible());
    ASSERT_TRUE(driver_.shows("Done"));
    shot("fortress-done-bar");
    // The bar is a point with a track around it: a finger lands on the track, on the word, not on its very centre.
    driver_.tap(bar->worldBoundingBox().center() + engine::Point{40, 4});
    settle();
    driver_.advance(0.4f);
    ASSERT_TRUE(scene().isInState(CityStateId::MorwickClanView));
    EXPECT_TRUE(server().received<proto::CraftCollect_in>().empty()) << "nothing is collected behind the player's back";
    rewards = scene().getStateMorwickClanView()->getAltarView();
    ASSERT_NE(rewards, nullptr);
    EXPECT_TRUE(rewards->isVisible());
    EXPECT_FALSE(window().isVisible()) << "the Rewards tab shows, not the fortress list";
    AltarViewTableCell* finished = nullptr;
    for (int index = 0; index < 8 && !finished; ++index) {
        auto* cell = dynamic_cast<AltarViewTableCell*>(rewards->getTableView()->cellAtIndex(index));
        if (cell && cell->getState() == AltarViewTableCell::FINISHED) {
            finished = cell;
        }
    }
    ASSERT_NE(finished, nullptr);
    shot("fortress-rewards-finished");
    press(*finished->getCollectButton());
    ASSERT_EQ(server().received<proto::CraftCollect_in>().size(), 1u);
    EXPECT_EQ(Client::sharedInstance()->getInventory()->getCountOfType(item), before + 1);
    EXPECT_EQ(view.getProcessBar(craft), nullptr);
    shot("fortress-rewards-collected");
    for (const auto& [key, process] : house->getProcesses()) {
        EXPECT_NE(process.processoutput(), pb::process::TO_CRAFT);
    }
}

TEST_F(FortressJourney, TheRatingsMenuTheResultsRowsAndTheTargetsGoAnswerEachPress) {
    enterEvent();
    openFortresses();

    // Each fortress rating from the menu; the one shown again only closes the menu.
    driver_.tap("AdvancedWindow/Ratings");
    settle();
    driver_.advance(0.5f);
    const struct {
        const char* button;
        cm::Ratings rating;
    } ratings[] = {
        {"typeMenuButton2", cm::R_MOR_2}, {"typeMenuButton4", cm::R_MOR_4}, {"typeMenuButton1", cm::R_MOR_1}};
    for (const auto& [button, rating] : ratings) {
        driver_.tap("typeFilterButton");
        driver_.advance(0.2f);
        ASSERT_TRUE(driver_.shows(std::string("MorwickClanRatings/") + button)) << button;
        driver_.tap(std::string("MorwickClanRatings/") + button);
        settle();
        EXPECT_EQ(server().received<proto::GetRating_in>().back().rating(), rating) << button;
        EXPECT_FALSE(driver_.shows(std::string("MorwickClanRatings/") + button)) << "the menu closes";
    }
    const size_t asked = server().received<proto::GetRating_in>().size();
    driver_.tap("typeFilterButton");
    driver_.advance(0.2f);
    driver_.tap("MorwickClanRatings/typeMenuButton1");
    settle();
    EXPECT_EQ(server().received<proto::GetRating_in>().size(), asked);
    EXPECT_FALSE(driver_.shows("MorwickClanRatings/typeMenuButton1"));
    // A fortress rating rates clans: their rows open no player's menu.
    driver_.tap("RatingViewCell/buttonUser");
    driver_.advance(0.4f);
    EXPECT_FALSE(driver_.shows("BuildingPopupMenuView"));
    driver_.tap("AdvancedWindow/Fortresses");
    settle();

    // The results, where a mate scored: the mate's menu, and a resupply that asks the price first.
    press(*typeRow(kWatchtower).getButtonResult());
    ASSERT_EQ(window().getState(), MorwickClanView::CVS_SELECT_RESULT);
    shot("fortress-results-rows");
    ASSERT_TRUE(driver_.shows("MorwickClanViewTopCell/buttonUser")) << driver_.dump();
    driver_.tap("MorwickClanViewTopCell/buttonUser");
    driver_.advance(0.4f);
    EXPECT_TRUE(driver_.shows("BuildingPopupMenuView/Thorvald"));
    EXPECT_TRUE(driver_.shows("BuildingPopupMenuView/Write"));
    shot("fortress-results-mate-menu");
    driver_.back();
    driver_.advance(0.3f);
    ASSERT_FALSE(driver_.shows("BuildingPopupMenuView/Write"));
    server().forgetRequests();
    // The button, its question and its answer all speak of the same provisions.
    EXPECT_TRUE(driver_.shows("MorwickClanViewTopCell/refreshButton/Resupply"));
    driver_.tap("MorwickClanViewTopCell/refreshButton");
    settle();
    const auto infos = server().received<proto::MorComradeInfo_in>();
    ASSERT_EQ(infos.size(), 1u);
    EXPECT_NE(infos[0].comradeid(), kPlayerId);
    ASSERT_TRUE(driver_.shows("AlertBox/Yes")) << driver_.dump();
    EXPECT_TRUE(driver_.shows("AlertBox/Send fresh provisions to Thorvald?")) << driver_.dump();
    shot("fortress-results-resupply");
    driver_.tap("AlertBox/Yes");
    settle();
    ASSERT_EQ(server().received<proto::MorComradeRefresh_in>().size(), 1u);
    EXPECT_EQ(server().received<proto::MorComradeRefresh_in>()[0].comradeid(), infos[0].comradeid());
    press(*driver_.find("MorwickClanView/buttonBack"));

    // A target's Go leads to the map at its place.
    press(*typeRow(kStronghold).getButtonGo());
    ASSERT_EQ(window().getState(), MorwickClanView::CVS_SELECT_TARGET);
    driver_.tap("MorwickClanViewTargetCell/buttonAction");
    settle();
    awaitMap();
    const auto jars = server().received<proto::GetJarData_in>();
    ASSERT_FALSE(jars.empty());
    EXPECT_EQ(jars.back().x(), kStrongholdX / 10);
    EXPECT_EQ(jars.back().y(), kStrongholdY / 10);
}

TEST_F(LargeFortressJourney, ARenewalOfFullProvisionsIsRefusedForThatReasonAndChargesNothing) {
    enterEvent();
    MorwickViewRooms& rooms = openFortressOnMap();
    press(*rooms.getStartButton());
    ASSERT_EQ(rooms.getState(), MorwickViewRooms::ST_PURCHASED);
    const int64_t diamonds = Client::sharedInstance()->getUser().diamonds();
    // Just bought, the fortress's provisions are full.
    driver_.tap("MorwickViewRooms/renewButton");
    settle();
    ASSERT_TRUE(driver_.shows("AlertBox/Buy"));
    driver_.tap("AlertBox/Buy");
    settle();
    driver_.advance(0.3f);
    ASSERT_EQ(server().received<proto::MorBuyFood_in>().size(), 1u);
    EXPECT_TRUE(driver_.shows("AlertBox/The fortress's provisions are full: there is nothing to renew."))
        << driver_.dump();
    EXPECT_FALSE(driver_.shows("AlertBox/Cannot start")) << "the clan's limit of fortresses had no part in it";
    EXPECT_EQ(Client::sharedInstance()->getUser().diamonds(), diamonds);
    shot("fortress-renew-full");
    press(*driver_.find("AlertBox/OK"));
    EXPECT_TRUE(driver_.shows("MorwickViewRooms/renewButton")) << "the button comes back";
}

TEST_F(WeekFortressJourney, LeavingTheClanInTheWarSaysInItsQuestionThatThePaidPlaceInTheFortressGoes) {
    enterEvent();
    MorwickViewRooms& rooms = openFortressOnMap();
    press(*rooms.getStartButton());
    ASSERT_EQ(rooms.getState(), MorwickViewRooms::ST_PURCHASED);
    driver_.tap("AdvancedWindow/closeButton");
    driver_.advance(0.3f);
    driver_.tap("cityButton");
    awaitCity();

    openClanHouse("Clan");
    driver_.tap("ClanSummary/leaveButton");
    settle();
    driver_.advance(0.3f);
    ASSERT_TRUE(driver_.shows("AlertBox/Yes")) << driver_.dump();
    EXPECT_TRUE(
        driver_.shows("AlertBox/Do you really want to leave?\nYour paid place in the clan's fortress goes "
                      "with it: you fight again from the next event on."))
        << driver_.dump();
    shot("fortress-leave-the-clan");
    EXPECT_TRUE(server().received<proto::GMemberDelete_in>().empty()) << "nothing goes before the answer";
}

TEST_F(FortressJourney, TheRoomsRenewAsksItsPriceAndResupplies) {
    enterEvent();
    MorwickViewRooms& rooms = openFortressOnMap();
    press(*rooms.getStartButton());
    ASSERT_EQ(rooms.getState(), MorwickViewRooms::ST_PURCHASED);
    ASSERT_TRUE(driver_.shows("MorwickViewRooms/renewButton"));
    driver_.tap("MorwickViewRooms/renewButton");
    settle();
    ASSERT_TRUE(driver_.shows("AlertBox/Renew the fortress")) << driver_.dump();
    shot("fortress-renew");
    EXPECT_TRUE(server().received<proto::MorBuyFood_in>().empty()) << "nothing is paid before the answer";
    driver_.tap("AlertBox/Buy");
    settle();
    const auto food = server().received<proto::MorBuyFood_in>();
    ASSERT_EQ(food.size(), 1u);
    EXPECT_EQ(food[0].x(), kMatesX);
    EXPECT_EQ(food[0].y(), kMatesY);
}

// With an army of the player's marching on a room, Renew is refused before any price, and its question says why and
// where its Yes leads: to the Army Centre, where the march can be sped up, with nothing renewed or paid.
TEST_F(WeekFortressJourney, ARenewalWhileAnArmyMarchesOnARoomSaysWhyItsYesOpensTheArmyCentre) {
    enterEvent();
    MorwickViewRooms& rooms = openFortressOnMap();
    press(*rooms.getStartButton());
    ASSERT_EQ(rooms.getState(), MorwickViewRooms::ST_PURCHASED);
    sendToTheGate(rooms);
    if (driver_.shows("AlertBox/Yes")) {
        driver_.tap("AlertBox/Yes");
        settle();
    }
    ASSERT_EQ(server().received<proto::ArmyEdit_in>().size(), 1u) << driver_.dump();
    // The send leads back to the fortress's window, its Gate counting down the march.
    ASSERT_TRUE(driver_.shows("MorwickViewRooms/renewButton")) << driver_.dump();
    const MorwickViewRooms& marching =
        *MapView::current()->getState<MapStateMorwick>(MapStateId::Morwick)->getRoomsPanel();
    ASSERT_FALSE(marching.getModel()->getAttackArmies().empty()) << "the army marches on the Gate";
    const int64_t diamonds = Client::sharedInstance()->getUser().diamonds();
    driver_.tap("MorwickViewRooms/renewButton");
    settle();
    driver_.advance(0.3f);
    shot("fortress-renew-while-marching");
    EXPECT_TRUE(driver_.shows("AlertBox/Your army is still marching")) << driver_.dump();
    EXPECT_TRUE(
        driver_.shows("AlertBox/An army of yours is on its way to a room of this fortress, and the rooms cannot be "
                      "renewed before it has fought there. Open the Army Centre to speed it up?"))
        << driver_.dump();
    EXPECT_FALSE(driver_.shows("AlertBox/The progress in all rooms will be lost. Renew them?"))
        << "the question promises a renewal that its Yes does not make";
    driver_.tap("AlertBox/Yes");
    settle();
    driver_.advance(0.3f);
    EXPECT_TRUE(MapView::current()->isInState(MapStateId::CommandCenter));
    EXPECT_TRUE(driver_.shows("Speed up")) << driver_.dump();
    EXPECT_TRUE(server().received<proto::MorBuyFood_in>().empty()) << "nothing is renewed";
    EXPECT_EQ(Client::sharedInstance()->getUser().diamonds(), diamonds);
}

/// The week's phone, its frames drawn by GL as the desktop's game draws them, for a test that reads the colours on the
/// screen.
class DrawnWeekFortressJourney : ScreenOf<k1640x720>, public FortressJourney {
protected:
    DrawnWeekFortressJourney() : FortressJourney(testScreen::Drawing::Always) {}

    DrawnAsTheDesktop desktop_;
};

TEST_F(DrawnWeekFortressJourney, TheChestsInformationReadsAsTheOneThingOnTopOfTheRewards) {
    enterEvent();
    AltarViewTableCell* chest = openTheChestsCard();
    ASSERT_NE(chest, nullptr);
    const std::optional<engine::Image> open = drawnFrame();
    press(*findNamed<engine::Button>(*chest, "infoButton"));
    engine::Node& info = driver_.wait("ShopInfoView");
    settle();
    driver_.advance(0.3f);
    shot("fortress-chest-info-over-the-rewards");
    engine::Node* box = &info;
    while (box && !dynamic_cast<const AdvancedWindow*>(box)) {
        box = box->parent();
    }
    ASSERT_NE(box, nullptr);
    const engine::Node* under = scene().getStateMorwickClanView()->getAltarView();
    while (under && !dynamic_cast<const AdvancedWindow*>(under)) {
        under = under->parent();
    }
    ASSERT_NE(under, nullptr);
    const engine::Rect top = DrawnPixels(*box).box();
    const engine::Rect below = DrawnPixels(*under).box();
    const engine::Rect screen{{}, engine::Director::instance().visibleSize()};
    const std::optional<engine::Image> overIt = drawnFrame();
    EXPECT_FALSE(driver_.shows("AdvancedWindow/Rewards")) << "the tabs under the box stay hidden";
    // Its cross closes the box alone.
    driver_.tap(*findNamed<engine::Button>(*box, "closeButton"));
    driver_.advance(0.3f);
    EXPECT_FALSE(driver_.shows("ShopInfoView"));
    EXPECT_TRUE(driver_.shows("AdvancedWindow/Rewards"));
    const std::optional<engine::Image> closed = drawnFrame();
    if (!open) {
        GTEST_SKIP() << "no GL context to read the screen from";
    }
    // The chest's own card showed around the box, its Confirm as if it were the box's: the city stands dimmed under
    // it, and the rewards too, as a window under another does, unless the box covers them; the dim goes with the box.
    const double city = *brightnessIn(*open, screen, below);
    EXPECT_LT(*brightnessIn(*overIt, screen, below), city * 0.45) << "the city around the rewards";
    const std::optional<double> around = brightnessIn(*overIt, below, top);
    if (!around) {
        return;
    }
    const double rewards = *brightnessIn(*open, below, top);
    EXPECT_LT(*around, rewards * 0.45) << "the rewards from " << below.minY() << " to " << below.maxY()
                                       << " show undimmed around the box from " << top.minY() << " to " << top.maxY();
    const engine::Rect ground{{top.minX() + top.size.width * 0.2f, top.minY() + top.size.height * 0.2f},
                              {top.size.width * 0.6f, top.size.height * 0.6f}};
    EXPECT_GT(*brightnessIn(*overIt, ground), *around * 2) << "the box stands bright over them";
    EXPECT_GT(*brightnessIn(*closed, below, top), rewards * 0.9) << "the dim goes with the box";
}

// A fortress's one line of rooms stood at the top of their well over a band of bare parchment.
TEST_F(WideFortressJourney, AFortresssRoomsFillTheirWellDown) {
    enterEvent();
    MorwickViewRooms& rooms = openFortressOnMap();
    shot("fortress-rooms-well");
    ASSERT_NE(rooms.getTable(), nullptr);
    ASSERT_EQ(rooms.getTable()->cellAtIndex(3), nullptr) << "the watchtower has one line of rooms";
    const engine::Rect well = rooms.getTable()->worldBoundingBox();
    const engine::Rect cards = DrawnPixels(*rooms.getTable()).box();
    EXPECT_GT(cards.size.height, 0.95f * well.size.height)
        << "rooms from " << cards.minY() << " to " << cards.maxY() << " in a well from " << well.minY() << " to "
        << well.maxY();
    // Each card still holds its name at the top and its prizes at the foot.
    auto* gate = dynamic_cast<MorwickViewCell*>(rooms.getTable()->cellAtIndex(0));
    ASSERT_NE(gate, nullptr);
    const engine::Rect card = DrawnPixels(*gate).box();
    const engine::Rect name = DrawnPixels(*gate->getTitleLabel()).box();
    EXPECT_GT(name.minY(), card.maxY() - 0.15f * card.size.height) << "the name stands down in the card";
}

TEST_F(WideFortressJourney, TheAttackWindowOverARoomShowsTheFortressWholeInItsFrame) {
    enterEvent();
    openTheGatesAttack();
    shot("fortress-room-attack-picture");
    const engine::Node* frame = driver_.find("ArmyAttackView/layerTargetMorwick");
    ASSERT_NE(frame, nullptr) << driver_.dump();
    const engine::Sprite* picture = nullptr;
    const std::function<void(const engine::Node&)> walk = [&](const engine::Node& node) {
        if (const auto* sprite = dynamic_cast<const engine::Sprite*>(&node)) {
            picture = sprite;
        }
        for (const auto& child : node.children()) {
            walk(*child);
        }
    };
    walk(*frame);
    ASSERT_NE(picture, nullptr) << "the fortress's picture stands in the target's frame";
    // Its top stood cut off by the frame under the window's ribbon: all that it draws lies within the frame.
    const engine::Rect drawn = DrawnPixels(*picture, {}, DrawnPixels::Of::Pictures).box();
    const engine::Rect box = frame->worldBoundingBox();
    ASSERT_GT(drawn.size.height, 0);
    EXPECT_TRUE(drawn.minX() >= box.minX() && drawn.maxX() <= box.maxX() && drawn.minY() >= box.minY() &&
                drawn.maxY() <= box.maxY())
        << "the fortress from " << drawn.minX() << "," << drawn.minY() << " to " << drawn.maxX() << "," << drawn.maxY()
        << " in a frame from " << box.minX() << "," << box.minY() << " to " << box.maxX() << "," << box.maxY();
    // And it is not shrunk to a speck: it takes most of the frame's height.
    EXPECT_GT(drawn.size.height, box.size.height * 0.7f);
}

// On a tall screen the clan house's window grows for the list of its information or of its fortresses; its other pages
// took no part of that height and left a band of bare parchment over their rows, and the ratings' menu opened away
// from its button.
TEST_F(LargeFortressJourney, TheRewardsAndTheRatingsOfTheGrownWindowTakeItsHeightWithoutABareBand) {
    enterEvent();
    openFortresses();
    press(*driver_.find("AdvancedWindow/Information"));
    press(*driver_.find("AdvancedWindow/Fortresses"));
    const AdvancedWindow* frame = nullptr;
    for (const engine::Node* node = scene().getStateMorwickClanView()->getAltarView(); node && !frame;
         node = node->parent()) {
        frame = dynamic_cast<const AdvancedWindow*>(node);
    }
    ASSERT_NE(frame, nullptr);
    // The list of fortresses, with its head, takes the height that the frame grew by.
    const float phone = 660;
    ASSERT_GT(frame->contentSize().height, phone + 100) << "the window did not grow";
    const engine::Rect list = DrawnPixels(*frame->getViewById(CityStateMorwickClanView::kFortresses)).box();
    const float near = 0.1f * list.size.height;

    press(*driver_.find("AdvancedWindow/Rewards"));
    shot("fortress-grown-rewards");
    AltarView& altar = *scene().getStateMorwickClanView()->getAltarView();
    ASSERT_NE(altar.getTableView(), nullptr);
    const engine::Rect rewards = DrawnPixels(altar).box();
    const engine::Rect row = DrawnPixels(*altar.getTableView()->cellAtIndex(0)).box();
    // Their well stands in the middle of the frame, and its rows from its top.
    EXPECT_LT(list.maxY() - rewards.maxY(), row.size.height)
        << "a band taller than a row of receipts stands bare over them, from " << rewards.maxY() << " to "
        << list.maxY();
    const engine::Rect well = altar.getTableLayer()->worldBoundingBox();
    EXPECT_NEAR(well.minY(), list.minY(), row.size.height / 2) << "the well of receipts keeps a phone's height";

    press(*driver_.find("AdvancedWindow/Ratings"));
    const engine::Rect filter = DrawnPixels(*driver_.find("typeFilterButton")).box();
    const engine::Rect rows = driver_.find("MorwickClanRatings/tableLayer")->worldBoundingBox();
    EXPECT_NEAR(filter.maxY(), list.maxY(), near) << "the ratings' filter stands under a bare band";
    EXPECT_NEAR(rows.minY(), list.minY(), near) << "the ratings' rows end over a bare band";
    // The filter's menu drops from the filter, and a press of one of its ratings asks for it.
    press(*driver_.find("typeFilterButton"));
    shot("fortress-grown-ratings-menu");
    const engine::Rect menu = DrawnPixels(*driver_.find("MorwickClanRatings/typeMenu")).box();
    EXPECT_NEAR(menu.maxY(), filter.minY(), near) << "the menu opens away from the filter";
    driver_.tap("MorwickClanRatings/typeMenuButton2");
    settle();
    EXPECT_EQ(server().received<proto::GetRating_in>().back().rating(), cm::R_MOR_2);
}

/// The relative luminance of a colour as a reader's eye weighs it.
double luminance(engine::Rgba colour) {
    const auto linear = [](uint8_t channel) {
        const double c = channel / 255.0;
        return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(colour.r) + 0.7152 * linear(colour.g) + 0.0722 * linear(colour.b);
}

/// How far the text's own colour stands out of the ground that is drawn in its box, as the ratio of the two
/// luminances: the median of the pixels there that are not of its colour, its letters' rims and shadows included.
double contrastOfText(const engine::Label& text) {
    engine::Director& director = engine::Director::instance();
    director.render();
    const engine::Image frame = engine::Renderer::instance().readPixels(director.frameSize());
    const double perPoint = director.pixelsPerPoint();
    const engine::Color own = text.displayedColor();
    const engine::Rect box = DrawnPixels(text, {}, DrawnPixels::Of::Texts).box();
    std::vector<double> ground;
    for (int y = static_cast<int>(box.minY() * perPoint); y < static_cast<int>(box.maxY() * perPoint); ++y) {
        for (int x = static_cast<int>(box.minX() * perPoint); x < static_cast<int>(box.maxX() * perPoint); ++x) {
            const engine::Rgba pixel = frame.at(x, frame.height - 1 - y);
            if (std::abs(pixel.r - own.r) + std::abs(pixel.g - own.g) + std::abs(pixel.b - own.b) > 60) {
                ground.push_back(luminance(pixel));
            }
        }
    }
    if (ground.empty()) {
        return 1;
    }
    std::ranges::nth_element(ground, ground.begin() + static_cast<ptrdiff_t>(ground.size() / 2));
    const double letters = luminance({own.r, own.g, own.b, 255});
    const double median = ground[ground.size() / 2];
    return (std::max(letters, median) + 0.05) / (std::min(letters, median) + 0.05);
}

class DrawnWideFortressJourney : ScreenOf<k2220x1080>, public FortressJourney {
protected:
    DrawnWideFortressJourney() : FortressJourney(testScreen::Drawing::Always) {}
};

// A fortress's results drew its members' light names and ranks, and their light influence, on a light card: "Clan head"
// in pale gold on cream could hardly be read.
TEST_F(DrawnWideFortressJourney, AFortresssResultsReadTheirMembersNamesRanksAndInfluenceOnTheirCards) {
    enterEvent();
    openFortresses();
    press(*driver_.find("Results"));
    shot("fortress-results-rows");
    engine::Node* row = driver_.find("MorwickClanViewTopCell");
    ASSERT_NE(row, nullptr);
    for (const char* name : {"nickLabel", "guildLabel", "valueLabel"}) {
        const auto* text = findNamed<engine::Label>(*row, name);
        ASSERT_NE(text, nullptr) << name;
        ASSERT_FALSE(std::string(text->text()).empty()) << name;
        EXPECT_GE(contrastOfText(*text), 3) << "\"" << text->text() << "\" on its card";
    }
}

// A room's Send spent its boosters and marched off with no word: the banners that a camp's Send brings tell of both.
TEST_F(WeekFortressJourney, ARoomsSendTellsThatTheArmyIsOnItsWayAndWhichBoostersWent) {
    enterEvent();
    ArmyAttackView& window = openTheGatesAttack();
    for (int column = 1; column <= 3; ++column) {
        mapWays::fillColumn(driver_, window, column, 1);
    }
    for (BoostAddToArmy* slot :
         {window.getBoosterPanel()->getFirstBoost(), window.getBoosterPanel()->getSecondBoost()}) {
        driver_.tap(*slot);
        driver_.advance(0.2f);
        engine::TableView* table = choosers::tableOf(*slot->getSelectWindow());
        ASSERT_NE(table, nullptr);
        for (size_t index = 0;
             slot->getBoostCount() == 0 && index < table->dataSource()->numberOfCellsInTableView(table); ++index) {
            if (slot->getSelectWindow() == nullptr) {
                driver_.tap(*slot);
                driver_.advance(0.2f);
                table = choosers::tableOf(*slot->getSelectWindow());
            }
            driver_.tap(*table->cellAtIndex(index));
            driver_.advance(0.2f);
        }
        ASSERT_GT(slot->getBoostCount(), 0);
    }
    shot("room-send-before");
    driver_.tap("actionButton");
    if (driver_.shows("AlertBox/Yes")) {
        driver_.tap("AlertBox/Yes");
    }
    bool told = false;
    bool spent = false;
    settleOrUntil([&] {
        told = told || driver_.shows("Your army is on its way");
        spent = spent || driver_.shows("Spent:");
        return told && spent;
    });
    shot("room-send-after");
    EXPECT_TRUE(told) << driver_.dump();
    EXPECT_TRUE(spent) << driver_.dump();
}

}  // namespace

// The clan house's Rewards fill the frame as its other pages do, with no band of bare parchment round the receipts,
// also where a tall screen grew the frame for another page.
TEST_F(TallFortressJourney, TheRewardsFillTheFrameThatTheInformationGrew) {
    expectTheRewardsFillTheFrame("fortress-tall-rewards");
}

TEST_F(CornerFortressJourney, TheRewardsFillTheFrameOfASmallPhone) {
    expectTheRewardsFillTheFrame("fortress-small-rewards");
}

namespace {

/// The visible texts under a node, in tree order.
std::vector<std::string> shownTexts(const engine::Node& node) {
    std::vector<std::string> texts;
    if (!node.isVisible()) {
        return texts;
    }
    if (const auto* label = dynamic_cast<const engine::Label*>(&node); label && !label->text().empty()) {
        texts.push_back(label->text());
    }
    for (const engine::Node* child : node.children()) {
        const std::vector<std::string> below = shownTexts(*child);
        texts.insert(texts.end(), below.begin(), below.end());
    }
    return texts;
}

/// The seconds of the first countdown among the texts, such as "12m 5s"; -1 without one.
int countdownSeconds(const std::vector<std::string>& texts) {
    for (const std::string& text : texts) {
        int minutes = 0;
        int seconds = 0;
        if (std::sscanf(text.c_str(), "%dm %ds", &minutes, &seconds) == 2) {
            return minutes * 60 + seconds;
        }
    }
    return -1;
}

}  // namespace

class FortressWarNoticeJourney : public WeekFortressJourney {
protected:
    /// Opens the notices from the city and reads the fortress war's row.
    std::vector<std::string> fortressWarRow() {
        driver_.tap("notificationButton");
        const engine::Node* row = &driver_.wait("Fortress war");
        while (row && !dynamic_cast<const NotificationCell*>(row)) {
            row = row->parent();
        }
        return row ? shownTexts(*row) : std::vector<std::string>{};
    }
};

TEST_F(FortressWarNoticeJourney, TheNoticesFortressRowAndTheFortressWindowSayWhatEachOfTheirTimesCounts) {
    enterEvent();
    MorwickViewRooms& rooms = openFortressOnMap();
    press(*rooms.getStartButton());
    ASSERT_EQ(rooms.getState(), MorwickViewRooms::ST_PURCHASED);
    const std::vector<std::string> fortress = shownTexts(*rooms.getTimeLayer());
    const int renewal = countdownSeconds(fortress);
    ASSERT_GT(renewal, 0) << StringUtils::join(fortress, " | ");
    driver_.tap("AdvancedWindow/closeButton");
    driver_.advance(0.3f);
    driver_.tap("cityButton");
    awaitCity();

    const std::vector<std::string> notice = fortressWarRow();
    shot("fortress-war-notice-while-provisioned");
    // With a bought fortress and a period of the fighting still to come, the row counts to the period's end, when the
    // provisions come back full: the fortress's own renewal, and not the end of the fighting.
    EXPECT_THAT(notice, testing::Contains("Provisions renew in"));
    EXPECT_THAT(notice, testing::Not(testing::Contains("The next round starts in")));
    EXPECT_NEAR(countdownSeconds(notice), renewal, 60) << StringUtils::join(notice, " | ");
    driver_.back();
    settle();

    openFortresses();
    const std::vector<std::string> house = shownTexts(*window().getTimer());
    shot("fortress-war-window-while-provisioned");
    EXPECT_THAT(house, testing::Contains("Fighting ends in"));
    EXPECT_NEAR(countdownSeconds(house), renewal + 30 * 60, 60) << StringUtils::join(house, " | ");
    driver_.back();
    settle();

    // In the last period no renewal is to come, and the row counts to the end of the fighting as the clan house does.
    const MorwickWorldModel& world = *Client::sharedInstance()->getMorwickWorldModel();
    for (float waited = 0; waited < kToPeaceSeconds && !world.isLastPeriod(); waited += 1) {
        step(1);
    }
    settle();
    ASSERT_TRUE(world.isLastPeriod());
    ASSERT_EQ(world.getPhase(), MorwickWorldModel::FIGHT);
    const std::vector<std::string> last = fortressWarRow();
    EXPECT_THAT(last, testing::Contains("Fighting ends in"));
    driver_.back();
    settle();
    openFortresses();
    const std::vector<std::string> lastHouse = shownTexts(*window().getTimer());
    EXPECT_NEAR(countdownSeconds(last), countdownSeconds(lastHouse), 60)
        << StringUtils::join(last, " | ") << " against " << StringUtils::join(lastHouse, " | ");
}

TEST_F(WeekFortressJourney, ASendThatWouldArriveAfterTheProvisionsRenewSaysSoInTheWordsOfTheRoomsClock) {
    enterEvent();
    const MorwickWorldModel& world = *Client::sharedInstance()->getMorwickWorldModel();
    // The player waits until the provisions' period has less left than the march takes, with time still to pick
    // the troops.
    const int64_t march = marchToMatesMs();
    ASSERT_GT(march, 40'000) << "a march long enough to choose the troops in";
    while (world.getNextAvailableEventTime() - ProcessCenter::now() > march - 20'000) {
        step(1);
    }
    settle();
    ASSERT_EQ(world.getPhase(), MorwickWorldModel::FIGHT);
    ASSERT_FALSE(world.isLastPeriod()) << "a renewal is still to come in this fighting";
    MorwickViewRooms& rooms = openFortressOnMap();
    press(*rooms.getStartButton());
    ASSERT_EQ(rooms.getState(), MorwickViewRooms::ST_PURCHASED);
    // The rooms' clock counts to the renewal to come.
    EXPECT_THAT(shownTexts(*rooms.getTimeLayer()), testing::Contains("Renews in: "))
        << StringUtils::join(shownTexts(*rooms.getTimeLayer()), " | ");
    sendToTheGate(rooms);
    shot("fortress-send-after-the-renewal");
    EXPECT_TRUE(driver_.shows("AlertBox/Too late for these provisions")) << driver_.dump();
    EXPECT_TRUE(
        driver_.shows("AlertBox/The army would arrive after the fortress's provisions are renewed, and its "
                      "fight would count in the next period. Send it anyway?"))
        << driver_.dump();
    EXPECT_TRUE(server().received<proto::ArmyEdit_in>().empty()) << "nothing leaves before the answer";
}

// In the war's last period no renewal is to come: the period's end is the end of the fighting, and the question says
// that, not that the fight would count in a next period.
TEST_F(WeekFortressJourney, ASendThatWouldArriveAfterTheLastPeriodSaysThatThePhaseWillHaveEnded) {
    enterEvent();
    const MorwickWorldModel& world = *Client::sharedInstance()->getMorwickWorldModel();
    const int64_t march = marchToMatesMs();
    ASSERT_GT(march, 40'000) << "a march long enough to choose the troops in";
    for (float waited = 0; waited < kToPeaceSeconds && !world.isLastPeriod(); waited += 1) {
        step(1);
    }
    settle();
    ASSERT_TRUE(world.isLastPeriod());
    // Bought while the period has time left; the player then waits with its window open until the fighting has less
    // left than the march takes.
    MorwickViewRooms& rooms = openFortressOnMap();
    press(*rooms.getStartButton());
    ASSERT_EQ(rooms.getState(), MorwickViewRooms::ST_PURCHASED);
    // The rooms' clock counts to the end of the fighting, where nothing renews, and says so.
    const std::vector<std::string> clock = shownTexts(*rooms.getTimeLayer());
    shot("fortress-rooms-in-the-last-period");
    EXPECT_THAT(clock, testing::Contains("Fighting ends in")) << StringUtils::join(clock, " | ");
    EXPECT_THAT(clock, testing::Not(testing::Contains("Renews in: ")));
    EXPECT_NEAR(countdownSeconds(clock), (world.getStartPeaceTimeMs() - ProcessCenter::now()) / 1000, 2);
    EXPECT_FALSE(DrawnPixels(*rooms.getTimeLayer()).meets(DrawnPixels(*rooms.getRenewButton())))
        << "the clock runs under the Renew button";
    while (world.getStartPeaceTimeMs() - ProcessCenter::now() > march - 20'000) {
        step(1);
    }
    settle();
    ASSERT_EQ(world.getPhase(), MorwickWorldModel::FIGHT);
    sendToTheGate(rooms);
    shot("fortress-send-after-the-fighting");
    EXPECT_TRUE(driver_.shows("AlertBox/Too late for this phase")) << driver_.dump();
    EXPECT_TRUE(driver_.shows("AlertBox/The army would arrive after this phase of the event ends. Send it anyway?"))
        << driver_.dump();
    EXPECT_FALSE(driver_.shows("AlertBox/Too late for these provisions"));
    EXPECT_TRUE(server().received<proto::ArmyEdit_in>().empty()) << "nothing leaves before the answer";
}

// A server that cuts its fighting finer than the sandbox's quarter hours can end it within a march while a renewal is
// still to come: the question says that the fighting will be over, not that the fight counts in a next period.
TEST_F(WeekFortressJourney, ASendThatWouldArriveAfterTheFightingInAnEarlierPeriodSaysThatThePhaseWillHaveEnded) {
    enterEvent();
    const MorwickWorldModel& world = *Client::sharedInstance()->getMorwickWorldModel();
    const int64_t march = marchToMatesMs();
    ASSERT_GT(march, 40'000) << "a march long enough to choose the troops in";
    MorwickViewRooms& rooms = openFortressOnMap();
    press(*rooms.getStartButton());
    ASSERT_EQ(rooms.getState(), MorwickViewRooms::ST_PURCHASED);
    ArmyAttackView& window = attackTheGate(rooms);
    for (int column = 1; column <= 3; ++column) {
        mapWays::fillColumn(driver_, window, column, 1);
    }
    // The fighting now has less left than the march takes, in three periods of which the first runs. The sandbox's
    // periods are longer than any march, so the event's model takes this timetable as its answer to the ask for the
    // whole event brings it, with the clan's records after it.
    const int64_t now = ProcessCenter::now();
    pb::morwick::TotalMorwickInfo timetable;
    timetable.set_startfighttimems(now - 1'000);
    timetable.set_startpeacetimems(now + march - 20'000);
    timetable.set_finishtimems(now + march + 15 * 60'000);
    timetable.set_fightdivider(3);
    timetable.set_peacedivider(1);
    google::protobuf::RepeatedPtrField<pb::morwick::MorwickInfo> records;
    for (const auto& [id, fortress] : world.getMorwicks()) {
        *timetable.add_morwicks() = fortress->getLocation();
        if (fortress->hasInfo()) {
            *records.Add() = fortress->getInfo();
        }
    }
    MorwickWorldModel& event = *Client::sharedInstance()->getMorwickWorldModel();
    event.updateWithTotalMorwickInfo(timetable);
    event.updateWithMorwickInfoMas(records);
    driver_.advance(0.1f);
    ASSERT_EQ(world.getPhase(), MorwickWorldModel::FIGHT);
    ASSERT_FALSE(world.isLastPeriod()) << "a renewal is still to come in this fighting";
    ASSERT_LT(world.getStartPeaceTimeMs(), ProcessCenter::now() + march);
    driver_.tap("actionButton");
    settle();
    shot("fortress-send-after-the-fighting-before-the-last-period");
    EXPECT_TRUE(driver_.shows("AlertBox/Too late for this phase")) << driver_.dump();
    EXPECT_FALSE(driver_.shows("AlertBox/Too late for these provisions"));
    EXPECT_TRUE(server().received<proto::ArmyEdit_in>().empty()) << "nothing leaves before the answer";
    driver_.tap("AlertBox/Attack");
    settle();
    EXPECT_EQ(server().received<proto::ArmyEdit_in>().size(), 1u) << "the player's Attack sends it all the same";
}
