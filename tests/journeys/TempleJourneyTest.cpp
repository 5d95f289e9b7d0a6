/*
 * Plays the temple, where wounded troops wait in packs, against a sandbox server. The fixture
 * writes a known list of packs into the realm, openTemple() brings up the window, and
 * pushWounded() replaces the list while it is open. The window has two tables that work together:
 * one row for each troop type, and the packs of the selected type with their prices. Tests read
 * both through small helpers and compare them with the requests for healing or giving up. A last
 * set repeats the layout check on several screen shapes.
 */
#include <limits>

#include <gmock/gmock.h>

#include "engine/control/TableView.h"
#include "engine/render/NineSlice.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Director.h"
#include "engine/text/Label.h"
#include "engine/text/Text.h"
#include "logic/model/Client.h"
#include "logic/model/army/Unit.h"
#include "logic/model/city/Building.h"
#include "logic/model/city/City.h"
#include "logic/platform/Settings.h"
#include "screens/city/CityView.h"
#include "screens/city/building/CityBuildingView.h"
#include "screens/temple/TempleTableCells.h"
#include "screens/temple/TempleWindow.h"
#include "support/BuildingTaps.h"
#include "support/JourneyTest.h"
#include "support/Shape.h"
#include "ui/window/button/IconButton.h"
#include "ui/window/button/LabelButton.h"

namespace {

constexpr int kTemple = 60;
constexpr int64_t kPikemen = 4993;
constexpr int64_t kCrossbowmen = 5008;
constexpr int64_t kKnights = 5007;

// The time is an absolute moment in milliseconds, which is why tests add hours to kStartTimeMs.
// The fixture passes 0 and leaves the time to the server.
pb::hospital::HospitalUnit pack(int64_t unitTypeId, int count, int64_t availableUntil) {
    pb::hospital::HospitalUnit wounded;
    wounded.mutable_unit()->set_unittypeid(unitTypeId);
    wounded.mutable_unit()->set_count(count);
    wounded.set_available_until(availableUntil);
    return wounded;
}

class TempleJourney : public JourneyTest {
protected:
    TempleJourney() {
        Settings::sharedInstance()->setNewsLastShowMs(kStartTimeMs);
        server().with([](sandbox::Realm& realm) {
            realm.city().clear_walkers();
            // Two packs of one troop and one each of two others, which get the temple's time when first met.
            proto::UpdateHospitalInfo_ntfc_task& wounded =
                realm.record<proto::UpdateHospitalInfo_ntfc_task>("hospital");
            // Whatever the record held before goes, so the rows and sums in the tests follow from
            // the four packs below alone: 3 + 3 pikemen, 4 crossbowmen and 2 knights.
            wounded.clear_units();
            for (const auto& [unitTypeId, count] :
                 {std::pair{kPikemen, 3}, {kPikemen, 3}, {kCrossbowmen, 4}, {kKnights, 2}}) {
                *wounded.add_units() = pack(unitTypeId, count, 0);
            }
        });
    }

    static City& city() { return *Client::sharedInstance()->getCurCity(); }

    void openTemple() {
        CityBuildingView& view = *city().getBuildingByID(kTemple)->getBuildingView();
        // Brings the building into view before the tap, which is aimed at a point on the screen.
        CityView::current()->getZoomedLayer()->fastLookTo(view.position());
        driver_.advance(0.5f);
        shot("city-temple");
        driver_.tap(building_taps::roofOf(view));
        driver_.advance(0.4f);
        press("BuildingContextMenu/Enter");
        driver_.wait("TempleWindow");
    }

    TempleWindow& window() { return driver_.wait<TempleWindow>("TempleWindow"); }

    // Reads the types in the order of the rows. The loop ends at the first index without a cell,
    // where the cast of a null pointer gives null again.
    std::vector<int64_t> aggregatorTypes() {
        std::vector<int64_t> types;
        engine::TableView& table = *window().getAggregatorTable()->getTableView();
        for (size_t index = 0; auto* cell = dynamic_cast<TempleAggregatorTableCell*>(table.cellAtIndex(index));
             ++index) {
            types.push_back(cell->getData()->unitTypeId);
        }
        return types;
    }

