/*
 * Plays one attack on a camp from start to finish and checks that the general's experience reads
 * the same in three places. The fixture seeds the sandbox player with one general at level 1 with
 * 0 experience, and the test sends that general from the attack window. It then advances game time
 * until the fight report arrives, and compares the report's label, the sandbox save and the army
 * centre's label, each of which must give 120.
 */
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>

#include "army_command.pb.h"

#include "engine/text/Label.h"
#include "journeys/MapWays.h"
#include "journeys/Reports.h"
#include "logic/model/Client.h"
#include "sandbox/Realm.h"
#include "screens/army/attack/ArmyAttackView.h"
#include "screens/general/GeneralPortrait.h"
#include "support/JourneyTest.h"
#include "support/ScreenSize.h"

namespace {

constexpr int64_t kAldric = 1001;

/// The screen of a wide phone, set before the game's window is made.
struct WidePhone : ScreenSize {
    // The fixture lists this base ahead of JourneyTest, so this constructor runs first; with the
    // bases swapped, the size would be set too late.
    WidePhone() : ScreenSize("2778x1284") {}
};

/// A player whose new general leads a march and wins: the report, the army centre and the save tell one experience.
class GeneralExperienceJourney : private WidePhone, public JourneyTest {
protected:
    GeneralExperienceJourney() {
        server().with([](sandbox::Realm& realm) {
            auto& aldric = *realm.player().add_generals();
            aldric.set_id(kAldric);
            aldric.set_level(1);
            aldric.set_experience(0);
            mapWays::guardCampsWithOnePikeman(realm);
        });
    }

    // Reads the sandbox's own record, not the client's model. It gives -1 when the general is
    // missing, which can't be mistaken for the starting 0.
    int64_t savedExperience() {
        return server().with([](sandbox::Realm& realm) {
            for (const auto& general : realm.player().generals()) {
                if (general.id() == kAldric) {
                    return general.experience();
                }
            }
            return int64_t{-1};
        });
    }

    // A missing node, a node that is not a label and a hidden label all give "(not shown)", so a
    // failed comparison prints that text instead of crashing on null.
    std::string shown(const std::string& name) {
        const auto* label = dynamic_cast<const engine::Label*>(driver_.find(name));
        return label && label->isVisible() ? label->text() : "(not shown)";
    }

    /// In the attack window, the general chooser's window and the portrait of the general in it.
    void chooseTheGeneral() {
        driver_.tap("generalView/selectButton");
        driver_.advance(0.3f);
        GeneralPortrait* portrait = nullptr;
        // Walks the whole window depth first and keeps the first portrait with the general's id;
        // later matches don't replace it. It is a std::function because the lambda has to call
        // itself.
        std::function<void(engine::Node&)> find = [&](engine::Node& node) {
            if (auto* each = dynamic_cast<GeneralPortrait*>(&node); each && each->getGeneralId() == kAldric) {
                portrait = portrait ? portrait : each;
            }
            for (engine::Node* child : node.children()) {
                find(*child);
            }
        };
        find(*driver_.find("SelectionTableWindow"));
        ASSERT_NE(portrait, nullptr) << driver_.dump();
        driver_.tap(*portrait);
        driver_.advance(0.3f);
    }
};

}  // namespace

TEST_F(GeneralExperienceJourney, TheArmyCentreShowsTheExperienceThatTheReportGaveAndTheSaveHolds) {
    enterCity();
    mapWays::openCampAttack(game_);
    ArmyAttackView& window = driver_.wait<ArmyAttackView>("ArmyAttackView");
    for (int column = 1; column <= 3; ++column) {
        mapWays::fillColumn(driver_, window, column, 3);
    }
    chooseTheGeneral();
    driver_.tap("actionButton");
    settle();
    const auto sent = server().received<proto::ArmyEdit_in>();
    ASSERT_EQ(sent.size(), 1u);
    ASSERT_EQ(sent[0].army().generalid(), kAldric);

    std::optional<proto::FightEnd_ntfc_task> report;
    // Each check first moves the game on by 5, then stores what ownFightReport gives, so the
    // report is already in hand when the wait ends.
    driver_.waitUntil([&] {
        driver_.advance(5);
        return (report = ownFightReport()).has_value();
    });
    settle();
    ASSERT_EQ(report->status(), cm::WINNER_CAMP_CAPTURED);

    // The report, from the mail.
    openNewestReport(game_);
    driver_.advance(0.3f);
    EXPECT_EQ(shown("ArmyResultAnimationView/attackerGeneralExpLabel"), "Exp: 120");
    // The report lies over the mail, so it takes several steps back, one window at a time, before
    // the army button is tapped.
    while (driver_.shows("ArmyResultAnimationView") || driver_.shows("PostView")) {
        driver_.back();
        driver_.advance(0.3f);
    }

    driver_.tap("armyButton");
    driver_.wait("ArmyInfoWindow");
    settle();
    driver_.advance(0.3f);
    shot("army-centre-general-experience");
    EXPECT_EQ(savedExperience(), 120);
    EXPECT_EQ(shown("ArmyInfoWindow/generalExperienceValueLabel"), "120") << driver_.dump();
}
