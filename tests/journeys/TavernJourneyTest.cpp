/*
 * Plays the tavern through a scripted player against a sandbox server. The fixture puts Aldric
 * into the realm, and a test may change that realm further before it enters the city. From there
 * the path is the same: openTavern() taps the building, press() works the window by node name or
 * by cell, and the test compares three things, namely what is shown, which requests the server
 * received and what the client's model or the realm then holds. The order counts, since a model or
 * window can only be asked for once the city or the tavern is open.
 */
#include <map>

#include <gmock/gmock.h>

#include "army.pb.h"
#include "game.pb.h"
#include "general_command.pb.h"

#include "engine/control/Button.h"
#include "engine/input/ColorLayer.h"
#include "engine/scene/Director.h"
#include "engine/text/Label.h"
#include "logic/command/ItemCommands.h"
#include "logic/core/StringUtils.h"
#include "logic/model/Client.h"
#include "logic/model/city/Building.h"
#include "logic/model/city/City.h"
#include "logic/model/game/Game.h"
#include "logic/model/game/Model.h"
#include "logic/model/inventory/InventoryModel.h"
#include "logic/model/window/WindowModel.h"
#include "logic/rules/ModelsFacade.h"
#include "logic/rules/models/GeneralModel.h"
#include "screens/city/CityView.h"
#include "screens/city/building/CityBuildingView.h"
#include "screens/general/GeneralChangePerkCell.h"
#include "screens/general/GeneralChangePerkWindow.h"
#include "screens/general/GeneralPortrait.h"
#include "screens/inventory/InventoryCell.h"
#include "screens/tavern/TavernWindow.h"
#include "support/DrawnPixels.h"
#include "support/JourneyTest.h"
#include "support/Marches.h"
#include "support/Messages.h"
#include "support/ScreenSize.h"
#include "support/ShapesJourney.h"
#include "ui/widget/MultiColumnTableView.h"
#include "ui/widget/window/AdvancedWindow.h"

namespace {

constexpr int kTavern = 140;
constexpr int64_t kAldric = 1001;
constexpr int64_t kMira = 1002;
constexpr int64_t kKael = 1006;
// A rune goes by two numbers. Cells in the rune table are matched by this type id, while the
// request to the server carries the item id below, so a test that picks rune 2502 expects item 81
// on the wire.
constexpr int64_t kBannerRune = 2502;
constexpr int kBannerRuneItem = 81;
// The id by which a row of the skills window is found. The request names the same slot by its
// place among the general's perks instead, which is 2.
constexpr int64_t kSideSlot = 3301;
constexpr int64_t kBannerPerk = 2302;
constexpr int kHirePrice = 150;

/// The sample city's tavern, and Aldric of level 3 at the player's side.
class TavernJourney : public JourneyTest {
protected:
    TavernJourney() {
        server().with([](sandbox::Realm& realm) {
            realm.city().clear_walkers();
            // Aldric has to be the first general in the list, because the test of the dead general
            // reaches him again as entry 0. Tests of a player without generals clear the list
            // after this has run.
            auto& aldric = *realm.player().add_generals();
            aldric.set_id(kAldric);
            aldric.set_level(3);
            aldric.set_experience(1250);
            // The order is part of the setup: a perk's place in the list is the slot index that a
            // rune is sent for. The Banner rune goes to index 2 and turns 2301 into 2302, and the
            // Blade sits at index 1.
            for (const int64_t perk : {2101, 2201, 2301}) {
                aldric.add_perks_ids(perk);
            }
        });
    }

    static CityView& scene() { return *CityView::current(); }
    static City& city() { return *Client::sharedInstance()->getCurCity(); }
    static GeneralModel& generals() { return *Client::sharedInstance()->getModelsFacade()->getGeneralModel(); }
    // Looks the window up anew at each call, so no test holds on to a closed one. The cast to a
    // reference throws when the node is of another class, which fails the test at once.
    TavernWindow& window() { return dynamic_cast<TavernWindow&>(driver_.wait("TavernWindow")); }

    void openTavern() {
        CityBuildingView& view = *city().getBuildingByID(kTavern)->getBuildingView();
        // The camera goes to the building first, since the tap below lands on a point of the
        // screen and would miss a tavern that is out of sight.
        scene().getZoomedLayer()->fastLookTo(view.position());
        driver_.advance(0.2f);
        shot("city-tavern");
        // The point is 20 units up from the view's own origin and is turned into world coordinates
        // only now, after the camera has moved. Worked out earlier, it would point to where the
        // tavern stood before.
        driver_.tap(view.toWorld({0, 20}));
        driver_.advance(0.4f);
        press("BuildingContextMenu/Generals");
    }

