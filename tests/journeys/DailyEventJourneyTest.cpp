#include <algorithm>
#include <optional>
#include <ostream>
#include <string_view>
#include <utility>
#include <vector>

#include "daily_event_command.pb.h"
#include "fight.pb.h"
#include "map_command.pb.h"

#include "engine/control/TableView.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Director.h"
#include "engine/text/Text.h"
#include "journeys/MapWays.h"
#include "logic/model/Bill.h"
#include "logic/model/Client.h"
#include "logic/model/GeometryDataConverter.h"
#include "logic/model/ProcessCenter.h"
#include "logic/model/army/Army.h"
#include "logic/model/city/City.h"
#include "logic/model/event/DailyEventModel.h"
#include "logic/model/game/Game.h"
#include "logic/model/game/Model.h"
#include "logic/model/mail/Letter.h"
#include "logic/model/mail/PostOffice.h"
#include "logic/model/window/WindowModel.h"
#include "sandbox/features/Fights.h"
#include "sandbox/features/Map.h"
#include "screens/army/attack/ArmyAttackView.h"
#include "screens/army/booster/BoostAddToArmy.h"
#include "screens/army/booster/BoosterSelectionPanel.h"
#include "screens/battle/ArmyResultAnimationView.h"
#include "screens/city/CityView.h"
#include "screens/dailyevent/DailyEventWindow.h"
#include "screens/inventory/InventoryCell.h"
#include "screens/map/MapView.h"
#include "screens/map/location/MapLocationView.h"
#include "screens/post/PostViewLetterCellFight.h"
#include "support/DrawnPixels.h"
#include "support/JourneyTest.h"
#include "support/Messages.h"
#include "support/ScreenOf.h"
#include "support/Stores.h"
#include "ui/layout/LayoutHelper.h"
#include "ui/widget/popup/BuildingPopupMenuView.h"

namespace {

/// Every node of that kind below `root`.
template <class View>
std::vector<engine::Node*> descendantsOf(engine::Node& root) {
    std::vector<engine::Node*> found;
    for (const auto& child : root.children()) {
        if (dynamic_cast<View*>(child.get())) {
            found.push_back(child.get());
        }
        const std::vector<engine::Node*> below = descendantsOf<View>(*child);
        found.insert(found.end(), below.begin(), below.end());
    }
    return found;
}

/// The first visible node under `root` of that name or label text, as the driver would find it.
engine::Node* findIn(engine::Node& root, std::string_view name) {
    for (engine::Node* child : root.children()) {
        if (!child->isVisible()) {
            continue;
        }
        const auto* label = dynamic_cast<const engine::Text*>(child);
        if (child->name() == name || (label && label->text() == name)) {
            return child;
        }
        if (engine::Node* found = findIn(*child, name)) {
            return found;
        }
    }
    return nullptr;
}

template <class Cell = DailyEventCell>
void collectCells(engine::Node& root, std::vector<Cell*>& cells) {
    for (engine::Node* child : root.children()) {
        if (auto* cell = dynamic_cast<Cell*>(child); cell && cell->isVisible()) {
            cells.push_back(cell);
        } else {
            collectCells(*child, cells);
        }
    }
}

/// A player whose town hall has turned up three of its five daily events.
class DailyEventJourney : public JourneyTest {
protected:
    DailyEventJourney() {
        server().with([](sandbox::Realm& realm) {
            auto& events = realm.record<proto::GetDailyEvents_out>("dailyEvents");
            events = message<proto::GetDailyEvents_out>(R"(
                daily_events { id: 71 quest_object_id: 916001 attack_time_milliseconds: 900000
                               target_coordinates { x: 123 y: 457 } }
                daily_events { id: 72 quest_object_id: 916002 attack_time_milliseconds: 1200000
                               target_coordinates { x: 14 y: 15 } }
                daily_events { id: 73 quest_object_id: 916001 attack_time_milliseconds: 600000
                               target_coordinates { x: 16 y: 17 } })");
        });
    }

