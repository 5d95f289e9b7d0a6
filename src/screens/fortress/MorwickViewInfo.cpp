/*
 * Shows one fortress in detail: its name, level and picture, its holder or the time left, and a
 * table of clans ranked by score. setModel has to come before loadDetails, which picks the source
 * of the ranking: nothing while scores are still hidden, the model if it already has the results,
 * or else a server request answered in onMorGetMorwickInfo. Whatever the source, the entries end
 * up sorted in results_, from which the table fills its rows. Clan names and emblems come
 * separately from the guild list, through callbacks to the row or to the view.
 */
#include "screens/fortress/MorwickViewInfo.h"

#include <algorithm>

#include "morwick_command.pb.h"

#include "engine/text/Label.h"
#include "logic/command/FortressCommands.h"
#include "logic/content/ContentManager.h"
#include "logic/core/FormatText.h"
#include "logic/core/Formats.h"
#include "logic/model/Client.h"
#include "logic/model/fortress/MorwickWorldModel.h"
#include "logic/model/lookup/GuildList.h"
#include "logic/rules/LocString.h"
#include "logic/rules/StaticData.h"
#include "screens/clan/TabardIconBig.h"
#include "ui/layout/LayoutHelper.h"
#include "ui/widget/Metrics.h"
#include "ui/widget/progress/SpinnerComponent.h"
#include "ui/widget/progress/TimeLayer.h"

using pb::constants::GlobalConstants;

namespace {

constexpr TextId kTableHeadText{40336053};
constexpr TextId kWinnerHeadText{40336047};
constexpr TextId kNoWinnerText{40336050};
constexpr TextId kExpiredText{10126039};
constexpr TextId kEmptyText{40336029};
constexpr TextId kPeaceText{40334434};
constexpr TextId kFightText{40334409};
constexpr int kTablePriority = kFirstTouchPriority + 90;
constexpr engine::Size kRowSize{256, 35};
constexpr engine::Color kWinnerColor{130, 255, 39};

MorwickWorldModel& world() {
    return *Client::sharedInstance()->getMorwickWorldModel();
}

// Empties the zones from 0 upwards and stops at the first index for which getZoneLayer returns
// null, so the number of zones need not be known here.
void clearEmblem(TabardIconBig& emblem) {
    for (int zone = 0; engine::Layer* layer = emblem.getZoneLayer(zone); ++zone) {
        layer->removeAllChildren();
    }
}

}  // namespace

MorwickViewRatingCell* MorwickViewRatingCell::Load() {
    return loadLayout<MorwickViewRatingCell>("MorwickViewRatingCell");
}

// The row hands itself to the guild list as a listener, so it must withdraw before it is destroyed
// or a late answer would call into freed memory.
MorwickViewRatingCell::~MorwickViewRatingCell() {
    Client::sharedInstance()->getGuildList()->removeListener(this);
}

void MorwickViewRatingCell::bind(engine::Binder& layout) {
    layout.member("tabardIcon", tabardIcon_);
    layout.member("labelClan", labelClan_);
    layout.member("labelRating", labelRating_);
}

void MorwickViewRatingCell::setModel(const pb::morwick::ClanResult& result) {
    result_ = result;
    loadDetails();
}

// Rows are reused and the clan's data may arrive later, so the old name, score and emblem are
// wiped first; otherwise they would stand in for the new clan until the answer came.
void MorwickViewRatingCell::loadDetails() {
    labelClan_->setText({});
    labelRating_->setText({});
    clearEmblem(*tabardIcon_);
    GuildList& clans = *Client::sharedInstance()->getGuildList();
    // Drops the wait for the row's previous clan. It must precede getGuild, or it would cancel the
    // new request instead.
    clans.removeListener(this);
    clans.getGuild(result_.gid(), this, &MorwickViewRatingCell::retrieveGuild, false);
}

void MorwickViewRatingCell::retrieveGuild(const pb::guild::Guild& guild) {
    // The row may have been given another result since it asked, so only the clan it now stands
    // for may fill it. The score is set here too, and so appears together with the name.
    if (guild.id() != result_.gid()) {
        return;
    }
    tabardIcon_->setIcon(guild.guildicon_());
    labelClan_->setText(guild.title());
    labelRating_->setText(GraphicUtils::makeMoneyFormatString(result_.score(), " ", 3));
}

MorwickViewInfo* MorwickViewInfo::Load() {
    return loadLayout<MorwickViewInfo>("MorwickViewInfo");
}

MorwickViewInfo::~MorwickViewInfo() {
    Client::sharedInstance()->getGuildList()->removeListener(this);
    Router::sharedInstance()->removeListener(this);
}

