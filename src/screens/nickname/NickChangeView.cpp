/*
 * Runs the window where a player changes name and avatar. LOAD() wraps the view in its window and
 * modal layer and then adds the input box. Typed text is filtered on each change and once more in
 * update(), and selectAvatar() records the chosen id and address. onDoneButtonPress() puts name
 * and avatar into one command; onNickChange() takes the reply, and success sets done_, on which
 * the next update() closes the window. A non-null modalView_ marks the window as still open.
 */
#include "screens/nickname/NickChangeView.h"

#include <utf8cpp/utf8.h>

#include "engine/base/Log.h"
#include "engine/control/Button.h"
#include "engine/render/NineSlice.h"
#include "engine/text/Label.h"
#include "logic/command/AccountCommands.h"
#include "logic/content/ContentManager.h"
#include "logic/core/FormatText.h"
#include "logic/model/Client.h"
#include "logic/rules/LocString.h"
#include "logic/rules/StaticData.h"
#include "screens/chat/ScoldingFilter.h"
#include "screens/nickname/NickRules.h"
#include "ui/layout/LayoutHelper.h"
#include "ui/widget/Fonts.h"
#include "ui/widget/TouchPriority.h"
#include "ui/widget/alert/AlertBoxView.h"
#include "ui/widget/control/CheckBox.h"
#include "ui/widget/stubEditBoxDelegate.h"
#include "ui/widget/text/ValueLineCreator.h"
#include "ui/widget/window/AdvancedWindow.h"
#include "ui/widget/window/ModalView.h"

namespace {

constexpr TextId kInputHeaderText{976288};
constexpr TextId kChooseAvatarText{14914};
constexpr TextId kDoneText{1066299};
constexpr TextId kPriceText{10834};
constexpr TextId kFirstChangeFreeText{30111823};
constexpr TextId kFreeText{40160059};
constexpr TextId kShareText{25089};

const std::map<cm::ErrorCodes, TextId> kRefusalTexts{
    {cm::DUPLICATE, 1066308}, {cm::SYSTEM, 1066305}, {cm::INCORRECTNICK, 1066302}};

constexpr int kControlPriority = kFirstTouchPriority + 89;
constexpr int kTablePriority = kFirstTouchPriority + 90;
constexpr int kBuyDiamondsTag = 12;
constexpr int kMaxNameLength = 17;
constexpr TextId kLimitText{1352361};  // "At most %d characters"
constexpr float kNominalCellSide = 98;
constexpr engine::Color kInkColor{93, 53, 0};
constexpr engine::Color kErrorColor{255, 0, 0};

const go::User& user() {
    return Client::sharedInstance()->getUser();
}

int currentPrice() {
    using pb::constants::GlobalConstants;
    // Worked out afresh on each call from the player's change count, so the price line and the
    // check on Done follow the same rule.
    const StaticData& data = StaticData::current();
    return nickRules::price(user().changenickcount(),
                            data.getGlobalIntByKey(GlobalConstants::kChangeNickPriceFieldNumber),
                            data.getGlobalIntByKey(GlobalConstants::kChangeNickPriceStepFieldNumber));
}

/// The player's social picture, or else the current one unless it is among the default avatars.
std::string ownAvatarAddress() {
    const cm::ShortUserData& profile = user().sud_();
    if (!profile.socialavatarurlold().empty()) {
        return profile.socialavatarurlold();
    }
    for (const auto& [id, avatar] : StaticData::current().getDefaultAvatars()) {
        // An empty result tells createAvatarCells() to add no separate cell, so a current avatar
        // that is one of the defaults is not offered twice.
        if (AvatarTableViewCell::addressOf(avatar) == profile.avatarurl()) {
            return {};
        }
    }
    return profile.avatarurl();
}

}  // namespace

NickChangeView* NickChangeView::LOAD() {
    auto* view = loadLayout<NickChangeView>("NickChangeView");
    AdvancedWindow* window = AdvancedWindow::createWindow(view, kLastTouchPriority);
    window->setBackgroundTexture("blue_texture_for_window.png", AdvancedWindow::FILL_UNCHANGED);
    window->getCloseButton()->setTouchPriority(kControlPriority);
    window->getCloseButton()->addHandler(view, &NickChangeView::onCloseButtonPress);
    view->infoWindow_ = window;

    view->modalView_ = GraphicUtils::ModalView::create(view, kWindowTouchPriority);
    view->modalView_->setOnOut({window, &AdvancedWindow::onCloseButtonPress});
    view->createTextInput();
    // update() reads nickTextinput_ without a check, so it is scheduled only after the box has
    // been made.
    view->scheduleUpdate();
    return view;
}

