/*
 * Builds a battle log in memory, serves it from a local sandbox server, opens the replay view on
 * it at several screen sizes and checks where its nodes are drawn. The fixtures fill the log
 * first, then openReplay sets the frame size, the server route, the player and the root view
 * before it loads the view. The tests find nodes by name or walk the tree, reduce them to boxes in
 * world coordinates and compare those boxes with half a unit of tolerance. The expected figures
 * come from the same numbers that fightOf writes, so a change there has to be followed in the
 * tests. Both fixtures set the root view of the shared MainView and clear it again on teardown.
 */
#include <algorithm>
#include <cctype>
#include <cmath>
#include <sstream>
#include <vector>

#include <gmock/gmock.h>

#include "fight.pb.h"

#include "engine/control/Button.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Director.h"
#include "engine/text/Label.h"
#include "logic/model/Client.h"
#include "logic/model/window/MainView.h"
#include "logic/rules/StaticData.h"
#include "sandbox/Sandbox.h"
#include "screens/battle/ArmyResultAnimationCell.h"
#include "screens/battle/ArmyResultAnimationView.h"
#include "support/DrawnPixels.h"
#include "support/Messages.h"
#include "support/ViewTest.h"
#include "ui/layout/LayoutHelper.h"
#include "ui/widget/text/LabelExtension.h"

