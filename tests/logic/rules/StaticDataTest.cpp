/*
 * Checks the store of the game's rules: how bundles, language files and overlays are laid into it,
 * and how texts, prices, offers and waiting times are read back. The helpers feed it protobuf
 * text, `merge` as a partial bundle and `receiveBank` as a shop reply, while `setTime` moves the
 * server's clock that offers and waits are measured by. Store, client and the list of missing
 * texts belong to the process. The fixture resets the store alone, so tests that depend on the
 * account or on that list set or check it themselves.
 */
#include <gmock/gmock.h>

#include "engine/platform/Files.h"
#include "logic/model/Client.h"
#include "logic/model/ProcessCenter.h"
#include "logic/model/city/Building.h"
#include "logic/rules/LocString.h"
#include "logic/rules/StaticData.h"
#include "support/LogicTest.h"
#include "support/Messages.h"

namespace {

using pb::constants::GlobalConstants;
using testing::ElementsAre;
using testing::Key;

class StaticDataTest : public LogicTest {
protected:
    // The store outlives a test: each starts from one that has read no rules, whatever ran before it.
    StaticDataTest() { store() = StaticData(); }

    // With `replace` a section that the text carries takes the place of the stored one, as a
    // language file does. Without it the records are laid over the stored ones by id, as an
    // overlay does. Some sections follow rules of their own, which a test below goes through.
    static void merge(const std::string& text, bool replace = true) {
        store().add(message<go::VersionData>(text), replace);
    }
    static void receiveBank(const std::string& text) {
        store().updateAppStoreItems(message<proto::GetBankData_out>(text));
    }
    static void setTime(int64_t ms) { Client::sharedInstance()->getProcessCenter()->setServerTime(ms); }
    static StaticData& store() { return StaticData::current(); }
};

TEST_F(StaticDataTest, LanguageFileAndOverlayChangeOnlyWhatTheyCarry) {
    store().set(message<go::VersionData>(R"(
        buildingTypes { id: 1 baseResourceName: "hall" } buildingTypes { id: 2 baseResourceName: "mine" }
        locStrings { locId: 10 textData: "old" } locStrings { locId: 11 textData: "gone" })"));
    merge(R"(locStrings { locId: 10 textData: "first" } locStrings { locId: 10 textData: "new" })");
    merge(R"(buildingTypes { id: 2 baseResourceName: "shaft" } buildingTypes { id: 2 baseResourceName: "pit" })",
          false);

    // The file's texts replaced the whole section, so 11 is gone, and of the two texts for 10 the
    // later one counts. An unknown id reads as an empty text.
    EXPECT_EQ(locString(10), "new");
    EXPECT_EQ(locString(11), "");
    EXPECT_EQ(store().getBuildingTypes().at(1).baseresourcename(), "hall");
    EXPECT_EQ(store().getBuildingTypes().at(2).baseresourcename(), "pit");

    // A copy stands apart from the store: replacing the types afterwards leaves it the two that it
    // had.
    const StaticData copy = store();
    merge("buildingTypes { id: 3 }");
    EXPECT_THAT(store().getBuildingTypes(), ElementsAre(Key(3)));
    EXPECT_EQ(copy.getBuildingTypes().size(), 2u);
}

TEST_F(StaticDataTest, BuildingsShareTheirTypeAndKeepItAsItWasWhileTheTypesChange) {
    store().set(message<go::VersionData>(R"(
        buildingTypes { id: 1 baseResourceName: "hall" levelSteps { level: 1 } levelSteps { level: 2 } })"));
    const engine::Ref<Building> first = Building::create(1, 1);
    const engine::Ref<Building> second = Building::create(2, 1);
    ASSERT_TRUE(first && second);
    // The addresses are compared, not the contents: both buildings refer to one type object.
    EXPECT_EQ(&first->getBuildingType(), &second->getBuildingType());
    // The second argument is the type's id. An unknown one yields no building at all, so a
    // building can count on having its type.
    EXPECT_EQ(Building::create(1, 2), nullptr);

    // Replaced, then overwritten, then gone with the whole store: the buildings read what they were made with.
    merge(R"(buildingTypes { id: 1 baseResourceName: "keep" })");
    // Made between the two changes, this one must keep "keep" while the first still reads "hall"
    // with its two level steps. The type objects have to outlive the store's hold on them.
    const engine::Ref<Building> third = Building::create(1, 1);
    merge(R"(buildingTypes { id: 1 baseResourceName: "fort" })", false);
    store() = StaticData();
    EXPECT_EQ(first->getBuildingType().baseresourcename(), "hall");
    EXPECT_EQ(first->getBuildingType().levelsteps_size(), 2);
    EXPECT_EQ(third->getBuildingType().baseresourcename(), "keep");
}

TEST_F(StaticDataTest, TakingRecordsOverLeavesTheBundleWhatOthersRead) {
    // These sections stay in the bundle, and the ones added below move into the store.
    const std::string othersRead = R"(
        bankData { id: 5 platform: GOOGLE } generalsData { perk_descriptions { id: 40 } } invaders { id: 3 }
        tutorials { id: 4 } market_prices {} daily_event_objects {} groupLinks { groupId: 7 spec: 1 })";
    go::VersionData bundle = message<go::VersionData>(othersRead + R"(
        buildingTypes { id: 1 } buildingTypes { id: 1 baseResourceName: "mine" } knowledges { id: 2 }
        bufTypes { id: 3 } unitTypes { id: 4 } locStrings { locId: 10 textData: "text" } itemTypes { id: 6 }
        globalConstants {} thief3TabSettings {} tournamentDescriptions { id: 8 } boxes { id: 9 platform: GOOGLE }
        errorCodesLocStrings { errorCodeLocStrings { code: 1 locId: 10 } })");

    const auto types = store().setTakingRecords(bundle);
    // The emptied bundle must have the bytes of one that never carried the taken sections, so even
    // an empty record left behind would show. The partial form is used because it does not insist
    // on required fields, which such short texts may lack.
    EXPECT_EQ(bundle.SerializePartialAsString(), message<go::VersionData>(othersRead).SerializePartialAsString())
        << bundle.ShortDebugString();
    EXPECT_EQ(store().getBuildingTypes().at(1).baseresourcename(), "mine");
    // The returned types hold the first record of an id, while the store's own lookup holds the
    // last.
    EXPECT_EQ(types->buildings.at(1)->baseresourcename(), "");
    // The same object is expected, not an equal one: the types are shared with the store and not
    // copied.
    EXPECT_EQ(types->units.at(4), &store().getUnitTypes().at(4));
    EXPECT_EQ(store().getErrorDecription(cm::ErrorCodes{1}), "text");
    EXPECT_THAT(store().getItemTypeMap(), ElementsAre(Key(6)));
    EXPECT_EQ(store().getTournamentDescriptionsList().size(), 1u);
    EXPECT_THAT(store().getBoxesMap(), ElementsAre(Key(9)));
    EXPECT_EQ(store().getThiefTabSettings().size(), 1u);
}

TEST_F(StaticDataTest, MissingTextsAreListedUpToALimit) {
    // The list is the process's: the tests before this one may have asked for texts that were missing.
    ASSERT_LT(missingTexts().size(), 1024u);
    // 5000 ids run well past the limit of 1024, so the list fills up on the way and the last id
    // finds no room.
    for (int64_t id = 900'000'001; id <= 900'005'000; ++id) {
        EXPECT_EQ(locString(TextId{id}), "");
    }
    EXPECT_EQ(missingTexts().size(), 1024u);
    EXPECT_TRUE(missingTexts().contains(900'000'001)) << "the first ones are kept";
    EXPECT_FALSE(missingTexts().contains(900'005'000));
}

TEST_F(StaticDataTest, SectionsWithRulesOfTheirOwn) {
    merge(R"(tags {} locIdToTags { id: 1 tags: "tips" } locIdToTags { id: 2 tags: "tips" }
             locIdToTags { id: 3 tags: "other" }
             errorCodesLocStrings { errorCodeLocStrings { code: 1 locId: 1 } }
             tournamentDescriptions { id: 7 } thief3TabSettings {}
             boxes { id: 1 platform: GOOGLE } boxes { id: 2 platform: IPHONE }
             bankData { id: 5 platform: GOOGLE } bankData { id: 6 platform: IPHONE })");
    merge(R"(locStrings { locId: 2 textData: "tip" } locIdToTags { id: 4 tags: "tips" }
             errorCodesLocStrings { errorCodeLocStrings { code: 2 locId: 2 } }
             tournamentDescriptions { id: 8 } thief3TabSettings {})",
          false);

    // Text 2 alone is a tip: 1 and 4 have the tag but no text, and 3 has a text id under another
    // tag.
    EXPECT_THAT(store().getTipsLocId(), ElementsAre(2));
    EXPECT_EQ(store().getErrorDecription(cm::ErrorCodes{1}), "No error code in ErrorTable");
    EXPECT_EQ(store().getErrorDecription(cm::ErrorCodes{2}), "tip");
    // Three ways of merging side by side: the list holds the tournaments of the latest section,
    // the map gathers those of both, and tab settings are appended even without `replace`.
    EXPECT_EQ(store().getTournamentDescriptionsList().size(), 1u);
    EXPECT_THAT(store().getTournamentDescriptionsMap(), ElementsAre(Key(7), Key(8)));
    EXPECT_EQ(store().getThiefTabSettings().size(), 2u);
    EXPECT_THAT(store().getBoxesMap(), ElementsAre(Key(1)));
    EXPECT_EQ(store().getShopItem(5, false), nullptr);
    EXPECT_NE(store().getShopItem(6, false), nullptr);
    EXPECT_EQ(store().getShopItem(6, true), nullptr);
}

TEST_F(StaticDataTest, ConstantsConvertAndNeverFallBackOnSchemaDefaults) {
    merge(R"(globalConstants { minAttackTimeSec: 30 towerArmyAccel: 2.9 changeStateRes: "fog" }
             globalConstants { secondsAcrossPosition: 1 })");

    // A fraction is cut off, so 2.9 reads as 2, and a whole number can be read as a double. A text
    // read as a number, or an unknown key, gives 0.
    EXPECT_EQ(store().getGlobalIntByKey(GlobalConstants::kTowerArmyAccelFieldNumber), 2);
    EXPECT_EQ(store().getGlobalDoubleByKey(GlobalConstants::kMinAttackTimeSecFieldNumber), 30.0);
    EXPECT_EQ(store().getGlobalStringByKey(GlobalConstants::kChangeStateResFieldNumber), "fog");
    EXPECT_EQ(store().getGlobalIntByKey(GlobalConstants::kChangeStateResFieldNumber), 0);
    EXPECT_EQ(store().getGlobalIntByKey(-5), 0);
    // The second record of constants is not read, so this is 0 and not 1.
    EXPECT_EQ(store().getGlobalDoubleByKey(GlobalConstants::kSecondsAcrossPositionFieldNumber), 0.0);
    // At zero seconds a cell the 50 cells take no time, and the least attack time of 30 seconds is
    // what remains.
    EXPECT_EQ(store().getMarchTime(30, 40, 1), 30'000);
}

TEST_F(StaticDataTest, PricesAndTimes) {
    merge(R"(globalConstants { exchangeGoldRateA: 0.5 exchangeGoldRateB: 1 exchangeOreRateA: 2 exchangeOreRateB: 0.5
             speed_up_factor: 2 secondsAcrossPosition: 8 minAttackTimeSec: 30 })");

    // The price is A * amount ^ B. One gold makes 0.5, raised to the least price of 1; 101 gold
    // make 50.5, which becomes 50; 10'000 ore make 2 * 100 = 200.
    EXPECT_EQ(store().getShortagePrice(cm::GOLD, 0), 0);
    EXPECT_EQ(store().getShortagePrice(cm::GOLD, 1), 1);
    EXPECT_EQ(store().getShortagePrice(cm::GOLD, 101), 50);
    EXPECT_EQ(store().getShortagePrice(cm::ORE, 10'000), 200);
    EXPECT_EQ(store().getShortagePrice(cm::DIAMOND, 500), 1);
    // The exchange figure is the same product before rounding. Diamonds have no rate, and the
    // empty optional tells that apart from a price of zero.
    EXPECT_EQ(store().getExchangeDiamonds(cm::GOLD, 1), 0.5);
    EXPECT_EQ(store().getExchangeDiamonds(cm::DIAMOND, 500), std::nullopt);
    // Every minute begun costs the factor.
    for (const auto& [seconds, price] : {std::pair{0.f, 0}, {0.5f, 2}, {60.f, 2}, {61.f, 4}, {90.f, 4}, {120.f, 4}}) {
        EXPECT_EQ(store().calculateSpeedUpPrice(seconds), price) << seconds;
    }
    // The way is 50 cells long, the signs being of no matter: 50 * 8 = 400 seconds, halved by the
    // speed of 2. The minimum in the next check is not halved.
    EXPECT_EQ(store().getMarchTime(30, -40, 2), 200'000);
    EXPECT_EQ(store().getMarchTime(0, 0, 2), 30'000);

    setTime(300'000);
    // At 300'000 this march has used exactly three quarters of its 400 seconds, which is too late.
    // The next one started a second later and has used 299.
    EXPECT_FALSE(store().canSpeedupPvpArmy(0, 400'000));
    EXPECT_TRUE(store().canSpeedupPvpArmy(1'000, 401'000));
    // A march whose server times lie at the ends of int64 is a long one, not an overflow.
    EXPECT_TRUE(store().canSpeedupPvpArmy(INT64_MIN, INT64_MAX));
    EXPECT_FALSE(store().canSpeedupPvpArmy(INT64_MAX, INT64_MIN));
}

TEST_F(StaticDataTest, OffersNeedTheirWindowAndAPlayerWhoHasPaidLess) {
    const std::string bank = R"(
        bankData { id: 1 platform: GOOGLE active: true productId: "plain" }
        bankData { id: 2 platform: GOOGLE active: true productId: "offer" action: true base: 100
                   startPeriod: 3600 stopPeriod: 7200 }
        bankData { id: 3 platform: GOOGLE active: true action: true base: 100 periodType: PT_CALENDAR }
        bankData { id: 4 platform: IPHONE active: true }
        bankData { id: 5 platform: GOOGLE active: false productId: "off" })";
    // Both ends of the window belong to it, and a payer who has reached the base of 100 is out
    // while 99 is still in.
    const struct {
        int64_t ageSeconds;
        int payer;
        bool offered;
    } cases[] = {{3599, 0, false}, {3600, 99, true}, {7200, 0, true}, {7201, 0, false}, {4000, 100, false}};

    // Made as the clock starts, whatever account a game before this test left.
    Client::sharedInstance()->getUser().set_createtimems(0);
    for (const auto& [age, payer, offered] : cases) {
        SCOPED_TRACE(age);
        // The clock and the payer are set before the reply arrives, so that the offers are worked
        // out for them.
        setTime(age * 1000);
        Client::sharedInstance()->getUser().set_payer(payer);
        receiveBank(bank);
        EXPECT_EQ(store().getStoreProductIds(), offered ? "plain,offer" : "plain");
        EXPECT_EQ(store().getResourceShopItems().size(), offered ? 12u : 11u);
        // At an age of exactly 7200 seconds the offer is still on sale but is no longer the first
        // donation, hence the stricter bound.
        EXPECT_EQ(StaticData::getFirstDonateItem() != nullptr, offered && age < 7200);
    }

    // A creation time at either end of int64 makes the player too young or too old for the offer.
    setTime(4000 * 1000);
    for (const int64_t created : {INT64_MAX, INT64_MIN}) {
        Client::sharedInstance()->getUser().set_createtimems(created);
        receiveBank(bank);
        EXPECT_EQ(store().getStoreProductIds(), "plain") << created;
        EXPECT_EQ(StaticData::getFirstDonateItem(), nullptr) << created;
    }
}

TEST_F(StaticDataTest, CachedPricesReturnAndTheStoreStillSuppliesPaymentDetails) {
    const std::string bank = R"(bankData { id: 1 platform: GOOGLE active: true productId: "gems" })";
    const std::string cache = engine::Files::writablePath() + "SkuDetails.prot";
    receiveBank(bank);
    store().updateSkuDetail("gems", "EUR", "1,99 €", "1990000");
    store().saveSkuDetails();

    // The second reply carries no price, so the one read below comes from the saved file.
    receiveBank(bank);
    const auto* item = store().getShopItemByCode("gems", true);
    // 1'990'000 millionths make 1.99.
    EXPECT_FLOAT_EQ(item->getPriceAmount(), 1.99f);
    store().updateSkuDetail("gems", "EUR", "1,99 €", "1990000");
    EXPECT_EQ(item->currency, "EUR");
    EXPECT_EQ(item->priceMicrosText, "1990000");

    // Saving again without a changed price must not touch the file. The damaged one therefore
    // survives until the next reply, which has to do without the cached price instead of failing
    // on it.
    ASSERT_TRUE(engine::Files::write(cache, "\xff damaged"));
    store().saveSkuDetails();
    EXPECT_EQ(engine::Files::read(cache), "\xff damaged") << "no price has changed";
    receiveBank(bank);
    EXPECT_NE(store().getShopItem(1, true)->priceText, "1,99 €");
}

TEST_F(StaticDataTest, TabRefreshTimeWrapsAndAlwaysEnds) {
    constexpr int64_t kMinute = 60'000;
    merge(R"(thief3TabSettings { refreshTimeMinutes: 10 } thief3TabSettings { refreshTimeMinutes: 0 }
             thief3TabSettings { refreshTimeMinutes: 10 })");
    const auto reply =
        message<proto::Thief3Next_out>("code: OK tabs { id: 0 generatedAt: 0 } tabs { id: 1 generatedAt: 0 }");
    // A reply keeps the tabs that it leaves out: none are to be left of an account of a game before this test.
    Client::sharedInstance()->forgetAccount();
    Client::sharedInstance()->setCurrentNextTarget(&reply);

    // The tab renews every 10 minutes from 0 on: at 27 minutes 7 have passed and 3 remain. At 10
    // and 20 nothing remains, rather than a full interval.
    for (const auto& [now, remaining] : {std::pair{3, 7}, {10, 0}, {20, 0}, {27, 3}}) {
        setTime(now * kMinute);
        EXPECT_EQ(StaticData::getRemainingTimeToRefreshFor(0), remaining * kMinute);
    }
    // Tabs -1 and 3 lie outside the settings, tab 1 has an interval of zero that nothing can be
    // divided by, and tab 2 has settings but is not in the reply.
    for (const int tab : {-1, 1, 2, 3}) {
        EXPECT_EQ(StaticData::getRemainingTimeToRefreshFor(tab), 0);
    }
}

TEST_F(StaticDataTest, PortalWaitSaturatesForTimesAtTheEndsOfInt64) {
    go::User& user = Client::sharedInstance()->getRealUser();
    // The wait is the refresh time less the clock. 0 - INT64_MIN does not fit and is held at the
    // maximum, INT64_MIN - 1 is held at the minimum, and 5 - 2 = 3 shows the plain case.
    for (const auto& [refreshAt, now, wait] : {std::tuple{int64_t{0}, INT64_MIN, INT64_MAX},
                                               {INT64_MIN, int64_t{1}, INT64_MIN},
                                               {int64_t{5}, int64_t{2}, int64_t{3}}}) {
        user.mutable_portaldata()->mutable_timedata()->set_refreshat(refreshAt);
        setTime(now);
        EXPECT_EQ(store().getTimeToNextClickPortal(), wait);
    }
}

TEST_F(StaticDataTest, UnitIconsAndClanHelpBonus) {
    merge(R"(unitTypes { id: 1 unitFraction: WIZARDS } unitTypes { id: 2 unitFraction: WIZARDS unitType: ARCHERS }
             groupLinks { groupId: 42086898 objectType: OT_BUF spec: 5 }
             groupLinks { groupId: 42086898 objectType: OT_BUF spec: 6 }
             guildLevels { level: 1 buff: 5 } guildLevels { level: 2 buff: 5 helperBonus: 0.5 }
             guildLevels { level: 3 buff: 6 helperBonus: 0.25 } guildLevels { level: 4 buff: 7 helperBonus: 1 })");

    EXPECT_EQ(store().getUnitFractionIcon(1), "ico_riddler.png");
    EXPECT_EQ(store().getUnitFractionIcon(2), "ico_class_wizard.png");
    EXPECT_EQ(store().getUnitFractionIcon(3), "");

    float bonus = 0;
    // The first clan level that names a buff decides: level 1 names 5 without a bonus, so the 0.5
    // of level 2 is not reached. Buff 7 has a bonus but no link in the group, and the 0.25 of buff
    // 6 comes back as 25 percent.
    EXPECT_FALSE(store().getBufClanHelpBonus(5, bonus));
    EXPECT_FALSE(store().getBufClanHelpBonus(7, bonus));
    EXPECT_TRUE(store().getBufClanHelpBonus(6, bonus));
    EXPECT_EQ(bonus, 25.0f);
}

}  // namespace
