/*
 * Checks what TavernViewManager shows and does, with static data and owned generals parsed from
 * short text messages. A test first loads its data, then opens the window with
 * getTavernWindowState, acts through calls such as selectGeneral, buySelectedGeneral or
 * updateTavernWindowStateByTime, and closes it again; the tests of perks and stat lines ask the
 * manager directly, without a window. Data reaches the manager through the models of the Client
 * and Game singletons, not as arguments. Some tests keep the returned state and read it after
 * later calls, so they rely on the manager changing that same object in place.
 */
#include "general.pb.h"
#include "static.pb.h"

#include "logic/model/Client.h"
#include "logic/model/ProcessCenter.h"
#include "logic/model/game/Game.h"
#include "logic/model/game/Model.h"
#include "logic/model/game/TimeModel.h"
#include "logic/rules/ModelsFacade.h"
#include "logic/rules/StaticData.h"
#include "logic/rules/models/BankModel.h"
#include "logic/rules/models/GeneralModel.h"
#include "screens/tavern/TavernViewManager.h"
#include "support/LogicTest.h"
#include "support/Messages.h"

namespace {

// General 1 has a unique slot whose group holds one perk, a primary slot whose group holds two, and a secondary slot
// from level 2; general 2 has no slots; general 3 is disabled. Every hire is free: the price variables are 0.
constexpr const char* kGenerals = R"(
    variables { promo_general_id: -1 }
    descriptions { id: 1 type: GENERAL_TYPE_REGULAR small_icon_name: "general_aldric"
                   slots { general_level: 1 id: 11 } slots { general_level: 1 id: 12 } slots { general_level: 2 id: 13 } }
    descriptions { id: 2 type: GENERAL_TYPE_REGULAR }
    descriptions { id: 3 type: GENERAL_TYPE_REGULAR disabled: true }
    slot_descriptions { id: 11 slot_type: SLOT_TYPE_UNIQUE groups_ids: 41 big_icon_name: "slot_unique" }
    slot_descriptions { id: 12 slot_type: SLOT_TYPE_PRIMARY groups_ids: 42 big_icon_name: "slot_primary" }
    slot_descriptions { id: 13 slot_type: SLOT_TYPE_SECONDARY groups_ids: 43 }
    perk_descriptions { id: 21 slotType: SLOT_TYPE_UNIQUE big_icon_name: "perk_roar"
                        level_steps { level: 1 mods { id: 1 value { valueType: RELATIVE value: 1500 valueDivider: 100 } }
                                                mods { id: 2 value { valueType: BASE value: 1500 valueDivider: 100 } }
                                                mods { id: 3 value { valueType: BASE value: 1 valueDivider: 3 } } } }
    perk_descriptions { id: 22 slotType: SLOT_TYPE_PRIMARY }
    perk_descriptions { id: 23 slotType: SLOT_TYPE_PRIMARY }
    perk_descriptions { id: 24 slotType: SLOT_TYPE_SECONDARY })";

// Ties the groups named by the slots above to perks, so the ids in both strings must be kept in
// step. Group 42 has two links, which is what leaves slot 12 without a single perk to preview.
constexpr const char* kLinks = R"(
    groupLinks { id: 1 groupId: 41 objectType: OT_PERK spec: 21 }
    groupLinks { id: 2 groupId: 42 objectType: OT_PERK spec: 22 }
    groupLinks { id: 3 groupId: 42 objectType: OT_PERK spec: 23 }
    groupLinks { id: 4 groupId: 43 objectType: OT_PERK spec: 24 })";

class TavernViewManagerTest : public LogicTest {
protected:
    // The members are built before this body runs, so manager_ exists before the generals and
    // links are loaded. The tests need it to show data that arrives after its construction.
    TavernViewManagerTest() {
        data_ = message<pb::general::GeneralsData>(kGenerals);
        generals().updateStaticDataGeneralModel(data_);
        StaticData::current().add(message<go::VersionData>(kLinks));
        Client::sharedInstance()->initCountry(message<go::Country>("cities { id: 0 }"));
        setTime(kStartTimeMs);
    }

    static GeneralModel& generals() { return *Client::sharedInstance()->getModelsFacade()->getGeneralModel(); }
    // Passes on only the list of generals; the id at the front of each record is parsed and then
    // dropped. A record with an id alone therefore hands the model an empty list.
    static void own(const std::string& records) {
        generals().updateDynamicDataGeneralModel(message<pb::general::UsersGenerals>(records).generals());
    }
    static void setTime(int64_t ms) { Game::getModel()->getTimeModel()->updateServerTime(ms); }

