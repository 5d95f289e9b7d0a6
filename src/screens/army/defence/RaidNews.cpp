#include "screens/army/defence/RaidNews.h"

#include <algorithm>
#include <array>
#include <set>
#include <utility>
#include <vector>

#include "army_command.pb.h"

#include "logic/core/FormatText.h"
#include "logic/core/Numbers.h"
#include "logic/model/Client.h"
#include "logic/model/ProcessCenter.h"
#include "logic/model/mail/Letter.h"
#include "logic/model/notice/PopupMessageCenter.h"
#include "logic/platform/Settings.h"
#include "logic/rules/LocString.h"
#include "ui/widget/alert/AlertBox.h"
#include "ui/widget/alert/AlertBoxView.h"

namespace {

constexpr TextId kHeldOffText{44198801};           // "Your garrison held off %s."
constexpr TextId kRaidedText{44198802};            // "%s raided your city."
constexpr TextId kNoTroopsLeftText{44198804};      // "The raid has left your garrison without troops. ..."
constexpr TextId kHadNoTroopsText{44198811};       // "Your garrison had no troops to meet the raid. ..."
constexpr TextId kHasNoTroopsText{44198812};       // "Your garrison has no troops. ..."
constexpr TextId kManTheWallsText{44198805};       // "Man the walls"
constexpr TextId kCarriedOffText{44198806};        // "%s raided your city and carried off %s."
constexpr TextId kTookNothingText{44198807};       // "%s raided your city and carried off nothing."
constexpr TextId kGarrisonText{42504252};          // "Garrison"
constexpr TextId kOkText{40175125};                // "OK"
constexpr TextId kTimesCarriedOffText{44198808};   // "%s raided your city %d times and carried off %s."
constexpr TextId kTimesTookNothingText{44198809};  // "%s raided your city %d times and carried off nothing."
constexpr TextId kTimesHeldOffText{44198810};      // "Your garrison held off %s %d times."
constexpr int kManTheWallsTag = 1;
constexpr int kReadTag = 2;
constexpr engine::Color kHeldColour{255, 255, 255};
constexpr engine::Color kRaidedColour{209, 34, 0};

PostOffice& postOffice() {
    return *Client::sharedInstance()->getPostOffice();
}

/// The player's city defended against another, by the letter's report.
bool isRaid(const proto::FightEnd_ntfc_task& report) {
    return report.role() == pb::fight::DEFENDER && report.targettype() == cm::TT_CITY;
}

int64_t landedAt(const proto::FightEnd_ntfc_task& report) {
    return report.task().attacktime();
}

/// The alert that tells raids while it stands on the screen: the raids that it tells, and whether it asks to man the
/// walls.
struct StandingAlert {
    engine::Weak<AlertBox> alert;
    std::vector<proto::FightEnd_ntfc_task> raids;
    bool asks = false;

