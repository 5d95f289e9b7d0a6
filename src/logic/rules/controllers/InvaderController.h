#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "logic/core/TimerAs3.h"

class ModelsFacade;

namespace go {
class TowerType;
}

/// Advances the invaders in view once a second, and finds an invader's camp type and pictures.
class InvaderController {
public:
    explicit InvaderController(const std::shared_ptr<ModelsFacade>& models);
    InvaderController(const InvaderController&) = delete;
    InvaderController& operator=(const InvaderController&) = delete;
    ~InvaderController();

    void createUpdateJarInvadersTimer();
    void removeUpdateJarInvadersTimer();
    void updateJarInvaders();
    void clearCachedInvaderArmy(int64_t invaderId);

    /// Null when there is none.
    const go::TowerType* getTowerType(int64_t invaderTypeId) const;
    const go::TowerType* getTowerTypeById(int64_t invaderId) const;
    std::string getBaseResourceNameInvader(int64_t invaderTypeId, int level) const;
    std::string getClaimedResourceNameInvader(int64_t invaderTypeId) const;

private:
    std::shared_ptr<ModelsFacade> models_;
    engine::Ref<TimerAs3> timer_;
};
