/*
 * Shows one clan mate's score in a fortress and lets the player pay to resupply them. setModel
 * fills the row, and a press on the refresh button then starts a chain of two requests: the first
 * brings the mate's purchase counter, from which the price in the confirmation alert is worked
 * out, and the second, sent once the player confirms, makes the purchase. Both replies arrive
 * through a separate listener object that knows the row only between onEnter and onExit. The
 * mate's id and the fortress coordinates held by the row go out with both requests.
 */
#include "screens/fortress/MorwickClanViewTopCell.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "morwick_command.pb.h"

#include "engine/control/Button.h"
#include "engine/text/Label.h"
#include "logic/command/FortressCommands.h"
#include "logic/core/FormatText.h"
#include "logic/core/Formats.h"
#include "logic/model/Client.h"
#include "logic/model/clan/MyGuild.h"
#include "logic/model/fortress/MorwickWorldModel.h"
#include "logic/model/notice/PopupMessageCenter.h"
#include "logic/rules/LocString.h"
#include "logic/rules/StaticData.h"
#include "screens/player/UserPopupMenuView.h"
#include "screens/startup/LoadingView.h"
#include "ui/layout/LayoutHelper.h"
#include "ui/widget/Metrics.h"
#include "ui/widget/alert/AlertBoxView.h"
#include "ui/widget/badge/UserDataView.h"

using pb::constants::GlobalConstants;

namespace {

constexpr TextId kScoreText{40335990};
constexpr TextId kResuppliedText{40522756};
constexpr TextId kHeadText{728717};
constexpr TextId kHeadHelperText{728726};
constexpr TextId kGeneralText{728723};
constexpr int kRefreshPriority = kFirstTouchPriority + 79;
constexpr int kUserPriority = kFirstTouchPriority + 70;
constexpr int kMenuPriority = kFirstTouchPriority + 60;
// Caps the exponent in resupplyPrice; 2^30 is the largest power of two that an int holds.
constexpr int kMostDoublings = 30;

}  // namespace

MorwickClanViewTopCellRouterListener::MorwickClanViewTopCellRouterListener() {
    setMessageFilter(true);
    Router::sharedInstance()->addListener(this);
    setSelector(proto::MorComradeInfo, &MorwickClanViewTopCellRouterListener::onMorComradeInfo);
    setSelector(proto::MorComradeRefresh, &MorwickClanViewTopCellRouterListener::onMorComradeRefresh);
}

MorwickClanViewTopCellRouterListener::~MorwickClanViewTopCellRouterListener() {
    Router::sharedInstance()->removeListener(this);
}

// The pointer is null while the row is off screen, and the reply is then dropped.
void MorwickClanViewTopCellRouterListener::onMorComradeInfo(const GameServer::rttiMsg& envelope) {
    if (cell_) {
        cell_->onMorComradeInfo(envelope);
    }
}

void MorwickClanViewTopCellRouterListener::onMorComradeRefresh(const GameServer::rttiMsg& envelope) {
    if (cell_) {
        cell_->MorComradeRefresh(envelope);
    }
}

MorwickClanViewTopCell* MorwickClanViewTopCell::Load() {
    return loadLayout<MorwickClanViewTopCell>("MorwickClanViewTopCell");
}

MorwickClanViewTopCell::MorwickClanViewTopCell() : popupMenu_(engine::create<UserPopupMenuView>()) {}

// The listener is reference counted and could outlive the row, so its bare pointer back must be
// cleared. The listener is null if the layout never loaded.
MorwickClanViewTopCell::~MorwickClanViewTopCell() {
    if (routerListener_) {
        routerListener_->setCell(nullptr);
    }
}

// The price doubles each time buyCounter + 1 reaches another multiple of the step. With a start of
// 10 and a step of 3, counters 0 and 1 cost 10, counters 2 to 4 cost 20 and counter 5 costs 40. A
// step of 0 keeps the start price and avoids dividing by zero.
int MorwickClanViewTopCell::resupplyPrice(int buyCounter) {
    const StaticData& data = StaticData::current();
    const int64_t start = data.getGlobalIntByKey(GlobalConstants::kMorwickBuyProvisionStartPriceFieldNumber);
    const int64_t step = data.getGlobalIntByKey(GlobalConstants::kMorwickBuyProvisionStepFieldNumber);
    const int64_t doublings = step == 0 ? 0 : std::min<int64_t>((int64_t{buyCounter} + 1) / step, kMostDoublings);
    const double price = static_cast<double>(start) * std::exp2(static_cast<double>(std::max<int64_t>(doublings, 0)));
    // The clamp has to come before the cast, since converting a double beyond int's range is
    // undefined. A start of 10 after 30 doublings is about 10.7 billion and becomes 2147483647.
    return static_cast<int>(std::clamp<double>(price, 0, std::numeric_limits<int>::max()));
}

void MorwickClanViewTopCell::bind(engine::Binder& layout) {
    layout.member("refreshButton", refreshButton_);
    layout.member("valueLabel", valueLabel_);
    layout.member("userData", userData_);
    layout.member("buttonUser", buttonUser_);
    layout.selector("onRefreshButtonPress", &MorwickClanViewTopCell::onRefreshButtonPress);
    layout.selector("onUserPress", &MorwickClanViewTopCell::onUserPress);
}

void MorwickClanViewTopCell::onLayoutLoaded() {
    refreshButton_->setTouchPriority(kRefreshPriority);
    buttonUser_->setTouchPriority(kUserPriority);
    routerListener_ = engine::create<MorwickClanViewTopCellRouterListener>();
    // The phase is read once, when the layout loads; a row built in peace time starts without the
    // resupply button.
    if (Client::sharedInstance()->getMorwickWorldModel()->getPhase() == MorwickWorldModel::PEACE) {
        refreshButton_->setVisible(false);
    }
}

