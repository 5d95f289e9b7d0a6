/*
 * Drives the sandbox server's chat through real client links and checks what it answers, pushes
 * and keeps. Each test gets a fresh server whose clock starts at a fixed moment, so hours of talk
 * pass in a loop of advance calls. The tests see the result in two ways: they drain the messages
 * pushed to a logged-in link, or they read the kept chat record inside the server through a
 * callback on its realm. Tests of pushed talk log in first and advance the clock before they
 * drain. Several loops collect first and judge afterwards, with a check that something was
 * collected at all.
 */
#include <algorithm>
#include <ctime>
#include <map>
#include <set>

#include <gtest/gtest.h>
#include <httplib.h>

#include "fight.pb.h"
#include "guild_command.pb.h"

#include "logic/model/battle/FightLog.h"
#include "sandbox/Peer.h"
#include "sandbox/features/Clan.h"
#include "sandbox/features/Fights.h"
#include "sandbox/features/People.h"

namespace sandbox {
namespace {

using namespace std::chrono_literals;

// Milliseconds, like the post times that the tests subtract from one another; all hour and day
// arithmetic below is in this unit.
constexpr std::int64_t kStartMs = 1'700'000'000'000;
constexpr std::int64_t kPlayer = 7;

// What a clan message carries, as the talk test sorts it by the markers in its text; kPlain stands
// for a message with none of them.
enum StringUtilsTagKind { kPlain, kFight, kHelp, kItem };

/// The sandbox's chat as the player's client meets it: the player's own messages, and the world's people who talk.
class ChatTest : public testing::Test {
protected:
    cd::Login_out logIn(Peer& peer, std::int64_t userId = kPlayer) {
        cd::Login_in request;
        request.set_userid(userId);
        return peer.ask<cd::Login_out>(std::move(request));
    }

    // Sends one message and returns the server's reply. The recipient is a nickname, used for
    // private messages and left empty for channels; the server resolves it to an id in its answer.
    cd::NewMessage_out post(cd::RecipientType channel, const std::string& text, const std::string& recipient = {}) {
        cd::NewMessage_in request;
        request.set_reqnum(++reqNum_);
        cd::ChatMessage& message = *request.mutable_message();
        message.set_senderid(101);  // a lie that the server must not believe
        message.mutable_sender_()->set_nickname("Brannoch");
        message.set_message(text);
        message.set_recipienttype(channel);
        message.set_recipientid(recipient);
        return chat.ask<cd::NewMessage_out>(std::move(request));
    }

    /// The pushed messages, until none comes within the patience.
    std::vector<cd::ChatMessage> pushed() {
        // Each wait that finds input takes one notification and starts the next wait, so a burst
        // is drained whole. The parse is checked with EXPECT because ASSERT cannot be used in a
        // function that returns a value.
        std::vector<cd::ChatMessage> messages;
        while (chat.hasInput(200)) {
            cd::NewMessage_task task;
            EXPECT_TRUE(task.ParseFromString(chat.receive<cd::Notification_out>().data()));
            messages.push_back(task.message());
        }
        return messages;
    }

    // Changes the player's status inside the server, between requests. The callback's result is
    // what with hands back, so callbacks that only change or collect something return a 0 that
    // nobody reads.
    void setStatus(std::uint32_t status) {
        server.with([status](Realm& realm) {
            realm.user().set_status(status);
            return 0;
        });
    }

