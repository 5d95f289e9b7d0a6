/*
 * Builds the data behind the rivalry window: its tabs, help rows and rank rows. Each refresh
 * empties these lists and fills them again, while the frame manager and the rating manager are
 * created once in the constructor and keep their state.
 */
#include "screens/rivalry/RivalryWindowManager.h"

#include "logic/model/game/Model.h"
#include "logic/rules/StaticData.h"
#include "screens/rivalry/RivalryRankManagers.h"
#include "screens/rivalry/RivalryRatingManager.h"
#include "ui/window/frame/WindowBasisManager.h"

namespace {

constexpr char kTabBackground[] = "bg_building.png";

// Describes one tab. The order of the entries below must follow the Tab enum, because the window
// compares the selected index with it: entry 0 is help, 1 ranks, 2 rating.
struct TabLook {
    const char* icon;
    int64_t labelId;
    bool enabled;
};

// The rating page needs the ratings service, which no player reaches: its tab stays off.
constexpr TabLook kTabs[] = {
    {"icon_tab_valor.png", 42362301, true},     // "Valor"
    {"icon_tab_rang.png", 40112716, true},      // "Rivalry"
    {"icon_tab_souls.png", 1000076750, false},  // "Rating"
};

// One help row: text ids for title and description, and the name of the icon's frame.
struct HelpRow {
    int64_t titleId;
    int64_t descriptionId;
    const char* icon;
};

constexpr HelpRow kHelpRows[] = {
    {28176, 40106118, "valor_big.png"},
    {28181, 40106122, "soul_big.png"},
    {40112716, 40106125, "rank_big.png"},
};

}  // namespace

RivalryWindowManager::RivalryWindowManager(const std::shared_ptr<Model>& model,
                                           const std::shared_ptr<ExternalService>& externalService)
    : model_(model),
      externalService_(externalService),
      basisManager_(std::make_shared<WindowBasisManager>(model_->getWindowModel(), WindowState::RIVALRY)),
      ratingManager_(std::make_shared<RivalryRatingManager>(model_, externalService_)->establishObservation()) {}

// The rating manager is left out on purpose of keeping its data between openings.
void RivalryWindowManager::refresh() {
    refreshBasisManager();
    refreshRivalryFaqCellManagers();
    refreshRivalryRankCellManagers();
}

void RivalryWindowManager::refreshBasisManager() {
    const auto& tabs = basisManager_->getTabPanelManager();
    // Without this a second refresh would append, giving six tabs instead of three.
    tabs->clearTabs();
    for (const TabLook& tab : kTabs) {
        tabs->addTab(kTabBackground, tab.icon, tab.labelId, tab.enabled);
    }
}

void RivalryWindowManager::refreshRivalryFaqCellManagers() {
    faqCells_.clear();
    for (const HelpRow& row : kHelpRows) {
        faqCells_.push_back(std::make_shared<RivalryFaqCellManager>(row.titleId, row.descriptionId, row.icon));
    }
}

void RivalryWindowManager::refreshRivalryRankCellManagers() {
    rankCells_.clear();
    // Makes one row per entry of the rank map, in the map's own order; the key is not needed.
    for (const auto& [id, rank] : StaticData::current().getRankMap()) {
        rankCells_.push_back(std::make_shared<RivalryRankCellManager>(rank, externalService_, model_->getUserModel()));
    }
}
