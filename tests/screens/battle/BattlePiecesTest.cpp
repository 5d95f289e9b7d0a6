/*
 * Checks the parts of the battle screens one by one: the counting label, the result summary, the
 * column tile and the buff grid. A test builds a protobuf message, often from text, loads the
 * piece into the fixture's scene, lets frames pass and reads labels and nodes back by name. The
 * user id in the shared Client and the entries in StaticData decide what a piece shows, so a test
 * that needs them sets them before it loads the piece. The summary under test stays in one fixture
 * field, and the old panel leaves the scene before the next one enters.
 */
#include <cmath>
#include <functional>
#include <set>

#include <gmock/gmock.h>

#include "fight.pb.h"
#include "static.pb.h"

#include "engine/render/Sprite.h"
#include "engine/text/Label.h"
#include "logic/model/Client.h"
#include "logic/model/stat/Bufs.h"
#include "logic/rules/StaticData.h"
#include "screens/battle/ArmyResultAnimationCell.h"
#include "screens/battle/ArmyResultAnimationSummary.h"
#include "screens/battle/BufsGrid.h"
#include "screens/battle/MoneyCountingAction.h"
#include "screens/inventory/BufInfoView.h"
#include "support/Messages.h"
#include "support/UnitGroups.h"
#include "support/ViewTest.h"
#include "ui/layout/LayoutHelper.h"

namespace {

/// The descendant of that name, seen or not.
engine::Node* named(engine::Node& node, const std::string& name) {
    // Searches depth first: a child is compared before its own subtree, and that subtree before
    // the next sibling. The starting node itself is not compared. A miss gives nullptr, which
    // several callers below dereference unchecked, so a renamed node ends the test there.
    for (engine::Node* child : node.children()) {
        if (child->name() == name) {
            return child;
        }
        if (engine::Node* found = named(*child, name)) {
            return found;
        }
    }
    return nullptr;
}

// Holds one summary panel at a time, together with helpers that read the screen by node name.
class BattlePiecesTest : public ViewTest {
protected:
    // The cast gives null both when no node has the name and when the node is not a label. The
    // text returned then names the missing label, so a failed comparison says what was sought
    // instead of crashing.
    std::string text(const std::string& name) {
        auto* label = dynamic_cast<engine::Label*>(driver_.find(name));
        return label ? label->text() : "(no " + name + ")";
    }
    bool shows(const std::string& name) { return driver_.shows(name); }

    /// The summary of a fight that `winner` won, seen from one side with the defenders at `percent`.
    ArmyResultAnimationSummary* summary(int64_t winner, float percent, bool defenderView,
                                        const std::string& extra = "") {
        // Two panels in the scene would hold the same names twice, and a lookup by name could then
        // read the old one.
        if (panel_) {
            panel_->removeFromParent();
        }
        // The attacker is 7 and the defender 8, so `winner` picks the winning side. `extra` lands
        // inside the settings braces and can thus set further settings fields, but not rounds.
        auto log = message<pb::fight::FightAnimationData>(
            "settings { attackerId: 7 defenderId: 8 winnerUserId: " + std::to_string(winner) + " " + extra +
            " } rounds { id: 0 } rounds { id: 1 }");
        panel_ = show(ArmyResultAnimationSummary::loadWithFightFData(log, percent, defenderView));
        panel_->setPosition(scene_->contentSize().center() - panel_->contentSize().center());
        step();
        return panel_;
    }
    // One character for each star in a fixed order: "**." means that the first two show. A gap in
    // the row would be seen as well, as "*.*".
    std::string stars() {
        std::string shown;
        for (const char* star : {"vstar1", "vstar2", "vstar3"}) {
            shown += shows(star) ? "*" : ".";
        }
        return shown;
    }

    // Null until the first summary is shown, hence the checks before removal. The reference keeps
    // the panel alive after it has left the scene, until the next one is assigned.
    engine::Ref<ArmyResultAnimationSummary> panel_;
};

}  // namespace

