/*
 * Presents the capture-the-flag event and lets the player join it. When the layout is ready the
 * fixed texts are set and `loadDetails` asks the model for the event, whose times decide between
 * the start button and a countdown. Both buttons end in the close callback, which is left to take
 * the view away.
 */
#include "screens/event/CTFJoinView.h"

#include "static.pb.h"

#include "engine/control/Button.h"
#include "engine/render/Sprite.h"
#include "engine/text/Label.h"
#include "logic/content/ContentManager.h"
#include "logic/model/Client.h"
#include "logic/model/ProcessCenter.h"
#include "logic/model/tournament/CTFModel.h"
#include "logic/rules/LocString.h"
#include "ui/layout/LayoutHelper.h"
#include "ui/widget/Metrics.h"
#include "ui/widget/progress/TimeLayer.h"
#include "ui/widget/text/TaggedText.h"

namespace {

constexpr TextId kStartText{41967009};
constexpr TextId kEventText{41966944};
constexpr TextId kHeadText{41966947};
constexpr TextId kPrizeText{41966950};
constexpr TextId kDescriptionText{41966953};
constexpr TextId kClosedText{41971222};
constexpr TextId kEndsInText{41971748};
constexpr int kStartPriority = kFirstTouchPriority + 79;
constexpr const char* kTextFont = "Tahoma30Bold5Shadow.fnt";

// Lays the text out to the size of the target layer, so the layer must already have its final
// size.
void render(engine::Layer* into, TextId text) {
    into->addChild(TaggedText::renderMessage(locString(text), "", into->contentSize(), engine::kWhite, kTextFont, true,
                                             true, false));
}

}  // namespace

CTFJoinView* CTFJoinView::Load() {
    return loadLayout<CTFJoinView>("CTFJoinView");
}

void CTFJoinView::bind(engine::Binder& layout) {
    layout.member("buttonStart", buttonStart_);
    layout.member("eventLabel", eventLabel_);
    layout.member("flagNode", flagNode_);
    layout.member("prizeLayer", prizeLayer_);
    layout.member("descriptionLayer", descriptionLayer_);
    layout.member("headLabel", headLabel_);
    layout.member("headerNode", headerNode_);
    layout.member("restrictLabel", restrictLabel_);
    layout.member("restrictTimer", restrictTimer_);
    layout.selector("onCloseButtonPress", &CTFJoinView::onCloseButtonPress);
    layout.selector("onButtonStartPress", &CTFJoinView::onButtonStartPress);
}

void CTFJoinView::onLayoutLoaded() {
    buttonStart_->setTouchPriority(kStartPriority);
    buttonStart_->setTitleFont("Tahoma36Bold5Shadow.fnt");
    buttonStart_->setTitle(locString(kStartText));
    eventLabel_->setText(locString(kEventText));
    eventLabel_->setAlignment(engine::TextAlign::Center);
    headLabel_->setText(locString(kHeadText));
    loadDetails();
}

void CTFJoinView::loadDetails() {
    // The flag is optional. Its anchor is the middle of its top edge, so it hangs down from the
    // node.
    if (engine::Sprite* flag = ContentManager::current().sprite("ico_item_pvp.png")) {
        flag->setAnchor({0.5f, 1});
        flagNode_->addChild(flag);
    }
    render(prizeLayer_, kPrizeText);
    render(descriptionLayer_, kDescriptionText);
    // Without an event the flag and texts remain, and the button, label and timer keep the
    // visibility that the layout gave them.
    const go::CTFEvent* event = Client::sharedInstance()->getCTFModel()->getCTFEvent();
    if (!event) {
        return;
    }
    // The comparison is strict: with a limit of 5000, joining is still open at 5000 and closed at
    // 5001. The button and the closed notice are exact opposites, so one of the two states shows.
    // The countdown runs to the finish time, not to this limit.
    const bool closed = event->secrettimems() < ProcessCenter::now();
    buttonStart_->setVisible(!closed);
    restrictLabel_->setVisible(closed);
    restrictTimer_->setVisible(closed);
    if (closed) {
        restrictLabel_->setText(locString(kClosedText));
        restrictTimer_->setLabel(locString(kEndsInText));
        restrictTimer_->setTime(event->finishtimems(), TimeLayer::TimeType::Deadline);
    }
}

void CTFJoinView::onCloseButtonPress() {
    // The callback may release the view while its own handler is still running, hence the hold
    // until the frame ends. With no callback set, a press leaves the view open.
    if (closeCallback_) {
        keepUntilFrameEnd();
        closeCallback_.invoke(this);
    }
}

void CTFJoinView::onButtonStartPress() {
    // Joining goes first because closing may give the view up. The view closes without waiting for
    // an outcome.
    Client::sharedInstance()->getCTFModel()->join();
    onCloseButtonPress();
}
