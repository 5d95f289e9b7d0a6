#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "logic/core/TimerAs3.h"

class BankModel;
class GeneralModel;

/// Brings the player's dead generals back to life on time, and hires new ones.
class GeneralController {
public:
    GeneralController(const std::shared_ptr<GeneralModel>& generals, const std::shared_ptr<BankModel>& bank);
    ~GeneralController();

    void startServerTimeHandling() { timer_.start(); }
    void stopServerTimeHandling() { timer_.stop(); }

    /// For money when the bank sells the general, otherwise for diamonds.
    void hireGeneral(int64_t generalId);
    void hireGeneralForDiamonds(int64_t generalId);
    void hireGeneralForPremium(int64_t generalId);

private:
    struct DeadGeneral {
        int64_t id;
        int64_t recoveryTimeMs;
    };

    void updateDeadGenerals();
    void checkGeneralsRecovery();

    std::shared_ptr<GeneralModel> generals_;
    std::shared_ptr<BankModel> bank_;
    /// As of the server's last list, so a general stays here after the recovery.
    std::vector<DeadGeneral> dead_;
    TimerAs3Adapter timer_{1.0f};
};
