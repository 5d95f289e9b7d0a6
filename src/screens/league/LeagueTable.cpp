#include "screens/league/LeagueTable.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "engine/control/Button.h"
#include "engine/render/NineSlice.h"
#include "engine/render/Sprite.h"
#include "engine/text/Label.h"
#include "logic/content/ContentManager.h"
#include "logic/core/FormatText.h"
#include "logic/core/Numbers.h"
#include "logic/model/Client.h"
#include "logic/model/ProcessCenter.h"
#include "logic/model/tournament/TournamentModel.h"
#include "logic/rules/LocString.h"
#include "logic/rules/StaticData.h"
#include "screens/city/HudClearance.h"
#include "ui/layout/LayoutHelper.h"
#include "ui/widget/Metrics.h"
#include "ui/widget/alert/AlertBoxView.h"
#include "ui/widget/badge/UserDataView.h"
#include "ui/widget/progress/SpinnerComponent.h"
#include "ui/widget/progress/TimeLayer.h"
#include "ui/widget/text/LabelExtension.h"

namespace tournament = pb::tournament;

namespace {

constexpr TextId kTakeText{46353};
constexpr TextId kBonusNameText{42195176};
constexpr TextId kTableEmptyText{1066257};
constexpr TextId kNextLeagueText{42195181};
constexpr TextId kRefreshText{1594456};
constexpr TextId kSeasonEndText{42371122};
constexpr TextId kLeagueBonusText{42196331};
constexpr TextId kDoneText{42196338};
constexpr TextId kNoBonusText{44195002};   // "League bonuses are not paid out yet."
constexpr TextId kBonusDueText{44195003};  // "Next bonus in"
constexpr TextId kOkText{40175125};
/// How long after the bonus falls due the standing is asked for again, so that the server's clock has passed it too.
constexpr int64_t kBonusAskAfterMs = 1000;
constexpr int kTakePriority = kFirstTouchPriority + 79;
constexpr int kTablePriority = kFirstTouchPriority + 80;
constexpr engine::Size kRowSize{325, 26};
constexpr engine::Color kHeadColor{93, 53, 0};
constexpr engine::Color kWinningColor{246, 215, 93};
constexpr engine::Color kFallColor{209, 34, 0};
constexpr engine::Color kRiseColor{130, 255, 39};
constexpr int kPassedCells = LeagueTable::kInfoCells - 1;

std::string textOf(int64_t id) {
    return id ? locString(TextId{id}) : "";
}

void showIcon(engine::Layer* layer, const std::string& name) {
    layer->removeAllChildren();
    if (name.empty()) {
        return;
    }
    if (engine::Sprite* icon = ContentManager::current().sprite(name + ".png")) {
        icon->setAnchor({0.5f, 0.5f});
        icon->setPosition(layer->contentSize().center());
        layer->addChild(icon);
    }
}

void styleCountdown(TimeLayer* layer, const char* headFont, const char* timeFont, TextId head,
                    engine::TextAlign alignment) {
    layer->setAlignment(alignment);
    layer->setFntFileHead(headFont);
    layer->setFntFileTime(timeFont);
    layer->setFontColor(kHeadColor, true);
    layer->setLabel(locString(head));
    layer->setTime(0, TimeLayer::TimeType::Deadline);
}

}  // namespace

LeagueInfoCell* LeagueInfoCell::load() {
    return loadLayout<LeagueInfoCell>("LeagueInfoCell");
}

void LeagueInfoCell::bind(engine::Binder& layout) {
    layout.member("layerHolder", layerHolder_);
    layout.member("layerIcon", layerIcon_);
    layout.member("labelName", labelName_);
    layout.member("layerDone", layerDone_);
    layout.member("labelDone", labelDone_);
    layout.member("layerPrizes", layerPrizes_);
}

void LeagueInfoCell::onLayoutLoaded() {
    labelDone_->setText(locString(kDoneText));
}

