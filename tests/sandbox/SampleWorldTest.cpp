/*
 * Loads the sandbox's sample world into the client's own model and checks that its numbers, texts
 * and references fit together. Some tests walk the raw world data, others build the starting city
 * and ask the client's rules about it, so that data and rules are tested against each other. The
 * fixture fills the static data first; buildCity() then turns the player's record into a City.
 * Edits to the record have to come before that call to take effect. Several tests count their
 * matches at the end, so that a loop that finds nothing can't pass.
 */
#include <fstream>
#include <map>
#include <set>

#include <gmock/gmock.h>

#include "server_command.pb.h"

#include "logic/model/Client.h"
#include "logic/model/Country.h"
#include "logic/model/city/Building.h"
#include "logic/model/city/City.h"
#include "logic/model/city/StoreRoom.h"
#include "logic/model/city/StoredResource.h"
#include "logic/model/inventory/Inventory.h"
#include "logic/model/stat/Technology.h"
#include "logic/rules/ControllersFacade.h"
#include "logic/rules/LocString.h"
#include "logic/rules/ModelsFacade.h"
#include "logic/rules/StaticData.h"
#include "logic/rules/controllers/ModifierController.h"
#include "sandbox/World.h"
#include "support/LogicTest.h"

namespace {

namespace stat = pb::statvalue;
using testing::Contains;
using testing::Key;
using testing::Pair;

constexpr int64_t kGoldMine = 2786;
constexpr int64_t kStorehouse = 43693612;
constexpr int64_t kBarracks = 1700;
constexpr int64_t kPikeman = 4993;
constexpr int64_t kTemperedSteel = 201;
constexpr int kEconomyTab = 1;

/// The client's model of the sample world's new player.
class SampleWorldTest : public LogicTest {
protected:
    // Building types, items and texts are looked up through StaticData, while the models facade
    // gets a copy of the data of its own. Both are filled before any test builds a city from them.
    SampleWorldTest() {
        StaticData::current().set(world.data);
        StaticData::current().add(world.language);
        client.getModelsFacade()->updateVersionData(std::make_shared<go::VersionData>(world.data));
        client.getProcessCenter()->setServerTime(kStartTimeMs);
        client.setCurCityID(0);
    }

    // Builds the city from the record as it stands now, so a test may change the record and call
    // this again for a new state.
    City& buildCity() {
        client.initCountry(player.country());
        client.getCurCity()->updateAvaliableBuildingCount();
        return *client.getCurCity();
    }
    go::City& record() { return *player.mutable_country()->mutable_cities(0); }
    // at() throws on a type that the world lacks, so a building with an unknown type stops the
    // test.
    const go::BuildingType& typeOf(const go::Building& building) const {
        return StaticData::current().getBuildingTypes().at(building.buildingtypeid());
    }

