/*
 * Holds each new battle report against the fight log that the sandbox kept, and against the result
 * summary that the game builds from that log. After a step, letters with ids not met before go
 * through check(), which fetches the letter and its log, then compares winner, stars, banner,
 * losses and loot in turn. The helpers above the class bring each side into the same shape,
 * percentages or maps under equal keys, so that a plain comparison is enough. Most mismatches are
 * reported and the reading goes on, so one report can raise several faults.
 */
#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <set>
#include <string>

#include "engine/render/Sprite.h"
#include "engine/text/Label.h"
#include "journeys/wandering/Check.h"
#include "logic/model/battle/ArmyResultColumn.h"
#include "logic/rules/LocString.h"
#include "logic/rules/StaticData.h"
#include "sandbox/Realm.h"
#include "sandbox/features/Fights.h"
#include "sandbox/features/Mail.h"
#include "screens/battle/ArmyResultAnimationSummary.h"
#include "ui/layout/LayoutHelper.h"
#include "ui/widget/text/LabelExtension.h"

namespace wandering {
namespace {

constexpr TextId kVictoryText{40109803};
constexpr char kLossMark[] = "[img=icon_context_army]";
// In UTF-8 this character takes two bytes, so it is kept as a string, and the parsing below steps
// over it by its size less the closing zero.
constexpr char kNoBreakSpace[] = "\u00a0";

/// Stars are earned by how much of the defence is left, in percent: the defender wants much, the attacker little.
int starsFor(double left, bool defender) {
    // With 30 % left, a defender passes only the mark of 20 and gets one star, while an attacker
    // passes 80 and 40 and gets two. The bounds themselves count: exactly 95 gives a defender all
    // three.
    constexpr double kDefender[] = {20, 60, 95};
    constexpr double kAttacker[] = {80, 40, 5};
    int stars = 0;
    for (int i = 0; i < 3; ++i) {
        stars += defender ? left >= kDefender[i] : left <= kAttacker[i];
    }
    return stars;
}

// Both counts of the defence pick their columns through this test, for what stood as well as for
// what is left, so the two percentages rest on the same columns.
bool isDefenderColumn(const pb::fight::FightColumn& column) {
    return column.id().find("DEFENDER") != std::string::npos;
}

/// What is left of the defence, in percent of what stood, by the fight's own rule: a unit stack loses each blow
/// rounded up, a tower the blow as it is, and nothing falls below nothing.
double defenceLeftByTheFight(const pb::fight::FightAnimationData& log) {
    double start = 0;
    double left = 0;
    for (const pb::fight::FightColumn& column : log.settings().defendercolumns()) {
        if (!isDefenderColumn(column)) {
            continue;
        }
        for (const auto& line : column.lines()) {
            for (const pb::fight::FightPack& pack : line.packs()) {
                double hp = pack.hp();
                start += hp;
                for (const auto& round : log.rounds()) {
                    for (const auto& hit : round.hits()) {
                        for (const auto& blow : hit.hitpacks()) {
                            if (blow.targetcolumnid() == column.id() && blow.targetfightpackid() == pack.id()) {
                                // The cut at nothing is made blow by blow, so overkill on one pack
                                // never eats into another. A unit stack of 100 struck for 30.2
                                // loses 31 and keeps 69; a tower keeps 69.8. The cast to float
                                // comes before the rounding: a double a hair above 30 becomes 30
                                // again and does not cost 31.
                                hp = std::max(0.0,
                                              hp - (pack.iscannon() ? blow.damage()
                                                                    : std::ceil(static_cast<float>(blow.damage()))));
                            }
                        }
                    }
                }
                left += hp;
            }
        }
    }
    // Where no defence stood the answer is 0 rather than a division by zero, which starsFor turns
    // into three stars for an attacker and none for a defender.
    return start > 0 ? left / start * 100 : 0;
}

/// The same, as the replay's columns count it.
double defenceLeftByTheReplay(const pb::fight::FightAnimationData& log) {
    double start = 0;
    double left = 0;
    for (const pb::fight::FightColumn& column : log.settings().defendercolumns()) {
        if (!isDefenderColumn(column)) {
            continue;
        }
        for (const auto& line : column.lines()) {
            for (const pb::fight::FightPack& pack : line.packs()) {
                start += pack.hp();
            }
        }
        ArmyResultColumn books;
        // The column is loaded before its blows are fed in, in the log's order. Blows are matched
        // by column alone here; finding the pack is left to the replay's own class, since that
        // bookkeeping is what is being compared.
        books.setFightColumn(column);
        for (const auto& round : log.rounds()) {
            for (const auto& hit : round.hits()) {
                for (const auto& blow : hit.hitpacks()) {
                    if (blow.targetcolumnid() == column.id()) {
                        books.accumulateHit(blow);
                    }
                }
            }
        }
        left += books.getSumHP();
    }
    return start > 0 ? left / start * 100 : 0;
}

// Searches depth first and gives the first match: a child is tested before its own children, and
// those before its next sibling. The root itself is not tested. The pointer is borrowed from the
// tree, so it is good only while the tree lives.
engine::Node* findIn(engine::Node& root, const std::string& name) {
    for (const auto& child : root.children()) {
        if (child->name() == name) {
            return child.get();
        }
        if (engine::Node* found = findIn(*child, name)) {
            return found;
        }
    }
    return nullptr;
}

// An unknown type gives an empty name, so the losses of such types fall together under one empty
// key in lossesReported.
std::string title(int64_t unitTypeId) {
    const auto* type = StaticData::find(StaticData::current().getUnitTypes(), unitTypeId);
    return type ? locString(TextId{type->titleid()}) : std::string();
}

/// The losses that the summary lists, summed by the troop's name.
std::map<std::string, int64_t> lossesListed(engine::Node& summary) {
    std::map<std::string, int64_t> listed;
    engine::Node* block = findIn(summary, "layerCasualties");
    engine::Node* list = findIn(summary, "layerCasualtiesList");
    // A hidden block counts as no losses, even if its list still holds labels, because the player
    // would not see them.
    if (!block || !block->isVisible() || !list) {
        return listed;
    }
    for (const auto& child : list->children()) {
        const auto* label = dynamic_cast<const LabelExtension*>(child.get());
        if (!label) {
            continue;
        }
        std::string text = label->getString();
        // One label can hold several entries, each opened by the mark. The position moves past the
        // mark first, so the next search finds the following entry, and the last entry runs to the
        // end of the text.
        for (size_t at = text.find(kLossMark); at != std::string::npos; at = text.find(kLossMark, at)) {
            at += std::size(kLossMark) - 1;
            const size_t end = std::min(text.find(kLossMark, at), text.size());
            std::string entry = text.substr(at, end - at);
            entry.erase(entry.find_last_not_of(' ') + 1);
            // The last no-break space parts the name from the number; earlier ones belong to the
            // name and become plain spaces, to match the names that title() gives. An entry of
            // Heavy, Archer and 12 joined by no-break spaces is read as 12 of "Heavy Archer".
            const size_t gap = entry.rfind(kNoBreakSpace);
            if (gap == std::string::npos) {
                // An entry without a separator is kept under a marked name, so that it surfaces in
                // the comparison with the letter instead of vanishing.
                listed["(unreadable) " + entry] += 1;
                continue;
            }
            std::string name = entry.substr(0, gap);
            for (size_t space = name.find(kNoBreakSpace); space != std::string::npos;
                 space = name.find(kNoBreakSpace)) {
                name.replace(space, std::size(kNoBreakSpace) - 1, " ");
            }
            listed[name] += std::stoll(entry.substr(gap + std::size(kNoBreakSpace) - 1));
        }
    }
    return listed;
}

/// The troops that a report says its reader lost, by name.
std::map<std::string, int64_t> lossesReported(const proto::FightEnd_ntfc_task& task) {
    std::map<int64_t, int64_t> byType;
    for (const pb::unit::Unit& unit : task.mysidebefore()) {
        byType[unit.unittypeid()] += unit.count();
    }
    // Taking the survivors from those who set out leaves the losses: 120 before and 85 after make
    // 35. Types that lost nothing are dropped below, as an entry of 0 would make the maps differ.
    for (const pb::unit::Unit& unit : task.mysideafter()) {
        byType[unit.unittypeid()] -= unit.count();
    }
    std::map<std::string, int64_t> lost;
    for (const auto& [type, count] : byType) {
        if (count > 0) {
            // Added up rather than assigned, since two unit types may share a title and
            // lossesListed can tell them apart no better.
            lost[title(type)] += count;
        }
    }
    return lost;
}

using Loot = std::map<std::pair<int, int64_t>, int64_t>;

/// What the log's last round says was carried off, as the summary sums it.
Loot lootOfTheLog(const pb::fight::FightAnimationData& log) {
    Loot loot;
    if (log.rounds_size() == 0) {
        return loot;
    }
    // Only the last round is read, so earlier rounds add nothing to the sum. Entries of the same
    // type and spec in the three lists are added together.
    const pb::fight::Round& last = log.rounds(log.rounds_size() - 1);
    for (const auto* entries : {&last.townresources(), &last.mineresources(), &last.armyresources()}) {
        for (const cm::RobData& entry : *entries) {
            if (entry.stealvalue() > 0) {
                loot[{entry.type(), entry.spec()}] += entry.stealvalue();
            }
        }
    }
    return loot;
}

// Uses the same keys as lootOfTheLog and drops empty entries likewise, so the two maps can be
// compared directly. Entries of type OT_BUF are left out on this side.
Loot lootOfTheLetter(const proto::FightEnd_ntfc_task& task) {
    Loot loot;
    for (const cm::RobData& entry : task.loot()) {
        if (entry.stealvalue() > 0 && entry.type() != cm::OT_BUF) {
            loot[{entry.type(), entry.spec()}] += entry.stealvalue();
        }
    }
    return loot;
}

// A status that is neither a win nor a loss gives no value, and check() then passes over the
// letter without counting it.
std::optional<bool> wonBy(cm::FightStatus status) {
    switch (status) {
    case cm::WINNER:
    case cm::WINNER_CAMP_CAPTURED:
    case cm::WINNER_SPOT_MADE:
    case cm::WINNER_CAMP_RELEASED_FROM_SIEGE:
        return true;
    case cm::LOOSER:
        return false;
    default:
        return std::nullopt;
    }
}

/// After every fight its report agrees with the fight that the sandbox kept: the letter's outcome and the summary's
/// banner with the log's winner, the summary's stars with what the fight left of the defence, its losses with the
/// troops that the letter says the player lost, and the log's loot with the letter's.
class FightsCheck : public Check {
public:
    using Check::Check;

