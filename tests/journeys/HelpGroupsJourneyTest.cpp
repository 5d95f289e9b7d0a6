/*
 * Opens the settings' help at several screen shapes and checks both what its groups list and how
 * it is laid out. The tests walk the live node tree: they find the open group through its table,
 * gather visible labels and compare boxes in world coordinates, or drawn pixels where boxes would
 * be too coarse. Unit pages are reached from the barracks and from the help, and their words and
 * figures are compared with the sample world's. Windows are closed again inside the loops, since
 * the next round starts from the list underneath.
 */
#include <algorithm>
#include <functional>
#include <map>
#include <set>

#include <gmock/gmock.h>

#include "engine/control/Button.h"
#include "engine/control/TableView.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/text/Label.h"
#include "logic/model/Client.h"
#include "logic/model/city/Building.h"
#include "logic/model/city/City.h"
#include "logic/rules/LocString.h"
#include "screens/army/UnitInfoView.h"
#include "screens/barracks/BarracksCell.h"
#include "screens/city/CityView.h"
#include "screens/city/building/CityBuildingView.h"
#include "screens/finder/ThiefCellPlayer.h"
#include "screens/help/FaqGroup.h"
#include "support/DrawnPixels.h"
#include "support/JourneyTest.h"
#include "support/Shape.h"
#include "support/Stores.h"
#include "ui/widget/description/StatInfo.h"
#include "ui/widget/window/AdvancedWindow.h"

namespace {

/// The settings' help, at each of the phones' shapes.
class HelpGroupsShape : public JourneyTest, public testing::WithParamInterface<Shape> {
protected:
    // The size is set in the constructor because GoogleTest runs it before SetUp and the test
    // body, so the city is entered at the shape under test.
    HelpGroupsShape() { engine::Director::instance().setFrameSize({GetParam().width, GetParam().height}); }

