#include <algorithm>
#include <set>
#include <string>

#include "journeys/wandering/Check.h"

namespace wandering {
namespace {

/// What changed in the save between two looks, and whether something the player did, or a fight, explains it.
class HoldingsCheck : public Check {
public:
    using Check::Check;

    void start(const Holdings& /*beforeLogin*/, const Holdings& /*now*/) override {
        player_.newRequests<proto::PODelete_in>();
    }

    void after(const StepTaken& taken) override { check(taken.before, taken.after, taken.step, taken.sent); }

private:
    void check(const Holdings& before, const Holdings& after, Step step, const std::vector<int>& asked) {
        const bool playerActed = step != Step::Pause && step != Step::Restart && !asked.empty();
        std::set<int64_t> deleted;
        askedToJoin_ = askedToJoin_ || !player_.newRequests<proto::GRequestPlace_in>().empty();
        for (const auto& request : player_.newRequests<proto::PODelete_in>()) {
            if (step != Step::Pause && step != Step::Restart) {
                deleted.insert(request.letterids().begin(), request.letterids().end());
            }
        }
        // A raid or a fight writes its letter.
        const bool fought =
            std::ranges::any_of(after.letters, [&](int64_t id) { return !before.letters.contains(id); });
        for (const auto& [name, count] : before.counts) {
            const auto now = after.counts.find(name);
            const int64_t left = now == after.counts.end() ? 0 : now->second;
            if (left < count && !playerActed && !fought) {
                player_.fault(name + " fell from " + std::to_string(count) + " to " + std::to_string(left) +
                              " with nothing that explains it");
            }
        }
        for (const int64_t letter : before.letters) {
            if (!after.letters.contains(letter) && !deleted.contains(letter)) {
                player_.fault("letter " + std::to_string(letter) + " went without a delete that the player chose");
            }
        }
        const bool clanAsked = std::ranges::any_of(asked, [](int id) { return proto::MessageIds_Name(id)[0] == 'G'; });
        // A clan takes in whoever asked to join it when its head gets round to it, as a plain member.
        const bool takenIn = before.clan == 0 && after.role == pb::guild::MEMBER && askedToJoin_;
        if ((after.clan != before.clan || after.role != before.role) && !(playerActed && clanAsked) && !takenIn) {
            player_.fault("clan " + std::to_string(before.clan) + " role " + std::to_string(before.role) +
                          " became clan " + std::to_string(after.clan) + " role " + std::to_string(after.role) +
                          " without a clan request");
        }
    }
    bool askedToJoin_ = false;
};

const bool registered = registerCheck<HoldingsCheck>(50);

}  // namespace
}  // namespace wandering
