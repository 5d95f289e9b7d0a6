/*
 * Draws the rows of two lists: a fortress type with the clan's standing in it, and a single
 * fortress offered as a target. For a type, initWithTypeOnly reads the rewards and the winner's
 * score, updateView adds the price and the clan's active fortress and derives a state from the
 * phase, and setState shows the matching buttons, flag and description. Each step reads fields
 * that the one before has set, so their order matters. A row in MS_PRIZE_TAKEN may also listen to
 * the server time and redraw itself when an award appears. A target row works out its march time
 * when it is given coordinates.
 */
#include "screens/fortress/MorwickClanViewCell.h"

#include <algorithm>
#include <cmath>

#include "engine/control/Button.h"
#include "engine/render/NineSlice.h"
#include "engine/render/Sprite.h"
#include "engine/text/Label.h"
#include "engine/text/RichText.h"
#include "logic/content/ContentManager.h"
#include "logic/core/FormatText.h"
#include "logic/core/Logger.h"
#include "logic/model/Client.h"
#include "logic/model/city/Building.h"
#include "logic/model/city/City.h"
#include "logic/model/fortress/MorwickWorldModel.h"
#include "logic/rules/LocString.h"
#include "logic/rules/StaticData.h"
#include "ui/layout/LayoutHelper.h"
#include "ui/widget/Fonts.h"
#include "ui/widget/Metrics.h"
#include "ui/widget/progress/TimeLayer.h"
#include "ui/widget/text/LabelExtension.h"
#include "ui/widget/text/ValueLineCreator.h"

using pb::constants::GlobalConstants;

namespace {

constexpr TextId kResultText{40334415};
constexpr TextId kAwardText{40313909};
constexpr TextId kFindText{40359038};
constexpr TextId kGoText{1254025};
constexpr TextId kPriceText{40334412};
constexpr TextId kWinnerScoreText{42164223};
constexpr TextId kClanScoreText{40334421};
constexpr TextId kMyScoreText{40334427};
constexpr TextId kProvisionText{40334424};
// The same offset as the page's own buttons in MorwickClanView.cpp, and different from the offsets
// 85, 90 and 91 of the tables, so that a row's buttons and the table around them stay apart in the
// touch order.
constexpr int kButtonPriority = kFirstTouchPriority + 80;
constexpr int kLabelTag = 100;
constexpr engine::Color kBrown{93, 53, 0};
constexpr float kWinnerScoreHeight = 22;
constexpr float kPriceLine = 0.7f;

const MorwickWorldModel& world() {
    return *Client::sharedInstance()->getMorwickWorldModel();
}

engine::Label* captionOn(engine::Button* button, TextId text, engine::Point at) {
    auto* label = engine::create<engine::Label>(locString(text), fonts::kLargeShadow);
    label->setAnchor({0.5f, 0.4f});
    label->setPosition(at);
    button->addChild(label);
    return label;
}

engine::Label* bodyLabel(const std::string& text, engine::Color color) {
    auto* label = engine::create<engine::Label>(text, fonts::kBody);
    label->setColor(color);
    label->setAnchor({0, 0.5f});
    return label;
}

}  // namespace

MorwickClanViewCell* MorwickClanViewCell::load() {
    return loadLayout<MorwickClanViewCell>("MorwickClanViewCell");
}

MorwickClanViewCell::~MorwickClanViewCell() {
    // While listening_ is true the process center holds a pointer to this row, which must be
    // withdrawn before the row is gone.
    stopListening();
    dropIcons_.clear();
}

void MorwickClanViewCell::bind(engine::Binder& layout) {
    layout.member("spriteFlag", spriteFlag_);
    layout.member("spriteFlagRed", spriteFlagRed_);
    layout.member("spriteFlagGreen", spriteFlagGreen_);
    layout.member("labelTitle", labelTitle_);
    layout.member("nodeIcon", nodeIcon_);
    layout.member("layerDescription", layerDescription_);
    layout.member("layerCoordinates", layerCoordinates_);
    layout.member("labelX", labelX_);
    layout.member("labelY", labelY_);
    layout.member("buttonGo", buttonGo_);
    layout.member("buttonAward", buttonAward_);
    layout.member("buttonResult", buttonResult_);
    layout.member("layerAwardTime", layerAwardTime_);
}

