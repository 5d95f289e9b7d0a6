/*
 * Drives the clan features of a sandbox server through one client: founding, joining, roles, help
 * requests, gifts, levels and disbanding. Tests prepare a state by editing the realm directly,
 * send requests through the fixture's ask, and compare the answers with the realm or with a later
 * reply. Time stands still until a test advances it, so timed events such as a promotion or a new
 * day happen at chosen points. The fixture also records the pushes that arrive ahead of an answer,
 * and some tests clear that record before the step they watch.
 */
#include <algorithm>
#include <vector>

#include <gmock/gmock.h>

#include "game.pb.h"
#include "guild_command.pb.h"

#include "sandbox/Economy.h"
#include "sandbox/Peer.h"
#include "sandbox/features/Clan.h"
#include "sandbox/features/People.h"

namespace sandbox {
namespace {

using namespace std::chrono_literals;

constexpr std::int64_t kStartMs = 1'700'000'000'000;
constexpr std::int64_t kPlayerId = 7;
// The player starts in this clan. The others serve as targets: kDawn and kNord turn his request to
// join down, for different reasons, and kVell is the one he disbands.
constexpr std::int64_t kWolves = 11;
constexpr std::int64_t kDawn = 12;
constexpr std::int64_t kNord = 13;
constexpr std::int64_t kVell = 14;
constexpr std::int64_t kHagen = 112;
constexpr std::int64_t kBrannoch = 101;

/// The clan world as a client meets it: it founds, joins and runs clans, and the sandbox checks rights and prices.
class ClanTest : public testing::Test {
protected:
    ClanTest() { game.logIn(); }

    /// The answer to a request; the pushes that come before it are counted.
    template <class Out>
    Out ask(Message&& request) {
        // Read from the message type before the request is moved away. The answer is recognised by
        // this same id, so request and reply share one operation.
        const int id = operationOf(*request.GetDescriptor()).id;
        game.send(std::move(request));
        for (;;) {
            const Frame frame = game.receive();
            // Tested before the empty payload below, because a reply whose fields all have default
            // values serializes to no bytes and is still a valid answer.
            if (frame.operation.id == id) {
                Out reply;
                EXPECT_TRUE(reply.ParseFromString(frame.payload));
                return reply;
            }
            // An empty frame of another operation is taken to mean that nothing more is coming. It
            // fails the test and ends the loop, which would otherwise have no way out.
            if (frame.payload.empty()) {
                ADD_FAILURE() << "no answer";
                return {};
            }
            // Counts whatever precedes the answer, while the list below takes just those frames
            // that parse as a notification.
            ++pushes;
            if (proto::Notification_out push; push.ParseFromString(frame.payload)) {
                pushed.push_back(push.message());
            }
        }
    }

    proto::GMyGuild_out myClan() { return ask<proto::GMyGuild_out>(proto::GMyGuild_in()); }

    /// The player's row in his clan.
    static pb::guild::GuildMember ownRow(const proto::GMyGuild_out& reply) {
        for (const pb::guild::GuildMember& member : reply.guild().members_()) {
            if (member.id() == kPlayerId) {
                return member;
            }
        }
        // A default row, with id 0 and zero counters, stands for a player who is in no clan.
        return {};
    }

    // Reads the realm directly, without a request, so no pushes are collected here. The clan must
    // exist, since its record is dereferenced.
    pb::guild::GuildRole roleOf(std::int64_t clanId, std::int64_t userId) {
        return server.with([&](Realm& realm) { return roleIn(*clanRecord(realm, clanId), userId); });
    }

    void leave() {
        server.with([](Realm& realm) {
            leaveClans(realm);
            return 0;
        });
    }

    // Overwrites the count of an existing gold account; it does not create one.
    void setGold(std::int64_t gold) {
        server.with([=](Realm& realm) {
            for (cm::Account& account : *realm.city().mutable_accounts()) {
                if (account.resource() == cm::GOLD) {
                    account.set_count(gold);
                }
            }
            return 0;
        });
    }