    // Taps and then lets the exchange with the server and the following frames run, so the next
    // check sees the result. A test that wants to look at the window while an answer is still due
    // must call driver_.tap() itself, as the held hire does.
    void press(const std::string& name) {
        driver_.tap(name);
        settle();
        driver_.advance(0.2f);
    }
    // For cells and rows, which are found by the data they hold and not by a name.
    void press(engine::Node& node) {
        driver_.tap(node);
        settle();
        driver_.advance(0.2f);
    }

    // Searches two levels only: the cells in the table's container and the direct children of each
    // cell. A general who is not in the list ends the test with his id in the message, so callers
    // need no null check.
    GeneralPortrait& portrait(int64_t generalId) {
        for (engine::Node* cell : window().getTable()->container()->children()) {
            for (engine::Node* child : cell->children()) {
                if (auto* each = dynamic_cast<GeneralPortrait*>(child); each && each->getGeneralId() == generalId) {
                    return *each;
                }
            }
        }
        throw std::runtime_error("no portrait of general " + std::to_string(generalId));
    }

    // A node that is missing or is no button counts as not enabled, so a true result also proves
    // that the button is there.
    bool enabled(const std::string& name) {
        const auto* button = dynamic_cast<const engine::Button*>(driver_.find(name));
        return button && button->isEnabled();
    }
};

TEST_F(TavernJourney, HiresForDiamondsOnceTheServerAgrees) {
    enterCity();
    openTavern();
    shot("tavern");
    press(portrait(kMira));
    EXPECT_TRUE(driver_.shows("buyLayer"));
    EXPECT_FALSE(driver_.shows("levelLayer"));
    shot("tavern-mira");

    // The refusal is used up by one request: the second hire below goes through although nothing
    // takes the refusal back.
    server().refuse(proto::HireGeneral, cm::LOWDIAMONDS);
    press("buyButton");
    EXPECT_TRUE(enabled("buyButton")) << "a refused hire gives the buttons back";
    EXPECT_TRUE(enabled("buyPromoButton"));

    // With the server holding its answers, the state between request and reply lasts long enough
    // to be checked. The tap is a bare one because press() would also settle, and it is in this
    // gap that both hire buttons must be off, so that a second tap cannot hire twice.
    server().hold();
    driver_.tap("buyButton");
    driver_.advance(0.2f);
    EXPECT_FALSE(enabled("buyButton"));
    EXPECT_FALSE(enabled("buyPromoButton"));
    server().resume();
    settle();
    driver_.advance(0.2f);
    const auto hires = server().received<proto::HireGeneral_in>();
    // The refused hire was received as well, so there are two requests, and the one that succeeded
    // is hires[1].
    ASSERT_EQ(hires.size(), 2u);
    EXPECT_EQ(hires[1].general_id(), kMira);
    EXPECT_EQ(hires[1].diamonds(), kHirePrice);
    // The agreement and the new list of generals come separately, and the checks below need the
    // list, so more time passes first.
    driver_.advance(0.5f);
    settle();
    EXPECT_NE(generals().findDynamicDataGeneral(kMira), nullptr);
    EXPECT_TRUE(driver_.shows("levelLayer")) << "the pushed list shows him hired";
    EXPECT_FALSE(driver_.shows("buyLayer"));
    // The sample player starts with 500 diamonds and ends with 350. The sum also shows that the
    // refused attempt cost nothing.
    EXPECT_EQ(Client::sharedInstance()->getUser().diamonds(), 500 - kHirePrice);

    press("closeButton");
    EXPECT_TRUE(cityTakesTouches());
}

TEST_F(TavernJourney, ANewPlayersFirstGeneralComesFree) {
    // Takes away the Aldric that the fixture added. Having no regular general is what makes the
    // offer free.
    server().with([](sandbox::Realm& realm) { realm.player().clear_generals(); });
    enterCity();
    openTavern();
    EXPECT_TRUE(driver_.shows("freePromoLabel"));
    EXPECT_FALSE(driver_.shows("pricePromoLayer"));
    shot("tavern-new-player");
    // The button of the offer needs no portrait chosen first. It hires the general on offer, who
    // is Kael for a new player.
    press("buyPromoButton");
    const auto hires = server().received<proto::HireGeneral_in>();
    ASSERT_EQ(hires.size(), 1u);
    EXPECT_EQ(hires[0].general_id(), kKael);
    // The price travels with the request, so a free hire has to say 0 here and not the usual
    // price.
    EXPECT_EQ(hires[0].diamonds(), 0);
    driver_.advance(0.5f);
    settle();
    EXPECT_NE(generals().findDynamicDataGeneral(kKael), nullptr);
    EXPECT_TRUE(driver_.shows("realPromoLabel")) << "the next offer is the general of the bank";
    shot("tavern-after-hire");
}

/// The large phone of the second week.
struct LargePhone : ScreenSize {
    LargePhone() : ScreenSize("2778x1284") {}
};
// The screen size is the first base on purpose: C++ builds bases in the order in which they are
// listed, so the size is in place before the journey's own constructor runs.
class LargePhoneTavernJourney : LargePhone, public TavernJourney {};

// A hired general's bar reads as his experience over what his next level takes, for one just hired too, whose bar is
// empty.
TEST_F(LargePhoneTavernJourney, AHiredGeneralsLevelBarSaysHisExperienceAndWhatTheNextLevelTakes) {
    enterCity();
    openTavern();
    // An ASSERT in here leaves only this lambda, not the test. The failure is still recorded, but
    // the steps after the call go on.
    const auto expectFigures = [&](int64_t general) {
        ASSERT_TRUE(driver_.shows("levelLayer")) << general;
        shot("tavern-level-" + std::to_string(general));
        const int64_t next = generals().calculateExperienceForNextLevel(general);
        ASSERT_GT(next, 0);
        const auto* label = dynamic_cast<const engine::Label*>(driver_.find("levelLayer/levelExperienceLabel"));
        ASSERT_NE(label, nullptr) << general << ": a bar without figures";
        // Both numbers pass through the same formatter as amounts elsewhere, so the check holds
        // for figures that are long enough to be grouped.
        EXPECT_EQ(label->text(),
                  StringUtils::getStringByAmount(generals().findDynamicDataGeneral(general)->experience()) + " / " +
                      StringUtils::getStringByAmount(next));
        // Measures the pixels of the text and not the label's box, which may be larger or smaller
        // than the words. No pixels at all would mean that the label exists but draws nothing.
        const DrawnPixels words(*label, {}, DrawnPixels::Of::Texts);
        ASSERT_FALSE(words.empty()) << general;
        const engine::Rect bar = driver_.wait("levelLayer").worldBoundingBox();
        // Two opposite corners are enough: when both lie in the bar's rectangle, so does
        // everything between them.
        EXPECT_TRUE(bar.contains(words.box().origin) && bar.contains({words.box().maxX(), words.box().maxY()}))
            << general << ": the figures leave the bar";
    };
    press(portrait(kAldric));
    expectFigures(kAldric);

    // Just hired, with an empty bar.
    const auto* offered = dynamic_cast<const GeneralPortrait*>(driver_.find("buyGeneralLayer/promoGeneral"));
    ASSERT_NE(offered, nullptr);
    // The id is copied before the hire, because afterwards the offer passes to another general and
    // the same node may show him instead.
    const int64_t hired = offered->getGeneralId();
    press("buyPromoButton");
    driver_.advance(0.5f);
    settle();
    ASSERT_NE(generals().findDynamicDataGeneral(hired), nullptr);
    // Makes sure that this really is the empty bar. With some experience already gained, the
    // second call would only repeat Aldric's case.
    ASSERT_EQ(generals().findDynamicDataGeneral(hired)->experience(), 0);
    press(portrait(hired));
    expectFigures(hired);
}

/// The corner phone of the second week.
struct CornerPhone : ScreenSize {
    CornerPhone() : ScreenSize("1176x664") {}
};
class CornerPhoneTavernJourney : CornerPhone, public TavernJourney {};

// A general whose saved experience is past what his next level takes has risen by the time the player looks, and one
// at his last level has a full bar that says so instead of figures towards a level that does not come.
TEST_F(CornerPhoneTavernJourney, AGeneralPastHisMarkHasRisenAndOneAtHisLastLevelIsToldSo) {
    // Kael is saved at level 1 with 1200 experience. That is past the mark of level 2 but short of
    // the 1400 for level 3, so he must read as level 2 with "1200 / 1400". Mira is saved at level
    // 5, the last one, where no next mark exists.
    server().with([](sandbox::Realm& realm) {
        auto& kael = *realm.player().add_generals();
        kael.set_id(kKael);
        kael.set_level(1);
        kael.set_experience(1200);
        auto& mira = *realm.player().add_generals();
        mira.set_id(kMira);
        mira.set_level(5);
        mira.set_experience(2500);
    });
    enterCity();
    openTavern();
    // A hidden label gives "(none)" just as a missing one does, so old text left in a hidden label
    // cannot pass for the figures on the bar.
    const auto figures = [&] {
        const auto* label = dynamic_cast<const engine::Label*>(driver_.find("levelLayer/levelExperienceLabel"));
        return label && label->isVisible() ? label->text() : std::string("(none)");
    };
    const auto level = [&] {
        const auto* label = dynamic_cast<const engine::Label*>(driver_.find("levelLayer/levelLabel"));
        return label ? label->text() : std::string("(none)");
    };
    press(portrait(kKael));
    shot("tavern-kael-risen");
    EXPECT_EQ(level(), "2");
    EXPECT_EQ(figures(), "1200 / 1400") << "his experience over what level 3 takes";

    press(portrait(kMira));
    shot("tavern-mira-last-level");
    EXPECT_EQ(level(), "5");
    EXPECT_EQ(figures(), "Highest level");
    const auto* bar = driver_.find("levelLayer/levelProgressLayer");
    ASSERT_NE(bar, nullptr);
    // A general at the last level has no next mark to divide by, and a bar worked out from a mark
    // of zero could end up with no width.
    EXPECT_GT(bar->contentSize().width, 0);
}

// Before any regular general, each of them reads "Free", and the chosen one's price says that this is one hire's,
// which the others' prices show once he is hired.
TEST_F(CornerPhoneTavernJourney, TheFreeHireSaysThatItIsForOneGeneralOnly) {
    server().with([](sandbox::Realm& realm) { realm.player().clear_generals(); });
    enterCity();
    openTavern();
    press(portrait(kMira));
    shot("tavern-free-mira");
    ASSERT_TRUE(driver_.shows("buyLayer/freeLabel"));
    // The last part of the path is the wording itself, so the check fails both when the note is
    // gone and when its text changes.
    EXPECT_TRUE(driver_.shows("buyLayer/Only for one general"));
    // Chooses the general on offer. Hiring him does not use up the one free regular hire, so the
    // note that was just there for Mira must go.
    press("buyGeneralLayer/selectGenerlButton");
    shot("tavern-free-kael");
    EXPECT_FALSE(driver_.shows("buyLayer/Only for one general"))
        << "the general on offer, whose hire leaves the next one free";

    // The press before this chose the general on offer, and the buy button acts on the chosen one,
    // so Mira has to be chosen again.
    press(portrait(kMira));
    press("buyButton");
    driver_.advance(0.5f);
    settle();
    ASSERT_NE(generals().findDynamicDataGeneral(kMira), nullptr);
    // Aldric was cleared from the realm above, so here he is one more general for hire, and his
    // panel shows a price where it would otherwise show his level.
    press(portrait(kAldric));
    shot("tavern-after-free-hire");
    EXPECT_TRUE(driver_.shows("buyLayer/priceLayer")) << "the next one costs diamonds";
    EXPECT_FALSE(driver_.shows("buyLayer/Only for one general"));
}

// A hired general at rest has nothing on his badge, and no empty plate stands under his portrait; one on offer still
// has his price on it.
TEST_F(LargePhoneTavernJourney, AHiredGeneralAtRestHasNoEmptyPlateUnderHisPortrait) {
    enterCity();
    openTavern();
    shot("tavern-portraits");
    const auto badge = [&](int64_t general) -> const engine::Node& {
        const engine::Node* layer = portrait(general).getStateLayer();
        EXPECT_NE(layer, nullptr);
        return *layer;
    };
    // Has to hold before the next check means anything: a hidden badge draws no pixels either, and
    // would pass as one without an empty plate.
    ASSERT_TRUE(badge(kAldric).isVisible()) << "Aldric is idle, and his state has a picture";
    EXPECT_TRUE(DrawnPixels(badge(kAldric)).empty()) << "an empty plate under a hired general";
    // The opposite case, which shows that reading a badge's pixels does find a plate and a price
    // where they are drawn.
    const DrawnPixels offered(badge(kMira));
    EXPECT_FALSE(offered.empty());
    EXPECT_FALSE(DrawnPixels(badge(kMira), {}, DrawnPixels::Of::Texts).empty()) << "the price on the plate";
}

// The skills window is smaller than the tavern that opens it, whose frame showed below and beside it as its own.
TEST_F(LargePhoneTavernJourney, TheSkillsWindowCoversTheTavernThatOpensIt) {
    enterCity();
    openTavern();
    press(portrait(kAldric));
    press("editButton");
    ASSERT_NE(window().getPerkWindow(), nullptr);
    shot("tavern-skills-over-tavern");
    // Compares the boxes of drawn pixels and not the sizes of the nodes, since what matters is
    // whether a strip of the tavern's frame can be seen beside the skills window.
    const engine::Rect top = DrawnPixels(windowFrameOf(*window().getPerkWindow())).box();
    const engine::Rect below = DrawnPixels(windowFrameOf(window())).box();
    // An empty box would lie inside nearly anything, so the tavern must have been drawn for the
    // comparison to count.
    ASSERT_GT(below.size.width, 0);
    // One unit of slack on each side allows for soft or rounded edges. With the skills drawn from
    // 100 to 900, a tavern from 99 to 901 passes and one from 98 does not.
    EXPECT_TRUE(below.minX() >= top.minX() - 1 && below.maxX() <= top.maxX() + 1 && below.minY() >= top.minY() - 1 &&
                below.maxY() <= top.maxY() + 1)
        << "the tavern from " << below.minX() << "," << below.minY() << " to " << below.maxX() << "," << below.maxY()
        << " shows around the skills from " << top.minX() << "," << top.minY() << " to " << top.maxX() << ","
        << top.maxY();
}

// A perk's information box stood undimmed over the tavern, whose frame around it read as the box's own: the tavern
// either stays whole under a dim, or none of it shows around the box.
TEST_F(LargePhoneTavernJourney, APerksInformationCoversOrDimsTheTavernUnderIt) {
    enterCity();
    openTavern();
    press(portrait(kAldric));
    press("perkGrid/perkButton");
    const engine::Node& box = driver_.wait("BufInfoView");
    shot("tavern-perk-info-over-tavern");
    const engine::Rect top = DrawnPixels(windowFrameOf(box)).box();
    const engine::Rect below = DrawnPixels(windowFrameOf(window())).box();
    ASSERT_GT(below.size.width, 0);
    const bool covered = below.minX() >= top.minX() - 1 && below.maxX() <= top.maxX() + 1 &&
                         below.minY() >= top.minY() - 1 && below.maxY() <= top.maxY() + 1;
    const engine::Size screen = engine::Director::instance().visibleSize();
    bool dimmed = false;
    // Climbs from the box through its parents and looks at the children of each for a dim, which
    // may be a child of the box or a sibling further up. It stops at the first AdvancedWindow,
    // after that window's own children were looked at, so that a dim belonging to something
    // further out is not counted.
    for (const engine::Node* node = &box; node && !dimmed; node = node->parent()) {
        for (const engine::Node* child : node->children()) {
            const engine::Rect area = child->worldBoundingBox();
            // Only a visible colour layer that reaches all four edges of the screen counts. One
            // that covers just the box would leave the tavern's frame bright around it.
            dimmed =
                dimmed || (dynamic_cast<const engine::ColorLayer*>(child) && child->isVisible() && area.minX() <= 0 &&
                           area.minY() <= 0 && area.maxX() >= screen.width && area.maxY() >= screen.height);
        }
        if (dynamic_cast<const AdvancedWindow*>(node)) {
            break;
        }
    }
    EXPECT_TRUE(covered || dimmed) << "the tavern from " << below.minX() << "," << below.minY() << " to "
                                   << below.maxX() << "," << below.maxY() << " shows undimmed around the box from "
                                   << top.minX() << "," << top.minY() << " to " << top.maxX() << "," << top.maxY();
}

TEST_F(TavernJourney, ARuneTeachesTheThirdSlotItsPerk) {
    enterCity();
    openTavern();
    press(portrait(kAldric));
    press("perkGrid/perkButton");
    ASSERT_TRUE(driver_.shows("BufInfoView")) << "a perk tells what it does";
    shot("tavern-perk-info");
    // The information box lies over the tavern and must be gone before the edit button is pressed,
    // or the tap would meet the box.
    driver_.back();
    driver_.advance(0.3f);
    ASSERT_FALSE(driver_.shows("BufInfoView"));
    press("editButton");
    // This reference is good only while the skills window is open. Applying the rune closes it, so
    // nothing below that press may use it.
    GeneralChangePerkWindow& perks = *window().getPerkWindow();
    shot("tavern-perks");
    GeneralChangePerkCell* sideSlot = nullptr;
    for (GeneralChangePerkCell* row : perks.getPerkRows()) {
        if (row->getPerkData().slotId == kSideSlot) {
            sideSlot = row;
        }
    }
    ASSERT_NE(sideSlot, nullptr);
    // The slot is chosen before the rune. The other way round, the window asks for a skill first
    // and keeps its apply button off.
    press(*sideSlot);
    InventoryCell* rune = nullptr;
    // The container may hold nodes that are no inventory cells. The cast passes over them, and the
    // type id then picks the Banner rune.
    for (engine::Node* node : perks.getRuneTable()->container()->children()) {
        if (auto* cell = dynamic_cast<InventoryCell*>(node); cell && cell->getModel()->getTypeId() == kBannerRune) {
            rune = cell;
        }
    }
    ASSERT_NE(rune, nullptr);
    press(*rune);
    press(*perks.getApplyButton());

    const auto uses = server().received<proto::ItemsUse_in>();
    ASSERT_EQ(uses.size(), 1u);
    EXPECT_THAT(uses[0].items(), testing::ElementsAre(kBannerRuneItem));
    EXPECT_FALSE(uses[0].has_subject()) << "OT_UNDEFINED stays off the wire";
    EXPECT_EQ(uses[0].cmdid(), go::ICI_CHANGE_PERK);
    EXPECT_EQ(uses[0].general_id(), kAldric);
    // Counted from 0, so 2 is the third slot, the one whose row was found by slot id 3301.
    EXPECT_EQ(uses[0].slot_index(), 2);
    EXPECT_EQ(window().getPerkWindow(), nullptr);
    driver_.advance(0.5f);
    settle();
    // Reading entry 2 of a shorter repeated field is out of bounds, so the size has to stop the
    // test first.
    ASSERT_GT(generals().findDynamicDataGeneral(kAldric)->perks_ids_size(), 2);
    EXPECT_EQ(generals().findDynamicDataGeneral(kAldric)->perks_ids(2), kBannerPerk);
    EXPECT_TRUE(driver_.shows("TavernWindow"));
}

TEST_F(TavernJourney, EachSkillOfAGeneralReadsAsItsOwnAndAnIdleOneShowsItsBadge) {
    enterCity();
    openTavern();
    EXPECT_TRUE(portrait(kAldric).getStateLayer()->isVisible()) << "Aldric is idle, and his state has a picture";
    shot("tavern-idle-badge");
    press(portrait(kAldric));
    press("editButton");
    // Goes from wording to perk, so that a second row with the same words meets the first. If
    // "Blade" came with perk 2201 and then with 2101, emplace would keep 2201, report that nothing
    // was added, and the comparison would fail. Rows that share one perk may share its words.
    std::map<std::string, int64_t> perkOfWording;
    for (GeneralChangePerkCell* row : window().getPerkWindow()->getPerkRows()) {
        const int64_t perk = row->getPerkData().perkId;
        const std::string wording = row->getTitleLabel()->text();
        const auto [seen, added] = perkOfWording.emplace(wording, perk);
        EXPECT_TRUE(added || seen->second == perk) << "two skills read \"" << wording << "\"";
    }
    // Aldric knows three perks, so at least three wordings must differ. Without this, a list with
    // no rows would pass.
    EXPECT_GE(perkOfWording.size(), 3u);
    shot("tavern-skills");
}

TEST_F(TavernJourney, ADeadGeneralIsSpedUpWithDiamonds) {
    server().with([](sandbox::Realm& realm) {
        pb::general::GeneralEntity& aldric = *realm.player().mutable_generals(0);
        aldric.set_is_dead(true);
        // The rest began a minute ago and has ten minutes to go, so there is time left to buy off
        // and the price cannot be zero.
        aldric.set_cooldown_started(realm.nowMs() - 60'000);
        aldric.set_cooldown_till(realm.nowMs() + 600'000);
    });
    enterCity();
    openTavern();
    press(portrait(kAldric));
    EXPECT_TRUE(driver_.shows("speedUpLayer"));
    EXPECT_FALSE(driver_.shows("editButton"));
    shot("tavern-dead");
    press("speedUpButton");
    ASSERT_TRUE(driver_.shows("SpeedupView"));
    shot("tavern-speedup");
    press("buttonSpeedup");
    const auto uses = server().received<proto::ItemsUse_in>();
    ASSERT_EQ(uses.size(), 1u);
    // Here the general is named by subject and spec together. A rune for a perk leaves the subject
    // unset and uses general_id instead.
    EXPECT_EQ(uses[0].subject(), cm::OT_GENERAL);
    EXPECT_EQ(uses[0].spec(), kAldric);
    EXPECT_GT(uses[0].diamonds(), 0);
    driver_.advance(1.5f);
    settle();
    EXPECT_FALSE(generals().findDynamicDataGeneral(kAldric)->is_dead());
    EXPECT_TRUE(driver_.shows("editButton")) << "a recovered general may learn again";
}

}  // namespace

TEST_F(TavernJourney, AGeneralNearAPlayersCityIsNotSpedUpAndTheAlertSaysWhy) {
    // Two minutes in all. The army set out 120000 * 4 / 5 = 96000 ms ago and has 24000 ms to go,
    // which is inside the last quarter of 30000 ms.
    constexpr int64_t kMarchMs = 120'000;
    server().with([](sandbox::Realm& realm) {
        // Four fifths of the way there: in the last quarter, which a march on a player may not shorten.
        auto army = marchOnBrannoch(realm.city().id(), realm.nowMs() - kMarchMs * 4 / 5, kMarchMs);
        // Ties the march to Aldric. He is alive and idle otherwise, and it is this march that
        // makes his panel offer a speed-up.
        army.set_generalid(kAldric);
        *realm.city().add_attackarmies() = army;
    });
    enterCity();
    openTavern();
    press(portrait(kAldric));
    ASSERT_TRUE(driver_.shows("speedUpLayer"));
    press("speedUpButton");
    // The refusal has to come before the window that spends diamonds opens, and the alert takes
    // its place.
    EXPECT_FALSE(driver_.shows("SpeedupView"));
    driver_.wait("DialogWindow", 1);
    EXPECT_EQ(dynamic_cast<engine::Label&>(driver_.wait("DialogWindow/titleLabel", 1)).text(),
              "Too close to the target");
    EXPECT_TRUE(driver_.shows("DialogWindow/A march against a player cannot be sped up in its last quarter."));
    shot("tavern-march-limit");
    press("DialogWindow/buttonLayer/LabelButton/OK");
    EXPECT_FALSE(driver_.shows("DialogWindow"));
    EXPECT_TRUE(driver_.shows("TavernWindow")) << "the tavern stays open under the alert";
}

TEST_F(TavernJourney, ASlotThatTheGeneralHasNotReachedSaysWhenItOpensAndTakesNoRune) {
    constexpr int64_t kLastSlot = 3302;  // a side skill from level 4; Aldric is of level 3
    enterCity();
    openTavern();
    press(portrait(kAldric));
    press("editButton");
    GeneralChangePerkWindow& perks = *window().getPerkWindow();
    for (GeneralChangePerkCell* row : perks.getPerkRows()) {
        if (row->getPerkData().slotId == kLastSlot) {
            press(*row);
        }
    }
    EXPECT_TRUE(driver_.shows("GeneralChangePerkWindow/This skill opens at level 4 of the general."));
    // The Banner rune fits side skills, and this slot is one, so the general's level is the only
    // thing that stands in the way.
    for (engine::Node* node : perks.getRuneTable()->container()->children()) {
        if (auto* cell = dynamic_cast<InventoryCell*>(node); cell && cell->getModel()->getTypeId() == kBannerRune) {
            press(*cell);
        }
    }
    shot("tavern-closed-slot");
    EXPECT_FALSE(perks.getApplyButton()->isEnabled()) << "the server would refuse the rune";
    // The window stops the rune by itself: no request goes out for the server to turn down.
    EXPECT_TRUE(server().received<proto::ItemsUse_in>().empty());
}

TEST_F(TavernJourney, ARuneThatTheChosenSkillDoesNotTakeSaysWhy) {
    constexpr int64_t kMainSlot = 3201;  // Aldric's second skill, which holds the Blade
    constexpr int64_t kLastSlot = 3302;  // a side skill from level 4
    constexpr int64_t kBladeRune = 2501;
    constexpr int64_t kBootsRune = 2503;  // a side skill's rune
    enterCity();
    openTavern();
    press(portrait(kAldric));
    press("editButton");
    GeneralChangePerkWindow& perks = *window().getPerkWindow();
    // Searches the rows again for each case, so nothing depends on a row outliving the press
    // before it. A missing slot throws with its id.
    const auto slot = [&](int64_t slotId) -> GeneralChangePerkCell& {
        for (GeneralChangePerkCell* row : perks.getPerkRows()) {
            if (row->getPerkData().slotId == slotId) {
                return *row;
            }
        }
        throw std::runtime_error("no slot " + std::to_string(slotId));
    };
    const auto rune = [&](int64_t typeId) -> InventoryCell& {
        for (engine::Node* node : perks.getRuneTable()->container()->children()) {
            if (auto* cell = dynamic_cast<InventoryCell*>(node); cell && cell->getModel()->getTypeId() == typeId) {
                return *cell;
            }
        }
        throw std::runtime_error("no rune " + std::to_string(typeId));
    };
    // The case without a slot must come first: the window opens with no skill chosen, and no step
    // here undoes a choice. In the later cases one thing is wrong at a time: the kind, then the
    // perk already held, then the level, since Boots do fit the side skill of the last case.
    const struct {
        int64_t slot;  // 0: none chosen
        int64_t rune;
        const char* says;
    } cases[] = {
        {0, kBootsRune, "Choose a skill first, then a rune for it."},
        {kMainSlot, kBootsRune, "This rune fits another kind of skill: Side skill."},
        {kMainSlot, kBladeRune, "This skill has that rune's perk already."},
        {kLastSlot, kBootsRune, "This skill opens at level 4 of the general."},
    };
    for (const auto& each : cases) {
        if (each.slot != 0) {
            press(slot(each.slot));
        }
        press(rune(each.rune));
        EXPECT_TRUE(driver_.shows(std::string("GeneralChangePerkWindow/") + each.says)) << each.says;
        EXPECT_FALSE(perks.getApplyButton()->isEnabled()) << each.says;
    }
    shot("tavern-rune-refused");
    EXPECT_TRUE(server().received<proto::ItemsUse_in>().empty());
}

TEST_F(TavernJourney, ARuneOfThePerkThatTheSlotHoldsIsNotSpent) {
    constexpr int64_t kMainSlot = 3201;  // Aldric's second skill, the Blade's
    constexpr int64_t kBladeRune = 2501;
    constexpr int kBladeRuneItem = 80;
    enterCity();
    openTavern();
    press(portrait(kAldric));
    press("editButton");
    GeneralChangePerkWindow& perks = *window().getPerkWindow();
    for (GeneralChangePerkCell* row : perks.getPerkRows()) {
        if (row->getPerkData().slotId == kMainSlot) {
            press(*row);
        }
    }
    for (engine::Node* node : perks.getRuneTable()->container()->children()) {
        if (auto* cell = dynamic_cast<InventoryCell*>(node); cell && cell->getModel()->getTypeId() == kBladeRune) {
            press(*cell);
        }
    }
    EXPECT_FALSE(perks.getApplyButton()->isEnabled()) << "the slot holds the Blade already";
    // Has to be checked before the command below, which goes to the server itself and would be
    // among the requests.
    EXPECT_TRUE(server().received<proto::ItemsUse_in>().empty());

    // Nor does the server take the rune for it.
    gameCommand::ItemsUse::create({kBladeRuneItem}, cm::OT_UNDEFINED, go::ICI_CHANGE_PERK, 0, 0, kAldric, 1)
        ->execute(false);
    // The command went past the window and its disabled button, with item 80 for slot index 1, to
    // put the same question to the server. Its answer must be in before the items are counted.
    settle();
    // Counts in the realm and not in the client's copy, so the result is the server's own. A stack
    // that was spent and removed gives 0, which fails against the expected 1.
    EXPECT_EQ(server().with([](sandbox::Realm& realm) {
        for (const go::Item& item : realm.user().items()) {
            if (item.id() == kBladeRuneItem) {
                return item.count();
            }
        }
        return 0;
    }),
              1);
}

TEST_F(TavernJourney, TheBackKeyTurnsFromAGeneralsDescriptionToHisDetailsAndThenClosesTheTavern) {
    enterCity();
    openTavern();
    press(portrait(kAldric));
    press("infoButton");
    ASSERT_TRUE(driver_.shows("detailInfoLayer"));
    // The first back may undo only the innermost step. The tavern has to be still open after it,
    // with the details in the place of the description.
    driver_.back();
    driver_.advance(0.3f);
    ASSERT_TRUE(driver_.shows("TavernWindow"));
    EXPECT_FALSE(driver_.shows("detailInfoLayer"));
    EXPECT_TRUE(driver_.shows("infoLayer"));
    driver_.back();
    settle();
    driver_.advance(0.3f);
    EXPECT_FALSE(driver_.shows("TavernWindow"));
    EXPECT_TRUE(cityTakesTouches());
}

TEST_F(TavernJourney, TheGeneralOnOfferIsChosenByHisPortraitAndTheDescriptionsBackReturnsToHim) {
    enterCity();
    openTavern();
    press(portrait(kAldric));
    ASSERT_TRUE(driver_.shows("buyGeneralLayer")) << "the sample tavern offers a general";
    const auto* offered = dynamic_cast<const GeneralPortrait*>(driver_.find("buyGeneralLayer/promoGeneral"));
    ASSERT_NE(offered, nullptr);
    const int64_t promo = offered->getGeneralId();
    // Aldric is the one chosen at this point. If he were on offer too, the name would match below
    // even when the press did nothing.
    ASSERT_NE(promo, kAldric);
    // Copied as a string before anything is pressed, so it can be compared with the label in the
    // details panel twice: after choosing him and after coming back from his description.
    const std::string name = dynamic_cast<const engine::Label&>(*driver_.find("shortBuyNameLabel")).text();
    press("TavernWindow/selectGenerlButton");
    EXPECT_EQ(dynamic_cast<const engine::Label&>(*driver_.find("infoLayer/shortNameLabel")).text(), name);
    shot("tavern-offer-chosen");

    press("infoLayer/infoButton");
    ASSERT_TRUE(driver_.shows("detailInfoLayer"));
    EXPECT_FALSE(driver_.shows("infoLayer"));
    press("detailInfoLayer/backButton");
    EXPECT_FALSE(driver_.shows("detailInfoLayer"));
    EXPECT_TRUE(driver_.shows("infoLayer"));
    EXPECT_EQ(dynamic_cast<const engine::Label&>(*driver_.find("infoLayer/shortNameLabel")).text(), name)
        << "the same general";
}

TEST_F(TavernJourney, ThePerkWindowLeavesWithTheTavernThatOpenedIt) {
    enterCity();
    openTavern();
    press(portrait(kAldric));
    press("editButton");
    ASSERT_TRUE(driver_.shows("GeneralChangePerkWindow"));

    // What a lesson's step or another window taking the screen does: the tavern's state goes, the perk window with it,
    // since only the tavern could close it.
    Game::getModel()->getWindowModel()->removeAllStates();
    settle();
    driver_.advance(0.3f);
    EXPECT_FALSE(driver_.shows("TavernWindow"));
    EXPECT_FALSE(driver_.shows("GeneralChangePerkWindow"));
    // A window can be gone from sight and still leave a layer that takes the touches, so the city
    // itself is tried as well.
    EXPECT_TRUE(cityTakesTouches());
}