    // Must stay declared before chat: members are built in order and destroyed in reverse, so the
    // link is opened on a living server and closed before it goes.
    Sandbox server{{.clock = stoppedAt(kStartMs)}};
    Peer chat{server, Link::Chat};
    // Raised before use, so a test's first post carries 101, which the reply has to echo.
    int reqNum_ = 100;
};

TEST_F(ChatTest, TakesTheSenderFromTheLoginAndKeepsPrivateAndClanMessagesToTheirReaders) {
    Peer stranger(server, Link::Chat);
    EXPECT_EQ(logIn(stranger, 8).code(), cm::AUTHERROR);
    ASSERT_EQ(logIn(chat).code(), cm::OK);

    const cd::NewMessage_out hello = post(cd::ENG, "hello");
    ASSERT_EQ(hello.code(), cm::OK);
    EXPECT_EQ(hello.reqnum(), 101);
    EXPECT_GE(hello.message().id(), 1'000'000);
    EXPECT_EQ(hello.message().senderid(), kPlayer);
    EXPECT_EQ(hello.message().sender_().nickname(), "Wanderer");

    EXPECT_EQ(post(cd::PRIVATE, "hi", "Nobody").code(), cm::INCORRECTNICK);
    const cd::NewMessage_out hi = post(cd::PRIVATE, "hi", "Brannoch");
    ASSERT_EQ(hi.code(), cm::OK);
    EXPECT_EQ(hi.message().recipient_().id(), 101);
    const cd::NewMessage_out clan = post(cd::GUILD, "to the pass!");
    ASSERT_EQ(clan.code(), cm::OK);
    EXPECT_EQ(clan.message().sender_().guildid(), 11);

    server.advance(5s);
    const auto answers = pushed();
    // Other people may talk in the same five seconds, so the reply is picked out by its private
    // channel, not by its place in the list.
    const auto answer = std::find_if(answers.begin(), answers.end(), [](const cd::ChatMessage& message) {
        return message.recipienttype() == cd::PRIVATE;
    });
    ASSERT_NE(answer, answers.end());
    EXPECT_EQ(answer->senderid(), 101);
    EXPECT_EQ(answer->recipient_().id(), kPlayer);
    EXPECT_GT(answer->id(), clan.message().id());

    // A link that logs in afterwards receives the past messages with the login reply; all four
    // must be there, from the open channel, the private exchange and the clan.
    Peer later(server, Link::Chat);
    std::vector<std::int64_t> ids;
    const cd::Login_out history = logIn(later);
    for (const cd::ChatMessage& message : history.messages()) {
        ids.push_back(message.id());
    }
    // The braces need one common pointer type, hence &*answer, which turns the iterator into a
    // plain pointer like the others.
    for (const auto* message : {&hello.message(), &hi.message(), &clan.message(), &*answer}) {
        EXPECT_NE(std::find(ids.begin(), ids.end(), message->id()), ids.end()) << message->message();
    }
}

TEST_F(ChatTest, OnlyAModeratorSilencesAndASilencedPlayerIsBlocked) {
    logIn(chat);
    cd::SilentUser_in silence;
    // The player is both moderator and target, so the one link can show the silencing and its
    // effect.
    silence.set_id(kPlayer);
    silence.set_silenttimesec(900);
    // Sends a copy, since the same request goes out again once the status allows it.
    EXPECT_EQ(chat.ask<cd::SilentUser_out>(cd::SilentUser_in(silence)).code(), cm::FORBIDEN);
    EXPECT_EQ(post(cd::ENG, "still here").code(), cm::OK);

    setStatus(1);
    const auto silenced = chat.ask<cd::SilentUser_out>(std::move(silence));
    ASSERT_EQ(silenced.code(), cm::OK);
    ASSERT_EQ(silenced.silentuserlist_size(), 1);
    EXPECT_EQ(post(cd::ENG, "anyone?").code(), cm::BLOCKED);

    // Lifting a silence needs the status as much as imposing one, so the player loses it and gets
    // it back between the two tries.
    setStatus(0);
    cd::UnSilentUser_in unsilence;
    unsilence.set_userid(kPlayer);
    EXPECT_EQ(chat.ask<cd::UnSilentUser_out>(cd::UnSilentUser_in(unsilence)).code(), cm::FORBIDEN);
    setStatus(1);
    EXPECT_EQ(chat.ask<cd::UnSilentUser_out>(std::move(unsilence)).silentuserlist_size(), 0);
    EXPECT_EQ(post(cd::ENG, "back").code(), cm::OK);
}

TEST_F(ChatTest, SendsArmyHelpOnlyToClanMatesOncePerArmyAndAFewTimesADay) {
    Peer game(server);
    game.logIn();
    const auto help = [&](std::int64_t userId, int armyId) {
        proto::GuildSendArmyHelp_in request;
        request.set_touserid(userId);
        request.set_armyid(armyId);
        return game.ask<proto::GuildSendArmyHelp_out>(std::move(request)).code();
    };
    EXPECT_EQ(help(101, 1), cm::OK);  // Brannoch, of the player's clan
    // Refusals do not use up the day's allowance: three come before the second success, yet two
    // more sends still pass. The fourth valid pair, mate 103 with army 2, is new, so only the
    // count of three successes can refuse it.
    EXPECT_EQ(help(101, 1), cm::GUILD_ALREADY_SEND_BUFF);
    EXPECT_EQ(help(102, 1), cm::GUILD_NOT_SAME);
    EXPECT_EQ(help(kPlayer, 1), cm::GUILD_NOT_SAME);
    EXPECT_EQ(help(101, 2), cm::OK);
    EXPECT_EQ(help(103, 1), cm::OK);
    EXPECT_EQ(help(103, 2), cm::GUILD_SEND_BUFF_OVER);
}

TEST_F(ChatTest, PeopleTalkOnTheirLanguagesChannelsAndClanMatesPostLinks) {
    logIn(chat);
    std::set<int> channels;
    std::set<StringUtilsTagKind> kinds;
    // Each says a line every few minutes.
    for (int minute = 0; minute < 30; ++minute) {
        server.advance(60s);
        for (const cd::ChatMessage& message : pushed()) {
            // The player posts nothing in this test, so every message must come from someone else.
            EXPECT_NE(message.senderid(), kPlayer);
            EXPECT_GE(message.id(), 1'000'000);
            channels.insert(message.recipienttype());
            if (message.recipienttype() == cd::GUILD) {
                EXPECT_EQ(message.sender_().guildid(), 11);
                // The first marker found decides, so a message with several counts as the earliest
                // in this chain.
                kinds.insert(message.message().find("[fight=") != std::string::npos               ? kFight
                             : message.message().find("GUILD_ASK_ARMY_HELP") != std::string::npos ? kHelp
                             : message.message().find("[OT=") != std::string::npos                ? kItem
                                                                                                  : kPlain);
            }
        }
    }
    EXPECT_TRUE(channels.contains(cd::ENG));
    EXPECT_TRUE(channels.contains(cd::RUS));
    EXPECT_TRUE(channels.contains(cd::OTHER));
    EXPECT_TRUE(channels.contains(cd::GUILD));
    EXPECT_FALSE(channels.contains(cd::PRIVATE));
    // Without this check the next one would also pass if no clan mate had spoken.
    EXPECT_FALSE(kinds.empty());
    EXPECT_FALSE(kinds.contains(kPlain));
}

TEST_F(ChatTest, ANewWorldsChannelHearsItsFirstLinesWithinAMinute) {
    logIn(chat);
    std::vector<cd::ChatMessage> heard;
    // Twelve steps of five seconds make up the minute.
    for (int second = 0; second < 60; second += 5) {
        server.advance(5s);
        for (cd::ChatMessage& message : pushed()) {
            heard.push_back(std::move(message));
        }
    }
    EXPECT_TRUE(std::any_of(heard.begin(), heard.end(),
                            [](const cd::ChatMessage& message) { return message.recipienttype() == cd::ENG; }));
}

TEST_F(ChatTest, LinesSuitTheHourAndNoneIsSaidAgainOnALanguagesChannelWithinADay) {
    // A day of talk, as the chat keeps it for the player.
    std::map<std::int64_t, cd::ChatMessage> heard;
    // 720 steps of two minutes are 24 hours. Successive reads of the record overlap; emplace
    // ignores an id already held, and the map's order by id is the order in which the lines are
    // judged below.
    for (int step = 0; step < 24 * 30; ++step) {
        server.advance(120s);
        server.with([&](Realm& realm) {
            for (const cd::ChatMessage& message : realm.record<cd::Login_out>("chat").messages()) {
                heard.emplace(message.id(), message);
            }
            return 0;
        });
    }
    // Each range is half-open, in hours that may run past midnight: {21, 28} means from 21:00
    // until just before 4:00.
    const std::map<std::string, std::pair<int, int>> hours{{"Good morning, everyone!", {5, 12}},
                                                           {"Back from work, what did I miss?", {17, 24}},
                                                           {"Good night, all. Keep the shields up!", {21, 28}}};
    std::map<std::pair<int, std::string>, std::int64_t> lastSaid;
    std::set<std::string> timely;
    std::set<std::int64_t> speakers;
    for (const auto& [id, message] : heard) {
        speakers.insert(message.senderid());
        // A line that shows another fight or item in the same words says the same.
        const std::string words = message.message().substr(0, message.message().find(" ["));
        // The channel is part of the key, so the same words may be heard on two channels on the
        // same day.
        const auto key = std::pair{static_cast<int>(message.recipienttype()), words};
        if (const auto earlier = lastSaid.find(key); earlier != lastSaid.end()) {
            // Nobody says "Good morning, everyone!" an hour after someone else did.
            const std::int64_t fresh = message.recipienttype() == cd::GUILD ? 3'600'000 : 24 * 3'600'000;
            EXPECT_GE(message.posttimems() - earlier->second, fresh) << message.message();
        }
        // Keeps the latest time, so each repeat is measured against the one just before it.
        lastSaid[key] = message.posttimems();
        if (const auto range = hours.find(message.message()); range != hours.end()) {
            const std::time_t seconds = message.posttimems() / 1000;
            std::tm local{};
            localtime_r(&seconds, &local);
            // Lifts hours before the start into the next day: at 2:00 a good night counts as 26,
            // within 21 to 28, while a good morning at 3:00 counts as 27 and fails.
            const int hour = local.tm_hour < range->second.first ? local.tm_hour + 24 : local.tm_hour;
            EXPECT_TRUE(hour >= range->second.first && hour < range->second.second)
                << message.message() << " at " << local.tm_hour;
            timely.insert(message.message());
        }
    }
    EXPECT_GT(heard.size(), 100u);
    // All three timed lines must have been heard, or the range check would have passed without
    // testing them.
    EXPECT_EQ(timely.size(), hours.size()) << "each is said in its time";
    EXPECT_FALSE(speakers.contains(117)) << "Ulfric, whom the clan lists as away, says nothing either";
}

TEST_F(ChatTest, AChannelThatHasSaidItsLinesSpeaksAgainAsTheyTurnADayOld) {
    constexpr std::int64_t kDayMs = 24 * 3'600'000;
    // Everyone speaks English, and the player is in no clan: once its lines are said, the world falls silent.
    server.with([](Realm& realm) {
        for (cm::Location& person : *people(realm).mutable_locations()) {
            person.mutable_sud_()->set_isocode("en");
        }
        for (pb::guild::Guild& clan : *clans(realm).mutable_guilds()) {
            auto& members = *clan.mutable_members_();
            members.erase(std::remove_if(members.begin(), members.end(),
                                         [](const pb::guild::GuildMember& member) { return member.id() == kPlayer; }),
                          members.end());
        }
        return 0;
    });
    // A day and a half of talk: when each line was said.
    std::map<std::string, std::set<std::int64_t>> said;
    // 216 steps of ten minutes are 36 hours.
    for (int step = 0; step < 36 * 6; ++step) {
        server.advance(600s);
        server.with([&](Realm& realm) {
            for (const cd::ChatMessage& message : realm.record<cd::Login_out>("chat").messages()) {
                if (message.recipienttype() == cd::ENG) {
                    said[message.message()].insert(message.posttimems());
                }
            }
            return 0;
        });
    }
    int early = 0;
    for (const auto& [text, times] : said) {
        // Only lines first said in the opening six hours are judged; they turn a day old by hour
        // 30, which leaves time for the repeat within the 36.
        if (*times.begin() < kStartMs + kDayMs / 4) {
            ++early;
            // Every line was said within the first hours, so the channel has long been silent when the first of them
            // turns a day old: each is said again within the step of the clock that it becomes fresh in.
            ASSERT_GE(times.size(), 2u) << text << " is not said again";
            const std::int64_t again = *std::next(times.begin()) - *times.begin();
            EXPECT_GE(again, kDayMs) << text;
            // The clock moves 600'000 ms at a time, so a repeat may come up to one step after the
            // line turns a day old.
            EXPECT_LE(again, kDayMs + 600'000) << text;
        }
    }
    EXPECT_GT(early, 10);
}

TEST_F(ChatTest, TheFightsThatTheMatesOfEveryClanLinkLastSomeRoundsAsThePlayersOwnDo) {
    for (const std::int64_t clan : {11, 12, 13, 14}) {
        server.with([&](Realm& realm) {
            // The player leaves the former clan first, as one server serves all four rounds of
            // this loop.
            leaveClans(realm);
            clanRecord(realm, clan)->add_members_()->set_id(kPlayer);
            return 0;
        });
        std::map<std::string, int> blowRounds;
        // 90 steps of two minutes give each clan three hours to link a fight.
        for (int step = 0; step < 3 * 30; ++step) {
            server.advance(120s);
            server.with([&](Realm& realm) {
                for (const cd::ChatMessage& message : realm.record<cd::Login_out>("chat").messages()) {
                    const std::string& text = message.message();
                    if (const std::size_t link = text.find("[fight="); link != std::string::npos) {
                        // The id lies between "[fight=", seven characters long, and the next
                        // comma. In "x[fight=ab,1]" the link is at 1 and the comma at 10, so two
                        // characters are taken from position 8: "ab".
                        const std::string ftId = text.substr(link + 7, text.find(',', link) - link - 7);
                        // A link for which no log is found is passed over here.
                        if (const auto* log = foughtLog(realm, ftId)) {
                            // Besides the line-up and the loot.
                            blowRounds[ftId] = log->rounds_size() - 2;
                        }
                    }
                }
                return 0;
            });
        }
        EXPECT_FALSE(blowRounds.empty()) << "clan " << clan;
        for (const auto& [ftId, rounds] : blowRounds) {
            EXPECT_GE(rounds, 3) << "clan " << clan << ", fight " << ftId;
        }
    }
}

TEST_F(ChatTest, AClanMatesFightLinkOpensTheRecordOfThatFight) {
    logIn(chat);
    std::vector<cd::ChatMessage> links;
    // Stops as soon as two links are in, or after two hours of the server's clock.
    for (int minute = 0; minute < 120 && links.size() < 2; ++minute) {
        server.advance(60s);
        for (const cd::ChatMessage& message : pushed()) {
            if (message.recipienttype() == cd::GUILD && message.message().find("[fight=") != std::string::npos) {
                links.push_back(message);
            }
        }
    }
    ASSERT_EQ(links.size(), 2u);
    EXPECT_NE(links[0].message(), links[1].message());
    const std::string base = server.with([](Realm& realm) { return realm.config().fighturl(); });
    httplib::Client http(server.baseUrl());
    for (const cd::ChatMessage& link : links) {
        const std::string& text = link.message();
        const std::size_t from = text.find("[fight=") + 7;
        const std::string ftId = text.substr(from, text.find(',', from) - from);
        ASSERT_TRUE(fightLog::isValidId(ftId)) << text;
        // The address starts with the server's base, which the client already holds; cutting it
        // off leaves the path that Get expects.
        const auto reply = http.Get(fightLog::address(base, ftId).substr(server.baseUrl().size()));
        // The result is empty when the request itself failed, so this must hold before the status
        // is read.
        ASSERT_TRUE(reply);
        ASSERT_EQ(reply->status, 200) << text;
        pb::fight::FightAnimationData log;
        ASSERT_TRUE(log.ParseFromString(reply->body));
        // Rounds of blows besides the line-up and the loot, as the player's own fights have.
        EXPECT_GE(log.rounds_size() - 2, 3) << text;
        EXPECT_EQ(log.settings().attackersud().id(), link.senderid()) << "the fight is the sender's own";
        // The opponent must come from outside the sender's clan.
        EXPECT_NE(log.settings().defendersud().guildid(), link.sender_().guildid());
    }
}

}  // namespace
}  // namespace sandbox