    // Kept after loading so that a test can change a few variables and load the whole set again,
    // with the descriptions unchanged.
    pb::general::GeneralsData data_;
    std::shared_ptr<TavernViewManager> manager_ = std::make_shared<TavernViewManager>(Game::getModel());
};

TEST_F(TavernViewManagerTest, WithNobodyToShowNothingIsChosen) {
    pb::general::GeneralsData nobody;
    // The same promo id as in kGenerals, so that it is the lack of descriptions that leaves the
    // window empty.
    nobody.mutable_variables()->set_promo_general_id(-1);
    generals().updateStaticDataGeneralModel(nobody);
    const auto state = manager_->getTavernWindowState();
    EXPECT_TRUE(state->items.empty());
    EXPECT_EQ(state->promo, nullptr);
    EXPECT_EQ(state->info, nullptr);
    EXPECT_EQ(manager_->getSelectedGeneralId(), TavernViewManager::kNoGeneral);
    // Both calls act on the selected general, which is kNoGeneral here, so they must return
    // without starting anything.
    manager_->buySelectedGeneral();
    manager_->speedup();
    EXPECT_FALSE(generals().isHireInProgress()) << "nothing to hire";
    manager_->closeWindow();
}

TEST_F(TavernViewManagerTest, ListsTheEnabledAndTheOwnedAndChoosesTheFirst) {
    // The only general on offer is advertised, so the table lists the others.
    auto state = manager_->getTavernWindowState();
    ASSERT_NE(state->promo, nullptr);
    // The promo id of -1 names none of the generals, yet an offer is made. The test reads which
    // one it is from the state and does not count on 1 or 2.
    const int64_t promoted = state->promo->item->generalId;
    EXPECT_EQ(manager_->getSelectedGeneralId(), promoted);
    EXPECT_TRUE(state->promo->item->isSelected);
    for (const auto& item : state->items) {
        EXPECT_NE(item->generalId, 3) << "a disabled general is hidden";
        EXPECT_NE(item->generalId, promoted);
    }
    manager_->closeWindow();

    own("id: 1 generals { id: 3 level: 1 }");
    state = manager_->getTavernWindowState();
    // Three generals can be shown now: 1 and 2 because they are enabled, 3 because it is owned.
    // One of them goes to the promo, which leaves two rows, with 3 last.
    ASSERT_EQ(state->items.size(), 2u);
    EXPECT_EQ(state->items[1]->generalId, 3) << "once hired, a disabled general is listed";
    EXPECT_TRUE(state->items[1]->isHired);
    EXPECT_EQ(state->items[1]->price, nullptr);
    // Table and promo share one selection: choosing a row must also clear the mark on the promo,
    // and both changes are read from the state fetched before the call.
    manager_->selectGeneral(3);
    EXPECT_TRUE(state->items[1]->isSelected);
    EXPECT_FALSE(state->promo->item->isSelected);
    manager_->closeWindow();
}

TEST_F(TavernViewManagerTest, APerkListPreviewsTheSlotsOfAGeneralNotHired) {
    const auto perks = manager_->getGeneralPerksData(1);
    // A general not hired is previewed at level 1, so slots 11 and 12 count and slot 13, which
    // opens at level 2, does not.
    ASSERT_EQ(perks.size(), 2u) << "the slot of level 2 waits for a hire";
    EXPECT_EQ(perks[0].slotType, pb::general::SLOT_TYPE_UNIQUE);
    EXPECT_EQ(perks[0].perkId, 21);
    EXPECT_EQ(perks[0].level, 1);
    EXPECT_EQ(perks[0].iconName, "perk_roar.png");
    // With no single perk to show, the id is 0 and the icon falls back to the slot's own. Icon
    // names are stored without an extension, and ".png" is added on the way out.
    EXPECT_EQ(perks[1].perkId, 0) << "a group of two perks previews none";
    EXPECT_EQ(perks[1].iconName, "slot_primary.png");

    // Perks belong to slots by position: 21 goes to slot 11 and 23 to slot 12. Slot 13 is open at
    // level 2 but has no third entry, so the one perk of group 43 fills it.
    own("id: 1 generals { id: 1 level: 2 perks_ids: [21, 23] }");
    const auto owned = manager_->getGeneralPerksData(1);
    ASSERT_EQ(owned.size(), 3u);
    EXPECT_EQ(owned[1].perkId, 23);
    EXPECT_EQ(owned[1].level, 2);
    EXPECT_EQ(owned[2].perkId, 24) << "beyond the general's perks, the group decides";
}

