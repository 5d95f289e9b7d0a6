#include "screens/rank/NewRankView.h"

#include "engine/control/Button.h"
#include "engine/layout/LayoutRegistry.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Director.h"
#include "engine/text/Label.h"
#include "logic/command/ProgressCommands.h"
#include "logic/content/ContentManager.h"
#include "logic/model/Client.h"
#include "logic/model/window/WindowManagerOld.h"
#include "logic/net/Router.h"
#include "logic/platform/SoundMgr.h"
#include "logic/rules/LocString.h"
#include "logic/rules/StaticData.h"
#include "ui/layout/LayoutHelper.h"
#include "ui/widget/Metrics.h"
#include "ui/widget/control/CheckBox.h"
#include "ui/widget/text/ValueLineCreator.h"

namespace {

constexpr int kConfirmTouchPriority = kFirstTouchPriority + 75;
constexpr int kShareTouchPriority = kFirstTouchPriority + 79;
constexpr float kShareGap = 4;
constexpr char kConfirmFont[] = "Tahoma30Bold5Shadow.fnt";

constexpr TextId kCongratulations{40119618};  // "Congratulations!"
constexpr TextId kNewRankText{40119621};      // "You have reached a new rank, and its reward is yours."
constexpr TextId kCollect{40119624};          // "Collect"
constexpr TextId kPrizeHead{40533374};        // "Reward"
constexpr TextId kShare{40533297};            // "Tell my friends"

/// Held by the router until the reply to a confirmation comes.
class ConfirmationReply : public Router::RouterListener {};

/// The last confirmation sent, while the router holds it, and the rank that it confirmed.
struct LastConfirmation {
    engine::Weak<ConfirmationReply> reply;
    int64_t rank = 0;
};

LastConfirmation& lastConfirmation() {
    static LastConfirmation confirmation;
    return confirmation;
}

void confirmRank() {
    auto* reply = engine::create<ConfirmationReply>();
    lastConfirmation() = {.reply = reply, .rank = Client::sharedInstance()->getRealUser().rank()};
    gameCommand::ConfirmNextRankReceived::create(false, reply)->execute(false);
}

/// Until the server has answered the confirmation of a rank, the confirmed copy of the account still counts it due.
bool confirmationOnItsWay() {
    const LastConfirmation& last = lastConfirmation();
    return last.reply && last.rank == Client::sharedInstance()->getRealUser().rank() &&
           !Router::sharedInstance()->isIdle();
}

const go::RankLevel* currentRank() {
    return StaticData::find(StaticData::current().getRankMap(), Client::sharedInstance()->getRealUser().rank());
}

}  // namespace

std::vector<engine::Layer*> NewRankView::breakIntoRows(const Prizes& prizes, float maxWidth) {
    std::vector<ValueLineCreator*> lines;
    for (const auto& [object, value] : prizes.lines) {
        lines.push_back(prizeLine(object.first, object.second, value));
    }
    return ConfirmationPopup::breakIntoRows(lines, maxWidth);
}

NewRankView::Prizes NewRankView::sortPrizes(const go::RankLevel& rank) {
    Prizes prizes;
    for (const go::SomePrise& prize : rank.prises()) {
        if (prize.socialprise()) {
            prizes.social = prize;
        } else {
            prizes.lines[{prize.type(), prize.spec()}] = prize.value();
        }
    }
    return prizes;
}

bool NewRankView::isDue() {
    return Client::sharedInstance()->getRealUser().nextrankreceived() > 0 &&
           !WindowManagerOld::current().getConfirmWindowOpened();
}

NewRankView* NewRankView::Load() {
    // Mends a Collect pressed before the answer to the window's opening had come: the window opened again at once
    // for the rank just collected, and confirmed it a third time.
    if (confirmationOnItsWay()) {
        return nullptr;
    }
    // Mends a rank confirmed, and so its prizes paid, by a window that the player never saw: the city left for the map
    // opened it into its own scene on the way out. The next scene shows it.
    if (engine::Director::instance().isLeavingRunningScene()) {
        return nullptr;
    }
    auto* view = loadLayout<NewRankView>("NewRankView");
    if (!view) {
        return nullptr;
    }
    confirmRank();
    view->frame(view->bgLayer_);
    return view;
}

void NewRankView::bind(engine::Binder& layout) {
    layout.member("newRankHead", newRankHead_);
    layout.member("congratLabel1", congratLabel1_);
    layout.member("congratLabel2", congratLabel2_);
    layout.member("confirmButton", confirmButton_);
    layout.member("rankIcoNode", rankIcoNode_);
    layout.member("bgLayer", bgLayer_);
    layout.member("shareCheckBox", shareCheckBox_);
    layout.member("prizeLayer", prizeLayer_);
    layout.member("shareLayer", shareLayer_);
    layout.member("prizeHead", prizeHead_);
    layout.selector("onConfirmButtonPress", &NewRankView::onConfirmButtonPress);
}

void NewRankView::onLayoutLoaded() {
    confirmButton_->setTouchPriority(kConfirmTouchPriority);
    congratLabel1_->setText(locString(kCongratulations));
    congratLabel2_->setText(locString(kNewRankText));
    confirmButton_->setTitleFont(kConfirmFont);
    confirmButton_->setTitle(locString(kCollect));
    prizeHead_->setText(locString(kPrizeHead));

    // A rank that the static data lacks shows nothing of its own.
    const go::RankLevel* rank = currentRank();
    if (rank) {
        showRank(*rank);
    }
    const Prizes prizes = rank ? sortPrizes(*rank) : Prizes();
    showPrizes(prizes);
    showSocialPrize(prizes.social);
    SoundMgr::sharedInstance()->playEffect(Sounds::NewRank);
}

void NewRankView::onEnter() {
    ConfirmationPopup::onEnter();
    scheduleUpdate();
    update(0);
}

void NewRankView::update(float) {
    // Mends an alert that came while the window stood: drawn under it, it took every touch, and Collect answered
    // nothing. The window steps aside until the alert has been answered.
    setVisible(!WindowManagerOld::current().hasOpenAlert());
}

void NewRankView::showRank(const go::RankLevel& rank) {
    if (!rank.altbaseresourcename().empty()) {
        if (engine::Sprite* icon = ContentManager::current().sprite(rank.altbaseresourcename() + ".png")) {
            rankIcoNode_->addChild(icon);
        }
    }
    newRankHead_->setText(locString(rank.titleid()));
}

void NewRankView::showPrizes(const Prizes& prizes) {
    if (prizes.lines.empty()) {
        return;
    }
    stackRows(prizeLayer_, breakIntoRows(prizes, prizeLayer_->contentSize().width));
}

void NewRankView::showSocialPrize(const std::optional<go::SomePrise>& prize) {
    if (!prize) {
        shareCheckBox_->setChecked(false);
        shareCheckBox_->setVisible(false);
        return;
    }
    shareCheckBox_->setChecked(true);
    shareCheckBox_->setLabelTitle(locString(kShare));
    shareCheckBox_->setTouchPriority(kShareTouchPriority);
    ValueLineCreator* line = prizeLine(prize->type(), prize->spec(), prize->value());
    const float boxWidth = shareCheckBox_->contentSize().width;
    line->setPosition({boxWidth + scaled(kShareGap), shareLayer_->contentSize().height / 2});
    shareLayer_->addChild(line);
    shareLayer_->setContentSize({boxWidth + line->contentSize().width, shareLayer_->contentSize().height});
}

void NewRankView::onConfirmButtonPress() {
    close();
    confirmRank();
}

void registerRank() {
    engine::LayoutRegistry::instance().add<NewRankView>("NewRankView");
}