namespace {

using engine::Rect;

// Must stay equal to the attackerId and attackerSud id written as a literal 7 in fightOf, because
// openReplay logs the user in with this id.
constexpr int64_t kMe = 7;
/// How far a dark panel's rim reaches in from its edge, in points of the layout.
constexpr float kFrameRim = 6;
constexpr int64_t kNeighbour = 8;
constexpr int64_t kPikeman = 4993;
constexpr int64_t kCrossbowman = 5008;
constexpr int64_t kArcher = 5007;
constexpr int64_t kKnight = 4920;

// The values index the name array in nameOf, so a new one needs its name there at the same
// position.
enum class Fight { Camp, Attack, Defence };

// One screen and one kind of fight; the width and height become the frame size of the Director.
struct Case {
    Fight fight;
    float width;
    float height;
};

// Names both the test instance and its screenshots, for example "CampAttack_1024x768". GoogleTest
// wants unique names of letters, digits and underscores, and the sizes are cut to whole numbers,
// so two cases of one fight that differ by a fraction would collide.
std::string nameOf(const testing::TestParamInfo<Case>& info) {
    const char* fight[] = {"CampAttack", "AttackOnAPlayer", "Defence"};
    return std::string(fight[static_cast<int>(info.param.fight)]) + "_" +
           std::to_string(static_cast<int>(info.param.width)) + "x" +
           std::to_string(static_cast<int>(info.param.height));
}

// GoogleTest finds this by argument-dependent lookup when it prints a parameter; without it a
// failure would show the bytes of the struct.
void PrintTo(const Case& c, std::ostream* out) {
    *out << static_cast<int>(c.fight) << " at " << c.width << "x" << c.height;
}

/// What each column with this number takes in a round: a total of four figures.
double damageOf(int column) {
    // Columns 0 to 3 give 1000, 1007, 1014 and 1021. As no two are alike, a total also tells which
    // column number took it.
    return 1000 + column * 7;
}

/// Four columns a side, each of a hundred units of 100 hit points, which lose a tenth of them in each of two rounds.
pb::fight::FightAnimationData fightOf(Fight fight) {
    // The player starts out as the attacker here; the defence case turns the sides round further
    // down.
    auto log = message<pb::fight::FightAnimationData>(R"(
        settings {
          attackerId: 7 attackerSud { id: 7 nickName: "Wanderer" thLevel: 3 }
          wallDefenseStat: 12 deltaAttackerStrength: -15 deltaDefenderStrength: 15
        })");
    pb::fight::FightSettings& s = *log.mutable_settings();
    const bool camp = fight == Fight::Camp;
    // The camp is described by its type ids alone: it gets no defender id and no defender's user
    // data. The winner id 0 below therefore stands for a side without a user.
    if (camp) {
        s.set_type(cm::TT_EXT);
        s.set_towertypeid(910011);
        s.mutable_targetdata()->set_targettype(cm::TT_EXT);
        s.mutable_invader_defender()->set_id(1);
        s.mutable_invader_defender()->set_type_id(910011);
        s.mutable_invader_defender()->set_level(1);
    } else {
        s.set_type(cm::TT_CITY);
        s.set_defenderid(kNeighbour);
        s.mutable_defendersud()->set_id(kNeighbour);
        s.mutable_defendersud()->set_nickname("Grimwald");
        s.mutable_defendersud()->set_thlevel(5);
    }
    // The camp beats the player; the player beats the neighbour, who beats the player at home.
    s.set_winneruserid(fight == Fight::Attack ? kMe : camp ? 0 : kNeighbour);
    s.mutable_attackergeneral()->set_id(31);
    s.mutable_attackergeneral()->set_experience(120);
    s.mutable_defendergeneral()->set_id(32);
    // Swapping the two messages moves names and levels along with the ids, so "Wanderer" becomes
    // the defender without being written twice. Generals, wall figure and strength changes stay
    // with their sides. The winner chosen above is the neighbour, who is now the attacker.
    if (fight == Fight::Defence) {
        s.set_attackerid(kNeighbour);
        s.set_defenderid(kMe);
        std::swap(*s.mutable_attackersud(), *s.mutable_defendersud());
    }

    // The second round has the same hits as the first, and the gains that the first gave.
    for (int number = 0; number < 2; ++number) {
        // The references into the log survive later add calls, since a repeated message field
        // holds its elements by pointer and growing it does not move them.
        pb::fight::Round& round = *log.add_rounds();
        round.set_id(number);
        const int64_t types[] = {kPikeman, kCrossbowman, kArcher, kKnight};
        // The cells run along the index i of the types. Attackers 1 to 3 fill x 0 to 2 of row y =
        // 1 and defenders 1 to 3 fill the same x of row y = 2, so the two front rows touch; column
        // 0 of each side stands behind its middle.
        const struct {
            int x, y;
        } attackerCells[] = {{1, 0}, {1, 1}, {0, 1}, {2, 1}}, defenderCells[] = {{1, 3}, {1, 2}, {0, 2}, {2, 2}};
        // The attacker's side goes first, so disposition 0 of a round is the attacker's and
        // disposition 1 the defender's.
        for (int side = 0; side < 2; ++side) {
            const bool attacker = side == 0;
            pb::fight::DispSide& disposition = *round.add_disposition();
            for (int i = 0; i < 4; ++i) {
                const std::string id = std::string(attacker ? "ATTACKER_" : "DEFENDER_") + std::to_string(i);
                // Attackers get packs 1 to 4 and defenders 11 to 14, so an id is unique across
                // both sides and is not zero. The hits below refer to packs by it.
                const int packId = side * 10 + i + 1;
                // The columns belong to the settings and not to a round. Adding them in the second
                // pass as well would list every column twice under the same id.
                if (number == 0) {
                    pb::fight::FightColumn& column = attacker ? *s.add_attackercolumns() : *s.add_defendercolumns();
                    column.set_id(id);
                    pb::fight::FightPack& pack = *column.add_lines()->add_packs();
                    pack.set_id(packId);
                    pack.set_count(100);
                    pack.set_typeid_(types[i]);
                    // The hit points of the whole pack: 100 units of 100 each. A hit of 1007 thus
                    // costs ten units and a little more.
                    pack.set_hp(10000);
                    pack.set_hp1(100);
                    pack.set_level(i + 1);
                }
                pb::fight::ColumnInBattle& cell = *disposition.add_fightcolumn1();
                cell.set_x(attacker ? attackerCells[i].x : defenderCells[i].x);
                cell.set_y(attacker ? attackerCells[i].y : defenderCells[i].y);
                cell.set_fightcolumnid(id);
                // One entry in hits for each target, which makes eight a round; the playback test
                // reckons its waiting time from that number. The column with the same number on
                // the other side strikes, so DEFENDER_2 hits ATTACKER_2 and the other way round.
                pb::fight::HitPack& hit = *round.add_hits()->add_hitpacks();
                hit.set_columnid(std::string(attacker ? "DEFENDER_" : "ATTACKER_") + std::to_string(i));
                hit.set_targetcolumnid(id);
                hit.set_targetfightpackid(packId);
                hit.set_damage(damageOf(i));
                hit.set_kf(i % 2 == 0 ? 2 : 1);
                pb::fight::ColumnKr& kr = *round.add_krs();
                kr.set_columnid(id);
                kr.set_kr(1.25);
            }
        }
    }
    // The closing round has no hits. It repeats the opening positions and, except for a camp,
    // carries the loot.
    pb::fight::Round& last = *log.add_rounds();
    last.set_id(2);
    *last.mutable_disposition() = log.rounds(0).disposition();
    if (!camp) {
        // Listed as gold, wood, ore on purpose of the order test: the page shows ore, gold, wood,
        // so a page that merely followed the log would fail it.
        const int64_t taken[][2] = {{cm::GOLD, 1200}, {cm::WOOD, 800}, {cm::ORE, 300}};
        for (const auto& [resource, amount] : taken) {
            cm::RobData& town = *last.add_townresources();
            town.set_type(cm::OT_RESOURCE);
            town.set_spec(resource);
            town.set_stealvalue(amount);
            cm::RobData& mine = *last.add_mineresources();
            mine.set_type(cm::OT_RESOURCE);
            mine.set_spec(resource);
            // A quarter of the town's amount: 300 gold, 200 wood and 75 ore. The amounts divide by
            // four without a remainder, which keeps the expected totals exact.
            mine.set_stealvalue(amount / 4);
            cm::RobData& start = *s.add_townresources();
            start.set_spec(resource);
            start.set_initvalue(10000);
        }
    }
    return log;
}

// A node counts as shown when it and every ancestor are visible, as a hidden parent hides its
// children too. Position and opacity play no part.
bool shown(const engine::Node& node) {
    for (const engine::Node* at = &node; at; at = at->parent()) {
        if (!at->isVisible()) {
            return false;
        }
    }
    return true;
}

/// The node of that name under `root`, shown or not.
engine::Node* named(engine::Node& root, const std::string& name) {
    // Searches depth first: a child is compared, then its whole subtree, before the next sibling.
    // With a name that occurs twice the first in that order wins. The root itself is not compared.
    for (const auto& child : root.children()) {
        if (child->name() == name) {
            return child.get();
        }
        if (engine::Node* found = named(*child, name)) {
            return found;
        }
    }
    return nullptr;
}

/// Where a node draws: a label's box less the room for its rim and shadow and the leading of its lines.
Rect inkOf(const engine::Node& node) {
    Rect box = node.worldBoundingBox();
    const auto* label = dynamic_cast<const engine::Label*>(&node);
    const float height = node.contentSize().height;
    // The checks on height and line height also keep the divisions below from dividing by zero; a
    // label that fails them keeps its full box.
    if (label && height > 0 && label->fontSize() > 0 && label->lineHeight() > 0) {
        const float scale = box.size.height / height;
        // The added 1 forgives rounding: a height of 39.5 with lines of 20 gives 40.5 / 20 and so
        // two lines, not one. A label lower than one line still counts as one.
        const float lines = std::max(1.f, std::floor((height + 1) / label->lineHeight()));
        // The last line counts with its font size and those before it with the full line height.
        // Two lines of 20 with a font of 16 give 36; in a label 44 high and drawn at scale 1 that
        // trims 4 above and 4 below. The width stays as it is.
        const float ink = ((lines - 1) * label->lineHeight() + label->fontSize()) * scale;
        box.origin.y += (box.size.height - ink) / 2;
        box.size.height = ink;
    }
    return box;
}

// Boxes that touch, or share a strip of half a unit or less in either direction, do not count as
// overlapping, so rounding in the layout raises no failure.
bool overlap(const Rect& a, const Rect& b) {
    const Rect common = a.intersection(b);
    return common.size.width > 0.5f && common.size.height > 0.5f;
}

bool inside(const Rect& inner, const Rect& outer) {
    constexpr float kSlack = 0.5f;
    return inner.minX() >= outer.minX() - kSlack && inner.maxX() <= outer.maxX() + kSlack &&
           inner.minY() >= outer.minY() - kSlack && inner.maxY() <= outer.maxY() + kSlack;
}

// Reports the box from inkOf, the one that the checks on texts compare, so the numbers in a
// failure can be reckoned through. A node without a name shows its dynamic type.
std::string describe(const engine::Node& node) {
    std::ostringstream out;
    if (const auto* label = dynamic_cast<const engine::Label*>(&node)) {
        out << '"' << label->text() << '"';
    } else if (!node.name().empty()) {
        out << node.name();
    } else {
        out << "a " << typeid(node).name();
    }
    const Rect box = inkOf(node);
    out << " at (" << box.minX() << ", " << box.minY() << ") size " << box.size.width << "x" << box.size.height;
    return out.str();
}

/// The texts shown under `root`: its labels, and each marked-up text as one.
void collectTexts(engine::Node& root, std::vector<engine::Node*>& texts) {
    for (const auto& child : root.children()) {
        // The check climbs above the root, so a root under a hidden parent yields no texts at all.
        if (!shown(*child)) {
            continue;
        }
        // Taken whole and not descended into; otherwise its inner labels would be listed beside it
        // and overlap their own parent.
        if (dynamic_cast<LabelExtension*>(child.get())) {
            texts.push_back(child.get());
            continue;
        }
        // Skips the button with everything below it, so captions on buttons are not among the
        // texts.
        if (dynamic_cast<engine::Button*>(child.get())) {
            continue;
        }
        if (auto* label = dynamic_cast<engine::Label*>(child.get()); label && !label->text().empty()) {
            texts.push_back(label);
        }
        // Goes on below labels as well, including empty ones, whose children may still show text.
        collectTexts(*child, texts);
    }
}

/// The pictures shown under `root`.
void collectPictures(engine::Node& root, std::vector<engine::Node*>& pictures) {
    for (const auto& child : root.children()) {
        if (!shown(*child)) {
            continue;
        }
        // Unlike collectTexts this also goes into buttons, and a sprite inside a sprite is listed
        // beside its parent.
        if (dynamic_cast<engine::Sprite*>(child.get())) {
            pictures.push_back(child.get());
        }
        collectPictures(*child, pictures);
    }
}

/// Opens the replay of the log that the server hands out, on a screen of that size, as a letter opens it.
ArmyResultAnimationView* openReplay(sandbox::Sandbox& server, const pb::fight::FightAnimationData& log,
                                    engine::Node& scene, engine::Size screen, bool defence) {
    // The size has to be set before the metrics and the view are made, as both are laid out for
    // the current screen.
    engine::Director::instance().setFrameSize(screen);
    GraphicUtils::LayoutHelper metrics;
    metrics.init();
    // The handler holds the log by reference and serializes it when the request arrives, so the
    // log must outlive the server.
    server.onHttp("/fights/.*", [&log](sandbox::Realm&, const sandbox::HttpRequest&) {
        return sandbox::HttpReply{.body = log.SerializeAsString()};
    });
    go::StartUpInfo config;
    config.set_fighturl(server.baseUrl() + "/fights");
    Client::sharedInstance()->setConfig(config);
    Client::sharedInstance()->getUser().set_id(kMe);
    MainView::sharedInstance()->setRootView(&scene);
    // The view may come back null; the tests check that before they use it.
    return ArmyResultAnimationView::loadWithFtId("1234567", defence ? "0" : "1", {}, {});
}

/// The battle report as a player opens it from a letter, on a screen of one shape.
class BattleReportLayout : public ViewTest, public testing::WithParamInterface<Case> {
protected:
    // GoogleTest sets the parameter before it constructs the fixture, so GetParam works here. The
    // fatal ASSERT macros cannot be used in a constructor, which leaves the check of view_ to each
    // test.
    BattleReportLayout() {
        log_ = fightOf(GetParam().fight);
        view_ = openReplay(server_, log_, *scene_.get(), {GetParam().width, GetParam().height},
                           GetParam().fight == Fight::Defence);
        step();
    }
    // The shared MainView outlives the fixture, while the scene dies with the base class after
    // this body; without the reset it would keep a pointer to a dead node.
    ~BattleReportLayout() override { MainView::sharedInstance()->setRootView(nullptr); }

