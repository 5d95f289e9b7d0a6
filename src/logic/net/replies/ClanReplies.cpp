#include "army_command.pb.h"
#include "city_command.pb.h"
#include "guild_command.pb.h"
#include "morwick_command.pb.h"

#include "logic/net/replies/ReplySteps.h"

using namespace replies;

void addClanReplies(ReplyHandlers& handlers) {
    handlers.onReply(
        proto::GUpdate, +[](const proto::GUpdate_out& reply, const Envelope& envelope) {
            if (accepted(reply)) {
                apply(reply, envelope);
            }
        });
    handlers.onReply(proto::GRequestPlace, apply<proto::GRequestPlace_out>);
    handlers.onReply(proto::GRequestRemove, apply<proto::GRequestRemove_out>);
    handlers.onReply(proto::GHBuyBot, apply<proto::GHBuyBot_out>);
    handlers.onReply(proto::GArmySpeedUp, apply<proto::GArmySpeedUp_out>);
    handlers.on(proto::GuildGetArmyHelp, apply<proto::GuildGetArmyHelp_out>);
    handlers.on(proto::GuildSendArmyHelp, apply<proto::GuildSendArmyHelp_out>);
    handlers.onReply(proto::SendDragonBlood, apply<proto::SendDragonBlood_out>);
    handlers.on(proto::MorRob, apply<proto::MorRob_out>);
    handlers.on(proto::MorBuy, apply<proto::MorBuy_out>);
    handlers.on(proto::MorBuyFood, apply<proto::MorBuyFood_out>);
    handlers.onReply(proto::MorComradeRefresh, apply<proto::MorComradeRefresh_out>);
}
