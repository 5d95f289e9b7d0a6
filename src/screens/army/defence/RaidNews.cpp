#include "screens/army/defence/RaidNews.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "army_command.pb.h"

#include "logic/core/FormatText.h"
#include "logic/model/Client.h"
#include "logic/model/ProcessCenter.h"
#include "logic/model/mail/Letter.h"
#include "logic/model/notice/PopupMessageCenter.h"
#include "logic/platform/Settings.h"
#include "logic/rules/LocString.h"
#include "ui/widget/alert/AlertBox.h"
#include "ui/widget/alert/AlertBoxView.h"

namespace {

constexpr TextId kHeldOffText{44198801};       // "Your garrison held off %s."
constexpr TextId kRaidedText{44198802};        // "%s raided your city."
constexpr TextId kNoTroopsLeftText{44198804};  // "The raid has left your garrison without troops. ..."
constexpr TextId kManTheWallsText{44198805};   // "Man the walls"
constexpr TextId kGarrisonText{42504252};      // "Garrison"
constexpr int kManTheWallsTag = 1;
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

/// The question to man the walls while it stands on the screen.
engine::Weak<AlertBox>& standingQuestion() {
    static engine::Weak<AlertBox> question;
    return question;
}

bool leftNoTroops(const proto::FightEnd_ntfc_task& report) {
    return std::ranges::none_of(report.mysideafter(), [](const pb::unit::Unit& unit) { return unit.count() > 0; });
}

}  // namespace

RaidNews::RaidNews(std::function<void()> manTheWalls) : manTheWalls_(std::move(manTheWalls)) {
    postOffice().addDelegate(this);
}

RaidNews::~RaidNews() {
    postOffice().removeDelegate(this);
}

void RaidNews::onEnter() {
    Node::onEnter();
    tellNew();
}

void RaidNews::tellNew() {
    if (!isRunning()) {
        return;
    }
    Settings& settings = *Settings::sharedInstance();
    const int64_t toldUpTo = settings.getRaidsToldUpToMs();
    if (toldUpTo == 0) {
        // The first start: what the mailbox holds from before is old news.
        if (const int64_t now = ProcessCenter::now(); now > 0) {
            settings.setRaidsToldUpToMs(now);
            settings.saveSettings();
        }
        return;
    }
    std::vector<proto::FightEnd_ntfc_task> raids;
    for (const auto& [id, letter] : postOffice().getLetters()) {
        proto::FightEnd_ntfc_task report;
        if (letter->getLetterType() == go::BATTLE && report.ParsePartialFromString(letter->getDATA()) &&
            isRaid(report) && landedAt(report) > toldUpTo) {
            raids.push_back(std::move(report));
        }
    }
    if (raids.empty()) {
        // A game closed while it asked has its question again, until it has an answer.
        if (settings.getWallsAskPending()) {
            askToManTheWalls();
        }
        return;
    }
    std::ranges::sort(raids, {}, landedAt);
    for (const proto::FightEnd_ntfc_task& raid : raids) {
        tell(raid);
    }
    settings.setRaidsToldUpToMs(landedAt(raids.back()));
    settings.saveSettings();
    if (leftNoTroops(raids.back())) {
        askToManTheWalls();
    }
}

void RaidNews::tell(const proto::FightEnd_ntfc_task& raid) {
    PopupMessageCenter& popups = *Client::sharedInstance()->getPopupMessageCenter();
    const std::string& raider = raid.attacker().nickname();
    if (raid.status() == cm::WINNER) {
        popups.showPopupString(formatText(locString(kHeldOffText), raider), kHeldColour);
        return;
    }
    popups.showPopupString(formatText(locString(kRaidedText), raider), kRaidedColour);
    for (const cm::RobData& loot : raid.loot()) {
        if (loot.type() == cm::OT_RESOURCE) {
            popups.showPopupResourceRobbed(loot.spec(), loot.stealvalue());
        }
    }
}

void RaidNews::askToManTheWalls() {
    // One question stands for every raid and every scene until it has its answer.
    if (const AlertBox* standing = standingQuestion(); standing && standing->isRunning()) {
        return;
    }
    Settings& settings = *Settings::sharedInstance();
    settings.setWallsAskPending(true);
    settings.saveSettings();
    standingQuestion() = AlertBoxView::showAlert(
        AlertBox::PIC_ALERT_05, locString(kGarrisonText), locString(kNoTroopsLeftText), {this, &RaidNews::onAnswer},
        {AlertBox::button(locString(kManTheWallsText), AlertBox::GREEN, kManTheWallsTag)});
}

void RaidNews::onAnswer(int tag, engine::Object*) {
    standingQuestion().reset();
    Settings& settings = *Settings::sharedInstance();
    settings.setWallsAskPending(false);
    settings.saveSettings();
    if (tag == kManTheWallsTag && manTheWalls_) {
        manTheWalls_();
    }
}
