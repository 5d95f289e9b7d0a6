#pragma once

#include "screens/startup/load/GameLoadStep.h"

/// Removes cached avatars.
class ClearCache : public BlockingLoadStep {
    void run() override;
};

/// Stops the start of a player who must consent to the privacy policy and has not done so in this build.
class ValidateGdprStep : public BlockingLoadStep {
    void run() override;
};

/// Asks for the client data and the bank's offers, and waits for neither.
class LoadBankItems : public BlockingLoadStep {
public:
    std::string getDescription() const override;

private:
    void run() override;
};

/// Builds the city, hands it to the `LoadingView` and lets the tutorials start.
class LoadNextScene : public BlockingLoadStep {
public:
    std::string getDescription() const override;

private:
    void run() override;
};