    // Fetches the row afresh at each call. A new list may rebuild the table, so call this again
    // after a push and do not keep the reference.
    TempleAdvancedTableCell& packRow(size_t index) {
        auto* row =
            dynamic_cast<TempleAdvancedTableCell*>(window().getAdvancedTable()->getTableView()->cellAtIndex(index));
        if (!row) {
            throw std::runtime_error("no pack row " + std::to_string(index));
        }
        return *row;
    }

    // Counts the packs of the selected type only, not all the wounded: 2 for the pikemen of the
    // fixture, although four packs lie in the temple.
    size_t packRowCount() {
        size_t count = 0;
        while (window().getAdvancedTable()->getTableView()->cellAtIndex(count)) {
            ++count;
        }
        return count;
    }

    // The pushed list takes the place of the old one and is not added to it. One pack of knights
    // leaves knights alone in the window, and an empty vector empties the temple.
    void pushWounded(std::vector<pb::hospital::HospitalUnit> packs) {
        proto::UpdateHospitalInfo_ntfc_task task;
        for (auto& each : packs) {
            *task.add_units() = std::move(each);
        }
        server().push(proto::UpdateHospitalInfo_ntfc, task);
        settle();
        driver_.advance(0.2f);
    }

    void press(const std::string& name) {
        driver_.tap(name);
        settle();
        driver_.advance(0.2f);
    }
    void press(engine::Node& node) {
        driver_.tap(node);
        settle();
        driver_.advance(0.2f);
    }
};

TEST_F(TempleJourney, HealsEveryPackOfTheSelectedTypeAtThePriceShown) {
    // The reply changes nothing here: the list waits for the next push.
    server().on([](sandbox::Realm&, const proto::HealUnits_in&, proto::HealUnits_out&) {});
    enterCity();
    openTemple();
    shot("temple");
    // The server listed crossbowmen before knights, but the rows come in the order of the type
    // ids: 4993, 5007, 5008.
    EXPECT_THAT(aggregatorTypes(), testing::ElementsAre(kPikemen, kKnights, kCrossbowmen));
    ASSERT_EQ(packRowCount(), 2u);
    // Two packs of 3 at 2.5 gold: each is rounded up by itself.
    EXPECT_TRUE(driver_.shows("advancedHealthLayer/16"));
    // 3 * 2.5 = 7.5 becomes 8, and two packs make 16. Rounding only the sum would give 15, which
    // would differ from what the rows add up to.
    EXPECT_EQ(packRow(0).getData()->healPriceText, "8");

    press("advancedHealthLayer/healthUnitButton");
    const auto healed = server().received<proto::HealUnits_in>();
    ASSERT_EQ(healed.size(), 1u);
    EXPECT_EQ(healed[0].reqnum(), 0);
    // The two packs of pikemen stay two entries of 3 in the request and are not merged into one of
    // 6.
    ASSERT_EQ(healed[0].units_size(), 2);
    EXPECT_EQ(healed[0].units(0).unit().unittypeid(), kPikemen);
    EXPECT_EQ(healed[0].units(0).unit().count(), 3);
    EXPECT_EQ(healed[0].expected_price(), 16);
    // The reply was made to do nothing, so both rows must still stand: the window waits for the
    // server's list and takes no pack out by itself.
    EXPECT_EQ(packRowCount(), 2u);

    pushWounded({pack(kKnights, 2, kStartTimeMs + 3'600'000)});
    EXPECT_THAT(aggregatorTypes(), testing::ElementsAre(kKnights));
    EXPECT_EQ(packRowCount(), 1u);
}

TEST_F(TempleJourney, HealingAllGoesIntoTheReserveForGold) {
    enterCity();
    openTemple();
    // Read before the healing, since only the difference is known: both packs of 3 join whatever
    // the sample reserve already holds.
    const int before = city().UnitByID(kPikemen)->getCount();
    press("advancedHealthLayer/healthUnitButton");
    driver_.advance(0.5f);
    EXPECT_EQ(city().UnitByID(kPikemen)->getCount(), before + 6);
    EXPECT_THAT(aggregatorTypes(), testing::ElementsAre(kKnights, kCrossbowmen));
}

TEST_F(TempleJourney, GivesUpAPackOnlyWhenThePlayerConfirms) {
    enterCity();
    openTemple();
    press(*packRow(0).getDeleteButton());
    shot("temple-give-up");
    press("AlertBox/No");
    // Opening the question sends nothing, and neither does No. Only the Yes further down may
    // produce a request, which is why exactly one is expected there.
    EXPECT_TRUE(server().received<proto::RefuseHealUnits_in>().empty());

    press(*packRow(0).getDeleteButton());
    press("AlertBox/Yes");
    const auto refused = server().received<proto::RefuseHealUnits_in>();
    ASSERT_EQ(refused.size(), 1u);
    ASSERT_EQ(refused[0].units_size(), 1);
    EXPECT_EQ(refused[0].units(0).unit().unittypeid(), kPikemen);
    EXPECT_EQ(refused[0].units(0).unit().count(), 3);
    driver_.advance(0.5f);
    EXPECT_EQ(packRowCount(), 1u);
}

TEST_F(TempleJourney, AConfirmationAfterANewListGivesUpNothing) {
    enterCity();
    openTemple();
    press(*packRow(0).getDeleteButton());
    // The packs come again, under new ids, while the question is open.
    pushWounded({pack(kPikemen, 3, kStartTimeMs + 3'600'000)});
    // This Yes answers a question about a pack of the old list. The new one has the same type and
    // count, so only its id tells them apart, and it must not be given up in the other's place.
    press("AlertBox/Yes");
    EXPECT_TRUE(server().received<proto::RefuseHealUnits_in>().empty());
    EXPECT_EQ(packRowCount(), 1u);
}

TEST_F(TempleJourney, APackRowsPriceAndButtonsStandApartInsideItsCard) {
    enterCity();
    openTemple();
    // A big pack gives the longest price that a row shows.
    pushWounded({pack(kPikemen, 4000, kStartTimeMs + 3'600'000)});
    shot("temple-big-pack");
    TempleAdvancedTableCell& row = packRow(0);
    // 4000 * 2.5 = 10000, with a space between the thousands.
    ASSERT_EQ(row.getData()->healPriceText, "10 000");
    const engine::NineSlice* card = nullptr;
    const engine::Node* priceLabel = nullptr;
    for (const auto& child : row.children()) {
        // Keeps the first NineSlice among the row's children as the card, so that later ones, such
        // as a button's background, do not replace it.
        card = card ? card : dynamic_cast<const engine::NineSlice*>(child.get());
        priceLabel = child->name() == "healPriceLabel" ? child.get() : priceLabel;
    }
    ASSERT_NE(card, nullptr);
    ASSERT_NE(priceLabel, nullptr);
    // The card's edge is drawn a few of its points inside its box: a button on it stands over the edge. The window
    // may be shrunk to stand clear of the counters and the bar, and the card's points with it.
    const engine::Rect inside = card->worldBoundingBox();
    // Turns the card's points into screen units. A card 200 points wide that measures 180 on the
    // screen gives 0.9, and the edge of 8 points becomes 7.2.
    const float scale = inside.size.width / card->contentSize().width;
    const float edge = 8 * scale;
    const engine::Rect remove = row.getDeleteButton()->worldBoundingBox();
    const engine::Rect heal = row.getHealButton()->worldBoundingBox();
    const engine::Rect price = priceLabel->worldBoundingBox();
    EXPECT_LE(remove.maxX(), inside.maxX() - edge);
    EXPECT_GE(remove.minY(), inside.minY() + edge);
    EXPECT_LE(remove.maxY(), inside.maxY() - edge);
    // A shrunk window's points are no longer whole pixels: a gap of exactly four points may come out a hair short.
    const float rounding = 0.01f;
    // From left to right stand the price, the heal button and the give-up button, with at least
    // four points between neighbours. The gap is scaled like the card, or a shrunk window would
    // fail with a correct layout.
    EXPECT_LE(heal.maxX(), remove.minX() - 4 * scale + rounding) << "the heal button runs into the give-up button";
    EXPECT_LE(price.maxX(), heal.minX() - 4 * scale + rounding) << "the price runs into the heal button";
}

TEST_F(TempleJourney, APriceBeyondTheTypeStaysThePriceOfMost) {
    // A price per pikeman at the end of the type, as the static data may hold it: no pack's price fits.
    server().with([](sandbox::Realm& realm) {
        // Every level of every entry that has this stat is changed, so it does not matter which
        // level the sample temple has reached. The divider of 1 keeps the value whole.
        for (go::KnowledgeType& knowledge : *realm.world().data.mutable_knowledges()) {
            for (auto& step : *knowledge.mutable_levelsteps()) {
                for (auto& stat : *step.mutable_stats()) {
                    if (stat.statname() == pb::statvalue::HOSPITAL_HEAL_PRICE_PER_UNIT) {
                        stat.set_value(std::numeric_limits<int64_t>::max());
                        stat.set_valuedivider(1);
                    }
                }
            }
        }
    });
    enterCity();
    openTemple();
    // The largest int64_t, grouped by spaces. Three times that price would overflow, so a row must
    // stop at this number instead of wrapping round to a negative one.
    const std::string most = "9 223 372 036 854 775 807";
    ASSERT_EQ(packRowCount(), 2u);
    EXPECT_EQ(packRow(0).getData()->healPriceText, most);
    EXPECT_EQ(packRow(1).getData()->healPriceText, most);
    auto* total = dynamic_cast<engine::Label*>(driver_.find("advancedHealthLayer/healthUnitPriceLabel"));
    ASSERT_NE(total, nullptr);
    EXPECT_EQ(total->text(), most) << "the sum of two saturates too";
}

TEST_F(TempleJourney, WoundedBeyondAnIntReadAsTheMostThatAnIntHolds) {
    enterCity();
    openTemple();
    constexpr int kMost = std::numeric_limits<int>::max();
    // Two packs of 2147483647 add up to more than an int can hold. The total must stay at that
    // number, just as each row's own count does.
    pushWounded({pack(kPikemen, kMost, kStartTimeMs + 3'600'000), pack(kPikemen, kMost, kStartTimeMs + 7'200'000)});
    ASSERT_EQ(aggregatorTypes(), std::vector<int64_t>{kPikemen});
    auto* count = dynamic_cast<engine::Label*>(driver_.find("TempleWindow/deadUnitCountLabel"));
    ASSERT_NE(count, nullptr);
    EXPECT_EQ(count->text(), std::to_string(kMost));
    EXPECT_EQ(packRow(0).getData()->countText, std::to_string(kMost));
}

TEST_F(TempleJourney, AnEmptyTempleSaysSo) {
    enterCity();
    openTemple();
    pushWounded({});
    EXPECT_TRUE(aggregatorTypes().empty());
    EXPECT_TRUE(driver_.shows("Nobody waits for healing"));
    EXPECT_FALSE(driver_.shows("healthUnitButton"));
    shot("temple-empty");
    press("textureWindow/closeButton");
    EXPECT_TRUE(cityTakesTouches());
}

TEST_F(TempleJourney, UniqueTypesComeFirstAndEachListSelectsTheFirstTypeAgain) {
    server().with([](sandbox::Realm& realm) {
        // Crossbowmen have the highest id of the three and would come last, so their place at the
        // top can only come from the unique type.
        sandbox::findById(*realm.world().data.mutable_unittypes(), kCrossbowmen)->set_unittype(pb::unit::UT_UNIQUE);
    });
    enterCity();
    openTemple();
    ASSERT_THAT(aggregatorTypes(), testing::ElementsAre(kCrossbowmen, kPikemen, kKnights));
    EXPECT_EQ(packRowCount(), 1u);

    auto* second = window().getAggregatorTable()->getTableView()->cellAtIndex(1);
    ASSERT_NE(second, nullptr);
    // Selects the pikemen in the second row. The list pushed at the end then has to move the
    // selection back to the first row, which could not be seen if the first were still selected.
    press(*second);
    EXPECT_EQ(packRowCount(), 2u);
    EXPECT_TRUE(driver_.shows("advancedDescriptionLayer/Pikeman"));

    // The countdowns run without a reload.
    const std::string before = packRow(0).getData()->timeText;
    driver_.advance(60);
    EXPECT_NE(packRow(0).getData()->timeText, before);
    EXPECT_TRUE(driver_.shows("advancedTableLayer/" + packRow(0).getData()->timeText));

    pushWounded({pack(kPikemen, 3, kStartTimeMs + 3'600'000), pack(kCrossbowmen, 1, kStartTimeMs + 3'600'000)});
    EXPECT_THAT(aggregatorTypes(), testing::ElementsAre(kCrossbowmen, kPikemen));
    EXPECT_TRUE(driver_.shows("advancedDescriptionLayer/Crossbowman"));
}

/// The temple at every shape of screen, from the small tablet to the wide phone.
class TempleShapes : public TempleJourney, public testing::WithParamInterface<Shape> {
protected:
    // The base class has already set up the realm by now, but the city is not entered yet, so the
    // screens are laid out for this frame size from the start.
    TempleShapes() { engine::Director::instance().setFrameSize({GetParam().width, GetParam().height}); }