// Each case runs for 0.4 s and is read after one frame, 0.2 s later and another 0.3 s later. The
// last reading comes after the end, so overshooting the goal or stopping short of it would show.
// The expected texts part the thousands with a space.
TEST_F(BattlePiecesTest, CountingEndsExactlyOnTheGoalInEitherDirection) {
    struct Case {
        int64_t from;
        int64_t to;
        std::string end;
    };
    // A rise, a fall, a count from zero to below it, and one with no distance to cover.
    for (const Case& c :
         {Case{1000, 1400, "1 400"}, Case{10000, 9500, "9 500"}, Case{0, -1250, "-1 250"}, Case{300, 300, "300"}}) {
        // The label starts empty, so the texts read below come from the action alone.
        auto* label = show(engine::create<engine::Label>("", "Tahoma30Bold.fnt"));
        label->runAction(MoneyCountingAction::create(0.4f, c.from, c.to));
        step();
        const std::string first = label->text();
        advance(0.2);
        const std::string middle = label->text();
        advance(0.3);
        EXPECT_EQ(label->text(), c.end) << c.from << " to " << c.to;
        // With equal ends the text has nothing to change to, so only the final value can be
        // checked.
        if (c.from != c.to) {
            EXPECT_NE(middle, c.end) << "counting takes its time";
            EXPECT_NE(middle, first);
        }
        label->removeFromParent();
    }
}

TEST_F(BattlePiecesTest, ANewCounterStartsFromWhatTheCallerSays) {
    auto* label = show(engine::create<engine::Label>("", "Tahoma30Bold.fnt"));
    label->runAction(MoneyCountingAction::create(0.4f, 0, 1000));
    advance(0.2);
    // The first count is cut off halfway. The label still shows its number, which the next action
    // must not take for its start.
    label->stopAllActions();
    label->runAction(MoneyCountingAction::create(0.4f, 5000, 6000));
    step();
    // The prefix leaves room for what the first frame already adds: a text from "5 000" to "5 099"
    // passes.
    EXPECT_THAT(label->text(), testing::StartsWith("5 0")) << "not from the 500 that the label showed";
    label->stopAllActions();
    // With a duration of 0 there is no time to count through, and the goal itself has to show
    // after two frames.
    label->runAction(MoneyCountingAction::create(0, 6000, 7000));
    step();
    step();
    EXPECT_EQ(label->text(), "7 000");
}

// `percent` is the strength left to the defenders, so a low one is good for the attacker and a
// high one for the defender.
TEST_F(BattlePiecesTest, StarsAndResultFollowTheViewersSide) {
    struct Case {
        int64_t winner;
        float percent;
        bool defenderView;
        std::string result;
        std::string stars;
    };
    // For a winning attacker 0 gives three stars, 30 two and 50 one; for a winning defender 100
    // gives three and 59 one. The loser gets none, whatever the percentage.
    for (const Case& c : {
             Case{7, 30, false, "Victory", "**."},
             Case{7, 50, false, "Victory", "*.."},
             Case{7, 0, false, "Victory", "***"},
             Case{8, 100, true, "Victory", "***"},
             Case{8, 59, true, "Victory", "*.."},
             Case{7, 10, true, "Defeat", "..."},
         }) {
        summary(c.winner, c.percent, c.defenderView);
        EXPECT_EQ(text("labelFResult"), c.result) << c.percent;
        EXPECT_EQ(stars(), c.stars) << c.percent << (c.defenderView ? " defender" : " attacker");
    }
    // Reads the panel that the last case left in the scene. That case has to stay a defeat, since
    // the red belongs to it.
    EXPECT_EQ(dynamic_cast<engine::Label*>(driver_.find("labelFResult"))->color(), (engine::Color{255, 0, 0}));
}

