/*
 * Runs the game's rule models on small bundles written as protobuf text and compares their answers
 * with figures worked out by hand. Tests load a bundle through the fixture, which lets the static
 * data store take its records over and then hands the bundle to the models together with the types
 * that the store returns. Dynamic records, such as hired generals or a jar's invaders, follow the
 * load, and then the clock moves on. Client, store and models are shared by the process, so what
 * one test leaves there the next one finds unless it is reset.
 */
#include <gmock/gmock.h>

#include "logic/model/Client.h"
#include "logic/model/ProcessCenter.h"
#include "logic/model/stat/Bufs.h"
#include "logic/rules/ControllersFacade.h"
#include "logic/rules/ModelsFacade.h"
#include "logic/rules/StaticData.h"
#include "logic/rules/controllers/InvaderController.h"
#include "logic/rules/controllers/ModifierController.h"
#include "logic/rules/models/ArmyModel.h"
#include "logic/rules/models/GeneralModel.h"
#include "logic/rules/models/InvaderModel.h"
#include "logic/rules/models/TutorialModel.h"
#include "logic/rules/models/TypeModels.h"
#include "screens/tutorial/TutorialControllerNew.h"
#include "support/LogicTest.h"
#include "support/Messages.h"

namespace {

using pb::statvalue::DAMAGE;
using testing::ElementsAre;

template <class Record>
RecordList<Record> records(std::initializer_list<std::string> texts) {
    // Keeps the texts' order and drops nothing, so a test can pass two records with one id and see
    // which of them counts.
    RecordList<Record> list;
    for (const auto& text : texts) {
        *list.Add() = message<Record>(text);
    }
    return list;
}

// The references are bound in the order of their declaration, before the constructor's body runs:
// `models` is reached through `client`, and `generals` and `invaders` through `models`. Moving one
// above the one it needs would read an unbound reference.
class RuleModelsTest : public LogicTest {
protected:
    RuleModelsTest() {
        client.getProcessCenter()->setServerTime(kStartTimeMs);
        // The models outlive a test: none starts with the generals that the one before hired.
        generals.clearDynamicDataGeneralModel();
        // Nor with the lessons' controller that a game's screens hand over, which would run each lesson as the model
        // offers it.
        client.getControllersFacade()->setTutorialController(nullptr);
    }

    /// As the start-up does: the store takes the records over, and the models read them from there.
    void load(const std::string& text) {
        const auto data = std::make_shared<go::VersionData>(message<go::VersionData>(text));
        // The store moves its sections out of `*data` while the arguments are made, so the models
        // see the bundle without them and get those types from the returned value instead.
        models.updateVersionData(data, StaticData::current().setTakingRecords(*data));
    }