    void openHelp() {
        // Every button of the strip holds a control of the same name.
        const auto& strip = driver_.wait("SettingTopPanel").children();
        // The search yields an iterator to a child pointer, hence two stars to reach the node. The
        // tap goes to that node itself, as a bare name would fit both the button and the control
        // inside it.
        driver_.tap(
            **std::find_if(strip.begin(), strip.end(), [](auto& node) { return node->name() == "settingButton"; }));
        settle();
        driver_.tap("Help");
        settle();
    }
};

/// The group whose window is open, found through its list.
FaqGroup* openGroup(engine::Node& node) {
    // A table counts only if it is visible, is fed by a FaqGroup and that group has a window.
    // Failing one of these does not end the search, which goes on into the table's children.
    if (auto* table = dynamic_cast<engine::TableView*>(&node); table && node.isVisible()) {
        if (auto* group = dynamic_cast<FaqGroup*>(table->dataSource()); group && group->getWindow()) {
            return group;
        }
    }
    for (engine::Node* child : node.children()) {
        if (FaqGroup* group = openGroup(*child)) {
            return group;
        }
    }
    // Null means that no group is open below this node. Tests use this after closing a window to
    // show that it is really gone.
    return nullptr;
}

// A hidden node cuts off its whole branch, so a label inside a hidden panel is not collected even
// if its own flag is on. Empty labels are left out, as they have a box but no words. The pointers
// stay owned by the tree and hold only while the view lives.
void collectTexts(const engine::Node& node, std::vector<const engine::Label*>& texts) {
    if (!node.isVisible()) {
        return;
    }
    if (const auto* label = dynamic_cast<const engine::Label*>(&node); label && !label->text().empty()) {
        texts.push_back(label);
    }
    for (const auto& child : node.children()) {
        collectTexts(*child, texts);
    }
}

/// The row shows a picture, and its words lie whole inside it, none over another.
void expectEntryReadsWhole(const ThiefCellPlayer& row) {
    // World boxes are used throughout, because the labels sit at different depths and their local
    // coordinates cannot be compared.
    const engine::Rect box = row.worldBoundingBox();
    const engine::Node* picture = nullptr;
    for (const auto& child : row.children()) {
        picture = child->name() == "layerUserPic" ? child.get() : picture;
    }
    // A fatal assertion returns from this helper only; the calling test goes on to the next row.
    ASSERT_NE(picture, nullptr);
    EXPECT_FALSE(picture->children().empty()) << "no picture";
    std::vector<const engine::Label*> texts;
    collectTexts(row, texts);
    EXPECT_GE(texts.size(), 2u) << "a name and a description";
    // The trait icons of a troop stand side by side, none over the next.
    std::vector<engine::Rect> traits;
    for (const auto& child : row.children()) {
        if (child->name() == "nodeAbility") {
            for (const auto& icon : child->children()) {
                if (icon->isVisible()) {
                    traits.push_back(icon->worldBoundingBox());
                }
            }
        }
    }
    for (size_t one = 0; one < traits.size(); ++one) {
        for (size_t other = one + 1; other < traits.size(); ++other) {
            const engine::Rect common = traits[one].intersection(traits[other]);
            // Two icons overlap only if their common part has both width and height. Icons
            // spanning 0 to 20 and 20 to 40 share a width of 0 and pass.
            EXPECT_TRUE(common.size.width <= 0 || common.size.height <= 0)
                << "trait icons " << one << " and " << other << " overlap by " << common.size.width << " x "
                << common.size.height;
        }
    }
    for (size_t one = 0; one < texts.size(); ++one) {
        // A label may stick out by up to half a unit on a side before it counts as running out of
        // the row.
        const engine::Rect place = texts[one]->worldBoundingBox();
        EXPECT_TRUE(place.minX() >= box.minX() - 0.5f && place.maxX() <= box.maxX() + 0.5f &&
                    place.minY() >= box.minY() - 0.5f && place.maxY() <= box.maxY() + 0.5f)
            << "\"" << texts[one]->text() << "\" runs out of its row";
        for (size_t other = one + 1; other < texts.size(); ++other) {
            const engine::Rect common = place.intersection(texts[other]->worldBoundingBox());
            // The line boxes of a name and the description under it may touch by a few pixels.
            EXPECT_TRUE(common.size.width <= 3 || common.size.height <= 3)
                << "\"" << texts[one]->text() << "\" lies over \"" << texts[other]->text() << "\" by "
                << common.size.width << " x " << common.size.height;
        }
    }
}

TEST_P(HelpGroupsShape, EachGroupListsWhatTheWorldHasOfItsKindAndEveryEntryReadsWhole) {
    // The world has no elite, unique or other troops: those groups stay empty.
    const std::vector<std::pair<std::string, std::set<std::string>>> groups = {
        {"Books", {"Battle Fury", "Iron Vigour"}},
        {"Scrolls",
         {"Builder's Hourglass", "Builder's Great Hourglass", "Sergeant's Hourglass", "Sergeant's Great Hourglass",
          "Sergeant's Grand Hourglass", "Scholar's Great Hourglass", "Scholar's Grand Hourglass", "Scout's Hourglass",
          "Scout's Great Hourglass"}},
        {"Troops", {"Valkyrie", "Pyromancer", "Berserker", "Knight", "Crossbowman", "Pikeman"}},
        {"Elite troops", {}},
        {"Unique troops", {}},
        {"Other troops", {}},
        {"Chests", {"Sealed Chest"}},
        {"Other items",
         {"Map Fragment", "Iron Key", "Waystone", "Wild Portal", "War Banner", "Swift Horseshoes", "Stone Ward",
          "Watch Horn", "Pathfinder's Map", "Purple Crystal"}},
    };
    enterCity();
    openHelp();
    // The width goes into the picture's name, so runs at different shapes do not share one.
    const std::string shape = std::to_string(static_cast<int>(GetParam().width));
    for (const auto& [title, entries] : groups) {
        SCOPED_TRACE(title);
        if (title == "Other items") {
            // The last group lies below the fold at the wide shapes.
            const engine::Rect first = driver_.find("SettingView/Books")->worldBoundingBox();
            // The drag starts at the first group's lower y and ends three heights past its upper
            // one, four heights in total. For a group from 100 to 150 that is from 100 to 300.
            driver_.drag({first.midX(), first.minY()}, {first.midX(), first.maxY() + first.size.height * 3});
            settle();
        }
        driver_.tap("SettingView/" + title);
        settle();
        driver_.advance(0.5f);
        // Searched from the running scene, since the group opens in a window of its own and not
        // below the settings' view.
        FaqGroup* group = openGroup(*engine::Director::instance().runningScene());
        ASSERT_NE(group, nullptr) << driver_.dump();
        // A set ignores order and repeats, so it only answers which names are listed. The order is
        // judged through the sorters, kept in a vector as they come.
        std::set<std::string> listed;
        std::vector<double> sorters;
        for (const auto& item : group->getItems()) {
            listed.insert(locString(TextId{item.titleid()}));
            sorters.push_back(item.sorter());
        }
        // Items and units are read alike whatever the group, so a troop among the books, or a book
        // among the troops, would show up as a name too many.
        for (const auto& unit : group->getUnits()) {
            listed.insert(locString(TextId{unit.titleid()}));
            sorters.push_back(unit.sorter());
        }
        EXPECT_EQ(listed, entries);
        // Equal neighbours are allowed; a sorter smaller than the one before it is not.
        EXPECT_TRUE(std::is_sorted(sorters.begin(), sorters.end()));
        EXPECT_EQ(driver_.shows("Nothing of this kind is to be had yet."), entries.empty())
            << "an empty group says that it is empty, and only an empty one";
        shot("help-" + title + "-" + shape);

        // Every row in sight, at the top and at the foot of the list.
        engine::TableView& table = *group->getTable();
        const engine::Rect view = table.worldBoundingBox();
        std::set<size_t> seen;
        // The first pass looks at the list as it opened, the second after a drag to its foot.
        for (bool foot : {false, true}) {
            if (foot) {
                // The finger starts 10 inside the view's lower y and travels five view heights
                // less 10. For a view 300 high that is 1490.
                driver_.drag({view.midX(), view.minY() + 10}, {view.midX(), view.maxY() + view.size.height * 4});
                settle();
                driver_.advance(1);
            }
            for (size_t index = 0; index < entries.size(); ++index) {
                const auto* row = dynamic_cast<const ThiefCellPlayer*>(table.cellAtIndex(index));
                // A row without a cell, or cut by the view's edge, is skipped, because its words
                // could not be judged fairly. Rows in the middle of a long list may be missed by
                // both passes; the checks after the loop ask only for the first and the last.
                if (!row || row->worldBoundingBox().minY() < view.minY() - 0.5f ||
                    row->worldBoundingBox().maxY() > view.maxY() + 0.5f) {
                    continue;
                }
                SCOPED_TRACE(index);
                seen.insert(index);
                expectEntryReadsWhole(*row);
            }
        }
        EXPECT_TRUE(entries.empty() || seen.count(0)) << "the first row lies whole in sight";
        EXPECT_TRUE(entries.empty() || seen.count(entries.size() - 1)) << "the last row lies whole in sight";
        // The window is closed before the next title is tapped, as the titles stand in the
        // settings' view beneath it.
        driver_.tap(*static_cast<engine::Node*>(group->getWindow()->getCloseButton()));
        settle();
        EXPECT_EQ(openGroup(*engine::Director::instance().runningScene()), nullptr);
    }
}

// The shapes apply to every TEST_P of this fixture, including the quick help test further down,
// since GoogleTest joins tests and values when it starts and not in source order.
INSTANTIATE_TEST_SUITE_P(Shapes, HelpGroupsShape,
                         testing::Values(Shape{1024, 768}, Shape{1280, 720}, Shape{1680, 720}, Shape{2000, 900}),
                         shapeName);

/// The help tab at the shapes of the second week's phones.
class HelpTabShape : public HelpGroupsShape {};

TEST_P(HelpTabShape, TheListStandsClearOfTheEmblemOverTheWindowsTop) {
    enterCity();
    openHelp();
    const engine::Node& view = driver_.wait("SettingView");
    const engine::Node* emblem = nullptr;
    // The emblem is not inside the settings' view but beside it, under the same parent.
    for (const auto& part : view.parent()->children()) {
        emblem = part->name() == "topLayer" ? part.get() : emblem;
    }
    ASSERT_TRUE(emblem && emblem->isVisible()) << "the settings' window hangs its emblem from its top";
    // The pixels really drawn are compared instead of boxes, so a see-through corner of the emblem
    // may reach over a row.
    const DrawnPixels drawn(*emblem);
    // An emblem without pixels would meet no row, and the test would pass without having checked
    // anything.
    ASSERT_FALSE(drawn.empty());
    shot("help-tab-" + sizeName(GetParam()));
    // The type is spelled out as std::function because the lambda calls itself, which it could not
    // do through auto.
    const std::function<void(const engine::Node&)> expectClear = [&](const engine::Node& node) {
        if (!node.isVisible()) {
            return;
        }
        // A row is compared as a whole, with what it holds, so the walk stops here and goes deeper
        // only through other nodes.
        if (dynamic_cast<const engine::TableCell*>(&node)) {
            EXPECT_FALSE(drawn.meets(DrawnPixels(node))) << "the emblem lies over the row " << textsOf(node);
            return;
        }
        for (const auto& child : node.children()) {
            expectClear(*child);
        }
    };
    expectClear(view);
}

// The derived fixture takes over the helpers but not the tests of its base, so these two shapes
// run the emblem test alone.
INSTANTIATE_TEST_SUITE_P(Shapes, HelpTabShape, testing::Values(Shape{1176, 664}, Shape{2224, 1668}), shapeName);

}  // namespace

