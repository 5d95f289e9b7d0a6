#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Signal.h"
#include "screens/general/GeneralPerk.h"

/// What one of the player's generals is doing.
enum class GeneralState : int32_t {
    /// Also every general without an entry.
    Free = 0,
    Attack = 1,
    Defence = 2,
    /// Dead, or still recovering.
    Dead = 3,
};

/// The hiring price of a general as it is shown.
struct GeneralPrice {
    /// Sold through a store offer.
    bool isPremium = false;
    /// The store's price, the diamonds, or the free caption.
    std::string text;
    /// The gem, for a price in diamonds.
    std::string iconName;
    /// Under a free price that a hire ends: that only one general comes free.
    std::string freeNote;
};

/// One general as a portrait of the tavern.
struct GeneralItemData {
    /// When `isSelected` changes.
    engine::Signal<> changed;

    int64_t generalId = 0;
    std::string portraitFrameName;
    std::string stateIconName;
    /// Only for a general whom the player does not have.
    std::shared_ptr<GeneralPrice> price;
    bool isHired = false;
    bool isSelected = false;
    /// Server milliseconds; 0 for a free general and for one not hired.
    int64_t stateEndTime = 0;
};

/// The general whom the tavern advertises above its table.
struct GeneralPromoData {
    std::string shortName;
    std::string slogan;
    std::shared_ptr<GeneralItemData> item;
};

/// The details of the chosen general.
struct GeneralInfoData {
    int64_t generalId = 0;
    std::string portraitName;
    std::string shortName;
    std::string fullName;
    std::string slogan;
    bool isHired = false;
    /// These four only for a hired general.
    int32_t level = 0;
    int64_t experience = 0;
    int64_t experienceForNextLevel = 0;
    bool isOnMaxLevel = false;
    std::vector<GeneralPerkData> perks;
    bool isTimerActive = false;
    bool canSpeedup = false;
    bool canEditPerks = false;
    std::string stateText;
    int64_t stateStartTime = 0;
    int64_t stateEndTime = 0;
    std::shared_ptr<GeneralPrice> price;
};

/// What the tavern window shows. The window redraws a part on each signal.
struct TavernWindowState {
    engine::Signal<> detailLayerSwitched;
    engine::Signal<> generalInfoChanged;
    engine::Signal<> promoGeneralChanged;
    engine::Signal<> generalItemsChanged;
    engine::Signal<> buyButtonsChanged;

    bool buyButtonsEnabled = true;
    /// The details show the general's story instead of the figures.
    bool showDescription = false;
    std::string title;
    std::string freeText;
    std::string maxLevelText;
    /// Null without a general to advertise.
    std::shared_ptr<GeneralPromoData> promo;
    std::vector<std::shared_ptr<GeneralItemData>> items;
    /// Null while no general is chosen.
    std::shared_ptr<GeneralInfoData> info;
};