void LeagueInfoCell::reset(const tournament::LeagueTournamentDescription& league, bool done) {
    labelName_->setText(textOf(league.title_id()));
    showIcon(layerIcon_, league.title_icon());
    layerPrizes_->removeAllChildren();
    if (!done) {
        std::string line;
        for (const cm::ValuedResource& prize : league.win_prizes()) {
            line +=
                formatText("[OT=%u,spec=%lld,count=%lld] ", static_cast<unsigned>(prize.description().type()),
                           static_cast<long long>(prize.description().spec()), static_cast<long long>(prize.amount()));
        }
        if (!line.empty()) {
            LabelExtension* prizes = LabelExtension::create();
            prizes->setContentSize(layerPrizes_->contentSize());
            prizes->setFontColor(engine::kWhite);
            prizes->setAlignment(engine::TextAlign::Right);
            prizes->setFont("Tahoma30Bold5Shadow.fnt");
            prizes->setString(line);
            prizes->setPosition({0, layerPrizes_->contentSize().height / 4});
            layerPrizes_->addChild(prizes);
        }
    }
    layerDone_->setVisible(done);
}

LeaguePlayerCell* LeaguePlayerCell::load() {
    return loadLayout<LeaguePlayerCell>("LeaguePlayerCell");
}

void LeaguePlayerCell::bind(engine::Binder& layout) {
    layout.member("layerHolder", layerHolder_);
    layout.member("spriteBackHightlight", spriteBackHightlight_);
    layout.member("layerPlaceBack", layerPlaceBack_);
    layout.member("labelPlace", labelPlace_);
    layout.member("spriteArrowDown", spriteArrowDown_);
    layout.member("spriteArrowUp", spriteArrowUp_);
    layout.member("labelPlaceNoChanges", labelPlaceNoChanges_);
    layout.member("labelPlaceChange", labelPlaceChange_);
    layout.member("userDataView", userDataView_);
    layout.member("spriteScoreIcon", spriteScoreIcon_);
    layout.member("labelScore", labelScore_);
}

void LeaguePlayerCell::onLayoutLoaded() {
    userDataView_->setMinimalView();
}

void LeaguePlayerCell::resetPlayer(const tournament::LeagueRank& rank, pb::quest::QuestObjectiveType targetType,
                                   int64_t targetSpec, bool winningPlace) {
    const go::User& user = Client::sharedInstance()->getUser();
    const bool mine = rank.user_id() == user.id();
    spriteBackHightlight_->setVisible(mine);
    setPlace(rank.place(), winningPlace);

    spriteArrowDown_->setVisible(false);
    spriteArrowUp_->setVisible(false);
    labelPlaceNoChanges_->setVisible(false);
    if (rank.offset() < 0) {
        spriteArrowDown_->setVisible(true);
        labelPlaceChange_->setText(formatText("%d", -rank.offset()));
        labelPlaceChange_->setColor(kFallColor);
    } else if (rank.offset() > 0) {
        spriteArrowUp_->setVisible(true);
        labelPlaceChange_->setText(formatText("%d", rank.offset()));
        labelPlaceChange_->setColor(kRiseColor);
    } else {
        labelPlaceNoChanges_->setVisible(true);
        labelPlaceChange_->setText("");
    }

    // A reused row must not go on showing the player it showed before.
    if (rank.has_user_data()) {
        userDataView_->setSud(rank.user_data());
    } else if (mine) {
        userDataView_->setSud(user.sud_());
    } else {
        userDataView_->setSud(cm::ShortUserData());
    }

    const std::string icon = targetType == pb::quest::OBJECTIVE_TASK_GET_ITEM
                                 ? StaticData::current().getIconForItem(targetSpec)
                                 : std::string("icon_point.png");
    if (engine::SpriteFrame* frame = ContentManager::current().spriteFrame(icon)) {
        spriteScoreIcon_->setFrame(frame);
    }
    labelScore_->setText(formatText("%lld", static_cast<long long>(rank.score())));
}

void LeaguePlayerCell::setPlace(int place, bool winningPlace) {
    labelPlace_->setText(formatText("%d", place));
    layerPlaceBack_->setVisible(winningPlace);
    labelPlace_->setColor(winningPlace ? kWinningColor : engine::kWhite);
}