TEST_F(TavernViewManagerTest, StatLinesReadAsPercentagesOrAsValues) {
    const auto lines = manager_->getStatDescription(21, 1);
    ASSERT_EQ(lines.size(), 3u);
    // Each value is divided by its divider first: 1500 / 100 gives 15, written with sign and
    // percent when RELATIVE and bare when BASE. A third is cut to six decimals.
    EXPECT_EQ(lines[0].second, "+15%");
    EXPECT_EQ(lines[1].second, "15");
    EXPECT_EQ(lines[2].second, "0.333333");
    // Perk 21 has a step for level 1 only; a level without a step gives no lines and is no error.
    EXPECT_TRUE(manager_->getStatDescription(21, 2).empty());
}

TEST_F(TavernViewManagerTest, PricesInDiamondsTheStoreOrForFree) {
    const auto free = manager_->getGeneralPrice(2);
    EXPECT_FALSE(free->isPremium);
    EXPECT_TRUE(free->iconName.empty());
    // A price of 0 shows the window's own word for free in place of a number, and no icon.
    EXPECT_EQ(free->text, manager_->getTavernWindowState()->freeText);
    manager_->closeWindow();

    // Changed in place, so the promo id set in kGenerals stays as it was.
    auto& variables = *data_.mutable_variables();
    variables.set_price_mod_x(150);
    variables.set_price_mod_y(2);
    variables.set_price_mod_z(1);
    generals().updateStaticDataGeneralModel(data_);
    own("id: 1 generals { id: 1 level: 1 }");
    const auto diamonds = manager_->getGeneralPrice(2);
    EXPECT_EQ(diamonds->text, "150");
    EXPECT_EQ(diamonds->iconName, "mini_gem.png");
}

TEST_F(TavernViewManagerTest, OnlyAHireForDiamondsWaitsForTheServer) {
    // This entry links a store item to general 2, which sends its purchase to the store. General 1
    // has no such entry and is hired directly.
    Client::sharedInstance()->getModelsFacade()->getBankModel()->updateStaticDataBankModel(
        message<go::VersionData>("bankData { id: 9 linked { type: OT_GENERAL spec: 2 count: 1 } }").bankdata());
    manager_->getTavernWindowState();
    manager_->selectGeneral(2);
    manager_->buySelectedGeneral();
    EXPECT_FALSE(generals().isHireInProgress()) << "a cancelled store purchase must leave the buttons usable";
    EXPECT_TRUE(manager_->getTavernWindowState()->buyButtonsEnabled);

    manager_->selectGeneral(1);
    // Here the hire itself begins, even at a price of 0, and the buttons stay disabled while it is
    // in progress.
    manager_->buySelectedGeneral();
    EXPECT_TRUE(generals().isHireInProgress());
    EXPECT_FALSE(manager_->getTavernWindowState()->buyButtonsEnabled);
    manager_->closeWindow();
}

TEST_F(TavernViewManagerTest, AGeneralWhoRecoversIsFreeAgainWhileTheWindowIsOpen) {
    // The cooldown began 1000 ms ago and has 5000 ms to run, so the general starts out Dead.
    own("id: 1 generals { id: 1 level: 1 cooldown_started: " + std::to_string(kStartTimeMs - 1000) +
        " cooldown_till: " + std::to_string(kStartTimeMs + 5000) + " }");
    const auto state = manager_->getTavernWindowState();
    manager_->selectGeneral(1);
    EXPECT_EQ(manager_->getGeneralState(1), GeneralState::Dead);
    EXPECT_TRUE(state->info->isTimerActive);
    EXPECT_TRUE(state->info->canSpeedup);
    EXPECT_FALSE(state->info->canEditPerks);

    // This is 1000 ms past the end of the cooldown. The clock has to move before the update, which
    // works from the current time.
    setTime(kStartTimeMs + 6000);
    manager_->updateTavernWindowStateByTime();
    EXPECT_EQ(manager_->getGeneralState(1), GeneralState::Free);
    EXPECT_FALSE(state->info->isTimerActive) << "the details follow the changed state";
    EXPECT_FALSE(state->info->canSpeedup);
    EXPECT_TRUE(state->info->canEditPerks);
    manager_->closeWindow();

    // Another account's general is not this one's.
    own("id: 1");
    // The owned list is empty now, and a general without a record must read as Free.
    manager_->getTavernWindowState();
    EXPECT_EQ(manager_->getGeneralState(1), GeneralState::Free);
    manager_->closeWindow();
}

}  // namespace
