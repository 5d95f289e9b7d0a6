#include <algorithm>
#include <array>
#include <functional>

#include <gmock/gmock.h>

#include "engine/base/Scheduler.h"
#include "engine/control/Button.h"
#include "engine/input/ColorLayer.h"
#include "engine/render/NineSlice.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/text/Label.h"
#include "logic/core/Formats.h"
#include "logic/core/Timer.h"
#include "logic/model/Client.h"
#include "logic/model/Country.h"
#include "logic/model/city/Building.h"
#include "logic/model/city/City.h"
#include "logic/model/stat/Technology.h"
#include "logic/platform/Settings.h"
#include "screens/army/ArmyViewUnit.h"
#include "screens/city/CityView.h"
#include "screens/city/building/CityBuildingView.h"
#include "screens/knowledge/CityStateKnowledge.h"
#include "screens/knowledge/KnoweledgeTableCell.h"
#include "screens/knowledge/KnoweledgeView.h"
#include "support/Capitals.h"
#include "support/Drawn.h"
#include "support/DrawnPixels.h"
#include "support/HeldAnswer.h"
#include "support/JourneyTest.h"
#include "support/ScreenOf.h"
#include "support/Shape.h"
#include "support/Stores.h"
#include "ui/widget/MultiColumnTableView.h"
#include "ui/widget/window/AdvancedWindow.h"

namespace {

constexpr int kAcademy = 2;
constexpr int64_t kPikemen = 101;
constexpr int64_t kValkyries = 106;
constexpr int64_t kSteel = 201;
constexpr int64_t kPikemanUnit = 4993;

const engine::Node* descendantNamed(const engine::Node& node, const std::string& name) {
    for (const auto& child : node.children()) {
        if (child->name() == name) {
            return child.get();
        }
        if (const engine::Node* found = descendantNamed(*child, name)) {
            return found;
        }
    }
    return nullptr;
}

class KnowledgeJourney : public JourneyTest {
protected:
    KnowledgeJourney() {
        Settings::sharedInstance()->setNewsLastShowMs(kStartTimeMs);
        server().with([](sandbox::Realm& realm) { realm.city().clear_walkers(); });
    }

    static CityView& scene() { return *CityView::current(); }
    static City& city() { return *Client::sharedInstance()->getCurCity(); }
    static CityStateKnowledge& state() { return *scene().getStateKnoweledge(); }
    static KnoweledgeTableCell& row(int64_t id) { return *state().getTable()->getCellById(id); }

    void setAccount(cm::Resource resource, int64_t count) {
        server().with([=](sandbox::Realm& realm) {
            for (cm::Account& account : *realm.city().mutable_accounts()) {
                if (account.resource() == resource) {
                    account.set_count(count);
                }
            }
        });
    }

    void openAcademy() {
        // The quick help would cover the rows.
        Client::sharedInstance()->getClientData().add_helpshaveshown(pb::client::TECHNOLOGY);
        CityBuildingView& view = *city().getBuildingByID(kAcademy)->getBuildingView();
        scene().getZoomedLayer()->fastLookTo(view.position());
        driver_.tap(view.toWorld({0, 20}));
        driver_.advance(0.4f);
        press("BuildingContextMenu/Research");
    }

    void press(const std::string& name) {
        driver_.tap(name);
        settle();
        driver_.advance(0.2f);
    }

