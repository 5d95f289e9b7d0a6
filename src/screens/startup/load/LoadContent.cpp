/*
 * Compares the announced atlas list with the timestamps noted on the device and downloads what is
 * older or absent. `execute` reads the notes, fills the queue of missing atlases and handles the
 * first one; each `resume` then takes one more. When the queue is empty, the notes are written
 * back and the step completes. An error in a single atlas is reported and the queue goes on with
 * the next.
 */
#include "screens/startup/load/LoadContent.h"

#include <cmath>
#include <set>

#include "engine/platform/Files.h"
#include "logic/content/ContentManager.h"
#include "logic/core/Logger.h"
#include "logic/core/StringUtils.h"
#include "logic/model/Client.h"
#include "logic/platform/Settings.h"
#include "logic/rules/LocString.h"
#include "screens/startup/load/Transfers.h"
#include "ui/layout/LayoutHelper.h"

using GraphicUtils::LayoutHelper;

namespace {

constexpr TextId kCheckingText{30120236};     // "Checking the pictures"
constexpr TextId kDownloadingText{30120245};  // "Downloading"

constexpr char kListFile[] = "content.bin";
constexpr char kInfoFile[] = "contentInfo.prot";

// Both levels are inclusive, so 1 to 3 stands for three pictures.
struct AtlasFamily {
    const char* name;
    int firstLevel;
    int lastLevel;
};

/// The building pictures that are never downloaded, such as "city_hall_03.png".
constexpr AtlasFamily kSkippedFamilies[] = {
    {"adobe", 1, 7},
    {"alchemist_house", 0, 3},
    {"altar", 0, 5},
    {"altar_spring", 1, 1},
    {"arsenal", 0, 5},
    {"barbarians", 0, 6},
    {"barrack", 0, 8},
    {"black_barrack", 0, 4},
    {"builder_house", 0, 7},
    {"building_site", 1, 5},
    {"cave_city", 1, 1},
    {"city_hall", 1, 9},
    {"clan_hall", 1, 6},
    {"elem_academy", 0, 2},
    {"generator", 0, 1},
    {"glory_hall", 1, 4},
    {"gold_storage", 0, 8},
    {"house", 0, 8},
    {"magic_tower", 0, 6},
    {"miners_guild", 0, 3},
    {"order_headquarter", 1, 6},
    {"ore_ankar", 0, 1},
    {"ore_storage", 0, 9},
    {"port", 1, 4},
    {"shadow_tower", 0, 3},
    {"siege_barrack", 1, 3},
    {"tavern", 1, 3},
    {"temple_heroes", 1, 4},
    {"troll_cave_city", 1, 3},
    {"war_academy", 0, 7},
    {"war_university", 0, 6},
    {"wood_ankar", 0, 1},
    {"wood_storage", 0, 8},
    {"woodcutter_house", 0, 3},
};

// The set of full file names is built on the first call and kept. The level is padded to two
// digits: {"port", 1, 4} gives "port_01.png" to "port_04.png". Names must match exactly, so a
// level outside the range is still downloaded.
bool needSkipAtlasLoad(const std::string& name) {
    static const std::set<std::string> names = [] {
        std::set<std::string> all;
        for (const AtlasFamily& family : kSkippedFamilies) {
            for (int level = family.firstLevel; level <= family.lastLevel; ++level) {
                all.insert(stringFormat("%s_%02d.png", family.name, level));
            }
        }
        return all;
    }();
    return names.contains(name);
}

// The name comes from the downloaded list and becomes part of a path in the writable folder. It
// needs a dot because `plistPath` cuts the name there.
bool isUsableName(const std::string& name) {
    return engine::Files::isSafeName(name) && name.find('.') != name.npos && name.find("..") == name.npos;
}

// Cuts at the first dot, so "ships_02.png" gives "ships_02.plist" in the writable folder.
std::string plistPath(const std::string& atlasName) {
    return CacheStep::pathOf(atlasName.substr(0, atlasName.find('.')) + ".plist");
}

int announcedVersion() {
    return Client::sharedInstance()->getConfig().staticversion();
}

}  // namespace

std::string LoadContent::getDescription() const {
    // The queue is taken from the back, so this names the atlas that the next
    // `loadMissingContentItem` will fetch.
    return missingAtlases_.empty() ? locString(kCheckingText)
                                   : locString(kDownloadingText) + " " + missingAtlases_.back().name();
}

void LoadContent::execute() {
    readContentInfoFromCache();
    // If the list cannot be had, the error is reported and the queue stays empty, so the step
    // completes at the next `resume`.
    if (attempt([this] { determineMissingContent(*loadAtlasList()); })) {
        checkMissingContent();
    }
}

