#pragma once

#include <cstdint>

#include "command.pb.h"

#include "logic/command/ModelPack.h"
#include "logic/command/cmdMatchResult.h"

namespace gameCommand {

/// How the amounts of one delta stand to those of another.
enum comparationState { DIFFERENT = 1, EQUAL = 2, GREATER = 3, LESS = 4 };

/// A change to the player's state, in the shape of the server's updates but with amounts to add: the diamonds of
/// `user` and the accounts of `cities` are differences. Building and process records mean what they always do.
class cmdDelta {
public:
    /// What `update` will do to the diamonds and resources of the confirmed copy.
    static cmdDelta createWithUpdate(const ModelPack& confirmed, const proto::Update& update);
    /// `actual` minus `predicted`, in diamonds and resources.
    static cmdDelta create(const cmdDelta& predicted, const cmdDelta& actual);

    static comparationState compare(const cmdDelta& a, const cmdDelta& b);
    static comparationState compareAccounts(const go::City& a, const go::City& b);
    static comparationState concantinateStates(comparationState a, comparationState b);

    /// Pairs the predicted buildings and processes with those of the reply. `out` gets the records that bring the
    /// predicted copy in line, once the ids of the result have been replaced in it.
    static cmdMatchResult matchAction(const cmdDelta& predicted, const proto::Update& reply, proto::Update& out);

    /// The diamonds go to the client's predicted user, and are announced.
    bool apply(const ModelPack& pack) const;
    /// The diamonds go to the pack's user, silently.
    bool discard(const ModelPack& pack) const;

    void setDiamonds(int64_t difference);
    void addAmount(int cityId, cm::Resource resource, int64_t difference);
    void add(cm::ActionType type, const go::Building& building);
    void add(cm::ActionType type, const pb::process::Process& process);
    void updateFakeId(const cmdMatchResult& match);

    int64_t amount(int cityId, cm::Resource resource) const;
    const proto::Update& records() const { return records_; }

private:
    void applyToCountry(const ModelPack& pack) const;

    proto::Update records_;
};

}  // namespace gameCommand