    void pressIn(int64_t id, engine::Button* button) {
        // As a finger would: to the top, then down to the row, which the state brings to the bottom of the view.
        state().getTable()->getTableView()->scrollToTop();
        state().scrollToTech(id);
        driver_.advance(0.1f);
        driver_.tap(*button);
        settle();
        driver_.advance(0.2f);
    }
};

TEST_F(KnowledgeJourney, ListsTheKnowledgesLearnsOneAndCancels) {
    enterCity();
    openAcademy();
    shot("academy");
    ASSERT_TRUE(scene().isInState(CityStateId::Knowledge));
    std::vector<int64_t> order;
    for (const auto& cell : state().getTable()->getCells()) {
        order.insert(order.begin(), cell->getKnowledgeId());
    }
    EXPECT_THAT(order, testing::ElementsAre(101, 102, 103, 104, 105, 106, 201, 202, 203));
    EXPECT_TRUE(driver_.shows("Pikeman"));

    // At the academy's own level a knowledge waits for the academy.
    EXPECT_TRUE(row(kValkyries).isRestricted());
    EXPECT_FALSE(row(kValkyries).getLearnButton()->isVisible());

    pressIn(kPikemen, row(kPikemen).getLearnButton());
    const auto learnt = server().received<proto::TechUpgrade_in>();
    ASSERT_EQ(learnt.size(), 1u);
    EXPECT_EQ(learnt[0].technologyid(), kPikemen);
    EXPECT_EQ(learnt[0].buildingid(), kAcademy);
    EXPECT_EQ(learnt[0].diamonds(), 0);
    EXPECT_TRUE(row(kPikemen).getCostLayerEnabled()->isVisible());
    driver_.advance(2);
    shot("researching");

    // Another row offers only the speed-up while this one runs.
    pressIn(kSteel, row(kSteel).getLearnButton());
    EXPECT_TRUE(driver_.shows("AlertBox"));
    shot("busy");
    EXPECT_EQ(server().received<proto::TechUpgrade_in>().size(), 1u);
    press("AlertBox/Yes");
    EXPECT_TRUE(driver_.shows("SpeedupView"));
    driver_.back();
    driver_.advance(0.5f);

    const std::string ftId = city().getBuildingByID(kAcademy)->getProcesses().begin()->first;
    const engine::Ref<Timer> countdown = row(kPikemen).getTimer();
    ASSERT_TRUE(countdown && engine::Scheduler::instance().isUpdateScheduled(countdown));
    pressIn(kPikemen, row(kPikemen).getCancelButton());
    press("AlertBox/Yes");
    const auto cancelled = server().received<proto::TechUpgradeCancel_in>();
    ASSERT_EQ(cancelled.size(), 1u);
    EXPECT_EQ(cancelled[0].ftid(), ftId);
    EXPECT_TRUE(row(kPikemen).getCostLayer()->isVisible());
    EXPECT_FALSE(engine::Scheduler::instance().isUpdateScheduled(countdown)) << "a stopped countdown stops ticking";
}

// Over the academy the speed-up window's close button is the only one in sight, and the academy's medallion and help
// button, which stand out above it, are out of sight; once it is gone the academy's own are back, and its close button
// closes the academy.
TEST_F(KnowledgeJourney, OverTheAcademyOnlyTheSpeedUpWindowShowsACloseButtonAndAHeader) {
    enterCity();
    openAcademy();
    pressIn(kPikemen, row(kPikemen).getLearnButton());
    driver_.advance(1);
    engine::Node& running = *engine::Director::instance().runningScene();
    engine::Node* window = state().getTable();
    while (window && !dynamic_cast<AdvancedWindow*>(window)) {
        window = window->parent();
    }
    ASSERT_TRUE(window);
    engine::Node* academyClose = static_cast<AdvancedWindow*>(window)->getCloseButton();
    EXPECT_THAT(closeButtonsInSight(running), testing::ElementsAre(academyClose));
    const std::vector<engine::Node*> academyTop = namedInSight(*window, "topLayer");
    const std::vector<engine::Node*> academyHelp = namedInSight(*window, "buttonInfo");
    ASSERT_EQ(academyTop.size(), 1u) << driver_.dump();
    ASSERT_EQ(academyHelp.size(), 1u) << driver_.dump();
    pressIn(kPikemen, row(kPikemen).getSpeedupButton());
    driver_.wait("SpeedupView");
    driver_.advance(0.5f);
    shot("speedup-over-academy");
    const std::vector<engine::Node*> over = closeButtonsInSight(running);
    ASSERT_EQ(over.size(), 1u) << driver_.dump();
    EXPECT_NE(over[0], academyClose);
    EXPECT_THAT(namedInSight(*window, "topLayer"), testing::IsEmpty()) << driver_.dump();
    EXPECT_THAT(namedInSight(*window, "buttonInfo"), testing::IsEmpty()) << driver_.dump();
    // Nor does its frame's edge, which the speed-up window covers.
    const engine::Node* speedup = &driver_.wait("SpeedupView");
    while (speedup && !dynamic_cast<const AdvancedWindow*>(speedup)) {
        speedup = speedup->parent();
    }
    ASSERT_TRUE(speedup);
    EXPECT_TRUE(covers(speedup->worldBoundingBox(), window->worldBoundingBox())) << driver_.dump();
    driver_.tap(*over[0]);
    settle();
    driver_.advance(0.5f);
    EXPECT_FALSE(driver_.shows("SpeedupView"));
    EXPECT_THAT(closeButtonsInSight(running), testing::ElementsAre(academyClose));
    EXPECT_EQ(namedInSight(*window, "topLayer"), academyTop);
    EXPECT_EQ(namedInSight(*window, "buttonInfo"), academyHelp);
    driver_.tap(*academyClose);
    settle();
    driver_.advance(0.5f);
    EXPECT_FALSE(scene().isInState(CityStateId::Knowledge));
}

// As the town's other windows do, the academy dims the whole screen around it: the town, the counters, the bar.
TEST_F(KnowledgeJourney, TheAcademyDimsTheTownAroundIt) {
    enterCity();
    openAcademy();
    driver_.advance(0.5f);
    const engine::Node* window = state().getTable();
    while (window && !dynamic_cast<const AdvancedWindow*>(window)) {
        window = window->parent();
    }
    ASSERT_TRUE(window);
    const engine::Rect screen{{}, engine::Director::instance().visibleSize()};
    const bool dimmed = std::any_of(window->children().begin(), window->children().end(), [&](const auto& child) {
        const auto* layer = dynamic_cast<const engine::ColorLayer*>(child.get());
        const engine::Rect box = layer ? layer->worldBoundingBox() : engine::Rect{};
        return layer && layer->isVisible() && layer->opacity() > 0 && box.minX() <= screen.minX() &&
               box.minY() <= screen.minY() && box.maxX() >= screen.maxX() && box.maxY() >= screen.maxY();
    });
    EXPECT_TRUE(dimmed) << driver_.dump();
}

TEST_F(KnowledgeJourney, ResearchFinishesAndRaisesTheLevel) {
    enterCity();
    openAcademy();
    pressIn(kPikemen, row(kPikemen).getLearnButton());
    driver_.advance(30);
    settle();
    EXPECT_EQ(Client::sharedInstance()->getCountry()->TechByID(kPikemen)->getLevel(), 2);
    EXPECT_TRUE(row(kPikemen).getCostLayer()->isVisible());
    // The pikemen who already stand before the wall learnt it too.
    int pikemen = 0;
    for (size_t index = 0; index < scene().getSizeDefenceArmy(); ++index) {
        const ArmyViewUnit& slot = *scene().getDefenceUnit(index);
        if (slot.getUnitTypeID() == kPikemanUnit) {
            ++pikemen;
            EXPECT_EQ(slot.getUnitLevel(), 2) << "the garrison's slot " << index;
        }
    }
    EXPECT_GT(pikemen, 0);
    driver_.tap("closeButton");
    driver_.advance(0.5f);
    EXPECT_TRUE(cityTakesTouches());
}

TEST_F(KnowledgeJourney, TheQuestionWhetherToSpeedUpGoesWithTheResearchItAsksAbout) {
    enterCity();
    openAcademy();
    pressIn(kPikemen, row(kPikemen).getLearnButton());
    pressIn(kSteel, row(kSteel).getLearnButton());
    ASSERT_TRUE(driver_.shows("AlertBox/Speed up the research?"));
    driver_.advance(30);
    settle();
    ASSERT_EQ(Client::sharedInstance()->getCountry()->TechByID(kPikemen)->getLevel(), 2);
    EXPECT_FALSE(driver_.shows("AlertBox")) << "nothing is left to speed up";
    pressIn(kSteel, row(kSteel).getLearnButton());
    EXPECT_EQ(server().received<proto::TechUpgrade_in>().size(), 2u) << "the academy is free for the next";
}

TEST_F(KnowledgeJourney, TheQuestionWhetherToStopTheResearchGoesWithIt) {
    enterCity();
    openAcademy();
    pressIn(kPikemen, row(kPikemen).getLearnButton());
    pressIn(kPikemen, row(kPikemen).getCancelButton());
    ASSERT_TRUE(driver_.shows("AlertBox/Stop the work? Only a part of its price is given back."));
    driver_.advance(30);
    settle();
    ASSERT_EQ(Client::sharedInstance()->getCountry()->TechByID(kPikemen)->getLevel(), 2);
    EXPECT_FALSE(driver_.shows("AlertBox")) << "nothing is left to stop";
    EXPECT_TRUE(server().received<proto::TechUpgradeCancel_in>().empty());
}

TEST_F(KnowledgeJourney, ShortOfOreOffersDiamondsAndARefillKeepsTheRestrictions) {
    setAccount(cm::ORE, 10);
    enterCity();
    openAcademy();
    EXPECT_TRUE(row(kPikemen).getPriceShortage());
    pressIn(kPikemen, row(kPikemen).getLearnButton());
    shot("short-of-ore");
    EXPECT_TRUE(server().received<proto::TechUpgrade_in>().empty());
    press("AlertBox/Yes");
    const auto learnt = server().received<proto::TechUpgrade_in>();
    ASSERT_EQ(learnt.size(), 1u);
    EXPECT_GT(learnt[0].diamonds(), 0);

    // The change of the stores refills the rows, and the one at the academy's level stays restricted.
    EXPECT_TRUE(row(kValkyries).isRestricted());
    EXPECT_FALSE(row(kValkyries).getLearnButton()->isVisible());
}

TEST_F(KnowledgeJourney, TheReasonARowWaitsStandsClearOfItsPrices) {
    enterCity();
    openAcademy();
    KnoweledgeTableCell& valkyries = row(kValkyries);
    ASSERT_TRUE(valkyries.isRestricted());
    state().scrollToTech(kValkyries);
    driver_.advance(0.1f);
    shot("academy-restricted");
    const engine::Node* reason = descendantNamed(valkyries, "labelRestrict");
    ASSERT_NE(reason, nullptr);
    ASSERT_TRUE(reason->isVisible());
    int prices = 0;
    for (const char* name : {"priceLabel1", "priceLabel2", "labelUpdateTime"}) {
        const engine::Node* price = descendantNamed(valkyries, name);
        if (!price || !price->isVisible()) {
            continue;
        }
        ++prices;
        const engine::Rect common = reason->worldBoundingBox().intersection(price->worldBoundingBox());
        EXPECT_TRUE(common.size.width <= 0 || common.size.height <= 0) << "the reason covers " << name;
    }
    EXPECT_GE(prices, 2) << "the row still shows what the next level costs";
}

// "0 lvl", the arrow, "1 lvl": each of the level line's parts reads whole.
TEST_F(KnowledgeJourney, TheLevelLinesArrowStandsBetweenItsLevels) {
    enterCity();
    openAcademy();
    int lines = 0;
    for (const auto& cell : state().getTable()->getCells()) {
        const engine::Node* from = descendantNamed(*cell, "labelLevelFrom");
        const engine::Node* arrow = descendantNamed(*cell, "spriteArrow");
        const engine::Node* to = descendantNamed(*cell, "labelLevelTo");
        if (!from || !arrow || !to || !arrow->isVisible() || !to->isVisible()) {
            continue;
        }
        ++lines;
        EXPECT_GE(arrow->worldBoundingBox().minX(), from->worldBoundingBox().maxX())
            << "the arrow covers the end of the level of " << cell->getKnowledgeId();
        EXPECT_LE(arrow->worldBoundingBox().maxX(), to->worldBoundingBox().minX())
            << "the arrow covers the start of the next level of " << cell->getKnowledgeId();
    }
    EXPECT_GT(lines, 0);
}

}  // namespace

