/*
 * Works out what the row of one notice shows and copies it into the row's controls. The manager's
 * refresh reads the notice and the game's models and stores names, texts, flags and either a
 * target time or a count, which the cell then reads through getters. The line below the
 * description is picked by counterLine, which can also hide the row, and a zero text id or zero
 * time in its result means that this part is absent. A press travels from the cell to the manager,
 * which closes the window and runs the city's handler for the notice's type.
 */
#include "screens/notice/NotificationCell.h"

#include <algorithm>
#include <optional>

#include "engine/render/Sprite.h"
#include "engine/text/Label.h"
#include "logic/core/Numbers.h"
#include "logic/core/StringUtils.h"
#include "logic/model/Client.h"
#include "logic/model/Country.h"
#include "logic/model/ProcessCenter.h"
#include "logic/model/city/Building.h"
#include "logic/model/city/City.h"
#include "logic/model/fortress/MorwickModel.h"
#include "logic/model/fortress/MorwickWorldModel.h"
#include "logic/model/game/LocaleModel.h"
#include "logic/model/game/Model.h"
#include "logic/model/quest/DailyQuest.h"
#include "logic/model/tournament/CTFModel.h"
#include "logic/model/window/WindowModel.h"
#include "logic/rules/StaticData.h"
#include "screens/city/CityView.h"
#include "screens/city/walker/AnimationMovingCenter.h"
#include "screens/notice/NoticeTexts.h"
#include "ui/window/button/IconButton.h"
#include "ui/window/indicator/TimePanel.h"

