/*
 * Checks the beginner lessons of a new account: what starting a lesson gives, what finishing one
 * sets off, and how long raids are held back. The fixture opens a fresh account and then logs in;
 * the tests compare snapshots of the player's goods or read the realm through server.with().
 * Lessons are known by number and tests jump straight to the ones they need. Whether a lesson's
 * gift was already given is remembered by the account, so the order of starts within a test
 * matters.
 */
#include <chrono>

#include <gmock/gmock.h>

#include "tutorial_command.pb.h"

#include "sandbox/Economy.h"
#include "sandbox/Peer.h"
#include "sandbox/features/Lessons.h"
#include "sandbox/features/Mail.h"
#include "sandbox/features/Troops.h"

namespace sandbox {
namespace {

constexpr std::int64_t kStartMs = 1'700'000'000'000;
constexpr std::int64_t kWelcome = 1;
constexpr std::int64_t kTrainingLesson = 8;
constexpr std::int64_t kTrainingSpeedupLesson = 9;
constexpr std::int64_t kStorehouse = 11;
// Serves both as the lesson to start and as the completed lesson that marks the whole course as
// done.
constexpr std::int64_t kLast = 14;
constexpr std::int64_t kTrainingHourglass = 43694868;

/// What a lesson's start can change: the stores, the diamonds and the hourglasses.
struct Holdings {
    std::int64_t gold = 0;
    std::int64_t ore = 0;
    std::int64_t wood = 0;
    std::int64_t diamonds = 0;
    int hourglasses = 0;

    // Compares all fields, so a field added here is covered at once by every comparison of two
    // snapshots.
    bool operator==(const Holdings&) const = default;
};

Holdings holdingsOf(Realm& realm) {
    Holdings holdings{.gold = amountOf(realm, cm::GOLD),
                      .ore = amountOf(realm, cm::ORE),
                      .wood = amountOf(realm, cm::WOOD),
                      .diamonds = amountOf(realm, cm::DIAMOND)};
    // Hourglasses may lie in several entries, so the counts are added up over all of them; other
    // items add 0.
    for (const auto& item : realm.user().items()) {
        holdings.hourglasses += item.itemtypeid() == kTrainingHourglass ? item.count() : 0;
    }
    return holdings;
}

class LessonsTest : public testing::Test {
protected:
    // The account is opened before the login, so the client is given the new account's state and
    // not the sample's.
    LessonsTest() {
        server.with([](Realm& realm) { openAccount(realm); });
        game.logIn();
    }

    proto::TutorialStart_out start(std::int64_t lesson) {
        proto::TutorialStart_in request;
        request.set_tutorial_id(lesson);
        return game.ask<proto::TutorialStart_out>(std::move(request));
    }

    // A snapshot by value: later changes in the realm do not touch it, which lets before, given
    // and storehouse be compared afterwards.
    Holdings holdings() {
        Holdings now;
        server.with([&](Realm& realm) { now = holdingsOf(realm); });
        return now;
    }