namespace {

void collectTexts(const engine::Node& node, std::vector<const engine::Label*>& labels) {
    if (!node.isVisible()) {
        return;
    }
    if (const auto* label = dynamic_cast<const engine::Label*>(&node); label && !label->text().empty()) {
        labels.push_back(label);
    }
    for (const auto& child : node.children()) {
        collectTexts(*child, labels);
    }
}

TEST_F(KnowledgeJourney, TheQuickHelpsNotesStandClearOfTheRowsTexts) {
    enterCity();
    CityBuildingView& view = *city().getBuildingByID(kAcademy)->getBuildingView();
    scene().getZoomedLayer()->fastLookTo(view.position());
    driver_.tap(view.toWorld({0, 20}));
    driver_.advance(0.4f);
    press("BuildingContextMenu/Research");
    driver_.advance(0.5f);
    ASSERT_TRUE(driver_.shows("layerFastHelp/buttonHelpClose")) << "the first visit shows the quick help";
    shot("academy-quick-help");
    const engine::Node* tableLayer = driver_.find("KnoweledgeView/tableLayer");
    ASSERT_NE(tableLayer, nullptr);
    std::vector<const engine::Label*> rowTexts;
    collectTexts(*tableLayer, rowTexts);
    ASSERT_FALSE(rowTexts.empty());
    // A row's text beneath a note must be hidden by the board that the notes stand on.
    const auto* board = dynamic_cast<const engine::NineSlice*>(driver_.find("layerFastHelp/notesBoard"));
    const engine::Rect hidden =
        board && board->isVisible() && board->opacity() == 255 ? board->worldBoundingBox() : engine::Rect{};
    // Only what the table shows: the rows beyond its edges are clipped.
    const engine::Rect table = tableLayer->worldBoundingBox();
    for (const char* name : {"labelHelpIcon", "labelHelpStat", "labelHelpPrice"}) {
        const engine::Node* note = driver_.find(std::string("layerFastHelp/") + name);
        ASSERT_NE(note, nullptr) << name;
        for (const engine::Label* text : rowTexts) {
            const engine::Rect shown = text->worldBoundingBox().intersection(table);
            const engine::Rect common = note->worldBoundingBox().intersection(shown);
            if (common.size.width <= 0 || common.size.height <= 0) {
                continue;
            }
            const engine::Rect covered = common.intersection(hidden);
            EXPECT_TRUE(covered.size.width >= common.size.width && covered.size.height >= common.size.height)
                << name << " lies over the row's \"" << text->text() << "\"";
        }
    }
}

TEST_F(KnowledgeJourney, TheQuickHelpsTitleStandsClearOfTheWindowsHeaderIcon) {
    enterCity();
    CityBuildingView& view = *city().getBuildingByID(kAcademy)->getBuildingView();
    scene().getZoomedLayer()->fastLookTo(view.position());
    driver_.tap(view.toWorld({0, 20}));
    driver_.advance(0.4f);
    press("BuildingContextMenu/Research");
    driver_.advance(0.5f);
    ASSERT_TRUE(driver_.shows("layerFastHelp/buttonHelpClose")) << "the first visit shows the quick help";
    const auto* title = dynamic_cast<const engine::Label*>(driver_.find("layerFastHelp/labelHelpHead"));
    ASSERT_NE(title, nullptr) << driver_.dump();
    EXPECT_FALSE(title->text().empty());
    // The round plate of the icon that hangs over the frame's top edge.
    const engine::Node* header = driver_.find("topLayer");
    ASSERT_NE(header, nullptr);
    ASSERT_FALSE(header->children().empty());
    const engine::Rect icon = header->children().front()->worldBoundingBox();
    const engine::Rect common = title->worldBoundingBox().intersection(icon);
    EXPECT_TRUE(common.size.width <= 0 || common.size.height <= 0)
        << "the icon covers \"" << title->text() << "\" by " << common.size.width << " x " << common.size.height;
    // It stands inside the screen, on the dark ground of the notes, not over the first row's texts.
    const engine::Node* board = driver_.find("layerFastHelp/notesBoard");
    ASSERT_NE(board, nullptr);
    const engine::Rect ground = board->worldBoundingBox();
    const engine::Rect box = title->worldBoundingBox();
    EXPECT_TRUE(ground.contains({box.minX(), box.minY()}) && ground.contains({box.maxX(), box.maxY()}))
        << "the title stands off the notes' board";
}

}  // namespace

