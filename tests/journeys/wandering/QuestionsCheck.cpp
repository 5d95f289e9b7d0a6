#include <algorithm>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>

#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "journeys/wandering/Check.h"
#include "journeys/wandering/Works.h"
#include "logic/model/ProcessCenter.h"
#include "logic/net/GameServer.h"
#include "sandbox/Realm.h"
#include "screens/city/CityView.h"
#include "screens/speedup/SpeedupView.h"
#include "ui/widget/alert/AlertBox.h"
#include "ui/window/dialog/DialogWindow.h"

namespace wandering {
namespace {

using engine::Node;

/// The questions that ask about a piece of work, by a text that they show. A speed-up window names its work itself.
constexpr struct {
    const char* text;
    Work::Kind work;
} kQuestionsAboutWork[] = {
    {"Speed up the research?", Work::Research}, {"Speed up the training under way", Work::Training},
    {"Finish building", Work::Construction},    {"All workers are busy", Work::Construction},
    {"Call this army back home?", Work::March}, {"Speed up the march", Work::March},
};
/// How long the game may take to see that a work has ended: a second and a half of frames.
constexpr int kFramesToSeeAnEnd = 45;
/// The question whether to stop a work, which asks about the work of the screen under it.
constexpr const char* kStopQuestion = "Stop the work? Only a part of its price is given back.";

/// A question about a piece of work goes with it: once none of the works that it asked about is under way, the
/// question is gone from the screen.
class QuestionsCheck : public Check {
public:
    using Check::Check;

    void look() override { seeQuestions(); }

    void after(const StepTaken& /*taken*/) override { check(); }

    void tell(std::ostream& out) const override {
        out << "Questions about a work under way: " << questionsAboutWork_ << std::endl;
    }

private:
    /// A question or a speed-up window on screen, and the works under way that it asked about when it was first seen.
    struct Question {
        engine::Weak<Node> node;
        std::string text;
        std::set<std::string> about;
    };

    /// The questions and speed-up windows that the screen shows.
    static std::vector<Node*> questionsShown() {
        std::vector<Node*> found;
        std::function<void(Node&)> walk = [&](Node& node) {
            if (!node.isVisible()) {
                return;
            }
            if (dynamic_cast<AlertBox*>(&node) || dynamic_cast<DialogWindow*>(&node) ||
                dynamic_cast<SpeedupView*>(&node)) {
                found.push_back(&node);
                return;
            }
            for (Node* child : node.children()) {
                walk(*child);
            }
        };
        if (Node* scene = engine::Director::instance().runningScene()) {
            walk(*scene);
        }
        return found;
    }

    /// The work that the question whether to stop one asks about: the research of the academy's window, the training
    /// of the barracks' window, else a building's work in the city.
    Work::Kind workOfTheScreen() const {
        if (CityView* city = CityView::current(); city && city->isInState(CityStateId::Knowledge)) {
            return Work::Research;
        }
        return player_.driver_.shows("BarracksWindow") ? Work::Training : Work::Construction;
    }

    /// Of the works under way, those that a question asks about: the work that a speed-up window shortens, or the
    /// works of the kind that a question's text names.
    std::set<std::string> askedAbout(const Node& question, const Works& underWay) const {
        std::optional<Work::Kind> kind;
        std::optional<int64_t> doer;
        if (const auto* speedup = dynamic_cast<const SpeedupView*>(&question)) {
            const SpeedupModel& model = speedup->getModel();
            switch (model.objectType) {
            case cm::OT_TECHNOLOGY:
                kind = Work::Research;
                break;
            case cm::OT_UNIT:
                kind = Work::Training;
                break;
            case cm::OT_ARMY:
                kind = Work::March;
                break;
            case cm::OT_BUILDING:
                // Whatever work the building does.
                break;
            default:
                // A general's recovery and the like are no work of a building or an army.
                return {};
            }
            doer = model.objectId;
        } else {
            std::istringstream texts(textsUnder(question));
            for (std::string line; std::getline(texts, line);) {
                for (const auto& each : kQuestionsAboutWork) {
                    if (line == each.text) {
                        kind = each.work;
                    }
                }
                if (line == kStopQuestion) {
                    kind = workOfTheScreen();
                }
            }
            if (!kind) {
                return {};
            }
        }
        std::set<std::string> asked;
        for (const auto& [key, work] : underWay) {
            if ((!kind || work.kind == *kind) && (!doer || work.doer == *doer)) {
                asked.insert(key);
            }
        }
        return asked;
    }

    Works worksUnderWay() {
        const int64_t now = ProcessCenter::now();
        return player_.server().with([now](sandbox::Realm& realm) { return worksIn(realm, now); });
    }

    /// Notes the questions that have opened, and what each asks about now, and forgets those that have gone.
    void seeQuestions() {
        const Works works = worksUnderWay();
        std::map<uint32_t, Question> shown;
        for (Node* node : questionsShown()) {
            if (const auto known = questions_.find(node->id()); known != questions_.end()) {
                shown.insert(*known);
                continue;
            }
            // Named by its first text.
            std::istringstream texts(textsUnder(*node));
            std::string title;
            while (title.empty() && std::getline(texts, title)) {
            }
            const Question& question = shown[node->id()] = {engine::Weak<Node>(node), title, askedAbout(*node, works)};
            questionsAboutWork_ += question.about.empty() ? 0 : 1;
        }
        questions_ = std::move(shown);
    }

    /// A question about a piece of work goes with it: once none of the works that it asked about is under way, the
    /// question is gone from the screen.
    void check() {
        seeQuestions();
        Works works = worksUnderWay();
        const auto over = [&](const Question& question) {
            return !question.about.empty() &&
                   std::ranges::none_of(question.about, [&](const std::string& key) { return works.contains(key); });
        };
        if (std::ranges::none_of(questions_, [&](const auto& each) { return over(each.second); })) {
            return;
        }
        // The game's clock moves on five times a second, and its server's messages reach it one a frame: the game
        // sees a work end once its clock has come to the server's time at which the work was seen over, and it has
        // read what the server sent before.
        const int64_t seenOverMs = player_.server().with([](sandbox::Realm& realm) { return realm.nowMs(); });
        player_.step();
        for (int frame = 0; frame < kFramesToSeeAnEnd &&
                            (ProcessCenter::now() < seenOverMs || GameServer::sharedInstance()->hasQueuedMessages());
             ++frame) {
            player_.step();
        }
        works = worksUnderWay();
        for (const auto& [id, question] : questions_) {
            const Node* node = question.node.get();
            if (over(question) && node && node->isRunning() && node->isVisible()) {
                player_.fault("the question \"" + question.text +
                              "\" stays while what it asks about is over: " + testing::PrintToString(question.about));
            }
        }
    }
    /// By node id.
    std::map<uint32_t, Question> questions_;
    int questionsAboutWork_ = 0;
};

const bool registered = registerCheck<QuestionsCheck>(80);

}  // namespace
}  // namespace wandering
