/*
 * Shows one glory reward as a row and carries out its use. The row's model gives the reward's id
 * and the end of its cooldown; the static data under that id gives the texts, the picture, the
 * glory needed and the kind. loadDetails redraws the row from both, and runs again from the server
 * time listener when a cooldown ends. A press either opens another screen, asks for confirmation
 * or sends a command, depending on the kind.
 */
#include "screens/glory/GloryPrizeCell.h"

#include "engine/control/Button.h"
#include "engine/render/NineSlice.h"
#include "engine/render/Sprite.h"
#include "engine/text/Label.h"
#include "logic/command/MapCommands.h"
#include "logic/command/PlayerCommands.h"
#include "logic/content/ContentManager.h"
#include "logic/model/Client.h"
#include "logic/model/city/City.h"
#include "logic/model/social/FriendsCenter.h"
#include "logic/rules/LocString.h"
#include "logic/rules/StaticData.h"
#include "screens/startup/LoadingView.h"
#include "ui/layout/LayoutHelper.h"
#include "ui/widget/Metrics.h"
#include "ui/widget/alert/AlertBoxView.h"
#include "ui/widget/progress/TimeLayer.h"
#include "ui/widget/text/ValueLineCreator.h"

namespace {

constexpr TextId kUseText{40308771};
constexpr TextId kRequireText{20073008};
constexpr int kUseButtonPriority = kFirstTouchPriority + 89;
constexpr float kRequireGap = 2;
constexpr engine::Color kLineColor{58, 38, 20};

// Null when the static data has no such reward, so each caller checks the result.
const go::GloryReward* rewardType(int64_t id) {
    return StaticData::find(StaticData::current().getGloryRewardTypes(), id);
}

}  // namespace

GloryPrizeCell* GloryPrizeCell::Load() {
    return loadLayout<GloryPrizeCell>("GloryPrizeCell");
}

// The process centre would otherwise keep calling a destroyed row. The client and its centre are
// checked because they may already be gone when the row is destroyed.
GloryPrizeCell::~GloryPrizeCell() {
    if (Client* client = Client::sharedInstance(); client && client->getProcessCenter()) {
        client->getProcessCenter()->removeListner(this);
    }
}

void GloryPrizeCell::bind(engine::Binder& layout) {
    layout.member("headerLabel", headerLabel_);
    layout.member("descriptionLabel", descriptionLabel_);
    layout.member("buttonUse", buttonUse_);
    layout.member("requreLayer", requreLayer_);
    layout.member("requireHeader", requireHeader_);
    layout.member("imageLayer", imageLayer_);
    layout.member("prizeNode", prizeNode_);
    layout.member("timeLayer", timeLayer_);
    layout.member("imageBackground", imageBackground_);
    layout.selector("onButtonUsePress", &GloryPrizeCell::onButtonUsePress);
}

void GloryPrizeCell::onLayoutLoaded() {
    buttonUse_->setTouchPriority(kUseButtonPriority);
    buttonUse_->setTitle(locString(kUseText));
    buttonUse_->setTitleFont("Tahoma36Bold5Shadow.fnt");
    buttonUse_->setTitleAnchor({0.5f, 0.35f});
    requireHeader_->setText(locString(kRequireText));
    // Has to follow setText, because the header's width depends on its text. With the header at x
    // 10 and 80 wide, the node goes to 90 plus the scaled gap.
    prizeNode_->setPositionX(requireHeader_->position().x + requireHeader_->contentSize().width + scaled(kRequireGap));
    descriptionLabel_->setWrapWidth(descriptionLabel_->parent()->contentSize().width);
    timeLayer_->setLabel("");
    Client::sharedInstance()->getProcessCenter()->addListner(this, ProcessCenter::EVERY_UPDATE);
}

// Reaching the minimum exactly is enough: for a minimum of 500, a value of 500 passes and 499 does
// not. A reward missing from the static data counts as met.
bool GloryPrizeCell::hasGlory() const {
    const go::GloryReward* type = rewardType(model_.gloryrewardid());
    return !type || Client::sharedInstance()->getFriendsCenter()->getGloryValue() >= type->minglory();
}

