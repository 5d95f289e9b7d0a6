/*
 * Holds the load steps that work on local state or send a request without waiting for the answer:
 * clearing avatars, checking consent, asking for the bank and building the city. All run inside
 * `BlockingLoadStep::execute`, so a `GameLoadError` such as the missing consent is reported there.
 * `LoadNextScene` relies on the models and layouts being ready for the city screen.
 */
#include "screens/startup/load/LocalSteps.h"

#include <filesystem>

#include "engine/platform/Files.h"
#include "logic/core/Logger.h"
#include "logic/model/Client.h"
#include "logic/model/game/Game.h"
#include "logic/model/game/Model.h"
#include "logic/model/game/PreferencesModel.h"
#include "logic/net/Router.h"
#include "logic/platform/ApplicationMetrics.h"
#include "logic/platform/Settings.h"
#include "logic/platform/notifications/ServerPushNotification.h"
#include "logic/rules/LocString.h"
#include "logic/rules/ModelsFacade.h"
#include "logic/rules/models/TutorialModel.h"
#include "screens/startup/LoadingView.h"
#include "screens/tutorial/TutorialLayer.h"
#include "ui/layout/LayoutHelper.h"

namespace {

constexpr TextId kBankText{30120266};  // "Counting the treasury"
constexpr TextId kCityText{30120290};  // "Raising the city"

/// A hundred with "." and "..". The rest waits for the next start.
constexpr int kMostEntriesPerStart = 98;

}  // namespace

void ClearCache::run() {
    std::error_code error;
    std::filesystem::directory_iterator entry(Settings::sharedInstance()->getWritablePath(), error);
    // The limit counts every entry looked at, not just the removed ones. A folder that cannot be
    // opened or read on sets `error` and ends the loop without an exception.
    for (int seen = 0; !error && entry != end(entry) && seen < kMostEntriesPerStart; entry.increment(error), ++seen) {
        if (entry->path().filename().string().find("avatars_") != std::string::npos) {
            engine::Files::remove(entry->path());
        }
    }
}

void ValidateGdprStep::run() {
    const auto preferences = Game::getModel()->getPreferencesModel();
    if (!preferences->isEUCitizen()) {
        return;
    }
    const std::string accepted = preferences->getAcceptedGdprBuild();
    const std::string build = ApplicationMetrics::getBuild();
    // Consent holds for one build only: accepted in "41", it has to be given again in "42".
    // Players who are not marked as EU citizens never get this far.
    if (accepted != build) {
        LOG_INFO("GDPR validation for current build failed: %s, current build: %s", accepted.c_str(), build.c_str());
        throw GameLoadError{.type = GameLoadError::GDPR_CONSENT};
    }
}

std::string LoadBankItems::getDescription() const {
    return locString(kBankText);
}

void LoadBankItems::run() {
    Client::sharedInstance()->loadClientData();
    Router::sharedInstance()->send(proto::GetBankData, proto::GetBankData_in());
}

std::string LoadNextScene::getDescription() const {
    return locString(kCityText);
}

void LoadNextScene::run() {
    LoadingView::setNextScene(loadLayout<engine::Node>("screenCity"));

    Settings* settings = Settings::sharedInstance();
    if (settings->getShowAuthorizationOnLogin()) {
        LoadingView::switchState(loadingScreen::AUTHORIZATION);
        // Cleared and saved at once, so that the authorization is shown for one start and not
        // again at the next.
        settings->setShowAuthorizationOnLogin(false);
        settings->saveSettings();
    }
    ServerPushNotification::init();
    TutorialLayer::sharedController()->initStep();
    Client::sharedInstance()->getModelsFacade()->getTutorialModel()->gameReadyForTutorialStart();
}