    // Declared before the player, whose record is read from it. The client is a shared instance,
    // and the fixture holds just a reference to it.
    sandbox::World world;
    proto::Login_out player = world.sample<proto::Login_out>("player");
    Client& client = *Client::sharedInstance();
};

TEST_F(SampleWorldTest, TheStartingCityHasSoundNumbers) {
    City& city = buildCity();
    EXPECT_EQ(city.getFreeWorkersCount(), 3);
    EXPECT_EQ(city.getMaxAttackArmy(), 2);
    EXPECT_EQ(city.getResourceCapacity(cm::GOLD), 4000 + 2000);
    EXPECT_EQ(city.getResourceCapacity(cm::WOOD), 4000 + 1000);
    EXPECT_EQ(city.getResourceCapacity(cm::ORE), 4000 + 1000);
    // Asks for a superset, so more buildings can be added to the tab without breaking the test.
    EXPECT_THAT(city.getAvaliableBuildings().at(kEconomyTab),
                testing::IsSupersetOf({Pair(kGoldMine, 1), Pair(kStorehouse, 1)}));
    EXPECT_EQ(city.getNextAvalibleBuildingType(kGoldMine, 2), 5);
    EXPECT_EQ(city.getBuildingByTypeID(kGoldMine)->getStat(stat::BTCOUNT), 2);
    EXPECT_TRUE(city.getBuildingByTypeID(kBarracks)->canUpgrade());

    for (const Building* building : city.getBuildings()) {
        // The starting city must not hold more buildings of a type on sale than its limit allows.
        // Types not on sale are left out.
        if (building->getBuildingType().forsale()) {
            EXPECT_LE(city.getChildCount(cm::OT_BUILDING, building->getTypeID()), building->getStat(stat::BTCOUNT))
                << building->getTypeID();
        }
    }
}

TEST_F(SampleWorldTest, EveryOfferAndLotFitsTheStoresOfANewCity) {
    // The offers come from the first day on, so what they list must fit the stores of the starting city.
    const City& city = buildCity();
    const auto expectFits = [&](const std::vector<ResourceAmount>& goods, int64_t id) {
        for (const ResourceAmount& good : goods) {
            // Goods that are not kept in a city store have no capacity to compare with, so they
            // are skipped.
            if (StoredResource::find(good.resource)) {
                EXPECT_LE(good.amount, city.getResourceCapacity(good.resource)) << id << " " << good.resource;
            }
        }
    };
    // Each good is held against the full capacity of its store, as if that store were empty: the
    // question is whether it can fit at all, not whether it fits at the moment.
    for (const auto& offer : world.data.contextactions()) {
        expectFits(resourcesOf(offer.bonuses()), offer.id());
    }
    for (const auto& lot : world.data.bankdata()) {
        expectFits(resourcesOf(lot.linked()), lot.id());
    }
}

TEST_F(SampleWorldTest, EveryHallLevelCanBeSavedUpFor) {
    // Stops at 9 because each round looks at the level above, up to 10.
    for (int level = 1; level < 10; ++level) {
        for (go::Building& building : *record().mutable_building()) {
            // The hall and the storage buildings rise together. At level 3, for example, stores of
            // level 3 must be able to hold the price of hall level 4.
            if (building.id() == Building::kHallId || typeOf(building).function() == go::STORAGE) {
                building.set_level(level);
            }
        }
        const City& city = buildCity();
        const Building* next = Building::create(level + 1, city.getHall()->getTypeID());
        // A missing price would fit into any store, so the next check means something only if
        // there is a price.
        EXPECT_GT(next->getStat(stat::UPGRADE_PRICE_GOLD), 0) << level;
        EXPECT_TRUE(city.canStoreUpgradePrice(*next)) << level;
    }
}

TEST_F(SampleWorldTest, BuildingsStandApartOnTheirTerrainAndInView) {
    // The terrain mask of each tile that is still free; a building takes its tiles out as it is
    // placed.
    std::map<std::pair<int, int>, int> freeTiles;
    for (const go::Tile& tile : world.data.citytypes(0).tiles()) {
        freeTiles[{tile.x(), tile.y()}] = tile.mask();
        // Limits on x - y and x + y cut a slanted rectangle out of the grid. Tile (60, 40) gives
        // 20 and 100 and lies inside; (40, 40) gives 0 for the difference and lies outside.
        ASSERT_TRUE(tile.x() - tile.y() >= 16 && tile.x() - tile.y() <= 192) << tile.ShortDebugString();
        ASSERT_TRUE(tile.x() + tile.y() >= 22 && tile.x() + tile.y() <= 223) << tile.ShortDebugString();
    }
    for (const go::Building& building : record().building()) {
        const go::BuildingType& type = typeOf(building);
        for (int x = building.x(); x < building.x() + type.width(); ++x) {
            for (int y = building.y(); y < building.y() + type.height(); ++y) {
                // exchange() reads the tile's mask and leaves 0, so a second building on the same
                // tile fails. A tile that the map lacks is created with 0 by operator[] and fails
                // as well. Otherwise the mask must share a bit with the terrain that the building
                // needs.
                ASSERT_TRUE(std::exchange(freeTiles[{x, y}], 0) & type.terrantype()) << building.ShortDebugString();
            }
        }
    }
}

TEST_F(SampleWorldTest, EveryUpgradableBuildingHasATimeAndAPriceOnEveryStep) {
    for (const go::BuildingType& type : world.data.buildingtypes()) {
        if (!type.upgradable()) {
            continue;
        }
        // A building that can be upgraded needs at least a second level to go to.
        ASSERT_GT(type.levelsteps_size(), 1) << type.id();
        for (const stat::LevelStep& step : type.levelsteps()) {
            bool timed = false;
            bool priced = false;
            for (const stat::StatValue& value : step.stats()) {
                timed |= value.statname() == stat::UPGRADE_TIME;
                // Goes by the name of the enum value, so a price in any one resource is enough.
                priced |= stat::StatName_Name(value.statname()).starts_with("UPGRADE_PRICE_");
            }
            EXPECT_TRUE(timed) << type.id() << " level " << step.level();
            EXPECT_TRUE(priced) << type.id() << " level " << step.level();
        }
    }
}

TEST_F(SampleWorldTest, TroopsResearchAndItemsFitTogether) {
    // Has to come before buildCity(), which passes the player's knowledge on to the client.
    sandbox::findById(*player.mutable_country()->mutable_knowledges(), kTemperedSteel)->set_level(2);
    buildCity();
    for (const auto& unit : world.data.unittypes()) {
        // A unit's stats are read from the technology it refers to, so a broken reference would
        // leave it without any.
        const auto* training = client.getCountry()->TechByID(unit.technologyid());
        ASSERT_TRUE(training) << unit.id();
        for (const auto name : {stat::HITPOINTS, stat::PRODUCTIVITY_UNIT_PRICE_GOLD, stat::UNIT_DELIVERY_TIME_SEC}) {
            EXPECT_GT(training->getStat(name), 0) << unit.id();
        }
        EXPECT_NE(locString(unit.titleid()), "");
    }
    const auto& modifiers = *client.getControllersFacade()->getModifierController();
    EXPECT_FLOAT_EQ(modifiers.getUnitStatWithModifier(kPikeman, 1, stat::DAMAGE, -1, -1), 11);
    EXPECT_FLOAT_EQ(modifiers.getUnitStatWithModifier(kPikeman, 1, stat::HITPOINTS, -1, -1), 60);
    // The same pikeman as above, now with a place in the defence: 60 hit points rise by 6 % to
    // 63.6.
    EXPECT_FLOAT_EQ(modifiers.getUnitStatWithModifier(kPikeman, 1, stat::HITPOINTS, 0, 1), 60 * 1.06f)
        << "behind the gate and one wall";

    client.getInventory()->initWithUser(player.user());
    for (const auto& [id, item] : client.getInventory()->getItems()) {
        EXPECT_NE(item->getName(), "") << id;
        EXPECT_NE(item->getDescription(), "") << id;
        const auto& itemTypes = StaticData::current().getItemTypeMap();
        // The command decides which parameters an item must have. Parameters that name a buff or
        // another item must lead to an existing type, and amounts must be above zero; other
        // commands are checked for name and description alone.
        switch (item->getCommandId()) {
        case go::ICI_USE_BUF:
            EXPECT_THAT(StaticData::current().getBufTypeMap(), Contains(Key(item->getIntByKey(go::ICK_BUF))));
            break;
        case go::ICI_SPEEDUP:
            EXPECT_GT(item->getIntByKey(go::ICK_TIME_SEC), 0) << id;
            break;
        case go::ICI_MANUFACTURE:
            EXPECT_GT(item->getIntByKey(go::ICK_REQUIRED_ITEMS_COUNT), 0) << id;
            EXPECT_THAT(itemTypes, Contains(Key(item->getIntByKey(go::ICK_OUTPUT_ITEM)))) << id;
            break;
        case go::ICI_OPEN:
            EXPECT_THAT(itemTypes, Contains(Key(item->getIntByKey(go::ICK_REQUIRED_ITEM)))) << id;
            EXPECT_THAT(itemTypes, Contains(Key(item->getIntByKey(go::ICK_OUTPUT_ITEM)))) << id;
            break;
        default:
            break;
        }
    }
}

TEST_F(SampleWorldTest, ASpeedUpsCornerLabelNamePriceAndTextSayTheTimeItSaves) {
    // One word a length of time, and ten gold a minute saved.
    const std::map<int, std::string> tierWords{{1, ""}, {5, "Great "}, {30, "Grand "}};
    std::map<int64_t, const go::ItemCommand*> commands;
    for (const auto& command : world.data.itemcommands()) {
        commands[command.id()] = &command;
    }
    int speedUps = 0;
    for (const auto& type : world.data.itemtypes()) {
        // operator[] adds a null pointer for an id that no command has, which the next test skips.
        const go::ItemCommand* command = commands[type.itemcommandid()];
        if (!command || command->commandid() != go::ICI_SPEEDUP) {
            continue;
        }
        for (const auto& param : command->params()) {
            if (param.key() == go::ICK_TIME_SEC) {
                // Parameters are stored as text, in seconds. "300" gives 5 minutes, so the label
                // must be "5m", the price 50 and the end of the title "'s Great Hourglass".
                const int minutes = std::stoi(param.value()) / 60;
                const std::string title = locString(type.titleid());
                EXPECT_EQ(locString(type.icontextid()), std::to_string(minutes) + "m")
                    << title << ": " << locString(type.descriptionid());
                EXPECT_EQ(type.saleprice().count(), 10 * minutes) << title;
                // Ends the test here with the title in the message, before at() below would throw.
                ASSERT_TRUE(tierWords.contains(minutes)) << title;
                EXPECT_TRUE(title.ends_with("'s " + tierWords.at(minutes) + "Hourglass")) << title << ", " << minutes;
                ++speedUps;
            }
        }
    }
    // Guards against a loop that matches too little: with no speed-ups found, none of the checks
    // above would have run.
    EXPECT_GE(speedUps, 9);
}

TEST_F(SampleWorldTest, TheHallShowsTheCampLimitThatTheArmyCentreCountsAgainst) {
    const int64_t hallType = buildCity().getHall()->getTypeID();
    int shown = 0;
    for (int level = 1; level <= 10; ++level) {
        const Building* hall = Building::create(level, hallType);
        for (const auto& step : StaticData::current().getBuildingTypes().at(hallType).levelsteps()) {
            for (const stat::StatValue& value : step.stats()) {
                // Finds the line by the text the player sees, not by its stat. The stat behind it
                // may be another one, so the next check compares its value with the camp limit
                // itself.
                if (step.level() == level && value.mask() == stat::SVM_VISIBLE &&
                    locString(value.locid()) == "Camps held") {
                    EXPECT_EQ(hall->getStat(value.statname()), hall->getStat(stat::CAMP_CAPTURE)) << level;
                    ++shown;
                }
            }
        }
    }
    // One match for each of the ten levels. Without this sum, levels that show no such line would
    // go unnoticed.
    EXPECT_EQ(shown, 10);
}

TEST_F(SampleWorldTest, AMistakeInALevelTableIsReportedWithItsLine) {
    const auto folder = std::filesystem::path(data().path()) / "world";
    // Works on a copy in the test's own folder, so the broken file never reaches the default
    // world.
    std::filesystem::copy(sandbox::World::defaultFolder(), folder, std::filesystem::copy_options::recursive);
    for (const char* mistake : {"CAPACITI 1", "CAPACITY 1 2x", "CAPACITY", "CAPACITY@ 1", "building 5"}) {
        std::ofstream(folder / "more.levels") << "building 1702\n" << mistake << '\n';
        // The world is built inside the lambda so that the matcher can catch what its constructor
        // throws.
        EXPECT_THAT([&] { sandbox::World{folder}; },
                    testing::ThrowsMessage<std::runtime_error>(testing::HasSubstr("more.levels:2: expected")))
            << mistake;
    }
}

TEST_F(SampleWorldTest, ARecruitmentThatCountsFromItsOpeningAsksForTroopsThatTheLessonsDoNotTrainBeforeIt) {
    // The lessons train their troops before any quest of the line opens: a quest that counted those from its opening
    // would stand at nought right after the player trained dozens.
    std::set<int64_t> trained;
    // Gathers the unit types that the hiring lessons train, to hold against the quests below.
    for (const pb::tutorial::TutorialDescription& lesson : world.data.tutorials()) {
        if (lesson.type() == pb::tutorial::UNIT_HIRE) {
            trained.insert(lesson.spec());
        }
    }
    // With an empty set the check below would hold for any quest, so a troop known to be in the
    // lessons must be there.
    ASSERT_THAT(trained, Contains(kPikeman));
    int recruitments = 0;
    for (const pb::quest::QuestDescription& quest : world.data.questdescriptions()) {
        for (const pb::quest::QuestObjectiveDescription& objective : quest.objectives()) {
            // An objective carries its details as serialised bytes. Its type is checked before
            // they are parsed, since the bytes don't tell which message they hold, and quests that
            // don't count from their opening are passed over.
            pb::quest::QOT_HireUnits task;
            if (objective.objectivetype() == pb::quest::OBJECTIVE_TASK_HIRE_UNITS &&
                task.ParseFromString(objective.data()) && task.countertype() == cm::COUNTER_RELATIVE) {
                ++recruitments;
                EXPECT_THAT(trained, testing::Not(Contains(task.unittypeid())))
                    << "the quest " << quest.id() << " counts from its opening troops that the lessons train";
            }
        }
    }
    // At least one such quest must exist, or the rule would not have been tested.
    EXPECT_GT(recruitments, 0);
}

}  // namespace
