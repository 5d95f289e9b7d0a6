/*
 * Fills the summary panel of a finished fight: outcome, stars, valor or influence, loot and the
 * viewer's own losses. The loader stores the fight data, the strength percentage and the viewed
 * side, and only then starts the update that the other steps hang from. Loot figures come from the
 * last round alone, while losses are found by replaying the hits of every round over the columns'
 * starting troops. The viewed side decides wording, signs and colours, but the losses go by the
 * signed-in user's id. Filling adds child nodes and takes none away, so a panel is loaded anew for
 * each fight.
 */
#include "screens/battle/ArmyResultAnimationSummary.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <vector>

#include "unit.pb.h"

#include "engine/render/Sprite.h"
#include "engine/text/Label.h"
#include "logic/content/ContentManager.h"
#include "logic/core/FormatText.h"
#include "logic/model/Client.h"
#include "logic/model/army/LootOrder.h"
#include "logic/model/battle/ArmyResultColumn.h"
#include "logic/model/battle/RoomFight.h"
#include "logic/rules/LocString.h"
#include "logic/rules/StaticData.h"
#include "ui/layout/LayoutHelper.h"
#include "ui/widget/badge/ResCreator.h"
#include "ui/widget/text/LabelExtension.h"
#include "ui/widget/text/ValueLineCreator.h"

namespace {

constexpr TextId kVictoryText{40109803};     // "Victory"
constexpr TextId kDefeatText{40109806};      // "Defeat"
constexpr TextId kCaveHead{1620519};         // "Cave loot"
constexpr TextId kLocationHead{1587470};     // "Loot"
constexpr TextId kCityTotalHead{111346};     // "Total"
constexpr TextId kMineHead{35144};           // "Mine"
constexpr TextId kTownHead{2283};            // the town's row
constexpr TextId kArmyHead{113165};          // "Army"
constexpr TextId kNothingTaken{796059};      // "Nothing was taken"
constexpr TextId kCasualtiesHead{42173015};  // "Your losses"
constexpr float kCasualtyMarkScale = 0.5f;
constexpr float kTableFigureScale = 0.7f;
constexpr engine::Color kVictoryColor{255, 255, 0};
constexpr engine::Color kDefeatColor{255, 0, 0};
constexpr engine::Color kWhite{255, 255, 255};
constexpr engine::Color kLineColor{93, 53, 0};
constexpr int kMostTotalRows = 2;
constexpr int kSlotsPerRow = 3;

/// Stars are earned by how much of the defence is left: the defender wants much, the attacker little.
struct StarRule {
    // Lowest percentage at which the defender gets the star.
    float defender;
    // Highest percentage at which the attacker gets it.
    float attacker;
};
// One entry per star, in the order of vstar1 to vstar3. At 60 percent a defender passes 20 and 60
// but not 95 and gets two stars; an attacker passes only the limit of 80 and gets one.
constexpr StarRule kStars[] = {{20, 80}, {60, 40}, {95, 5}};

/// The city table's columns, and so the order of the resources in the totals above it: ore, gold, wood, as the
/// replay's loot panel has them.
float xOfResource(int64_t spec) {
    // The result is a fraction of the table's width. The -1 means "no column": the city table
    // leaves such an entry out, and the totals place it behind the three resources.
    switch (spec) {
    case cm::ORE:
        return 0.25f;
    case cm::GOLD:
        return 0.5f;
    case cm::WOOD:
        return 0.75f;
    default:
        return -1;
    }
}

// A string and not a char, because this character takes two bytes in UTF-8.
constexpr char kNoBreakSpace[] = "\u00a0";

// Works byte by byte, which is harmless for UTF-8 text: no byte of a longer character equals a
// plain space.
std::string unbroken(const std::string& words) {
    std::string joined;
    for (const char c : words) {
        joined += c == ' ' ? std::string(kNoBreakSpace) : std::string(1, c);
    }
    return joined;
}

// The amounts of one type and spec, added up over town, mine and army.
struct Total {
    cm::ObjectType type;
    int64_t spec;
    int64_t amount;
};

}  // namespace