void MorwickClanViewTopCell::onEnter() {
    engine::TableCell::onEnter();
    if (routerListener_) {
        routerListener_->setCell(this);
    }
}

void MorwickClanViewTopCell::onExit() {
    if (routerListener_) {
        // Cleared before the base class call, so no reply reaches the row once it has left the
        // screen.
        routerListener_->setCell(nullptr);
    }
    engine::TableCell::onExit();
}

bool MorwickClanViewTopCell::isMine() const {
    return value_.sud_().id() == Client::sharedInstance()->getUser().id();
}

void MorwickClanViewTopCell::setModel(const cm::RatingValue& value, int x, int y) {
    value_ = value;
    x_ = x;
    y_ = y;
    loadDetails();
}

void MorwickClanViewTopCell::loadDetails() {
    valueLabel_->setText(
        formatText("%s %s", locString(kScoreText), GraphicUtils::makeMoneyFormatString(value_.value(), " ", 3)));
    userData_->setSud(value_.sud_());
    // Blank the rank first: the switch below sets it for three roles only, and only for members of
    // the player's own clan. Otherwise a row filled a second time could keep the previous mate's
    // rank.
    userData_->setGuildLabel({});
    const MyGuild& clan = *Client::sharedInstance()->getMyGuild();
    if (clan.HasGuild() && value_.sud_().has_guildid() && value_.sud_().guildid() == clan.getGuild().guild().id()) {
        switch (clan.getRole(value_.sud_().id())) {
        case pb::guild::HEAD:
            userData_->setGuildLabel(locString(kHeadText));
            break;
        case pb::guild::HEAD_HELPER:
            userData_->setGuildLabel(locString(kHeadHelperText));
            break;
        case pb::guild::GENERAL:
            userData_->setGuildLabel(locString(kGeneralText));
            break;
        default:
            break;
        }
    }
    if (isMine()) {
        refreshButton_->setVisible(false);
    }
}

void MorwickClanViewTopCell::onRefreshButtonPress() {
    gameCommand::MorComradeInfo::create(value_.sud_().id(), x_, y_)->execute(false);
    // Hidden while the request is under way, so that a second press can't send another;
    // onMorComradeInfo shows it again.
    refreshButton_->setVisible(false);
}

void MorwickClanViewTopCell::onMorComradeInfo(const GameServer::rttiMsg& envelope) {
    // This comes before the reply is checked, so that a failed request also gives the button back.
    if (!isMine()) {
        refreshButton_->setVisible(true);
    }
    const auto* reply = envelope.as<proto::MorComradeInfo_out>();
    // Each row has its own listener on the shared router, so the mate's id tells whether the reply
    // belongs to this row.
    if (!reply || reply->code() != cm::OK || reply->indata().comradeid() != value_.sud_().id()) {
        return;
    }
    const int price = resupplyPrice(reply->morbuycounter());
    // The price travels with the alert and returns to alertHandler as the sender object, so the
    // player is charged the amount they were shown.
    AlertBoxView::showAlertDefault(AlertPreset::ComradeConfirm, {this, &MorwickClanViewTopCell::alertHandler},
                                   kConfirmTag, price, engine::box(value_.sud_().nickname()));
}

void MorwickClanViewTopCell::alertHandler(int tag, engine::Object* sender) {
    if (tag == kConfirmTag) {
        // A button without a price carries no object, and that means nothing to pay.
        const int price = engine::unbox<int>(sender, 0);
        // The balance is compared when the player confirms, as it may have changed since the alert
        // opened. An exact match is enough: 40 diamonds cover a price of 40.
        if (Client::sharedInstance()->getUser().diamonds() >= price) {
            gameCommand::MorComradeRefresh::create(value_.sud_().id(), x_, y_, price)->execute(false);
        } else {
            // This alert returns to the same handler under another tag, which leads to the shop
            // branch below.
            AlertBoxView::showAlertDefault(AlertPreset::NotEnoughDiamonds,
                                           {this, &MorwickClanViewTopCell::alertHandler}, kToShopTag);
        }
    } else if (tag == kToShopTag) {
        LoadingView::switchState(loadingScreen::RESOURCE_SHOP);
    }
}

void MorwickClanViewTopCell::MorComradeRefresh(const GameServer::rttiMsg& envelope) {
    const auto* reply = envelope.as<proto::MorComradeRefresh_out>();
    if (!reply || reply->indata().comradeid() != value_.sud_().id()) {
        return;
    }
    const std::string& nick = value_.sud_().nickname();
    // Success needs only a passing message. The refusals open an alert with an empty handler, so
    // closing it triggers nothing in this row.
    switch (reply->code()) {
    case cm::OK:
        Client::sharedInstance()->getPopupMessageCenter()->showPopupString(formatText(locString(kResuppliedText), nick),
                                                                           engine::kWhite);
        break;
    case cm::MORWICK_DONT_NEED_RESUPPLY:
        AlertBoxView::showAlertDefault(AlertPreset::ComradeRefused, {}, kNoticeTag, 0, engine::box(nick));
        break;
    case cm::MORWICK_HAS_ARMY:
        AlertBoxView::showAlertDefault(AlertPreset::ComradeAdded, {}, kNoticeTag, 0, engine::box(nick));
        break;
    default:
        AlertBoxView::showAlertDefault(AlertPreset::ComradeFailed, {}, kNoticeTag);
        break;
    }
}

void MorwickClanViewTopCell::onUserPress() {
    // The button's position is relative to its parent, so the parent has to convert it into the
    // world point where the menu opens.
    const engine::Point at = buttonUser_->parent()->toWorld(buttonUser_->position());
    popupMenu_->updateEditMenu(kMenuPriority, value_.sud_(), at, true, true);
}
