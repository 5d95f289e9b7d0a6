/*
 * Checks the player's mail: the letters a new player finds, the battle report against the log of
 * its fight, private letters and their answers, the revenge book, and the clan's newsletter.
 * Requests go through the peer, while letters() reads the inbox from the realm, so a test sees
 * what was kept and not only what was replied. The tests depend on the sample's nine letters and
 * their order, with the battle report second. Answers come by the clock, which server.advance()
 * moves.
 */
#include <algorithm>
#include <cmath>
#include <map>

#include <gmock/gmock.h>
#include <httplib.h>

#include "fight.pb.h"
#include "game.pb.h"
#include "postoffice_command.pb.h"

#include "logic/model/battle/FightLog.h"
#include "sandbox/Peer.h"
#include "sandbox/features/Clan.h"
#include "sandbox/features/Fights.h"
#include "sandbox/features/Mail.h"
#include "sandbox/features/People.h"

namespace sandbox {
namespace {

using namespace std::chrono_literals;

constexpr std::int64_t kStartMs = 1'700'000'000'000;
constexpr std::int64_t kPlayerId = 7;
constexpr std::int64_t kBrannoch = 101;

/// The player's letters and revenge book, as the sandbox keeps them.
class MailTest : public testing::Test {
protected:
    MailTest() { game.logIn(); }

    // Copies the letters, as the list in the realm changes with each delivery or deletion. Every
    // call takes a new copy, so sizes from two calls can be compared.
    std::vector<go::Letter> letters() {
        std::vector<go::Letter> kept;
        server.with([&](Realm& realm) {
            for (const go::Letter& letter : inbox(realm)) {
                kept.push_back(letter);
            }
        });
        return kept;
    }

    // Sends a private letter with id 0 and a false sender on purpose. The caller looks at the
    // reply to see that the server fills in both itself.
    proto::POSend_out send(std::int64_t recipient, const std::string& text) {
        proto::POSend_in request;
        go::Letter& letter = *request.mutable_message();
        letter.set_id(0);
        // Whoever the letter claims to be from, it is the player's.
        letter.set_senderid(kBrannoch);
        letter.set_recipientid(recipient);
        letter.set_lettertype(go::PRIVATE);
        letter.set_message(text);
        return game.ask<proto::POSend_out>(std::move(request));
    }

    // With the id -1 this is a new place; the server gives it an id, which the reply's list
    // carries.
    go::RevengeBookRecord place(int id, int x, int y) {
        go::RevengeBookRecord record;
        record.set_id(id);
        record.set_x(x);
        record.set_y(y);
        record.set_text("camp");
        return record;
    }