namespace {

/// The texts of a view that a player can see, leaving out its quick help.
void collectWindowTexts(const engine::Node& node, std::vector<const engine::Label*>& texts) {
    // The quick help is left out because its notes would otherwise be compared with their own
    // boards, which they lie on by design.
    if (!node.isVisible() || node.name() == "layerFastHelp") {
        return;
    }
    if (const auto* label = dynamic_cast<const engine::Label*>(&node); label && !label->text().empty()) {
        texts.push_back(label);
    }
    for (const auto& child : node.children()) {
        collectWindowTexts(*child, texts);
    }
}

TEST_P(HelpGroupsShape, TheUnitInfosQuickHelpLeavesTheWindowsWordsInSight) {
    // From the barracks, where the window shows the unit's level too.
    enterCity();
    CityBuildingView& barracks = *Client::sharedInstance()->getCurCity()->getBuildingByID(1)->getBuildingView();
    // The camera jumps to the barracks first, so that the tap below lands on a building in sight.
    CityView::current()->getZoomedLayer()->fastLookTo(barracks.position());
    driver_.tap(barracks.toWorld({0, 20}));
    driver_.advance(0.4f);
    driver_.tap("BuildingContextMenu/Train");
    settle();
    const BarracksCell* row = nullptr;
    const std::function<void(engine::Node&)> findRow = [&](engine::Node& node) {
        // The walk visits the whole window, but once a row is found it is kept, so the result is
        // the first one in tree order.
        row = row ? row : dynamic_cast<const BarracksCell*>(&node);
        for (engine::Node* child : node.children()) {
            findRow(*child);
        }
    };
    findRow(driver_.wait("BarracksWindow"));
    ASSERT_NE(row, nullptr);
    driver_.tap(*row->getUnitButton());
    settle();
    driver_.advance(0.5f);
    // Both must be on screen before anything is measured. Without the level or the notes the
    // overlap checks below would have less to compare and could pass for that reason.
    ASSERT_TRUE(driver_.shows("UnitInfoView/levelLayer")) << "the level is shown";
    ASSERT_TRUE(driver_.shows("UnitInfoView/layerFastHelp/buttonHelpClose")) << "the first visit shows the quick help";
    shot("unit-info-quick-help-" + std::to_string(static_cast<int>(GetParam().width)));

    const engine::Node& view = *driver_.find("UnitInfoView");
    std::vector<const engine::Label*> texts;
    collectWindowTexts(view, texts);
    ASSERT_FALSE(texts.empty());
    // Each note stands on a board of its own, which hides what lies under it: no board may lie over the window's
    // words, nor over another note.
    std::vector<std::pair<std::string, engine::Rect>> boards;
    // The six notes by name. One that is missing ends the test instead of quietly dropping out of
    // the comparison.
    for (const char* name : {"labelHelpDescription", "labelHelpStats", "labelHelpSuperiority", "labelHelpHome",
                             "labelHelpInvisible", "labelHelpType"}) {
        const engine::Node* note = driver_.find(std::string("UnitInfoView/layerFastHelp/") + name);
        ASSERT_NE(note, nullptr) << name;
        // The board is the label's parent, which is larger than the words on it, so its box is the
        // one that counts.
        boards.emplace_back(name, note->parent()->worldBoundingBox());
        // A note that reaches into a hole's frame gets a veil too, which dims what lies under it.
        for (const auto& sibling : note->parent()->children()) {
            if (sibling->name() == "helpVeil" && sibling->isVisible()) {
                boards.emplace_back(std::string(name) + "'s veil", sibling->worldBoundingBox());
            }
        }
    }
    for (size_t one = 0; one < boards.size(); ++one) {
        for (size_t other = one + 1; other < boards.size(); ++other) {
            // Cuts a name at its apostrophe: "labelHelpHome's veil" becomes "labelHelpHome". A
            // plain name has none, so find() gives npos and the whole name remains. A note's board
            // and its own veil thus count as one note and may overlap.
            const auto noteOf = [](const std::string& board) { return board.substr(0, board.find('\'')); };
            const engine::Rect common = boards[one].second.intersection(boards[other].second);
            EXPECT_TRUE(noteOf(boards[one].first) == noteOf(boards[other].first) || common.size.width <= 0 ||
                        common.size.height <= 0)
                << boards[one].first << " and " << boards[other].first << " run into each other";
        }
        for (const engine::Label* text : texts) {
            // Boards and veils alike are held against every collected text. An overlap of up to 1
            // unit in either direction is let through.
            const engine::Rect common = boards[one].second.intersection(text->worldBoundingBox());
            EXPECT_TRUE(common.size.width <= 1 || common.size.height <= 1)
                << boards[one].first << " lies over \"" << text->text() << "\" by " << common.size.width << " x "
                << common.size.height;
        }
    }
}

}  // namespace

