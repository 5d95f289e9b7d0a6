/*
 * Checks two clan rules by direct calls, without a server: how a valor requirement is read from
 * text, and in which order clan members are listed. The first runs through a table of texts and
 * expected values; the second sorts nine members built from protobuf text and compares their ids.
 */
#include <algorithm>
#include <vector>

#include <gmock/gmock.h>

#include "logic/model/clan/ClanRules.h"
#include "support/LogicTest.h"
#include "support/Messages.h"

namespace {

TEST(ClanRules, AValorRequirementIsDigitsThatFitTheRequest) {
    const struct {
        const char* text;
        // Empty for a text that is refused, which keeps a refusal apart from the valid requirement
        // 0.
        std::optional<int> value;
    } cases[] = {
        {"0", 0},
        {"007", 7},
        {"2147483647", 2147483647},
        {"2147483648", std::nullopt},
        {"", std::nullopt},
        {"7a", std::nullopt},
        {"-1", std::nullopt},
        {" 7", std::nullopt},
        {"99999999999999999", std::nullopt},
    };
    // 2147483647 is the largest 32-bit int, and the next number up must be refused. The last case
    // would still fit 64 bits, so a wider parse has to check the range before it narrows.
    for (const auto& entry : cases) {
        EXPECT_EQ(clanRules::parseValorRequirement(entry.text), entry.value) << entry.text;
    }
}

class MemberOrder : public LogicTest {};

TEST_F(MemberOrder, RolesFirstThenTheActiveThenValor) {
    constexpr int64_t kNow = kStartTimeMs;
    constexpr int64_t kAway = kNow - 5760 * 60'000;
    std::vector<pb::guild::GuildMember> members{
        message<pb::guild::GuildMember>("id: 1 guildId: 1 role: MEMBER strength: 900 sud_ { id: 1 }"),
        message<pb::guild::GuildMember>("id: 2 guildId: 1 role: GENERAL strength: 1 sud_ { id: 2 }"),
        message<pb::guild::GuildMember>("id: 3 guildId: 1 role: MEMBER strength: 50 sud_ { id: 3 }"),
        message<pb::guild::GuildMember>("id: 4 guildId: 1 role: HEAD sud_ { id: 4 }"),
        message<pb::guild::GuildMember>("id: 5 guildId: 1 role: VETERAN sud_ { id: 5 }"),
        message<pb::guild::GuildMember>("id: 6 guildId: 1 strength: 20 sud_ { id: 6 }"),
        message<pb::guild::GuildMember>("id: 7 guildId: 1 role: MEMBER strength: 40 sud_ { id: 7 }"),
        message<pb::guild::GuildMember>("id: 8 guildId: 1 role: HEAD_HELPER sud_ { id: 8 }"),
        message<pb::guild::GuildMember>("id: 9 guildId: 1 role: NOTINGUILD sud_ { id: 9 }"),
    };
    for (pb::guild::GuildMember& member : members) {
        // The strongest member has been away exactly as long as makes him inactive.
        member.mutable_sud_()->set_lastlogintimems(member.id() == 1 ? kAway : kNow - 1);
    }
    std::ranges::stable_sort(members,
                             [&](const auto& a, const auto& b) { return clanRules::memberGoesFirst(a, b, kNow); });
    // Role decides first: 4 leads with no strength set. Member 1 has the most strength, 900, yet
    // his absence puts him behind 3 and 7 with their 50 and 40.
    std::vector<int64_t> order;
    for (const auto& member : members) {
        order.push_back(member.id());
    }
    // Veterans and members without a role come between the generals and the members.
    EXPECT_THAT(order, testing::ElementsAre(4, 8, 2, 6, 5, 3, 7, 1, 9));
    // A sort needs a strict order, in which nothing goes before itself; with a rule that answered
    // true here its result would be undefined.
    EXPECT_FALSE(clanRules::memberGoesFirst(members[0], members[0], kNow));
}

}  // namespace
