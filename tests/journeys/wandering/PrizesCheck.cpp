/*
 * Works out from the realm's data what the claims and confirmations sent by the client should
 * bring, and compares that with what the player gained. Each call takes the new requests of six
 * kinds, turns them into named lists of holdings and counts, and hands each list to arrivedWhole
 * with the holdings from before and after. The login takes the same path as a step. The daily
 * chest's keys and a rank prize that comes twice are judged earlier, while the lists are still
 * being built. Between steps the class itself remembers only which ranks have been paid.
 */
#include <algorithm>
#include <map>
#include <set>
#include <string>

#include "journeys/wandering/Check.h"
#include "journeys/wandering/Screen.h"
#include "sandbox/Realm.h"

namespace wandering {
namespace {

/// Whatever a chest or a prize lists arrives with it, whole: the prize of an achievement or a quest, and what a
/// chest of the bag holds. A refusal that the game shows explains a prize that did not come, and gold, ore or wood
/// that the game said the stores had no room for explains what of them did not.
class PrizesCheck : public Check {
public:
    using Check::Check;

    // The holdings from before the login serve as the starting point, so what the login itself
    // brought counts as gained. There is no step to read losses or letters from here: the losses
    // come from lossesShown, and paid stays empty.
    void start(const Holdings& beforeLogin, const Holdings& now) override {
        // A new rank's window opens at the login, which confirms the rank and so pays its prize.
        check(beforeLogin, now, lossesShown());
    }

