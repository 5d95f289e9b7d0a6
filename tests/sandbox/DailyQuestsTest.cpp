/*
 * Checks a player's day of quest objects over the wire: a Peer logs in to a Sandbox, asks for the
 * map, the finder and army moves, and reads the pushes that follow. The server's clock stands
 * still until a test advances it, so the end of the day and the arrival of an army fall at known
 * moments. The helpers sort the day's places by kind, send an army and wait for it, and pick the
 * day's push out of the stream. Pushes are consumed as they are read, so a test must read them in
 * the order of the steps that cause them.
 */
#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <random>
#include <set>
#include <utility>

#include <gtest/gtest.h>

#include "army_command.pb.h"
#include "daily_event_command.pb.h"
#include "map_command.pb.h"
#include "quest_command.pb.h"

#include "sandbox/Economy.h"
#include "sandbox/Peer.h"
#include "sandbox/features/DailyQuests.h"
#include "sandbox/features/Map.h"

namespace sandbox {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// 800 seconds past a full hour, which leaves 2,800,000 ms until the day turns: time enough for the
// marches of a test within one day.
constexpr std::int64_t kStartMs = 1'700'000'000'000;
/// The day turns with the finder's refresh of its events tab, every hour on the hour.
constexpr std::int64_t kDayMs = 3'600'000;
constexpr std::int64_t kPlayerId = 7;
constexpr std::int64_t kPikeman = 4993;
constexpr std::int64_t kCrossbowman = 5008;

// The three sorts of object that a day holds. The protocol gives them the same target type, so
// kindOf tells them apart by their tower type.
enum class Kind { Event, Expedition, Adventure };
using Cell = std::pair<int, int>;

// A zone is 10 cells wide and high: zone 12 with cell 3 in it is global cell 123.
Cell cellOf(const cm::Location& place) {
    return {place.zonex() * 10 + place.inzonex(), place.zoney() * 10 + place.inzoney()};
}

/// An expedition takes a few pikemen, an attack the crossbowmen too: the reserve holds 20 pikemen and 10 crossbowmen.
pb::army::Army armyTo(Cell cell, cm::TargetType type) {
    // The two sizes let both armies of one test be out together: 5 pikemen exploring and 10
    // attacking make 15 of the 20 in reserve.
    const bool exploring = type == cm::TT_EXPEDITION;
    pb::army::Army army;
    army.set_id(-1);
    army.set_cityid(0);
    // The four columns are there even when they stay empty; the crossbowmen go into column 0 and
    // the pikemen into column 1.
    for (int i = 0; i < 4; ++i) {
        army.add_columns()->set_id(i);
    }
    for (const auto& [unitType, count] :
         {std::pair{kCrossbowman, exploring ? 0 : 10}, std::pair{kPikeman, exploring ? 5 : 10}}) {
        // An expedition has no crossbowmen, and a unit with a count of 0 is left out rather than
        // sent.
        if (count == 0) {
            continue;
        }
        pb::unit::Unit& unit = *army.mutable_columns(unitType == kPikeman ? 1 : 0)->add_unit();
        unit.set_unittypeid(unitType);
        unit.set_count(count);
        unit.set_level(1);
        unit.set_columnid(-1);
    }
    pb::army::TargetData& target = *army.mutable_targetdata();
    target.set_wx(cell.first);
    target.set_wy(cell.second);
    target.set_attacktype(cm::AT_RESOURCES);
    target.set_targettype(type);
    return army;
}

/// A player's day of quest objects, as the game hears of it: at the login, with the map and the finder, and in pushes.
class DailyQuestsTest : public testing::Test {
protected:
    // The folder's name is already set here, since members are initialised before the
    // constructor's body runs. The destructor removes the folder with any save file in it.
    DailyQuestsTest() { fs::create_directories(folder); }
    ~DailyQuestsTest() override { fs::remove_all(folder); }