    Client& client = *Client::sharedInstance();
    ModelsFacade& models = *client.getModelsFacade();
    GeneralModel& generals = *models.getGeneralModel();
    InvaderModel& invaders = *models.getInvaderModel();
};

// Research gives unit 1 a damage of 900 / 10 = 90. BASE modifiers add to that figure, ABSOLUTE
// ones add their percentage to the factor (200 / 10 = 20, so 1.2) and RELATIVE ones multiply the
// factor. A modifier counts when its filter names the unit's group, here 7, or is present but
// empty. The modifier for group 8 and the one with no filter would add 1000 each, so a wrong match
// shows at once.
TEST_F(RuleModelsTest, ModifiersOfBuildingsResearchBuffsAndGeneralsCombine) {
    load(R"(
        unitTypes { id: 1 technologyId: 10 }  unitTypes { id: 2 technologyId: 10 }
        groupLinks { id: 1 groupId: 7 objectType: OT_UNIT spec: 1 }
        knowledges { id: 10 levelSteps { level: 1 stats { statName: DAMAGE value: 900 valueDivider: 10 }
            mods { value { statName: DAMAGE valueType: ABSOLUTE value: 200 valueDivider: 10 } filrer { whereId: 7 } }
            mods { value { statName: DAMAGE valueType: BASE value: 1000 } filrer { whereId: 8 } }
            mods { value { statName: DAMAGE valueType: BASE value: 1000 } } } }
        buildingTypes { id: 20 levelSteps { level: 1
            mods { value { statName: DAMAGE valueType: BASE value: 10 } filrer {} } } }
        bufTypes { id: 30 levelSteps { level: 1
            mods { value { statName: DAMAGE valueType: RELATIVE value: 50 } filrer { whereId: 7 } } } }
        generalsData { perk_descriptions { id: 40 level_steps { level: 2
            mods { value { statName: DAMAGE valueType: RELATIVE value: 100 } filrer { whereId: 7 } } } } })");
    client.setCurCityID(0);
    client.initCountry(message<go::Country>(R"(
        knowledges { id: 10 level: 1 }
        cities { id: 0 defenceArmy { id: 0 generalId: 5 }
            building { id: 0 buildingTypeId: 20 level: 1 armyId: -1 columnId: -1 }
            building { id: 1 buildingTypeId: 20 level: 1 armyId: 0 columnId: 2 } })"));
    generals.updateDynamicDataGeneralModel(records<pb::general::GeneralEntity>({"id: 5 level: 2 perks_ids: 40"}));
    const ModifierController& modifiers = *client.getControllersFacade()->getModifierController();

    // Building 0, with army and column -1, adds its 10 in all three queries; building 1 adds
    // another 10 in column 2 of army 0. Column 1 therefore gives (90 + 10) * 1.2 = 120, and column
    // 2 gives (90 + 20) * 1.2 = 132.
    EXPECT_FLOAT_EQ(modifiers.getUnitStatWithModifier(1, 1, DAMAGE, -1, -1), (90 + 10) * 1.2f);
    EXPECT_FLOAT_EQ(modifiers.getUnitStatWithModifier(1, 1, DAMAGE, 0, 1), (90 + 10) * 1.2f);
    EXPECT_FLOAT_EQ(modifiers.getUnitStatWithModifier(1, 1, DAMAGE, 0, 2), (90 + 20) * 1.2f);
    // Without a group even the buildings' empty filter passes the unit by, and the bare 90 of the
    // shared research is left.
    EXPECT_FLOAT_EQ(modifiers.getUnitStatWithModifier(2, 1, DAMAGE, 0, 2), 90) << "it is in no group";
    EXPECT_FLOAT_EQ(modifiers.getUnitStatWithModifier(3, 1, DAMAGE, 0, 2), 0) << "it is unknown";

    pb::buf::BufUsed buf;
    buf.set_id(30);
    buf.set_expiretime(kStartTimeMs + 60'000);
    client.getBufs()->addBuf(buf);
    // The buff multiplies: 1.2 * 1.5 = 1.8, so 100 becomes 180. Adding the percentages up would
    // give 170.
    EXPECT_FLOAT_EQ(modifiers.getUnitStatWithModifier(1, 1, DAMAGE, -1, -1), 180);
    // General 5's perk doubles that once more, 100 * 1.8 * 2 = 360. The call passes the bare 90,
    // since the building's 10 is part of the modifier.
    EXPECT_FLOAT_EQ(modifiers.applyModifier(90, modifiers.getUnitModifierCommon(DAMAGE, 1, 5)), 360);
    // The perk of the general who leads army 0 gives 1 + 100 / 100 = 2. An unknown army gets the
    // neutral factor 1.
    EXPECT_FLOAT_EQ(modifiers.getArmyModifier(0, DAMAGE).relative, 2);
    EXPECT_FLOAT_EQ(modifiers.getArmyModifier(9, DAMAGE).relative, 1);
    EXPECT_TRUE(models.getArmyModel()->isGeneralInArmyDefence(5));
    EXPECT_FALSE(models.getArmyModel()->isGeneralInArmyAttack(5));
}

// Of several records with one id the models keep the first and the store the last; "middle" would
// show if either took another. Both lambdas return the name by value, so each call tells the state
// at that moment.
TEST_F(RuleModelsTest, TheModelsKeepTheBundleTheyReadWhileTheStoreChanges) {
    StaticData& store = StaticData::current();
    const auto hall = [&] { return models.getBuildingModel()->findStaticData(1).baseresourcename(); };
    const auto storedHall = [&] {
        const auto* type = StaticData::find(store.getBuildingTypes(), 1);
        return type ? type->baseresourcename() : "none";
    };

    load(R"(buildingTypes { id: 1 baseResourceName: "first" } buildingTypes { id: 1 baseResourceName: "middle" }
            buildingTypes { id: 1 baseResourceName: "last" } unitTypes { id: 5 })");
    EXPECT_EQ(hall(), "first");
    EXPECT_EQ(storedHall(), "last");

    // An overlay and a language file change the store, not the rule models.
    store.add(message<go::VersionData>(R"(buildingTypes { id: 1 baseResourceName: "overlay" })"), false);
    EXPECT_EQ(hall(), "first");
    EXPECT_EQ(storedHall(), "overlay");
    // Without the second argument a section that the text carries replaces the stored one, so type
    // 1 leaves the store while the model still answers with its own.
    store.add(message<go::VersionData>("buildingTypes { id: 2 }"));
    EXPECT_EQ(hall(), "first");
    EXPECT_EQ(storedHall(), "none");

    // A bundle without building types empties the model and leaves the store's.
    load("unitTypes { id: 6 }");
    // An unknown id brings a default record, whose id is 0, so the zero stands for "not there".
    EXPECT_EQ(models.getBuildingModel()->findStaticData(1).id(), 0);
    EXPECT_EQ(models.getUnitModel()->findStaticData(6).id(), 6);
    EXPECT_EQ(models.getUnitModel()->findStaticData(5).id(), 0);
    EXPECT_THAT(store.getBuildingTypes(), ElementsAre(testing::Key(2)));

    load(R"(buildingTypes { id: 1 baseResourceName: "again" })");
    EXPECT_EQ(hall(), "again");
    EXPECT_EQ(storedHall(), "again");
}

TEST_F(RuleModelsTest, GeneralsHavePricesAndExperienceWhetherHiredOrNot) {
    load(R"(generalsData {
        variables { price_mod_x: 100 price_mod_y: 10 price_mod_z: 1 level_exp_mod_a: 1000 level_exp_mod_d: 1
                    heal_speed_mod_k: 2 promo_general_id: 1 }
        descriptions { id: 1 type: GENERAL_TYPE_REGULAR level_steps { level: 1 }
            level_steps { level: 2 stats { statName: GENERAL_EXP_MOD_Q value: 5 valueDivider: 2 } } }
        descriptions { id: 2 type: GENERAL_TYPE_REGULAR }
        descriptions { id: 3 type: GENERAL_TYPE_UNIQUE }
        descriptions { id: 4 type: GENERAL_TYPE_UNIQUE }
        descriptions { id: 5 type: GENERAL_TYPE_REGULAR disabled: true } })");
    // With nobody hired the next general costs nothing, and the promoted one is the id that the
    // variables name.
    EXPECT_EQ(generals.calculateGeneralDiamondPrice(), 0);
    EXPECT_EQ(generals.getPromoGeneralId(), 1);
    EXPECT_EQ(generals.calculateExperience(1, 1), 700);
    EXPECT_EQ(generals.calculateExperienceForNextLevel(1), 1100);
    EXPECT_FALSE(generals.isGeneralOnMaxLevel(1));

    // General 1 comes twice and the later record counts: at level 2 he is on the last level step
    // of his description, and his experience figure doubles from 700 to 1400.
    generals.updateDynamicDataGeneralModel(records<pb::general::GeneralEntity>(
        {"id: 1 level: 1", "id: 1 level: 2 cooldown_started: 1000 cooldown_till: 101000", "id: 4 level: 1"}));
    EXPECT_EQ(generals.calculateGeneralDiamondPrice(), 30);
    // Once general 1 is hired the promotion passes to 3, the unique one who is not hired yet. That
    // leaves 2 alone for sale: 1 and 4 are hired, 3 is unique, and 5 is disabled.
    EXPECT_EQ(generals.getPromoGeneralId(), 3);
    EXPECT_THAT(generals.collectGeneralIdsForSale(), ElementsAre(2));
    EXPECT_EQ(generals.calculateExperience(1, 1), 1400);
    EXPECT_EQ(generals.calculateRecoveryGeneralCost(1, 11'000), 3);
    EXPECT_TRUE(generals.isGeneralOnMaxLevel(1));
    // General 4's description has no level steps, which does not count as having reached the last
    // one.
    EXPECT_FALSE(generals.isGeneralOnMaxLevel(4));
}

TEST_F(RuleModelsTest, ADeadGeneralRecoversOnTime) {
    generals.updateDynamicDataGeneralModel(records<pb::general::GeneralEntity>(
        {"id: 1 is_dead: true cooldown_till: " + std::to_string(kStartTimeMs + 5000), "id: 2 is_dead: true"}));
    advance(1.5);
    EXPECT_TRUE(generals.findDynamicDataGeneral(1)->is_dead());

    client.getProcessCenter()->setServerTime(kStartTimeMs + 5000);
    advance(1.5);
    EXPECT_FALSE(generals.findDynamicDataGeneral(1)->is_dead());
    // General 2 has no time to recover at, and that is not taken for a time already past.
    EXPECT_TRUE(generals.findDynamicDataGeneral(2)->is_dead());
}

// Level 4 needs 60 seconds to grow, and level 5 names no such time, which makes it the last. Tower
// type 9 points at invader type 1 and gives the stem of its picture's name.
constexpr char kInvaderType[] = R"(
    towerType { id: 9 invader_type_id: 1 baseResourceName: "horde" }
    invaders { id: 1
        level_steps { level: 3 stats { statName: INVADER_HITPOINTS value: 100 }
                               stats { statName: INVADER_REGENERATION_HP_PER_HOUR value: 3 } }
        level_steps { level: 4 atlasIndex: 3 stats { statName: INVADER_HITPOINTS value: 150 }
                                             stats { statName: INVADER_UPGRADE_SECONDS value: 60 } }
        level_steps { level: 5 stats { statName: INVADER_HITPOINTS value: 200 } } })";

TEST_F(RuleModelsTest, AnInvaderGrowsKeepingItsDamageAndLosesItsCachedArmy) {
    load(kInvaderType);
    // The timestamp 1 lies long past, so the growth to level 4 is due at once.
    invaders.updateJarInvaders(
        records<InvaderModel::Instance>({"id: 7 type_id: 1 level: 3 hitpoints: 40 next_level_timestamp: 1"}));
    models.getArmyModel()->updateInvaderArmy(7, {});
    const auto invader = invaders.findJarData(7);

    advance(3);
    EXPECT_EQ(invader->level(), 4);
    // The damage carries over, not the share of health: it had lost 100 - 40 = 60, so it has 150 -
    // 60 = 90 at level 4.
    EXPECT_EQ(invader->hitpoints(), 90);
    EXPECT_FALSE(models.getArmyModel()->getArmyForInvader(7));
    // The name is the tower type's stem and the level's atlas index in two digits.
    EXPECT_EQ(client.getControllersFacade()->getInvaderController()->getBaseResourceNameInvader(1, 4), "horde_03.png");

    // Level 5 is due 60 seconds after level 4 was reached; 65 leave room for the seconds that
    // `advance` has used.
    invaders.updateJarInvaders(kStartTimeMs + 65'000);
    EXPECT_EQ(invader->level(), 5);
    EXPECT_FALSE(invader->has_next_level_timestamp());

    // A load empties the jar's invaders, so records have to be handed over after the load and not
    // before.
    load(kInvaderType);
    EXPECT_EQ(invaders.getInvaderPhase(7), InvaderModel::kGonePhase);
}

TEST_F(RuleModelsTest, AnInvaderHealsAtItsHourlyRateUpToFullHealth) {
    load(kInvaderType);
    invaders.updateJarInvaders(records<InvaderModel::Instance>({"id: 7 type_id: 1 level: 3 hitpoints: 40"}));
    // Half an hour at 3 an hour makes 41.5, which reads 42, and 59 minutes make 42.95, which reads
    // 43. A hundred hours would add 300 and stop at the level's 100.
    for (const auto& [minutes, hitpoints] : {std::pair{0, 40}, {30, 42}, {31, 42}, {59, 43}, {6000, 100}}) {
        invaders.updateJarInvaders(kStartTimeMs + minutes * 60'000);
        EXPECT_EQ(invaders.findJarData(7)->hitpoints(), hitpoints) << minutes;
    }
}

TEST_F(RuleModelsTest, TutorialsRunInTheirOrderForYoungAccountsOnly) {
    // Tutorial 10 comes twice. Its first record counts, with order 2; with order 9 it would run
    // after 30.
    load(
        "tutorials { id: 10 order: 2 } tutorials { id: 20 order: 1 } tutorials { id: 30 order: 3 }"
        "tutorials { id: 10 order: 9 }");
    TutorialModel& tutorials = *models.getTutorialModel();
    int announced = 0;
    tutorials.tutorialAvailableSignal.connect([&] { ++announced; });

    tutorials.gameReadyForTutorialStart();
    // An account made at the limit itself is still too old, and all its tutorials count as
    // completed. One millisecond later they run.
    tutorials.updateCreateUserTime(1'492'801'200'000);
    EXPECT_TRUE(tutorials.isAllTutorialsCompleted());
    EXPECT_EQ(announced, 0);
    tutorials.updateCreateUserTime(1'492'801'200'001);
    tutorials.gameReadyForTutorialStart();
    EXPECT_EQ(announced, 1);

    // The sequence follows `order`, neither the ids nor the places in the bundle.
    for (const int64_t id : {20, 10, 30}) {
        EXPECT_FALSE(tutorials.isAllTutorialsCompleted());
        EXPECT_EQ(tutorials.getNextTutorialId(), id);
        tutorials.updateCompletedTutorialId(id);
    }
    EXPECT_TRUE(tutorials.isAllTutorialsCompleted());
    EXPECT_EQ(tutorials.getNextTutorialId(), TutorialModel::kNoTutorial);
}

}  // namespace