/// At the 4:3 of a tablet, where the row of a research that an hourglass ended offered it again for a frame.
/// The labels under `node` that read `words` and show.
void labelsReading(const engine::Node& node, const std::string& words, std::vector<const engine::Label*>& labels) {
    if (!node.isVisible()) {
        return;
    }
    if (const auto* label = dynamic_cast<const engine::Label*>(&node); label && label->text() == words) {
        labels.push_back(label);
    }
    for (const auto& child : node.children()) {
        labelsReading(*child, words, labels);
    }
}

/// Whether `node` lies under `outer`.
bool within(const engine::Node& node, const engine::Node& outer) {
    for (const engine::Node* up = &node; up; up = up->parent()) {
        if (up == &outer) {
            return true;
        }
    }
    return false;
}

// The academy's word on a research that a press in its window started or stopped is read whole while the window
// stands over the city: told on the toast band over it, never rising from the academy under the window's edge; with
// no window over the city it still rises over the academy.
class AcademyWordJourney : public KnowledgeJourney {
protected:
    /// From the press on, frame by frame for as long as the word would rise: `words` are read on the toast band, whole
    /// on the screen, and no other text of them is drawn where the academy's window hides it.
    /// With `middleHolds` false, the words may stand off the middle: the rows that come with them find no room there.
    void expectReadWhole(const std::string& words, bool middleHolds = true) {
        bool told = false;
        const engine::Size screen = engine::Director::instance().windowSize();
        for (int frame = 0; frame < 90; ++frame) {
            driver_.advance(1.f / 30);
            const engine::Node* window = driver_.find("AdvancedWindow");
            ASSERT_NE(window, nullptr) << "the academy stays open";
            std::vector<const engine::Label*> labels;
            labelsReading(*engine::Director::instance().runningScene(), words, labels);
            const engine::Node* panel = driver_.find("PopupMessagePanelView");
            for (const engine::Label* label : labels) {
                const DrawnPixels word(*label);
                if (word.empty()) {
                    continue;
                }
                if (panel && within(*label, *panel)) {
                    const engine::Rect box = word.box();
                    ASSERT_TRUE(box.minX() >= 0 && box.minY() >= 0 && box.maxX() <= screen.width &&
                                box.maxY() <= screen.height)
                        << "\"" << words << "\" runs off the screen in frame " << frame;
                    if (!told) {
                        shot("academy-word-" + words + "-" + std::to_string(static_cast<int>(screen.width)) + "x" +
                             std::to_string(static_cast<int>(screen.height)));
                    }
                    if (inColumn_) {
                        const engine::Rect column = DrawnPixels(*window).box();
                        if (middleHolds) {
                            // The answer of the press stands under or over the middle of the window's column, or on
                            // a ground of it, not aside at the window's lower left.
                            ASSERT_NEAR(box.midX(), column.midX(), column.size.width / 8)
                                << "\"" << words << "\" stands " << box.minX() << " to " << box.maxX()
                                << ", off the middle of the academy's window, " << column.minX() << " to "
                                << column.maxX() << ", in frame " << frame;
                        } else {
                            // Where the window leaves its middle no room for them, the rows stand off it, above or
                            // below it in its column or beside it, never over the city far from it.
                            const bool inItsColumn = box.minX() >= column.minX() && box.maxX() <= column.maxX();
                            const bool besideIt = box.minY() >= column.minY() && box.maxY() <= column.maxY();
                            ASSERT_TRUE(!box.intersects(column) && (inItsColumn || besideIt))
                                << "\"" << words << "\" stands " << box.minX() << " to " << box.maxX() << " across, "
                                << box.minY() << " to " << box.maxY() << " up, against the academy's window, "
                                << column.minX() << " to " << column.maxX() << " across, " << column.minY() << " to "
                                << column.maxY() << " up, in frame " << frame;
                        }
                        ASSERT_GE(capitalsOf(*label) + 0.01f, kReadableCapitals)
                            << "\"" << words << "\" is told in letters too small to read";
                    }
                    told = true;
                    continue;
                }
                ASSERT_FALSE(word.meets(DrawnPixels(*window, word.box())))
                    << "\"" << words << "\" rises under the academy's window in frame " << frame;
            }
        }
        EXPECT_TRUE(told) << "\"" << words << "\" is told on the toast band";
    }

