#pragma once

#include <cstdint>
#include <functional>

#include "common.pb.h"

#include "engine/base/Ref.h"
#include "logic/net/Router.h"

/// Hears the server refuse the items or diamonds that a speed-up window sent for one work, for a screen that has shown
/// that work ended before the server's end of it came. It hears nothing once it is gone.
class SpeedupRefusal : public Router::RouterListener {
public:
    /// `subject` and `spec` are the speed-up's object type and id, as the request carries them.
    static engine::Ref<SpeedupRefusal> listen(cm::ObjectType subject, int64_t spec, std::function<void()> refused);

private:
    void onItemsUse(const GameServer::rttiMsg& envelope);

    cm::ObjectType subject_ = cm::OT_UNIT;
    int64_t spec_ = 0;
    std::function<void()> refused_;
};