    void openFromHud() {
        driver_.tap("dailyEventButton");
        driver_.wait("DailyEventWindow");
        settle();
    }
    /// Brings the free slots below the events into view.
    void scrollToFreeSlots() {
        // Along the icons, clear of the reward strips, which scroll by themselves.
        const engine::Rect table = driver_.find("DailyEventWindow/tableLayer")->worldBoundingBox();
        const engine::Point from{table.minX() + 60, table.minY() + 40};
        driver_.drag(from, from + engine::Point{0, 340});
        driver_.advance(1);
    }
    static size_t eventCount() { return Game::getModel()->getDailyEventModel()->getDailyEventDynamicVector().size(); }
    /// The row of the event, as the window shows it.
    engine::Node* rowOf(int64_t eventId) {
        engine::Node* window = driver_.find("DailyEventWindow");
        std::vector<DailyEventCell*> cells;
        if (window) {
            collectCells(*window, cells);
        }
        for (DailyEventCell* cell : cells) {
            if (cell->getEventId() == eventId) {
                return cell;
            }
        }
        return nullptr;
    }
};

TEST_F(DailyEventJourney, ThePlayerReadsDeletesAndFollowsTheEvents) {
    enterCity();
    driver_.waitUntil([] { return eventCount() == 3; });
    EXPECT_TRUE(driver_.shows("dailyEventButton/3")) << "the HUD counts the events";

    openFromHud();
    EXPECT_TRUE(driver_.shows("DailyEventWindow/Daily events"));
    EXPECT_TRUE(driver_.shows("DailyEventWindow/3 / 5"));
    EXPECT_TRUE(driver_.shows("DailyEventWindow/34%")) << "rare and uncommon round up";
    EXPECT_TRUE(driver_.shows("DailyEventWindow/32%")) << "common takes the rest";
    EXPECT_TRUE(driver_.shows("DailyEventWindow/Smugglers' Cove"));
    shot("daily-events");
    {
        // Three events and two free slots: the fourth row is cut by the table's edge, which tells that it scrolls.
        std::vector<DailyEventCell*> cells;
        collectCells(*driver_.find("DailyEventWindow"), cells);
        const auto fourth = std::find_if(cells.begin(), cells.end(), [](auto* cell) { return cell->index() == 3; });
        ASSERT_NE(fourth, cells.end()) << "the fourth row is built: it shows";
        const auto& view = dynamic_cast<const engine::TableView&>(*(*fourth)->parent()->parent());
        const engine::Point low = view.toWorld({});
        const engine::Point high = view.toWorld({view.viewSize().width, view.viewSize().height});
        const engine::Rect table{low, {high.x - low.x, high.y - low.y}};
        const engine::Rect row = (*fourth)->worldBoundingBox();
        const float shown = std::min(row.maxY(), table.maxY()) - std::max(row.minY(), table.minY());
        EXPECT_GT(shown, row.size.height / 4);
        EXPECT_LT(shown, row.size.height * 3 / 4);
    }

    // The second event goes at once, before the server has answered.
    engine::Node* smugglers = rowOf(72);
    ASSERT_TRUE(smugglers);
    driver_.tap(*findIn(*smugglers, "deleteButton"));
    driver_.wait("DialogWindow");
    shot("daily-events-delete");
    driver_.tap("DialogWindow/Yes");
    EXPECT_EQ(eventCount(), 2u);
    driver_.advance(0.2f);
    EXPECT_FALSE(rowOf(72));
    EXPECT_TRUE(driver_.shows("DailyEventWindow/2 / 5"));
    EXPECT_TRUE(driver_.shows("dailyEventButton/2"));
    settle();
    const auto removed = server().received<proto::RemoveDailyEvent_in>();
    ASSERT_EQ(removed.size(), 1u);
    EXPECT_EQ(removed[0].id(), 72);

    engine::Node* poachers = rowOf(71);
    ASSERT_TRUE(poachers);
    driver_.tap(*findIn(*poachers, "startButton"));
    driver_.wait("MapView");
    settle();
    const auto jars = server().received<proto::GetJarData_in>();
    ASSERT_FALSE(jars.empty());
    EXPECT_EQ(jars.back().x(), 12);
    EXPECT_EQ(jars.back().y(), 45);
}

/// The seconds of a countdown as the window writes it, as "8m 10s".
int secondsOf(std::string_view text) {
    int total = 0;
    int figure = 0;
    for (const char each : text) {
        if (each >= '0' && each <= '9') {
            figure = figure * 10 + (each - '0');
        } else if (each == 'h' || each == 'm' || each == 's') {
            total += figure * (each == 'h' ? 3600 : each == 'm' ? 60 : 1);
            figure = 0;
        }
    }
    return total;
}

/// At the tall shape at which a player met the next event's countdown start over when he dropped one.
class DailyEventDropJourney : public DailyEventJourney {
protected:
    DailyEventDropJourney() { engine::Director::instance().setFrameSize({2224, 1668}); }

