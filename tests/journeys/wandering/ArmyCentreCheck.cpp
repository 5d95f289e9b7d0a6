#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>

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
#include "screens/map/MapView.h"

namespace wandering {
namespace {

/// After every fight, the army centre agrees with the reports and the save: the row of an army that has fought shows
/// the troops that its latest report left it and the save holds, the general who leads an army has the experience
/// that the save holds, and a general's experience in the save grew by what the reports of the step gave him.
class ArmyCentreCheck : public Check {
public:
    using Check::Check;

    void start(const Holdings& /*beforeLogin*/, const Holdings& /*now*/) override {
        const Saved now = saved();
        known_ = now.letters;
        experience_ = now.experience;
        ends_->heard = [this](const proto::FightEnd_ntfc_task& task) { fightEnded(task); };
        ends_->follow();
    }

    void after(const StepTaken& /*taken*/) override {
        // The letters from the same look at the save as the experience: the checks before this one draw frames, in
        // which a fight may end after the step's own look.
        const Saved now = saved();
        if (std::exchange(raided_, false)) {
            const std::string differs = garrisonDiffers("the save", now.garrison);
            if (!differs.empty()) {
                player_.fault("after a raid, " + differs);
            }
        }
        std::map<int64_t, int64_t> gained;
        for (const int64_t id : now.letters) {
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
        out << "Raids after which the army centre's garrison was held to the report and the save: " << raidsSeen_
            << ", landed in the city: " << raidsInTheCity_ << ", on the map: " << raidsOnTheMap_ << std::endl;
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
        if (report.role() == pb::fight::DEFENDER && report.targettype() == cm::TT_CITY) {
            checkGarrison(report);
            return;
        }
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
        std::set<int64_t> letters;
        /// The garrison's troops, by unit type.
        std::map<int64_t, int64_t> garrison;
    };

    using ByType = std::map<int64_t, int64_t>;

    static ByType byType(const google::protobuf::RepeatedPtrField<pb::unit::Unit>& units) {
        ByType counts;
        for (const pb::unit::Unit& unit : units) {
            counts[unit.unittypeid()] += unit.count();
        }
        return counts;
    }

    /// What the army centre's rows show otherwise in the garrison than `held` holds, by unit type; empty when they
    /// agree.
    std::string garrisonDiffers(const std::string& holder, const ByType& held) const {
        std::set<int64_t> types = raidTypes_;
        for (const auto& [type, count] : held) {
            types.insert(type);
        }
        std::string differs;
        for (const int64_t type : types) {
            ArmyInfoCellManager row(Game::getModel(), type);
            row.refresh();
            const auto count = held.find(type);
            const int64_t holds = count == held.end() ? 0 : count->second;
            if (std::to_string(holds) != row.getDefenceString()) {
                differs += "the army centre's row of unit " + std::to_string(type) + " shows " +
                           row.getDefenceString() + " in the garrison, and " + holder + " " + std::to_string(holds) +
                           "; ";
            }
        }
        return differs;
    }

    /// The army centre's garrison as the raid's report leaves it.
    void checkGarrison(const proto::FightEnd_ntfc_task& report) {
        raided_ = true;
        ++raidsSeen_;
        ++(MapView::current() ? raidsOnTheMap_ : raidsInTheCity_);
        for (const auto* units : {&report.mysidebefore(), &report.mysideafter()}) {
            for (const pb::unit::Unit& unit : *units) {
                raidTypes_.insert(unit.unittypeid());
            }
        }
        const std::string differs = garrisonDiffers("the report", byType(report.mysideafter()));
        if (!differs.empty()) {
            player_.fault("after the raid of fight " + std::to_string(report.fightid()) + ", " + differs);
        }
    }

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
            for (const pb::army::Column& column : realm.city().defencearmy().columns()) {
                for (const auto& [type, count] : byType(column.unit())) {
                    held.garrison[type] += count;
                }
            }
            for (const pb::army::Army& army : realm.city().attackarmies()) {
                int64_t troops = 0;
                for (const pb::army::Column& column : army.columns()) {
                    troops += troopsIn(column.unit());
                }
                held.armies[army.id()] = troops;
            }
            for (const go::Letter& letter : sandbox::inbox(realm)) {
                held.letters.insert(letter.id());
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
    int raidsSeen_ = 0;
    int raidsInTheCity_ = 0;
    int raidsOnTheMap_ = 0;
    /// Whether a raid's report came since the last step.
    bool raided_ = false;
    /// The unit types that the raids' reports named.
    std::set<int64_t> raidTypes_;
    engine::Ref<FightEnds> ends_ = engine::create<FightEnds>();
};

const bool registered = registerCheck<ArmyCentreCheck>(76);

}  // namespace
}  // namespace wandering
