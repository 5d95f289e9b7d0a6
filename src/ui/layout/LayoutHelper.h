#pragma once

#include <string>
#include <string_view>

#include "engine/layout/Binder.h"

namespace GraphicUtils {

/// The unit suffixes of durations.
struct TimeLocalization {
    std::string secondsText;
    std::string minutesText;
    std::string hoursText;
    std::string daysText;
};

/// Builds screens from layout files, and knows the metrics of the display. All is zero or empty before `init`.
class LayoutHelper {
public:
    static LayoutHelper* sharedInstance();

    /// Measures the display, and the first time sets up the file lookup and registers the reusable views. Returns the
    /// scale factor.
    float init();
    /// Reads the time units from the loaded language.
    void initLanguage();

    /// The autoreleased root of the layout, or null. With an `owner`, members and selectors bind to that.
    engine::Node* getClassByLayoutFilename(const std::string& name, engine::LayoutOwner* owner = nullptr) const;

    TimeLocalization getTimeLoc() const { return timeLoc_; }
    /// The resolution of the artwork.
    float getScaleFactor() const { return scaleFactor_; }
    /// One cell of the city grid.
    engine::Size getTileSize() const { return fullTileSize_ * 0.5f; }
    engine::Size getFullTileSize() const { return fullTileSize_; }
    float getBuildingInitScale() const { return buildingInitScale_; }
    /// The list of the downloadable atlases, and their folder.
    std::string getContentListUrl() const { return contentListUrl_; }
    std::string getContentUrl() const { return contentUrl_; }
    /// Points per pixel.
    float getScaleDPI() const { return scaleDpi_; }
    float getDisplaySizeInInches() const { return displaySizeInInches_; }
    /// How much touch controls are enlarged on a small display.
    float getControlScale() const { return controlScale_; }

private:
    void measureDisplay();

    bool initDone_ = false;
    TimeLocalization timeLoc_;
    float scaleFactor_ = 0;
    engine::Size fullTileSize_;
    float buildingInitScale_ = 0;
    std::string contentListUrl_;
    std::string contentUrl_;
    float scaleDpi_ = 0;
    float displaySizeInInches_ = 0;
    float controlScale_ = 0;
};

}  // namespace GraphicUtils

/// The autoreleased view of a layout; null when the file is broken or its root is of another class.
template <class View>
View* loadLayout(const std::string& name) {
    return dynamic_cast<View*>(GraphicUtils::LayoutHelper::sharedInstance()->getClassByLayoutFilename(name));
}

/// The first descendant of that layout name and class, for a name that a nested file binds to its own root.
template <class View>
View* findNamed(engine::Node& root, std::string_view name) {
    for (const auto& child : root.children()) {
        if (auto* view = dynamic_cast<View*>(child.get()); view && child->name() == name) {
            return view;
        }
        if (View* found = findNamed<View>(*child, name)) {
            return found;
        }
    }
    return nullptr;
}
