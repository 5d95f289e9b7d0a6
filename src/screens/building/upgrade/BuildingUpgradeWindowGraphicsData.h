#pragma once

#include <memory>
#include <string>
#include <vector>

#include "statvalue.pb.h"

#include "ui/window/ManageableView.h"

class PricePanelManager;

struct BuildingPictureGraphicsData {
    struct Icon {
        std::string name;
        bool bottomAnchored = false;
    };

    /// A still picture, with any number of moving parts over it.
    struct Animation {
        struct Part {
            struct Frame {
                std::string name;
                int32_t index = 0;
            };

            std::vector<Frame> frames;
            std::string maskPicture;
            pb::statvalue::BuildingAnim anim;
        };

        std::vector<Part> parts;
        std::string mainPicture;
        /// In grid cells.
        double footprintWidth = 0;
        double footprintHeight = 0;
    };

    Icon icon;
    Animation animation;
    /// Whether `animation` is to be shown, or else `icon`.
    bool animated = false;
};

/// One stat line. It is a manager so that a table cell can be bound to it.
struct BuildingStatGraphicsData : ViewManager {
    std::string name;
    std::string value;
};

/// A building type that the next level of the hall makes available, or allows more of.
struct NewBuildingGraphicsData {
    BuildingPictureGraphicsData::Animation animation;
    std::string countText;
    /// The type is new, and `countText` says so.
    bool noCount = false;
};

/// What the upgrade window and the info window show. Of the fields below `state`, only those of that state hold.
struct BuildingUpgradeWindowGraphicsData {
    using Stats = std::vector<std::shared_ptr<BuildingStatGraphicsData>>;

    enum State : int32_t {
        NONE = 0,
        COMMON = 1,
        WARNING = 2,
        CAPACITY_WARNING = 3,
        FAST_UPGRADE = 4,
        SLOW_UPGRADE = 5
    };

    std::string title;
    std::string descriptionTitle;
    std::string description;
    std::string statTitle;
    BuildingPictureGraphicsData picture;
    std::string currentStatsTitle;
    Stats currentStats;
    std::string nextStatsTitle;
    Stats nextStats;
    std::string levelTitle;
    std::string levelText;
    std::vector<NewBuildingGraphicsData> newBuildings;

    State state = NONE;

    std::string warningText;

    std::string capacityWarningText;
    std::string capacityWarningButtonText;

    bool commonHasTime = false;
    std::string commonTimeText;
    std::string commonUpgradeButtonText;
    std::string commonInstantButtonText;
    std::shared_ptr<PricePanelManager> commonPrice;
    std::shared_ptr<PricePanelManager> commonInstantPrice;

    bool slowHasTime = false;
    std::string slowTimeText;
    std::string slowUpgradeButtonText;
    std::shared_ptr<PricePanelManager> slowPrice;

    std::string fastPriceText;
    std::string fastButtonText;
};