NickChangeView::NickChangeView() = default;

NickChangeView::~NickChangeView() {
    // The proxy is made in createTextInput(), so a view destroyed before that has none.
    if (editBoxProxy_) {
        editBoxProxy_->safeDelete();
    }
}

AdvancedWindow* NickChangeView::getInfoWindow() const {
    return infoWindow_;
}

void NickChangeView::bind(engine::Binder& layout) {
    layout.member("inputNickHead", inputNickHead_);
    layout.member("nickTextinputLayer", nickTextinputLayer_);
    layout.member("doneButton", doneButton_);
    layout.member("errorLabel", errorLabel_);
    layout.member("tableViewBg", tableViewBg_);
    layout.member("nickCheck", nickCheck_);
    layout.member("firstChangeFree", changeNickDescr_);
    layout.member("choseAvatar", choseAvatar_);
    layout.member("changePrice", changePrice_);
    layout.member("shareCheckBox", shareCheckBox_);
    layout.member("priceLayer", priceLayer_);
    layout.selector("onDoneButtonPress", &NickChangeView::onDoneButtonPress);
}

void NickChangeView::onLayoutLoaded() {
    // The cells come before the table, whose position depends on whether there are any and whose
    // callbacks read them.
    createAvatarCells();
    createTableView();

    inputNickHead_->setText(locString(kInputHeaderText));
    choseAvatar_->setText(locString(kChooseAvatarText));
    doneButton_->setTouchPriority(kControlPriority);
    doneButton_->setTitleFont(fonts::kLargeShadow);
    doneButton_->setTitle(locString(kDoneText));
    nickCheck_->setVisible(false);

    setMessageFilter(true);
    Router::sharedInstance()->addListener(this);
    setSelector(proto::ChangeNick, &NickChangeView::onNickChange);

    // At a count of 0 the change is free: no price line is built, and update() leaves the price
    // layer hidden for good. From 1 on, the line is prepared here but stays hidden until a
    // different name is typed.
    const bool paid = user().changenickcount() > 0;
    if (paid) {
        showPrice();
    }
    priceLayer_->setVisible(false);
    changeNickDescr_->setText(locString(paid ? kFreeText : kFirstChangeFreeText));
    changeNickDescr_->setVisible(true);

    shareCheckBox_->setChecked(false);
    shareCheckBox_->setLabelTitle(locString(kShareText));
    shareCheckBox_->setVisible(false);
    shareCheckBox_->setTouchPriority(kControlPriority);
}

void NickChangeView::showPrice() {
    changePrice_->setText(locString(kPriceText));
    auto* line =
        ValueLineCreator::createWithObjectType(cm::OT_RESOURCE, cm::DIAMOND, currentPrice(), false, true, kInkColor);
    line->setFontFile(fonts::kLargeShadow);
    line->setFontColor(engine::kWhite);
    // The amount starts where the label's width ends, and is lowered by half its own height to sit
    // level with the label's position.
    line->setPosition({changePrice_->contentSize().width, changePrice_->position().y - line->contentSize().height / 2});
    priceLayer_->addChild(line);
    // Widened to span label and amount: a label 80 wide and an amount 50 wide make the layer 130.
    priceLayer_->setContentSize({line->position().x + line->contentSize().width, priceLayer_->contentSize().height});
}

void NickChangeView::createTextInput() {
    const engine::Size holder = nickTextinputLayer_->contentSize();
    nickTextinput_ = engine::create<engine::EditBox>(engine::Size{holder.width, holder.height - scaled(2)},
                                                     ContentManager::current().scale9Sprite("white_field.png"));
    // At the body text's size: eight scaled points drew what a player types too small to read on a small phone.
    nickTextinput_->setFont(fonts::kTyped, fonts::kTypedSize);
    nickTextinput_->setFontColor(kInkColor);
    nickTextinput_->setAnchor({0, 0});
    nickTextinput_->setReturnKind(engine::EditBox::ReturnKind::Done);
    nickTextinput_->setTouchPriority(kControlPriority);
    nickTextinput_->setMaxLength(kMaxNameLength);
    nickTextinputLayer_->addChild(nickTextinput_);
    editBoxProxy_ = stubEditBoxDelegate::createTS(this, nickTextinput_);
}

