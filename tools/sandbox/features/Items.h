#pragma once

#include <cstdint>
#include <set>

#include "sandbox/Realm.h"

namespace sandbox {

/// The player's items, changed on a copy, so that a refusal halfway changes nothing: what is spent or gained is saved
/// and reported only by `commit`.
class Spending {
public:
    explicit Spending(Realm& realm);

    /// Refuses an item that is not held, has run out or has too few pieces.
    go::Item& spend(int itemId, int count = 1);
    /// Takes `count` pieces of the type from its stacks in turn; refuses with `refusal`, taking none, when fewer are
    /// held.
    void spendOfType(std::int64_t typeId, std::int64_t count, cm::ErrorCodes refusal);
    /// Adds to a stack of that type, or makes a new item.
    void gain(std::int64_t typeId, int count);
    /// Saves the items and reports each change; a stack left with nothing goes.
    void commit(proto::Update& update);

private:
    Realm& realm_;
    google::protobuf::RepeatedPtrField<go::Item> items_;
    std::set<int> changed_;
    std::set<int> added_;
};

/// Spends one piece of a held item whose type runs that command, and reports it; refuses any other.
void spendItem(Realm& realm, int itemId, go::ItemCommandIds command, proto::Update& update);
/// Adds pieces to a stack of the type, or makes new items, and reports them.
void gainItem(Realm& realm, std::int64_t itemTypeId, int count, proto::Update& update);

}  // namespace sandbox