void MorwickClanViewCell::onLayoutLoaded() {
    // The centre of one button serves all three captions, so they are centred only while the three
    // buttons share one size.
    const engine::Point middle = buttonResult_->contentSize().center();
    captionOn(buttonResult_, kResultText, middle)->setTag(kLabelTag);
    captionOn(buttonAward_, kAwardText, middle)->setTag(kLabelTag);
    // Kept in a member, unlike the other two captions, because setState changes its text.
    goLabel_ = captionOn(buttonGo_, kFindText, middle);
    for (engine::Button* button : {buttonGo_, buttonAward_, buttonResult_}) {
        button->setTouchPriority(kButtonPriority);
    }
}

void MorwickClanViewCell::initWithTypeOnly(int64_t typeId) {
    typeId_ = typeId;
    // MorwickClanView calls this again on rows already in use, so the values of the last call are
    // cleared first. For an unknown type they stay at zero.
    dropIcons_.clear();
    quality_ = 0;
    winnerScore_ = 0;
    const StaticData& data = StaticData::current();
    if (const pb::morwick::MorwickType* type = StaticData::find(data.getMorwickTypeMap(), typeId)) {
        quality_ = type->has_quality() ? type->quality() : 0;
        winnerScore_ = type->has_winnerguildscore() ? type->winnerguildscore() : 0;
        if (const go::Drop* drop = StaticData::find(data.getDropMap(), type->dropid())) {
            for (const go::DropLine& line : drop->lines()) {
                // A line is left out only if it states a probability of zero or less; a line
                // without the field still shows its icon.
                if (line.has_newprobability() && line.newprobability() <= 0) {
                    continue;
                }
                if (StaticData::ObjectKey icon; StaticData::getIconDrop(line, icon)) {
                    dropIcons_.insert(icon);
                }
            }
        }
    }
    updateView();
}

void MorwickClanViewCell::updateView() {
    const StaticData& data = StaticData::current();
    const pb::morwick::MorwickType* type = StaticData::find(data.getMorwickTypeMap(), typeId_);
    // An unknown type logs the known ids and returns early, so the row keeps its former look and
    // state.
    if (!type) {
        LOG_ERROR("[_morwickTypeId] not found! %lld", static_cast<long long>(typeId_));
        for (const auto& [id, known] : data.getMorwickTypeMap()) {
            LOG_WARNING("%lld", static_cast<long long>(id));
        }
        return;
    }
    const std::string title = type->titleid() != 0 ? locString(TextId{type->titleid()}) : std::string();
    // A title id of 0 is not looked up, and an empty text from the lookup ends in the same
    // stand-by title.
    labelTitle_->setText(title.empty() ? "None Name Morwick" : title);

    nodeIcon_->removeAllChildren();
    if (!type->baseresourcename().empty()) {
        ContentManager& content = ContentManager::current();
        const engine::Size box = nodeIcon_->contentSize();
        if (content.spriteFrameInternal("back_new_info.png")) {
            engine::Sprite* back = content.sprite("back_new_info.png");
            back->setPosition(box.center());
            nodeIcon_->addChild(back, 0);
        }
        const std::string picture = type->baseresourcename() + ".png";
        if (content.spriteFrameInternal(picture)) {
            engine::Sprite* sprite = content.sprite(picture);
            const engine::Size size = sprite->contentSize();
            if (size.width > 0 && size.height > 0) {
                // Shrinks the picture to fit the box and never enlarges it. In a box of 100 by 80,
                // a picture of 200 by 100 gets min(0.5, 0.8, 1) = 0.5, and one of 50 by 40 gets 1.
                // The check above keeps an empty picture from dividing by zero.
                sprite->setScale(std::min({box.width / size.width, box.height / size.height, 1.0f}));
            }
            sprite->setPosition(box.center());
            nodeIcon_->addChild(sprite, 1);
        } else {
            LOG_ERROR("[MorwickClanViewCell] not found baseresourcename for morwick type %s.png",
                      type->baseresourcename().c_str());
        }
    }
    // Has to be set before setState at the end, since buildDescription reads it from there; the
    // same goes for clanMorwick_.
    priceInGold_ = type->priceingold();

    clanMorwick_ = world().getActiveMorwickByTypeId(typeId_);
    if (clanMorwick_) {
        labelX_->setText(formatText("X:%d", clanMorwick_->getX()));
        labelY_->setText(formatText("Y:%d", clanMorwick_->getY()));
    }
    // In a fight: no fortress gives MS_NOT_STARTED, a purchased one MS_PAID, any other MS_OPENED.
    // Outside a fight the outcome decides: a fortress not won gives MS_LOST, a won one MS_IN_PRIZE
    // or MS_PRIZE_TAKEN depending on hasAward(). Without a fortress the start value stands.
    MorwickState status = MS_NO_FIGHT;
    if (world().getPhase() == MorwickWorldModel::FIGHT) {
        status = !clanMorwick_ ? MS_NOT_STARTED : clanMorwick_->isPurchased() ? MS_PAID : MS_OPENED;
    } else if (clanMorwick_) {
        status = !clanMorwick_->isWin() ? MS_LOST : clanMorwick_->hasAward() ? MS_IN_PRIZE : MS_PRIZE_TAKEN;
    }
    setState(status);
}

