/*
 * Fills one reusable row either from a notice or from a help group, writing straight into the
 * controls. Both ways start with clearCell, because the later steps mostly switch parts on and
 * rely on everything being hidden first. For a notice, fillCounter picks the line below the text
 * by type, and the ground behind that line is shown last, from what became visible. A countdown
 * lives in endMs_: setTime stores it and writes the first text, and the periodic server time call
 * rewrites the label until the end is reached.
 */
#include "screens/notice/NotificationCellView.h"

#include <algorithm>
#include <optional>

#include "engine/render/NineSlice.h"
#include "engine/render/Sprite.h"
#include "engine/text/Label.h"
#include "logic/content/ContentManager.h"
#include "logic/core/FormatText.h"
#include "logic/core/Formats.h"
#include "logic/core/Logger.h"
#include "logic/core/Numbers.h"
#include "logic/core/StringUtils.h"
#include "logic/model/Client.h"
#include "logic/model/Country.h"
#include "logic/model/city/Building.h"
#include "logic/model/city/City.h"
#include "logic/model/fortress/MorwickModel.h"
#include "logic/model/fortress/MorwickWorldModel.h"
#include "logic/model/quest/DailyQuest.h"
#include "logic/model/tournament/CTFModel.h"
#include "logic/rules/LocString.h"
#include "logic/rules/StaticData.h"
#include "screens/city/walker/AnimationMovingCenter.h"
#include "screens/help/FaqGroup.h"
#include "screens/notice/NoticeTexts.h"
#include "ui/layout/LayoutHelper.h"
#include "ui/widget/Metrics.h"

namespace {

constexpr char kSearchPicture[] = "ico_search.png";
constexpr TextId kWaitHeader{40502780};
constexpr int kDailyQuestsTab = 2;
constexpr int kExpeditionsTab = 3;
constexpr int kAdventuresTab = StaticData::kAdventuresTab;

/// The colour of the counter line by the notice's group; other groups keep what the row showed before.
std::optional<engine::Color> counterColor(int group) {
    switch (group) {
    case 1:
        return engine::Color{209, 34, 0};
    case 2:
        return engine::Color{130, 255, 39};
    case 3:
        return engine::Color{255, 255, 255};
    default:
        return std::nullopt;
    }
}

// An empty name gives null without asking the content manager.
engine::SpriteFrame* frameIfAny(const std::string& name) {
    return name.empty() ? nullptr : ContentManager::current().spriteFrameInternal(name);
}

// Without a frame the sprite is left untouched, so it stays hidden only because clearCell hid it
// before.
void showPicture(engine::Sprite& sprite, const std::string& name) {
    if (engine::SpriteFrame* frame = frameIfAny(name)) {
        sprite.setFrame(frame);
        sprite.setVisible(true);
    }
}

// A city without a hall yields 0, which then stands as the limit after the slash.
int hallStat(pb::statvalue::StatName stat) {
    const Building* hall = Client::sharedInstance()->getCurCity()->getHall();
    return hall ? truncatedTo<int>(hall->getStat(stat)) : 0;
}

}  // namespace

NotificationCellView* NotificationCellView::load() {
    return loadLayout<NotificationCellView>("NotificationCellView");
}

// Ends the registration made in onLayoutLoaded, so that the process centre no longer calls a row
// that is gone.
NotificationCellView::~NotificationCellView() {
    Client::sharedInstance()->getProcessCenter()->removeListner(this);
}

void NotificationCellView::bind(engine::Binder& layout) {
    layout.member("spriteBack", spriteBack_);
    layout.member("spriteIconLeftBack", spriteIconLeftBack_);
    layout.member("spriteIconLeft", spriteIconLeft_);
    layout.member("labelHeader", labelHeader_);
    layout.member("labelText", labelText_);
    layout.member("labelTimeCountHeader", labelTimeCountHeader_);
    layout.member("layerTimeCount", layerTimeCount_);
    layout.member("spriteTimeCount", spriteTimeCount_);
    layout.member("labelTimeCount", labelTimeCount_);
    layout.member("spriteIconRight", spriteIconRight_);
    layout.member("spriteNew", spriteNew_);
    layout.member("counterBack", counterBack_);
}