    /// The next event's countdown as the header draws it.
    int nextEventIn() {
        engine::Node* shown = driver_.find("DailyEventWindow/eventTimeLabel");
        const auto* label = dynamic_cast<const engine::Text*>(shown);
        if (!label || DrawnPixels(*shown).empty()) {
            ADD_FAILURE() << "no countdown drawn\n" << driver_.dump();
            return -1;
        }
        return secondsOf(label->text());
    }
};

TEST_F(DailyEventDropJourney, DroppingAnEventAsksInWordsThatSayWhatYesDoesAndKeepsTheNextOnesCountdown) {
    enterCity();
    driver_.waitUntil([] { return eventCount() == 3; });
    driver_.leap(110);
    openFromHud();
    const int before = nextEventIn();
    ASSERT_GT(before, 60);

    engine::Node* smugglers = rowOf(72);
    ASSERT_TRUE(smugglers);
    driver_.tap(*findIn(*smugglers, "deleteButton"));
    driver_.wait("DialogWindow");
    driver_.advance(0.5f);
    shot("daily-events-drop-question");
    const engine::Node* words = driver_.find("DialogWindow/Drop this event? It cannot be undone.");
    ASSERT_TRUE(words) << textsOf(*driver_.find("DialogWindow"));
    EXPECT_FALSE(DrawnPixels(*words).empty()) << "the question is read on the screen";
    driver_.tap("DialogWindow/Yes");
    settle();
    driver_.advance(1);
    ASSERT_TRUE(driver_.shows("DailyEventWindow/2 / 5"));
    shot("daily-events-dropped");
    const int after = nextEventIn();
    EXPECT_LE(after, before) << "the countdown went on, not over";
    EXPECT_GE(after, before - 5);
}

// Five events on a low screen: the list that cuts its last row scrolls to it under the player's drag.
TEST_F(DailyEventJourney, OnALowScreenADragBringsTheLastOfFiveRowsIntoSight) {
    server().with([](sandbox::Realm& realm) {
        auto& events = realm.record<proto::GetDailyEvents_out>("dailyEvents");
        events.clear_daily_events();
        for (int id = 81; id <= 85; ++id) {
            pb::daily_event::DailyEventEntity& event = *events.add_daily_events();
            event.set_id(id);
            event.set_quest_object_id(916001);
            event.set_attack_time_milliseconds(900000);
            event.mutable_target_coordinates()->set_x(20 + id);
            event.mutable_target_coordinates()->set_y(30);
        }
    });
    enterCity();
    reopenAt({1176, 664});
    driver_.waitUntil([] { return eventCount() == 5; });
    openFromHud();
    ASSERT_TRUE(driver_.shows("DailyEventWindow/5 / 5"));
    const auto drawn = [this](int64_t eventId) {
        engine::Node* row = rowOf(eventId);
        return row ? DrawnPixels(*row).count() : 0;
    };
    const int whole = drawn(81);
    ASSERT_GT(whole, 0);
    ASSERT_LT(drawn(85), whole * 0.98) << "the last row is cut at this shape";
    shot("daily-events-five-low");

    // Up from the icon of the lowest row whole in sight, clear of the reward strips, which scroll by themselves.
    const engine::Rect third = rowOf(83)->worldBoundingBox();
    const engine::Point from{third.minX() + 40, third.midY()};
    driver_.drag(from, from + engine::Point{0, third.size.height * 2});
    driver_.advance(1);
    shot("daily-events-five-low-scrolled");
    EXPECT_GE(drawn(85), whole * 0.98) << "the drag brings the last row whole into sight";
}

TEST_F(DailyEventJourney, ANegativeWeightCountsAsNone) {
    // Weights of the hall that sum to one, the rare one far below zero, as the static data may hold them.
    server().with([](sandbox::Realm& realm) {
        const std::pair<pb::statvalue::StatName, int64_t> weights[] = {
            {pb::statvalue::RARE_DAILY_EVENT_WEIGHT, -1'000'000'000'000},
            {pb::statvalue::UNCOMMON_DAILY_EVENT_WEIGHT, 1},
            {pb::statvalue::COMMON_DAILY_EVENT_WEIGHT, 1'000'000'000'000}};
        for (go::BuildingType& type : *realm.world().data.mutable_buildingtypes()) {
            for (auto& step : *type.mutable_levelsteps()) {
                for (auto& stat : *step.mutable_stats()) {
                    for (const auto& [name, value] : weights) {
                        if (stat.statname() == name) {
                            stat.set_value(value);
                            stat.set_valuedivider(1);
                        }
                    }
                }
            }
        }
    });
    enterCity();
    driver_.waitUntil([] { return eventCount() == 3; });
    openFromHud();
    EXPECT_TRUE(driver_.shows("DailyEventWindow/0%")) << "the rare share";
    EXPECT_TRUE(driver_.shows("DailyEventWindow/1%")) << "the uncommon share rounds up";
    EXPECT_TRUE(driver_.shows("DailyEventWindow/99%")) << "the common share";
}

TEST_F(DailyEventJourney, AnEventThatGoesUnderAnOpenDialogIsNotDeletedTwice) {
    enterCity();
    driver_.waitUntil([] { return eventCount() == 3; });
    openFromHud();
    engine::Node* smugglers = rowOf(72);
    ASSERT_TRUE(smugglers);
    driver_.tap(*findIn(*smugglers, "deleteButton"));
    driver_.wait("DialogWindow");
    // Its target is taken meanwhile.
    Game::getModel()->getDailyEventModel()->removeDailyEvent(72);
    driver_.tap("DialogWindow/Yes");
    settle();
    EXPECT_TRUE(server().received<proto::RemoveDailyEvent_in>().empty());
    EXPECT_EQ(eventCount(), 2u) << "the others stay";

    // An empty slot list redraws the header and leaves the rows shown before on screen.
    Game::getModel()->getDailyEventModel()->updateQuantitativeDynamicData({}, 0);
    driver_.advance(0.2f);
    EXPECT_TRUE(driver_.shows("DailyEventWindow/2 / 0"));
    EXPECT_TRUE(rowOf(71));
}

TEST_F(DailyEventJourney, PayingShortOfDiamondsOffersTheShop) {
    server().with([](sandbox::Realm& realm) { realm.user().set_diamonds(3); });
    enterCity();
    driver_.waitUntil([] { return eventCount() == 3; });
    openFromHud();
    scrollToFreeSlots();
    shot("daily-events-free-slots");
    driver_.tap("DailyEventWindow/payButton");
    driver_.wait("DialogWindow/Not enough resources");
    shot("daily-events-short");
    driver_.tap("DialogWindow/Yes");
    driver_.wait("ShopWindow");
    EXPECT_TRUE(server().received<proto::AddDailyEvent_in>().empty());
}

TEST_F(DailyEventJourney, AnEventBoughtAtOnceStaysAfterARelogin) {
    server().with([](sandbox::Realm& realm) { realm.user().set_diamonds(100); });
    enterCity();
    driver_.waitUntil([] { return eventCount() == 3; });
    openFromHud();
    scrollToFreeSlots();
    driver_.tap("DailyEventWindow/payButton");
    driver_.wait("DialogWindow/Pay the price shown and go on?");
    EXPECT_TRUE(driver_.shows("DialogWindow/20")) << "the question shows the price it asks for";
    shot("daily-events-add");
    driver_.tap("DialogWindow/Yes");
    settle();
    driver_.waitUntil([] { return eventCount() == 4; });
    EXPECT_TRUE(driver_.shows("DailyEventWindow/4 / 5"));
    EXPECT_EQ(Client::sharedInstance()->getUser().diamonds(), 80);

    server().drop();
    driver_.waitUntil([&] { return driver_.shows("buttonRestart") || server().connectionCount() > 1; });
    if (driver_.shows("buttonRestart")) {
        driver_.tap("buttonRestart");
    }
    awaitCity();
    driver_.waitUntil([] { return eventCount() == 4; });
    openFromHud();
    EXPECT_TRUE(driver_.shows("DailyEventWindow/4 / 5"));
}

/// A new player, who buys a daily event at once rather than wait for the town hall to turn one up.
class DailyEventCampJourney : public JourneyTest {
protected:
    static std::vector<std::shared_ptr<DailyEventDynamic>> events() {
        return Game::getModel()->getDailyEventModel()->getDailyEventDynamicVector();
    }
    static mclient::Army* armyAtHome() {
        for (mclient::Army* army : Client::sharedInstance()->getCurCity()->getArmyAttack()) {
            if (army->getBack()) {
                return army;
            }
        }
        return nullptr;
    }
    static int64_t stored(cm::Resource resource) {
        return Client::sharedInstance()->getCurCity()->getCurrentAmount(cm::OT_RESOURCE, resource);
    }