int64_t MorwickClanViewCell::getMorwickId() const {
    // The handlers in MorwickClanView compare with this -1 to tell a type without a fortress, so
    // keep both sides the same.
    return clanMorwick_ ? clanMorwick_->getLocation().id() : -1;
}

void MorwickClanViewCell::stopListening() {
    if (listening_) {
        Client::sharedInstance()->getProcessCenter()->removeListner(this);
        listening_ = false;
    }
}

void MorwickClanViewCell::setState(MorwickState state) {
    // Looks at the old status, so it must run before the assignment. Going from MS_PRIZE_TAKEN to
    // itself removes the listener and adds it again below, which keeps the row from being
    // registered twice.
    if (status_ == MS_PRIZE_TAKEN) {
        stopListening();
    }
    status_ = state;
    // Chooses its content by status_, so it must come after the assignment.
    buildDescription();

    layerAwardTime_->setVisible(false);
    spriteFlag_->setVisible(false);
    spriteFlagGreen_->setVisible(false);
    spriteFlagRed_->setVisible(false);
    // In MS_PRIZE_TAKEN the button stays in sight but cannot be pressed.
    buttonAward_->setVisible(state == MS_IN_PRIZE || state == MS_PRIZE_TAKEN);
    buttonAward_->setEnabled(state == MS_IN_PRIZE);
    buttonGo_->setVisible(state != MS_NO_FIGHT);
    goLabel_->setText(locString(state == MS_NOT_STARTED ? kFindText : kGoText));
    // MS_NOT_STARTED and MS_NO_FIGHT are the two states that updateView gives to a row without a
    // fortress. Results and coordinates are hidden in both, which also hides coordinates left in
    // the labels by an earlier fortress.
    buttonResult_->setVisible(state != MS_NOT_STARTED && state != MS_NO_FIGHT);
    layerCoordinates_->setVisible(state != MS_NOT_STARTED && state != MS_NO_FIGHT);
    switch (state) {
    // The plain flag shows while another type can still be started, the red one once the limit is
    // reached: with a limit of 3, two active types give the plain flag and three the red one.
    case MS_NOT_STARTED:
        (world().getActiveTypeCount() < world().getActiveTypeMax() ? spriteFlag_ : spriteFlagRed_)->setVisible(true);
        break;
    case MS_OPENED:
    case MS_NO_FIGHT:
        spriteFlag_->setVisible(true);
        break;
    default:
        spriteFlagGreen_->setVisible(true);
        break;
    }
    // An award may still turn up later, so the row watches for it on each update; in the last
    // period it does not wait.
    if (state == MS_PRIZE_TAKEN && !world().isLastPeriod()) {
        Client::sharedInstance()->getProcessCenter()->addListner(this, ProcessCenter::EVERY_UPDATE);
        listening_ = true;
    }
}