void MorwickViewInfo::bind(engine::Binder& layout) {
    layout.member("labelName", labelName_);
    layout.member("labelLevel", labelLevel_);
    layout.member("altBuildingLayer", altBuildingLayer_);
    layout.member("tabardIcon", tabardIcon_);
    layout.member("winnerHeadLabel", winnerHeadLabel_);
    layout.member("winnerLabel", winnerLabel_);
    layout.member("timeHeadLabel", timeHeadLabel_);
    layout.member("timeLayer", timeLayer_);
    layout.member("tableLayer", tableLayer_);
    layout.member("tableHeadLabel", tableHeadLabel_);
    layout.member("labelEmptyTable", labelEmptyTable_);
    layout.member("spinner", spinner_);
    layout.member("flagLayer", flagLayer_);
    layout.member("layerPicture", layerPicture_);
    layout.member("nodePictureCenter", nodePictureCenter_);
}

void MorwickViewInfo::onLayoutLoaded() {
    tableHeadLabel_->setText(locString(kTableHeadText));
    winnerHeadLabel_->setText(locString(kWinnerHeadText));
    // Stays in place until retrieveGuild puts a clan's name here, so a fortress that nobody holds
    // keeps this text.
    winnerLabel_->setText(locString(kNoWinnerText));
    timeLayer_->setLabel({});
    timeLayer_->setIgnoresAnchor(false);
    timeLayer_->setAnchor({0, 0.5f});
    timeLayer_->setStubLabel(locString(kExpiredText));
    timeLayer_->setAlignment(engine::TextAlign::Left);
    spinner_->setVisible(false);
    setMessageFilter(true);
    Router::sharedInstance()->addListener(this);
    setSelector(proto::MorGetMorwickInfo, &MorwickViewInfo::onMorGetMorwickInfo);
}

// Only stores the model; the screen doesn't change until loadDetails runs.
void MorwickViewInfo::setModel(MorwickModel* model) {
    model_ = model;
}

bool MorwickViewInfo::sortClanResult(const pb::morwick::ClanResult& a, const pb::morwick::ClanResult& b) {
    // The comparison must stay strict, because std::stable_sort requires that equal items don't
    // precede each other; >= would break that.
    return a.score() > b.score();
}

void MorwickViewInfo::sortResults() {
    // Equal scores keep the order in which the model ranked them, earlier entries first.
    std::stable_sort(results_.begin(), results_.end(), sortClanResult);
}

// Reads results_ as it is now, so it has to run after the last change to the results. The text of
// the label is set separately.
void MorwickViewInfo::showEmptyWhenEmpty() {
    labelEmptyTable_->setVisible(results_.empty());
}

// The flag is ignored. The method can run again for the same view, which is why it clears the
// picture and withdraws its guild listener before setting them anew.
void MorwickViewInfo::loadDetails(bool) {
    if (!model_) {
        return;
    }
    const StaticData& data = StaticData::current();
    if (const go::TowerType* camp = StaticData::find(data.getCampTypeMap(), model_->getLocation().citytypeid())) {
        labelLevel_->setText(formatText("%i", model_->getMorwickType().quality()));
        // A title id of 0 means there is no title, and the name is left blank. If the type isn't
        // found at all, both labels keep their previous text.
        labelName_->setText(camp->title2id() != 0 ? locString(TextId{camp->title2id()}) : std::string());
    }

    altBuildingLayer_->removeAllChildren();
    ContentManager& content = ContentManager::current();
    if (const std::string picture = model_->getPictureName();
        !picture.empty() && content.spriteFrameInternal(picture)) {
        engine::Sprite* sprite = content.sprite(picture);
        const float width = altBuildingLayer_->contentSize().width;
        sprite->setAnchor({0.5f, 0});
        sprite->setPosition({width / 2, 0});
        if (sprite->contentSize().width > 0) {
            // Shrinks a wide picture to the layer but never enlarges a small one: in a layer 200
            // wide, a sprite of 400 gets scale 0.5 and one of 100 stays at 1. The check above
            // avoids dividing by a zero width.
            sprite->setScale(std::min(1.0f, width / sprite->contentSize().width));
        }
        altBuildingLayer_->addChild(sprite);
    }

    // In peace the fortress may have a holder to look up, and the timer runs to getFinishTimeMs;
    // in a fight it runs to the start of peace. In other phases the heading and the timer are left
    // alone.
    if (world().getPhase() == MorwickWorldModel::PEACE) {
        if (model_->getLocation().guildid() > 0) {
            GuildList& clans = *Client::sharedInstance()->getGuildList();
            clans.removeListener(this);
            clans.getGuild(model_->getLocation().guildid(), this, &MorwickViewInfo::retrieveGuild, false);
        }
        timeHeadLabel_->setText(locString(kPeaceText));
        timeLayer_->setTime(world().getFinishTimeMs(), TimeLayer::TimeType::Deadline);
    } else if (world().getPhase() == MorwickWorldModel::FIGHT) {
        timeHeadLabel_->setText(locString(kFightText));
        timeLayer_->setTime(world().getStartPeaceTimeMs(), TimeLayer::TimeType::Deadline);
    }

    clearTable();
    const int64_t openPeriod = data.getGlobalIntByKey(GlobalConstants::kMorwickScoreOpenPhaseFieldNumber);
    // During a fight the scores stay hidden until the period index reaches the configured one.
    // With a setting of 3, periods 0 to 2 show the empty text and period 3 shows the ranking.
    if (world().getPhase() == MorwickWorldModel::FIGHT && world().getPeriodIndex() < openPeriod) {
        labelEmptyTable_->setText(locString(kEmptyText));
        if (table_) {
            updateTable(true);
        }
    } else if (model_->hasInfo()) {
        // The ranking is sorted in the view's own copy, so the model's order is untouched.
        results_ = model_->getClanResults();
        sortResults();
        if (results_.empty()) {
            labelEmptyTable_->setText(locString(kEmptyText));
        }
        updateTable(true);
    } else {
        // The model has no results yet, so the spinner runs until the reply for these coordinates
        // arrives.
        gameCommand::MorGetMorwickInfo::create(model_->getX(), model_->getY())->execute(false);
        spinner_->setVisible(true);
        spinner_->playAnimation();
    }
    showEmptyWhenEmpty();
}