namespace {

constexpr int kDailyQuestsTab = 2;
constexpr int kExpeditionsTab = 3;
constexpr int kAdventuresTab = StaticData::kAdventuresTab;

/// A row's line under the description: a subtitle and either a count or a countdown.
struct CounterLine {
    // Zero stands for no subtitle; refresh then hides the subtitle label.
    TextId subtitle{};
    // Zero stands for no countdown. Any other value wins over count, since refresh reads the count
    // only when this is zero.
    int64_t countdownTo = 0;
    std::string count;
};

constexpr TextId kWaitSubtitle{40502780};  // "More in"

std::string fraction(int value, int max) {
    return stringFormat("%d/%d", value, max);
}

/// A count while some are left, else a countdown to the finder tab's renewal.
CounterLine countOrRenewal(int left, int max, int tab, TextId subtitle, const char* format, int64_t now) {
    // With 3 left of 5 the count reads "3/5" and no time is set. With 0 left, at time 1000 and
    // with 500 remaining until the refresh, the count stays empty and the countdown aims at 1500.
    if (left > 0) {
        return {subtitle, 0, stringFormat(format, left, max)};
    }
    return {kWaitSubtitle, saturatedSum(now, StaticData::getRemainingTimeToRefreshFor(tab)), {}};
}

/// Without the player's search data of the tab or its static settings the row shows no counter.
std::optional<CounterLine> adventuresLine(int64_t now) {
    if (!StaticData::isTabActive(kAdventuresTab)) {
        return std::nullopt;
    }
    const auto& tabs = Client::sharedInstance()->getTabData();
    const auto& settings = StaticData::current().getThiefTabSettings();
    const auto found = tabs.find(kAdventuresTab);
    // The tab number is used below as an index into the settings, so they must hold at least one
    // entry more than that number.
    if (found == tabs.end() || settings.size() <= static_cast<size_t>(kAdventuresTab)) {
        return std::nullopt;
    }
    return countOrRenewal(found->second.freesearchcounter(), settings[kAdventuresTab].freesearch(), kAdventuresTab,
                          41977634, "%d/%d", now);
}

std::optional<CounterLine> morwickTimeLine(int64_t now) {
    const MorwickWorldModel& world = *Client::sharedInstance()->getMorwickWorldModel();
    CounterLine line;
    // A phase other than these two leaves the subtitle at zero, so the row can still have a
    // countdown but no words above it.
    if (world.getPhase() == MorwickWorldModel::PEACE) {
        line.subtitle = 40334434;
    } else if (world.getPhase() == MorwickWorldModel::FIGHT) {
        const auto& fortresses = world.getMorwicks();
        // One purchased fortress is enough; with no fortresses at all this is false and the second
        // text below is used.
        const bool bought =
            std::any_of(fortresses.begin(), fortresses.end(), [](auto& entry) { return entry.second->isPurchased(); });
        line.subtitle = bought && !world.isLastPeriod() ? TextId{41977627} : TextId{40334409};
    }
    // A time that is not in the future leaves the countdown at zero, so refresh shows the subtitle
    // without a time panel.
    if (const int64_t next = world.getNextTime(); next > now) {
        line.countdownTo = next;
    }
    return line;
}

// Writes the caller's visibility flag as well as giving a line. With no clickable walker, or no
// walkers at all, the row is marked hidden, yet a line with the next click time is still returned
// so that the manager's fields stay consistent.
std::optional<CounterLine> walkersLine(bool& visible) {
    const auto& walkers = AnimationMovingCenter::current().getModels(AMCS_OWN);
    const int clickable = static_cast<int>(
        std::count_if(walkers.begin(), walkers.end(), [](auto& entry) { return entry.second->isClickable(); }));
    visible = clickable > 0;
    if (!visible) {
        return CounterLine{41978170, AnimationMovingCenter::current().getNextClickTime(), {}};
    }
    return CounterLine{42025413, 0, fraction(clickable, static_cast<int>(walkers.size()))};
}

// A city without a hall gives 0, so the callers show 0 after the slash instead of reading through
// a null pointer.
int hallStat(pb::statvalue::StatName stat) {
    const Building* hall = Client::sharedInstance()->getCurCity()->getHall();
    return hall ? truncatedTo<int>(hall->getStat(stat)) : 0;
}

/// The counter line of a notice, if its type has one now.
std::optional<CounterLine> counterLine(const GameNotification& notice, int64_t now, bool& visible) {
    Client& client = *Client::sharedInstance();
    // Each case gives a subtitle with a count or with a countdown, or nothing. A line built from
    // two values leaves the count empty, which is what marks it as a countdown.
    switch (notice.type) {
    case NT_NEWBIE_OFFER:
    case NT_UNDER_ATTACK:
        if (notice.actionTime > 0) {
            return CounterLine{notice.type == NT_NEWBIE_OFFER ? TextId{41977624} : TextId{41977062}, notice.actionTime};
        }
        return std::nullopt;
    case NT_FRIEND_CLICKS:
        // Text carried by the notice is shown as the count as it stands; the refresh time is used
        // only when there is none.
        if (!notice.text.empty()) {
            return CounterLine{41978173, 0, notice.text};
        }
        return CounterLine{41978170, AnimationMovingCenter::current().refreshat()};
    case NT_CAVES:
        if (!notice.text.empty()) {
            return CounterLine{41978179, 0, notice.text};
        }
        return CounterLine{1594456, client.getCountry()->getDailyCaves().refreshedat()};
    case NT_DAILY_QUESTS: {
        const DailyQuest& quests = *client.getDailyQuest();
        return countOrRenewal(quests.getAvaliableQuestCount(), quests.getMaxQuestCount(), kDailyQuestsTab, 41978185,
                              "%d/%d", now);
    }
    case NT_EXPEDITIONS_AVAILABLE: {
        const DailyQuest& quests = *client.getDailyQuest();
        return countOrRenewal(quests.getExpeditionsCount(), quests.getMaxExpeditionsCount(), kExpeditionsTab, 41978182,
                              "%d / %d", now);
    }
    case NT_ADVENTURES:
        return adventuresLine(now);
    case NT_PORTAL:
        // Once the portal's time has come there is no line at all, not even a subtitle.
        if (const int64_t next = StaticData::current().getNextClickPortalTime(); next > now) {
            return CounterLine{43927225, next};
        }
        return std::nullopt;
    case NT_WALKERS_CLICK:
        return walkersLine(visible);
    case NT_CAMP_CAPTURED:
        return CounterLine{40119568, 0,
                           fraction(static_cast<int>(client.getCurCity()->getCampList().size()),
                                    hallStat(pb::statvalue::CAMP_CAPTURE))};
    case NT_CAMP_BESIEGED:
        return CounterLine{40119568, 0,
                           fraction(static_cast<int>(client.getCurCity()->getSpotMap().size()),
                                    hallStat(pb::statvalue::CAMP_VAMPIRE))};
    case NT_MORWICK_TIME:
        return morwickTimeLine(now);
    case NT_MORWICK_WIN: {
        const MorwickWorldModel& world = *client.getMorwickWorldModel();
        // Two conditions must hold: a winning fortress exists and it has no award yet. Otherwise
        // the row keeps only its title and description.
        if (const MorwickModel* won = world.getWinningMorwick(); won && !won->hasAward()) {
            // "The next reward comes in": the row stands only in a period of peace with a later one to come, whose
            // start brings the winners' next reward; the war comes only after the last.
            return CounterLine{41977630, world.getNextAvailableEventTime()};
        }
        return std::nullopt;
    }
    case NT_CLAN_GIFT: {
        const Country& country = *client.getCountry();
        if (const int left = country.getClanGiftsCountRemain(); left > 0) {
            return CounterLine{41978158, 0, fraction(left, country.getClanGiftsCountMax())};
        }
        return std::nullopt;
    }
    case NT_CTF_EVENT:
        return CounterLine{41977065, client.getCTFModel()->getFinishTime()};
    default:
        return std::nullopt;
    }
}

/// Where a press on the row of a type leads in the city.
std::optional<CityView::NoticeHandler> cityHandler(NoticeType type) {
    // This type is answered before the table is searched, so an entry for it in the table would
    // have no effect.
    if (type == NT_X2_OFFER) {
        return &CityView::onFacebookButtonClick;
    }
    const auto& handlers = CityView::noticeHandlers();
    const auto found = handlers.find(type);
    return found == handlers.end() ? std::nullopt : std::optional(found->second);
}

}  // namespace

