/*
 * Shows the promo codes that the server returns and sends typed codes to it for activation.
 * onLayoutLoaded() builds the table and the input, registers the reply handlers and then sends the
 * first request. onGetPromoCodes() fills codes_, from which the data-source methods take the
 * number of rows and what each shows. Activating, hiding or giving a code does not edit codes_
 * here; the server's answer leads to a fresh request for the whole list. A code handed over by
 * openWithCode() waits in a static buffer until the next list is built.
 */
#include "screens/promo/PromoCodesTable.h"

#include <cmath>

#include "game.pb.h"

#include "engine/base/Log.h"
#include "engine/control/Button.h"
#include "engine/text/Label.h"
#include "logic/command/ItemCommands.h"
#include "logic/content/ContentManager.h"
#include "logic/rules/LocString.h"
#include "screens/city/HudClearance.h"
#include "screens/promo/PromoCodesCell.h"
#include "screens/promo/PromoGoods.h"
#include "screens/startup/LoadingView.h"
#include "ui/layout/LayoutHelper.h"
#include "ui/widget/Fonts.h"
#include "ui/widget/Metrics.h"
#include "ui/widget/alert/AlertBoxView.h"
#include "ui/widget/progress/SpinnerComponent.h"
#include "ui/widget/stubEditBoxDelegate.h"

namespace {

constexpr TextId kActivateText{42170212};
constexpr TextId kHeadCodeText{42170217};
constexpr TextId kHeadDateText{42170222};
constexpr TextId kHeadUserText{42170227};
constexpr TextId kEmptyText{42170240};
constexpr TextId kPlaceholderText{42170207};
constexpr TextId kAlertTitle{1694298};
constexpr TextId kAlreadyUsedText{42170256};
constexpr TextId kNoSuchCodeText{42170261};
constexpr int kButtonPriority = kFirstTouchPriority + 79;
constexpr int kTablePriority = kFirstTouchPriority + 80;

}  // namespace

PromoCodesTable* PromoCodesTable::load() {
    return loadLayout<PromoCodesTable>("PromoCodesTable");
}

void PromoCodesTable::open() {
    LoadingView::switchState(loadingScreen::PROMO_CODES);
}

void PromoCodesTable::openWithCode(const std::string& code) {
    // Stored before the screen is asked for, so that the code is there whenever the list gets
    // built.
    codeBuffer() = code;
    open();
}

// The one string outlives the lists and is made at the first call. It is returned by reference,
// because openWithCode() writes to it and onLayoutLoaded() empties it.
std::string& PromoCodesTable::codeBuffer() {
    static std::string code;
    return code;
}

PromoCodesTable::~PromoCodesTable() {
    // Only createInput() makes the delegate, so it is null in a list whose layout never finished
    // loading.
    if (inputDelegate_) {
        inputDelegate_->safeDelete();
    }
}

void PromoCodesTable::bind(engine::Binder& layout) {
    layout.member("layerHolder", layerHolder_);
    layout.member("layerInputActivate", layerInputActivate_);
    layout.member("buttonActivate", buttonActivate_);
    layout.member("layerTable", layerTable_);
    layout.member("labelHeadCode", labelHeadCode_);
    layout.member("labelHeadDate", labelHeadDate_);
    layout.member("labelHeadUser", labelHeadUser_);
    layout.member("labelEmpty", labelEmpty_);
    layout.member("layerEmpty", layerEmpty_);
    layout.selector("onButtonActivatePress", &PromoCodesTable::onButtonActivatePress);
}

void PromoCodesTable::onLayoutLoaded() {
    // The spinner turns until the first reply, when onGetPromoCodes() empties layerEmpty_. The
    // text for an empty list stays hidden meanwhile, since it is not yet known whether there are
    // codes.
    SpinnerComponent* spinner = SpinnerComponent::Load();
    spinner->setPosition(layerEmpty_->contentSize().center());
    layerEmpty_->addChild(spinner);
    spinner->playAnimation();
    labelEmpty_->setVisible(false);

    buttonActivate_->setTouchPriority(kButtonPriority);
    buttonActivate_->setTitleFont(fonts::kLargeShadow);
    buttonActivate_->setTitle(locString(kActivateText));
    labelHeadCode_->setText(locString(kHeadCodeText));
    labelHeadDate_->setText(locString(kHeadDateText));
    labelHeadUser_->setText(locString(kHeadUserText));
    labelEmpty_->setText(locString(kEmptyText));

    table_ = engine::TableView::create(this, layerTable_->contentSize());
    table_->setDirection(engine::ScrollDirection::Vertical);
    table_->setDelegate(this);
    table_->setTouchMode(engine::TouchMode::OneByOne);
    table_->setTouchPriority(kTablePriority);
    table_->setTouchEnabled(true);
    table_->setFillOrder(engine::FillOrder::TopDown);
    table_->setIgnoresAnchor(false);
    table_->setAnchor({0.5f, 0.5f});
    table_->setPosition(layerTable_->contentSize().center());
    layerTable_->addChild(table_);
    // On a tall screen the mail grows for the gifts as it does for its letters, whichever tab brought their rows.
    hudClearance::growsIntoRoom(*table_);
    createInput();

    setMessageFilter(true);
    // The listener and its handlers are set before refreshTable() sends the request, so that the
    // reply finds them.
    Router::sharedInstance()->addListener(this);
    setSelector(proto::GetPromoCodes, &PromoCodesTable::onGetPromoCodes);
    setSelector(proto::UsePromoCode, &PromoCodesTable::onUsePromoCode);
    // The content of these three messages is not read: each only leads to the list being asked for
    // anew.
    setSelector(proto::HidePromoCode, &PromoCodesTable::onRefreshPromoCode);
    setSelector(proto::GiftPromoCode, &PromoCodesTable::onRefreshPromoCode);
    setSelector(proto::UpdatePromoCode_ntfc, &PromoCodesTable::onRefreshPromoCode);
    refreshTable();
    // The buffer is emptied once its code is typed, so that a list opened later through open()
    // does not get the same code again. This has to come after createInput(), which makes input_.
    if (std::string& waiting = codeBuffer(); !waiting.empty()) {
        input_->setText(waiting);
        waiting.clear();
    }
}

