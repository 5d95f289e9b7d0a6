#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "engine/base/Ref.h"
#include "logic/command/ModelPack.h"
#include "logic/net/Router.h"

namespace gameCommand {

class cmdDelta;
struct cmdMatchResult;

/// One action of the player that the game server must perform: `X::create(...)->execute(predicted)`.
///
/// A command reports nothing to its caller. The reply goes to its listener, then to the models, then to the router's
/// listeners.
class ServerCommand : public engine::Object {
public:
    ServerCommand();
    ~ServerCommand() override;

    /// With `predicted`, a command that can foresee its result shows it at once and waits its turn in the router.
    void execute(bool predicted = false);

    Router::RouterListener* getListener() const { return listener_; }
    /// The listener is held until the reply, which it sees before the models change.
    void setListener(Router::RouterListener* listener) { listener_ = listener; }

    bool isDropped() const { return dropped_; }
    /// -1 until the request has been queued.
    int64_t getRequestNumber() const { return requestNumber_; }
    /// The predicted result, and what would take it back. Null unless `initFake` has made them.
    const cmdDelta* getApplyDelta() const { return applyDelta_.get(); }
    const cmdDelta* getDiscardDelta() const { return discardDelta_.get(); }

    /// Builds the request. Without one the command is dropped.
    virtual std::optional<GameServer::rttiMsg> executeInit() = 0;
    /// A command that still holds a temporary id is not ready, and is dropped rather than sent.
    virtual bool checkReady() const { return true; }
    /// Builds the prediction from that copy of the model. False sends the command as an ordinary request.
    virtual bool initFake(const ModelPack&) { return false; }
    virtual bool apply(const ModelPack& pack);
    virtual bool discard(const ModelPack& pack);
    /// Takes the server's ids in place of temporary ones.
    virtual void updateFakeId(const cmdMatchResult& match);

protected:
    /// Sets the fake flag and starts both deltas afresh.
    void resetPrediction(bool fake);

    bool fake_ = false;
    std::unique_ptr<cmdDelta> applyDelta_;
    std::unique_ptr<cmdDelta> discardDelta_;

private:
    void executeFake();
    void executeNormal(const GameServer::rttiMsg& envelope);
    void drop(bool dropped);

    engine::Ref<Router::RouterListener> listener_;
    bool dropped_ = false;
    int64_t requestNumber_ = GameServer::rttiMsg::kNoRequest;
};

}  // namespace gameCommand