LeagueTable* LeagueTable::load() {
    return loadLayout<LeagueTable>("LeagueTable");
}

LeagueTable::~LeagueTable() {
    if (Client* client = Client::sharedInstance(); client && client->getTournamentModel()) {
        client->getTournamentModel()->leagueSignal.disconnect(this, &LeagueTable::updateLeagueTable);
    }
}

void LeagueTable::bind(engine::Binder& layout) {
    layout.member("layerHolder", layerHolder_);
    layout.member("layerLeague", layerLeague_);
    layout.member("layerLeagueIcon", layerLeagueIcon_);
    layout.member("labelLeagueName", labelLeagueName_);
    layout.member("timeLayerRefreshAfter", timeLayerRefreshAfter_);
    layout.member("labelBonusName", labelBonusName_);
    layout.member("layerBonusContent", layerBonusContent_);
    layout.member("buttonTake", buttonTake_);
    layout.member("timeLayerBonusDue", timeLayerBonusDue_);
    layout.member("labelBonusNone", labelBonusNone_);
    layout.member("timeLayerSeasonEnd", timeLayerSeasonEnd_);
    layout.member("layerTable", layerTable_);
    layout.member("labelTableEmpty", labelTableEmpty_);
    layout.member("layerTableLoading", layerTableLoading_);
    layout.member("labelNextLeague", labelNextLeague_);
    for (int cell = 0; cell < kInfoCells; ++cell) {
        layout.member("leagueInfoCell" + std::to_string(cell + 1), infoCells_[cell]);
    }
    layout.member("layerLeagueBonus", layerLeagueBonus_);
    layout.member("labelLeagueBonus", labelLeagueBonus_);
    layout.selector("onButtonTakePress", &LeagueTable::onButtonTakePress);
}

void LeagueTable::onLayoutLoaded() {
    labelLeagueName_->setText("");
    buttonTake_->setTouchPriority(kTakePriority);
    buttonTake_->setTitleFont("Tahoma36Bold5Shadow.fnt");
    buttonTake_->setTitle(locString(kTakeText));
    buttonTake_->setEnabled(false);
    // Mends a Collect that looked live while the standing was on its way: until the standing says whether the league
    // pays a bonus, none stands where its words will.
    buttonTake_->setVisible(false);
    labelBonusName_->setText(locString(kBonusNameText));
    labelTableEmpty_->setText(locString(kTableEmptyText));
    labelNextLeague_->setText(locString(kNextLeagueText));
    // The renewal stands under the league's name, flush with it; the bonus's time under its head and the season's end
    // under the table, each in the middle of what it speaks of, whatever the width of the time that it shows.
    styleCountdown(timeLayerRefreshAfter_, "Tahoma30Bold.fnt", "Tahoma30Bold5Shadow.fnt", kRefreshText,
                   engine::TextAlign::Left);
    styleCountdown(timeLayerSeasonEnd_, "Tahoma36Bold.fnt", "Tahoma36Bold5Shadow.fnt", kSeasonEndText,
                   engine::TextAlign::Center);
    styleCountdown(timeLayerBonusDue_, "Tahoma30Bold.fnt", "Tahoma30Bold5Shadow.fnt", kBonusDueText,
                   engine::TextAlign::Center);
    timeLayerBonusDue_->setVisible(false);
    labelBonusNone_->setWrapWidth(layerBonusContent_->contentSize().width);
    labelBonusNone_->setText(locString(kNoBonusText));
    labelLeagueBonus_->setWrapWidth(layerLeagueBonus_->contentSize().width);
    labelLeagueBonus_->setFont("Tahoma30Bold5ShadowNear.fnt");
    labelLeagueBonus_->setText(locString(kLeagueBonusText));
    layerLeagueBonus_->setVisible(false);

    SpinnerComponent* spinner = SpinnerComponent::Load();
    spinner->setAnchor({0.5f, 0.5f});
    spinner->setPosition(layerTableLoading_->contentSize().center());
    spinner->playAnimation();
    layerTableLoading_->addChild(spinner);
    labelTableEmpty_->setVisible(false);

    table_ = engine::TableView::create(this, layerTable_->contentSize());
    table_->setDelegate(this);
    table_->setDirection(engine::ScrollDirection::Vertical);
    table_->setTouchMode(engine::TouchMode::OneByOne);
    table_->setTouchPriority(kTablePriority);
    table_->setTouchEnabled(true);
    table_->setFillOrder(engine::FillOrder::TopDown);
    table_->setIgnoresAnchor(false);
    table_->setAnchor({0.5f, 0.5f});
    table_->setPosition(layerTable_->contentSize().center());
    layerTable_->addChild(table_);
    // The layout sizes the table for a phone's height: on a taller screen it grows into the room that the HUD leaves
    // rather than cut its last rows, once the standing has come.
    hudClearance::growsIntoRoomOnceItsRowsCome(*table_);
    // The league's column rises whole with the window's top: its leagues read as one list from there, in their order,
    // and what the window gains stays under the list rather than between its leagues.
    hudClearance::keepsToTheTop(*layerLeague_);

    for (LeagueInfoCell* cell : infoCells_) {
        cell->setVisible(false);
    }
    TournamentModel* model = Client::sharedInstance()->getTournamentModel();
    model->leagueSignal.connect(this, &LeagueTable::updateLeagueTable);
    model->sendUpdateRequest();
}

