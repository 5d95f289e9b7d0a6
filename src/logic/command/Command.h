#pragma once

#include <utility>

#include "game.pb.h"

#include "logic/command/ServerCommand.h"

namespace gameCommand {

/// A command that keeps its arguments in the request message itself. `Self::create` fills an `In` and calls `make`.
template <class Self, proto::MessageIds Id, class Request>
class Command : public ServerCommand {
public:
    /// The request of an earlier command of this kind, asked once more under a request number of its own.
    static Self* repeat(Request asked) { return make(std::move(asked)); }

    std::optional<GameServer::rttiMsg> executeInit() override {
        auto envelope = GameServer::rttiMsg::of(Id, request_);
        envelope.predicted = fake_;
        return envelope;
    }

protected:
    using In = Request;

    static Self* make(In request = {}, Router::RouterListener* listener = nullptr) {
        Self* command = engine::create<Self>();
        command->request_ = std::move(request);
        command->setListener(listener);
        return command;
    }

    In request_;
};

/// A command without arguments.
template <proto::MessageIds Id, class Request>
struct BareCommand : Command<BareCommand<Id, Request>, Id, Request> {
    static BareCommand* create() { return BareCommand::make(); }
};

/// An optional argument that is not given.
inline constexpr int kNone = -1;

}  // namespace gameCommand