ArmyResultAnimationSummary* ArmyResultAnimationSummary::loadLayout() {
    return ::loadLayout<ArmyResultAnimationSummary>("ArmyResultAnimationSummary");
}

// Gives null when the layout can't be loaded, so callers have to check. The three fields must be
// set before the update, which reads them all.
ArmyResultAnimationSummary* ArmyResultAnimationSummary::loadWithFightFData(const pb::fight::FightAnimationData& data,
                                                                           float strengthPercent, bool isDefenderView) {
    ArmyResultAnimationSummary* panel = loadLayout();
    if (panel == nullptr) {
        return nullptr;
    }
    panel->fightData_ = data;
    panel->strengthPercent_ = strengthPercent;
    panel->isDefenderView_ = isDefenderView;
    panel->updateViewFData();
    return panel;
}

// The strings are the nodes' names in the layout and must match it. The update methods use these
// members without checking them for null.
void ArmyResultAnimationSummary::bind(engine::Binder& layout) {
    layout.member("labelVictory", labelVictory_);
    layout.member("defeatLayer", defeatLayer_);
    layout.member("victoryLayer", victoryLayer_);
    layout.member("labelFResult", labelFResult_);
    layout.member("vstar1", vstar1_);
    layout.member("vstar2", vstar2_);
    layout.member("vstar3", vstar3_);
    layout.member("labelValor", labelValor_);
    layout.member("valorIcon", valorIcon_);
    layout.member("totalResourceLayer", totalResourceLayer_);
    layout.member("totalLabelHead", totalLabelHead_);
    layout.member("noTotalLabel", noTotalLabel_);
    layout.member("cityResTable", cityResTable_);
    layout.member("cityLabelHead", cityLabelHead_);
    layout.member("resHeadLabel1", resHeadLabel1_);
    layout.member("resHeadLabel2", resHeadLabel2_);
    layout.member("resHeadLabel3", resHeadLabel3_);
    layout.member("cityResourceLayer", cityResourceLayer_);
    layout.member("layerCasualties", layerCasualties_);
    layout.member("labelHeadCasualties", labelHeadCasualties_);
    layout.member("layerCasualtiesList", layerCasualtiesList_);
}

void ArmyResultAnimationSummary::onLayoutLoaded() {
    labelHeadCasualties_->setText(locString(kCasualtiesHead));
}