void LeagueTable::onButtonTabPress(engine::Object* sender) {
    // The window's tabs send their boxed id.
    if (const auto* node = dynamic_cast<const engine::Node*>(sender)) {
        switchTab(node->tag());
    } else {
        switchTab(engine::unbox<int>(sender));
    }
}

void LeagueTable::onButtonTakePress() {
    if (!buttonTake_->isEnabled()) {
        return;
    }
    buttonTake_->setEnabled(false);
    // The server offers no way to take the bonus: the player hears so rather than a button that greys for nothing.
    AlertBoxView::showAlert(AlertBox::PIC_ALERT_06, locString(kBonusNameText), locString(kNoBonusText), {},
                            {AlertBox::button(locString(kOkText), AlertBox::GREEN, 0)});
}

void LeagueTable::askForStanding() {
    Client::sharedInstance()->getTournamentModel()->sendUpdateRequest();
}

void LeagueTable::showBonus(const tournament::LeagueTournament& league) {
    const bool due = ProcessCenter::now() > league.periodic_bonus_availailable_at();
    // Mends a countdown to a bonus that never comes, renewed with every period: a league that lists no periodic
    // prizes says that it pays none, and offers no Collect.
    const bool offered = due && !paysNoBonus_;
    labelBonusNone_->setVisible(paysNoBonus_);
    buttonTake_->setEnabled(offered);
    // A disabled Collect looks live and answers nothing: until the bonus is due, the time it is due stands in its
    // place, and the standing is asked for again once that time has come.
    buttonTake_->setVisible(offered);
    timeLayerBonusDue_->setVisible(!due && !paysNoBonus_);
    if (!due) {
        timeLayerBonusDue_->setTime(league.periodic_bonus_availailable_at(), TimeLayer::TimeType::Deadline);
        unschedule(&LeagueTable::askForStanding);
        const int64_t waitMs = saturatedDifference(league.periodic_bonus_availailable_at(), ProcessCenter::now());
        scheduleOnce(&LeagueTable::askForStanding, static_cast<float>(waitMs + kBonusAskAfterMs) / 1000);
    }
}

void LeagueTable::updateLeagueTable() {
    layerTableLoading_->removeAllChildren();
    rows_.clear();
    reinit(Client::sharedInstance()->getTournamentModel()->getLeagueTournament());
}

