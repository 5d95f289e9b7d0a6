/*
 * Declares the table row for one clan's result and the fortress tab that owns the table. The tab
 * is its own data source and delegate: it keeps the clan results in a vector, and the table takes
 * its row count from there. The vector and the table are therefore one piece of shared state, and
 * a change to the first calls for a reload of the second. Fortress data reaches the tab as router
 * messages, guild data through a separate call.
 */
#pragma once

#include <vector>

#include "guild.pb.h"
#include "morwick.pb.h"

#include "engine/base/Ref.h"
#include "engine/control/TableView.h"
#include "engine/layout/Binder.h"
#include "logic/net/Router.h"

namespace engine {
class Label;
class Layer;
}  // namespace engine
class MorwickModel;
class SpinnerComponent;
class TabardIconBig;
class TimeLayer;

/// One clan that fights for a fortress, with its emblem, name and score.
class MorwickViewRatingCell : public engine::TableCell, public engine::LayoutOwner {
public:
    static MorwickViewRatingCell* Load();

    ~MorwickViewRatingCell() override;

    void setModel(const pb::morwick::ClanResult& result);
    // Returns a copy of the whole message, so changing the returned value leaves the cell as it
    // is.
    virtual pb::morwick::ClanResult getModel() const { return result_; }
    void retrieveGuild(const pb::guild::Guild& guild);

private:
    void bind(engine::Binder& layout) override;
    void loadDetails();

    pb::morwick::ClanResult result_;
    // These pointers start as null and have no use before the layout is bound.
    TabardIconBig* tabardIcon_ = nullptr;
    engine::Label* labelClan_ = nullptr;
    engine::Label* labelRating_ = nullptr;
};

/// The information tab of a fortress on the map: its name, level and picture, who won it, how long the phase lasts,
/// and the clans that fight for it by their score.
class MorwickViewInfo : public Router::RouterListener,
                        public engine::LayoutOwner,
                        public engine::TableDataSource,
                        public engine::TableDelegate {
public:
    /// The layout gives the size.
    bool init() override { return true; }
    static MorwickViewInfo* Load();

    ~MorwickViewInfo() override;

    void setModel(MorwickModel* model);
    virtual MorwickModel* getModel() const { return model_; }
    void loadDetails(bool unused = false);
    void updateTable(bool keepOffset);
    // Empties the vector without telling the table. The row count drops to 0 at once, so reload
    // the table before it asks for a row by an old index.
    void clearTable() { results_.clear(); }
    // Gives the live vector, not a copy: references to its elements end with clearTable().
    const std::vector<pb::morwick::ClanResult>& getResults() const { return results_; }
    static bool sortClanResult(const pb::morwick::ClanResult& a, const pb::morwick::ClanResult& b);
    void retrieveGuild(const pb::guild::Guild& guild);

    size_t numberOfCellsInTableView(engine::TableView*) override { return results_.size(); }
    engine::TableCell* tableCellAtIndex(engine::TableView* table, size_t index) override;
    engine::Size cellSizeForTable(engine::TableView*) override;
    // Rows do not react to a touch.
    void tableCellTouched(engine::TableView*, engine::TableCell*) override {}

private:
    void bind(engine::Binder& layout) override;
    void onLayoutLoaded() override;
    void onMorGetMorwickInfo(const GameServer::rttiMsg& envelope);
    void sortResults();
    void showEmptyWhenEmpty();

    engine::Ref<MorwickModel> model_;
    std::vector<pb::morwick::ClanResult> results_;
    engine::Ref<engine::TableView> table_;

    engine::Label* labelName_ = nullptr;
    engine::Label* labelLevel_ = nullptr;
    engine::Layer* altBuildingLayer_ = nullptr;
    TabardIconBig* tabardIcon_ = nullptr;
    engine::Label* winnerHeadLabel_ = nullptr;
    engine::Label* winnerLabel_ = nullptr;
    engine::Label* timeHeadLabel_ = nullptr;
    TimeLayer* timeLayer_ = nullptr;
    engine::Layer* tableLayer_ = nullptr;
    engine::Label* tableHeadLabel_ = nullptr;
    engine::Label* labelEmptyTable_ = nullptr;
    SpinnerComponent* spinner_ = nullptr;
    engine::Layer* flagLayer_ = nullptr;
    engine::Layer* layerPicture_ = nullptr;
    engine::Node* nodePictureCenter_ = nullptr;
};