    // Declared ahead of the peer, which connects to it and is destroyed first.
    Sandbox server{{.clock = stoppedAt(kStartMs)}};
    Peer game{server};
};

TEST_F(MailTest, ANewPlayerHasOneLetterOfEachKindThatCanBeRead) {
    const auto kept = letters();
    // One of each kind, and the steward's list of links besides.
    ASSERT_EQ(kept.size(), 9u);
    for (const go::Letter& letter : kept) {
        EXPECT_GT(letter.validuntil(), kStartMs) << letter.id();
        EXPECT_EQ(letter.recipientid(), kPlayerId);
        EXPECT_FALSE(letter.sender_().has_socialid()) << "how others sign in is theirs";
    }
    // The partial parse accepts a report that lacks required fields, where the plain one would
    // fail. It still fails on data that cannot be read.
    proto::FightEnd_ntfc_task report;
    ASSERT_TRUE(report.ParsePartialFromString(kept[1].data()));
    EXPECT_FALSE(report.dllog().empty());
    go::ExpEvenType expedition;
    const auto found = std::ranges::find(kept, go::EXPEDITION, &go::Letter::lettertype);
    // Has to stop the test here, since found is dereferenced in the next step.
    ASSERT_NE(found, kept.end());
    ASSERT_TRUE(expedition.ParsePartialFromString(found->data()));
    EXPECT_FALSE(expedition.baseresourcename().empty());
}

// The same raider appears in the letter, in the fight's log and on the map. The test fetches the
// log over HTTP as a client would and compares both descriptions with the map's city.
TEST_F(MailTest, TheFirstBattleReportShowsItsPlayersAsTheMapDoes) {
    proto::FightEnd_ntfc_task report;
    ASSERT_TRUE(report.ParsePartialFromString(letters()[1].data()));
    const std::string base = server.with([](Realm& realm) { return realm.config().fighturl(); });
    // The log's address is a full one, while the HTTP client takes the host and the path apart;
    // cutting off the length of baseUrl() leaves the path. This requires that the configured fight
    // address begins with baseUrl().
    const auto served =
        httplib::Client(server.baseUrl())
            .Get(fightLog::address(base, std::to_string(report.task().id())).substr(server.baseUrl().size()));
    // The result is empty if the request did not get through, so it is checked before the body is
    // read.
    ASSERT_TRUE(served);
    pb::fight::FightAnimationData log;
    ASSERT_TRUE(log.ParseFromString(served->body));

    const auto map = server.with([](Realm& realm) { return citiesInJar(realm, 0, 0); });
    const auto city = std::ranges::find(map, report.attackerid(), &cm::Location::userid);
    // The raider is looked up by the id in the report; without a city on the map, there would be
    // nothing to compare with or to take revenge on.
    ASSERT_NE(city, map.end()) << "the raider's city is on the map";
    EXPECT_FALSE(city->sud_().avatarurl().empty());
    for (const cm::ShortUserData& shown : {report.attacker(), log.settings().attackersud()}) {
        EXPECT_EQ(shown.id(), city->userid());
        EXPECT_EQ(shown.nickname(), city->nick());
        EXPECT_EQ(shown.avatarurl(), city->sud_().avatarurl()) << "one picture for one person";
    }
    EXPECT_EQ(log.settings().defendersud().id(), kPlayerId);
    // A raider of the player's own clan would make the report's revenge an attack on a mate.
    EXPECT_NE(report.attacker().guildid(), server.with([](Realm& realm) { return playerClanId(realm); }))
        << "its revenge is not on a clan mate";
}

// Recomputes the losses from the log alone. It takes the hit points each column starts with,
// subtracts the blows, turns what is left back into units and compares them with the letter's
// survivors. The player is the defender throughout, so his side is matched with the defender's
// columns.
TEST_F(MailTest, TheFirstBattleReportIsAFightOfSeveralRoundsWhoseLossesAreThoseOfItsLog) {
    proto::FightEnd_ntfc_task report;
    ASSERT_TRUE(report.ParsePartialFromString(letters()[1].data()));
    ASSERT_EQ(report.dllog(), "fight_" + std::to_string(report.task().id()));
    pb::fight::FightAnimationData log;
    server.with([&](Realm& realm) {
        // The log belongs to the realm, so it is copied while server.with() still runs; the null
        // check comes first because the copy dereferences it.
        const pb::fight::FightAnimationData* kept = foughtLog(realm, std::to_string(report.task().id()));
        ASSERT_NE(kept, nullptr) << "the report's fight was fought, not drawn";
        log = *kept;
    });
    // The line-up and the loot besides the rounds of blows, of which there are some, as in a live raid.
    EXPECT_GE(log.rounds_size() - 2, 3);
    // Both sides are yes-or-no values: the attacker is the log's winner exactly when the report
    // calls the player the loser.
    EXPECT_EQ(log.settings().winneruserid() == report.attackerid(), report.status() == cm::LOOSER);

    // What each side brought is what the log lines up, and what the letter says was lost is what the log's blows
    // left of it.
    const auto counts = [](const auto& units) {
        // Adds up stacks of the same type, so the comparison does not depend on how the units are
        // spread over columns.
        std::map<std::int64_t, std::int64_t> byType;
        for (const pb::unit::Unit& unit : units) {
            byType[unit.unittypeid()] += unit.count();
        }
        return byType;
    };
    const auto lined = [](const auto& columns) {
        std::map<std::int64_t, std::int64_t> byType;
        for (const pb::fight::FightColumn& column : columns) {
            for (const auto& line : column.lines()) {
                for (const pb::fight::FightPack& pack : line.packs()) {
                    // Cannons add 0, as they are no part of the letter's units, but the access
                    // still creates an entry for their type.
                    byType[pack.typeid_()] += pack.iscannon() ? 0 : pack.count();
                }
            }
        }
        // Removes those zero entries. Two maps are equal only if their keys are too, so a type
        // with 0 units would break the comparison with counts().
        std::erase_if(byType, [](const auto& entry) { return entry.second == 0; });
        return byType;
    };
    EXPECT_EQ(counts(report.mysidebefore()), lined(log.settings().defendercolumns()));
    EXPECT_EQ(counts(report.opositesidebefore()), lined(log.settings().attackercolumns()));
    std::map<std::string, double> hp;
    std::map<std::string, std::pair<std::int64_t, double>> packs;  // the type and the hit points of one unit
    // Columns of both sides go into one map, because a blow names its target only by column id and
    // either side may be hit.
    for (const auto* columns : {&log.settings().attackercolumns(), &log.settings().defendercolumns()}) {
        for (const pb::fight::FightColumn& column : *columns) {
            // Takes the first pack of the first line as the whole column, for its hit points and
            // its type.
            const pb::fight::FightPack& pack = column.lines(0).packs(0);
            hp[column.id()] = pack.hp();
            packs[column.id()] = {pack.typeid_(), pack.hp1()};
        }
    }
    for (const pb::fight::Round& round : log.rounds()) {
        for (const pb::fight::Hit& hit : round.hits()) {
            for (const pb::fight::HitPack& blow : hit.hitpacks()) {
                // Each blow's damage is rounded up on its own before it is subtracted, and a
                // column never falls below 0. With 100 points, blows of 30.2 and 80 leave 69 and
                // then 0. Adding up the damage first and rounding once could give another result.
                hp[blow.targetcolumnid()] = std::max(0.0, hp[blow.targetcolumnid()] - std::ceil(blow.damage()));
            }
        }
    }
    std::map<std::int64_t, std::int64_t> left;
    for (const auto& [column, points] : hp) {
        // Columns at 0 points are left out, so a type that was wiped out has no entry instead of a
        // zero.
        if (column.starts_with("DEFENDER") && points > 0) {
            // A wounded unit counts as alive: 69 points at 20 for each unit are 3.45, so 4 units.
            // Columns of the same type add up, as they do in counts().
            left[packs[column].first] += static_cast<std::int64_t>(std::ceil(points / packs[column].second));
        }
    }
    EXPECT_EQ(counts(report.mysideafter()), left);
}

// Covers both refusals, an unknown person and the player himself, then a letter that arrives and
// is answered exactly 20 seconds later.
TEST_F(MailTest, ALetterReachesAKnownPersonFromThePlayerWhoAnswersLater) {
    EXPECT_EQ(send(4242, "anyone?").code(), cm::NOTFIND);
    EXPECT_EQ(send(kPlayerId, "me").code(), cm::NOTFIND);
    const auto sent = send(kBrannoch, "hi");
    ASSERT_EQ(sent.code(), cm::OK);
    // send() named another sender; the reply must carry the player's id all the same.
    EXPECT_EQ(sent.message().senderid(), kPlayerId);
    EXPECT_EQ(sent.message().recipientid(), kBrannoch);

    // Counted after sending, so that only the answer can make a difference: 19 seconds are too
    // few, and one more brings it.
    const size_t before = letters().size();
    server.advance(19s);
    EXPECT_EQ(letters().size(), before);
    server.advance(1s);
    ASSERT_EQ(letters().size(), before + 1);
    EXPECT_EQ(letters().back().senderid(), kBrannoch);
    EXPECT_THAT(letters().back().message(), testing::StartsWith("Well met! Brannoch here."));
}

TEST_F(MailTest, NicknamesAreFoundWhateverTheirCase) {
    proto::NicToId_in ids;
    ids.add_nicks("bRANNOCH");
    EXPECT_THAT(game.ask<proto::NicToId_out>(std::move(ids)).ids(), testing::ElementsAre(kBrannoch));
}

// Letter 1 is deleted and letter 2 marked, so 9 letters become 8 and letter 2 moves to the front.
// Its validuntil turns to 0, where it held a time in the future before.
TEST_F(MailTest, DeletionsAndFavouritesLast) {
    proto::PODelete_in deletion;
    deletion.add_letterids(1);
    game.ask<proto::PODelete_out>(std::move(deletion));
    proto::POFavorite_in favourite;
    favourite.add_ids(2);
    favourite.set_flag(true);
    game.ask<proto::POFavorite_out>(std::move(favourite));
    const auto kept = letters();
    EXPECT_EQ(kept.size(), 8u);
    EXPECT_EQ(kept[0].id(), 2);
    EXPECT_EQ(kept[0].validuntil(), 0);
}

// Deletes all letters but 1 and 2, then asks for a new one. Numbering on from what is left would
// give 3, below ids that have been in use.
TEST_F(MailTest, ALetterAfterTheNewestWasDeletedHasAnIdOfItsOwn) {
    // The player deletes his newest letters; the next one is not known by the id of one of them.
    proto::PODelete_in deletion;
    std::int64_t newest = 0;
    for (const go::Letter& letter : letters()) {
        if (letter.id() > 2) {
            deletion.add_letterids(letter.id());
        }
        // Taken over all letters, including those about to be deleted, as their ids may not come
        // back either.
        newest = std::max(newest, letter.id());
    }
    game.ask<proto::PODelete_out>(std::move(deletion));
    ASSERT_EQ(letters().size(), 2u);
    const auto sent = send(kBrannoch, "hi");
    ASSERT_EQ(sent.code(), cm::OK);
    EXPECT_GT(sent.message().id(), newest);
}

// Walks the book to its limit. A place already listed and one with an x of 10000 are refused with
// codes of their own and take up no room.
TEST_F(MailTest, TheRevengeBookKeepsSixtyPlacesEachOnce) {
    const auto add = [&](const go::RevengeBookRecord& record) {
        proto::RevengeBookUpdate_in request;
        *request.mutable_record() = record;
        return game.ask<proto::RevengeBookUpdate_out>(std::move(request));
    };
    const auto first = add(place(-1, 999, 10));
    ASSERT_EQ(first.list_size(), 1);
    EXPECT_EQ(first.list(0).x(), 999);
    EXPECT_EQ(add(place(-1, 999, 10)).code(), cm::DUPLICATE);
    EXPECT_EQ(add(place(-1, 10000, 10)).code(), cm::INCORRECTDATA);
    // 59 places besides the first make 60; each has other coordinates, so none is refused as a
    // duplicate.
    for (int i = 1; i < 60; ++i) {
        ASSERT_EQ(add(place(-1, i, i)).code(), cm::OK);
    }
    EXPECT_EQ(add(place(-1, 500, 500)).code(), cm::FORBIDEN);
    EXPECT_EQ(game.ask<proto::RevengeBookList_out>(proto::RevengeBookList_in()).list_size(), 60);

    proto::RevengeBookDelete_in deletion;
    // Uses the id from the reply's list, since the record was sent with -1.
    deletion.set_id(first.list(0).id());
    EXPECT_EQ(game.ask<proto::RevengeBookDelete_out>(std::move(deletion)).list_size(), 59);
}

// Sends the same newsletter under each standing: without a clan, as a member, as a general and as
// the head's helper. Only the last may send it, and the letter is then in the player's own inbox
// without any wait.
TEST_F(MailTest, ANewsletterNeedsAClansHeadOrHisHelperAndReachesTheClan) {
    const auto newsletter = [&] {
        proto::POGuildSendNewsletter_in request;
        go::Letter& letter = *request.mutable_letter();
        letter.set_id(0);
        letter.set_senderid(kPlayerId);
        letter.set_recipientid(11);
        letter.set_lettertype(go::GUILD_NEWSLETTER);
        letter.set_message("To the pass!");
        return game.ask<proto::POGuildSendNewsletter_out>(std::move(request));
    };
    server.with([](Realm& realm) {
        // Takes the player out of every clan, so the first attempt finds him in none.
        for (pb::guild::Guild& clan : *clans(realm).mutable_guilds()) {
            auto& members = *clan.mutable_members_();
            members.erase(std::remove_if(members.begin(), members.end(),
                                         [&](const auto& member) { return member.id() == kPlayerId; }),
                          members.end());
        }
        return 0;
    });
    EXPECT_EQ(newsletter().code(), cm::GUILDNOTFIND);
    // Adds him at the end of the first clan's members; the role changes below rely on this when
    // they take the last member to be him.
    server.with([](Realm& realm) { clans(realm).mutable_guilds(0)->add_members_()->set_id(kPlayerId); });
    const size_t before = letters().size();
    for (const pb::guild::GuildRole role : {pb::guild::MEMBER, pb::guild::GENERAL}) {
        server.with(
            [=](Realm& realm) { clans(realm).mutable_guilds(0)->mutable_members_()->rbegin()->set_role(role); });
        EXPECT_EQ(newsletter().code(), cm::FORBIDEN) << role;
    }
    // The refused attempts must not have delivered anything, which the codes alone would not show.
    EXPECT_EQ(letters().size(), before);
    server.with([](Realm& realm) {
        clans(realm).mutable_guilds(0)->mutable_members_()->rbegin()->set_role(pb::guild::HEAD_HELPER);
    });
    EXPECT_EQ(newsletter().code(), cm::OK);
    EXPECT_EQ(letters().back().lettertype(), go::GUILD_NEWSLETTER);
    EXPECT_EQ(letters().back().message(), "To the pass!");
}

}  // namespace
}  // namespace sandbox