void ArmyResultAnimationSummary::updateViewFData() {
    const pb::fight::FightSettings& s = fightData_.settings();
    // The viewed side wins when the winner's id is that side's id. A winner id that fits neither
    // side reads as a defeat in both views.
    const bool victory = (s.winneruserid() == s.defenderid() && isDefenderView_) ||
                         (s.winneruserid() == s.attackerid() && !isDefenderView_);
    defeatLayer_->setVisible(!victory);
    victoryLayer_->setVisible(victory);
    labelFResult_->setText(locString(victory ? kVictoryText : kDefeatText));
    labelFResult_->setColor(victory ? kVictoryColor : kDefeatColor);

    const float p = strengthPercent_;
    engine::Sprite* stars[] = {vstar1_, vstar2_, vstar3_};
    for (size_t i = 0; i < std::size(stars); ++i) {
        // Stars are only switched on here; one that isn't earned stays as the layout has it.
        if (isDefenderView_ ? p >= kStars[i].defender : p <= kStars[i].attacker) {
            stars[i]->setVisible(true);
        }
    }

    // A gain gets a plus sign, a loss brings its own minus and turns red, and zero hides both the
    // label and its icon.
    const int valor = isDefenderView_ ? s.deltadefenderstrength() : s.deltaattackerstrength();
    labelValor_->setText(formatText(valor < 1 ? "%i" : "+%i", valor));
    if (valor < 0) {
        labelValor_->setColor(kDefeatColor);
    }
    labelValor_->setVisible(valor != 0);
    valorIcon_->setVisible(valor != 0);
    // Mends a won room's summary that named no influence: it stands where a town's fight names its valor.
    if (const int64_t influence = roomFight::influenceWon(s.targetdata(), victory && !isDefenderView_)) {
        // Without this picture the icon keeps the frame it has, and the influence is still shown.
        if (engine::SpriteFrame* icon = ContentManager::current().spriteFrame("ico_influence.png")) {
            valorIcon_->setFrame(icon);
        }
        labelValor_->setText(formatText("+%i", static_cast<int>(influence)));
        // Needed because a valor of zero has just hidden both nodes.
        labelValor_->setVisible(true);
        valorIcon_->setVisible(true);
    }

    // These two kinds of target have no mine, town and army table, so the totals' head carries the
    // loot title itself. Other targets put that title over the table and call the totals "Total".
    if (s.type() == cm::TT_CAVE || s.type() == cm::TT_EXT) {
        cityResourceLayer_->setVisible(false);
        totalLabelHead_->setText(locString(s.type() == cm::TT_CAVE ? kCaveHead : kLocationHead));
    } else {
        updateCityResourcesResult();
        cityResourceLayer_->setVisible(true);
        cityLabelHead_->setText(locString(kLocationHead));
        totalLabelHead_->setText(locString(kCityTotalHead));
        resHeadLabel1_->setText(formatText("%s:", locString(kMineHead)));
        resHeadLabel2_->setText(formatText("%s:", locString(kTownHead)));
        resHeadLabel3_->setText(formatText("%s:", locString(kArmyHead)));
    }
    updateTotalResourcesResut();
    updateBattleCasualties();
    if (!cityResourceLayer_->isVisible()) {
        // Without a city table the losses stand in the middle of the room that it leaves under the totals.
        const float bottom = layerCasualties_->position().y;
        const float top = totalResourceLayer_->position().y;
        // With the losses at 20, the totals at 220 and a height of 100, the layer moves to 70: it
        // then reaches up to 170, with 50 free on either side. This relies on the visibility set
        // above.
        layerCasualties_->setPositionY((bottom + top - layerCasualties_->contentSize().height) / 2);
    }
}

void ArmyResultAnimationSummary::updateCityResourcesResult() {
    // A fight without rounds leaves the table empty, though its heads are still set by the caller.
    if (fightData_.rounds_size() == 0) {
        return;
    }
    const pb::fight::Round& last = fightData_.rounds(fightData_.rounds_size() - 1);
    const engine::Size size = cityResTable_->contentSize();
    // Heights are fractions measured from the bottom, so 0.75 is the top row. The order mine,
    // town, army has to match the three row heads.
    const std::pair<const google::protobuf::RepeatedPtrField<cm::RobData>*, float> rows[] = {
        {&last.mineresources(), 0.75f}, {&last.townresources(), 0.5f}, {&last.armyresources(), 0.25f}};
    for (const auto& [entries, y] : rows) {
        for (const cm::RobData& entry : *entries) {
            const float x = xOfResource(entry.spec());
            // A value of -1 marks an entry with no figure to show. Zero is a real figure and is
            // drawn.
            if (entry.stealvalue() == -1 || x < 0) {
                continue;
            }
            int64_t amount = entry.stealvalue();
            engine::Color color = kWhite;
            // What was stolen is the defender's loss: 1500 shows as a red -1500 to the defender
            // and as a white 1500 to the attacker.
            if (isDefenderView_ && amount > 0) {
                amount = -amount;
                color = kDefeatColor;
            }
            ResCreator* badge = ResCreator::create(static_cast<cm::Resource>(entry.spec()), amount, color);
            badge->setIconVisible(false);
            // Three rows share the table's height: a figure fits between its neighbours above and below.
            badge->setScale(kTableFigureScale);
            badge->setPosition({x * size.width, y * size.height});
            cityResTable_->addChild(badge);
        }
    }
}

