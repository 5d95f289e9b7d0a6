/*
 * Answers the game-state port from the client's singletons, looked up anew at each call, so that
 * no getter holds a stale object. The only state is the list of tickers: `every` wraps a plain
 * function in a listener and registers it with the process center, which then calls it with the
 * server time.
 */
#include <memory>
#include <vector>

#include "logic/model/Client.h"
#include "logic/model/Country.h"
#include "logic/model/ProcessCenter.h"
#include "logic/model/game/ExternalService.h"
#include "logic/model/game/Game.h"
#include "logic/ports/GameState.h"
#include "logic/rules/StaticData.h"

namespace {

/// Calls a function on the server's clock.
class Ticker final : public ProcessCenter::ServerTimeListener {
public:
    explicit Ticker(std::function<void(int64_t)> tick) : tick_(std::move(tick)) {}

    void onServerTime(int64_t serverTimeMs) override { tick_(serverTimeMs); }

private:
    std::function<void(int64_t)> tick_;
};

class ClientGameState final : public GameState {
public:
    int64_t userId() const override { return Client::sharedInstance()->getUser().id(); }

    int64_t serverTime() const override { return ProcessCenter::now(); }

    void every(int64_t periodMs, std::function<void(int64_t)> tick) override {
        // The process center knows a listener by its address, so each ticker gets its own heap
        // object, which stays put when the vector grows.
        Ticker& ticker = *tickers_.emplace_back(std::make_unique<Ticker>(std::move(tick)));
        Client::sharedInstance()->getProcessCenter()->addListner(&ticker, ProcessCenter::PERIODIC, periodMs);
    }

    const std::map<int64_t, go::AchievementCounter>& achievementCounters() const override {
        return Client::sharedInstance()->getCountry()->getAchievementCounters();
    }

    const std::map<int64_t, go::AchievementType>& achievementTypes() const override {
        return StaticData::current().getAchievementMap();
    }

    std::string avatarBaseUrl() const override { return Client::sharedInstance()->getConfig().avatarurl(); }

    std::shared_ptr<FileDelivery> fileDelivery() const override {
        return Game::getExternalService()->getFileDelivery();
    }

private:
    // Owns the tickers. Nothing takes one out, so a function passed to `every` stays registered
    // for as long as this object lives.
    std::vector<std::unique_ptr<Ticker>> tickers_;
};

const PortServer<ClientGameState> served;

}  // namespace