    void after(const StepTaken& taken) override {
        check(taken.before, taken.after, lossesTold(player_, taken), taken.read);
    }

private:
    void check(const Holdings& before, const Holdings& after, const std::set<int64_t>& lost,
               const std::set<int64_t>& paid = {}) {
        // All six kinds are fetched on every call, before anything can return early, so that a
        // request is weighed against the holdings of its own step and not those of a later one.
        const auto achievements = player_.newRequests<proto::GetAchievementPrise_in>();
        const auto quests = player_.newRequests<proto::ClaimQuestReward_in>();
        const auto uses = player_.newRequests<proto::ItemsUse_in>();
        const auto levels = player_.newRequests<proto::ConfirmNextLevelReceived_in>();
        const auto ranks = player_.newRequests<proto::ConfirmNextRankReceived_in>();
        const auto dailyChests = player_.newRequests<proto::TaskRandomGetChest_in>();
        /// What each prize lists, by its name.
        std::map<std::string, std::map<std::string, int64_t>> prizes;
        // The lists are copied into prizes as plain names and counts, so nothing refers to the
        // realm's data once this call has returned.
        player_.server().with([&](sandbox::Realm& realm) {
            const auto& data = realm.world().data;
            for (const auto& request : achievements) {
                const auto type = std::ranges::find_if(
                    data.achievements(), [&](const auto& each) { return each.id() == request.achievementid(); });
                // The level in the request is an index into the steps, counted from zero: with
                // three steps, 0 to 2 are looked up, while -1 or 3 lists nothing.
                if (type != data.achievements().end() && request.level() >= 0 && request.level() < type->steps_size()) {
                    auto& listed = prizes["achievement " + std::to_string(type->id())];
                    for (const cm::Account& prize : type->steps(request.level()).prize()) {
                        listed[holdingOf(cm::OT_RESOURCE, prize.resource())] += prize.count();
                    }
                }
            }
            for (const auto& request : quests) {
                const auto quest = std::ranges::find_if(
                    data.questdescriptions(), [&](const auto& each) { return each.id() == request.questid(); });
                if (quest != data.questdescriptions().end()) {
                    auto& listed = prizes["quest " + std::to_string(quest->id())];
                    for (const cm::ValuedResource& reward : quest->rewards()) {
                        listed[holdingOf(reward.description().type(), reward.description().spec())] += reward.amount();
                    }
                }
            }
            // A new level's window lists the prizes of the last step for that level, the first of each kind.
            for (const auto& request : levels) {
                // The request carries only an id. Which building type reached which level is read
                // from the holdings before the step.
                const auto levelUp = before.levelUps.find(request.id());
                const auto type = std::ranges::find_if(data.buildingtypes(), [&](const auto& each) {
                    return levelUp != before.levelUps.end() && each.id() == levelUp->second.spec();
                });
                // This also covers an id that is not among the level-ups: the search above then
                // matches no type, so levelUp is not dereferenced below.
                if (type == data.buildingtypes().end()) {
                    continue;
                }
                std::map<std::string, int64_t> listed;
                for (const auto& step : type->levelsteps()) {
                    if (step.level() != levelUp->second.level()) {
                        continue;
                    }
                    // Emptied at each step that matches the level: if two steps are for level 5,
                    // only the prizes of the second remain.
                    listed.clear();
                    for (const cm::Action& prize : step.actions()) {
                        const cm::ObjectType kind = prize.relaitedto() == cm::RELAITED_TO_RESOURCE ? cm::OT_RESOURCE
                                                    : prize.relaitedto() == cm::RELAITED_TO_ITEMS  ? cm::OT_ITEM
                                                    : prize.relaitedto() == cm::RELAITED_TO_UNIT   ? cm::OT_UNIT
                                                                                                   : cm::OT_UNDEFINED;
                        if (!prize.socialprise()) {
                            // The first value for a name stays: gold 100 followed by gold 50 lists
                            // 100, where adding up, as the other prizes do, would list 150.
                            listed.try_emplace(holdingOf(kind, prize.spec()), prize.value1());
                        }
                    }
                }
                // Assigned rather than added, so confirming the same level of the same building
                // type twice in one step still expects one prize.
                prizes["level " + std::to_string(levelUp->second.level()) + " of building type " +
                       std::to_string(type->id())] = listed;
            }
            // The daily chest gives what its drop lists, once for every ten keys.
            if (!dailyChests.empty() && !data.taskchests().empty()) {
                const auto drop = std::ranges::find_if(
                    data.drop(), [&](const auto& each) { return each.id() == data.taskchests(0).chestid(); });
                auto& listed = prizes["the daily chest"];
                for (const go::DropLine& line : drop == data.drop().end() ? go::Drop().lines() : drop->lines()) {
                    listed[holdingOf(line.droptype(), line.dropspec())] += line.maxdropvalue();
                }
                // Without keys nothing may come. A holding that rose by at least its listed count
                // is a fault: with 5 listed, going from 2 to 7 is one, and going from 2 to 6 is
                // not. A name missing before counts as 0.
                if (before.dailyChestKeys == 0) {
                    for (const auto& [name, count] : listed) {
                        const auto had = before.counts.find(name);
                        const auto has = after.counts.find(name);
                        if (has != after.counts.end() &&
                            has->second - (had == before.counts.end() ? 0 : had->second) >= count) {
                            player_.fault("the daily chest gave " + name + " with no keys to open it");
                        }
                    }
                    // Taken off the list, or the comparison at the end would demand a prize that
                    // was not due.
                    prizes.erase("the daily chest");
                } else if (after.dailyChestKeys >= before.dailyChestKeys && !player_.driver_.shows("AlertBox")) {
                    // Its keys go with what it gave, or it could be opened again on them.
                    player_.fault("the daily chest was opened, and its " + std::to_string(after.dailyChestKeys) +
                                  " keys stay");
                }
            }
            // A rank pays its prize on its first confirmation, and only then: a window that opens again confirms it
            // again in the same step, and the step's gain holds the one prize.
            bool paidInTheStep = false;
            // The rank comes from the holdings before the step and not from the request, so all
            // confirmations of one step are about the same rank.
            for (size_t each = 0; each < ranks.size(); ++each) {
                const auto rank = std::ranges::find_if(data.ranklevels(),
                                                       [&](const auto& level) { return level.id() == before.rank; });
                if (rank == data.ranklevels().end()) {
                    continue;
                }
                std::map<std::string, int64_t> listed;
                for (const go::SomePrise& prize : rank->prises()) {
                    if (!prize.socialprise() && prize.type() == cm::OT_RESOURCE) {
                        listed[holdingOf(cm::OT_RESOURCE, prize.spec())] += prize.value();
                    }
                }
                // Only the first confirmation of a step can make the prize due, and only while a
                // rank is untold and this one has not been paid. A rank that is neither due nor
                // known as paid is left unjudged.
                if (each == 0 && before.ranksUntold > 0 && !ranksPaid_.contains(rank->id())) {
                    ranksPaid_.insert(rank->id());
                    prizes["rank " + std::to_string(rank->id())] = listed;
                    paidInTheStep = true;
                } else if (ranksPaid_.contains(rank->id())) {
                    for (const auto& [name, count] : listed) {
                        const auto had = before.counts.find(name);
                        const auto has = after.counts.find(name);
                        // With a prize of 50, a second confirmation in the paying step is a fault
                        // once the holding rose by 100, as the first 50 were due. In a later step
                        // a rise of 50 is enough.
                        if (had != before.counts.end() && has != after.counts.end() &&
                            has->second - had->second >= (paidInTheStep ? 2 : 1) * count) {
                            player_.fault("the prize of rank " + std::to_string(rank->id()) + " came again: " + name +
                                          " rose by " + std::to_string(has->second - had->second));
                        }
                    }
                }
            }
            for (const auto& request : uses) {
                // Only the opening of a single item that the player held before the step is
                // followed; its type is looked up there.
                if (request.cmdid() != go::ICI_OPEN || request.items_size() != 1 ||
                    !before.itemTypes.contains(request.items(0))) {
                    continue;
                }
                const int64_t chest = before.itemTypes.at(request.items(0));
                const auto type =
                    std::ranges::find_if(data.itemtypes(), [&](const auto& each) { return each.id() == chest; });
                const auto command = std::ranges::find_if(data.itemcommands(), [&](const auto& each) {
                    return type != data.itemtypes().end() && each.id() == type->itemcommandid();
                });
                // An unknown item type ends here too, since no command matches without a type.
                if (command == data.itemcommands().end()) {
                    continue;
                }
                std::map<go::ItemCommandKeys, int64_t> params;
                for (const auto& param : command->params()) {
                    // The values are text, and std::stoll throws on one that does not start with a
                    // number.
                    params[param.key()] = std::stoll(param.value());
                }
                // A missing key reads as 0, so a chest without a count gives one item. Two chests
                // of one type opened in the same step add up: 3 and 3 make 6.
                prizes["chest " + std::to_string(chest)][holdingOf(cm::OT_ITEM, params[go::ICK_OUTPUT_ITEM])] +=
                    std::max<int64_t>(params[go::ICK_COUNT], 1);
            }
        });
        // An alert on screen ends the check for every prize of the step. Their requests have
        // already been taken, so they are not compared later either.
        if (prizes.empty() || player_.driver_.shows("AlertBox")) {
            return;
        }
        for (const auto& [what, listed] : prizes) {
            arrivedWhole(player_, what, listed, lost, before, after, paid);
            player_.taken(what);
        }
    }
    /// The ranks whose prize has come.
    std::set<int64_t> ranksPaid_;
};

const bool registered = registerCheck<PrizesCheck>(40);

}  // namespace
}  // namespace wandering
