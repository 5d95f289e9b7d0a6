/*
 * Requests the top places of one rating and shows them in a table of reused rows. `setFilter`
 * records the wanted rating and sends the command; the router later hands the answer to
 * `onGetRating`, which checks it against that record, stores the rows in reverse and refreshes the
 * table. The table reads `rows_` through the data source methods, so the rows must be in place
 * before a reload.
 */
#include "screens/rating/RatingTopList.h"

#include <algorithm>

#include "game.pb.h"

#include "engine/layout/LayoutRegistry.h"
#include "engine/text/Label.h"
#include "logic/command/ProgressCommands.h"
#include "logic/rules/LocString.h"
#include "screens/rating/RatingViewCell.h"
#include "ui/widget/Metrics.h"

namespace {

constexpr TextId kColumnTexts[] = {TextId{40164436}, TextId{40164439}, TextId{40164442}};
constexpr TextId kEmptyText{30121174};
constexpr int kTablePriority = kFirstTouchPriority + 76;
constexpr engine::Size kRowSize{460, 35};

}  // namespace

RatingTopList::~RatingTopList() {
    Router::sharedInstance()->removeListener(this);
}

void RatingTopList::bind(engine::Binder& layout) {
    layout.member("emptyLabel", emptyLabel_);
    layout.member("tableLayer", tableLayer_);
    for (int column = 1; column <= 3; ++column) {
        layout.member("columnLabel" + std::to_string(column), columnLabels_[column]);
    }
}

void RatingTopList::onLayoutLoaded() {
    Router::sharedInstance()->addListener(this);
    setMessageFilter(true);
    setSelector(proto::GetRating, &RatingTopList::onGetRating);
    // Labels are keyed 1 to 3 and texts 0 to 2, so column 3 takes `kColumnTexts[2]`.
    for (int column = 1; column <= 3; ++column) {
        columnLabels_[column]->setText(locString(kColumnTexts[column - 1]));
    }
    emptyLabel_->setText(locString(kEmptyText));
}

void RatingTopList::setFilter(cm::Ratings ratings, cm::RatingType type) {
    ratings_ = ratings;
    ratingType_ = type;
    // Until this is set, `onGetRating` drops its answers; otherwise another window's answer could
    // match the default rating and type.
    filtered_ = true;
    gameCommand::GetRating::create(ratings, type, kTop)->execute(false);
}

void RatingTopList::onGetRating(const GameServer::rttiMsg& envelope) {
    const auto* reply = envelope.as<proto::GetRating_out>();
    // The glory hall and other windows ask for their own ratings, and an error must not wipe what is shown.
    if (!reply || envelope.requestNumber < 1 || reply->code() != cm::OK || !filtered_ ||
        reply->indata().rating() != ratings_ || reply->indata().ratingtype() != ratingType_) {
        return;
    }
    rows_.assign(reply->values().begin(), reply->values().end());
    emptyLabel_->setVisible(rows_.empty());
    // An answer listing places 1, 2, 3 is kept as 3, 2, 1, so cell index 0 shows place 3.
    std::reverse(rows_.begin(), rows_.end());
    updateTable();
}

void RatingTopList::updateTable() {
    // An existing table is reloaded for an empty answer too, which clears its old rows. Without a
    // table, an empty answer creates none and only the label shows.
    if (tableView_) {
        tableView_->reloadData();
        return;
    }
    if (rows_.empty()) {
        return;
    }
    tableView_ = engine::TableView::create(this, tableLayer_->contentSize());
    tableView_->setDirection(engine::ScrollDirection::Vertical);
    tableView_->setPosition({0, 0});
    tableView_->setAnchor({0, 0});
    tableView_->setDelegate(this);
    tableLayer_->addChild(tableView_);
    tableView_->setTouchEnabled(false);
    tableView_->setTouchMode(engine::TouchMode::OneByOne);
    tableView_->setTouchPriority(kTablePriority);
    tableView_->setTouchEnabled(true);
}

// The index is ignored because the rows share one height, which is why `cellSizeForTable` can pass
// 0.
engine::Size RatingTopList::tableCellSizeForIndex(engine::TableView*, size_t) {
    return {scaled(kRowSize.width), scaled(kRowSize.height)};
}

engine::TableCell* RatingTopList::tableCellAtIndex(engine::TableView* table, size_t index) {
    RatingViewCell* cell = table->dequeueCell<RatingViewCell>();
    if (!cell) {
        cell = RatingViewCell::Load();
    }
    if (cell && index < rows_.size()) {
        // `setModel` redraws at once and reads the rating to choose between player and clan, so
        // the rating goes in first.
        cell->setRatings(ratings_);
        cell->setModel(rows_[index]);
    }
    return cell;
}

void registerRatingScreens() {
    engine::LayoutRegistry& registry = engine::LayoutRegistry::instance();
    registry.add<RatingTopList>("RatingTopList");
    registry.add<RatingViewCell>("RatingViewCell");
}