TEST_F(BattlePiecesTest, ValorLootAndLossesAreTheViewersOwn) {
    // These settings name no fight type and are shown as a city fight. The user id is neither 7
    // nor 8 yet: the side flag alone picks the valor and the result, while the casualties also
    // need the viewer to be one of the two players.
    summary(7, 30, false, "deltaAttackerStrength: 5 deltaDefenderStrength: -3");
    EXPECT_EQ(text("labelValor"), "+5");
    EXPECT_TRUE(shows("noTotalLabel")) << "nothing was stolen";
    EXPECT_FALSE(shows("totalLabelHead"));
    EXPECT_TRUE(shows("cityResourceLayer")) << "a city fight keeps its table, empty";
    EXPECT_EQ(text("cityLabelHead"), "Loot");
    EXPECT_FALSE(shows("layerCasualties")) << "the viewer is neither side";

    summary(7, 30, true, "deltaAttackerStrength: 5 deltaDefenderStrength: -3");
    EXPECT_EQ(text("labelValor"), "-3");
    // A change of zero hides the icon along with the number, so that no lone icon is left.
    summary(7, 30, true, "deltaDefenderStrength: 0");
    EXPECT_FALSE(shows("labelValor"));
    EXPECT_FALSE(shows("valorIcon"));
    // Unlike a city fight, a cave fight without loot drops the city table altogether.
    summary(7, 30, false, "type: TT_CAVE");
    EXPECT_FALSE(shows("cityResourceLayer"));

    // From here on the viewer is the attacker. The id has to be set before the summary is loaded,
    // because the casualties depend on it.
    Client::sharedInstance()->getUser().set_id(7);
    const std::string column =
        "attackerColumns { id: \"ATTACKER_0\" lines { packs { id: 1 count: 40 typeId: 4993 hp: 400 hp1: 10 } } }";
    // The three hits take 39.5 + 40 + 40 = 119.5 of the pack's 400 hit points, so the viewer has
    // losses to list. The stolen 800 stands in the last round, not in the settings.
    auto log = message<pb::fight::FightAnimationData>(
        "settings { attackerId: 7 defenderId: 8 winnerUserId: 7 " + column +
        " } rounds { id: 0 hits { hitPacks { targetColumnId: \"ATTACKER_0\" targetFightPackId: 1 damage: 39.5 } }"
        " hits { hitPacks { targetColumnId: \"ATTACKER_0\" targetFightPackId: 1 damage: 40 } }"
        " hits { hitPacks { targetColumnId: \"ATTACKER_0\" targetFightPackId: 1 damage: 40 } } }"
        " rounds { id: 1 townResources { spec: 2 stealValue: 800 type: OT_RESOURCE } }");
    // No null check is needed here, as the calls of summary() above have set the panel.
    panel_->removeFromParent();
    panel_ = show(ArmyResultAnimationSummary::loadWithFightFData(log, 30, false));
    step();
    EXPECT_TRUE(shows("layerCasualties"));
    EXPECT_TRUE(shows("totalLabelHead"));
    EXPECT_FALSE(shows("noTotalLabel"));
    EXPECT_TRUE(shows("cityResourceLayer")) << "the town's loss";
    shot("summary_losses");
}

TEST_F(BattlePiecesTest, ADefenceThatLostNothingShowsItsNoughtsUnmarkedAndWhatWasTakenInRed) {
    // Loads the fight as the winning defender with full strength, `town` being pasted into the
    // last round. Returns the text and colour of each visible amount in the order of the badges.
    const auto totals = [&](const std::string& town) {
        auto log = message<pb::fight::FightAnimationData>(
            "settings { attackerId: 7 defenderId: 8 winnerUserId: 8 type: TT_CITY } rounds { id: 0 } rounds { id: 1 " +
            town + " }");
        if (panel_) {
            panel_->removeFromParent();
        }
        panel_ = show(ArmyResultAnimationSummary::loadWithFightFData(log, 100, true));
        step();
        std::vector<std::pair<std::string, engine::Color>> shown;
        // The amounts lie two levels down, as parts of a badge in the layer. A label nested deeper
        // would be missed.
        for (engine::Node* badge : named(*panel_, "totalResourceLayer")->children()) {
            for (engine::Node* part : badge->children()) {
                // Skips the parts of a badge that are no labels, such as pictures, and labels that
                // are hidden.
                if (const auto* amount = dynamic_cast<engine::Label*>(part); amount && amount->isVisible()) {
                    shown.emplace_back(amount->text(), amount->color());
                }
            }
        }
        return shown;
    };
    const engine::Color white{255, 255, 255};
    const engine::Color red{255, 0, 0};
    using Shown = std::vector<std::pair<std::string, engine::Color>>;
    // A raid beaten off: the log names each store with nothing taken from it.
    EXPECT_EQ(totals("townResources { spec: 2 stealValue: 0 type: OT_RESOURCE }"
                     " townResources { spec: 3 stealValue: 0 type: OT_RESOURCE }"),
              (Shown{{"0", white}, {"0", white}}));
    // The sign and the red go by the single store: 120 taken gives "-120" in red, while the
    // untouched store beside it keeps a plain white "0".
    EXPECT_EQ(totals("townResources { spec: 2 stealValue: 120 type: OT_RESOURCE }"
                     " townResources { spec: 4 stealValue: 0 type: OT_RESOURCE }"),
              (Shown{{"-120", red}, {"0", white}}));
}