    /// Whether the words must stand under or over the middle of the window's column, as the answer of its press.
    bool inColumn_ = false;
    /// Whether the stop's three rows fit under or over that middle at letters that read.
    bool cancelledInTheMiddle_ = true;

    void startAndCancelAResearch() {
        enterCity();
        openAcademy();
        pressIn(kPikemen, row(kPikemen).getLearnButton());
        expectReadWhole("Research started");
        pressIn(kPikemen, row(kPikemen).getCancelButton());
        driver_.tap("AlertBox/Yes");
        settle();
        // "Cancelled" comes with a "Received:" row for each resource given back, three rows in all.
        EXPECT_THAT(toasts(driver_), testing::Contains(testing::StartsWith("Received: "))) << driver_.dump();
        expectReadWhole("Cancelled", cancelledInTheMiddle_);

        // With no window over the city the word rises over the academy itself, and the toast band is left alone.
        pressIn(kPikemen, row(kPikemen).getLearnButton());
        driver_.back();
        settle();
        ASSERT_FALSE(driver_.shows("AdvancedWindow"));
        const auto risesOverTheCity = [] {
            std::vector<const engine::Label*> labels;
            labelsReading(*scene().getZoomedLayer(), "Research finished", labels);
            return !labels.empty();
        };
        driver_.waitUntil(risesOverTheCity, "the word of the research's end over the academy");
        EXPECT_FALSE(driver_.shows("PopupMessagePanelView/Research finished"));
    }
};

