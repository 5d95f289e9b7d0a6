#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "static.pb.h"

#include "screens/startup/load/GameLoadStep.h"

/// Brings the downloadable atlases up to date, one a frame. The standard sequence does without it, for every picture
/// comes with the app.
class LoadContent : public GameLoadStep {
public:
    void execute() override;
    void resume() override { checkMissingContent(); }
    std::string getDescription() const override;

private:
    static std::shared_ptr<go::VersionData> loadAtlasList();
    void determineMissingContent(const go::VersionData& list);
    void checkMissingContent();
    void loadMissingContentItem();
    void readContentInfoFromCache();
    void writeContentInfoToCache() const;

    /// The timestamp of each atlas on the device, by name.
    std::map<std::string, int64_t> contentInfo_;
    bool contentInfoChanged_ = false;
    /// Taken from the back.
    std::vector<go::AtlasData> missingAtlases_;
    double missingSize_ = 0;
    double loadedSize_ = 0;
};
