#include "screens/rank/NewRankView.h"

#include "engine/control/Button.h"
#include "engine/layout/LayoutRegistry.h"
#include "engine/render/Sprite.h"
#include "engine/text/Label.h"
#include "logic/command/ProgressCommands.h"
#include "logic/content/ContentManager.h"
#include "logic/model/Client.h"
#include "logic/model/window/WindowManagerOld.h"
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
constexpr float kLineHeight = 15;
constexpr float kPrizeGap = 3;
constexpr float kShareGap = 4;
constexpr engine::Color kAmountColor{93, 53, 0};
constexpr char kConfirmFont[] = "Tahoma30Bold5Shadow.fnt";

constexpr TextId kCongratulations{40119618};  // "Congratulations!"
constexpr TextId kNewRankText{40119621};      // "You have reached a new rank."
constexpr TextId kCollect{40119624};          // "Collect"
constexpr TextId kPrizeHead{40533374};        // "Reward"
constexpr TextId kShare{40533297};            // "Tell my friends"

void confirmRank() {
    gameCommand::ConfirmNextRankReceived::create(false)->execute(false);
}

ValueLineCreator* prizeLine(cm::ObjectType type, int64_t spec, int64_t value) {
    auto* line = ValueLineCreator::createWithObjectType(type, spec, value, false, true, kAmountColor);
    line->setFontColor(engine::kWhite);
    line->setIgnoresAnchor(false);
    line->setAnchor({0, 0.5f});
    return line;
}

const go::RankLevel* currentRank() {
    return StaticData::find(StaticData::current().getRankMap(), Client::sharedInstance()->getRealUser().rank());
}

}  // namespace

std::vector<engine::Layer*> NewRankView::breakIntoRows(const Prizes& prizes, float maxWidth) {
    const float height = scaled(kLineHeight);
    std::vector<engine::Layer*> rows;
    float x = 0;
    for (const auto& [object, value] : prizes.lines) {
        ValueLineCreator* line = prizeLine(object.first, object.second, value);
        if (rows.empty() || (x > 0 && x + line->contentSize().width > maxWidth)) {
            rows.push_back(engine::create<engine::Layer>());
            x = 0;
        }
        line->setPosition({x, height});
        x += line->contentSize().width + scaled(kPrizeGap);
        rows.back()->addChild(line);
        rows.back()->setContentSize({x, height});
    }
    return rows;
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
    const float width = prizeLayer_->contentSize().width;
    const std::vector<engine::Layer*> rows = breakIntoRows(prizes, width);
    float y = static_cast<float>(rows.size()) * scaled(kLineHeight);
    prizeLayer_->setContentSize({width, y});
    for (engine::Layer* row : rows) {
        y -= scaled(kLineHeight);
        row->setIgnoresAnchor(false);
        row->setAnchor({0.5f, 0.5f});
        row->setPosition({width / 2, y});
        prizeLayer_->addChild(row);
    }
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