constexpr char k1408x640[] = "1408x640";
constexpr char k1176x664[] = "1176x664";

class AcademyWordWideJourney : ScreenOf<k1408x640>, public AcademyWordJourney {};
class AcademyWordSmallJourney : ScreenOf<k1176x664>, public AcademyWordJourney {};

TEST_F(AcademyWordWideJourney, AResearchStartedAndCancelledInTheAcademyIsToldClearOfIt) {
    startAndCancelAResearch();
}

TEST_F(AcademyWordSmallJourney, AResearchStartedAndCancelledInTheAcademyIsToldClearOfIt) {
    startAndCancelAResearch();
}

/// The shapes whose grown research window leaves under and over its middle less room than the stop's "Cancelled" and
/// its two "Received:" rows take at the least size that reads: the header's medallion and the counters over it, the
/// screen's edge under it.
constexpr std::array kNoRoomForTheStopsRows{Shape{2532, 1170}, Shape{1176, 664}, Shape{1136, 640}, Shape{1024, 768}};

/// The shapes at which "Research started" and "Cancelled" stood small beside the window or under its lower left.
class AcademyWordColumnJourney : public AcademyWordJourney, public testing::WithParamInterface<Shape> {
protected:
    AcademyWordColumnJourney() {
        engine::Director::instance().setFrameSize({GetParam().width, GetParam().height});
        inColumn_ = true;
        cancelledInTheMiddle_ = std::ranges::none_of(kNoRoomForTheStopsRows, [](const Shape& shape) {
            return shape.width == GetParam().width && shape.height == GetParam().height;
        });
    }
};

TEST_P(AcademyWordColumnJourney, AResearchStartedAndCancelledInTheAcademyIsToldUnderItsMiddle) {
    startAndCancelAResearch();
}

INSTANTIATE_TEST_SUITE_P(Shapes, AcademyWordColumnJourney,
                         testing::Values(Shape{2532, 1170}, Shape{1640, 720}, Shape{1176, 664}, Shape{2220, 1080},
                                         Shape{2224, 1668}, Shape{2778, 1284}, Shape{1136, 640}, Shape{2520, 1080},
                                         Shape{1024, 768}),
                         shapeName);

class KnowledgeTabletJourney : public KnowledgeJourney {
protected:
    KnowledgeTabletJourney() { engine::Director::instance().setFrameSize({2224, 1668}); }

    static int level() { return Client::sharedInstance()->getCountry()->TechByID(kPikemen)->getLevel(); }

