/*
 * Shows a single knowledge cell, or a whole knowledge view, and checks prices, restriction,
 * countdown and row order through the nodes that the test driver finds by name. The cell tests
 * start from showCell(); the last test builds its own view and feeds it cells directly. Several
 * checks run a setter twice, because a cell is refilled in place and must not pile up icons,
 * pictures or tables.
 */
#include <gmock/gmock.h>

#include "engine/control/Button.h"
#include "engine/text/Label.h"
#include "logic/content/ShaderCollection.h"
#include "screens/knowledge/KnoweledgeTableCell.h"
#include "screens/knowledge/KnoweledgeView.h"
#include "support/ViewTest.h"
#include "ui/layout/LayoutHelper.h"

namespace {

constexpr engine::Color kRed{255, 0, 0};
// Expected after the grey is lifted when the saturation program exists; without that program the
// picture returns to plain white.
constexpr engine::Color kNeutral{127, 127, 255};
constexpr engine::Color kWhite{255, 255, 255};

class Knowledge : public ViewTest {
protected:
    KnoweledgeTableCell* showCell() {
        KnoweledgeTableCell* cell = show(KnoweledgeTableCell::Load());
        cell->setPosition({40, 200});
        return cell;
    }
};

TEST_F(Knowledge, ARefilledPriceHasOneIconAndLosesItsRedWhenAffordable) {
    KnoweledgeTableCell* cell = showCell();
    cell->addPrice(cm::GOLD, 1500, true, 1);
    auto& label = driver_.wait<engine::Label>("priceLabel1");
    EXPECT_EQ(label.text(), "1 500");
    EXPECT_EQ(label.color(), kRed);
    EXPECT_TRUE(cell->getPriceShortage());

    // The flag is lowered before the refill, so the last check shows that an affordable price does
    // not raise it again.
    cell->setPriceShortage(false);
    cell->addPrice(cm::GOLD, 1500, false, 1);
    EXPECT_NE(label.color(), kRed);
    EXPECT_EQ(driver_.wait("pricePic1").children().size(), 1u);
    EXPECT_FALSE(cell->getPriceShortage());

    // Slot 3 is the first slot again; nothing is shown for 0, but the shortage counts.
    cell->addPrice(cm::ORE, 0, true, 3);
    EXPECT_EQ(label.text(), "1 500");
    EXPECT_TRUE(cell->getPriceShortage());
}

TEST_F(Knowledge, RestrictingKeepsTheFirstTextAndLiftingItUndoesTheGrey) {
    KnoweledgeTableCell* cell = showCell();
    cell->setPicture("tech_steel.png");
    cell->setPicture("tech_armour.png");
    engine::Node& pictures = driver_.wait("pictureLayer");
    // Two setPicture calls leave one sprite: the second picture replaces the first.
    ASSERT_EQ(pictures.children().size(), 1u);
    auto* picture = dynamic_cast<engine::Sprite*>(pictures.children()[0].get());
    ASSERT_NE(picture, nullptr);

    cell->setRestrict(true, "Upgrade the Academy");
    cell->setRestrict(true, "Another reason");
    EXPECT_EQ(driver_.wait<engine::Label>("labelRestrict").text(), "Upgrade the Academy");
    EXPECT_FALSE(cell->getLearnButton()->isVisible());

    cell->setRestrict(false, "");
    EXPECT_TRUE(cell->getLearnButton()->isVisible());
    const bool saturated = ShaderCollection::current().getProgramm(ShaderCollection::SATURATION) != nullptr;
    EXPECT_EQ(picture->color(), saturated ? kNeutral : kWhite);
}

TEST_F(Knowledge, TheCountdownStopsBelowZeroAndKeepsItsLastText) {
    KnoweledgeTableCell* cell = showCell();
    cell->setCostLayerEnabled(2.5f);
    EXPECT_FALSE(cell->getCostLayer()->isVisible());
    driver_.advance(1);
    auto& time = driver_.wait<engine::Label>("labelUpTime");
    EXPECT_FALSE(time.text().empty());
    // 1 + 3 seconds is past the 2.5 of the countdown, so the text read next is the final one and a
    // further second must not alter it.
    driver_.advance(3);
    const std::string last = time.text();
    driver_.advance(1);
    EXPECT_EQ(time.text(), last);
    cell->setCostLayer();
    EXPECT_TRUE(cell->getCostLayer()->isVisible());
}

TEST_F(Knowledge, RowsStandBySorterFromTheTopAndTheTableIsMadeOnce) {
    auto* view = show(loadLayout<KnoweledgeView>("KnoweledgeView"));
    // There are no cells yet, so no table is made.
    view->updateTable();
    EXPECT_EQ(view->getTableView(), nullptr);
    for (const auto& [id, sorter] : std::vector<std::pair<int64_t, double>>{{3, 3}, {1, 1}, {2, 2}, {4, 2}}) {
        KnoweledgeTableCell* cell = KnoweledgeTableCell::Load();
        cell->setKnowledgeId(id);
        cell->setSorter(sorter);
        view->addCell(cell);
    }
    std::vector<int64_t> stored;
    for (const auto& cell : view->getCells()) {
        stored.push_back(cell->getKnowledgeId());
    }
    // Higher sorters come first, and equal ones keep the order in which they were added: 2 and 4
    // both have sorter 2, and 2 came first.
    EXPECT_THAT(stored, testing::ElementsAre(3, 2, 4, 1));
    EXPECT_EQ(view->getCellById(9), nullptr);
    view->updateTable();
    auto* table = view->getTableView();
    ASSERT_NE(table, nullptr);
    view->updateTable();
    EXPECT_EQ(view->getTableView(), table);
}

}  // namespace
