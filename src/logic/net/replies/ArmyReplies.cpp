#include "army_command.pb.h"
#include "general_command.pb.h"

#include "logic/net/replies/ReplySteps.h"

using namespace replies;

void addArmyReplies(ReplyHandlers& handlers) {
    handlers.onReply(proto::ArmyBack, apply<proto::ArmyBack_out>);
    handlers.onReply(proto::ArmyEdit, apply<proto::ArmyEdit_out>);
    handlers.onReply(proto::ArmySpeedUp, apply<proto::ArmySpeedUp_out>);
    handlers.onReply(proto::ArmyBackSpeedUp, apply<proto::ArmyBackSpeedUp_out>);
    handlers.onReply(proto::ArmyRelease, apply<proto::ArmyRelease_out>);
    handlers.onReply(proto::GetCaveArmy, apply<proto::GetCaveArmy_out>);
    handlers.onReply(proto::ArmyGetDropItem, apply<proto::ArmyGetDropItem_out>);
    handlers.onReply(proto::HireGeneral, apply<proto::HireGeneral_out>);
}