    // The default signs are a set that the server accepts: five of them, in ascending order. Tests
    // vary one thing at a time, such as dropping the last sign or swapping the first two.
    proto::GUpdate_out found(const std::string& title, std::vector<std::int64_t> signs = {17, 28, 38, 48, 52}) {
        proto::GUpdate_in request;
        // Minus one, here and for the icon, since neither has an id yet; the answer carries the id
        // that the clan was given.
        request.set_id(-1);
        request.set_title(title);
        request.set_decsription("Ours");
        request.set_cityid(0);
        request.set_edge(7);
        request.mutable_icon()->set_id(-1);
        request.mutable_icon()->set_colorid(1);
        for (const std::int64_t sign : signs) {
            request.mutable_icon()->add_zs(sign);
        }
        return ask<proto::GUpdate_out>(std::move(request));
    }

    // Sent in the player's name, so the outcome depends on his own role at that moment as well as
    // on the member's.
    proto::GMemberUpdate_out giveRole(std::int64_t userId, pb::guild::GuildRole role) {
        proto::GMemberUpdate_in request;
        request.set_memberid(userId);
        request.set_newrole(role);
        return ask<proto::GMemberUpdate_out>(std::move(request));
    }

    Sandbox server{{.clock = stoppedAt(kStartMs)}};
    Peer game{server};
    int pushes = 0;
    // Grows over the whole test until it is cleared. Pushes enter it while ask waits for an
    // answer, so a test has to make some request before it looks here.
    std::vector<int> pushed;
};

TEST_F(ClanTest, FoundingChecksTheNameTheSignsAndTheGold) {
    // The player still has his clan, so he is refused before he leaves it, whatever the name and
    // signs.
    EXPECT_EQ(found("Hearth Guard").code(), cm::GUILD_ALREADYIN);
    leave();
    setGold(5000);
    EXPECT_EQ(found("iron wolves").code(), cm::SAME_GUILD);
    EXPECT_EQ(found("Hearth Guard", {17, 28, 38, 48}).code(), cm::INCORRECTDATA);
    EXPECT_EQ(found("Hearth Guard", {28, 17, 38, 48, 52}).code(), cm::INCORRECTDATA);
    // Eighteen letters are too many, while the twelve characters of "Hearth Guard" pass below with
    // the same gold.
    EXPECT_EQ(found(std::string(18, 'a')).code(), cm::INCORRECTDATA);
    // A sign that costs gold adds to the price.
    const auto priced = found("Hearth Guard", {12, 28, 38, 48, 52});
    ASSERT_EQ(priced.code(), cm::OK);
    EXPECT_EQ(priced.guild().realtitle(), "Hearth Guard");
    EXPECT_EQ(priced.guild().strengthedge(), 7);
    EXPECT_EQ(priced.guild().headuserid(), kPlayerId);
    server.with([](Realm& realm) {
        for (const cm::Account& account : realm.city().accounts()) {
            if (account.resource() == cm::GOLD) {
                // Leaves 3500: the basic 1000 and 500 more for the sign 12 that replaces 17. The
                // refused attempts before it must have cost nothing, or the sum would be lower.
                EXPECT_EQ(account.count(), 5000 - 1000 - 500);
            }
        }
        return 0;
    });
    const auto mine = myClan();
    EXPECT_EQ(mine.guild().id(), priced.guild().id());
    EXPECT_EQ(mine.guild().members_(0).role(), pb::guild::HEAD);
    EXPECT_EQ(mine.guild().opentime(), 0);
}

TEST_F(ClanTest, AJoinRequestIsTakenInAndTheHeadTrustsThePlayerInTime) {
    leave();
    setGold(5000);
    // Three requests that fail, each with its own code: a full clan, one that the player may not
    // enter, and an id that no clan has. None of them may leave a proposal behind, as the count of
    // one below confirms.
    proto::GRequestPlace_in full;
    full.set_gid(kNord);
    EXPECT_EQ(ask<proto::GRequestPlace_out>(std::move(full)).code(), cm::MAX_GUILD_MEMBERS);
    proto::GRequestPlace_in tooWeak;
    tooWeak.set_gid(kDawn);
    EXPECT_EQ(ask<proto::GRequestPlace_out>(std::move(tooWeak)).code(), cm::FORBIDEN);
    proto::GRequestPlace_in gone;
    gone.set_gid(99);
    EXPECT_EQ(ask<proto::GRequestPlace_out>(std::move(gone)).code(), cm::NOTFIND);

    proto::GRequestPlace_in request;
    request.set_gid(kWolves);
    ASSERT_EQ(ask<proto::GRequestPlace_out>(std::move(request)).code(), cm::OK);
    const auto waiting = myClan();
    // While he waits, his own clan is empty with id 0, and the clan he asked appears in the list
    // beside his proposal.
    EXPECT_EQ(waiting.guild().id(), 0);
    ASSERT_EQ(waiting.guilds_size(), 1);
    EXPECT_EQ(waiting.guilds(0).id(), kWolves);
    ASSERT_EQ(waiting.proposals_size(), 1);
    EXPECT_EQ(waiting.proposals(0).id(), kPlayerId);

    // Times add up from the request: a member at 21 seconds, a general by 81 and the head's helper
    // by 201.
    server.advance(21s);
    // This request also collects the pushes that the next line counts, as they are read just ahead
    // of an answer.
    EXPECT_EQ(myClan().guild().id(), kWolves);
    EXPECT_GE(pushes, 1);
    EXPECT_EQ(roleOf(kWolves, kPlayerId), pb::guild::MEMBER);
    server.advance(60s);
    EXPECT_EQ(roleOf(kWolves, kPlayerId), pb::guild::GENERAL);
    server.advance(120s);
    EXPECT_EQ(roleOf(kWolves, kPlayerId), pb::guild::HEAD_HELPER);
    // Someone without a clan asks to join the player's by now.
    const auto requests = myClan().proposals();
    ASSERT_FALSE(requests.empty());
    EXPECT_EQ(requests.Get(0).sud_().nickname(), "Nettle");
}

TEST_F(ClanTest, WhenAFightChangesThePlayersValorTheClanIsToldToReadItAgain) {
    const std::int64_t valor = server.with([](Realm& realm) { return realm.user().strength(); });
    EXPECT_EQ(ownRow(myClan()).strength(), valor);
    server.advance(1s);
    // Takes in whatever was pushed up to now, so that after the clear the list can hold just what
    // the change of valor brings about.
    myClan();
    pushed.clear();

    server.with([](Realm& realm) {
        realm.user().set_strength(realm.user().strength() - 12);
        return 0;
    });
    server.advance(1s);
    // The reply has to be fetched before the pushes are examined, because fetching it is what
    // fills the list.
    const auto reply = myClan();
    EXPECT_EQ(ownRow(reply).strength(), valor - 12);
    EXPECT_THAT(pushed, testing::Contains(static_cast<int>(proto::GUpdate))) << "so that the clan window shows it";
}

TEST_F(ClanTest, EachAskForHelpUsesOneOfTheDaysRequestsThatTheClanLevelAllows) {
    const auto askedSoFar = [&] { return ownRow(myClan()).buffsasked(); };
    // The limit is looked up in the server's own level table, so the test follows the data. A
    // level without a record gives 0 and stops at the assertion below.
    const int limit = server.with([](Realm& realm) {
        const int level = clanRecord(realm, playerClanId(realm))->guildlevel();
        for (const pb::guild::GuildLevel& record : realm.world().data.guildlevels()) {
            if (record.level() == level) {
                return record.buffslimit();
            }
        }
        return 0;
    });
    ASSERT_GT(limit, 0);
    const auto askHelp = [&] {
        proto::GuildGetArmyHelp_in request;
        request.set_armyid(1);
        return ask<proto::GuildGetArmyHelp_out>(std::move(request)).code();
    };
    // A request stands, as the player's profile shows, until one of the armies that he had then comes home.
    const auto armyComesHome = [&] {
        server.with([](Realm& realm) {
            // Removing the armies makes the old one come home, and the second that passes lets the
            // sandbox notice it. A new army is added only afterwards, so that the next request has
            // one to stand on.
            realm.city().clear_attackarmies();
            return 0;
        });
        server.advance(1s);
        server.with([](Realm& realm) {
            pb::army::Army& army = *realm.city().add_attackarmies();
            army.set_id(5);
            army.set_cityid(realm.city().id());
            return 0;
        });
    };
    const auto standing = [&] { return ownRow(myClan()).sud_().needhelp(); };
    // Starts the count from a known state: no request standing and one army out.
    armyComesHome();
    EXPECT_EQ(askedSoFar(), 0);
    for (int asked = 1; asked <= limit; ++asked) {
        pushed.clear();
        ASSERT_EQ(askHelp(), cm::OK);
        EXPECT_EQ(askedSoFar(), asked);
        EXPECT_THAT(pushed, testing::Contains(static_cast<int>(proto::GUpdate))) << "so that the clan window shows it";
        EXPECT_TRUE(standing());
        // The second ask is refused because the first still stands, and the unchanged count shows
        // that a refusal uses up nothing.
        EXPECT_EQ(askHelp(), cm::GUILD_ALREADY_SEND_BUFF) << "the request stands";
        EXPECT_EQ(askedSoFar(), asked);
        armyComesHome();
        EXPECT_FALSE(standing());
    }
    // The last army has come home, so no request stands and the refusal can only come from the
    // day's limit.
    EXPECT_EQ(askHelp(), cm::GUILD_ASK_BUFF_OVER);
    EXPECT_EQ(askedSoFar(), limit);

    // More than a full day, so the day changes whatever the hour was. The count then restarts,
    // reading 1 after the new request and not limit plus one.
    server.advance(25h);
    EXPECT_EQ(askHelp(), cm::OK) << "a new day";
    EXPECT_EQ(askedSoFar(), 1);
}

TEST_F(ClanTest, AGiftToAClanMateIsRememberedForTheDayAndNotGivenTwice) {
    constexpr std::int64_t kLysandra = 110;
    const auto give = [&](std::int64_t userId) {
        proto::GSendGift_in request;
        request.set_userid(userId);
        return ask<proto::GSendGift_out>(std::move(request));
    };
    const auto given = give(kLysandra);
    ASSERT_EQ(given.code(), cm::OK);
    // The gift's own answer already lists the receiver, and no one else.
    EXPECT_THAT(given.update().country().guildgiftdata().users(), testing::ElementsAre(kLysandra))
        << "the client hides the gift of whoever has had one";
    EXPECT_EQ(give(kLysandra).code(), cm::GUILD_ALREADY_SENT_GIFT);
    // The player himself is not a valid receiver, and this has a different code from a gift given
    // twice.
    EXPECT_EQ(give(kPlayerId).code(), cm::GUILD_NOT_SAME);

    server.advance(25h);
    EXPECT_EQ(give(kLysandra).code(), cm::OK) << "a new day";
}

// Stands apart from the fixture because it needs several logins to one server, where the fixture
// logs in once.
TEST(ClanGifts, EveryLoginTellsWhenTheDaysClanGiftsComeAgain) {
    // The clan window counts down to it once the day's gifts are given, and the gift's answer does not carry it.
    Sandbox server({.clock = stoppedAt(kStartMs)});
    // Opens a new peer on each call and drops it on return, while the server and its realm live on
    // between the calls.
    const auto atLogin = [&] {
        Peer game(server);
        return game.askPastPushes<proto::Login_out>(proto::Login_in()).country().guildgiftdata();
    };
    const auto first = atLogin();
    EXPECT_GT(first.refreshat(), kStartMs) << "a day that has begun";
    EXPECT_THAT(first.users(), testing::IsEmpty());

    {
        Peer game(server);
        game.askPastPushes<proto::Login_out>(proto::Login_in());
        proto::GSendGift_in request;
        request.set_userid(kHagen);
        ASSERT_EQ(game.askPastPushes<proto::GSendGift_out>(std::move(request)).code(), cm::OK);
    }
    server.advance(1h);
    const auto later = atLogin();
    // An hour later the time of renewal must not have moved; a timer restarted by the gift or by
    // the login would show up here.
    EXPECT_EQ(later.refreshat(), first.refreshat()) << "the same day";
    EXPECT_THAT(later.users(), testing::ElementsAre(kHagen));

    // Now 25 hours after the first login, so the renewal has passed: the list is empty and the
    // next time lies later.
    server.advance(24h);
    const auto next = atLogin();
    EXPECT_GT(next.refreshat(), first.refreshat());
    EXPECT_THAT(next.users(), testing::IsEmpty()) << "a new day";
}

TEST_F(ClanTest, RolesNeedTheRightAndAClanOfMoreThanTenMembers) {
    // The player's starting role does not let him hand out roles.
    EXPECT_EQ(giveRole(kHagen, pb::guild::GENERAL).code(), cm::FORBIDEN);
    server.with([](Realm& realm) {
        for (pb::guild::GuildMember& member : *clanRecord(realm, kWolves)->mutable_members_()) {
            // Sets all rows in one pass, which leaves exactly one head, the player, and nobody
            // else with rights.
            member.set_role(member.id() == kPlayerId ? pb::guild::HEAD : pb::guild::MEMBER);
        }
        return 0;
    });
    ASSERT_EQ(giveRole(kHagen, pb::guild::GENERAL).code(), cm::OK);
    EXPECT_EQ(roleOf(kWolves, kHagen), pb::guild::GENERAL);
    // Giving away the headship moves it: the receiver becomes head and the giver steps down to
    // helper in the same request.
    ASSERT_EQ(giveRole(kHagen, pb::guild::HEAD).code(), cm::OK);
    EXPECT_EQ(roleOf(kWolves, kHagen), pb::guild::HEAD);
    EXPECT_EQ(roleOf(kWolves, kPlayerId), pb::guild::HEAD_HELPER);
    // A helper may not touch the head, nor send him away.
    EXPECT_EQ(giveRole(kHagen, pb::guild::GENERAL).code(), cm::FORBIDEN);
    proto::GMemberDelete_in removal;
    removal.set_id(kHagen);
    EXPECT_EQ(ask<proto::GMemberDelete_out>(std::move(removal)).code(), cm::FORBIDEN);

    server.with([](Realm& realm) {
        auto& members = *clanRecord(realm, kWolves)->mutable_members_();
        // Drops a single row, the last but one. The same kind of request passed before, so one
        // member fewer takes the clan below the required size.
        members.DeleteSubrange(members.size() - 2, 1);
        return 0;
    });
    EXPECT_EQ(giveRole(kBrannoch, pb::guild::GENERAL).code(), cm::GUILD_LOW_ACTIVE_MEMBERS_COUNT);
}

TEST_F(ClanTest, ALevelCostsItsPurpleCrystalsAndAsksItsScore) {
    server.with([](Realm& realm) {
        for (pb::guild::GuildMember& member : *clanRecord(realm, kWolves)->mutable_members_()) {
            if (member.id() == kPlayerId) {
                member.set_role(pb::guild::HEAD_HELPER);
            }
        }
        return 0;
    });
    ASSERT_EQ(roleOf(kWolves, kPlayerId), pb::guild::HEAD_HELPER);
    proto::GuildUpgradeLevel_in cheap;
    // The client names the price it expects to pay. An offer of 1 is rejected as wrong data and
    // not charged.
    cheap.mutable_price()->set_resource(cm::purple_cryst);
    cheap.mutable_price()->set_count(1);
    EXPECT_EQ(ask<proto::GuildUpgradeLevel_out>(std::move(cheap)).code(), cm::INCORRECTDATA);

    proto::GuildUpgradeLevel_in request;
    request.mutable_price()->set_resource(cm::purple_cryst);
    request.mutable_price()->set_count(20);
    // Sends a copy, since the request is used again below with the price of the next level.
    const auto reply = ask<proto::GuildUpgradeLevel_out>(proto::GuildUpgradeLevel_in(request));
    ASSERT_EQ(reply.code(), cm::OK);
    ASSERT_EQ(reply.update().items_size(), 1);
    // The record tells what is left in the stack after 20 crystals are taken. That the new level
    // checked next is also 4 is a coincidence.
    EXPECT_EQ(reply.update().items(0).item().count(), 4);
    EXPECT_EQ(myClan().guild().guildlevel(), 4);
    // The next level asks a season score that the clan lacks.
    request.mutable_price()->set_count(35);
    // The stack just reported holds 4 crystals against a price of 35, yet the answer names the
    // score, so the score is judged before the means to pay.
    EXPECT_EQ(ask<proto::GuildUpgradeLevel_out>(std::move(request)).code(), cm::GUILD_LOW_SCORE_FOR_UPGRADE);
}

TEST_F(ClanTest, ALevelTakesItsCrystalsFromEveryStackAndLeavesNoEmptyOne) {
    constexpr std::int64_t kPurpleCrystals = 20;
    // The crystals in stacks of `counts`, and the player one who may raise the clan's level.
    const auto holdInStacks = [&](std::vector<int> counts) {
        server.with([&](Realm& realm) {
            for (pb::guild::GuildMember& member : *clanRecord(realm, kWolves)->mutable_members_()) {
                if (member.id() == kPlayerId) {
                    member.set_role(pb::guild::HEAD_HELPER);
                }
            }
            auto& items = *realm.user().mutable_items();
            // Clears out the crystals that the player already has, so that the stacks added below
            // are the whole supply. remove_if moves the other items to the front, and erase then
            // cuts off the rest.
            items.erase(std::remove_if(items.begin(), items.end(),
                                       [](const go::Item& item) { return item.itemtypeid() == kPurpleCrystals; }),
                        items.end());
            for (const int count : counts) {
                go::Item& stack = *items.Add();
                // Each stack gets an id of its own, as stacks of the same type can be told apart
                // by nothing else but their count.
                stack.set_id(nextId(realm));
                stack.set_itemtypeid(kPurpleCrystals);
                stack.set_count(count);
            }
            return 0;
        });
    };
    // Lists the counts in the order in which the items are stored. A stack left behind with
    // nothing in it would appear as a 0, so an empty list proves that the stacks themselves are
    // gone.
    const auto crystalsHeld = [&] {
        return server.with([](Realm& realm) {
            std::vector<int> counts;
            for (const go::Item& item : realm.user().items()) {
                if (item.itemtypeid() == kPurpleCrystals) {
                    counts.push_back(item.count());
                }
            }
            return counts;
        });
    };
    proto::GuildUpgradeLevel_in request;
    request.mutable_price()->set_resource(cm::purple_cryst);
    request.mutable_price()->set_count(20);

    // Adds up to 19, one short of the price, so the first stack must not be taken before the total
    // is known to suffice.
    holdInStacks({15, 4});
    EXPECT_EQ(ask<proto::GuildUpgradeLevel_out>(proto::GuildUpgradeLevel_in(request)).code(), cm::LOW_MONEY);
    EXPECT_THAT(crystalsHeld(), testing::ElementsAre(15, 4)) << "a refused level takes nothing";

    // Adds up to exactly 20. No single stack covers the price, so both are used up and the answer
    // needs one removal record for each.
    holdInStacks({15, 5});
    const auto reply = ask<proto::GuildUpgradeLevel_out>(proto::GuildUpgradeLevel_in(request));
    ASSERT_EQ(reply.code(), cm::OK);
    ASSERT_EQ(reply.update().items_size(), 2);
    for (const go::UpdateItem& record : reply.update().items()) {
        EXPECT_EQ(record.type(), cm::REMOVE);
        EXPECT_EQ(record.item().count(), 0);
    }
    EXPECT_THAT(crystalsHeld(), testing::IsEmpty()) << "a stack that is used up leaves the save";
}

TEST_F(ClanTest, OnlyTheHeadDisbandsAndNotAnOpenedClanWithMembers) {
    // The player is in his first clan here, but not as its head.
    EXPECT_EQ(ask<proto::GDelete_out>(proto::GDelete_in()).code(), cm::FORBIDEN);
    server.with([](Realm& realm) {
        // He leaves his old clan first, so that he is not in two at once. Then he takes over the
        // first row of the other clan: only the id changes, and the row keeps the role that lets
        // him disband.
        leaveClans(realm);
        pb::guild::GuildMember& member = *clanRecord(realm, kVell)->mutable_members_(0);
        member.set_id(kPlayerId);
        return 0;
    });
    // The merchants have not opened yet.
    ASSERT_EQ(ask<proto::GDelete_out>(proto::GDelete_in()).code(), cm::OK);
    // With the clan disbanded he belongs to none, which the reply shows as id 0.
    EXPECT_EQ(myClan().guild().id(), 0);
}

}  // namespace
}  // namespace sandbox