    // A miss is recorded as a failure and the view is returned in place of the node, so the test
    // can go on. That needs a view_ that is not null.
    engine::Node& node(const std::string& name) {
        engine::Node* found = driver_.find(name);
        EXPECT_TRUE(found) << name << " is not shown";
        return found ? *found : *view_;
    }

    /// No two of the shown ones share a pixel.
    static void expectApart(const std::vector<engine::Node*>& nodes) {
        // Compares each pair once, so ten nodes make 45 checks. The list must not hold a node
        // together with its own ancestor, whose boxes would normally overlap.
        for (size_t i = 0; i < nodes.size(); ++i) {
            for (size_t j = i + 1; j < nodes.size(); ++j) {
                EXPECT_FALSE(overlap(inkOf(*nodes[i]), inkOf(*nodes[j])))
                    << describe(*nodes[i]) << " overlaps " << describe(*nodes[j]);
            }
        }
    }

    /// The panel's texts lie inside it and apart from each other.
    static void expectTextsWithin(engine::Node& panel, const std::vector<engine::Node*>& others = {}) {
        std::vector<engine::Node*> texts;
        collectTexts(panel, texts);
        // Without this an empty panel would pass, since the loops below would have nothing to
        // check.
        EXPECT_FALSE(texts.empty()) << describe(panel);
        for (engine::Node* text : texts) {
            EXPECT_TRUE(inside(inkOf(*text), panel.worldBoundingBox()))
                << describe(*text) << " leaves " << describe(panel);
            for (engine::Node* other : others) {
                EXPECT_FALSE(overlap(inkOf(*text), other->worldBoundingBox()))
                    << describe(*text) << " lies over " << describe(*other);
            }
        }
        expectApart(texts);
    }