TEST_F(BattlePiecesTest, EachLossKeepsItsKindAndCountOnOneLine) {
    // The viewer is the attacker, and the hits below fall on the attacker's columns, so the losses
    // are the viewer's own.
    Client::sharedInstance()->getUser().set_id(7);
    constexpr int64_t kPikeman = 4993;
    constexpr int64_t kKnight = 5007;
    // Losses of each column, in turn: enough entries that the list wraps, each time where a count would go.
    const std::vector<std::vector<std::pair<int64_t, int>>> cases = {
        {{kPikeman, 13}, {kPikeman, 13}, {kKnight, 1}, {kPikeman, 120}},
        {{kPikeman, 1}, {kPikeman, 13}, {kKnight, 120}, {kPikeman, 13}},
        {{kPikeman, 13}, {kKnight, 13}, {kPikeman, 1}, {kPikeman, 120}},
    };
    for (const auto& losses : cases) {
        std::string columns;
        std::string hits;
        // Each loss gets a column of its own with one pack. Column ids count from 0 and pack ids
        // from 1, and a hit has to name both of them correctly to land.
        for (size_t i = 0; i < losses.size(); ++i) {
            const auto [type, lost] = losses[i];
            const std::string id = "ATTACKER_" + std::to_string(i);
            columns += "attackerColumns { id: \"" + id + "\" lines { packs { id: " + std::to_string(i + 1) +
                       " count: 200 typeId: " + std::to_string(type) + " hp: 2000 hp1: 10 } } }";
            // A unit has 10 hit points, so damage of ten times the loss fells exactly that many:
            // 13 lost means 130 damage. The pack's 2000 hit points also outlast the largest loss,
            // 1200.
            hits += "hits { hitPacks { targetColumnId: \"" + id + "\" targetFightPackId: " + std::to_string(i + 1) +
                    " damage: " + std::to_string(lost * 10) + " } }";
        }
        auto log =
            message<pb::fight::FightAnimationData>("settings { attackerId: 7 defenderId: 8 winnerUserId: 8 " + columns +
                                                   " } rounds { id: 0 " + hits + " } rounds { id: 1 }");
        if (panel_) {
            panel_->removeFromParent();
        }
        panel_ = show(ArmyResultAnimationSummary::loadWithFightFData(log, 100, false));
        step();
        // Has to stop the test on failure, because the list inside this layer is dereferenced
        // below.
        ASSERT_TRUE(shows("layerCasualties"));
        // The words in the order of the text, each with the line it stands on.
        std::vector<std::pair<std::string, float>> words;
        // A std::function, since a plain lambda cannot call itself by name. A node's label is
        // noted before its children are visited, which keeps the words in reading order.
        std::function<void(engine::Node&)> collect = [&](engine::Node& node) {
            for (engine::Node* child : node.children()) {
                if (const auto* word = dynamic_cast<engine::Label*>(child)) {
                    // World coordinates make words under different parents comparable, and the
                    // middle of the box stands for the line.
                    words.emplace_back(word->text(), word->worldBoundingBox().midY());
                }
                collect(*child);
            }
        };
        collect(*named(*panel_, "layerCasualtiesList"));
        std::set<float> lines;
        std::string text;
        for (const auto& [word, y] : words) {
            // Rounding lets words of one line that differ by a fraction count once. Otherwise such
            // differences would look like further lines, and the check for wrapping below would
            // pass without any wrap.
            lines.insert(std::round(y));
            text += word;
        }
        EXPECT_GE(lines.size(), 2u) << text << ": the case is meant to wrap";
        // A count stands on the line of the word before it.
        for (size_t i = 0; i < words.size(); ++i) {
            // The test for an empty word comes first, as it has no character to read. The cast
            // matters because isdigit is undefined for negative values, which a plain char can
            // hold for letters outside ASCII.
            const bool count = !words[i].first.empty() && std::isdigit(static_cast<unsigned char>(words[i].first[0]));
            if (count) {
                // A count at the very start would have no word before it, and i - 1 would wrap
                // around to a huge index.
                ASSERT_GT(i, 0u);
                EXPECT_NEAR(words[i].second, words[i - 1].second, 1)
                    << "\"" << words[i - 1].first << "\" and \"" << words[i].first << "\" in " << text;
            }
        }
    }
    // Pictures the last case only, since each pass replaces the panel.
    shot("summary_losses_wrapped");
}

