/*
 * Fills a cave summary from static data written as text and checks which prizes it lists, in what
 * order and how tall its box grows. Rooms refer to drops by id, so the drops go into the static
 * data first, then a cave naming them is handed to the view. A separate test covers the reading of
 * prize colours.
 */
#include <gmock/gmock.h>

#include "engine/text/Label.h"
#include "logic/rules/StaticData.h"
#include "screens/cave/CaveSummary.h"
#include "support/Messages.h"
#include "support/ViewTest.h"
#include "ui/layout/LayoutHelper.h"

namespace {

/// Three rooms: the common resources, two essences out of order with one of them twice, and a prize that never drops.
constexpr const char* kCave = R"(
    caveDrops { id: 1 items { resource: GOLD countMin: 10 } items { resource: DIAMOND countMin: 1 } }
    caveDrops { id: 2 items { resource: water_ess countMin: 1 } items { resource: fire_ess countMin: 2 }
                      items { resource: air_ess countMin: 0 countMax: 5 } }
    caveDrops { id: 3 items { resource: fire_ess countMin: 1 } })";

// Numbers the rooms from 1 in the order of the drops given. The ids are not checked here, so a
// room may name a drop that kCave lacks.
go::CaveType caveWith(std::initializer_list<int64_t> drops) {
    go::CaveType cave;
    cave.set_id(9201);
    cave.set_titleid(900030004);
    cave.set_descriptionid(900030011);
    int64_t room = 1;
    for (const int64_t drop : drops) {
        go::CaveRoom& entry = *cave.add_rooms();
        entry.set_id(room++);
        entry.set_cavedropid(drop);
    }
    return cave;
}

class CaveSummaryTest : public ViewTest {
protected:
    CaveSummaryTest() { StaticData::current().add(message<go::VersionData>(kCave), false); }

    // Collects names in child order, which is the order the tests compare. Children without a
    // nameLabel are passed over.
    static std::vector<std::string> names(CaveSummary& summary) {
        std::vector<std::string> shown;
        for (const auto& child : summary.prizesLayer()->children()) {
            if (auto* name = findNamed<engine::Label>(*child, "nameLabel")) {
                shown.push_back(name->text());
            }
        }
        return shown;
    }
    static float scale() { return GraphicUtils::LayoutHelper::sharedInstance()->getScaleFactor(); }
};

}  // namespace

TEST_F(CaveSummaryTest, ListsTheRareResourcesOfItsRoomsOnceEachInTheirOrder) {
    CaveSummary* summary = show(CaveSummary::Load());
    ASSERT_NE(summary, nullptr);
    EXPECT_FALSE(summary->getisFilled());
    // Fire stands in drops 2 and 3 yet gives one entry, gold and diamonds give none, and 404 is
    // not in kCave and must do no harm.
    summary->setCave(caveWith({1, 2, 3, 404}));
    EXPECT_TRUE(summary->getisFilled());
    // Fire (7) before water (8), whatever the rooms' order; air never drops.
    EXPECT_THAT(names(*summary), testing::ElementsAre("Essence of fire", "Essence of water"));
    const auto& entries = summary->prizesLayer()->children();
    // An ASSERT, because the lines below index both entries.
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[1]->position().y, entries[0]->contentSize().height) << "entries stack upwards";
    EXPECT_FLOAT_EQ(summary->prizes()->contentSize().height, 2 * entries[0]->contentSize().height + 4 * scale());
    step();
    shot("cave_summary");
}

TEST_F(CaveSummaryTest, ACaveOfCommonResourcesShowsAnEmptyBox) {
    CaveSummary* summary = show(CaveSummary::Load());
    summary->setCave(caveWith({1}));
    EXPECT_TRUE(summary->prizesLayer()->children().empty());
    // With no entry, what remains of the box is the same scaled margin of 4 that the full box has
    // on top of its entries.
    EXPECT_FLOAT_EQ(summary->prizes()->contentSize().height, 4 * scale());
}

TEST(CavePrizeColour, ReadsHexadecimalAndGivesBlackForAnythingElse) {
    // Two digits a channel: ff is 255, 80 is 128 and 00 is 0.
    EXPECT_EQ(CavePrizeLayer::colorFromUInt("ff8000"), (engine::Color{255, 128, 0}));
    EXPECT_EQ(CavePrizeLayer::colorFromUInt("0000FF"), (engine::Color{0, 0, 255}));
    // A leading space or a minus sign is accepted by the standard number parsers, so these two
    // must be turned away explicitly.
    for (const char* bad : {"", "zz", " 12", "-1"}) {
        EXPECT_EQ(CavePrizeLayer::colorFromUInt(bad), (engine::Color{0, 0, 0})) << bad;
    }
}