void PromoCodesTable::createInput() {
    input_ = promo::addInput(*layerInputActivate_, kPlaceholderText, kButtonPriority, kMaxCodeLength);
    inputDelegate_ = stubEditBoxDelegate::createTS(this, input_);
}

void PromoCodesTable::refreshTable() {
    gameCommand::GetPromoCodes::create()->execute(false);
}

void PromoCodesTable::onGetPromoCodes(const GameServer::rttiMsg& envelope) {
    // The spinner goes whatever the reply says. After a failed or unreadable reply the rows stay
    // as they were.
    layerEmpty_->removeAllChildren();
    const auto* reply = envelope.as<proto::GetPromoCodes_out>();
    if (!reply || reply->code() != cm::OK) {
        return;
    }
    codes_.clear();
    // Rows keep the server's order, less the codes that isRemoved() rejects. Of four codes with
    // one hidden by the player, codes_ holds three, and the table shows rows 0 to 2.
    for (const go::UserPromoCode& code : reply->userpromocodes()) {
        if (!promo::isRemoved(code)) {
            codes_.push_back(code);
        }
    }
    labelEmpty_->setVisible(codes_.empty());
    table_->reloadData();
    // The gifts come after the mail was placed, and may need more of it than the rows that it was placed for, or less.
    hudClearance::fitToRows(*this);
}

void PromoCodesTable::onButtonActivatePress() {
    if (!buttonActivate_->isEnabled()) {
        return;
    }
    const std::string code = input_->text();
    if (code.empty()) {
        return;
    }
    // Disabled until onUsePromoCode() runs, so that a second press does not send the code again
    // while the first waits for its answer.
    buttonActivate_->setEnabled(false);
    gameCommand::UsePromoCode::create(code)->execute(false);
}

void PromoCodesTable::onUsePromoCode(const GameServer::rttiMsg& envelope) {
    const auto* reply = envelope.as<proto::UsePromoCode_out>();
    // A refused code stays typed, for the player to check its letters as the refusal asks.
    if (!reply || reply->code() == cm::OK) {
        input_->setText("");
    }
    buttonActivate_->setEnabled(true);
    // The list is asked for after a refusal too. Only the two refusals below also raise an alert.
    refreshTable();
    if (reply) {
        if (reply->code() == cm::PROMO_ALREADY_USED) {
            AlertBoxView::showAlert(AlertBox::PIC_ALERT_04, locString(kAlertTitle), locString(kAlreadyUsedText));
        } else if (reply->code() == cm::PROMO_NO_SUCH) {
            AlertBoxView::showAlert(AlertBox::PIC_ALERT_04, locString(kAlertTitle), locString(kNoSuchCodeText));
        }
    }
}

size_t PromoCodesTable::numberOfCellsInTableView(engine::TableView*) {
    return codes_.size();
}

engine::Size PromoCodesTable::cellSizeForTable(engine::TableView*) {
    // The row is as wide as the table and of one fixed height, whatever size the cell's own layout
    // has.
    return {layerTable_->contentSize().width, scaled(kRowHeight)};
}

engine::TableCell* PromoCodesTable::tableCellAtIndex(engine::TableView* table, size_t index) {
    // A cell that is no longer in use is taken again if there is one. resetCode() therefore runs
    // for new and reused cells alike, or a reused one would still show its former code. The index
    // must be below the size of codes_, since at() throws otherwise.
    PromoCodesCell* cell = table->dequeueCell<PromoCodesCell>();
    if (!cell) {
        cell = PromoCodesCell::load();
        engine::trace("width=%f height=%f", cell->contentSize().width, cell->contentSize().height);
    }
    cell->resetCode(codes_.at(index));
    return cell;
}