void NotificationCellView::onLayoutLoaded() {
    // The height has to be taken here, before reinitWithFaqGroup can move the header;
    // reinitWithNotification puts it back from this value.
    headerY_ = labelHeader_->position().y;
    // The row listens from loading until its destruction, whether or not a countdown runs;
    // onServerTime itself decides if there is something to do.
    Client::sharedInstance()->getProcessCenter()->addListner(this, ProcessCenter::PERIODIC, kTickMs);
}

// The background sprite is not in the list and stays as it is. A part that is added to the row and
// shown only for some notices belongs in this list, or it would remain from the row's previous
// content.
void NotificationCellView::clearCell() {
    for (engine::Node* node : std::initializer_list<engine::Node*>{
             spriteIconLeftBack_, spriteIconLeft_, labelHeader_, labelText_, labelTimeCountHeader_, spriteTimeCount_,
             labelTimeCount_, spriteIconRight_, spriteNew_, counterBack_}) {
        node->setVisible(false);
    }
    layerTimeCount_->removeAllChildren();
    // Zero is stored as the end and setTime returns before it shows anything, so this resets the
    // countdown without undoing the hiding above.
    setTime(0);
}

void NotificationCellView::setTime(int64_t endMs) {
    // The end is stored even if it has passed, so a new call always replaces the countdown of the
    // row's previous content.
    endMs_ = endMs;
    const int64_t now = ProcessCenter::now();
    // At time 2000 an end of 5000 leaves 3000 and is shown; an end of 2000 leaves 0 and returns
    // here with the clock and label untouched.
    if (endMs < 1 || saturatedDifference(endMs, now) < 1) {
        return;
    }
    spriteTimeCount_->setVisible(true);
    // The label is written only when the text differs from what it already holds.
    if (const std::string left = GraphicUtils::makeTimeFormatString(saturatedDifference(endMs, now), true, 2, false);
        left != labelTimeCount_->text()) {
        labelTimeCount_->setText(left);
    }
    labelTimeCount_->setVisible(true);
}

// Changes only the text and never the visibility, which setTime and fillCounter decide. An end of
// zero means that no countdown runs, so a label holding a count is not overwritten.
void NotificationCellView::onServerTime(int64_t nowMs) {
    if (endMs_ > 0 && endMs_ > nowMs) {
        labelTimeCount_->setText(
            GraphicUtils::makeTimeFormatString(saturatedDifference(endMs_, nowMs), true, 2, false));
    }
}

void NotificationCellView::reinitWithNotification(const GameNotification& notice) {
    clearCell();
    // The copy must be made before fillCounter, which reads the type, text and time from the
    // member and not from the argument.
    notice_ = notice;
    // The row may have served as a help group before, which moves the header to the middle.
    labelHeader_->setPositionY(headerY_);
    if (const auto color = counterColor(notice.group)) {
        labelTimeCountHeader_->setColor(*color);
        labelTimeCount_->setColor(*color);
    }
    showPicture(*spriteIconLeftBack_, GameNotificationCenter::getIconBackByGroup(notice.group));
    spriteNew_->setVisible(notice.isNew());

    const int64_t now = ProcessCenter::now();
    // A type without texts still gets its group's ground, its new mark and its own icon, but no
    // header, text, counter line or search picture, and it is logged.
    const bool described = hasNoticeRow(notice.type);
    if (described) {
        const NoticeTexts texts = noticeTexts(notice.type, now);
        labelHeader_->setText(texts.header);
        labelHeader_->setVisible(true);
        labelText_->setText(texts.text);
        labelText_->setVisible(true);
        fillCounter(now);
    } else {
        LOG_WARNING("NotificationCellView::reinitWithNotification type=%d", notice.type);
    }
    showPicture(*spriteIconLeft_, GameNotificationCenter::getIconByType(notice.type));
    if (described) {
        showPicture(*spriteIconRight_, kSearchPicture);
    }
    // This has to follow fillCounter, since it looks at which counter labels were switched on. If
    // neither was, the ground stays hidden.
    counterBack_->setVisible(labelTimeCountHeader_->isVisible() || labelTimeCount_->isVisible());
}

void NotificationCellView::showCounterHeader(TextId id) {
    labelTimeCountHeader_->setText(locString(id));
    labelTimeCountHeader_->setVisible(true);
}

void NotificationCellView::showCount(const std::string& count) {
    labelTimeCount_->setText(count);
    labelTimeCount_->setVisible(true);
}