void ArmyResultAnimationSummary::updateTotalResourcesResut() {
    std::vector<Total> totals;
    if (fightData_.rounds_size() > 0) {
        const pb::fight::Round& last = fightData_.rounds(fightData_.rounds_size() - 1);
        for (const auto* entries : {&last.townresources(), &last.mineresources(), &last.armyresources()}) {
            for (const cm::RobData& entry : *entries) {
                if (entry.stealvalue() == -1) {
                    continue;
                }
                // Entries of the same type and spec become one total: 300 ore from the town and
                // 200 from the mine make 500. Kinds that have no column in the city table are
                // counted here too.
                auto found = std::find_if(totals.begin(), totals.end(), [&](const Total& t) {
                    return t.type == entry.type() && t.spec == entry.spec();
                });
                if (found == totals.end()) {
                    totals.push_back({entry.type(), entry.spec(), entry.stealvalue()});
                } else {
                    found->amount += entry.stealvalue();
                }
            }
        }
    }
    // Entries with a value of zero still make a total, so this is reached only when there were no
    // rounds or no entry had a figure.
    if (totals.empty()) {
        noTotalLabel_->setText(locString(kNothingTaken));
        noTotalLabel_->setVisible(true);
        totalLabelHead_->setVisible(false);
        return;
    }
    // Resources stand in the columns of the city table, so that a total heads its own column; the rest keep their
    // order.
    const auto column = [](const Total& total) {
        const float x = total.type == cm::OT_RESOURCE ? xOfResource(total.spec) : -1;
        return x < 0 ? 1.f : x;
    };
    // The loot order of the type decides first, then the column: ore 0.25, gold 0.5, wood 0.75,
    // anything else 1. The sort must be stable, or kinds with equal keys would lose the order in
    // which they were gathered.
    std::stable_sort(totals.begin(), totals.end(), [&](const Total& a, const Total& b) {
        return lootOrder(a.type) != lootOrder(b.type) ? lootOrder(a.type) < lootOrder(b.type) : column(a) < column(b);
    });

    const engine::Size size = totalResourceLayer_->contentSize();
    const int count = static_cast<int>(totals.size());
    const int rows = std::min(count / kSlotsPerRow + 1, kMostTotalRows);
    // At least three slots, so that one or two totals keep their places at the left; five totals
    // get a fifth of the width each.
    const int perRow = count > kSlotsPerRow ? count : kSlotsPerRow;
    const float scale = GraphicUtils::LayoutHelper::sharedInstance()->getScaleFactor();
    float y = size.height / 2;
    size_t next = 0;
    for (int row = 0; row < rows && next < totals.size(); ++row) {
        float x = 0;
        for (int slot = 0; slot < perRow && next < totals.size(); ++slot, ++next) {
            const Total& total = totals[next];
            if (isDefenderView_) {
                // A store that lost nothing is no loss to mark.
                ResCreator* badge = ResCreator::create(static_cast<cm::Resource>(total.spec), -total.amount,
                                                       total.amount > 0 ? kDefeatColor : kWhite);
                // The middle of the slot: at a width of 600 with three slots, the badges stand at
                // 100, 300 and 500.
                badge->setPosition({slot * size.width / perRow + size.width / (2 * perRow), y});
                totalResourceLayer_->addChild(badge);
                continue;
            }
            ValueLineCreator* line =
                ValueLineCreator::createWithObjectType(total.type, total.spec, total.amount, false, true, kLineColor);
            // A total without a line is passed over before x moves on, so it leaves no gap.
            if (line == nullptr) {
                continue;
            }
            line->setFontColor(kWhite);
            x += 10;
            line->setPosition({x, y - 5 * scale});
            totalResourceLayer_->addChild(line);
            x += line->contentSize().width;
        }
        y -= size.height / 2;
    }
}