TEST_F(BattlePiecesTest, ATileKeepsItsOwnColumnsBooks) {
    ArmyResultAnimationCell* tile = show(ArmyResultAnimationCell::Load());
    ASSERT_NE(tile, nullptr);
    tile->setPosition(scene_->contentSize().center());
    // Two unit packs, the first's picture and the last's count; four cannons, of which the fourth has no place.
    tile->setFightColumn(message<pb::fight::FightColumn>(R"(
        id: "DEFENDER_0"
        lines { packs { id: 1 count: 3 typeId: 5008 hp: 30 hp1: 10 level: 2 }
                packs { id: 2 count: 10 typeId: 4993 hp: 100 hp1: 10 level: 1 } }
        lines { packs { id: 3 isCannon: true typeId: 34974 hp: 50 level: 1 }
                packs { id: 4 isCannon: true typeId: 34974 hp: 50 level: 1 }
                packs { id: 5 isCannon: true typeId: 34974 hp: 50 level: 1 }
                packs { id: 6 isCannon: true typeId: 34974 hp: 50 level: 1 } })"),
                         true);
    // The picture comes from the first unit pack, the count from the last.
    EXPECT_EQ(tile->getUnitTypeId(), 5008);
    EXPECT_EQ(tile->countText(), "10");
    // The last unit pack's 100 and three cannons of 50 make 250. The first pack's 30 and the
    // fourth cannon are left out of the sum.
    EXPECT_DOUBLE_EQ(tile->getTotalHP(), 100 + 3 * 50);

    tile->prepareToHits();
    // A blow on the pack of that id with a factor of 1, which means no multiplier to show.
    const auto hit = [](int64_t pack, double damage) {
        pb::fight::HitPack blow;
        blow.set_targetfightpackid(pack);
        blow.set_damage(damage);
        blow.set_kf(1);
        return blow;
    };
    // The damage is rounded up, so 10.2 takes 11 and leaves 89 of 100. At 10 hit points a unit
    // that is 8.9, and a wounded unit still counts: 9.
    tile->onHit(hit(2, 10.2), false);
    EXPECT_EQ(tile->countText(), "9") << "11 hit points go";
    EXPECT_DOUBLE_EQ(tile->getStackHP(), 89);
    // The stack falls from 89 to 69, which is 7 units, so 3 of the 10 are dead. The damage total
    // adds the unrounded values, 10.2 + 20.
    tile->onHit(hit(2, 20), false);
    EXPECT_FLOAT_EQ(tile->getDamageThisRound(), 30.2f) << "one floating total for the round";
    EXPECT_EQ(tile->getDeathsThisRound(), 3);
    // Far more than the 69 left: the stack stops at zero instead of going below, and the deaths
    // stop at the 10 units there were.
    tile->onHit(hit(2, 500), false);
    EXPECT_EQ(tile->countText(), "0");
    EXPECT_EQ(tile->getDeathsThisRound(), 10) << "no more deaths than units";
    tile->onHit(hit(3, 20), false);
    EXPECT_DOUBLE_EQ(tile->getTotalHP(), 30 + 50 + 50) << "a cannon loses the plain damage; the dead stack nothing";

    // Catching up with earlier hits takes the plain damage.
    tile->resetToFightSetup();
    tile->accumulateHit(hit(2, 10.2));
    EXPECT_EQ(tile->countText(), "9");
    EXPECT_DOUBLE_EQ(tile->getStackHP(), 89.8);

    pb::fight::HitPack doubled = hit(2, 1);
    doubled.set_kf(2);
    tile->prepareAttack(doubled);
    step();
    EXPECT_TRUE(shows("labelFlangKoef"));
    EXPECT_EQ(text("labelFlangKoef"), "x2");
    // A factor of 1 has to hide the label that the doubled blow left showing.
    tile->prepareAttack(hit(2, 1));
    step();
    EXPECT_FALSE(shows("labelFlangKoef"));
    // The value is a multiplier, of which only the part above 1 is shown: 1.25 gives 25 percent.
    tile->setAdditionalDamage(1.25);
    EXPECT_EQ(text("labelAdditionalDamage"), "+25%");
}