    /// What a node shows: its pictures and texts, with the ribbon and the button that stand out of its frame.
    static engine::Rect drawnBox(const engine::Node& node) {
        const bool drawn = dynamic_cast<const engine::Sprite*>(&node) ||
                           dynamic_cast<const engine::NineSlice*>(&node) || dynamic_cast<const engine::Text*>(&node);
        engine::Rect box = drawn ? node.worldBoundingBox() : engine::Rect{};
        for (const engine::Node* child : node.children()) {
            // Hidden children add nothing, nor do those without an area. An empty rectangle starts
            // at 0,0, and uniting with it would stretch the box to the corner of the screen.
            if (const engine::Rect inner = child->isVisible() ? drawnBox(*child) : engine::Rect{};
                inner.size.width > 0 && inner.size.height > 0) {
                box = box.size.width > 0 && box.size.height > 0 ? box.united(inner) : inner;
            }
        }
        return box;
    }
};

TEST_P(TempleShapes, TheWindowLeavesTheCountersInSight) {
    enterCity();
    openTemple();
    settle();
    driver_.advance(0.5f);
    // The name holds the width alone, so each shape in the list needs a width of its own to keep
    // its picture apart.
    shot("temple-" + std::to_string(static_cast<int>(GetParam().width)));
    const engine::Node* frame = driver_.find("TempleWindow");
    ASSERT_NE(frame, nullptr) << driver_.dump();
    // Uses what is drawn and not the node's own box, which may span more than the picture and
    // would then seem to lie over the counters.
    const engine::Rect window = drawnBox(*frame);

    const engine::Size screen = engine::Director::instance().windowSize();
    EXPECT_TRUE(window.minX() >= 0 && window.maxX() <= screen.width && window.minY() >= 0 &&
                window.maxY() <= screen.height)
        << "the window whole on the screen";
    for (const char* name :
         {"resourceBarGold", "resourceBarWood", "resourceBarOre", "resourceBarDiamond", "shieldBar"}) {
        const engine::Node* counter = driver_.find(name);
        ASSERT_NE(counter, nullptr) << name;
        EXPECT_FALSE(window.intersects(counter->worldBoundingBox())) << name << " under the window";
    }
    // What the window shows keeps the size that its rows are made for.
    EXPECT_TRUE(driver_.shows("advancedHealthLayer/healthUnitButton"));
}

INSTANTIATE_TEST_SUITE_P(Shapes, TempleShapes,
                         testing::Values(Shape{1024, 768}, Shape{1280, 720}, Shape{1680, 720}, Shape{1920, 864},
                                         Shape{2000, 900}),
                         shapeName);

}  // namespace