std::shared_ptr<go::VersionData> LoadContent::loadAtlasList() {
    Settings* settings = Settings::sharedInstance();
    const std::string path = CacheStep::pathOf(kListFile);
    // A cached list counts only while its stored version equals the announced one. An unreadable
    // copy gives null and leads to the download as well.
    auto list = settings->getContentVersion() == announcedVersion()
                    ? CacheStep::readDataFromCache(path, TransferKind::ContentList)
                    : nullptr;
    if (!list) {
        const std::string file = LayoutHelper::sharedInstance()->getContentListUrl() + ".gz";
        list = NetworkStep::loadData(NetworkStep::downloadUrl(announcedVersion(), file), TransferKind::ContentList,
                                     NetworkStep::Encoding::Compressed);
        CacheStep::writeDataToCache(*list, path);
        // Stored after the write, which throws on failure, so the version is never noted for a
        // list that was not saved.
        settings->setContentVersion(announcedVersion());
    }
    return list;
}

void LoadContent::determineMissingContent(const go::VersionData& list) {
    static int skipCounter = 0;
    static int missingCounter = 0;
    for (const go::AtlasData& atlas : list.atlasdata()) {
        if (!isUsableName(atlas.name())) {
            LOG_ERROR("Skip atlas with a bad name (%s)", atlas.name().c_str());
        } else if (needSkipAtlasLoad(atlas.name())) {
            ++skipCounter;
        } else {
            ++missingCounter;
            // The lookup adds an unknown atlas with timestamp 0, which makes it missing for any
            // positive `ts`. With 7 noted, an announced 7 is registered from the files on the
            // device, and an announced 8 is queued.
            if (contentInfo_[atlas.name()] >= atlas.ts()) {
                ContentManager::current().addAtlasInfo(&atlas, plistPath(atlas.name()));
            } else {
                missingAtlases_.push_back(atlas);
                missingSize_ += static_cast<double>(atlas.size());
            }
        }
    }
    LOG_WARNING("Skip %d atlases, need to load %d atlases", skipCounter, missingCounter);
}

void LoadContent::checkMissingContent() {
    if (!missingAtlases_.empty()) {
        attempt([this] { loadMissingContentItem(); });
    } else {
        // A failure to save the notes is reported, but the step still completes.
        attempt([this] { writeContentInfoToCache(); });
        completeStep();
    }
}

void LoadContent::loadMissingContentItem() {
    // Taken off the queue before anything can throw, so a failing atlas is not tried again in this
    // run and cannot hold up the step. Its noted timestamp stays as it was, so the next start
    // finds it missing again.
    const go::AtlasData atlas = std::move(missingAtlases_.back());
    missingAtlases_.pop_back();

    const std::string file = LayoutHelper::sharedInstance()->getContentUrl() + "/" + atlas.dladdress();
    const std::vector<char> picture = NetworkStep::loadBytes(NetworkStep::downloadUrl(announcedVersion(), file));
    CacheStep::writeDataToCache({picture.data(), picture.size()}, CacheStep::pathOf(atlas.name()));
    CacheStep::writeDataToCache(atlas.plistdata(), plistPath(atlas.name()));
    ContentManager::current().addAtlasInfo(&atlas, plistPath(atlas.name()));

    // Noted only after picture and plist are both written, since either write may throw. Noting it
    // earlier would make a later start take incomplete files for current ones.
    contentInfo_[atlas.name()] = atlas.ts();
    contentInfoChanged_ = true;
    loadedSize_ += static_cast<double>(atlas.size());
    // The check avoids a division by zero when the list gives no sizes. With 30 of 120 loaded this
    // reports 25 percent. Failed atlases are not added, so the last step to 100 may come from
    // `completeStep`.
    if (missingSize_ > 0) {
        updateProgressPercent(static_cast<int>(std::lround(loadedSize_ / missingSize_ * kFullPercent)));
    }
}

void LoadContent::readContentInfoFromCache() {
    // Without a readable file the map stays empty, and every listed atlas with a positive
    // timestamp is fetched anew.
    if (const auto info = CacheStep::readDataFromCache(CacheStep::pathOf(kInfoFile), TransferKind::ContentList)) {
        for (const go::AtlasData& atlas : info->atlasdata()) {
            contentInfo_[atlas.name()] = atlas.ts();
        }
    }
}

void LoadContent::writeContentInfoToCache() const {
    if (!contentInfoChanged_) {
        return;
    }
    // The notes reuse the atlas list's message type. Only name and timestamp are read back by
    // `readContentInfoFromCache`; id and resolution get fixed values.
    go::VersionData info;
    for (const auto& [name, timestamp] : contentInfo_) {
        go::AtlasData& atlas = *info.add_atlasdata();
        atlas.set_id(0);
        atlas.set_name(name);
        atlas.set_ts(timestamp);
        atlas.set_res(go::FLASH_RES_1x1);
    }
    CacheStep::writeDataToCache(info, CacheStep::pathOf(kInfoFile));
}