    bool stands() const {
        const AlertBox* shown = alert;
        return shown && shown->isRunning();
    }
};

StandingAlert& standing() {
    static StandingAlert alert;
    return alert;
}

/// The banners that tell one raid while they stand, and the letter of the raid, which counts as told once they have
/// gone.
struct StandingBanners {
    int64_t letter = 0;
    std::vector<int> ids;
};

/// Each raid's own: a raid whose banners have had their time is told, whatever another's that landed after it do.
std::vector<StandingBanners>& banners() {
    static std::vector<StandingBanners> standing;
    return standing;
}

bool inBanners(int64_t letter) {
    return std::ranges::find(banners(), letter, &StandingBanners::letter) != banners().end();
}

bool anyTroops(const google::protobuf::RepeatedPtrField<pb::unit::Unit>& units) {
    return std::ranges::any_of(units, [](const pb::unit::Unit& unit) { return unit.count() > 0; });
}

bool leftNoTroops(const proto::FightEnd_ntfc_task& report) {
    return !anyTroops(report.mysideafter());
}

/// Why the walls want manning, as the last raid that left them without troops found them. Without a raid to go by, as
/// a question that a closed game left open, it says only how the garrison stands.
TextId manTheWallsReason(const std::vector<proto::FightEnd_ntfc_task>& raids) {
    const auto last = std::ranges::find_if(raids.rbegin(), raids.rend(), leftNoTroops);
    if (last == raids.rend()) {
        return kHasNoTroopsText;
    }
    // Only a garrison that had troops before the raid was emptied by it; a general alone, or nobody, had none.
    return anyTroops(last->mysidebefore()) ? kNoTroopsLeftText : kHadNoTroopsText;
}

/// A nickname is the player's own words: its brackets open no tag of the alert's markup.
std::string asWords(std::string nickname) {
    std::ranges::replace(nickname, '[', '(');
    std::ranges::replace(nickname, ']', ')');
    return nickname;
}

/// The raids of one raider: how many he lost and won, which of the two came first, and what those that he won carried
/// off, by resource in the order that they first came.
struct RaiderTally {
    int64_t id = 0;
    std::string name;
    int held = 0;
    int won = 0;
    bool heldFirst = false;
    std::vector<std::pair<int64_t, int64_t>> loot;
};

std::string lootInMarkup(const RaiderTally& raider) {
    std::string loot;
    for (const auto& [resource, amount] : raider.loot) {
        loot += formatText("%s[OT=%d,spec=%lld,count=%lld]", loot.empty() ? "" : " ", static_cast<int>(cm::OT_RESOURCE),
                           resource, amount);
    }
    return loot;
}

/// The raids in the alert's markup, by raider in the order that they first came: who came, whether he won and how
/// often, and what he carried off in all, each store's share with its picture. A sentence or two a raider keep the
/// words on the alert's board however many raids there were; the mail's battle reports tell each one.
std::string toldInMarkup(const std::vector<proto::FightEnd_ntfc_task>& raids) {
    std::vector<RaiderTally> raiders;
    for (const proto::FightEnd_ntfc_task& raid : raids) {
        auto raider = std::ranges::find(raiders, raid.attackerid(), &RaiderTally::id);
        if (raider == raiders.end()) {
            raider =
                raiders.insert(raiders.end(), {.id = raid.attackerid(), .name = asWords(raid.attacker().nickname())});
        }
        if (raider->held == 0 && raider->won == 0) {
            raider->heldFirst = raid.status() == cm::WINNER;
        }
        if (raid.status() == cm::WINNER) {
            ++raider->held;
            continue;
        }
        ++raider->won;
        for (const cm::RobData& taken : raid.loot()) {
            if (taken.type() != cm::OT_RESOURCE || taken.stealvalue() <= 0) {
                continue;
            }
            auto share = std::ranges::find(raider->loot, taken.spec(), &std::pair<int64_t, int64_t>::first);
            if (share == raider->loot.end()) {
                share = raider->loot.insert(raider->loot.end(), {taken.spec(), 0});
            }
            // Bounded: loot from the server's letters whose sum leaves the type would make the sum undefined.
            share->second = saturatedSum(share->second, taken.stealvalue());
        }
    }
    std::string told;
    const auto add = [&told](const std::string& sentence) { told += (told.empty() ? "" : " ") + sentence; };
    for (const RaiderTally& raider : raiders) {
        const std::string loot = lootInMarkup(raider);
        std::string won;
        if (raider.won == 1) {
            won = loot.empty() ? formatText(locString(kTookNothingText), raider.name)
                               : formatText(locString(kCarriedOffText), raider.name, loot);
        } else if (raider.won > 1) {
            won = loot.empty() ? formatText(locString(kTimesTookNothingText), raider.name, raider.won)
                               : formatText(locString(kTimesCarriedOffText), raider.name, raider.won, loot);
        }
        std::string held;
        if (raider.held == 1) {
            held = formatText(locString(kHeldOffText), raider.name);
        } else if (raider.held > 1) {
            held = formatText(locString(kTimesHeldOffText), raider.name, raider.held);
        }
        // In the order that they began: a raider held off and then winning, told the other way round, reads as if the
        // garrison had held at the end.
        for (const std::string& sentence : raider.heldFirst ? std::array{held, won} : std::array{won, held}) {
            if (!sentence.empty()) {
                add(sentence);
            }
        }
    }
    return told;
}

}  // namespace

RaidNews::RaidNews(std::function<void()> manTheWalls) : manTheWalls_(std::move(manTheWalls)) {
    postOffice().addDelegate(this);
}

RaidNews::~RaidNews() {
    postOffice().removeDelegate(this);
}

void RaidNews::forgetBanners() {
    banners() = {};
}

void RaidNews::onEnter() {
    Node::onEnter();
    runningSince_ = ProcessCenter::now();
    scheduleUpdate();
    tellNew();
}

void RaidNews::update(float) {
    const PopupMessageCenter& popups = *Client::sharedInstance()->getPopupMessageCenter();
    std::set<int64_t> told;
    std::erase_if(banners(), [&](const StandingBanners& shown) {
        if (std::ranges::any_of(shown.ids, [&](int id) { return popups.holds(id); })) {
            return false;
        }
        told.insert(shown.letter);
        return true;
    });
    if (told.empty()) {
        return;
    }
    Settings& settings = *Settings::sharedInstance();
    settings.addRaidLettersTold(told);
    settings.saveSettings();
}