void ArmyResultAnimationSummary::updateBattleCasualties() {
    // Hidden first, so that each early return below leaves no empty losses block behind.
    layerCasualties_->setVisible(false);
    const pb::fight::FightSettings& s = fightData_.settings();
    const int64_t me = Client::sharedInstance()->getUser().id();
    const google::protobuf::RepeatedPtrField<pb::fight::FightColumn>* side = nullptr;
    // Goes by the user's id and not by the viewed side: someone who watches a fight of others sees
    // no losses.
    if (me == s.defenderid()) {
        side = &s.defendercolumns();
    } else if (me == s.attackerid()) {
        side = &s.attackercolumns();
    } else {
        return;
    }
    std::string text;
    for (const pb::fight::FightColumn& column : *side) {
        if (column.lines_size() == 0) {
            continue;
        }
        const auto& packs = column.lines(0).packs();
        const auto first = std::find_if(packs.begin(), packs.end(), [](const auto& p) { return !p.iscannon(); });
        // Columns whose first line holds no unit pack, an empty one or one without a type are
        // skipped; cannons never count as losses.
        if (first == packs.end() || first->count() < 1 || first->typeid_() == 0) {
            continue;
        }
        // The starting state, carried through all rounds. Hits must be taken in the order of play,
        // since each one works on what the last one left.
        double hp = first->hp();
        int64_t count = first->count();
        int64_t lost = 0;
        for (const auto& round : fightData_.rounds()) {
            for (const auto& hit : round.hits()) {
                for (const auto& pack : hit.hitpacks()) {
                    if (pack.targetcolumnid() != column.id()) {
                        continue;
                    }
                    for (const auto& line : column.lines()) {
                        for (const auto& unit : line.packs()) {
                            if (unit.iscannon() || unit.id() != pack.targetfightpackid()) {
                                continue;
                            }
                            // The damage is rounded up before it is taken off, and the hit points
                            // stop at zero: 100 less a damage of 30.2 leaves 69.
                            hp = std::max(0.0, hp - std::ceil(pack.damage()));
                            const int64_t left = fightRules::countLeft(hp, unit.hp1(), count);
                            // Adds only what this hit cost. If 10 units fall to 7 and then to 5,
                            // the hits add 3 and 2, and the loss is 5.
                            lost += std::min(count, count - left);
                            count = left;
                        }
                    }
                }
            }
        }
        if (lost >= 1) {
            // A type that static data doesn't know still lists its loss, just without a name.
            const auto* type = StaticData::find(StaticData::current().getUnitTypes(), first->typeid_());
            const std::string title = type ? locString(TextId{type->titleid()}) : std::string();
            // A kind and its count stay on one line: the words of an entry are joined by no-break spaces.
            text +=
                formatText("[img=icon_context_army]%s%s%d   ", unbroken(title), kNoBreakSpace, static_cast<int>(lost));
        }
    }
    // No column lost a unit, so the block stays hidden.
    if (text.empty()) {
        return;
    }
    layerCasualties_->setVisible(true);
    LabelExtension* label = LabelExtension::create();
    label->setContentSize(layerCasualtiesList_->contentSize());
    label->setFontColor(kWhite);
    label->setAlignment(engine::TextAlign::Center);
    label->setFont("Tahoma30Bold.fnt");
    label->setString(text);
    // The army mark is drawn at the height of the text.
    std::function<void(engine::Node&)> shrink = [&](engine::Node& node) {
        for (const auto& child : node.children()) {
            if (auto* picture = dynamic_cast<engine::Sprite*>(child.get())) {
                picture->setScale(kCasualtyMarkScale);
                // The height is scaled along with the picture: a mark at 20 moves to 10.
                picture->setPositionY(picture->position().y * kCasualtyMarkScale);
            }
            shrink(*child);
        }
    };
    shrink(*label);
    // Hung from the top of the list, so that a second line goes down and not over the loot.
    label->setPosition({0, layerCasualtiesList_->contentSize().height - label->contentSize().height});
    layerCasualtiesList_->addChild(label);
}
