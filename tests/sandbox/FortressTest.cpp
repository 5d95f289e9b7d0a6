#include <gmock/gmock.h>

#include "army_command.pb.h"
#include "morwick_command.pb.h"

#include "sandbox/Peer.h"

namespace sandbox {
namespace {

using namespace std::chrono_literals;

constexpr std::int64_t kStartMs = 1'700'000'000'000;  // three minutes into the event's cycle
constexpr std::int64_t kPikeman = 4993;
constexpr std::int64_t kCrossbowman = 5008;
constexpr std::int64_t kGate = 9511;
constexpr int kMatesX = 37;
constexpr int kMatesY = 4;
constexpr int kStrongholdX = 18;
constexpr int kStrongholdY = 11;

class FortressTest : public testing::Test {
protected:
    FortressTest() { game.logIn(); }

    /// The reply, past the pushes that came before it.
    template <class Out, class In>
    Out ask(In&& request) {
        game.send(std::forward<In>(request));
        for (int frames = 0; frames < 20; ++frames) {
            const Frame frame = game.receive();
            if (frame.operation.id != proto::Notification) {
                Out reply;
                EXPECT_TRUE(reply.ParseFromString(frame.payload));
                return reply;
            }
        }
        ADD_FAILURE() << "no reply";
        return {};
    }

    static proto::MorBuy_in buy(int x, int y) {
        proto::MorBuy_in request;
        request.set_x(x);
        request.set_y(y);
        return request;
    }

    pb::morwick::MorwickInfo mates() {
        const auto mine = ask<proto::MorGetMyList_out>(proto::MorGetMyList_in());
        for (const pb::morwick::MorwickInfo& info : mine.info()) {
            if (info.location().id() == kMatesX + kMatesY * 65536) {
                return info;
            }
        }
        ADD_FAILURE() << "the clan holds no fortress at (37, 4)";
        return {};
    }

    int myScore() {
        int score = 0;
        const pb::morwick::MorwickInfo info = mates();
        for (const pb::morwick::FightRoomResult& fought : info.myclanresults().results()) {
            score += fought.userid() == 7 ? fought.score() : 0;
        }
        return score;
    }

    Sandbox server{{.clock = stoppedAt(kStartMs)}};
    Peer game{server};
};

TEST_F(FortressTest, AMemberEntersTheMatesFortressButOnlyTheHeadsHelperOpensAnother) {
    const pb::morwick::MorwickInfo before = mates();
    EXPECT_FALSE(before.has_provision());
    EXPECT_GT(before.myclanresults().score(), 0);
    EXPECT_EQ(ask<proto::MorBuy_out>(buy(kStrongholdX, kStrongholdY)).code(), cm::GUILD_NOT_HEAD_HELPER);
    const auto bought = ask<proto::MorBuy_out>(buy(kMatesX, kMatesY));
    ASSERT_EQ(bought.code(), cm::OK);
    ASSERT_EQ(bought.update().mors_size(), 1);
    EXPECT_EQ(bought.update().mors(0).item().provision(), 3);
    EXPECT_EQ(ask<proto::MorBuy_out>(buy(kMatesX, kMatesY)).code(), cm::MORWICK_CANT_BUY);
}

TEST_F(FortressTest, ARoomWonInTheFightEarnsTheAwardOnceInThePeace) {
    ASSERT_EQ(ask<proto::MorBuy_out>(buy(kMatesX, kMatesY)).code(), cm::OK);
    proto::MorGetRoomArmy_in guards;
    guards.set_x(kMatesX);
    guards.set_y(kMatesY);
    guards.set_roomid(kGate);
    EXPECT_GT(ask<proto::MorGetRoomArmy_out>(std::move(guards)).army().columns_size(), 0);

    proto::ArmyEdit_in request;
    request.set_cityid(0);
    request.set_intervalinhours(1);
    request.set_diamonds(0);
    pb::army::Army& army = *request.mutable_army();
    army.set_id(-1);
    army.set_cityid(0);
    for (const auto& [typeId, count] : {std::pair{kCrossbowman, 10}, std::pair{kPikeman, 20}}) {
        pb::unit::Unit& unit = *army.add_columns()->add_unit();
        unit.set_unittypeid(typeId);
        unit.set_count(count);
        unit.set_level(1);
        unit.set_columnid(-1);
    }
    army.add_columns();
    army.add_columns();
    for (int id = 0; id < 4; ++id) {
        army.mutable_columns(id)->set_id(id);
    }
    pb::army::TargetData& target = *army.mutable_targetdata();
    target.set_wx(kMatesX);
    target.set_wy(kMatesY);
    target.set_targettype(cm::TT_MORWICK);
    target.set_roomid(kGate);
    const auto sent = ask<proto::ArmyEdit_out>(std::move(request));
    ASSERT_EQ(sent.code(), cm::OK);
    EXPECT_EQ(myScore(), 0);

    server.advance(10min);
    EXPECT_EQ(myScore(), 10);
    EXPECT_EQ(mates().provision(), 2);
    // No award while fighting goes on.
    EXPECT_EQ(ask<proto::MorRob_out>(proto::MorRob_in()).code(), cm::MORWICK_CANT_ROB);

    server.advance(35min);
    const auto robbed = ask<proto::MorRob_out>(proto::MorRob_in());
    ASSERT_EQ(robbed.code(), cm::OK);
    EXPECT_TRUE(robbed.info().win());
    EXPECT_FALSE(robbed.robdata().empty());
    EXPECT_EQ(ask<proto::MorRob_out>(proto::MorRob_in()).code(), cm::MORWICK_NOT_WINNER);
}

}  // namespace
}  // namespace sandbox