void RaidNews::tellNew() {
    if (!isRunning()) {
        return;
    }
    if (runningSince_ == 0) {
        runningSince_ = ProcessCenter::now();
    }
    Settings& settings = *Settings::sharedInstance();
    const int64_t oldNews = settings.getRaidsToldUpToMs();
    if (oldNews == 0 && settings.getRaidLettersTold().empty()) {
        // The first start: what the mailbox holds from before is old news.
        if (const int64_t now = ProcessCenter::now(); now > 0) {
            settings.setRaidsToldUpToMs(now);
            settings.saveSettings();
        }
        return;
    }
    // Told by their letters, not by when they landed: a raid's letter may come after that of a raid that landed later.
    std::vector<std::pair<int64_t, proto::FightEnd_ntfc_task>> raids;
    for (const auto& [id, letter] : postOffice().getLetters()) {
        proto::FightEnd_ntfc_task report;
        if (letter->getLetterType() == go::BATTLE && !settings.getRaidLettersTold().contains(id) && !inBanners(id) &&
            report.ParsePartialFromString(letter->getDATA()) && isRaid(report) && landedAt(report) > oldNews) {
            raids.emplace_back(id, std::move(report));
        }
    }
    StandingAlert& shown = standing();
    const bool stands = shown.stands();
    if (raids.empty()) {
        // A game closed while it asked has its question again, until it has an answer.
        if (settings.getWallsAskPending() && !stands) {
            tellInAlert({}, true);
        }
        return;
    }
    std::ranges::sort(raids, {}, [](const auto& raid) { return landedAt(raid.second); });
    const bool ask = leftNoTroops(raids.back().second);
    // A raid seen as it lands that asks nothing is told in banners, as it happens. They wait for a finger on the
    // screen, so that a player who looked away as it landed still reads them, and a game that closes before they have
    // gone tells the raid again at its next start.
    if (!stands && !ask && landedAt(raids.front().second) >= runningSince_) {
        PopupMessageCenter& popups = *Client::sharedInstance()->getPopupMessageCenter();
        for (const auto& [letter, raid] : raids) {
            StandingBanners& shown = banners().emplace_back(StandingBanners{.letter = letter});
            for (const int id : tellInBanners(raid)) {
                popups.holdUntilTouched(id);
                shown.ids.push_back(id);
            }
        }
        return;
    }
    std::set<int64_t> letters;
    std::vector<proto::FightEnd_ntfc_task> reports;
    for (auto& [id, report] : raids) {
        letters.insert(id);
        reports.push_back(std::move(report));
    }
    settings.addRaidLettersTold(letters);
    settings.saveSettings();
    // One alert stands for every raid and every scene until it is read: what comes meanwhile joins it, the question
    // to man the walls asked once.
    if (!stands) {
        tellInAlert(reports, ask);
        return;
    }
    std::vector<proto::FightEnd_ntfc_task> all = shown.raids;
    all.insert(all.end(), reports.begin(), reports.end());
    const bool asks = ask || shown.asks;
    shown.alert->removeAlert();
    tellInAlert(all, asks);
}

std::vector<int> RaidNews::tellInBanners(const proto::FightEnd_ntfc_task& raid) {
    PopupMessageCenter& popups = *Client::sharedInstance()->getPopupMessageCenter();
    const std::string& raider = raid.attacker().nickname();
    if (raid.status() == cm::WINNER) {
        return {popups.showPopupString(formatText(locString(kHeldOffText), raider), kHeldColour)};
    }
    const bool tookSome = std::ranges::any_of(
        raid.loot(), [](const cm::RobData& loot) { return loot.type() == cm::OT_RESOURCE && loot.stealvalue() > 0; });
    std::vector<int> ids{popups.showPopupString(
        formatText(locString(tookSome ? kRaidedText : kTookNothingText), raider), kRaidedColour)};
    for (const cm::RobData& loot : raid.loot()) {
        if (loot.type() == cm::OT_RESOURCE) {
            if (const int id = popups.showPopupResourceRobbed(loot.spec(), loot.stealvalue()); id >= 0) {
                ids.push_back(id);
            }
        }
    }
    return ids;
}

void RaidNews::tellInAlert(const std::vector<proto::FightEnd_ntfc_task>& raids, bool ask) {
    std::string message = toldInMarkup(raids);
    if (ask) {
        message += (message.empty() ? "" : " ") + locString(manTheWallsReason(raids));
        Settings& settings = *Settings::sharedInstance();
        settings.setWallsAskPending(true);
        settings.saveSettings();
    }
    StandingAlert& shown = standing();
    shown.raids = raids;
    shown.asks = ask;
    // One raider shows his own portrait, as his report does; the raids of several show no one's face.
    const bool oneRaider = !raids.empty() && std::ranges::all_of(raids, [&](const proto::FightEnd_ntfc_task& raid) {
        return raid.attackerid() == raids.front().attackerid();
    });
    const std::string& portrait = raids.empty() ? std::string() : raids.back().attacker().avatarurl();
    AlertBox* alert = AlertBoxView::showAlertWithTags(
        oneRaider ? AlertBox::PIC_ALERT_05 : AlertBox::PIC_ALERT_10, locString(kGarrisonText), message,
        {this, &RaidNews::onAnswer},
        {ask ? AlertBox::button(locString(kManTheWallsText), AlertBox::GREEN, kManTheWallsTag)
             : AlertBox::button(locString(kOkText), AlertBox::GREEN, kReadTag)});
    if (alert && oneRaider && !portrait.empty()) {
        alert->showPortrait(portrait);
    }
    shown.alert = alert;
}

void RaidNews::onAnswer(int tag, engine::Object*) {
    StandingAlert& shown = standing();
    const bool asked = shown.asks;
    shown = {};
    if (!asked) {
        return;
    }
    Settings& settings = *Settings::sharedInstance();
    settings.setWallsAskPending(false);
    settings.saveSettings();
    if (tag == kManTheWallsTag && manTheWalls_) {
        manTheWalls_();
    }
}
