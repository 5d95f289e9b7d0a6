#pragma once

#include <cstdint>
#include <vector>

#include "quest.pb.h"
#include "tournament.pb.h"

#include "engine/base/Ref.h"
#include "engine/control/TableView.h"
#include "engine/layout/Binder.h"

namespace engine {
class Button;
class Label;
class NineSlice;
class Sprite;
}  // namespace engine
class CityView;
class TimeLayer;
class UserDataView;

/// One league of the tournament: its icon and name, and either the prizes for winning it or the mark of a league
/// already passed.
class LeagueInfoCell : public engine::Layer, public engine::LayoutOwner {
public:
    static LeagueInfoCell* load();
    bool init() override { return true; }

    void reset(const pb::tournament::LeagueTournamentDescription& league, bool done);

private:
    void bind(engine::Binder& layout) override;
    void onLayoutLoaded() override;

    engine::Layer* layerHolder_ = nullptr;
    engine::Layer* layerIcon_ = nullptr;
    engine::Label* labelName_ = nullptr;
    engine::Layer* layerDone_ = nullptr;
    engine::Label* labelDone_ = nullptr;
    engine::Layer* layerPrizes_ = nullptr;
};

/// One ranked player of the league: place, change of place, the player and the score.
class LeaguePlayerCell : public engine::TableCell, public engine::LayoutOwner {
public:
    static LeaguePlayerCell* load();

    void resetPlayer(const pb::tournament::LeagueRank& rank, pb::quest::QuestObjectiveType targetType,
                     int64_t targetSpec, bool winningPlace);
    void setPlace(int place, bool winningPlace);

private:
    void bind(engine::Binder& layout) override;
    void onLayoutLoaded() override;

    engine::Layer* layerHolder_ = nullptr;
    engine::NineSlice* spriteBackHightlight_ = nullptr;
    engine::Layer* layerPlaceBack_ = nullptr;
    engine::Label* labelPlace_ = nullptr;
    engine::Sprite* spriteArrowDown_ = nullptr;
    engine::Sprite* spriteArrowUp_ = nullptr;
    engine::Label* labelPlaceNoChanges_ = nullptr;
    engine::Label* labelPlaceChange_ = nullptr;
    UserDataView* userDataView_ = nullptr;
    engine::Sprite* spriteScoreIcon_ = nullptr;
    engine::Label* labelScore_ = nullptr;
};

/// The player's standing in the running league tournament: the league, the leagues passed and the next one, the
/// countdowns, and the ranked players. It asks for the standing each time it opens.
class LeagueTable : public engine::Layer,
                    public engine::LayoutOwner,
                    public engine::TableDataSource,
                    public engine::TableDelegate {
public:
    enum TabType { TAB_LEAGUE = 4 };

    static constexpr int kInfoCells = 6;

    static LeagueTable* load();
    bool init() override { return true; }

    ~LeagueTable() override;

    CityView* getCityStateMachine() const { return cityView_; }
    void setCityStateMachine(CityView* cityView) { cityView_ = cityView; }

    void switchTab(int) {}
    void onButtonTabPress(engine::Object* sender);
    void onButtonTakePress();

    void updateLeagueTable();
    void reinit(const pb::tournament::LeagueTournament& tournament);
    void resetMetadata(const pb::tournament::LeaguesMetadata& metadata, int64_t leagueId);
    void scrollToCell(int place);

    size_t numberOfCellsInTableView(engine::TableView*) override { return rows_.size(); }
    engine::TableCell* tableCellAtIndex(engine::TableView* table, size_t index) override;
    engine::Size cellSizeForTable(engine::TableView* table) override;
    void tableCellTouched(engine::TableView*, engine::TableCell*) override {}

    engine::TableView* getTableView() const { return table_; }

private:
    void bind(engine::Binder& layout) override;
    void onLayoutLoaded() override;
    bool isWinningPlace(int place) const;
    void setOffsetClamped(engine::Point offset);
    /// The bonus has fallen due: the standing that follows says whether it may be taken.
    void askForStanding();
    /// The periodic bonus: its Collect once it is due, else when it falls due, or that the league pays none.
    void showBonus(const pb::tournament::LeagueTournament& league);

    CityView* cityView_ = nullptr;
    std::vector<pb::tournament::LeagueRank> rows_;
    std::vector<int32_t> winningPlaces_;
    pb::quest::QuestObjectiveType targetType_ = pb::quest::OBJECTIVE_TASK_GET_ITEM;
    int64_t targetSpec_ = 0;
    bool firstFill_ = true;
    /// The player's league lists no periodic prizes.
    bool paysNoBonus_ = false;
    engine::TableView* table_ = nullptr;

    engine::Layer* layerHolder_ = nullptr;
    /// The column of the league, its bonus and the leagues above and below, beside the table.
    engine::Layer* layerLeague_ = nullptr;
    engine::Layer* layerLeagueIcon_ = nullptr;
    engine::Label* labelLeagueName_ = nullptr;
    TimeLayer* timeLayerRefreshAfter_ = nullptr;
    engine::Label* labelBonusName_ = nullptr;
    engine::Layer* layerBonusContent_ = nullptr;
    engine::Button* buttonTake_ = nullptr;
    TimeLayer* timeLayerBonusDue_ = nullptr;
    engine::Label* labelBonusNone_ = nullptr;
    TimeLayer* timeLayerSeasonEnd_ = nullptr;
    engine::Layer* layerTable_ = nullptr;
    engine::Label* labelTableEmpty_ = nullptr;
    engine::Layer* layerTableLoading_ = nullptr;
    engine::Label* labelNextLeague_ = nullptr;
    LeagueInfoCell* infoCells_[kInfoCells] = {};
    engine::Layer* layerLeagueBonus_ = nullptr;
    engine::Label* labelLeagueBonus_ = nullptr;
};