void MorwickClanViewCell::buildDescription() {
    layerDescription_->removeAllChildren();
    const float height = layerDescription_->contentSize().height;
    const float width = layerDescription_->contentSize().width;

    // High enough that the price, the finds and the winner's score all fit under the title.
    engine::Label* caption = bodyLabel(locString(kPriceText), kBrown);
    caption->setPosition({0, kPriceLine * height});
    ValueLineCreator* price = ValueLineCreator::createWithObjectType(cm::OT_RESOURCE, cm::GOLD, priceInGold_, false,
                                                                     true, kBrown, fonts::kBody);
    price->setIgnoresAnchor(false);
    price->setAnchor({0, 0.5f});
    price->setPosition({caption->contentSize().width, kPriceLine * height});

    auto* drop = engine::create<engine::RichText>(width);
    drop->addText(locString(kAwardText) + ": ", fonts::kBody, kBrown);
    for (const auto& [objectType, id] : dropIcons_) {
        drop->addNode(ValueLineCreator::createWithObjectType(objectType, id, 1, false, false, kBrown));
    }
    // The height is known only after the layout has run, and the placing below the price needs it.
    const engine::Size dropSize = drop->layOut();
    drop->setIgnoresAnchor(false);
    drop->setAnchor({0, 0.5f});

    LabelExtension* winner = LabelExtension::create();
    winner->setContentSize({width, scaled(kWinnerScoreHeight)});
    winner->setFont(fonts::kBody);
    winner->setFontColor(kBrown);
    winner->setIgnoresAnchor(false);
    winner->setAnchor({0, 0.5f});
    // Without a score the label stays empty but is still placed, so the other parts need no
    // special case.
    if (winnerScore_ > 0) {
        winner->setString(
            formatText(locString(kWinnerScoreText), formatText("[img=ico_clan_activity]%d", winnerScore_)));
    }

    switch (status_) {
    case MS_NOT_STARTED:
    case MS_OPENED:
    case MS_NO_FIGHT:
        // Placed downwards from the price line. With a height of 100, a drop block 20 high and a
        // scale of 1, the price sits at 70, the drop at 70 - 20 - 5 = 45 and the winner's score at
        // 25.
        drop->setPosition({0, price->position().y - dropSize.height - scaled(5)});
        winner->setPosition({0, drop->position().y - scaled(20)});
        layerDescription_->addChild(caption);
        layerDescription_->addChild(price);
        layerDescription_->addChild(drop);
        layerDescription_->addChild(winner);
        break;
    case MS_PAID:
        buildScoreLines();
        break;
    case MS_IN_PRIZE:
    case MS_PRIZE_TAKEN:
        // The price is not shown in this state, so the drop moves up to 0.8 of the height; the
        // winner's score follows it down as before.
        drop->setPosition({0, 0.8f * height});
        winner->setPosition({0, drop->position().y - scaled(20)});
        layerDescription_->addChild(drop);
        layerDescription_->addChild(winner);
        break;
    case MS_LOST:
        drop->setPosition({0, 0.8f * height});
        layerDescription_->addChild(drop);
        break;
    }
}

void MorwickClanViewCell::buildScoreLines() {
    // updateView gives MS_PAID only with a fortress at hand; this covers a setState call that
    // comes without one.
    if (!clanMorwick_) {
        return;
    }
    ContentManager& content = ContentManager::current();
    float y = 0.7f * layerDescription_->contentSize().height;
    // Sets one line and moves y, captured by reference, down for the next, so the order of the
    // calls is the order on the screen. The second node goes to the right of the text and needs
    // the label's width for that.
    const auto addLine = [&](engine::Label* label, engine::Node* after) {
        label->setPosition({0, y});
        layerDescription_->addChild(label);
        float lineHeight = label->contentSize().height;
        if (after) {
            after->setIgnoresAnchor(false);
            after->setAnchor({0, 0.5f});
            after->setPosition({label->contentSize().width + scaled(2), y});
            layerDescription_->addChild(after);
            // The taller of the two decides the step, with the node's own scale counted in: beside
            // a label 20 high, a sprite of 60 at scale 0.5 moves y down by 30.
            lineHeight = std::max(lineHeight, after->contentSize().height * after->scale());
        }
        y -= lineHeight;
    };
    addLine(bodyLabel(formatText("%s %d", locString(kClanScoreText), clanMorwick_->getClanScore()), kBrown),
            content.sprite("ico_influence.png"));
    const int mine = clanMorwick_->getMyScore();
    addLine(bodyLabel(formatText("%s %d", locString(kMyScoreText), mine), mine == 0 ? engine::kGreen : engine::kRed),
            content.sprite("ico_influence.png"));
    addLine(bodyLabel(locString(kProvisionText), kBrown),
            ValueLineCreator::createWithObjectType(cm::OT_PROVISION, 0, clanMorwick_->getProvision(), true, true,
                                                   kBrown, fonts::kBody));
}

