#pragma once

#include "logic/content/TransferLimits.h"
#include "screens/startup/load/GameLoadStep.h"

namespace go {
class StartUpInfo;
class VersionData;
}  // namespace go

/// Downloads the configuration, and stops the start during maintenance or in a build that is too old.
class LoadConfig : public BlockingLoadStep {
public:
    std::string getDescription() const override;

private:
    void run() override;
    static void checkMaintenance(const go::StartUpInfo& config);
    static void checkVersion(const go::StartUpInfo& config);
};

/// Installs a bundle from its cached copy while that has the announced version, and otherwise downloads and caches it.
class CachedDataStep : public BlockingLoadStep {
private:
    void run() final;

    virtual std::string fileName() const = 0;
    virtual TransferKind kind() const = 0;
    virtual int announcedVersion() const = 0;
    virtual int cachedVersion() const = 0;
    virtual void setCachedVersion(int version) = 0;
    virtual void updateGameData(const std::shared_ptr<go::VersionData>& data) = 0;
};

class LoadStaticData : public CachedDataStep {
public:
    std::string getDescription() const override;

private:
    std::string fileName() const override { return "static.bin"; }
    TransferKind kind() const override { return TransferKind::StaticData; }
    int announcedVersion() const override;
    int cachedVersion() const override;
    void setCachedVersion(int version) override;
    void updateGameData(const std::shared_ptr<go::VersionData>& data) override;
};

class LoadLanguageData : public CachedDataStep {
public:
    std::string getDescription() const override;

private:
    std::string fileName() const override;
    TransferKind kind() const override { return TransferKind::Language; }
    int announcedVersion() const override;
    int cachedVersion() const override;
    void setCachedVersion(int version) override;
    void updateGameData(const std::shared_ptr<go::VersionData>& data) override;
};

/// Downloads the news articles, which are never cached.
class LoadNews : public BlockingLoadStep {
public:
    std::string getDescription() const override;

private:
    void run() override;
};