TEST_F(BattlePiecesTest, ATilesLevelStandsBesideItsRockAndFogCoversTheUnitsPlace) {
    // A unit of rock 1 from its second level on.
    StaticData::current().add(message<go::VersionData>(R"(
        knowledges { id: 9001 levelSteps { level: 1 }
                     levelSteps { level: 2 stats { statName: ROCK_NUMBER valueType: BASE value: 1 } } }
        unitTypes { id: 9100 technologyId: 9001 unitType: INFANTRY unitFraction: EMPIRES
                    baseResourceName: "unit_pikeman" levelSteps { level: 0 } })"),
                              false);
    ArmyResultAnimationCell* tile = show(ArmyResultAnimationCell::Load());
    ASSERT_NE(tile, nullptr);
    tile->setPosition(scene_->contentSize().center());
    tile->setFightColumn(
        message<pb::fight::FightColumn>(
            R"(id: "DEFENDER_0" lines { packs { id: 1 count: 10 typeId: 9100 hp: 100 hp1: 10 level: 2 } })"),
        true);
    step();
    // Searched from the tile and not through the driver, so the nodes are found while hidden too.
    // The references stay in use across the fog below.
    engine::Node& back = *named(*tile, "spriteBackLevel");
    engine::Node& level = *named(*tile, "levelLabel");
    EXPECT_TRUE(shows("spriteBackLevel"));
    EXPECT_FLOAT_EQ(level.position().x, back.position().x + back.contentSize().width * back.scaleX())
        << "the level stands right of its back picture";
    // Level 1 with rock 0: the label moves into the place where the back picture began.
    tile->setLabelLevel(1, 0);
    step();
    EXPECT_FALSE(shows("spriteBackLevel")) << "no rock, no back picture";
    EXPECT_TRUE(shows("levelLabel"));
    EXPECT_FLOAT_EQ(level.position().x, back.position().x);
    // Gives the level its back picture again, so that the fog has it to hide and then to bring
    // back.
    tile->setLabelLevel(2, 1);

    tile->showWarFog(true);
    step();
    EXPECT_FALSE(shows("levelLabel"));
    EXPECT_FALSE(shows("spriteBackLevel"));
    EXPECT_FALSE(shows("labelCount"));
    tile->showWarFog(false);
    step();
    EXPECT_TRUE(shows("spriteBackLevel"));
    EXPECT_TRUE(shows("labelCount"));

    // A hit that fells no unit still flashes; the round's total stays, risen above its place.
    tile->prepareToHits();
    pb::fight::HitPack light;
    light.set_targetfightpackid(1);
    light.set_damage(0.5);
    tile->onHit(light, false);
    EXPECT_EQ(tile->countText(), "10");
    advance(0.2);
    // Read 0.2 s after the blow, while the flash is under way.
    EXPECT_GT(named(*tile, "damageUnit")->tintable()->opacity(), 0);
    // The round's damage total is the popup child with tag 10. Its height of 40 layout units is
    // multiplied by the scale factor, as the scene measures in scaled units.
    engine::Node* total = named(*tile, "popupMessageLayer")->childByTag(10);
    ASSERT_NE(total, nullptr);
    EXPECT_FLOAT_EQ(total->position().y, 40 * GraphicUtils::LayoutHelper::sharedInstance()->getScaleFactor());
    // Long enough for a floating text to have gone; comparing the pointer shows that the same node
    // stayed and was not replaced by a new one.
    advance(3);
    EXPECT_EQ(named(*tile, "popupMessageLayer")->childByTag(10), total) << "it does not float away";

    // A column of cannons only shows the unit's place under the fog alone.
    ArmyResultAnimationCell* walls = show(ArmyResultAnimationCell::Load());
    ASSERT_NE(walls, nullptr);
    walls->setFightColumn(
        message<pb::fight::FightColumn>(
            R"(id: "DEFENDER_1" lines { packs { id: 3 isCannon: true typeId: 34974 hp: 50 level: 1 } })"),
        false);
    engine::Node& place = *named(*walls, "unitLayer");
    EXPECT_FALSE(place.isVisible());
    // The fog needs the units' place to lie on, so it shows the layer even without units, and
    // lifting it must hide the layer again.
    walls->showWarFog(true);
    EXPECT_TRUE(place.isVisible());
    walls->showWarFog(false);
    EXPECT_FALSE(place.isVisible());
    walls->setCannonLayerVisible(false);
    EXPECT_FALSE(named(*walls, "cannonLayer")->isVisible());
}