    // Names that are not found are left out without a failure, so the result can be shorter than
    // the list. A caller that needs them all has to check the count.
    std::vector<engine::Node*> shownOf(std::initializer_list<const char*> names) {
        std::vector<engine::Node*> nodes;
        for (const char* name : names) {
            if (engine::Node* found = driver_.find(name)) {
                nodes.push_back(found);
            }
        }
        return nodes;
    }

    // Declared before server_ and so destroyed after it, because the server's handler refers to
    // this log.
    pb::fight::FightAnimationData log_;
    sandbox::Sandbox server_;
    ArmyResultAnimationView* view_ = nullptr;
};

TEST_P(BattleReportLayout, TheResultPageKeepsItsControlsApartAndItsTextsInTheirPanels) {
    ASSERT_NE(view_, nullptr);
    ASSERT_TRUE(driver_.shows("ArmyResultAnimationSummary"));
    const Rect screen{{0, 0}, engine::Director::instance().windowSize()};
    EXPECT_TRUE(inside(view_->worldBoundingBox(), screen)) << describe(*view_);

    const std::vector<engine::Node*> controls = shownOf(
        {"closeButton", "buttonRecover", "replayButton", "chatLinkButton", "ArmyResultAnimationSummary", "lootPanel",
         "attackerUserInfo", "defenderUserInfo", "attackerGeneralPortrait", "defenderGeneralPortrait"});
    // A camp shows no defender's panel.
    EXPECT_EQ(controls.size(), GetParam().fight == Fight::Camp ? 9u : 10u) << driver_.dump();
    expectApart(controls);
    for (engine::Node* control : controls) {
        EXPECT_TRUE(inside(control->worldBoundingBox(), view_->worldBoundingBox())) << describe(*control);
    }
    // These captions may be missing in some fights; those that are there must keep clear of the
    // controls.
    for (engine::Node* text : shownOf({"wallDefence", "roundsLabel", "labelDefenceStrength"})) {
        for (engine::Node* control : controls) {
            EXPECT_FALSE(overlap(inkOf(*text), control->worldBoundingBox()))
                << describe(*text) << " lies over " << describe(*control);
        }
    }

    // The stars stand alone under the banner; the losses fill their rows under their title.
    engine::Node& summary = node("ArmyResultAnimationSummary");
    // Looked up with named, which also finds hidden stars: the texts have to leave room for all
    // three, however many are lit.
    std::vector<engine::Node*> stars;
    for (const char* name : {"vstar1", "vstar2", "vstar3"}) {
        engine::Node* star = named(summary, name);
        ASSERT_TRUE(star) << name;
        stars.push_back(star);
    }
    expectTextsWithin(summary, stars);
    EXPECT_TRUE(driver_.shows("layerCasualties"));
    engine::Node& lootPanel = node("lootPanel");
    expectTextsWithin(lootPanel);
    // Nor do its rows, texts and pictures alike, reach the rim of its frame.
    const Rect frame = lootPanel.worldBoundingBox();
    // The rim is given in the panel's own points and the boxes are in world units. A panel 300
    // high that is drawn 450 high has a scale of 1.5 and thus a rim of 9.
    const float rim = kFrameRim * frame.size.height / lootPanel.contentSize().height;
    const Rect inner{frame.minX() + rim, frame.minY() + rim, frame.size.width - 2 * rim, frame.size.height - 2 * rim};
    std::vector<engine::Node*> rows;
    collectTexts(lootPanel, rows);
    collectPictures(lootPanel, rows);
    for (engine::Node* row : rows) {
        EXPECT_TRUE(inside(inkOf(*row), inner)) << describe(*row) << " reaches the rim of " << describe(lootPanel);
    }
    // nameOf reads just the parameter, so the index 0 given here has no effect.
    shot("battle_report_" + nameOf({GetParam(), 0}));
}

// Starts the replay, steps forward once and waits until the figures stand still before it
// measures. The screenshot is taken ahead of the layout checks, so it exists even when one of them
// fails.
TEST_P(BattleReportLayout, ThePlaybackShowsEachTilesFiguresApartAndItsDamageAboveItsUnit) {
    ASSERT_NE(view_, nullptr);
    driver_.tap("replayButton");
    advance(1);
    driver_.tap("forwardButton");
    // All eight hits of the round have landed, and the last total has risen for its two seconds.
    advance(0.1 + 8 * 0.45 + 2);
    ASSERT_EQ(view_->currentRound(), 1);
    shot("battle_playback_" + nameOf({GetParam(), 0}));

    const std::vector<engine::Node*> controls = shownOf(
        {"closeButton", "roundControlLayer", "lootPanel", "attackerUserInfo", "defenderUserInfo", "battleField"});
    expectApart(controls);
    std::vector<engine::Node*> fieldTexts = shownOf({"roundsLabel", "wallDefence"});
    for (const char* side : {"ATTACKER_", "DEFENDER_"}) {
        for (int i = 0; i < 4; ++i) {
            const std::string id = side + std::to_string(i);
            ArmyResultAnimationCell* tile = view_->cellOf(id);
            ASSERT_TRUE(tile) << id;
            std::vector<engine::Node*> texts;
            collectTexts(*tile, texts);
            EXPECT_GE(texts.size(), 4u) << id << ": the level, the count, the gain and the damage";
            const std::string total = std::to_string(static_cast<int>(damageOf(i)));
            // Compares the whole text, so the total must be written as plain digits, such as
            // "1014" for column 2.
            const auto damage = std::find_if(texts.begin(), texts.end(), [&](engine::Node* text) {
                return static_cast<engine::Label*>(text)->text() == total;
            });
            ASSERT_NE(damage, texts.end()) << id << " shows no " << total;
            // Gathers the texts of all eight tiles, so that the last check compares them across
            // tiles and with the captions, and not just within one tile.
            fieldTexts.insert(fieldTexts.end(), texts.begin(), texts.end());
            EXPECT_FALSE(overlap(inkOf(**damage), named(*tile, "pictureLayer")->worldBoundingBox()))
                << id << ": " << describe(**damage) << " lies over its unit";
        }
    }
    // Nor do the figures of neighbours, nor the captions over the field.
    expectApart(fieldTexts);
}

/// The figures shown under a node, from left to right, with only their digits.
std::vector<std::string> figuresLeftToRight(engine::Node& root, float y = -1) {
    // A y of zero or more keeps only the texts whose box crosses that height, which picks one row
    // of a table; a negative y keeps them all. Dropping the other characters turns "+1 500" into
    // "1500", and a text without digits is left out.
    std::vector<std::pair<float, std::string>> found;
    std::vector<engine::Node*> texts;
    collectTexts(root, texts);
    for (engine::Node* text : texts) {
        const auto* label = dynamic_cast<const engine::Label*>(text);
        std::string digits;
        for (const char c : label ? label->text() : std::string()) {
            if (std::isdigit(static_cast<unsigned char>(c))) {
                digits += c;
            }
        }
        const Rect box = text->worldBoundingBox();
        if (!digits.empty() && (y < 0 || (box.minY() <= y && box.maxY() >= y))) {
            found.emplace_back(box.midX(), digits);
        }
    }
    // Sorts by the middle of each box; two at the same x fall back on comparing their digits as
    // strings.
    std::ranges::sort(found);
    std::vector<std::string> figures;
    for (const auto& [x, figure] : found) {
        figures.push_back(figure);
    }
    return figures;
}

TEST_P(BattleReportLayout, TheTotalsStandInTheOrderOfTheCityTablesColumns) {
    if (GetParam().fight == Fight::Camp) {
        GTEST_SKIP() << "a camp has no city table";
    }
    ASSERT_NE(view_, nullptr);
    engine::Node& summary = node("ArmyResultAnimationSummary");
    // Gold 1200 + 300, wood 800 + 200 and ore 300 + 75 were taken, in that order; the city table's columns are ore,
    // gold and wood, as in the loot panel.
    EXPECT_EQ(figuresLeftToRight(*named(summary, "totalResourceLayer")),
              (std::vector<std::string>{"375", "1500", "1000"}));
    // A line through the middle of the table meets just one of its rows, and the amounts expected
    // there are those taken from the town.
    engine::Node& table = *named(summary, "cityResTable");
    EXPECT_EQ(figuresLeftToRight(table, table.worldBoundingBox().midY()),
              (std::vector<std::string>{"300", "1200", "800"}))
        << "the town's row";
}

/// A round with a buff that the replay warns of, on a screen of one shape.
class ReplayWarning : public ViewTest, public testing::WithParamInterface<engine::Size> {
protected:
    /// A buff of those that the replay names over the field when they act in a round.
    static constexpr int64_t kWarnedBuff = 42181439;

