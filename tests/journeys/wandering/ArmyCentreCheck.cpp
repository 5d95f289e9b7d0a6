#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>

#include "journeys/wandering/Check.h"
#include "logic/model/Client.h"
#include "logic/model/army/Army.h"
#include "logic/model/city/City.h"
#include "logic/model/game/Game.h"
#include "logic/net/Router.h"
#include "sandbox/Realm.h"
#include "sandbox/features/Fights.h"
#include "sandbox/features/Mail.h"
#include "screens/army/info/ArmyExpeditionCell.h"
#include "screens/army/info/ArmyInfoRows.h"

namespace wandering {
namespace {

/// After every fight, the army centre agrees with the reports and the save: the row of an army that has fought shows
/// the troops that its latest report left it and the save holds, the general who leads an army has the experience
/// that the save holds, and a general's experience in the save grew by what the reports of the step gave him.
class ArmyCentreCheck : public Check {
public:
    using Check::Check;

    void start(const Holdings& /*beforeLogin*/, const Holdings& now) override {
        known_ = now.letters;
        experience_ = saved().experience;
        ends_->heard = [this](const proto::FightEnd_ntfc_task& task) { fightEnded(task); };
        ends_->follow();
    }

    void after(const StepTaken& taken) override {
        const Saved now = saved();
        std::map<int64_t, int64_t> gained;
        for (const int64_t id : taken.after.letters) {
            if (known_.insert(id).second) {
                if (const auto gain = now.gains.find(id); gain != now.gains.end()) {
                    gained[gain->second.first] += gain->second.second;
                }
            }
        }
        for (const auto& [general, experience] : now.experience) {
            const auto before = experience_.find(general);
            const int64_t grew = before == experience_.end() ? 0 : experience - before->second;
            if (before != experience_.end() && grew != gained[general]) {
                player_.fault("general " + std::to_string(general) + "'s experience grew by " + std::to_string(grew) +
                              " in the save, and the reports of the step gave him " + std::to_string(gained[general]));
            }
        }
        experience_ = now.experience;
        ends_->follow();
    }

    void tell(std::ostream& out) const override {
        out << "Fights of the player's armies won: " << won_ << ", lost: " << lost_ << std::endl;
        out << "Fights after which the army centre's row was held to the report: " << fightsSeen_.size() << std::endl;
    }

private:
    /// Hears the end of each fight as it comes, when the army that fought still has its row: it may come home and be
    /// released within the same step.
    class FightEnds : public Router::RouterListener {
    public:
        bool init() override { return true; }
        /// Listens again after a new sign-in has sent every listener away.
        void follow() {
            if (Router* router = Router::sharedInstance(); !router->hasListener(this)) {
                router->addListener(this);
            }
        }
        std::function<void(const proto::FightEnd_ntfc_task&)> heard;

    private:
        void onMessageRecived(int /*requestNumber*/, const GameServer::rttiMsg& envelope) override {
            if (const auto* task = envelope.as<proto::FightEnd_ntfc_task>(); task && heard) {
                heard(*task);
            }
        }
    };

    void fightEnded(const proto::FightEnd_ntfc_task& report) {
        if (report.role() != pb::fight::ATTACKER) {
            return;
        }
        ++(report.status() == cm::LOOSER ? lost_ : won_);
        mclient::Army* army = Client::sharedInstance()->getCurCity()->getArmyById(report.task().armyid());
        if (!army) {
            return;
        }
        checkRow(*army, report, saved());
    }

    /// What the save holds of the generals and the armies that fought, and what each report gave a general.
    struct Saved {
        std::map<int64_t, int64_t> experience;
        /// By army: the troops that it holds.
        std::map<int, int64_t> armies;
        /// By letter: the general of the player's whom its fight's log gave experience, and how much.
        std::map<int64_t, std::pair<int64_t, int64_t>> gains;
    };

    static int64_t troopsIn(const google::protobuf::RepeatedPtrField<pb::unit::Unit>& units) {
        int64_t troops = 0;
        for (const pb::unit::Unit& unit : units) {
            troops += unit.count();
        }
        return troops;
    }

    Saved saved() {
        return player_.server().with([](sandbox::Realm& realm) {
            Saved held;
            for (const auto& general : realm.player().generals()) {
                held.experience[general.id()] = general.experience();
            }
            for (const pb::army::Army& army : realm.city().attackarmies()) {
                int64_t troops = 0;
                for (const pb::army::Column& column : army.columns()) {
                    troops += troopsIn(column.unit());
                }
                held.armies[army.id()] = troops;
            }
            for (const go::Letter& letter : sandbox::inbox(realm)) {
                proto::FightEnd_ntfc_task report;
                if (letter.lettertype() != go::BATTLE || !report.ParseFromString(letter.data())) {
                    continue;
                }
                const bool defender = report.role() == pb::fight::DEFENDER;
                if (const auto* log = sandbox::foughtLog(realm, std::to_string(report.task().id()))) {
                    const auto& settings = log->settings();
                    const pb::general::GeneralEntity& led =
                        defender ? settings.defendergeneral() : settings.attackergeneral();
                    if (led.id() > 0 && held.experience.contains(led.id())) {
                        held.gains[letter.id()] = {led.id(), led.experience()};
                    }
                }
            }
            return held;
        });
    }

    void checkRow(mclient::Army& army, const proto::FightEnd_ntfc_task& report, const Saved& now) {
        const auto inSave = now.armies.find(army.getID());
        if (inSave == now.armies.end()) {
            return;
        }
        fightsSeen_.insert(report.fightid());
        const auto row = std::make_shared<ArmyExpeditionCellManager>(Game::getModel(), &army);
        row->refresh();
        const std::string what = "after fight " + std::to_string(report.fightid()) +
                                 ", the army centre's row of army " + std::to_string(army.getID());
        int64_t shown = 0;
        for (const auto& cell : row->getArmyUnitCellManagerVector()) {
            cell->refresh();
            shown += cell->getCountString().empty() ? 0 : std::stoll(cell->getCountString());
        }
        const int64_t reported = troopsIn(report.mysideafter());
        if (shown != reported || shown != inSave->second) {
            player_.fault(what + " shows " + std::to_string(shown) + " troops, the report " + std::to_string(reported) +
                          " and the save " + std::to_string(inSave->second));
        }
        std::string general;
        if (army.hasGeneralId()) {
            const auto experience = now.experience.find(army.getGeneralId());
            const std::string held =
                experience == now.experience.end() ? "nothing" : std::to_string(experience->second);
            if (!row->isGeneralLayerVisible() || row->getGeneralExperienceValueString() != held) {
                player_.fault(what + " shows general " + std::to_string(army.getGeneralId()) + " with experience " +
                              row->getGeneralExperienceValueString() + ", and the save holds " + held);
            }
            general = ", general " + std::to_string(army.getGeneralId()) + " with experience " + held;
        }
        player_.note(what + ": " + std::to_string(shown) + " troops" + general);
    }

    std::set<int64_t> known_;
    /// The experience of each general of the player's, as the save held it after the step before.
    std::map<int64_t, int64_t> experience_;
    /// The fights after which an army's row was held to its report.
    std::set<int64_t> fightsSeen_;
    int won_ = 0;
    int lost_ = 0;
    engine::Ref<FightEnds> ends_ = engine::create<FightEnds>();
};

const bool registered = registerCheck<ArmyCentreCheck>(76);

}  // namespace
}  // namespace wandering
