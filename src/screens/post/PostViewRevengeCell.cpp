/*
 * Shows one saved place with its note, coordinates and estimated march time, and offers go-to,
 * edit and delete. setRecord fills the row and may be called again, since it overwrites the texts
 * and the time. The time comes from marchSeconds, which reads the current city and the static data
 * at that moment, so a shown row does not follow a later change of city or speed.
 */
#include "screens/post/PostViewRevengeCell.h"

#include <cmath>

#include "engine/control/Button.h"
#include "engine/text/Label.h"
#include "logic/core/FormatText.h"
#include "logic/model/Client.h"
#include "logic/model/city/Building.h"
#include "logic/model/city/City.h"
#include "logic/rules/LocString.h"
#include "logic/rules/StaticData.h"
#include "ui/layout/LayoutHelper.h"
#include "ui/widget/Fonts.h"
#include "ui/widget/Metrics.h"
#include "ui/widget/progress/TimeLayer.h"

namespace {

constexpr TextId kMarchText{40153877};
constexpr int kButtonPriority = kFirstTouchPriority + 89;
constexpr int kSecondsAcrossPositionKey = 93;
constexpr int kMinAttackTimeKey = 24;

}  // namespace

PostViewRevengeCell* PostViewRevengeCell::Load() {
    return loadLayout<PostViewRevengeCell>("PostViewRevengeCell");
}

void PostViewRevengeCell::bind(engine::Binder& layout) {
    layout.member("labelMessage", labelMessage_);
    layout.member("labelTime", labelTime_);
    layout.member("deleteButton", deleteButton_);
    layout.member("deleteLabel", deleteLabel_);
    layout.member("editButton", editButton_);
    layout.member("labelProgressCoordinates", labelProgressCoordinates_);
    layout.member("goToButton", goToButton_);
    layout.member("timeLayer", timeLayer_);
    // The three buttons go straight to the base class's handlers; the table sets what they call
    // through its selectors.
    layout.selector("onDeleteButtonPress", &PostViewLetterCell::onDeleteButtonPress);
    layout.selector("onGoToButtonPress", &PostViewLetterCell::onGoToButtonPress);
    layout.selector("onEditButtonPress", &PostViewLetterCell::onEditButtonPress);
}

void PostViewRevengeCell::onLayoutLoaded() {
    for (engine::Button* button : {deleteButton_.get(), editButton_.get(), goToButton_.get()}) {
        button->setTouchPriority(kButtonPriority);
    }
    if (engine::Node* parent = labelMessage_->parent()) {
        labelMessage_->setWrapWidth(parent->contentSize().width);
    }
    timeLayer_->setLabel(locString(kMarchText));
    timeLayer_->setAlignment(engine::TextAlign::Left);
}

void PostViewRevengeCell::setDeleteLabel(const std::string& text) {
    deleteLabel_->setText(text);
}

// The base class's reply name serves the edit button here, and its revenge name the go-to button
// below; the table passes the matching texts.
void PostViewRevengeCell::setNameForReplyButton(const std::string& text) {
    editButton_->setTitleFont(fonts::kBodyShadow);
    editButton_->setTitle(text);
}

void PostViewRevengeCell::setNameForRevengeButton(const std::string& text) {
    goToButton_->setTitleFont(fonts::kBodyShadow);
    goToButton_->setTitle(text);
}

void PostViewRevengeCell::setRecord(const go::RevengeBookRecord& record) {
    // The base class is given the record first, as getCellId answers from getRecord().
    PostViewLetterCell::setRecord(record);
    labelMessage_->setText(record.text());
    // Padded to four digits, so x = 57 shows as 0057.
    labelProgressCoordinates_->setText(formatText("x: %04d y: %04d", record.x(), record.y()));
    // Seconds become whole milliseconds, and the cast drops the rest: 12.3456 s gives 12345.
    timeLayer_->setTime(static_cast<int64_t>(marchSeconds(record.x(), record.y()) * 1000),
                        TimeLayer::TimeType::Duration);
}

// Straight-line distance times the seconds per position, divided by the hall's speed, and at least
// the minimum from the static data. For a place 3 across and 4 up the distance is 5; with 10
// seconds per position and a speed of 2 that is 5 / (2 / 10) = 25 seconds, unless the minimum is
// higher.
double PostViewRevengeCell::marchSeconds(int x, int y) {
    const City* city = Client::sharedInstance()->getCurCity();
    const Building* hall = city ? city->getHall() : nullptr;
    // Without a city, a hall or the stat, the speed counts as 1.
    const double speed =
        hall && hall->checkStat(pb::statvalue::UNIT_SPEED) ? hall->getStat(pb::statvalue::UNIT_SPEED) : 1;
    // With no current city the distance is 0, and the result is then the minimum time.
    const float dx = city ? static_cast<float>(x - city->getX()) : 0;
    const float dy = city ? static_cast<float>(y - city->getY()) : 0;
    const float distance = std::sqrt(dx * dx + dy * dy);
    const StaticData& data = StaticData::current();
    const double across = data.getGlobalDoubleByKey(kSecondsAcrossPositionKey);
    // The test keeps both divisions from dividing by zero; a speed or constant that is not
    // positive gives 0, which the minimum then replaces if it is higher.
    double seconds = speed > 0 && across > 0 ? distance / (speed / across) : 0;
    const auto least = static_cast<double>(data.getGlobalIntByKey(kMinAttackTimeKey));
    return seconds < least ? least : seconds;
}