    // Letters already there at the start are marked as known, so only reports that come during the
    // wandering are read.
    void start(const Holdings& /*beforeLogin*/, const Holdings& now) override { known_ = now.letters; }

    void after(const StepTaken& taken) override {
        for (const int64_t id : taken.after.letters) {
            // The insertion succeeds only for a new id, so a letter is read once, however many
            // steps it stays in the box.
            if (known_.insert(id).second) {
                check(id);
            }
        }
    }

    void tell(std::ostream& out) const override { out << "Battle reports read: " << reports_ << std::endl; }

private:
    void check(int64_t letterId) {
        proto::FightEnd_ntfc_task task;
        std::optional<pb::fight::FightAnimationData> log;
        bool battle = false;
        player_.server().with([&](sandbox::Realm& realm) {
            for (const go::Letter& letter : sandbox::inbox(realm)) {
                // The parse comes last, so only the battle letter sought is read into the task. A
                // letter gone from the inbox or one that fails to parse leaves battle false, and
                // the check ends quietly.
                if (letter.id() == letterId && letter.lettertype() == go::BATTLE &&
                    task.ParseFromString(letter.data())) {
                    battle = true;
                    if (const auto* kept = sandbox::foughtLog(realm, std::to_string(task.task().id()))) {
                        // The log is copied out, so the comparisons below can run after the call
                        // into the server has ended.
                        log = *kept;
                    }
                }
            }
        });
        const std::optional<bool> won = wonBy(task.status());
        if (!battle || !won) {
            return;
        }
        const std::string what = "the report of fight " + std::to_string(task.task().id());
        if (!log) {
            player_.fault(what + " tells a fight whose log the sandbox did not keep");
            return;
        }
        ++reports_;
        const pb::fight::FightSettings& settings = log->settings();
        const bool defender = task.role() == pb::fight::DEFENDER;
        const int64_t reader = defender ? settings.defenderid() : settings.attackerid();
        // The log names its winner by user id, so the letter's role first decides which of the two
        // sides its reader was.
        if (*won != (settings.winneruserid() == reader)) {
            player_.fault(what + " says " + (*won ? "won" : "lost") + ", and its log's winner is " +
                          std::to_string(settings.winneruserid()));
        }

        const double left = defenceLeftByTheFight(*log);
        const double counted = defenceLeftByTheReplay(*log);
        // The two counts may part by up to half a percentage point: 69.4 against 69.0 passes, 69.6
        // does not.
        if (std::abs(left - counted) > 0.5) {
            player_.fault(what + ": the replay counts " + std::to_string(counted) +
                          " % of the defence left, the fight " + std::to_string(left) + " %");
        }
        engine::Ref<ArmyResultAnimationSummary> summary(
            ArmyResultAnimationSummary::loadWithFightFData(*log, static_cast<float>(counted), defender));
        if (!summary) {
            player_.fault(what + " has no summary");
            return;
        }
        int stars = 0;
        for (const char* star : {"vstar1", "vstar2", "vstar3"}) {
            const engine::Node* shown = findIn(*summary, star);
            // A star missing from the tree counts as one not shown.
            stars += shown && shown->isVisible();
        }
        const int due = starsFor(left, defender);
        // An attacker who won must show three stars besides matching what is due, so a win that
        // left more than 5 % of the defence is a fault whatever is shown: with 20 % left two are
        // due, and neither two nor three would pass.
        if (stars != due || (*won && !defender && stars != 3)) {
            player_.fault(what + " shows " + std::to_string(stars) + " stars for a " + (*won ? "win" : "defeat") +
                          " that left " + std::to_string(left) + " % of the defence, where " + std::to_string(due) +
                          " are due");
        }
        const auto* banner = dynamic_cast<const engine::Label*>(findIn(*summary, "labelFResult"));
        // After a defeat any text but the victory one is accepted; a missing banner is a fault
        // either way.
        if (!banner || (banner->text() == locString(kVictoryText)) != *won) {
            player_.fault(what + ": the summary's banner reads \"" + (banner ? banner->text() : std::string()) +
                          "\" for a " + (*won ? "win" : "defeat"));
        }

        const auto listed = lossesListed(*summary);
        const auto reported = lossesReported(task);
        if (listed != reported) {
            player_.fault(what + ": the summary lists the losses " + testing::PrintToString(listed) +
                          ", and the letter " + testing::PrintToString(reported));
        }
        const Loot inLog = lootOfTheLog(*log);
        const Loot inLetter = lootOfTheLetter(task);
        if (inLog != inLetter) {
            player_.fault(what + ": the summary's loot " + testing::PrintToString(inLog) + " is not the letter's " +
                          testing::PrintToString(inLetter));
        }
        player_.note(what + ": " + (*won ? "won" : "lost") + ", " + std::to_string(stars) + " stars, losses " +
                     testing::PrintToString(listed));
    }

    // Ids of the letters met so far, of whatever kind; none is taken out again.
    std::set<int64_t> known_;
    int reports_ = 0;
};

// The variable is there for its initialiser, which registers the check while the program's statics
// are set up.
const bool registered = registerCheck<FightsCheck>(75);

}  // namespace
}  // namespace wandering