    // The order of the questions matters: an expedition type decides first, whatever the quality,
    // and only then does a quality of 4 or more make an adventure. An unknown type fails the test
    // but still gives Event, because a lambda that returns a value cannot use ASSERT and the null
    // must not be read.
    static Kind kindOf(Sandbox& server, const cm::Location& place) {
        return server.with([&](Realm& realm) {
            const go::TowerType* type = findById(realm.world().data.towertype(), place.citytypeid());
            EXPECT_TRUE(type) << place.citytypeid();
            return !type                           ? Kind::Event
                   : type->expeditiontypeid() != 0 ? Kind::Expedition
                   : type->quality() >= 4          ? Kind::Adventure
                                                   : Kind::Event;
        });
    }
    // A kind with no object has no entry, so an expected map leaves out a finished kind instead of
    // giving it a 0.
    static std::map<Kind, int> kinds(Sandbox& server, const go::UserQuestObject& day) {
        std::map<Kind, int> counts;
        for (const cm::Location& place : day.locs()) {
            ++counts[kindOf(server, place)];
        }
        return counts;
    }
    // The first in the order of the day's list, or nullopt when the kind is used up.
    static std::optional<cm::Location> firstOf(Sandbox& server, const go::UserQuestObject& day, Kind kind) {
        for (const cm::Location& place : day.locs()) {
            if (kindOf(server, place) == kind) {
                return place;
            }
        }
        return std::nullopt;
    }

    /// The next push of the day's objects, past the other pushes.
    static go::UserQuestObject nextDay(Peer& peer) {
        // Gives up after 20 messages, so that a push that never comes fails the test. The empty
        // object returned then lets the caller's own checks run on and fail as well.
        for (int frames = 0; frames < 20; ++frames) {
            proto::Notification_out envelope;
            if (envelope.ParseFromString(peer.receive().payload) &&
                envelope.message() == proto::UpdateQuestLocationsInfo_ntfc) {
                proto::UpdateQuestLocationsInfo_ntfc_task task;
                EXPECT_TRUE(task.ParseFromString(envelope.data()));
                return task.questlocation();
            }
        }
        ADD_FAILURE() << "no push of the day's objects";
        return {};
    }

    /// Two pikemen guard the camps of that type.
    static void weaken(Sandbox& server, std::int64_t typeId) {
        // Changes the tower type in the realm's world, not one camp, so it must come before the
        // fight and touches the other camps of that type too. The type has to exist, as the result
        // of findById is used unchecked.
        server.with([&](Realm& realm) {
            auto& mobs = *findById(*realm.world().data.mutable_towertype(), typeId)->mutable_mobs();
            mobs.clear_columns();
            pb::unit::Unit& guard = *mobs.add_columns()->add_unit();
            guard.set_unittypeid(kPikeman);
            guard.set_count(2);
            guard.set_level(1);
        });
    }

    /// Sends an army there and waits for its fight or its exploring, with a look at the world on the way.
    static void doAt(Sandbox& server, Peer& peer, Cell cell, cm::TargetType type,
                     std::chrono::milliseconds halfway = 0ms) {
        proto::ArmyEdit_in edit;
        edit.set_cityid(0);
        *edit.mutable_army() = armyTo(cell, type);
        edit.set_intervalinhours(1);
        edit.set_diamonds(0);
        // The reply gives the march's length, which is what the clock has to be moved by. A
        // refused army ends this helper only: ASSERT returns from doAt, and the calling test goes
        // on.
        const auto sent = peer.askPastPushes<proto::ArmyEdit_out>(std::move(edit));
        ASSERT_EQ(sent.code(), cm::OK);
        // The two steps add up to the path time: with halfway at 2 s and a march of 60 s, the
        // clock moves 2 s and then 58 s. The stop between them lets the server act on something
        // that falls due during the march, so halfway must not exceed the path time.
        server.advance(halfway);
        server.advance(std::chrono::milliseconds(sent.update().armies(0).army(0).pathtime()) - halfway);
    }