void LeagueTable::reinit(const tournament::LeagueTournament& league) {
    timeLayerRefreshAfter_->setTime(league.ends_at(), TimeLayer::TimeType::Deadline);
    TournamentModel* model = Client::sharedInstance()->getTournamentModel();
    const tournament::TournamentDescription description = model->getActiveTournamentDescription();
    timeLayerSeasonEnd_->setTime(model->getTournamentFinishTS(), TimeLayer::TimeType::Deadline);
    if (description.type() == tournament::LEAGUE && description.has_metadata()) {
        tournament::LeaguesMetadata metadata;
        if (metadata.ParseFromString(description.metadata())) {
            resetMetadata(metadata, league.league_type_id());
        }
    }
    showBonus(league);
    rows_.assign(league.ranks().begin(), league.ranks().end());
    labelTableEmpty_->setVisible(rows_.empty());
    const engine::Point offset = table_->contentOffset();
    table_->reloadData();
    setOffsetClamped(offset);
    hudClearance::placeAgainWithRows(*this);
    // The scroll range is that of the new rows only after the reload.
    if (std::exchange(firstFill_, false) && league.has_my_rank()) {
        scrollToCell(league.my_rank().place());
    }
}

void LeagueTable::resetMetadata(const tournament::LeaguesMetadata& metadata, int64_t leagueId) {
    const auto& leagues = metadata.leagues();
    const auto current =
        std::find_if(leagues.begin(), leagues.end(), [&](const auto& league) { return league.id() == leagueId; });
    // Without its league the standing cannot say which leagues lie below and above: keep what is shown.
    if (current == leagues.end()) {
        return;
    }
    winningPlaces_.clear();
    const int index = static_cast<int>(current - leagues.begin());
    for (int cell = 0; cell < kPassedCells; ++cell) {
        LeagueInfoCell* info = infoCells_[cell + 1];
        const int passed = index - 1 - cell;
        info->setVisible(passed >= 0);
        if (passed >= 0) {
            info->reset(leagues[passed], true);
        }
    }
    labelLeagueName_->setText(textOf(current->title_id()));
    showIcon(layerLeagueIcon_, current->title_icon());
    paysNoBonus_ = current->periodic_prizes().empty();
    targetType_ = current->target_type();
    targetSpec_ = current->target_spec();
    for (int32_t place = 1; place <= current->win_ranks(); ++place) {
        winningPlaces_.push_back(place);
    }
    const bool hasNext = index + 1 < leagues.size();
    infoCells_[0]->setVisible(hasNext);
    layerLeagueBonus_->setVisible(hasNext);
    if (hasNext) {
        infoCells_[0]->reset(leagues[index + 1], false);
    }
}

void LeagueTable::scrollToCell(int place) {
    const int count = static_cast<int>(rows_.size());
    if (count == 0) {
        return;
    }
    const int clampedPlace = std::clamp(place, 0, count);
    const engine::Point low = table_->minContentOffset();
    const engine::Point high = table_->maxContentOffset();
    setOffsetClamped({high.x, low.y + (high.y - low.y) * static_cast<float>(clampedPlace) / count});
    const auto row = std::find_if(rows_.begin(), rows_.end(),
                                  [place](const tournament::LeagueRank& rank) { return rank.place() == place; });
    if (row == rows_.end()) {
        return;
    }
    // That share of the range may leave the place's own row cut by an edge, and mends rows cut at both edges of a list
    // grown to whole rows (a sliver of row 24 at its foot at 2000x1500): the row shows whole, under a whole top row.
    table_->scrollToShow(static_cast<size_t>(row - rows_.begin()));
}

void LeagueTable::setOffsetClamped(engine::Point offset) {
    const bool bounces = table_->bounces();
    table_->setBounces(false);
    table_->setContentOffset(offset);
    table_->setBounces(bounces);
}

bool LeagueTable::isWinningPlace(int place) const {
    return std::find(winningPlaces_.begin(), winningPlaces_.end(), place) != winningPlaces_.end();
}

engine::TableCell* LeagueTable::tableCellAtIndex(engine::TableView* table, size_t index) {
    LeaguePlayerCell* cell = table->dequeueCell<LeaguePlayerCell>();
    if (!cell) {
        cell = LeaguePlayerCell::load();
    }
    if (index < rows_.size()) {
        cell->resetPlayer(rows_[index], targetType_, targetSpec_, isWinningPlace(rows_[index].place()));
    }
    return cell;
}

engine::Size LeagueTable::cellSizeForTable(engine::TableView*) {
    return {scaled(kRowSize.width), scaled(kRowSize.height)};
}