    ReplayWarning() {
        // The buff type must be known before the replay opens, and the id in this text must stay
        // equal to kWarnedBuff.
        StaticData::current().add(
            message<go::VersionData>(R"(bufTypes { id: 42181439 inFight: true descriptionId: 24654 })"), false);
        log_ = fightOf(Fight::Attack);
        // Index 1 is the round that one step forward reaches, where the test expects
        // currentRound() to be 1.
        log_.mutable_rounds(1)->add_attackerbuffs()->set_id(kWarnedBuff);
        view_ = openReplay(server_, log_, *scene_.get(), GetParam(), false);
        step();
    }
    ~ReplayWarning() override { MainView::sharedInstance()->setRootView(nullptr); }

    // Outlives server_ by its place above it, as in BattleReportLayout.
    pb::fight::FightAnimationData log_;
    sandbox::Sandbox server_;
    ArmyResultAnimationView* view_ = nullptr;
};

TEST_P(ReplayWarning, StandsOverTheBattlefieldWithinItsOwnPanel) {
    ASSERT_NE(view_, nullptr);
    driver_.tap("replayButton");
    advance(1);
    driver_.tap("forwardButton");
    // Half a second in, while the hits of the round are still running, and not after the full wait
    // of the playback test.
    advance(0.5);
    ASSERT_EQ(view_->currentRound(), 1);
    engine::Node* label = driver_.find("labelWarning");
    ASSERT_NE(label, nullptr) << "no warning over the round of the buff";
    shot("replay_warning_" + std::to_string(static_cast<int>(GetParam().width)) + "x" +
         std::to_string(static_cast<int>(GetParam().height)));
    // Measures the pixels that the label draws and not its box, which may be wider or narrower
    // than the words.
    const Rect words = DrawnPixels(*label).box();
    // With nothing drawn, the comparison below would say nothing about the words.
    ASSERT_GT(words.size.width, 0);
    for (const char* within : {"layerWarning", "battleField"}) {
        engine::Node* found = driver_.find(within);
        ASSERT_NE(found, nullptr) << within;
        const Rect panel = found->worldBoundingBox();
        // Compares left and right edges only; the height of the words is not checked.
        EXPECT_TRUE(words.minX() >= panel.minX() - 0.5f && words.maxX() <= panel.maxX() + 0.5f)
            << "the warning from " << words.minX() << " to " << words.maxX() << " leaves " << within << " from "
            << panel.minX() << " to " << panel.maxX();
    }
}

// Shapes from 4:3 (2224x1668) to a little wider than 21:9 (2560x1080); the lambda names them by
// size, such as "1640x720".
INSTANTIATE_TEST_SUITE_P(Shapes, ReplayWarning,
                         testing::Values(engine::Size{1640, 720}, engine::Size{2560, 1080}, engine::Size{2224, 1668},
                                         engine::Size{1176, 664}),
                         [](const testing::TestParamInfo<engine::Size>& info) {
                             return std::to_string(static_cast<int>(info.param.width)) + "x" +
                                    std::to_string(static_cast<int>(info.param.height));
                         });

// Three kinds of fight on three shapes, 4:3, 16:9 and 21:9, make nine cases for each test. The
// order test skips the three camp cases.
INSTANTIATE_TEST_SUITE_P(Shapes, BattleReportLayout,
                         testing::Values(Case{Fight::Camp, 1024, 768}, Case{Fight::Camp, 1280, 720},
                                         Case{Fight::Camp, 1680, 720}, Case{Fight::Attack, 1024, 768},
                                         Case{Fight::Attack, 1280, 720}, Case{Fight::Attack, 1680, 720},
                                         Case{Fight::Defence, 1024, 768}, Case{Fight::Defence, 1280, 720},
                                         Case{Fight::Defence, 1680, 720}),
                         nameOf);

}  // namespace
