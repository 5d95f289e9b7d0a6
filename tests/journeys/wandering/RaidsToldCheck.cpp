#include <algorithm>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "journeys/wandering/Check.h"
#include "sandbox/Realm.h"
#include "sandbox/features/Mail.h"
#include "support/Census.h"
#include "support/Stores.h"

namespace wandering {
namespace {

/// A raid that the game has not been seen to tell yet.
struct Untold {
    std::string raider;
    bool held = false;
    bool carriedSome = false;
    int stepsWaited = 0;
};

/// Every raid on the city is told, as it lands or as the game comes back to the city or the map: a message or the
/// Garrison alert names who came and whether he won, and says what he carried off. A raid that lands while another
/// place of the game runs waits for the city or the map, a step or two.
class RaidsToldCheck : public Check {
public:
    using Check::Check;

    void start(const Holdings& /*beforeLogin*/, const Holdings& now) override { known_ = now.letters; }

    void look() override { seeTheAlert(); }
    void reading() override { seeTheAlert(); }

    void after(const StepTaken& taken) override {
        seeTheAlert();
        for (const int64_t id : taken.after.letters) {
            if (known_.insert(id).second) {
                addIfARaid(id);
            }
        }
        const std::vector<std::string>& texts = player_.toasts().texts();
        for (size_t i = std::min(taken.toldBefore, texts.size()); i < texts.size(); ++i) {
            told_.push_back(texts[i]);
        }
        for (auto raid = untold_.begin(); raid != untold_.end();) {
            if (isTold(raid->second)) {
                ++(raid->second.held ? toldHeld_ : toldLost_);
                raid = untold_.erase(raid);
            } else if (++raid->second.stepsWaited > kStepsToWait) {
                player_.fault("the raid of " + raid->second.raider + " (letter " + std::to_string(raid->first) + ", " +
                              (raid->second.held ? "held off" : "lost") + ") went untold for " +
                              std::to_string(kStepsToWait) + " steps");
                raid = untold_.erase(raid);
            } else {
                ++raid;
            }
        }
        if (untold_.empty()) {
            told_.clear();
        }
    }

    void tell(std::ostream& out) const override {
        out << "Raids told: " << toldHeld_ + toldLost_ << ", held off: " << toldHeld_ << ", lost: " << toldLost_
            << std::endl;
    }

private:
    static constexpr int kStepsToWait = 3;

    /// Every alert on screen: one that came over another leaves the words beneath standing until it is closed.
    void seeTheAlert() {
        std::function<void(const engine::Node&)> walk = [&](const engine::Node& node) {
            if (!node.isVisible()) {
                return;
            }
            if (census::classOf(node) == "AlertBox") {
                told_.push_back(textsOf(node));
                return;
            }
            for (const engine::Node* child : node.children()) {
                walk(*child);
            }
        };
        if (const engine::Node* scene = engine::Director::instance().runningScene()) {
            walk(*scene);
        }
    }

    void addIfARaid(int64_t letterId) {
        player_.server().with([&](sandbox::Realm& realm) {
            for (const go::Letter& letter : sandbox::inbox(realm)) {
                proto::FightEnd_ntfc_task report;
                if (letter.id() != letterId || letter.lettertype() != go::BATTLE ||
                    !report.ParseFromString(letter.data()) || report.role() != pb::fight::DEFENDER ||
                    report.targettype() != cm::TT_CITY) {
                    continue;
                }
                Untold raid{.raider = report.attacker().nickname(), .held = report.status() == cm::WINNER};
                for (const cm::RobData& loot : report.loot()) {
                    raid.carriedSome = raid.carriedSome || loot.stealvalue() > 0;
                }
                untold_[letterId] = raid;
            }
        });
    }

    /// Whether the words that the game showed name the raider and say whether he won, and what he carried off: an
    /// alert in one, banners in a row each.
    bool isTold(const Untold& raid) const {
        const auto said = [&](const std::string& part) {
            return std::ranges::any_of(told_,
                                       [&](const std::string& words) { return words.find(part) != std::string::npos; });
        };
        if (raid.held) {
            return said("held off " + raid.raider);
        }
        return said(raid.raider + " raided your city") && said(raid.carriedSome ? "arried off" : "carried off nothing");
    }

    std::set<int64_t> known_;
    std::map<int64_t, Untold> untold_;
    /// The words of the messages and alerts that the game showed since the oldest raid untold.
    std::vector<std::string> told_;
    int toldHeld_ = 0;
    int toldLost_ = 0;
};

const bool registered = registerCheck<RaidsToldCheck>(77);

}  // namespace
}  // namespace wandering