    void openEvents() {
        driver_.tap("dailyEventButton");
        driver_.wait("DailyEventWindow");
        settle();
    }
    /// Enters the city and buys an event at once, from the events window, which then closes.
    void enterAndBuyAnEvent() {
        enterCity();
        openEvents();
        driver_.tap("DailyEventWindow/payButton");
        driver_.wait("DialogWindow");
        driver_.tap("DialogWindow/Yes");
        settle();
        driver_.waitUntil([] { return events().size() == 1; });
        driver_.back();
        settle();
    }
    /// The daily events window's "Next event in:", or nothing while the window shows none.
    std::string nextEventIn() {
        openEvents();
        engine::Node* node = driver_.find("DailyEventWindow/eventTimeLabel");
        const auto* label = dynamic_cast<const engine::Text*>(node);
        std::string text = label && node->isVisible() ? label->text() : "";
        shot("event-camp-next-event");
        driver_.back();
        settle();
        return text;
    }
    void openArmyWindow() {
        driver_.tap("armyButton");
        driver_.wait("ArmyInfoWindow");
        settle();
        driver_.advance(0.2f);
    }
    /// From the event's row to its camp on the map, and the attack window over it.
    ArmyAttackView& openAttackAt(const DailyEventDynamic& event) {
        openEvents();
        std::vector<DailyEventCell*> cells;
        collectCells(*driver_.find("DailyEventWindow"), cells);
        const auto row = std::find_if(cells.begin(), cells.end(),
                                      [&](const DailyEventCell* cell) { return cell->getEventId() == event.id; });
        if (row == cells.end()) {
            throw std::runtime_error("no row of the event");
        }
        driver_.tap(*findIn(**row, "startButton"));
        mapWays::awaitMap(game_);
        server().with(mapWays::guardCampsWithOnePikeman);
        MapLocationView* camp = mapWays::nodeAt(event.targetCoordinates->x, event.targetCoordinates->y);
        if (!camp) {
            throw std::runtime_error("no camp of the event");
        }
        mapWays::tapNode(driver_, *camp);
        driver_.tap("buildingMenu/Attack");
        return driver_.wait<ArmyAttackView>("ArmyAttackView");
    }
    /// An army of three columns sent at the event's camp.
    void sendArmyAt(const DailyEventDynamic& event) {
        ArmyAttackView& window = openAttackAt(event);
        // Below hall level 6 the second, third and fourth columns must all hold troops.
        for (int column = 1; column <= 3; ++column) {
            mapWays::fillColumn(driver_, window, column, 5);
        }
        shot("event-camp-attack");
        driver_.tap("actionButton");
        settle();
    }
};

TEST_F(DailyEventCampJourney, AnEventCampTakesTheBoostersOfCamps) {
    constexpr int64_t kHorseshoes = 43829102;
    enterAndBuyAnEvent();
    ArmyAttackView& window = openAttackAt(*events().front());
    driver_.tap("firstBoost/selectButton");
    driver_.advance(0.3f);
    std::vector<InventoryCell*> offered;
    collectCells(*driver_.find("SelectionTableWindow"), offered);
    const auto horseshoes = std::find_if(offered.begin(), offered.end(), [](const InventoryCell* cell) {
        return cell->getModel() && cell->getModel()->getTypeId() == kHorseshoes;
    });
    ASSERT_NE(horseshoes, offered.end());
    shot("event-camp-boosters");
    driver_.tap(**horseshoes);
    driver_.advance(0.3f);
    EXPECT_EQ(window.getBoosterPanel()->getFirstBoost()->getBoostTypeId(), kHorseshoes);
    EXPECT_FALSE(driver_.shows("SelectionTableWindow"));
}

TEST_F(DailyEventCampJourney, TheCampStandsOnTheMapWhileTheArmyMarchesOnItAndLeavesItOnceFought) {
    enterAndBuyAnEvent();
    const std::shared_ptr<DailyEventDynamic> event = events().front();
    const int x = event->targetCoordinates->x;
    const int y = event->targetCoordinates->y;
    sendArmyAt(*event);
    // The event leaves the list as the army goes; its camp stays for the army to fight.
    EXPECT_TRUE(events().empty());
    driver_.advance(1);
    shot("event-camp-marched-on");
    const MapLocationView* marchedOn = mapWays::nodeAt(x, y);
    ASSERT_TRUE(marchedOn && marchedOn->getType() == MapLocationView::CAMP) << "the camp at " << x << ":" << y;
    EXPECT_FALSE(DrawnPixels(*marchedOn).empty()) << "its picture is drawn";
    // The player watches the map while the army fights and comes home.
    driver_.waitUntil([] { return armyAtHome() != nullptr; }, 400);
    settle();
    shot("event-camp-beaten-map");
    const MapLocationView* left = mapWays::nodeAt(x, y);
    EXPECT_TRUE(!left || left->getType() != MapLocationView::CAMP) << "the camp at " << x << ":" << y;
}

TEST_F(DailyEventCampJourney, ACampThatHoldsOutIsDrawnAgainWhereItStood) {
    enterAndBuyAnEvent();
    const std::shared_ptr<DailyEventDynamic> event = events().front();
    const int x = event->targetCoordinates->x;
    const int y = event->targetCoordinates->y;
    ArmyAttackView& window = openAttackAt(*event);
    // Guards that no army of a new player beats.
    server().with([](sandbox::Realm& realm) {
        for (go::TowerType& camp : *realm.world().data.mutable_towertype()) {
            if (camp.has_mobs() && camp.mobs().columns_size() > 0 && camp.mobs().columns(0).unit_size() > 0) {
                camp.mutable_mobs()->mutable_columns(0)->mutable_unit(0)->set_count(1000);
            }
        }
    });
    for (int column = 1; column <= 3; ++column) {
        mapWays::fillColumn(driver_, window, column, 1);
    }
    driver_.tap("actionButton");
    settle();
    const int64_t fightAt = Client::sharedInstance()->getCurCity()->getArmyAttack().at(0)->getAttackTime();
    driver_.waitUntil([&] { return ProcessCenter::now() > fightAt + 2000; }, 400);
    settle();
    shot("event-camp-held-out-map");
    ASSERT_TRUE(Client::sharedInstance()->getCurCity()->getArmyAttack().empty()) << "the army fell to the guards";
    const MapLocationView* camp = mapWays::nodeAt(x, y);
    ASSERT_TRUE(camp && camp->getType() == MapLocationView::CAMP) << "the camp at " << x << ":" << y;
    EXPECT_FALSE(DrawnPixels(*camp).empty()) << "its picture is drawn";
}

TEST_F(DailyEventCampJourney, AWonCampBringsItsPrizeInAChestWhoseOpeningLetsTheArmyGo) {
    enterAndBuyAnEvent();
    const std::shared_ptr<DailyEventDynamic> event = events().front();
    const auto kind = Game::getModel()->getDailyEventModel()->getDailyEventStatic(event->questObjectId);
    ASSERT_TRUE(kind);
    const double prizeGold = kind->reward->getCountOfBillItem(BillItemType::RESOURCE, cm::GOLD);
    ASSERT_GT(prizeGold, 0) << "every kind of event offers gold";

    sendArmyAt(*event);
    EXPECT_TRUE(events().empty()) << "an event goes once an army is sent at it";
    driver_.tap("cityButton");
    awaitCity();
    const std::string next = nextEventIn();
    EXPECT_FALSE(next.empty());
    EXPECT_NE(next, "0") << "the next event is a period away";
    driver_.waitUntil([] { return armyAtHome() != nullptr; }, 400);
    settle();
    EXPECT_NE(nextEventIn(), "0") << "nor after the fight";

    // A restart with the army at home: it is still there, and still holds its chest.
    dropAndAwaitCity();
    ASSERT_TRUE(armyAtHome());
    EXPECT_TRUE(events().empty()) << "the event does not come back";
    EXPECT_NE(nextEventIn(), "0");
    openArmyWindow();
    shot("event-camp-chest");
    EXPECT_FALSE(driver_.shows("ArmyInfoWindow/No reward"));
    // The chest's "Received" is true as it opens: the stores hold the prize at once, and the army no longer carries
    // it, so that the release does not bring it a second time.
    const int64_t goldBefore = stored(cm::GOLD);
    driver_.tap("ArmyInfoWindow/dropBox/buttonOpen");
    settle();
    driver_.advance(0.2f);
    shot("event-camp-chest-opened");
    EXPECT_EQ(stored(cm::GOLD), goldBefore + static_cast<int64_t>(prizeGold)) << "the prize that the event showed";
    const auto& loot = armyAtHome()->getLoot();
    EXPECT_TRUE(std::none_of(loot.begin(), loot.end(), [](const cm::RobData& line) {
        return line.type() == cm::OT_DROPBOX || (line.type() == cm::OT_RESOURCE && line.stealvalue() > 0);
    })) << "the chest and what it held have left the army";

    // A refusal says why, and the army waits.
    server().refuse(proto::ArmyRelease, cm::DROPBOX);
    driver_.tap("ArmyInfoWindow/Release");
    settle();
    EXPECT_TRUE(driver_.shows("Open the chest that the army brought home first."));
    shot("event-camp-release-refused");
    ASSERT_TRUE(armyAtHome());

    const int64_t gold = stored(cm::GOLD);
    driver_.tap("ArmyInfoWindow/Release");
    settle();
    EXPECT_FALSE(armyAtHome()) << "the army is released";
    shot("event-camp-released");
    EXPECT_FALSE(driver_.shows("Open the chest that the army brought home first."))
        << "the refusal no longer stands once the army has gone";
    EXPECT_EQ(stored(cm::GOLD), gold) << "the prize came with the chest, once";
    EXPECT_EQ(console().find("WARNING | Attempt convert"), std::string::npos)
        << "the row's loot holds no kind that it cannot show";

    // The mail's row of that fight shows the chest among the loot, inside the row as the resources are.
    CityView::current()->setState(CityStateId::Look);
    driver_.advance(0.5f);
    driver_.tap("postButton");
    driver_.wait("PostView");
    settle();
    // The mail opens on the battles, where the new report is.
    driver_.advance(0.5f);
    shot("event-camp-letter");
    int pictures = 0;
    for (engine::Node* row : descendantsOf<PostViewLetterCellFight>(driver_.wait("PostView"))) {
        const engine::Rect frame = row->worldBoundingBox();
        engine::Node* loot = findNamed<engine::Node>(*row, "resourceLayer");
        ASSERT_NE(loot, nullptr);
        for (engine::Node* picture : descendantsOf<engine::Sprite>(*loot)) {
            const engine::Rect box = picture->worldBoundingBox();
            EXPECT_GE(box.minY(), frame.minY() - 0.5f) << "a loot picture spills below its letter";
            EXPECT_LE(box.maxY(), frame.maxY() + 0.5f) << "a loot picture spills above its letter";
            ++pictures;
        }
    }
    EXPECT_GT(pictures, 0) << driver_.dump();

    // The fight's report counts the chest among what was taken.
    std::optional<proto::FightEnd_ntfc_task> report;
    for (const auto& [id, letter] : Client::sharedInstance()->getPostOffice()->getLetters()) {
        proto::FightEnd_ntfc_task task;
        if (letter->getLetterType() == go::BATTLE && task.ParseFromString(letter->getDATA()) &&
            task.targettype() == cm::TT_EXT) {
            report = task;
        }
    }
    ASSERT_TRUE(report);
    const int lastRound = server().with([&](sandbox::Realm& realm) {
        const pb::fight::FightAnimationData* log = sandbox::foughtLog(realm, std::to_string(report->task().id()));
        return log ? log->rounds_size() - 1 : 0;
    });
    ArmyResultAnimationView* replay = ArmyResultAnimationView::loadWithUrl(*report);
    ASSERT_NE(replay, nullptr);
    step();
    driver_.tap("replayButton");
    for (int frame = 0; frame < 400 && replay->currentRound() != lastRound; ++frame) {
        step(0.25f);
    }
    driver_.wait("ArmyResultAnimationSummary");
    shot("event-camp-report");
    EXPECT_FALSE(driver_.shows("ArmyResultAnimationSummary/Nothing was taken"));
}

/// The events' camps, which stand side by side around the city among its neighbours' plots, on a phone where a player
/// met the menu of one over the place beside it.
struct CampsShape {
    engine::Size size;
    /// Whether the screen leaves the menu room beside its camp that lies on none of the places around; where it does
    /// not, the menu still keeps off its own camp and off the compass.
    bool roomBesidePlaces;
};

void PrintTo(const CampsShape& shape, std::ostream* out) {
    *out << shape.size.width << "x" << shape.size.height;
}

class DailyEventCampsSideBySide : public DailyEventCampJourney, public testing::WithParamInterface<CampsShape> {
protected:
    DailyEventCampsSideBySide() { engine::Director::instance().setFrameSize(GetParam().size); }
};

TEST_P(DailyEventCampsSideBySide, TheMenuOfAnEventsCampLeavesThePlacesBesideItInSight) {
    // Enough that they stand around the city side by side.
    constexpr int kEvents = 3;
    enterCity();
    for (int bought = 1; bought <= kEvents; ++bought) {
        openEvents();
        driver_.tap("DailyEventWindow/payButton");
        driver_.wait("DialogWindow");
        driver_.tap("DialogWindow/Yes");
        settle();
        driver_.waitUntil([&] { return static_cast<int>(events().size()) == bought; });
        driver_.back();
        settle();
    }
    for (const auto& event : events()) {
        const int x = event->targetCoordinates->x;
        const int y = event->targetCoordinates->y;
        SCOPED_TRACE(std::to_string(x) + ":" + std::to_string(y));
        openEvents();
        std::vector<DailyEventCell*> cells;
        collectCells(*driver_.find("DailyEventWindow"), cells);
        const auto row = std::find_if(cells.begin(), cells.end(),
                                      [&](const DailyEventCell* cell) { return cell->getEventId() == event->id; });
        ASSERT_NE(row, cells.end());
        driver_.tap(*findIn(**row, "startButton"));
        MapView& map = mapWays::awaitMap(game_);
        MapLocationView* camp = mapWays::nodeAt(x, y);
        ASSERT_NE(camp, nullptr);
        // The player taps the camp where the event put it on the screen.
        driver_.tap(mapWays::pictureMiddle(*camp));
        driver_.advance(0.5f);
        ASSERT_TRUE(map.isInState(MapStateId::ObjectIn)) << "the menu is open";
        shot("event-camp-menu-" + std::to_string(x) + "-" + std::to_string(y));

        const DrawnPixels menu(*map.getBuildingMenu());
        EXPECT_FALSE(menu.meets(DrawnPixels(mapWays::shownBy(*camp), menu.box()))) << "over its own camp";
        for (const char* arrow : {"buttonTop", "buttonButtom", "buttonLeft", "buttonRight"}) {
            EXPECT_FALSE(menu.meets(DrawnPixels(*driver_.find(arrow), menu.box()))) << "over the compass's " << arrow;
        }
        // The places around: the other events' camps, the free building plots and the cities, each with its label.
        int inSight = 0;
        for (const auto& [pixel, other] : map.getObjectList()) {
            if (other && other.get() != camp && other->isVisible() && !DrawnPixels(*other).empty()) {
                ++inSight;
                EXPECT_TRUE(!GetParam().roomBesidePlaces ||
                            !menu.meets(DrawnPixels(mapWays::shownBy(*other), menu.box())))
                    << "over the place at " << other->getX() << ":" << other->getY();
            }
        }
        EXPECT_GE(inSight, 2) << "places around the camp are in sight";
        driver_.back();
        driver_.advance(0.5f);
        driver_.tap("cityButton");
        driver_.wait("CityView");
        settle();
    }
}

INSTANTIATE_TEST_SUITE_P(Shapes, DailyEventCampsSideBySide,
                         testing::Values(CampsShape{{1640, 720}, true}, CampsShape{{1176, 664}, false}),
                         [](const testing::TestParamInfo<CampsShape>& info) {
                             return std::to_string(static_cast<int>(info.param.size.width)) + "x" +
                                    std::to_string(static_cast<int>(info.param.size.height));
                         });

constexpr char kCorner[] = "1176x664";

/// At the small shape of a phone at which a player read the events' rows.
class DailyEventCornerJourney : ScreenOf<kCorner>, public DailyEventJourney {};

// The strip of an event's reward was laid over the foot of its row of stars, and cut them.
TEST_F(DailyEventCornerJourney, AnEventsStarsStandWholeBetweenItsNameAndItsReward) {
    enterCity();
    driver_.waitUntil([] { return eventCount() == 3; });
    openFromHud();
    shot("daily-events-stars");
    for (const int64_t id : {71, 72, 73}) {
        SCOPED_TRACE(id);
        engine::Node* row = rowOf(id);
        ASSERT_NE(row, nullptr);
        const engine::Rect stars = DrawnPixels(*findIn(*row, "starLayer"), {}, DrawnPixels::Of::Pictures).box();
        // The strip's ground is a fill of its whole box.
        const engine::Rect strip = findIn(*row, "blackoutLayerColor")->worldBoundingBox();
        const engine::Rect title = DrawnPixels(*findIn(*row, "titleLabel"), {}, DrawnPixels::Of::Texts).box();
        ASSERT_FALSE(stars.size.height <= 0);
        EXPECT_GE(stars.minY(), strip.maxY())
            << "the stars from " << stars.minY() << " under a strip up to " << strip.maxY();
        EXPECT_LE(stars.maxY(), title.minY() + 1)
            << "the stars up to " << stars.maxY() << " over the name from " << title.minY();
    }
}

}  // namespace
