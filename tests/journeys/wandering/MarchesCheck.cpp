#include <algorithm>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>

#include "journeys/wandering/Check.h"
#include "sandbox/Realm.h"
#include "sandbox/features/Mail.h"

namespace wandering {
namespace {

/// An army that leaves takes from the reserve exactly the troops that it holds; it comes home with the troops and
/// the loot that its report gives, or, called back before a fight, with what it took.
class MarchesCheck : public Check {
public:
    using Check::Check;

    void start(const Holdings& /*beforeLogin*/, const Holdings& /*now*/) override {
        player_.newRequests<proto::ArmyEdit_in>();
    }

    void after(const StepTaken& taken) override {
        check(taken.before, taken.after, std::ranges::find(taken.sent, proto::ArmyGetDropItem) != taken.sent.end());
    }

    void tell(std::ostream& out) const override {
        out << "Armies sent: " << armiesSent_ << ", back from a fight: " << armiesFought_ << std::endl;
    }

private:
    /// The latest battle report of an army since the letters that were known, if any.
    std::optional<proto::FightEnd_ntfc_task> reportOf(int army, const std::set<int64_t>& known) {
        return player_.server().with([&](sandbox::Realm& realm) {
            std::optional<proto::FightEnd_ntfc_task> found;
            for (const go::Letter& letter : sandbox::inbox(realm)) {
                proto::FightEnd_ntfc_task task;
                if (letter.lettertype() == go::BATTLE && !known.contains(letter.id()) &&
                    task.ParseFromString(letter.data()) && task.task().armyid() == army &&
                    task.role() == pb::fight::ATTACKER) {
                    found = task;
                }
            }
            return found;
        });
    }

    static sandbox::Troops troopsIn(const google::protobuf::RepeatedPtrField<pb::unit::Unit>& units) {
        sandbox::Troops troops;
        for (const pb::unit::Unit& unit : units) {
            if (unit.count() > 0) {
                troops[unit.unittypeid()] += unit.count();
            }
        }
        return troops;
    }

    /// An army that leaves takes from the reserve exactly the troops that it holds; it comes home with the troops and
    /// the loot that its report gives, or, called back before a fight, with what it took.
    void check(const Holdings& before, const Holdings& after, bool chestOpened) {
        const bool sent = !player_.newRequests<proto::ArmyEdit_in>().empty();
        for (const auto& [id, troops] : after.armies) {
            if (!sent || before.armies.contains(id) || after.armiesHome.contains(id) || marching_.contains(id)) {
                continue;
            }
            sandbox::Troops taken;
            for (const auto& [type, count] : before.reserve) {
                const auto left = after.reserve.find(type);
                if (const int64_t fell = count - (left == after.reserve.end() ? 0 : left->second); fell != 0) {
                    taken[type] = fell;
                }
            }
            if (taken != troops) {
                player_.fault("army " + std::to_string(id) + " left with " + testing::PrintToString(troops) +
                              ", and the reserve gave " + testing::PrintToString(taken));
            }
            marching_[id] = {troops, after.letters, std::nullopt};
            ++armiesSent_;
        }
        for (auto march = marching_.begin(); march != marching_.end();) {
            const int id = march->first;
            // The player may delete the report before the army is home: it is read as soon as it comes.
            if (auto report = reportOf(id, march->second.letters)) {
                march->second.report = std::move(report);
            }
            const std::optional<proto::FightEnd_ntfc_task>& report = march->second.report;
            const bool home = after.armiesHome.contains(id);
            const bool gone = !after.armies.contains(id);
            if (!home && !gone) {
                ++march;
                continue;
            }
            const sandbox::Troops brought = home ? after.armies.at(id) : sandbox::Troops{};
            // An army may come home between a step's check and the next step's errand, which opens the chest that it
            // brought: it came with what it carried before that step.
            const Holdings& cameWith = home && chestOpened ? before : after;
            const auto carried = cameWith.loot.find(id);
            const std::map<std::string, int64_t> loot =
                carried == cameWith.loot.end() ? std::map<std::string, int64_t>{} : carried->second;
            player_.note("army " + std::to_string(id) + (home ? " home with " : " gone, ") +
                         testing::PrintToString(brought) + ", carrying " + testing::PrintToString(loot));
            if (!report) {
                if (brought != march->second.troops) {
                    player_.fault("army " + std::to_string(id) + " came back without a fight with " +
                                  testing::PrintToString(brought) + " of the " +
                                  testing::PrintToString(march->second.troops) + " that it took");
                }
            } else {
                ++armiesFought_;
                if (brought != troopsIn(report->mysideafter())) {
                    player_.fault("army " + std::to_string(id) + " came back with " + testing::PrintToString(brought) +
                                  ", and its report says " + testing::PrintToString(troopsIn(report->mysideafter())));
                }
                std::map<std::string, int64_t> told;
                for (const cm::RobData& taken : report->loot()) {
                    if (taken.type() == cm::OT_DROPBOX) {
                        told["chest " + std::to_string(taken.spec())] += 1;
                    } else if (taken.type() == cm::OT_RESOURCE && taken.stealvalue() > 0) {
                        told[holdingOf(cm::OT_RESOURCE, taken.spec())] += taken.stealvalue();
                    }
                }
                if (home && loot != told) {
                    player_.fault("army " + std::to_string(id) + " came back carrying " + testing::PrintToString(loot) +
                                  ", and its report says " + testing::PrintToString(told));
                }
            }
            march = marching_.erase(march);
        }
    }
    /// An army under way, and the letters known when it left.
    struct March {
        sandbox::Troops troops;
        std::set<int64_t> letters;
        /// The latest report of its fights since it left.
        std::optional<proto::FightEnd_ntfc_task> report;
    };
    /// The armies sent, by id, until they are home or gone.
    std::map<int, March> marching_;
    int armiesSent_ = 0;
    int armiesFought_ = 0;
};

const bool registered = registerCheck<MarchesCheck>(70);

}  // namespace
}  // namespace wandering
