/*
 * Defines the requests that speed up, release, recall, send out or change an army, or take an item
 * it dropped. They differ in when they read the army. ArmyCommand keeps the object and reads its
 * ids on execution, while ArmyBack and ArmyEdit copy what they need on creation, so later changes
 * to the army do not reach them.
 */
#pragma once

#include <algorithm>
#include <cstdint>

#include "army_command.pb.h"

#include "logic/command/Command.h"
#include "logic/model/army/Army.h"

namespace gameCommand {

/// A command that holds an army, and names it as it is at the time of execution.
template <proto::MessageIds Id, class Request>
class ArmyCommand : public Command<ArmyCommand<Id, Request>, Id, Request> {
public:
    // The request stays empty here; executeInit() fills it in. A null army is accepted and shows
    // its effect there.
    static ArmyCommand* create(mclient::Army* army) {
        ArmyCommand* command = ArmyCommand::make();
        command->army_ = army;
        return command;
    }

    std::optional<GameServer::rttiMsg> executeInit() override {
        // Without an army there is nothing to name, so no envelope is made.
        if (!army_) {
            return std::nullopt;
        }
        // Both ids must be in the request before the base class builds the envelope from it.
        this->request_.set_armyid(army_->getID());
        this->request_.set_cityid(army_->getCityId());
        return Command<ArmyCommand, Id, Request>::executeInit();
    }

private:
    engine::Ref<mclient::Army> army_;
};

using ArmySpeedUp = ArmyCommand<proto::ArmySpeedUp, proto::ArmySpeedUp_in>;
using ArmyBackSpeedUp = ArmyCommand<proto::ArmyBackSpeedUp, proto::ArmyBackSpeedUp_in>;
using ArmyRelease = ArmyCommand<proto::ArmyRelease, proto::ArmyRelease_in>;

struct ArmyBack : Command<ArmyBack, proto::ArmyBack, proto::ArmyBack_in> {
    static ArmyBack* create(const mclient::Army& army) {
        In in;
        in.set_armyid(army.getID());
        in.set_cityid(army.getCityId());
        return make(in);
    }
};

/// Sends an army out, or changes one. `existingArmyId` may be `kNone`.
struct ArmyEdit : Command<ArmyEdit, proto::ArmyEdit, proto::ArmyEdit_in> {
    static ArmyEdit* create(int cityId, const mclient::Army& army, int intervalInHours, bool continuousPayment,
                            int diamonds, int64_t existingArmyId) {
        In in;
        in.set_cityid(cityId);
        *in.mutable_army() = army.createProto();
        in.set_intervalinhours(intervalInHours);
        // The diamond count is always present, with a negative one sent as 0. The two fields below
        // appear only when they apply.
        in.set_diamonds(std::max(diamonds, 0));
        if (continuousPayment) {
            in.set_contpay(true);
        }
        if (existingArmyId != kNone) {
            in.set_extid(existingArmyId);
        }
        return make(in);
    }
};

struct ArmyGetDropItem : Command<ArmyGetDropItem, proto::ArmyGetDropItem, proto::ArmyGetDropItem_in> {
    static ArmyGetDropItem* create(int index, int armyId, int cityId) {
        In in;
        in.set_index(index);
        in.set_armyid(armyId);
        in.set_cityid(cityId);
        return make(in);
    }
};

}  // namespace gameCommand