    Sandbox server{{.clock = stoppedAt(kStartMs)}};
    Peer game{server};
};

// Runs in two halves: three hours with the lessons unfinished, where garrison and letters must not
// change, then up to three hours more with them marked as finished, where a raid must come.
TEST_F(LessonsTest, ANewAccountHasNoLettersOfBeforeItWasMadeAndNoRaidUntilItsLessonsEnd) {
    server.with([](Realm& realm) {
        const auto& letters = inbox(realm);
        // An empty inbox would let the loop below pass without checking a letter.
        EXPECT_FALSE(letters.empty());
        for (const go::Letter& letter : letters) {
            EXPECT_GE(letter.posttimems(), realm.user().createtimems()) << letter.message();
            EXPECT_NE(letter.lettertype(), go::BATTLE) << letter.message();
        }
    });
    // Counts soldiers over the garrison's columns. Compared before and after the wait, it would
    // show losses even from a raid that left no letter.
    const auto garrison = [&] {
        std::int64_t troops = 0;
        server.with([&](Realm& realm) {
            for (const auto& column : realm.city().defencearmy().columns()) {
                for (const auto& unit : column.unit()) {
                    troops += unit.count();
                }
            }
        });
        return troops;
    };
    const auto battles = [&] {
        int count = 0;
        server.with([&](Realm& realm) {
            for (const go::Letter& letter : inbox(realm)) {
                count += letter.lettertype() == go::BATTLE;
            }
        });
        return count;
    };
    // A slow learner, three hours in the lessons: the raiders, who come every half hour and more, wait.
    const std::int64_t before = garrison();
    // Three hours hold six half hours, so raids at their shortest interval would have had several
    // chances to show.
    for (int minute = 0; minute < 180; ++minute) {
        server.advance(std::chrono::minutes(1));
    }
    EXPECT_EQ(battles(), 0);
    EXPECT_EQ(garrison(), before);

    // Sets the mark directly, so no lesson's gifts or other effects mix with the wait for the
    // raid.
    server.with([](Realm& realm) { realm.user().set_completed_beginner_tutorial_id(kLast); });
    // Stops at the first battle letter; the 180 minutes are only the limit after which the
    // expectation fails.
    for (int minute = 0; minute < 180 && battles() == 0; ++minute) {
        server.advance(std::chrono::minutes(1));
    }
    EXPECT_GT(battles(), 0) << "the raids begin once the lessons are over";
}

// Opens an account twice, in a world with lessons and in one without. With them, the garrison's
// column at index 2 is empty and its knights are in the reserve; without them, the column is
// manned and the reserve holds none.
TEST(NewAccounts, OnlyAWorldWithLessonsLeavesTheDefenceLessonsColumnFree) {
    constexpr std::int64_t kKnight = 5007;
    for (const bool withLessons : {true, false}) {
        SCOPED_TRACE(withLessons ? "with lessons" : "past the lessons");
        // A new sandbox for each pass, since clearing the lessons and opening an account both
        // change the world for good.
        Sandbox server({.clock = stoppedAt(kStartMs)});
        server.with([&](Realm& realm) {
            if (!withLessons) {
                // Has to come before openAccount(), which places the knights according to the
                // lessons it finds.
                realm.world().data.clear_tutorials();
            }
            openAccount(realm);
            const auto& column = realm.city().defencearmy().columns(2);
            int knightsInReserve = 0;
            for (const auto& stack : realm.city().reserve()) {
                knightsInReserve += stack.unittypeid() == kKnight ? stack.count() : 0;
            }
            EXPECT_EQ(column.unit_size() > 0 && column.unit(0).count() > 0, !withLessons);
            EXPECT_EQ(knightsInReserve > 0, withLessons) << "the column's knights wait in the reserve";
        });
    }
}

// The first start of a lesson gives its goods; further starts succeed but change nothing, also
// after a later lesson has begun.
TEST_F(LessonsTest, ALessonThatStartsAgainGivesNothingTwice) {
    const Holdings before = holdings();
    ASSERT_EQ(start(kWelcome).code(), cm::OK);
    const Holdings given = holdings();
    EXPECT_EQ(given.diamonds, before.diamonds + 300);
    EXPECT_EQ(given.hourglasses, before.hourglasses + 6);
    EXPECT_GT(given.gold, before.gold);

    // A restart before the window's button, and one in a later lesson that sends the line back.
    const auto again = start(kWelcome);
    EXPECT_EQ(again.code(), cm::OK);
    // No city in the update: the client is told of no change, as there was none.
    EXPECT_EQ(again.update().cities_size(), 0);
    EXPECT_EQ(holdings(), given);

    ASSERT_EQ(start(kStorehouse).code(), cm::OK);
    const Holdings storehouse = holdings();
    EXPECT_EQ(storehouse.gold, given.gold + 300);
    // Repeats the later lesson and then the earlier one, so a memory of only the latest lesson
    // given would be caught.
    start(kStorehouse);
    start(kWelcome);
    EXPECT_EQ(holdings(), storehouse);

    // A new account is given the goods again.
    server.with([](Realm& realm) { openAccount(realm); });
    start(kWelcome);
    // Opening the account anew forgets which gifts were given but leaves the diamonds: 300 from
    // the first start stay and 300 more are added.
    EXPECT_EQ(holdings().diamonds, given.diamonds + 300);
}

// Follows the garrison order's end through the lessons: 45 minutes at first, run out after two
// hours, renewed when lesson 9 is completed, and left running at a login.
TEST_F(LessonsTest, ASlowLearnerComesToTheDefenceLessonOnAGarrisonOrderThatStillRuns) {
    const auto leftMs = [&] {
        std::int64_t left = 0;
        // Goes below zero once the order has ended: after two hours a 45-minute order stands at
        // minus 75 minutes.
        server.with([&](Realm& realm) { left = garrisonOrderEndMs(realm) - realm.nowMs(); });
        return left;
    };
    const auto complete = [&](std::int64_t lesson) {
        proto::TutorialComplete_in request;
        request.set_tutorial_id(lesson);
        EXPECT_EQ(game.askPastPushes<proto::TutorialComplete_out>(std::move(request)).code(), cm::OK);
    };
    EXPECT_EQ(leftMs(), 45 * 60'000) << "a new account's order";

    // Two hours over the first lessons: the order has run out before the training's speed-up ends.
    server.advance(std::chrono::hours(2));
    complete(kTrainingLesson);
    EXPECT_LT(leftMs(), 0) << "the lesson after the training is not the defence lesson";
    complete(kTrainingSpeedupLesson);
    EXPECT_EQ(leftMs(), 45 * 60'000) << "the defence lesson comes next";
    // Asserted before receive(), which would otherwise have nothing to read.
    ASSERT_TRUE(game.hasInput(1000)) << "the order is not pushed to the game";
    EXPECT_EQ(game.receive().operation.id, proto::Notification);

    // A running order is left alone, as at a login in the defence lesson.
    server.advance(std::chrono::minutes(10));
    // Reads off the pushes that the ten minutes brought, so the login below does not meet them in
    // place of its reply.
    while (game.hasInput(100)) {
        game.receive();
    }
    game.logIn();
    // 45 less the 10 minutes gone; a login that renewed the order would show 45 again.
    EXPECT_EQ(leftMs(), 35 * 60'000);
}

// Ties together the two sources of the prize: the 50 gold that the start pays, and the drop that
// the lesson names in the world's data.
TEST_F(LessonsTest, TheLastLessonPaysThePrizeThatItsWindowShows) {
    const Holdings before = holdings();
    ASSERT_EQ(start(kLast).code(), cm::OK);
    EXPECT_EQ(holdings().gold, before.gold + 50);
    server.with([](Realm& realm) {
        for (const auto& lesson : realm.world().data.tutorials()) {
            if (lesson.id() == kLast) {
                // The lesson's spec is the id of its drop. Lowest and highest value are both 50,
                // so the amount is fixed even though a drop describes a range.
                const go::Drop* drop = findById(realm.world().data.drop(), lesson.spec());
                ASSERT_TRUE(drop);
                ASSERT_EQ(drop->lines_size(), 1);
                EXPECT_EQ(drop->lines(0).dropspec(), static_cast<std::int64_t>(cm::GOLD));
                EXPECT_EQ(drop->lines(0).mindropvalue(), 50);
                EXPECT_EQ(drop->lines(0).maxdropvalue(), 50);
            }
        }
    });
}

}  // namespace
}  // namespace sandbox