void MorwickViewInfo::onMorGetMorwickInfo(const GameServer::rttiMsg& envelope) {
    const auto* reply = envelope.as<proto::MorGetMorwickInfo_out>();
    // The reply comes through the shared router and may concern another fortress, so its
    // coordinates must match the current model, which may also have changed since the request.
    if (reply && model_ && reply->indata().x() == model_->getX() && reply->indata().y() == model_->getY()) {
        // The spinner stops before the code is checked, so that a failed request ends the wait as
        // well.
        spinner_->stopAnimation();
        spinner_->setVisible(false);
        if (reply->code() == cm::OK) {
            results_.clear();
            if (reply->info().otherclanresults().empty()) {
                labelEmptyTable_->setText(locString(kEmptyText));
                if (table_) {
                    updateTable(true);
                }
            } else {
                results_.assign(reply->info().otherclanresults().begin(), reply->info().otherclanresults().end());
                sortResults();
                updateTable(true);
                labelEmptyTable_->setText({});
            }
        } else {
            labelEmptyTable_->setText(locString(kEmptyText));
        }
    }
    showEmptyWhenEmpty();
}

// Reloads an existing table, with or without its scroll position. Otherwise the table is created
// on the first call that has results, so a fortress without any never gets one.
void MorwickViewInfo::updateTable(bool keepOffset) {
    if (table_) {
        keepOffset ? table_->reloadDataKeepingOffset() : table_->reloadData();
        return;
    }
    if (results_.empty()) {
        return;
    }
    table_ = engine::TableView::create(this, tableLayer_->contentSize());
    table_->setDelegate(this);
    table_->setDirection(engine::ScrollDirection::Vertical);
    table_->setFillOrder(engine::FillOrder::TopDown);
    table_->setPosition({0, 0});
    table_->setAnchor({0, 0});
    tableLayer_->addChild(table_);
    table_->setTouchMode(engine::TouchMode::OneByOne);
    table_->setTouchPriority(kTablePriority);
    table_->setTouchEnabled(true);
}

engine::Size MorwickViewInfo::cellSizeForTable(engine::TableView*) {
    return {scaled(kRowSize.width), scaled(kRowSize.height)};
}

engine::TableCell* MorwickViewInfo::tableCellAtIndex(engine::TableView* table, size_t index) {
    MorwickViewRatingCell* cell = table->dequeueCell<MorwickViewRatingCell>();
    if (!cell) {
        cell = MorwickViewRatingCell::Load();
    }
    // The index is checked against results_ because the list can change between reloads; a row
    // beyond its end is returned without new data.
    if (cell && index < results_.size()) {
        cell->setModel(results_[index]);
    }
    return cell;
}

void MorwickViewInfo::retrieveGuild(const pb::guild::Guild& guild) {
    // The answer counts only if that clan still holds the fortress of the current model; a late
    // one for an earlier model is ignored.
    if (!model_ || guild.id() != model_->getLocation().guildid()) {
        return;
    }
    tabardIcon_->setIcon(guild.guildicon_());
    winnerLabel_->setText(guild.title());
    winnerLabel_->setColor(kWinnerColor);
}
