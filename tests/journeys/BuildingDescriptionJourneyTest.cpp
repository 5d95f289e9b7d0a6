/*
 * Opens the description window of a building type at a given level and compares its rows, as plain
 * text, with the building data. Most of the types are described as the sample world has them,
 * while the last test first rewrites some of their level steps in the realm. It does so before it
 * enters the city, so that the client starts with the changed data.
 */
#include "engine/text/Label.h"
#include "logic/model/city/Building.h"
#include "logic/model/window/WindowManagerOld.h"
#include "sandbox/World.h"
#include "screens/building/description/BuildingDescriptionView.h"
#include "support/JourneyTest.h"
#include "ui/widget/description/StatInfo.h"

namespace {

using Rows = std::vector<std::string>;

constexpr int64_t kHall = 1702;
constexpr int64_t kGoldMine = 2786;
constexpr int64_t kLantern = 3102;
constexpr int64_t kBallista = 22886;

class BuildingDescriptionJourney : public JourneyTest {
protected:
    void open(int64_t typeId, int level, bool showBonuses = false) {
        // The building is made on the spot from its type and level, so none has to stand in the
        // city.
        BuildingDescriptionView::Load()->setBuilding(Building::create(level, typeId), showBonuses);
        driver_.advance(0.2f);
        shot("description-" + std::to_string(typeId) + "-" + std::to_string(level));
    }

    // Joins the three labels of each row in the order of the children, so "Yield per 1h:" and
    // "3600" become one string, with any bonus at its end.
    Rows rows() {
        Rows texts;
        for (engine::Node* child : driver_.wait("statsContainer").children()) {
            // A cast to a reference throws on a child of another type, so the container must hold
            // nothing but StatInfo rows.
            const auto& row = dynamic_cast<StatInfo&>(*child);
            texts.push_back(row.getLabelName()->text() + row.getLabelValue()->text() + row.getLabelMod()->text());
        }
        return texts;
    }
};

TEST_F(BuildingDescriptionJourney, DescribesATypeAtALevelAndCloses) {
    enterCity();
    open(kGoldMine, 1);
    EXPECT_TRUE(driver_.shows("Gold Mine"));
    EXPECT_TRUE(driver_.shows("flagLayer/1"));
    EXPECT_EQ(rows(), (Rows{"Yield per 1h:3600", "Holds:600"}));
    driver_.tap("closeButton");

    // At level 0 the window has neither a flag nor a heading for stats.
    open(kLantern, 0);
    EXPECT_FALSE(driver_.shows("flagLayer"));
    EXPECT_FALSE(driver_.shows("statsHead"));
    driver_.back();

    // These are opened just to see that they open and go away again, the negative type id
    // included. A window left behind by any of them fails the check after the loop.
    for (const auto& [typeId, level] : {std::pair{kHall, 10}, {kBallista, 1}, {int64_t{-5}, 1}}) {
        open(typeId, level);
        driver_.back();
    }
    driver_.advance(0.1f);
    EXPECT_FALSE(WindowManagerOld::current().hasOpenWindow());
}

TEST_F(BuildingDescriptionJourney, OpensOverTheShop) {
    enterCity();
    driver_.tap("buildingButton");
    driver_.tap(driver_.wait("ShopItem/infoButton"));
    shot("shop-description");
    EXPECT_TRUE(driver_.shows("BuildingDescriptionView/flagLayer/1"));
    driver_.tap("closeButton");
    // This check and the next tell which window the tap closed: the description goes and the shop
    // under it stays.
    EXPECT_FALSE(driver_.shows("BuildingDescriptionView"));
    EXPECT_TRUE(driver_.shows("ShopWindow"));
}

TEST_F(BuildingDescriptionJourney, ListsModifiersBeforeStatsAndBonusesOnlyWhenAsked) {
    server().with([](sandbox::Realm& realm) {
        auto& types = *realm.world().data.mutable_buildingtypes();
        // The steps are indexed by level from 0, so index 1 is the level that the test opens.
        auto& step = *sandbox::findById(types, kGoldMine)->mutable_levelsteps(1);
        const auto fill = [](pb::statvalue::StatValue& stat, pb::statvalue::StatName name, cm::ValueType type,
                             int64_t value, int divider, int64_t textId) {
            stat.set_statname(name);
            stat.set_valuetype(type);
            stat.set_value(value);
            stat.set_valuedivider(divider);
            stat.set_locid(textId);
            stat.set_mask(pb::statvalue::SVM_VISIBLE);
        };
        const auto addModifier = [](pb::statvalue::LevelStep& to) -> pb::statvalue::ModValue& {
            pb::statvalue::ModValue& modifier = *to.add_mods();
            // The new entry is already in the list when its size is read, so the first modifier of
            // an empty list gets id 1.
            modifier.set_id(to.mods_size());
            return modifier;
        };
        // Two hours, in minutes.
        fill(*step.add_stats(), pb::statvalue::MAX_UNIT_CREATION_TIME, cm::BASE, 120, 60, 900000210);
        // The value is divided before it is shown: 50 by 10 gives 5, and RELATIVE adds the percent
        // sign. The next modifier has divider 0 and shows its 7 undivided.
        fill(*addModifier(step).mutable_value(), pb::statvalue::HITPOINTS, cm::RELATIVE, 50, 10, 900000211);
        fill(*addModifier(step).mutable_value(), pb::statvalue::DAMAGE, cm::BASE, 7, 0, 1);

        // The boost belongs to another building, and its filter points at the gold mine. It
        // therefore appears on the mine's own row, and only when bonuses are asked for.
        pb::statvalue::ModValue& boost = addModifier(*sandbox::findById(types, kHall)->mutable_levelsteps(3));
        fill(*boost.mutable_value(), pb::statvalue::PRODUCTIVITY, cm::BASE, 1200, 1, 0);
        boost.add_filrer()->set_whereid(kGoldMine);
    });
    enterCity();
    open(kGoldMine, 1);
    EXPECT_EQ(rows(), (Rows{"Health:5%", "none name:7", "Yield per 1h:3600", "Holds:600", "Longest training:02h 00m"}));
    driver_.back();
    open(kGoldMine, 1, true);
    // Row 2 comes right after the two modifiers. The boost of 1200 is added to its text, with a
    // space between the thousands.
    EXPECT_EQ(rows().at(2), "Yield per 1h:3600+1 200");
}

}  // namespace