    /// From the city: the pikemen's research set going, and the speed-up that its row opens a second later.
    void openSpeedUpOfAResearch() {
        enterCity();
        openAcademy();
        pressIn(kPikemen, row(kPikemen).getLearnButton());
        driver_.advance(1);
        pressIn(kPikemen, row(kPikemen).getSpeedupButton());
        driver_.wait("SpeedupView");
    }

    /// The row of a research that has ended: its next level offered, at that level's price, and no time or speed-up.
    static bool showsTheLevelAfter(int researched) {
        const KnoweledgeTableCell& pikemen = row(kPikemen);
        return pikemen.getCostLayer()->isVisible() && !pikemen.getCostLayerEnabled()->isVisible() &&
               pikemen.getLevelLabel()->text().starts_with(std::to_string(researched + 1) + " ");
    }

    static std::string describeTheRow() {
        const KnoweledgeTableCell& pikemen = row(kPikemen);
        return "running " + std::to_string(pikemen.getCostLayerEnabled()->isVisible()) + " \"" +
               pikemen.getTimeLabel()->text() + "\", level \"" + pikemen.getLevelLabel()->text() + "\"";
    }
};

TEST_F(KnowledgeTabletJourney, AResearchThatAnHourglassEndsShowsItsNextLevelFromTheWindowsClose) {
    openSpeedUpOfAResearch();
    const int before = level();
    speedUp::useItemsUntilClosed(driver_, 10);
    ASSERT_FALSE(driver_.shows("SpeedupView")) << "the hourglasses end the research";
    // Frame by frame, as the player sees it: never the old level's price, nor the time that the hourglasses ended.
    for (int frame = 0; frame < 60 && level() == before; ++frame) {
        EXPECT_TRUE(showsTheLevelAfter(before)) << "frame " << frame << ": " << describeTheRow();
        driver_.advance(1.0f / 30);
    }
    EXPECT_EQ(level(), before + 1);
    EXPECT_TRUE(showsTheLevelAfter(before)) << describeTheRow();
    shot("research-ended-by-hourglass");
}

TEST_F(KnowledgeTabletJourney, AResearchWhoseHourglassTheServerRefusesRunsOn) {
    openSpeedUpOfAResearch();
    const int before = level();
    // The hourglasses are gone at the server, as when another device of the account has spent them.
    server().with([](sandbox::Realm& realm) { realm.user().clear_items(); });
    speedUp::useItemsUntilClosed(driver_, 10);
    ASSERT_FALSE(driver_.shows("SpeedupView"));
    settle();
    ASSERT_EQ(server().received<proto::ItemsUse_in>().size(), 1u);
    const KnoweledgeTableCell& pikemen = row(kPikemen);
    EXPECT_EQ(level(), before);
    EXPECT_TRUE(pikemen.getCostLayerEnabled()->isVisible()) << describeTheRow();
    EXPECT_TRUE(pikemen.getSpeedupButton()->isVisible());
    const std::string time = pikemen.getTimeLabel()->text();
    driver_.advance(2);
    EXPECT_NE(pikemen.getTimeLabel()->text(), time) << "the research's time runs on";
}

// A player who presses Research on the row of the ended research before the server's end of it has come, a moment
// after the hourglass, gets the research of the next level once it has, and no question about a research under way.
TEST_F(KnowledgeTabletJourney, ALearnPressedBeforeTheResearchsEndHasComeStartsTheNextLevelOnceItComes) {
    if (repliesDelayed()) {
        GTEST_SKIP() << "it holds the research's end itself, which late replies let out";
    }
    // An academy high enough to teach the level after the next.
    server().with([](sandbox::Realm& realm) {
        for (go::Building& building : *realm.city().mutable_building()) {
            if (building.id() == kAcademy) {
                building.set_level(building.level() + 2);
            }
        }
    });
    openSpeedUpOfAResearch();
    const int before = level();
    server().hold();
    speedUp::useItemsUntilClosed(driver_, 10);
    ASSERT_FALSE(driver_.shows("SpeedupView"));
    ASSERT_TRUE(speedUp::answerTheRequests(driver_, server())) << "the hourglasses are answered";
    ASSERT_EQ(level(), before) << "the research's end is still held";
    ASSERT_TRUE(showsTheLevelAfter(before)) << describeTheRow();
    ASSERT_TRUE(row(kPikemen).getLearnButton()->isVisible()) << describeTheRow();
    driver_.tap(*row(kPikemen).getLearnButton());
    driver_.advance(drive::Driver::kFrameSeconds);
    EXPECT_FALSE(driver_.shows("AlertBox")) << driver_.dump();
    server().resume();
    settle();
    EXPECT_EQ(level(), before + 1);
    const auto learnt = server().received<proto::TechUpgrade_in>();
    ASSERT_EQ(learnt.size(), 2u) << "the first level's research, and the next one's";
    EXPECT_EQ(learnt[1].technologyid(), kPikemen);
    EXPECT_TRUE(row(kPikemen).getCostLayerEnabled()->isVisible()) << describeTheRow();
    EXPECT_FALSE(driver_.shows("AlertBox")) << driver_.dump();
}