    // A random number in the name keeps the save files of tests that run at the same time apart.
    const fs::path folder = fs::temp_directory_path() / ("vorn-daily-" + std::to_string(std::random_device()()));
};

TEST_F(DailyQuestsTest, TheLoginBringsTheDaysObjectsWhereTheMapAndTheFinderShowThem) {
    Sandbox server({.clock = stoppedAt(kStartMs)});
    Peer peer(server);
    const go::UserQuestObject day = peer.logIn().userquestobject();
    EXPECT_EQ(day.id(), kPlayerId);
    // The division drops the part of the hour that has gone: 472222 full hours, plus one, times
    // 3,600,000 gives 1,700,002,800,000.
    EXPECT_EQ(day.regeneratat(), (kStartMs / kDayMs + 1) * kDayMs) << "the day ends on the hour";
    // The town hall's three daily quests, one expedition and one adventure.
    EXPECT_EQ(kinds(server, day), (std::map<Kind, int>{{Kind::Event, 3}, {Kind::Expedition, 1}, {Kind::Adventure, 1}}));
    // Quests still open and quests done: 3 and 0 here, and 2 and 1 after a beaten camp in the next
    // test.
    EXPECT_EQ(day.avaliablequestscount(), 3);
    EXPECT_EQ(day.daylysize(), 0);

    std::set<Cell> cells;
    for (const cm::Location& place : day.locs()) {
        const Cell cell = cellOf(place);
        cells.insert(cell);
        EXPECT_EQ(place.id(), sandbox::cellId(cell.first, cell.second));
        EXPECT_EQ(place.targettype(), cm::TT_EXT);
        proto::GetJarData_in request;
        request.set_x(place.zonex());
        request.set_y(place.zoney());
        const auto jar = peer.askPastPushes<proto::GetJarData_out>(std::move(request));
        // Comparing the serialized bytes covers every field that is set, so the map's copy of the
        // day cannot differ from the login's in a field that no check names.
        EXPECT_EQ(jar.userquestobject().SerializeAsString(), day.SerializeAsString());
        EXPECT_TRUE(std::any_of(jar.locations().begin(), jar.locations().end(),
                                [&](const cm::Location& shown) {
                                    return shown.id() == place.id() && shown.citytypeid() == place.citytypeid() &&
                                           shown.targettype() == cm::TT_EXT;
                                }))
            << "the map shows the object at " << cell.first << ":" << cell.second;
    }
    // A set swallows duplicates, so a size of 5 shows that no two of the five objects share a
    // cell.
    EXPECT_EQ(cells.size(), 5u) << "each object on a cell of its own";

    proto::Thief3Next_in next;
    // The three tabs are asked for together because the targets are compared with the whole day,
    // whose objects are spread over them.
    for (const int tab : {2, 3, 4}) {
        next.add_tabs(tab);
    }
    const auto offered = peer.askPastPushes<proto::Thief3Next_out>(std::move(next));
    EXPECT_EQ(offered.user_quest_object().SerializeAsString(), day.SerializeAsString());
    std::set<Cell> offeredCells;
    for (const go::NextTarget& target : offered.targets()) {
        offeredCells.insert({target.x(), target.y()});
    }
    // Equal sets mean that no object is missing and that the finder offers nothing from outside
    // the day.
    EXPECT_EQ(offeredCells, cells) << "the finder offers the day's objects";
    EXPECT_FALSE(peer.hasInput(200)) << "nothing changed, so nothing is pushed";
}

TEST_F(DailyQuestsTest, ADoneObjectLeavesTheDayUntilItTurnsAndBringsAFullSetAgain) {
    Sandbox server({.clock = stoppedAt(kStartMs)});
    Peer peer(server);
    const go::UserQuestObject morning = peer.logIn().userquestobject();

    // An explored spot.
    const auto spot = firstOf(server, morning, Kind::Expedition);
    ASSERT_TRUE(spot);
    doAt(server, peer, cellOf(*spot), cm::TT_EXPEDITION);
    // Reading the push here also takes it out of the stream, so that the nextDay after the camp
    // cannot return this older one.
    const go::UserQuestObject afterSpot = nextDay(peer);
    EXPECT_EQ(kinds(server, afterSpot), (std::map<Kind, int>{{Kind::Event, 3}, {Kind::Adventure, 1}}));
    EXPECT_EQ(afterSpot.regeneratat(), morning.regeneratat());

    // A beaten event camp counts as a daily quest done.
    const auto event = firstOf(server, afterSpot, Kind::Event);
    ASSERT_TRUE(event);
    // Against two guards the army of 10 pikemen and 10 crossbowmen wins, which the test needs: a
    // camp that holds out would stay in the day.
    weaken(server, event->citytypeid());
    doAt(server, peer, cellOf(*event), cm::TT_CITY);
    const go::UserQuestObject afterCamp = nextDay(peer);
    EXPECT_EQ(kinds(server, afterCamp), (std::map<Kind, int>{{Kind::Event, 2}, {Kind::Adventure, 1}}));
    EXPECT_EQ(afterCamp.avaliablequestscount(), 2);
    EXPECT_EQ(afterCamp.daylysize(), 1);

    // The finder offers no other spot for nothing while the day lasts.
    proto::Thief3Next_in next;
    // No diamonds are set, so this is the free search; a paid one on the same tab is among the
    // ways in a later test.
    next.add_tabs(3);
    EXPECT_EQ(peer.askPastPushes<proto::Thief3Next_out>(std::move(next)).targets_size(), 0);

    // The marches have already moved the clock past kStartMs, so this step lands after the turn by
    // as much as they took. That has to stay under an hour, or yet another day would have begun.
    server.advance(std::chrono::milliseconds(morning.regeneratat() - kStartMs));
    go::UserQuestObject tomorrow = nextDay(peer);
    // The armies' homecomings may come first: the new day is the last word.
    while (peer.hasInput(200)) {
        proto::Notification_out envelope;
        if (envelope.ParseFromString(peer.receive().payload) &&
            envelope.message() == proto::UpdateQuestLocationsInfo_ntfc) {
            proto::UpdateQuestLocationsInfo_ntfc_task task;
            ASSERT_TRUE(task.ParseFromString(envelope.data()));
            // Later pushes overwrite earlier ones, and the loop ends once nothing has come for the
            // length of the wait.
            tomorrow = task.questlocation();
        }
    }
    EXPECT_EQ(tomorrow.regeneratat(), morning.regeneratat() + kDayMs);
    EXPECT_EQ(kinds(server, tomorrow),
              (std::map<Kind, int>{{Kind::Event, 3}, {Kind::Expedition, 1}, {Kind::Adventure, 1}}));
    EXPECT_EQ(tomorrow.daylysize(), 0);
}

TEST_F(DailyQuestsTest, ACampWonAfterItsDayTurnedLeavesTheMapAndTheNewDayWhole) {
    Sandbox server({.clock = stoppedAt(kStartMs)});
    Peer peer(server);
    const go::UserQuestObject day = peer.logIn().userquestobject();
    const auto event = firstOf(server, day, Kind::Event);
    ASSERT_TRUE(event);
    weaken(server, event->citytypeid());
    // The army sets out a moment before the day ends, and wins after it.
    server.advance(std::chrono::milliseconds(day.regeneratat() - kStartMs - 1000));
    // One second before the turn plus 2 s on the way is one second into the new day, with the army
    // still marching. The rest of the path time then brings the fight, against a camp that belongs
    // to the day before.
    doAt(server, peer, cellOf(*event), cm::TT_CITY, 2s);
    const Cell cell = cellOf(*event);
    server.with([&](Realm& realm) {
        // The new day may have put another camp on the same cell, so only a place of the old type
        // counts as the beaten one.
        const auto there = locationAt(realm, cell.first, cell.second);
        EXPECT_FALSE(there && there->citytypeid() == event->citytypeid()) << "the beaten camp of yesterday is gone";
        // Taken from the realm itself, so the check does not depend on which pushes have been
        // read.
        const go::UserQuestObject now = dailyQuestObject(realm);
        EXPECT_EQ(now.locs_size(), 5) << "nothing of the new day is done";
        EXPECT_EQ(now.daylysize(), 0);
    });
}

TEST_F(DailyQuestsTest, EachWayThatTakesAPlaceOffTheMapTellsAMapThatLooksOnIt) {
    // The last change of each cell that the pushes which have come tell.
    const auto toldChanges = [](Peer& peer) {
        // A cell can change more than once, as when an old camp goes and a new one comes.
        // Assigning by cell keeps the last change, which is the one that a map would be left
        // showing.
        std::map<Cell, proto::MapLevel2Change_ntfc_task> told;
        while (peer.hasInput(300)) {
            proto::Notification_out envelope;
            proto::MapLevel2Change_ntfc_task change;
            if (envelope.ParseFromString(peer.receive().payload) && envelope.message() == proto::MapLevel2Change_ntfc &&
                change.ParseFromString(envelope.data())) {
                told[cellOf(change.location())] = change;
            }
        }
        return told;
    };
    // Makes the step for one tab. The tab is captured by value because the inner function runs
    // long after this call has returned. The set it gives is empty, as the places it removes are
    // among the day's objects.
    const auto paidSearch = [](int tab) {
        return [tab](Sandbox&, Peer& peer, const go::UserQuestObject&) {
            proto::Thief3Next_in search;
            search.add_tabs(tab);
            search.set_diamonds(1);
            EXPECT_EQ(peer.askPastPushes<proto::Thief3Next_out>(std::move(search)).code(), cm::OK);
            return std::set<Cell>();
        };
    };
    // Works from the day as it was at the login, so the cells are known before anything is taken
    // off.
    const auto ofKinds = [](Sandbox& server, const go::UserQuestObject& day, std::set<Kind> kinds) {
        std::set<Cell> cells;
        for (const cm::Location& place : day.locs()) {
            if (kinds.contains(kindOf(server, place))) {
                cells.insert(cellOf(place));
            }
        }
        return cells;
    };
    // One case of the table: the kinds from the day that must go, and the step that makes them go.
    struct Way {
        const char* name;
        std::set<Kind> leaving;
        /// Takes the places off, and gives the cells of those that it takes beside the day's objects.
        std::function<std::set<Cell>(Sandbox&, Peer&, const go::UserQuestObject&)> takeOff;
    };
    const Way ways[] = {
        {"a paid search of the events tab", {Kind::Event}, paidSearch(2)},
        {"a paid search of the expeditions tab", {Kind::Expedition}, paidSearch(3)},
        {"a new day",
         {Kind::Event, Kind::Expedition, Kind::Adventure},
         [](Sandbox& server, Peer&, const go::UserQuestObject& day) {
             server.advance(std::chrono::milliseconds(day.regeneratat() - kStartMs));
             return std::set<Cell>();
         }},
        {"an explored spot",
         {Kind::Expedition},
         [](Sandbox& server, Peer& peer, const go::UserQuestObject& day) {
             const auto spot = firstOf(server, day, Kind::Expedition);
             EXPECT_TRUE(spot);
             if (spot) {
                 doAt(server, peer, cellOf(*spot), cm::TT_EXPEDITION);
             }
             return std::set<Cell>();
         }},
        {"a dropped daily event",
         {},
         [](Sandbox& server, Peer& peer, const go::UserQuestObject&) {
             // A bought event is not in the login's day, so no kind is listed for this way and the
             // step itself reports the cell. The diamonds make sure that the purchase goes
             // through.
             server.with([](Realm& realm) { realm.user().set_diamonds(100); });
             const auto bought = peer.askPastPushes<proto::AddDailyEvent_out>(proto::AddDailyEvent_in());
             EXPECT_EQ(bought.code(), cm::OK);
             const auto& target = bought.new_daily_event().target_coordinates();
             proto::RemoveDailyEvent_in drop;
             drop.set_id(bought.new_daily_event().id());
             EXPECT_EQ(peer.askPastPushes<proto::RemoveDailyEvent_out>(std::move(drop)).code(), cm::OK);
             return std::set<Cell>{{target.x(), target.y()}};
         }},
    };
    // A new server for each way, started at the same moment, so that no way sees the changes of
    // the one before.
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        Sandbox server({.clock = stoppedAt(kStartMs)});
        Peer peer(server);
        const go::UserQuestObject day = peer.logIn().userquestobject();
        std::set<Cell> leaving = ofKinds(server, day, way.leaving);
        leaving.merge(way.takeOff(server, peer, day));
        // With no cells the loop below would check nothing and the way would pass unseen.
        ASSERT_FALSE(leaving.empty());
        const auto told = toldChanges(peer);
        for (const Cell& cell : leaving) {
            const auto change = told.find(cell);
            ASSERT_NE(change, told.end()) << "nothing told of " << cell.first << ":" << cell.second;
            // A new camp may stand where the old one stood.
            const auto now = server.with([&](Realm& realm) { return locationAt(realm, cell.first, cell.second); });
            if (now) {
                EXPECT_NE(change->second.type(), cm::REMOVE);
                EXPECT_EQ(change->second.location().citytypeid(), now->citytypeid());
            } else {
                EXPECT_EQ(change->second.type(), cm::REMOVE) << cell.first << ":" << cell.second;
            }
        }
    }
}

TEST_F(DailyQuestsTest, TheDayAndWhatIsDoneInItOutlastARestartOfTheSandbox) {
    const auto saveFile = folder / "player.save";
    go::UserQuestObject before;
    {
        Sandbox first({.clock = stoppedAt(kStartMs), .saveFile = saveFile});
        Peer peer(first);
        const auto spot = firstOf(first, peer.logIn().userquestobject(), Kind::Expedition);
        ASSERT_TRUE(spot);
        doAt(first, peer, cellOf(*spot), cm::TT_EXPEDITION);
        before = nextDay(peer);
    }
    // 20 minutes after the start and still within the day, which has 2,800,000 ms to run; a later
    // start would bring a new day instead of the saved one.
    Sandbox second({.clock = stoppedAt(kStartMs + 1'200'000), .saveFile = saveFile});
    Peer peer(second);
    const go::UserQuestObject after = peer.logIn().userquestobject();
    EXPECT_EQ(after.SerializeAsString(), before.SerializeAsString());
    EXPECT_EQ(kinds(second, after), (std::map<Kind, int>{{Kind::Event, 3}, {Kind::Adventure, 1}}));
}

}  // namespace
}  // namespace sandbox