void GloryPrizeCell::loadDetails() {
    // Both containers are emptied first, so that a repeated call does not stack a second picture
    // and a second requirement line on the old ones.
    imageLayer_->removeAllChildren();
    prizeNode_->removeAllChildren();
    // Starts enabled, and the checks below can turn it off: first too little glory, then a running
    // cooldown.
    buttonUse_->setEnabled(true);
    if (const go::GloryReward* type = rewardType(model_.gloryrewardid())) {
        // A text id of 0 stands for no text and empties the label, which also clears what an
        // earlier reward left there.
        descriptionLabel_->setText(type->descriptionid() ? locString(TextId{type->descriptionid()}) : "");
        headerLabel_->setText(type->titleid() ? locString(TextId{type->titleid()}) : "");
        if (engine::Sprite* picture = ContentManager::current().sprite(type->baseresourcename() + ".png")) {
            picture->setPosition(imageLayer_->contentSize().center());
            // Guards the division. The scale fits the width alone and the height follows: a
            // picture 240 wide in a layer 120 wide is drawn at 0.5.
            if (picture->contentSize().width > 0) {
                picture->setScale(imageLayer_->contentSize().width / picture->contentSize().width);
            }
            imageLayer_->addChild(picture);
        }
        auto* line = engine::create<ValueLineCreator>();
        // Dark, to be read on the row's parchment.
        line->setColorResource(kLineColor);
        line->setFontColor(kLineColor);
        line->initWithGlory(type->minglory(), false, true);
        const bool enough = hasGlory();
        line->pushNode(ContentManager::current().sprite(enough ? "tick.png" : "cross.png"));
        line->setAnchor({0, 0.5f});
        line->setIgnoresAnchor(false);
        prizeNode_->addChild(line);
        buttonUse_->setEnabled(enough);
        imageBackground_->setVisible(type->type() == go::GRT_RESOURCE);
    }
    // The cooldown is over at the very moment it names, which agrees with the >= in onServerTime.
    // With an end of 10000, 9999 still cools down and 10000 does not.
    coolingDown_ = ProcessCenter::now() < model_.cooldowntill();
    timeLayer_->setVisible(coolingDown_);
    if (coolingDown_) {
        timeLayer_->setTime(model_.cooldowntill(), TimeLayer::TimeType::Deadline);
        // Comes after the glory check, so a running cooldown keeps the button off even when there
        // is enough glory.
        buttonUse_->setEnabled(false);
    }
}

// The flag limits redraws: a row that is not cooling down ignores the ticks, and loadDetails
// clears the flag once the time has passed.
void GloryPrizeCell::onServerTime(int64_t serverTimeMs) {
    // The redraw on the first tick past the cooldown hides the countdown and frees the button.
    if (coolingDown_ && serverTimeMs >= model_.cooldowntill()) {
        loadDetails();
    }
}

// A reward without static data has no known kind, so the press does nothing.
void GloryPrizeCell::onButtonUsePress() {
    const go::GloryReward* type = rewardType(model_.gloryrewardid());
    if (!type) {
        return;
    }
    switch (type->type()) {
    case go::GRT_SHIELD:
        LoadingView::switchState(loadingScreen::SHIELD_SHOP);
        break;
    case go::GRT_TELEPORT: {
        const City* city = Client::sharedInstance()->getCurCity();
        // The coordinates are set before the switch, so that they are in place when the map state
        // opens at the current city.
        LoadingView::setCoordinates(city->getX(), city->getY());
        LoadingView::switchState(loadingScreen::MAP_AT_COORDINATES);
        break;
    }
    case go::GRT_CLEARCAVECOUNT:
        // Nothing is reset here. The command goes out from alertHandler, which recognises this
        // alert by its tag.
        AlertBoxView::showAlertDefault(AlertPreset::UseGloryPrize, {this, &GloryPrizeCell::alertHandler},
                                       kClearCavesTag);
        break;
    case go::GRT_RESOURCE:
        // Sent at once with the reward's id, without a confirmation.
        gameCommand::RefillResources::create(type->id())->execute(false);
        break;
    default:
        break;
    }
}

// Answers that carry another tag are ignored.
void GloryPrizeCell::alertHandler(int tag, engine::Object*) {
    if (tag == kClearCavesTag) {
        gameCommand::ResetDailyCaves::create(true)->execute(false);
    }
}
