/*
 * Checks that finishing a research raises the level of troops trained earlier, wherever they
 * stand: garrison, reserve and an army at home. The test compares copies of the city from before
 * and after, then the push that tells the game, since a change in the realm alone would leave the
 * client with old levels.
 */
#include <gmock/gmock.h>

#include "army_command.pb.h"
#include "city_command.pb.h"

#include "sandbox/Peer.h"

namespace sandbox {
namespace {

using namespace std::chrono_literals;

constexpr std::int64_t kStartMs = 1'700'000'000'000;
constexpr int kCityId = 0;
constexpr int kAcademy = 2;
constexpr std::int64_t kPikemanKnowledge = 101;
constexpr std::int64_t kPikemen = 4993;
constexpr std::int64_t kCrossbowmen = 5008;

/// The levels of the stacks of a troop in an army, column by column.
std::vector<int> levelsIn(const pb::army::Army& army, std::int64_t unitTypeId) {
    // A level is listed once for each stack, not for each soldier, and the list is empty when the
    // army has no such troop.
    std::vector<int> levels;
    for (const pb::army::Column& column : army.columns()) {
        for (const pb::unit::Unit& unit : column.unit()) {
            if (unit.unittypeid() == unitTypeId) {
                levels.push_back(unit.level());
            }
        }
    }
    return levels;
}

// Returns the first matching stack's level, or 0 if there is none; the levels expected here are 1
// and 2, so a missing stack cannot pass for a trained one.
int reserveLevelOf(const go::City& city, std::int64_t unitTypeId) {
    for (const pb::unit::Unit& stack : city.reserve()) {
        if (stack.unittypeid() == unitTypeId) {
            return stack.level();
        }
    }
    return 0;
}

class KnowledgeTest : public testing::Test {
protected:
    // Fills the stores before the login, so that the research can be paid for and the client
    // starts from the same amounts as the realm.
    KnowledgeTest() {
        server.with([](Realm& realm) {
            for (cm::Account& account : *realm.city().mutable_accounts()) {
                account.set_count(5'000);
            }
        });
        game.logIn();
    }

    /// The update of the next push that reports a finished research; the other pushes are passed over.
    proto::Update awaitResearchDone() {
        // Ends in one of two ways: the wanted push, or a frame with no payload, which counts as
        // nothing more to read. The latter fails the test and returns an empty update, so the
        // caller's size checks fail too.
        while (true) {
            const Frame frame = game.receive();
            if (frame.payload.empty()) {
                ADD_FAILURE() << "no finished research came";
                return {};
            }
            proto::Notification_out push;
            // The operation is checked first, so only notifications are parsed as such.
            if (frame.operation.id == proto::Notification && push.ParseFromString(frame.payload) &&
                push.message() == proto::TechUpgrade) {
                return push.update();
            }
        }
    }

    // The peer connects to the server, so the server must be declared first and outlive it.
    Sandbox server{{.clock = stoppedAt(kStartMs)}};
    Peer game{server};
};

TEST_F(KnowledgeTest, TroopsAlreadyTrainedRiseWithTheirKnowledge) {
    // A Pikeman army waiting at home as well as the garrison and the reserve.
    server.with([](Realm& realm) {
        // A copy of the garrison, so the new army has the same Pikeman stacks at level 1 and needs
        // only an id and a city of its own.
        pb::army::Army home = realm.city().defencearmy();
        home.set_id(7);
        home.set_cityid(realm.city().id());
        *realm.city().add_attackarmies() = home;
    });
    // Copied out of the realm, so that it keeps the old levels while the research changes the
    // city.
    go::City before;
    server.with([&](Realm& realm) { before = realm.city(); });
    ASSERT_EQ(reserveLevelOf(before, kPikemen), 1);
    ASSERT_THAT(levelsIn(before.defencearmy(), kPikemen), testing::Each(1));
    // Each() also holds for an empty list, so without this line the checks on levels could pass
    // with no Pikemen there.
    ASSERT_FALSE(levelsIn(before.defencearmy(), kPikemen).empty());

    proto::TechUpgrade_in research;
    research.set_technologyid(kPikemanKnowledge);
    research.set_cityid(kCityId);
    research.set_buildingid(kAcademy);
    ASSERT_EQ(game.askPastPushes<proto::TechUpgrade_out>(std::move(research)).code(), cm::OK);
    // The research ends by the clock; its push can only be awaited after this step.
    server.advance(30s);
    const proto::Update update = awaitResearchDone();

    go::City after;
    server.with([&](Realm& realm) { after = realm.city(); });
    EXPECT_EQ(reserveLevelOf(after, kPikemen), 2);
    // Crossbowmen stay at 1, which shows that the research raises its own troop and not all of
    // them.
    EXPECT_EQ(reserveLevelOf(after, kCrossbowmen), 1);
    EXPECT_THAT(levelsIn(after.defencearmy(), kPikemen), testing::Each(2));
    EXPECT_THAT(levelsIn(after.defencearmy(), kCrossbowmen), testing::Each(1));
    ASSERT_EQ(after.attackarmies_size(), 1);
    EXPECT_THAT(levelsIn(after.attackarmies(0), kPikemen), testing::Each(2));

    // The game hears of every stack that rose.
    ASSERT_EQ(update.cities_size(), 1);
    EXPECT_EQ(reserveLevelOf(update.cities(0).city(), kPikemen), 2);
    EXPECT_THAT(levelsIn(update.cities(0).city().defencearmy(), kPikemen), testing::Each(2));
    // Armies away from the garrison come in a list of their own, outside the city's part of the
    // update.
    ASSERT_EQ(update.armies_size(), 1);
    ASSERT_EQ(update.armies(0).army_size(), 1);
    EXPECT_THAT(levelsIn(update.armies(0).army(0), kPikemen), testing::Each(2));
}

}  // namespace
}  // namespace sandbox