void NickChangeView::editBoxTextChanged(engine::EditBox* box, const std::string& text) {
    const std::string kept = nickRules::keepAllowed(text);
    box->setText(kept);
    // A refusal was of the name typed before; a name at the limit has lost whatever was typed beyond it.
    nickCheck_->setVisible(false);
    // Counts code points, not bytes: 17 Cyrillic letters take 34 bytes in UTF-8 but count as 17.
    // The notice appears on reaching the limit, not on passing it.
    const bool full = utf8::unchecked::distance(kept.begin(), kept.end()) >= kMaxNameLength;
    errorLabel_->setColor(kInkColor);
    // Below the limit the empty string also wipes the text of an earlier refusal.
    errorLabel_->setText(full ? formatText(locString(kLimitText), kMaxNameLength) : std::string());
}

bool NickChangeView::isNewNameTyped() const {
    return nickTextinput_->text() != user().nickname();
}

void NickChangeView::update(float) {
    // The reply handler only sets the flag, so the window is taken down here and not while the
    // reply is still being handled. Further frames do no harm, as closing acts only once.
    if (done_) {
        onCloseButtonPress(nullptr);
    }
    if (user().changenickcount() > 0) {
        // The price and the free-change text trade places: typing a different name shows the
        // price, and restoring the old one hides it again. Choosing an avatar has no effect on
        // this.
        priceLayer_->setVisible(isNewNameTyped());
        changeNickDescr_->setVisible(!isNewNameTyped());
    }
    // Written back only when the filter has changed something, so the box is not reset on every
    // frame.
    if (const std::string text = nickRules::keepFirstSpace(nickTextinput_->text()); text != nickTextinput_->text()) {
        nickTextinput_->setText(text);
    }
}

void NickChangeView::createAvatarCells() {
    // The own picture, if there is one, becomes the first cell, ahead of the defaults.
    if (const std::string own = ownAvatarAddress(); !own.empty()) {
        addAvatarCell(AvatarTableViewCell::kOwnAvatar, own);
    }
    for (const auto& [id, avatar] : StaticData::current().getDefaultAvatars()) {
        addAvatarCell(id, AvatarTableViewCell::addressOf(avatar));
    }
}

void NickChangeView::addAvatarCell(int64_t avatarId, const std::string& address) {
    // Listed first: a cached picture chooses its cell during the set-up.
    avatarCells_.emplace_back(AvatarTableViewCell::create());
    avatarCells_.back()->setUp(avatarId, address, {this, &NickChangeView::avatarCallback});
}

void NickChangeView::createTableView() {
    const engine::Size size = tableViewBg_->contentSize();
    auto* table = engine::TableView::create(this, size);
    table->setDirection(engine::ScrollDirection::Horizontal);
    // Centres a row of nominal height: a background 120 high leaves (120 - 98) / 2 = 11 below it.
    table->setPosition({0, avatarCells_.empty() ? 0 : (size.height - kNominalCellSide) / 2});
    table->setTouchMode(engine::TouchMode::OneByOne);
    table->setTouchPriority(kTablePriority);
    table->setTouchEnabled(true);
    tableViewBg_->addChild(table);
}

engine::TableCell* NickChangeView::tableCellAtIndex(engine::TableView*, size_t index) {
    if (index >= avatarCells_.size()) {
        engine::trace("[nickchange] out of boundaries");
        return nullptr;
    }
    return avatarCells_[index];
}

engine::Size NickChangeView::cellSizeForTable(engine::TableView*) {
    // The first cell's present size stands for all of them. It differs between the spinner and the
    // picture, so the answer can change while pictures arrive.
    return avatarCells_.empty() ? engine::Size{kNominalCellSide, kNominalCellSide} : avatarCells_[0]->contentSize();
}

void NickChangeView::selectAvatar(int64_t avatarId) {
    chosenAvatarId_ = avatarId;
    // Cleared first, so an id that no cell carries leaves the address empty and every cell
    // unselected.
    chosenAvatarAddress_.clear();
    for (AvatarTableViewCell* cell : avatarCells_) {
        if (cell->getAvatarId() == avatarId) {
            cell->select();
            chosenAvatarAddress_ = cell->getAddress();
        } else {
            cell->unselect();
        }
    }
}

