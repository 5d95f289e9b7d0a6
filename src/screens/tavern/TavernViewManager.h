#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "screens/tavern/TavernWindowState.h"

class Model;
class TimerNew;

/// The tavern: all generals of the game, the player's among them with what they are doing, hiring, the speed-up of
/// a busy general and the perks. It lives as long as the game; its window state exists while the window is open.
class TavernViewManager {
public:
    static constexpr int64_t kNoGeneral = -1;

    explicit TavernViewManager(std::shared_ptr<Model> model);
    ~TavernViewManager();

    /// Builds the window's data at the first call after a close.
    std::shared_ptr<TavernWindowState> getTavernWindowState();

    void selectGeneral(int64_t id);
    void buySelectedGeneral();
    void buyPromoGeneral();
    void speedup();
    void switchGeneralInfoAndDescription();
    void closeWindow();
    /// A window that goes without its close, as in a relogin, lets its data go, so the next window starts afresh.
    void releaseWindowState(const std::shared_ptr<TavernWindowState>& state);

    int64_t getSelectedGeneralId() const { return selectedGeneralId_; }
    GeneralState getGeneralState(int64_t id) const;
    std::string getGeneralStateIcon(int64_t id) const;
    bool generalIsDead(int64_t id) const;

    std::vector<int64_t> collectGeneralIdsExcludePromo() const;
    std::shared_ptr<GeneralItemData> generateGeneralItemData(int64_t id) const;
    /// Null without a general to advertise.
    std::shared_ptr<GeneralPromoData> getGeneralPromoData() const;
    std::shared_ptr<GeneralInfoData> getGeneralInfoData(int64_t id) const;
    std::vector<GeneralPerkData> getGeneralPerksData(int64_t id) const;
    std::vector<std::pair<std::string, std::string>> getStatDescription(int64_t perkId, int level) const;
    std::shared_ptr<GeneralPrice> getGeneralPrice(int64_t id) const;

    /// Forgets what the generals did before, and reads it anew.
    void updateGeneralStatesMap();
    void updateGeneralItemsData();
    void updateGeneralPromoData();
    void updateGeneralInfoData();
    void updateTavernWindowState();
    void updateTavernWindowStateByTime();
    void updateBuyButtonsEnabled(bool hireInProgress);

private:
    int64_t now() const;
    void buyGeneral(int64_t id);
    void updateIsSelected(const std::shared_ptr<GeneralItemData>& item, bool selected);
    void connectModelSignals();
    void disconnectModelSignals();
    void showAlertPVPSpeedupLimit();

    std::shared_ptr<Model> model_;
    std::shared_ptr<TavernWindowState> windowState_;
    std::map<int64_t, GeneralState> generalStates_;
    int64_t selectedGeneralId_ = kNoGeneral;
    std::shared_ptr<TimerNew> timer_;
};