/// On the 20:9 of a phone, where the row of a research that the speed-up had ended stood bare for a few frames.
class KnowledgePhoneJourney : public KnowledgeTabletJourney {
protected:
    KnowledgePhoneJourney() { engine::Director::instance().setFrameSize({1640, 720}); }

    /// From the speed-up of a running research, `end` ends it by the player's taps while a loaded server holds its
    /// answers back. Then frame by frame: the research's next level with its price from the speed-up's close, before
    /// the server's answer as after it; nothing bare, and nothing of the time that the speed-up ended.
    void endTheResearchAndWatchItsRow(const std::function<void(std::string& time)>& end) {
        openSpeedUpOfAResearch();
        const int before = level();
        server().hold();
        std::string time;
        end(time);
        ASSERT_FALSE(driver_.shows("SpeedupView")) << "the speed-up ends the research";
        HeldAnswer{
            .meanwhile = [&] { return showsTheLevelAfter(before); },
            .describe = describeTheRow,
            .reached = [&] { return level() == before + 1 && showsTheLevelAfter(before); },
            .letGo = [&] { shot("research-ended-before-the-answer"); },
        }
            .watch(driver_, server());
    }
};

TEST_F(KnowledgePhoneJourney, AResearchThatTheHourglassesEndGoesStraightToItsNextLevel) {
    endTheResearchAndWatchItsRow(speedUp::byItems(driver_, 10, [&] { return row(kPikemen).getTimeLabel()->text(); }));
}

TEST_F(KnowledgePhoneJourney, AResearchThatDiamondsEndGoesStraightToItsNextLevel) {
    endTheResearchAndWatchItsRow(speedUp::byDiamonds(driver_, [&] { return row(kPikemen).getTimeLabel()->text(); }));
}

class KnowledgeCornerJourney : ScreenOf<k1176x664>, public KnowledgeJourney {};

// The research's end reaches a slow connection late: the question whether to stop the research goes when its time is
// up, rather than stand over a research that has ended and whose Yes would stop nothing and give nothing back.
TEST_F(KnowledgeCornerJourney, TheQuestionWhetherToStopTheResearchGoesWhenItsTimeIsUpThoughTheEndComesLate) {
    if (repliesDelayed()) {
        GTEST_SKIP() << "it holds the research's end itself, which late replies let out";
    }
    enterCity();
    openAcademy();
    pressIn(kSteel, row(kSteel).getLearnButton());
    pressIn(kSteel, row(kSteel).getCancelButton());
    ASSERT_TRUE(driver_.shows("AlertBox/Stop the work? Only a part of its price is given back."));
    passTheEndHeld(driver_, server(), city().getBuildingByID(kAcademy)->getProcesses().begin()->second.finishtimems(),
                   [&] { EXPECT_TRUE(driver_.shows("AlertBox")) << "the research is still under way"; });
    EXPECT_EQ(Client::sharedInstance()->getCountry()->TechByID(kSteel)->getLevel(), 0) << "the end is still held";
    EXPECT_FALSE(driver_.shows("AlertBox")) << "nothing is left to stop";
    shot("research-question-after-its-time");
    server().resume();
    settle();
    driver_.advance(0.5f);
    EXPECT_EQ(Client::sharedInstance()->getCountry()->TechByID(kSteel)->getLevel(), 1);
    EXPECT_TRUE(server().received<proto::TechUpgradeCancel_in>().empty());
    EXPECT_THAT(toasts(driver_), testing::Contains("Research finished")) << "the research's own word";
}

// The question gives back only a part of the price: what came back is told as a collect tells it.
TEST_F(KnowledgeCornerJourney, AStoppedResearchTellsWhatItGaveBack) {
    enterCity();
    openAcademy();
    const int64_t gold = city().getCurrentAmount(cm::OT_RESOURCE, cm::GOLD);
    const int64_t ore = city().getCurrentAmount(cm::OT_RESOURCE, cm::ORE);
    pressIn(kSteel, row(kSteel).getLearnButton());
    const int64_t goldPaid = gold - city().getCurrentAmount(cm::OT_RESOURCE, cm::GOLD);
    const int64_t orePaid = ore - city().getCurrentAmount(cm::OT_RESOURCE, cm::ORE);
    ASSERT_GT(goldPaid, 0);
    ASSERT_GT(orePaid, 0);
    pressIn(kSteel, row(kSteel).getCancelButton());
    driver_.tap("AlertBox/Yes");
    settle();
    driver_.advance(0.2f);
    shot("research-stopped-refund");
    expectAPartGivenBackAndTold(driver_, cm::GOLD, gold - goldPaid, goldPaid);
    expectAPartGivenBackAndTold(driver_, cm::ORE, ore - orePaid, orePaid);
}
