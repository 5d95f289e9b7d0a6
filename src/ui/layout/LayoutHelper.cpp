/*
 * Prepares what screens need before they can be built from layout files: the scale of the display,
 * the lookup of files, and the hooks and classes of the layout registry. `init` measures the
 * display at each call but does the rest only once, and the getters hand out the stored results.
 * The registry hooks lead to the layout cache for bytes, to the content manager for pictures and
 * to the language for texts. The time units are filled apart from this, by `initLanguage`.
 */
#include "ui/layout/LayoutHelper.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "engine/base/Log.h"
#include "engine/layout/LayoutReader.h"
#include "engine/layout/LayoutRegistry.h"
#include "engine/platform/Files.h"
#include "engine/scene/Director.h"
#include "logic/content/ContentManager.h"
#include "logic/core/Formats.h"
#include "logic/core/StringUtils.h"
#include "logic/model/Client.h"
#include "logic/platform/Settings.h"
#include "logic/rules/LocString.h"
#include "ui/layout/LayoutReaderCache.h"
#include "ui/layout/Loaders.h"

namespace GraphicUtils {
namespace {

constexpr float kDesignHeight = 740;
constexpr double kDesignDpi = 200;
constexpr engine::Size kArtworkTile{85, 50};
constexpr const char* kPlatformPrefix = "ANDROID_";
constexpr const char* kResolutionName = "ANDROID_RES_LARGExMDPI";

float controlScaleFor(float inches) {
    constexpr float kLargest = 1.4f;
    if (inches < 5) {
        return kLargest;
    }
    return inches <= 7 ? std::min(1 + (inches - 5) * (kLargest - 1) * 0.5f, kLargest) : 1;
}

/// Lets icons, atlases, fonts and the layouts of every folder be found by bare name.
void addAssetDirectories() {
    namespace fs = std::filesystem;
    engine::Files::setDirectories({"Icon", "Atlas", "Font"});
    for (const fs::path root : engine::Files::searchPaths()) {
        std::error_code absent;
        // The error code makes a root without a `Layout` folder yield an empty walk instead of an
        // exception.
        for (const fs::directory_entry& entry : fs::recursive_directory_iterator(root / "Layout", absent)) {
            if (entry.is_directory()) {
                // Directories are kept relative to their root: `assets/Layout/city` under the root
                // `assets` becomes `Layout/city`.
                engine::Files::addDirectory(entry.path().lexically_relative(root));
            }
        }
    }
}

/// "#123" stands for the text of that id.
std::string layoutText(const std::string& value) {
    // At least one digit must follow, and nothing but digits: "#" and "#12a" are shown as they
    // stand.
    const bool isId = value.size() > 1 && value[0] == '#' && value.find_first_not_of("0123456789", 1) == value.npos;
    return isId ? locString(textTo<int64_t>(value.substr(1))) : value;
}

}  // namespace

LayoutHelper* LayoutHelper::sharedInstance() {
    static LayoutHelper helper;
    return &helper;
}

float LayoutHelper::init() {
    // A launch lays its screens out for the display that it finds, as a game opened again on another screen does.
    if (std::exchange(initDone_, true)) {
        measureDisplay();
        return scaleFactor_;
    }
    scaleFactor_ = 2;
    // Needs the scale factor set just above: 85 by 50 times 2, divided by 4, is 42.5 by 25.
    fullTileSize_ = kArtworkTile * scaleFactor_ / 4;
    buildingInitScale_ = 0.5f;
    contentListUrl_ = stringFormat("atlas.%s.bin", kResolutionName);
    contentUrl_ = stringFormat("%s/%s", kPlatformPrefix, kResolutionName);
    measureDisplay();

    // Walks the search paths known so far; the writable path is added only afterwards, so its
    // folders are not walked.
    addAssetDirectories();
    engine::Files::addSearchPath(Client::sharedInstance()->getSettings()->getWritablePath());

    engine::LayoutRegistry& registry = engine::LayoutRegistry::instance();
    registry.hooks().source = [](const std::string& name) {
        return LayoutReaderCache::sharedDataCache()->addLayout(name);
    };
    // The capture copies the hook installed until now, before the assignment replaces it. It
    // serves pictures as long as there is no content manager.
    registry.hooks().picture = [withoutAtlases = registry.hooks().picture](const std::string& name) {
        ContentManager* content = Client::sharedInstance()->getContentManager();
        engine::SpriteFrame* frame = content ? content->spriteFrame(name) : withoutAtlases(name);
        if (!frame) {
            engine::trace("Sprite frame non found: name = %s", name.c_str());
        }
        return frame;
    };
    registry.hooks().text = layoutText;
    registerReusableViews(registry);
    return scaleFactor_;
}

void LayoutHelper::measureDisplay() {
    engine::Director& director = engine::Director::instance();
    const engine::Size frame = director.frameSize();
    // The diagonal in pixels over the density: 1920 by 1080 at 400 dpi is about 5.5 inches.
    displaySizeInInches_ = std::hypot(frame.width, frame.height) / static_cast<float>(director.dpi());
    controlScale_ = controlScaleFor(displaySizeInInches_);

    scaleDpi_ = static_cast<float>(kDesignDpi / director.dpi());
    engine::trace("LayoutInit] screensize:%f %f ,scaleDPI:%f", frame.width, frame.height, scaleDpi_);
    engine::trace("[LayoutInit] Android detected [unknown resolution]");
    // A display of less than 200 dpi is not enlarged here.
    scaleDpi_ = std::min(scaleDpi_, 1.f);
    const engine::Size design = frame * scaleDpi_;
    // A design that would be too low is raised to the minimum height, and the scale is then taken
    // from that height. 1920 by 1080 at 400 dpi would give 960 by 540, so the height becomes 740
    // and the scale 740 / 1080, about 0.69.
    if (design.height < kDesignHeight) {
        director.setDesignResolution({design.width, kDesignHeight}, engine::ResolutionPolicy::FixedHeight);
        scaleDpi_ = kDesignHeight / frame.height;
    } else {
        director.setDesignResolution(design, engine::ResolutionPolicy::ShowAll);
    }
}

void LayoutHelper::initLanguage() {
    // Filled by position, so the order must stay that of the fields in `TimeLocalization`.
    timeLoc_ = {locString(kSecondsText), locString(kMinutesText), locString(kHoursText), locString(kDaysText)};
}

engine::Node* LayoutHelper::getClassByLayoutFilename(const std::string& name, engine::LayoutOwner* owner) const {
    return name.empty() ? nullptr : engine::LayoutReader::read(name, owner);
}

}  // namespace GraphicUtils