TEST_F(BattlePiecesTest, AnAdvantageFloatsAwayWithTheMarksOfWhatGaveIt) {
    // Each unit is linked to a group of its own: archers to 60, cavalry to 70, barbarian infantry
    // to 71. The bonuses below name groups and not units.
    UnitGroups()
        .unit(501, pb::unit::ARCHERS, pb::unit::EMPIRES)
        .unit(502, pb::unit::CAVALRY, pb::unit::BARABARIANS)
        .unit(503, pb::unit::INFANTRY, pb::unit::BARABARIANS)
        .link(1, 60, 501)
        .link(2, 70, 502)
        .link(3, 71, 503)
        .add();

    ArmyResultAnimationCell* tile = show(ArmyResultAnimationCell::Load());
    ASSERT_NE(tile, nullptr);
    tile->setPosition(scene_->contentSize().center());
    tile->setFightColumn(message<pb::fight::FightColumn>(
                             R"(id: "DEFENDER_0" lines { packs { id: 1 count: 10 typeId: 501 hp: 100 hp1: 10 } })"),
                         true);
    // Makes a hit without damage whose single bonus says which group it is meant for and which
    // group gives it. The target's group is `forGroup`, so only 60 fits the tile's archers.
    const auto bonusFrom = [](int64_t forGroup, int64_t whereGroup, int64_t value) {
        pb::fight::HitPack hit;
        hit.set_targetfightpackid(1);
        pb::statvalue::StatValue& stat = *hit.add_bonuses()->add_values();
        stat.set_statname(pb::statvalue::ANTI_DAMAGE);
        stat.set_value(value);
        stat.mutable_filter()->set_forid(forGroup);
        stat.mutable_filter()->set_whereid(whereGroup);
        return hit;
    };
    // Collects the sprites of the advantages now in the popup layer, passing over their texts. The
    // pointers are borrowed and hold only while the advantage is on screen.
    const auto marks = [&] {
        std::vector<engine::Sprite*> shown;
        if (engine::Node* popup = driver_.find("popupMessageLayer")) {
            for (const auto& advantage : popup->children()) {
                for (const auto& child : advantage->children()) {
                    if (auto* mark = dynamic_cast<engine::Sprite*>(child.get())) {
                        shown.push_back(mark);
                    }
                }
            }
        }
        return shown;
    };
    // 90 frames are enough for an advantage to leave, after which the text reads empty again.
    const auto floatAway = [&] {
        for (int frame = 0; frame < 90; ++frame) {
            step();
        }
    };

    // The branch and the fraction each count once, so a value of 20 shows as 40 percent with two
    // marks.
    tile->onHitBonus(bonusFrom(60, 70, 20), true);  // barbarian cavalry beats imperial archers twice
    step();
    shot("battle-advantage");
    EXPECT_EQ(tile->bonusText(), "+40%");
    const std::vector<engine::Sprite*> both = marks();
    ASSERT_EQ(both.size(), 2u);
    EXPECT_GT(both[0]->position().x, both[1]->position().x) << "the branch's mark stands right of the fraction's";
    tile->setFloatingDamageBonus("+45%");
    EXPECT_EQ(tile->bonusText(), "+45%") << "a second advantage in the round only changes the text";
    EXPECT_EQ(marks().size(), 2u);
    floatAway();
    EXPECT_EQ(tile->bonusText(), "");

    tile->onHitBonus(bonusFrom(60, 71, 15), true);  // barbarian infantry only by its fraction
    EXPECT_EQ(tile->bonusText(), "+15%");
    EXPECT_EQ(marks().size(), 1u);
    // The old advantage has to be gone first, or its "+15%" would still be there when the empty
    // text is checked below.
    floatAway();
    tile->onHitBonus(bonusFrom(99, 70, 15), true);  // a filter that does not name the target
    EXPECT_EQ(tile->bonusText(), "");
}