// The time panel's manager is built from the member model_, because the parameter has been moved
// from by then. This relies on model_ being declared before timePanelManager_ in the class. The
// call to refresh makes the getters valid as soon as the object exists.
NotificationCellManager::NotificationCellManager(std::shared_ptr<Model> model, const GameNotification& notice)
    : model_(std::move(model)), notice_(notice), timePanelManager_(std::make_shared<TimePanelManager>(model_)) {
    refresh();
}

// Rebuilds the shown values from the stored copy of the notice, so a later change to the original
// does not reach the row. The time is read once, so that the texts and the counter line are worked
// out for the same moment.
void NotificationCellManager::refresh() {
    const int64_t now = ProcessCenter::now();
    spriteNewVisible_ = notice_.isNew();
    leftIconBackgroundSpriteName_ = GameNotificationCenter::getIconBackByGroup(notice_.group);
    leftIconSpriteName_ = GameNotificationCenter::getIconByType(notice_.type);
    // The countdown branch below does not write the count, so an old one would otherwise remain
    // from an earlier refresh.
    count_.clear();
    // This must come before counterLine, which receives the flag by reference and may overwrite it
    // for walkers.
    visible_ = notice_.type != NT_RANDOM_TASK;

    const NoticeTexts texts = noticeTexts(notice_.type, now);
    title_ = texts.header;
    description_ = texts.text;

    const LocaleModel& locale = *model_->getLocaleModel();
    const std::optional<CounterLine> line = counterLine(notice_, now, visible_);
    subtitleVisible_ = line && line->subtitle;
    // When there is no subtitle the old string stays in place; the cell reads it only while the
    // flag is true.
    if (subtitleVisible_) {
        subtitle_ = locale.getLocalizedString(line->subtitle);
    }
    // The time panel and the count label exclude each other: a line with a target time hides the
    // label, and a line without one shows the label only if the count has text.
    timePanelVisible_ = line && line->countdownTo != 0;
    if (timePanelVisible_) {
        timePanelManager_->setTargetServerTime(line->countdownTo);
        countLabelVisible_ = false;
    } else {
        count_ = line ? line->count : std::string{};
        countLabelVisible_ = !count_.empty();
    }
}

// The window's state is removed before the handler runs, so a state opened by the handler is not
// the one taken away. Without a city view, or for a type with no handler, the press only closes
// the window.
void NotificationCellManager::handleClick() {
    model_->getWindowModel()->removeLastState();
    if (CityView* city = CityView::current()) {
        if (const auto handler = cityHandler(notice_.type)) {
            (city->**handler)();
        }
    }
}

// The button holds this cell as an observer, so the link is cut while the members still exist.
// Called from a destructor, the method resolves to this class's own version.
NotificationCell::~NotificationCell() {
    processManagerDeassignment();
}

// All these members are used without a null check when a manager is assigned, except that the
// button is checked on release. The layout must therefore supply them before that.
void NotificationCell::bind(engine::Binder& layout) {
    layout.member("spriteNew", spriteNew_);
    layout.member("leftIconBackgroundSprite", leftIconBackgroundSprite_);
    layout.member("leftIconSprite", leftIconSprite_);
    layout.member("titleLabel", titleLabel_);
    layout.member("descriptionLabel", descriptionLabel_);
    layout.member("subtitleLabel", subtitleLabel_);
    layout.member("countLabel", countLabel_);
    layout.member("timePanel", timePanel_);
    layout.member("helpButton", helpButton_);
}

void NotificationCell::processManagerAssignment() {
    const NotificationCellManager& row = *manager_;
    spriteNew_->setVisible(row.isSpriteNewVisible());
    leftIconBackgroundSprite_->setFrame(graphics_.getSpriteFrame(row.getLeftIconBackgroundSpriteName()));
    leftIconSprite_->setFrame(graphics_.getSpriteFrame(row.getLeftIconSpriteName()));
    titleLabel_->setText(row.getTitleString());
    descriptionLabel_->setText(row.getDescriptionString());
    subtitleLabel_->setVisible(row.isSubtitleVisible());
    // Hidden labels keep their former text, so a reused cell must always set visibility, while
    // text is needed only for what is shown.
    if (row.isSubtitleVisible()) {
        subtitleLabel_->setText(row.getSubtitleString());
    }
    timePanel_->setVisible(row.isTimePanelVisible());
    if (row.isTimePanelVisible()) {
        timePanel_->setManager(row.getTimePanelManager());
    }
    countLabel_->setVisible(row.isCountLabelVisible());
    if (row.isCountLabelVisible()) {
        countLabel_->setText(row.getCountString());
    }
    helpButton_->addObserver(this);
}

void NotificationCell::processManagerDeassignment() {
    // The destructor also comes here, possibly for a cell whose layout was never bound, when the
    // button is still null.
    if (helpButton_) {
        helpButton_->removeObserver(this);
    }
}

void NotificationCell::handleClick(SkinnableButton*) {
    if (manager_) {
        manager_->handleClick();
    }
}
