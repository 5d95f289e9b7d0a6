/*
 * Plays a fought battle back through the game's own report screens and prints what the screens
 * show beside what the sandbox logged, once for each of three frame steps. The fixture empties the
 * letters before entering the city; the test lets time run, picks out the battle letter and uses
 * its task id to find the fight's log. It then opens the fight from the post window and steps the
 * animation, writing a line when the round or the title changes. The printed text is the result:
 * apart from the driver's waits and taps, the test asserts only that a report was found.
 */
#include <iostream>
#include <optional>
#include <set>

#include "fight.pb.h"

#include "engine/text/Label.h"
#include "logic/model/Client.h"
#include "logic/model/mail/Letter.h"
#include "logic/model/mail/PostOffice.h"
#include "logic/platform/Settings.h"
#include "sandbox/features/Fights.h"
#include "sandbox/features/Mail.h"
#include "screens/battle/ArmyResultAnimationCell.h"
#include "screens/battle/ArmyResultAnimationView.h"
#include "support/JourneyTest.h"

namespace {
constexpr int64_t kMirela = 106;

class ScratchReplay : public JourneyTest, public testing::WithParamInterface<float> {
protected:
    ScratchReplay() {
        Settings::sharedInstance()->setNewsLastShowMs(kStartTimeMs);
        // Done before the city is entered, so the login already meets the realm in this state.
        server().with([](sandbox::Realm& realm) { sandbox::forgetLetters(realm); });
        enterCity();
        // The news window need not come up, and a tap on a missing button would fail, so it is
        // looked for first.
        if (driver_.shows("NewsView")) {
            driver_.tap("NewsView/closeButton");
        }
        settle();
    }
};

TEST_P(ScratchReplay, Timeline) {
    for (int frame = 0; frame < 61; ++frame) {
        step(30);
    }
    settle();
    std::optional<proto::FightEnd_ntfc_task> report;
    for (const auto& [id, letter] : Client::sharedInstance()->getPostOffice()->getLetters()) {
        proto::FightEnd_ntfc_task r;
        // The type is checked before the data is parsed as a fight's end. If several letters
        // match, the last one visited is kept.
        if (letter->getLetterType() == go::BATTLE && r.ParseFromString(letter->getDATA()) && r.attackerid() == kMirela) {
            report = r;
        }
    }
    ASSERT_TRUE(report);
    const std::string ftId = std::to_string(report->task().id());
    server().with([&](sandbox::Realm& realm) {
        const pb::fight::FightAnimationData* log = sandbox::foughtLog(realm, ftId);
        for (int i = 0; i < log->rounds_size(); ++i) {
            const auto& round = log->rounds(i);
            std::cout << "round " << i << " hits " << round.hits_size() << " dead";
            for (const auto& d : round.deadcolumns()) std::cout << " " << d;
            std::cout << " packs:";
            for (const auto& h : round.hits()) for (const auto& p : h.hitpacks()) std::cout << " " << p.columnid() << ">" << p.targetcolumnid();
            std::cout << "\n";
        }
    });
    driver_.tap("postButton");
    driver_.wait("PostView");
    settle();
    driver_.tap("openFight");
    settle();
    auto& replay = driver_.wait<ArmyResultAnimationView>("ArmyResultAnimationView");
    driver_.tap("replayButton");
    // As long as the view does not report round -5, the first frame counts as a change and prints
    // the starting columns.
    int last = -5;
    std::string lastTitle;
    const float dt = GetParam();
    // The bound ends the loop if no summary comes: 3000 frames are 100 seconds at a step of 1/30,
    // and 1800 seconds at 0.6.
    for (int frame = 0; frame < 3000; ++frame) {
        driver_.advance(dt);
        auto* label = dynamic_cast<engine::Label*>(driver_.find("ArmyResultAnimationView/roundsLabel"));
        std::string title = label ? label->text() : "-";
        if (replay.currentRound() != last || title != lastTitle) {
            std::cout << "t=" << frame * dt << " round " << replay.currentRound() << " title " << title << " alive:";
            for (const auto& c : replay.columns()) std::cout << " " << c.getID() << "=" << c.getCount();
            std::cout << "\n";
            last = replay.currentRound();
            lastTitle = title;
        }
        // The summary can end the loop from frame 31 on, about one second into the replay at a
        // step of 1/30.
        if (driver_.shows("ArmyResultAnimationSummary") && frame > 30) break;
    }
}
INSTANTIATE_TEST_SUITE_P(Steps, ScratchReplay, testing::Values(1.f / 30, 0.2f, 0.6f));
}  // namespace