TEST_F(BattlePiecesTest, ABuffGridFollowsThePlayersBuffsUpToSixteen) {
    go::VersionData data;
    // Eighteen buff types, of which those with an even id act in fights.
    for (int64_t id = 600; id < 618; ++id) {
        pb::buf::BufType& type = *data.add_buftypes();
        type.set_id(id);
        type.set_baseresourcename("buff_fury");
        type.set_infight(id % 2 == 0);
        type.set_ttl(600);
    }
    StaticData::current().add(data, false);
    Bufs& bufs = *Client::sharedInstance()->getBufs();
    BufsGrid* grid = show(BufsGrid::Load());
    ASSERT_NE(grid, nullptr);
    pb::buf::BufUsed used;
    // The latest possible expiry, so that none of the buffs runs out during the test.
    used.set_expiretime(INT64_MAX);
    // The grid is loaded before the player gets these, so the cells come from the grid following
    // the player. Ids 600 to 616 are added; 617 is kept for the end.
    for (int64_t id = 600; id < 617; ++id) {
        used.set_id(id);
        bufs.addBuf(used);
    }
    EXPECT_EQ(grid->models().size(), 17u);
    EXPECT_EQ(grid->cells().size(), 16u) << "the seventeenth waits";
    // Four to a row from the top left corner, 21 layout units apart.
    const float step = 21 * GraphicUtils::LayoutHelper::sharedInstance()->getScaleFactor();
    const float top = grid->contentSize().height;
    EXPECT_EQ(grid->cells().at(0)->position(), (engine::Point{0, top}));
    EXPECT_EQ(grid->cells().at(6)->position(), (engine::Point{2 * step, top - step}));
    EXPECT_EQ(grid->cells().at(15)->position(), (engine::Point{3 * step, top - 3 * step}));
    EXPECT_FLOAT_EQ(grid->cells().at(15)->contentSize().width * grid->cells().at(15)->scaleX(), step)
        << "cells fit their step";
    // Sixteen buffs are left, 601 to 616, which just fill the grid, and the last cell now holds
    // 616.
    used.set_id(600);
    bufs.removeBuf(used);
    EXPECT_EQ(grid->cells().size(), 16u) << "and moves up";
    EXPECT_EQ(grid->cells().at(15)->getModel()->getId(), 616);

    // In a fight a buff that does not act in fights is refused; one listed before stays.
    grid->setInFight(true);
    grid->onAddBuf(int64_t{601});
    grid->onAddBuf(int64_t{602});
    grid->onAddBuf(int64_t{999});
    EXPECT_EQ(grid->models().size(), 17u);
    // A third 602 makes 18 entries. The last one is passed for removal, but the match goes by id,
    // so the three of them leave and 15 remain.
    grid->onAddBuf(int64_t{602});
    grid->onRemoveBuf(grid->models().back().get());
    EXPECT_EQ(grid->models().size(), 15u) << "every buff of that id goes";

    grid->clearBufs();
    used.set_id(617);
    bufs.addBuf(used);
    EXPECT_TRUE(grid->models().empty()) << "a cleared grid no longer follows the player";
    EXPECT_TRUE(grid->cells().empty());
}
