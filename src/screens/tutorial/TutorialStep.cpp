/*
 * Builds the script of the built-in tutorial from a table of rows. Each row becomes a step with
 * its finishing condition, and each act of a row gets an analytics event if it is named.
 */
#include "screens/tutorial/TutorialStep.h"

namespace TutorialStep {
namespace {

// A compact form of a step, used only while the script is built.
struct StepRow {
    double number;
    Statement done;
    /// The analytics name of each act, by its number.
    std::map<double, std::string> acts;
};

}  // namespace

Script TestSteps::CreateSteps() {
    // The numbers are keys, not positions, and may have gaps: the steps go from 7 to 12. In the
    // last two rows the text "1==1" is true by itself, so the state and the scene decide.
    const StepRow rows[] = {
        {1,
         {"building(type==1702,level>1)"},
         {{1, "click_townhall"},
          {2, "click_upgrade_townhall"},
          {3, "upgrade_townhall"},
          {4, ""},
          {5, "click_speedup_upgrade_townhall"},
          {6, "click_speedup_upgrade_townhall_confirm"}}},
        {2, {"clicked==2||building(type==12863, value<8)"}, {{1, "collect_crystal"}}},
        {3, {"clicked==3||building(type==1713, value<100)"}, {{1, "collect_draconite"}}},
        {4, {"clicked==4||building(type==2786, value<100)"}, {{1, "collect_gold"}}},
        {5, {"clicked==5||building(type==2792, value<100)"}, {{1, "collect_wood"}}},
        {6,
         {"building(type==1700, level==1)"},
         {{1, "click_shop"}, {3, ""}, {4, "construct_barrack"}, {5, ""}, {6, ""}, {7, "speedup_construct_barrack"}}},
        {7,
         {"unit(type==4993,count>8)"},
         {{1, ""}, {2, ""}, {3, ""}, {4, "train_spikeman"}, {5, ""}, {6, "speedup_train_spikeman"}}},
        {12, {"1==1", GameStateNickChange, Scene::City}, {{1, ""}, {2, "click_city"}, {3, ""}}},
        {13, {"1==1", GameStateLook, Scene::City}, {{1, ""}}},
    };
    Script script;
    for (const StepRow& row : rows) {
        // Two rows with the same number would leave only the later one in the script.
        Step& step = script[row.number] = {.number = row.number, .doneStatement = row.done};
        for (const auto& [number, name] : row.acts) {
            Act& act = step.acts[number] = {.number = number};
            // An act with an empty name stays in the step but carries no event. The fourth act of
            // step 1 is such a one.
            if (!name.empty()) {
                act.events = UpsightEvent::createTutor("tutorial_v1", name, false);
            }
        }
    }
    return script;
}

}  // namespace TutorialStep
