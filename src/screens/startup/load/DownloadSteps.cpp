/*
 * Fetches the configuration, the static and language bundles and the news, and installs them in
 * the game's models. The configuration has to come first, because the other steps read the
 * download base, and the bundles their announced versions, from the `Client` that `LoadConfig`
 * fills. `CachedDataStep` makes the choice between cached copy and download, while its subclasses
 * supply the file name, the version bookkeeping and the installing. A failure leaves `run` as a
 * `GameLoadError`, which `BlockingLoadStep::execute` reports before it completes the step.
 */
#include "screens/startup/load/DownloadSteps.h"

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>

#include "engine/base/Random.h"
#include "engine/platform/UserDefaults.h"
#include "logic/core/LangUtils.h"
#include "logic/core/Logger.h"
#include "logic/model/Client.h"
#include "logic/model/game/Game.h"
#include "logic/model/game/Model.h"
#include "logic/platform/ApplicationMetrics.h"
#include "logic/platform/Settings.h"
#include "logic/rules/LocString.h"
#include "logic/rules/ModelsFacade.h"
#include "logic/rules/StaticData.h"
#include "screens/startup/load/Transfers.h"

using NetworkStep::Encoding;

namespace {

constexpr TextId kConfigText{31020996};    // "Load config"
constexpr TextId kStaticText{31021011};    // "Load static data"
constexpr TextId kLanguageText{31021023};  // "Load language package"
constexpr TextId kNewsText{40167251};      // "Gathering the news"

/// A file that is cut between two records still parses, so only its size gives it away.
std::string sizeKeyOf(const std::string& fileName) {
    return "cachedSize_" + fileName;
}

// Gives 0 for a file that is missing or cannot be examined, since the error code overload does not
// throw for it.
int sizeOf(const std::string& path) {
    std::error_code error;
    const auto size = std::filesystem::file_size(path, error);
    return error ? 0 : static_cast<int>(size);
}

}  // namespace

std::string LoadConfig::getDescription() const {
    return locString(kConfigText);
}

void LoadConfig::run() {
    // A new token each time gets past every cache on the way.
    const std::string url = ApplicationMetrics::addVersionTokenToUrl(ApplicationMetrics::getConfigUrl(),
                                                                     std::to_string(engine::Random::next()));
    go::StartUpInfo config;
    NetworkStep::loadMessage(url, TransferKind::Configuration, Encoding::Plain, config);
    if (isFileDeliveryDebugLogEnabled()) {
        LOG_DEBUG("Config:\n%s", config.DebugString().c_str());
    }
    // The configuration is stored before the checks, so it is there even when one of them throws.
    // Maintenance is checked first, so an outdated build reports maintenance for as long as that
    // lasts.
    Client::sharedInstance()->setConfig(config);
    checkMaintenance(config);
    checkVersion(config);
}

void LoadConfig::checkMaintenance(const go::StartUpInfo& config) {
    // `statusid` wins, and `statusid_google` counts only while the first is 0: with 0 and 3 the
    // error carries code 3, with 2 and 3 it carries 2.
    if (const int64_t status = config.statusid() != 0 ? config.statusid() : config.statusid_google()) {
        throw GameLoadError{.type = GameLoadError::MAINTENANCE, .code = static_cast<int>(status)};
    }
}

void LoadConfig::checkVersion(const go::StartUpInfo& config) {
    Settings* settings = Settings::sharedInstance();
    // `atoi` stops at the first character that is not a digit, so "12.4" gives 12 and an empty
    // text gives 0.
    settings->setVersionMin(std::atoi(config.client_android_version_minimum().c_str()));
    settings->setVersionMax(std::atoi(config.client_android_version().c_str()));
    // An outdated build stops the start whatever the settings say; a newer version does so only
    // while the setting asks for it.
    if (settings->isCurrentVersionOutdated() ||
        (settings->getIsShowNewVersion() && settings->isNewVersionAvailable())) {
        throw GameLoadError{.type = GameLoadError::VERSION_OUTDATED};
    }
}

void CachedDataStep::run() {
    const std::string path = CacheStep::pathOf(fileName());
    engine::UserDefaults& defaults = engine::UserDefaults::instance();
    const int size = sizeOf(path);
    // A size that was never recorded defaults to the actual one and so does not reject the copy.
    // With 5000 recorded and 4200 bytes on disk, the copy is skipped although the versions match.
    const bool current = cachedVersion() == announcedVersion() && defaults.getInt(sizeKeyOf(fileName()), size) == size;
    if (const auto copy = current ? CacheStep::readDataFromCache(path, kind()) : nullptr) {
        updateGameData(copy);
        return;
    }
    const auto data = NetworkStep::loadData(NetworkStep::downloadUrl(announcedVersion(), fileName() + ".gz"), kind(),
                                            Encoding::Compressed);
    // The store takes the records over from the bundle, so the cache's bytes are taken first. The bundle is still
    // installed before they are written, so that the game goes on when the cache cannot be written.
    const std::optional<std::string> bytes = CacheStep::serialize(*data);
    updateGameData(data);
    CacheStep::writeSerializedToCache(bytes, path);
    // Reached only after a successful write, since a failed one throws. The version is stored
    // last, so a start that breaks off before this still has the old version on record and
    // downloads again.
    defaults.setInt(sizeKeyOf(fileName()), sizeOf(path));
    setCachedVersion(announcedVersion());
}

std::string LoadStaticData::getDescription() const {
    return locString(kStaticText);
}

int LoadStaticData::announcedVersion() const {
    return Client::sharedInstance()->getConfig().staticversion();
}

int LoadStaticData::cachedVersion() const {
    return Settings::sharedInstance()->getStaticVersion();
}

void LoadStaticData::setCachedVersion(int version) {
    Settings::sharedInstance()->setStaticVersion(version);
}

void LoadStaticData::updateGameData(const std::shared_ptr<go::VersionData>& data) {
    // The store takes its records first, so the two calls below get the bundle as the store left
    // it, and the types come from the store's result.
    auto types = StaticData::current().setTakingRecords(*data);
    Client::sharedInstance()->getModelsFacade()->updateVersionData(data, std::move(types));
    Game::getModel()->updateStaticData(data);
}

std::string LoadLanguageData::getDescription() const {
    return locString(kLanguageText);
}

std::string LoadLanguageData::fileName() const {
    return LangUtils::getLangBinName(Settings::sharedInstance()->getLanguage());
}

int LoadLanguageData::announcedVersion() const {
    return Client::sharedInstance()->getConfig().langversion();
}

int LoadLanguageData::cachedVersion() const {
    return Settings::sharedInstance()->getCurrentLanguageVersion();
}

void LoadLanguageData::setCachedVersion(int version) {
    Settings::sharedInstance()->setCurrentLanguageVersion(version);
}

void LoadLanguageData::updateGameData(const std::shared_ptr<go::VersionData>& data) {
    StaticData::current().addTakingRecords(*data);
    // Emitted after the records are added, so that listeners look up the new texts.
    StaticData::current().localizationUpdateSignal.emit();
}

std::string LoadNews::getDescription() const {
    return locString(kNewsText);
}

void LoadNews::run() {
    // A random token stands in for a version here, as the configuration's versions are not
    // consulted for the news.
    const std::string url =
        NetworkStep::downloadUrl(engine::Random::next(), LangUtils::getNewsBinName(ApplicationMetrics::getPlatform()));
    StaticData::current().addTakingRecords(*NetworkStep::loadData(url, TransferKind::News, Encoding::Plain), false);
}