// Switches the parts on without writing any text, so the header and the time must be filled by the
// caller. It also shows a header whose text was set directly, without showCounterHeader.
void NotificationCellView::showClock() {
    labelTimeCountHeader_->setVisible(true);
    spriteTimeCount_->setVisible(true);
    labelTimeCount_->setVisible(true);
}

void NotificationCellView::fillCounter(int64_t now) {
    Client& client = *Client::sharedInstance();
    // With 2 left of 5 the label reads "2/5" under the given header. With 0 left, at time 1000 and
    // with 500 remaining, the countdown aims at 1500 under the waiting header. The label is
    // switched on in both cases, the clock picture only for the wait.
    const auto countOrWait = [&](int left, int max, int tab, TextId header, const char* format) {
        if (left < 1) {
            setTime(saturatedSum(now, StaticData::getRemainingTimeToRefreshFor(tab)));
            showCounterHeader(kWaitHeader);
            spriteTimeCount_->setVisible(true);
        } else {
            showCounterHeader(header);
            labelTimeCount_->setText(stringFormat(format, left, max));
        }
        labelTimeCount_->setVisible(true);
    };

    // The order of setTime and the header calls does not matter within a case, as they write
    // different labels. What matters is that a case either counts down or shows a count, since
    // both use labelTimeCount_.
    switch (notice_.type) {
    case NT_NEWBIE_OFFER:
    case NT_UNDER_ATTACK:
        if (notice_.actionTime > 0) {
            setTime(notice_.actionTime);
            showCounterHeader(notice_.type == NT_NEWBIE_OFFER ? TextId{41977624} : TextId{41977062});
            showClock();
        }
        break;
    case NT_FRIEND_CLICKS:
        // A text in the notice is taken as a finished count; without one the row counts down to
        // the refresh time.
        if (!notice_.text.empty()) {
            showCounterHeader(41978173);
            showCount(notice_.text);
        } else {
            showCounterHeader(41978170);
            setTime(AnimationMovingCenter::current().refreshat());
        }
        break;
    case NT_CAVES:
        if (!notice_.text.empty()) {
            showCounterHeader(41978179);
            showCount(notice_.text);
        } else {
            showCounterHeader(1594456);
            setTime(client.getCountry()->getDailyCaves().refreshedat());
        }
        break;
    case NT_DAILY_QUESTS: {
        const DailyQuest& quests = *client.getDailyQuest();
        countOrWait(quests.getAvaliableQuestCount(), quests.getMaxQuestCount(), kDailyQuestsTab, 41978185, "%d/%d");
        break;
    }
    case NT_EXPEDITIONS_AVAILABLE: {
        const DailyQuest& quests = *client.getDailyQuest();
        countOrWait(quests.getExpeditionsCount(), quests.getMaxExpeditionsCount(), kExpeditionsTab, 41978182,
                    "%d / %d");
        break;
    }
    case NT_ADVENTURES: {
        // An inactive tab is logged and the row goes without a counter line, though its header and
        // text are already in place.
        if (!StaticData::isTabActive(kAdventuresTab)) {
            LOG_ERROR("NotificationCellView::reinitWithNotification show notif NT_ADVENTURES when tab is not action");
            break;
        }
        // Without the player's search data of the tab or its settings there is nothing to count.
        const auto& tabs = client.getTabData();
        const auto& settings = StaticData::current().getThiefTabSettings();
        // The size check guards the index used below: tab n needs at least n + 1 settings.
        if (const auto found = tabs.find(kAdventuresTab);
            found != tabs.end() && settings.size() > static_cast<size_t>(kAdventuresTab)) {
            countOrWait(found->second.freesearchcounter(), settings[kAdventuresTab].freesearch(), kAdventuresTab,
                        41977634, "%d/%d");
        }
        break;
    }
    case NT_PORTAL:
        // When the time has come, nothing is switched on and the row has no counter line.
        if (const int64_t next = StaticData::current().getNextClickPortalTime(); next > now) {
            setTime(next);
            labelTimeCountHeader_->setText(locString(43927225));
            showClock();
        }
        break;
    case NT_WALKERS_CLICK: {
        AnimationMovingCenter& walkers = AnimationMovingCenter::current();
        // When all walkers are clicked the row counts down to the next click time; otherwise it
        // shows a count out of the player's own walkers.
        if (walkers.getIsAllWalkersClicked()) {
            showCounterHeader(41978170);
            setTime(walkers.getNextClickTime());
        } else {
            const auto& own = walkers.getModels(AMCS_OWN);
            const int clicked = static_cast<int>(
                std::count_if(own.begin(), own.end(), [](auto& entry) { return !entry.second->isClickable(); }));
            showCounterHeader(42025413);
            showCount(stringFormat("%d/%d", clicked, static_cast<int>(own.size())));
        }
        break;
    }
    case NT_CAMP_CAPTURED:
        // With 3 camps and a hall limit of 5 the label reads "3/5".
        showCounterHeader(40119568);
        showCount(stringFormat("%d/%d", static_cast<int>(client.getCurCity()->getCampList().size()),
                               hallStat(pb::statvalue::CAMP_CAPTURE)));
        break;
    case NT_CAMP_BESIEGED:
        showCounterHeader(40119568);
        showCount(stringFormat("%d/%d", static_cast<int>(client.getCurCity()->getSpotMap().size()),
                               hallStat(pb::statvalue::CAMP_VAMPIRE)));
        break;
    case NT_MORWICK_TIME: {
        const MorwickWorldModel& world = *client.getMorwickWorldModel();
        if (world.getPhase() == MorwickWorldModel::PEACE) {
            // The header gets its text here but is not yet visible; only showClock below switches
            // it on. If the next time is not in the future, the whole counter line stays hidden.
            labelTimeCountHeader_->setText(locString(40334434));
        } else if (world.getPhase() == MorwickWorldModel::FIGHT) {
            const auto& fortresses = world.getMorwicks();
            const bool bought = std::any_of(fortresses.begin(), fortresses.end(),
                                            [](auto& entry) { return entry.second->isPurchased(); });
            labelTimeCountHeader_->setText(locString(bought && !world.isLastPeriod() ? 41977627 : 40334409));
        }
        if (const int64_t next = world.getNextTime(); next > now) {
            setTime(next);
            showClock();
        }
        break;
    }
    case NT_MORWICK_WIN: {
        const MorwickWorldModel& world = *client.getMorwickWorldModel();
        const MorwickModel* won = world.getWinningMorwick();
        // No winning fortress is logged as an error, while one that already has its award is a
        // normal case that leaves the line empty.
        if (!won) {
            LOG_ERROR("[NotificationCellView::reinitWithNotification] mor is NULL");
        } else if (!won->hasAward()) {
            setTime(world.getNextAvailableEventTime());
            showCounterHeader(41977630);
            showClock();
        }
        break;
    }
    case NT_CLAN_GIFT: {
        const Country& country = *client.getCountry();
        // A count below 1 is logged and not shown, so the label never reads "0/5".
        if (const int left = country.getClanGiftsCountRemain(); left < 1) {
            LOG_ERROR(
                "NotificationCellView::reinitWithNotification show notif NT_CLAN_GIFT when gifts are not remainig");
        } else {
            showCounterHeader(41978158);
            showCount(stringFormat("%d/%d", left, country.getClanGiftsCountMax()));
        }
        break;
    }
    case NT_CTF_EVENT:
        setTime(client.getCTFModel()->getFinishTime());
        showCounterHeader(41977065);
        showClock();
        break;
    // Other types have no counter line, so the ground behind it stays hidden too.
    default:
        break;
    }
}

// Uses the icon, header and search picture only. The stored notice is not changed, so
// getGameNotification still returns the one set before, or a default one.
void NotificationCellView::reinitWithFaqGroup(const FaqGroup& group) {
    clearCell();
    // The background may have no parent, in which case nothing is moved. If scaled left its
    // numbers unchanged, the position would be {257, 8.5}.
    if (engine::Node* holder = spriteBack_->parent()) {
        holder->setPosition({scaled(514) * 0.5f, scaled(34) * 0.25f});
    }
    showPicture(*spriteIconLeft_, group.getIcon());
    // A group without a text id gets an empty header instead of a lookup of id 0.
    labelHeader_->setText(group.getLocID() ? locString(group.getLocID()) : std::string{});
    labelHeader_->setVisible(true);
    // Mends a group's name drawn over an empty line: a group has no text under it, so its name stands in the middle
    // of the row beside its icon.
    labelHeader_->setPositionY(spriteBack_->position().y);
    showPicture(*spriteIconRight_, kSearchPicture);
    setIgnoresAnchor(false);
    setAnchor({1, 1});
    // The tag carries the group's id, so the row can be matched to its group without keeping a
    // reference to it.
    setTag(static_cast<int>(group.getGroupID()));
}