void MorwickClanViewCell::onServerTime(int64_t) {
    // The time itself is not used; the call only serves as a regular moment to ask whether the
    // award has come. updateView then derives the state afresh, and setState drops the listener.
    if (status_ == MS_PRIZE_TAKEN && clanMorwick_ && clanMorwick_->hasAward()) {
        updateView();
    }
}

MorwickClanViewTargetCell* MorwickClanViewTargetCell::load() {
    return loadLayout<MorwickClanViewTargetCell>("MorwickClanViewTargetCell");
}

void MorwickClanViewTargetCell::bind(engine::Binder& layout) {
    layout.member("buttonAction", buttonAction_);
    layout.member("labelX", labelX_);
    layout.member("labelY", labelY_);
    layout.member("fightClanLabel", fightClanLabel_);
    layout.member("timer", timer_);
}

void MorwickClanViewTargetCell::onLayoutLoaded() {
    captionOn(buttonAction_, kGoText, buttonAction_->contentSize().center());
    buttonAction_->setTouchPriority(kButtonPriority);
}

float MorwickClanViewTargetCell::marchSecondsTo(int x, int y) {
    const StaticData& data = StaticData::current();
    const City* city = Client::sharedInstance()->getCurCity();
    const Building* hall = city ? city->getHall() : nullptr;
    // Without a hall the speed counts as 1, and without a city the distance is measured from (0,
    // 0), so the row can be filled in either case.
    const double speed = hall ? hall->getStat(pb::statvalue::UNIT_SPEED, 1) : 1;
    const float dx = static_cast<float>(x - (city ? city->getX() : 0));
    const float dy = static_cast<float>(y - (city ? city->getY() : 0));
    const float distance = std::sqrt(dx * dx + dy * dy);
    const double across = data.getGlobalDoubleByKey(GlobalConstants::kSecondsAcrossPositionFieldNumber);
    // Straight-line distance times seconds per cell, divided by speed. From (100, 100) to (130,
    // 140) the distance is 50; at speed 2 and 4 seconds across, that gives 50 / (2 / 4) = 100
    // seconds. A speed or constant of zero gives 0 instead of a division by zero, and the minimum
    // below then applies.
    float seconds = speed > 0 && across > 0 ? static_cast<float>(distance / (speed / across)) : 0;
    seconds =
        std::max(seconds, static_cast<float>(data.getGlobalIntByKey(GlobalConstants::kMinAttackTimeSecFieldNumber)));
    // The upper limit is applied last, so it wins if the minimum should ever be the greater of the
    // two.
    return std::min(seconds,
                    static_cast<float>(data.getGlobalIntByKey(GlobalConstants::kMorwickMaxPathTimeSecFieldNumber)));
}

void MorwickClanViewTargetCell::initXY(int x, int y, int clansCount) {
    x_ = x;
    y_ = y;
    labelX_->setText(formatText("X:%d", x));
    labelY_->setText(formatText("Y:%d", y));
    // Computed from the current city and its hall at this moment; the row shows a new time only
    // when initXY runs again.
    marchSeconds_ = marchSecondsTo(x, y);
    fightClanLabel_->setText(std::to_string(clansCount));
    timer_->setLabel({});
    // The timer takes milliseconds, so 100 seconds become 100000, and a fraction of a millisecond
    // is cut off. Duration marks a length of time, unlike the deadlines that the page's own timer
    // is given.
    timer_->setTime(static_cast<int64_t>(marchSeconds_ * 1000), TimeLayer::TimeType::Duration);
}
