#pragma once

#include <map>
#include <vector>

#include "common.pb.h"

#include "engine/base/Ref.h"
#include "engine/control/TableView.h"
#include "engine/layout/Binder.h"
#include "logic/net/Router.h"

namespace engine {
class Label;
}  // namespace engine

/// The top 100 of one rating, as the game server ranks it. The window that embeds it chooses the rating.
class RatingTopList : public Router::RouterListener,
                      public engine::LayoutOwner,
                      public engine::TableDataSource,
                      public engine::TableDelegate {
public:
    /// The layout gives the size.
    bool init() override { return true; }
    static constexpr int kTop = 100;

    ~RatingTopList() override;

    /// Asks for the top of that rating. The rows shown stay until its answer comes.
    void setFilter(cm::Ratings ratings, cm::RatingType type);
    cm::Ratings getRatings() const { return ratings_; }
    cm::RatingType getRatingType() const { return ratingType_; }
    const std::vector<cm::RatingValue>& getRows() const { return rows_; }
    engine::TableView* getTableView() const { return tableView_; }
    /// What holds the rows' list, which is made with their first answer.
    engine::Layer* getTableLayer() const { return tableLayer_; }

    size_t numberOfCellsInTableView(engine::TableView*) override { return rows_.size(); }
    engine::TableCell* tableCellAtIndex(engine::TableView* table, size_t index) override;
    engine::Size tableCellSizeForIndex(engine::TableView*, size_t index) override;
    engine::Size cellSizeForTable(engine::TableView* table) override { return tableCellSizeForIndex(table, 0); }
    void tableCellTouched(engine::TableView*, engine::TableCell*) override {}

private:
    void bind(engine::Binder& layout) override;
    void onLayoutLoaded() override;
    void onGetRating(const GameServer::rttiMsg& envelope);
    void updateTable();

    std::vector<cm::RatingValue> rows_;
    cm::Ratings ratings_ = cm::R_RES_SPEND;
    cm::RatingType ratingType_ = cm::RT_ALLTIME;
    bool filtered_ = false;
    engine::Ref<engine::TableView> tableView_;

    engine::Label* emptyLabel_ = nullptr;
    engine::Layer* tableLayer_ = nullptr;
    std::map<int, engine::Label*> columnLabels_;
};

/// Registers the rating views.
void registerRatingScreens();
