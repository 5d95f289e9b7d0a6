#pragma once

#include <cstdint>

#include "logic/core/ListenerSet.h"

namespace mclient {

/// Hears of changes to the player's account.
class UserChangeProtocol {
public:
    virtual void onDiamodChange(int64_t diamonds) = 0;
    virtual void onAttackNotificationChange() = 0;

protected:
    ~UserChangeProtocol() = default;
};

/// Passes account changes on to delegates that it does not own.
class UserChangeInformer final : public UserChangeProtocol {
public:
    void addDelegate(UserChangeProtocol* delegate) { delegates_.add(delegate); }
    void removeDelegate(UserChangeProtocol* delegate) { delegates_.remove(delegate); }

    void onDiamodChange(int64_t diamonds) override { delegates_.notify(&UserChangeProtocol::onDiamodChange, diamonds); }
    void onAttackNotificationChange() override { delegates_.notify(&UserChangeProtocol::onAttackNotificationChange); }

private:
    ListenerSet<UserChangeProtocol> delegates_;
};

}  // namespace mclient