void NickChangeView::onDoneButtonPress() {
    const std::string name = nickRules::nickPostFilter(nickTextinput_->text());
    const bool avatarChosen = chosenAvatarId_ != AvatarTableViewCell::kNoAvatar;
    // The first case that holds decides, so the order matters. With nothing changed the window
    // just closes; a bad name is turned down before money is considered; and a command is sent
    // only after both checks. The word check skips an unchanged name, so a player can still change
    // only the avatar.
    if (name == user().nickname() && !avatarChosen) {
        onCloseButtonPress(nullptr);
    } else if (name != user().nickname() && ScoldingFilter().checkString(name)) {
        // A name is held to the chat's words, and refused as the server refuses one that is not allowed.
        showRefusal(cm::INCORRECTNICK);
    } else if (user().changenickcount() > 0 && user().diamonds() < currentPrice() && isNewNameTyped()) {
        // Reached only for a paid change of name, such as 30 diamonds against a price of 50. A
        // change of avatar alone is not held up by the balance.
        AlertBoxView::showAlertDefault(AlertPreset::NotEnoughDiamonds, {this, &NickChangeView::onContinueChange},
                                       kBuyDiamondsTag, currentPrice());
    } else if (avatarChosen && chosenAvatarId_ != AvatarTableViewCell::kOwnAvatar) {
        // A default avatar is sent by its id from the static data.
        gameCommand::ChangeNick::create(name, static_cast<int>(chosenAvatarId_))->execute(false);
    } else if (!chosenAvatarAddress_.empty()) {
        // The own picture is sent by the address that selectAvatar() copied from its cell.
        gameCommand::ChangeNick::create(name, chosenAvatarAddress_)->execute(false);
    }
}

void NickChangeView::onContinueChange(int tag) {
    // Only the alert raised for missing diamonds leads to the shop; any other tag is ignored.
    if (tag == kBuyDiamondsTag) {
        shopCallback_.invoke();
    }
}

void NickChangeView::onNickChange(const GameServer::rttiMsg& envelope) {
    nickCheck_->setVisible(true);
    const auto* reply = envelope.as<proto::ChangeNick_out>();
    // Anything but a ChangeNick_out with a positive request number stops here, leaving done_ and
    // the message as they were.
    if (!reply || envelope.requestNumber <= 0) {
        return;
    }
    errorLabel_->setColor(kErrorColor);
    if (reply->code() == cm::OK) {
        nickCheck_->setFrame(ContentManager::current().spriteFrame("tick.png"));
        done_ = true;
    } else {
        showRefusal(reply->code());
    }
}

void NickChangeView::showRefusal(cm::ErrorCodes code) {
    // Serves both the local word check and the server's reply. A code without an entry in the
    // table changes nothing on screen.
    if (const auto refusal = kRefusalTexts.find(code); refusal != kRefusalTexts.end()) {
        nickCheck_->setVisible(true);
        errorLabel_->setColor(kErrorColor);
        nickCheck_->setFrame(ContentManager::current().spriteFrame("cross.png"));
        errorLabel_->setText(locString(refusal->second));
    }
}

void NickChangeView::onCloseButtonPress(engine::Object* sender) {
    // Emptied before anything else runs, so a second call, even one made from within the callbacks
    // below, finds null and returns. The modal layer is thus resumed and the close callback
    // invoked once only.
    const auto modal = std::exchange(modalView_, nullptr);
    if (!modal) {
        return;
    }
    // Removing the window may drop the last hold on this view, while update() goes on reading its
    // members after this call returns.
    keepUntilFrameEnd();
    modal->resume();
    // The callback gets null when a sender caused the closing, and this view when the code closed
    // it by passing null.
    closeCallback_.invoke(sender ? nullptr : this);
    if (AdvancedWindow* window = std::exchange(infoWindow_, {})) {
        window->removeFromParent();
    }
}

void NickChangeView::onExit() {
    RouterListener::onExit();
    // Covers a view that leaves the scene without having been closed. After a normal close
    // modalView_ is already null, and the layer is not resumed twice.
    if (const auto modal = std::exchange(modalView_, nullptr)) {
        modal->resume();
    }
}
