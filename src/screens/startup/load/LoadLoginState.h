#pragma once

#include "logic/net/GameServer.h"
#include "screens/startup/load/GameLoadStep.h"

/// Points both connections at the configuration's addresses, and waits until the login has filled the models.
class LoadLoginState : public GameLoadStep {
public:
    /// The details of this step's error.
    static std::string detailsOf(cm::ErrorCodes loginCode);

    ~LoadLoginState() override;

    void execute() override;
    std::string getDescription() const override;

private:
    void initGameServer();
    static void initChatServer();
    void changeServerState(GameServer::ServerState state);
};