namespace {

/// What the sample world says of a troop, as its page names it: at the first level, since the help shows a troop
/// before any research.
struct TroopPage {
    // Compared with the page's title. The four words and the stats are all texts as the player
    // reads them, so numbers are kept as strings.
    std::string name;
    std::string warType;
    std::string fraction;
    std::map<std::string, std::string> stats;
};

/// The words of one stat line of the unit page, by its title.
std::map<std::string, std::string> statsShown(const engine::Node& container) {
    std::map<std::string, std::string> stats;
    for (const auto& child : container.children()) {
        // Children that are not stat lines are passed over. If two lines had the same title, the
        // later would replace the earlier.
        if (const auto* line = dynamic_cast<const StatInfo*>(child.get())) {
            // A visible modifier is joined on with a space, so a value of 180 with a modifier of
            // +5 would read "180 +5". The expected figures have no such tail, so a modifier
            // showing on the page makes the comparison fail.
            stats[line->getLabelName()->text()] =
                line->getLabelValue()->text() +
                (line->getLabelMod()->isVisible() ? " " + line->getLabelMod()->text() : std::string());
        }
    }
    return stats;
}

class HelpTroopPages : public JourneyTest {};

TEST_F(HelpTroopPages, EachTroopsPageFromTheHelpReadsTheWorldsFiguresAndWords) {
    // The order matters: the same index picks the troop here and the row in the list, so this
    // table must follow the order in which the help shows them.
    const std::vector<TroopPage> troops = {
        {"Valkyrie",
         "Cavalry",
         "Barbarians",
         {{"Health:", "180"}, {"Damage:", "40"}, {"Gold cost:", "110"}, {"Seconds to train:", "12"}}},
        {"Pyromancer",
         "Archers",
         "Wizards",
         {{"Health:", "50"}, {"Damage:", "45"}, {"Gold cost:", "80"}, {"Seconds to train:", "10"}}},
        {"Berserker",
         "Infantry",
         "Barbarians",
         {{"Health:", "70"}, {"Damage:", "24"}, {"Gold cost:", "40"}, {"Seconds to train:", "5"}}},
        {"Knight",
         "Cavalry",
         "The Order",
         {{"Health:", "150"}, {"Damage:", "28"}, {"Gold cost:", "70"}, {"Seconds to train:", "9"}}},
        {"Crossbowman",
         "Archers",
         "The Order",
         {{"Health:", "40"}, {"Damage:", "16"}, {"Gold cost:", "25"}, {"Seconds to train:", "4"}}},
        {"Pikeman",
         "Infantry",
         "The Order",
         {{"Health:", "60"}, {"Damage:", "10"}, {"Gold cost:", "20"}, {"Seconds to train:", "3"}}},
    };
    enterCity();
    driver_.tap("settingTopPanel/settingButton/settingButton");
    settle();
    driver_.tap("Help");
    settle();
    driver_.tap("SettingView/Troops");
    settle();
    driver_.advance(0.5f);
    FaqGroup* group = openGroup(*engine::Director::instance().runningScene());
    ASSERT_NE(group, nullptr) << driver_.dump();
    // Checked before the loop, so that every index below has a row and no listed troop is left
    // without an expected page.
    ASSERT_EQ(group->getUnits().size(), troops.size());
    engine::TableView& table = *group->getTable();
    for (size_t index = 0; index < troops.size(); ++index) {
        const TroopPage& troop = troops[index];
        SCOPED_TRACE(troop.name);
        // The row is brought whole into the list's sight before it is touched.
        const engine::Rect view = table.worldBoundingBox();
        // Up to eight drags of a third of the view each. They go one way only, which is enough
        // because the troops are visited from the top of the list down.
        for (int tries = 0; tries < 8; ++tries) {
            const engine::TableCell* cell = table.cellAtIndex(index);
            if (cell && cell->worldBoundingBox().minY() >= view.minY() - 0.5f &&
                cell->worldBoundingBox().maxY() <= view.maxY() + 0.5f) {
                // The row is whole within the view, with half a unit of slack, so a tap on its
                // middle reaches it.
                break;
            }
            driver_.drag({view.midX(), view.minY() + 10}, {view.midX(), view.minY() + 10 + view.size.height / 3});
            settle();
            driver_.advance(1);
        }
        // Fetched anew, since scrolling may have changed which cells exist.
        engine::TableCell* cell = table.cellAtIndex(index);
        ASSERT_NE(cell, nullptr);
        driver_.tap(*cell);
        settle();
        driver_.advance(0.5f);

        ASSERT_TRUE(driver_.shows("UnitInfoView")) << driver_.dump();
        // The quick help may lie over the page. It is closed when it shows and not expected on
        // every visit.
        if (driver_.shows("UnitInfoView/layerFastHelp/buttonHelpClose")) {
            driver_.tap("UnitInfoView/layerFastHelp/buttonHelpClose");
            settle();
        }
        const auto* name = dynamic_cast<const engine::Label*>(driver_.find("UnitInfoView/unitName"));
        ASSERT_NE(name, nullptr);
        EXPECT_EQ(name->text(), troop.name);
        EXPECT_EQ(static_cast<const engine::Label*>(driver_.find("UnitInfoView/wartype"))->text(), troop.warType);
        EXPECT_EQ(static_cast<const engine::Label*>(driver_.find("UnitInfoView/fraction"))->text(), troop.fraction);
        EXPECT_EQ(static_cast<const engine::Label*>(driver_.find("UnitInfoView/labelRaceValue"))->text(), "Humans");
        EXPECT_FALSE(driver_.shows("UnitInfoView/levelLayer")) << "the help names no level";
        // The whole map is compared, so a line too many fails as much as a wrong figure, while the
        // order of the lines does not matter.
        EXPECT_EQ(statsShown(*driver_.find("UnitInfoView/statsContainer")), troop.stats);
        // Every stat line lies in its panel, and the battle help button on the window, not above its frame.
        const auto inside = [](const engine::Rect& inner, const engine::Rect& outer) {
            // The inner box may pass the outer one by half a unit on each side.
            return inner.minX() >= outer.minX() - 0.5f && inner.maxX() <= outer.maxX() + 0.5f &&
                   inner.minY() >= outer.minY() - 0.5f && inner.maxY() <= outer.maxY() + 0.5f;
        };
        const engine::Rect panel = driver_.find("UnitInfoView/statsLayer")->worldBoundingBox();
        for (const auto& line : driver_.find("UnitInfoView/statsContainer")->children()) {
            EXPECT_TRUE(inside(line->worldBoundingBox(), panel))
                << static_cast<const StatInfo*>(line.get())->getLabelName()->text() << " runs out of its panel";
        }
        EXPECT_TRUE(inside(driver_.find("UnitInfoView/buttonBattleHelp")->worldBoundingBox(),
                           driver_.find("UnitInfoView")->worldBoundingBox()))
            << "the battle help button stands off the window";

        // The cast reaches getWindow(), whose close button belongs to the frame around the view.
        auto* info = dynamic_cast<UnitInfoView*>(driver_.find("UnitInfoView"));
        ASSERT_NE(info, nullptr);
        driver_.tap(*static_cast<engine::Node*>(info->getWindow()->getCloseButton()));
        settle();
        ASSERT_FALSE(driver_.shows("UnitInfoView"));
        // The same group object must be back, because the group and table taken before the loop
        // are used again for the next troop.
        ASSERT_EQ(openGroup(*engine::Director::instance().runningScene()), group) << "the list comes back";
    }
}

}  // namespace
