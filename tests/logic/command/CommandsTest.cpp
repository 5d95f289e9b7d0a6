/*
 * Checks the requests that commands build, how commands wait for temporary ids to be replaced, and
 * the arithmetic on predicted amounts. A table pairs each command with its message id and its
 * fields in protobuf text form; one loop builds the real message, parses the expected one and
 * compares their printed forms. The other two tests work on single commands and on hand-made
 * deltas.
 */
#include "logic/command/AccountCommands.h"
#include "logic/command/ArmyCommands.h"
#include "logic/command/BuildingCommands.h"
#include "logic/command/CityCommands.h"
#include "logic/command/ClanCommands.h"
#include "logic/command/FortressCommands.h"
#include "logic/command/ItemCommands.h"
#include "logic/command/MailCommands.h"
#include "logic/command/MapCommands.h"
#include "logic/command/PlayerCommands.h"
#include "logic/command/ProgressCommands.h"
#include "logic/command/cmdDelta.h"
#include "support/LogicTest.h"
#include "support/Messages.h"

using namespace gameCommand;

namespace {

using CommandsTest = LogicTest;
using Ids = std::vector<int64_t>;

// The fields are protobuf text for the message that the command builds. A field that is set to 0
// or to an empty string must be written out, since it prints differently from an unset one. The
// row does not own its command.
struct Row {
    ServerCommand* command;
    int id;
    const char* fields;
};

/// The commands whose fields are renamed, reordered, fixed or conditional.
std::vector<Row> rows() {
    // Both commands that call an army back take their two fields from this object: armyId 3 and
    // cityId 4.
    mclient::Army* army = mclient::Army::create(3);
    army->setCityId(4);
    // Whether 0, -1 or an empty text is sent or left out differs by command and by field: CraftRun
    // keeps a receipt count of 0 but drops its final -1, while CBPlaceBuilding sends buildingId -1
    // and drops its final 0. Lists differ too: IdToNic sorts its ids, POFavorite keeps the order
    // given, and an empty PODelete sends a single 0. RevengeBookDelete keeps the low 32 bits of
    // its id, so 0x100000005 becomes 5.
    return {
        {CBPlaceBuilding::create(1, 2, -1, 3, 4, 0), 19, "cityId:1 buildingType:2 buildingId:-1 atX:3 atY:4"},
        {CBUpgrade::create(1, 2, 3), 23, "cityId:1 buildingId:2 diamonds:3"},
        {CBSpeedUp::create(1, 2, "p", 9), 24, "cityId:1 buildingId:2 ftId:'p'"},
        {CBCancel::create(1, 2, "p"), 25, "cityId:1 buildingId:2 ftId:'p'"},
        {TechPickUp::create("p", 1, 2), 30, "processId:'p' buildingId:2"},
        {CBRestore::create(1, 2, 3, 4), 27, "cityId:1 buildingId:2 atX:3 atY:4"},
        {GetBuildingDrop::create(false, 2), 249, "friendsDrop:false id:2"},
        {CraftRun::create(1, 2, 3, 0, -1), 82, "cityId:1 building_id:2 receipt_id:3 receipt_count:0"},
        {CraftCollect::create(1, 2, "p", -1, 5, 0), 83, "cityId:1 buildingId:2 ftId:'p' toY:5 diamonds:0"},
        {UnitCreate::create(1, 2, 3, 4, 0), 32, "unitTypeId:1 cityId:2 buildingId:3 cnt:4 diamonds:0"},
        {HireGeneralCommand::createHireGeneralCommand(1, 2), 10073, "general_id:1 diamonds:2"},
        {ArmyBack::create(*army), 34, "armyId:3 cityId:4"},
        {ArmyBackSpeedUp::create(army), 47, "armyId:3 cityId:4"},
        {GetGuestCity::create(1, 2, nullptr), 57, "x:1 y:2"},
        {GetGuestCity::create(1, nullptr), 57, "userId:1"},
        {Teleport::create(1, 2, 3, true), 42, "cityId:1 x:2 y:3 useGlory:true"},
        {Teleport::create(1, 2, 3, 4), 42, "cityId:1 x:2 y:3 useGlory:false itemId:4"},
        {RandomTeleport::create(1), 91, "cityId:1"},
        {ShieldBuy::create(1, 2), 86, "cityId:1 shieldTypeId:2"},
        {GFind::create(-1, "", false), 60, "title:'' shortForm:false"},
        {GFind::create(1, nullptr, true), 60, "id:1 shortForm:true"},
        {GRequestPlace::create(1, 2, 0), 9, "gid:1 cityId:2"},
        {GUpdate::create(1, "t", "d", "", 2, {}, 0, 0), 7,
         "id:1 title:'t' decsription:'d' infoMessage:'' cityId:2 icon{} edge:0"},
        {GuildSendArmyHelp::create(1, 2), 10003, "armyId:1 toUserId:2 cityId:0"},
        {GuildUpgradeLevel::create(cm::GOLD, 5), 10001, "price{resource:GOLD count:5}"},
        {PODelete::create(7), 18, "letterIds:7"},
        {PODelete::create(Ids{}), 18, "letterIds:0"},
        {POFavorite::create({2, 1}, false), 53, "ids:[2,1] flag:false"},
        {RevengeBookDelete::create(0x100000005), 67, "id:5"},
        {MorGetMorwickInfo::create(1, 2), 2441, "x:1 y:2"},
        {MorBuy::create(1, 2, 0), 240, "x:1 y:2"},
        {MorComradeRefresh::create(1, 2, 3, 0), 252, "comradeId:1 x:2 y:3 diamonds:0"},
        {GetAchievementPrise::create(1, 2), 71, "level:1 achievementid:2"},
        {GetTournamentRanks::createGetTournamentRanks(), 272, "OBSOLETE_tournamentId:0"},
        {Register::create("d", "l", "", "en"), 4, "deviceId:'d' login:'l' password:'' language:'en'"},
        {LoginAs::create("a", "", "", go::AP_BASE, go::WTD_ASK, pb::user::ANON), 111,
         "s1:'a' provider:AP_BASE todo:WTD_ASK platform:ANON"},
        {ChangeNick::create("n", ""), 5, "newNick:'n'"},
        {ChangeNick::create("n", 0), 5, "newNick:'n' avatarId:0"},
        {SetPushToken::create("t", pb::user::ANON), 101, "token:'t'"},
        {SetClientData::create({}), 76, "data:''"},
        {GetClientData::create(), 75, ""},
        {IdToNic::create({30, 10, 20}), 51, "ids:[10,20,30]"},
        {GetSUDbyIds::create(5), 94, "ids:5"},
        {ItemsUse::create({1, 2}, cm::OT_UNDEFINED, go::ICI_NONE, -1, 0, 0, -1), 233, "items:[1,2]"},
        {ItemsUse::create({1}, cm::OT_CITY, go::ICI_NONE, 0, 2, 3, 0), 233,
         "items:1 subject:OT_CITY spec:0 diamonds:2 general_id:3 slot_index:0"},
        {Thief3Next::create(), 245, "tabs:[4,1,3]"},
        {Thief3Next::create(2, -1, 500), 245, "tabs:2 gold:500"},
        {Thief3Buy::create(1, 2, 0), 246, "tabId:1 id:2 diamonds:0"},
        {Thief3Refresh::create(2), 247, "tabs:2"},
    };
}

TEST_F(CommandsTest, BuildTheirRequests) {
    for (const Row& row : rows()) {
        const auto envelope = row.command->executeInit();
        // The lines below dereference both pointers, so a row without a message has to end the
        // test here. The id printed tells which row it was.
        ASSERT_TRUE(envelope && envelope->message) << row.id;
        EXPECT_EQ(envelope->id, row.id);
        EXPECT_FALSE(envelope->predicted);

        // New makes an empty message of the same type as the real one, so the loop needs no
        // knowledge of the types in the table. The caller owns it.
        const std::unique_ptr<google::protobuf::Message> expected(envelope->message->New());
        google::protobuf::TextFormat::Parser parser;
        // Lets a row leave out required fields; without it the parser would reject such a text
        // before the comparison.
        parser.AllowPartialMessage(true);
        ASSERT_TRUE(parser.ParseFromString(row.fields, expected.get())) << row.fields;
        // Fields print in the order of their numbers, so the order in which a row lists them does
        // not matter. Presence does: a field set to its default on one side and unset on the other
        // fails.
        EXPECT_EQ(envelope->message->ShortDebugString(), expected->ShortDebugString());
    }
    // With a null third argument the command still returns an envelope, but one that carries no
    // message.
    EXPECT_FALSE(AbandonCamp::create(1, 2, nullptr)->executeInit()->message);
}

TEST_F(CommandsTest, AreNotReadyUntilTemporaryIdsAreReplaced) {
    // A building id of -1 does not hold a command back, while -2 counts as temporary and does.
    EXPECT_TRUE(CBKeep::create(0, -1)->checkReady());
    EXPECT_FALSE(CBKeep::create(0, -2)->checkReady());
    // Cancelling is ready even with a temporary building and process. For a speed-up, "fake:"
    // marks a temporary process just at the start of the text, so "no fake:101" passes as a real
    // one.
    EXPECT_TRUE(CBCancel::create(0, -101, "fake:101")->checkReady());
    EXPECT_TRUE(CBSpeedUp::create(0, 1, "no fake:101", 0)->checkReady());

    CBSpeedUp* speedUp = CBSpeedUp::create(0, -101, "fake:101", 0);
    // The match is for city 1: building -101 has become 57, and process "fake:101" has become
    // "real". The process entry names its building by the new id, 57, not by -101.
    cmdMatchResult match{1, {{-101, 57}}, {{57, "fake:101", "real"}}};
    speedUp->updateFakeId(match);
    EXPECT_FALSE(speedUp->checkReady()) << "the match is of another city";
    // City 0 is the command's own, so the same match now applies. A single call has to replace
    // both ids before the command is ready.
    match.cityId = 0;
    speedUp->updateFakeId(match);
    EXPECT_TRUE(speedUp->checkReady());
    EXPECT_EQ(speedUp->executeInit()->as<proto::SpeedUp_in>()->ftid(), "real");
}

TEST(DeltaTest, ComparesAndCorrectsAmounts) {
    const auto delta = [](int ore, int wood) {
        cmdDelta made;
        made.addAmount(0, cm::ORE, ore);
        // Wood of 0 adds no entry at all, so delta(100, 0) holds ore alone and differs from
        // delta(100, 5) by an entire resource.
        if (wood != 0) {
            made.addAmount(0, cm::WOOD, wood);
        }
        return made;
    };
    EXPECT_EQ(cmdDelta::compare({}, {}), EQUAL);
    EXPECT_EQ(cmdDelta::compare(delta(100, 0), delta(100, 5)), DIFFERENT);
    // An order exists when the amounts do not pull in opposite directions: 80 ore against 100 with
    // equal wood is LESS. In the last case the ore is lower but the wood higher, 6 against 5, and
    // the answer is DIFFERENT.
    EXPECT_EQ(cmdDelta::compare(delta(100, 0), delta(80, 0)), GREATER);
    EXPECT_EQ(cmdDelta::compare(delta(80, 5), delta(100, 5)), LESS);
    EXPECT_EQ(cmdDelta::compare(delta(80, 6), delta(100, 5)), DIFFERENT);

    cmdDelta predicted = delta(-100, 5);
    predicted.setDiamonds(-7);
    // The resources agree here, so the 7 diamonds alone make the two differ.
    EXPECT_EQ(cmdDelta::compare(predicted, delta(-100, 5)), DIFFERENT);
    // The correction is the actual change less the predicted one: ore -120 - (-100) = -20, and
    // diamonds 0 - (-7) = 7. Wood is 5 on both sides and needs no correction.
    cmdDelta correction = delta(-20, 0);
    correction.setDiamonds(7);
    EXPECT_EQ(cmdDelta::compare(cmdDelta::create(predicted, delta(-120, 5)), correction), EQUAL);
}

}  // namespace
