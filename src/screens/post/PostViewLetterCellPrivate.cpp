/*
 * Fills one mail-list row with a letter's sender, shortened text and time, and passes its button
 * presses on. Load builds the row from its layout, bind ties the layout's named parts to members,
 * and onLayoutLoaded uses those members unchecked, so they must be bound by then. The owner hands
 * over the letter and the favourite texts before loadLetter, which fills a row once. The ignore
 * state is not kept here: updateIgnore asks the post office for it by the sender's id.
 */
#include "screens/post/PostViewLetterCellPrivate.h"

#include "engine/control/Button.h"
#include "engine/text/Label.h"
#include "logic/core/Formats.h"
#include "logic/model/Client.h"
#include "logic/model/mail/Letter.h"
#include "logic/model/mail/PostOffice.h"
#include "logic/rules/LocString.h"
#include "screens/post/UserInfo.h"
#include "ui/layout/LayoutHelper.h"
#include "ui/widget/Fonts.h"
#include "ui/widget/Metrics.h"

namespace {

constexpr TextId kIgnoredText{40347244};
constexpr TextId kIgnoreText{40008995};
constexpr int kButtonPriority = kFirstTouchPriority + 89;
constexpr float kMessageWidthShare = 0.95f;

PostOffice& postOffice() {
    return *Client::sharedInstance()->getPostOffice();
}

}  // namespace

// Counts the bytes that start a character and cuts just before the first one over the limit, so a
// multi-byte character is not split. With a limit of 2, "aéb" is the bytes 61 C3 A9 62: 61 and C3
// are counted, A9 is skipped as a continuation, and 62 finds seen at 2, which gives the first 3
// bytes.
std::string firstCharacters(const std::string& text, size_t characters) {
    size_t seen = 0;
    for (size_t at = 0; at < text.size(); ++at) {
        const bool continuation = (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80;
        if (!continuation && seen++ == characters) {
            return text.substr(0, at);
        }
    }
    // Reached when the text has no more characters than the limit, empty text included.
    return text;
}

PostViewLetterCellPrivate* PostViewLetterCellPrivate::Load() {
    return loadLayout<PostViewLetterCellPrivate>("PostViewLetterCellPrivate");
}

void PostViewLetterCellPrivate::bind(engine::Binder& layout) {
    layout.member("labelMessage", labelMessage_);
    layout.member("labelTime", labelTime_);
    layout.member("replyButton", replyButton_);
    layout.member("shareButton", shareButton_);
    layout.member("deleteButton", deleteButton_);
    layout.member("favoriteButton", favoriteButton_);
    layout.member("buttonIgnore", buttonIgnore_);
    layout.member("labelIgnore", labelIgnore_);
    layout.member("userInfo", userInfo_);
    layout.member("deleteLabel", deleteLabel_);
    layout.member("addfavLabel", addfavLabel_);
    layout.selector("onShareButtonPress", &PostViewLetterCell::onShareButtonPress);
    layout.selector("onReplyButtonPress", &PostViewLetterCell::onReplyButtonPress);
    layout.selector("onDeleteButtonPress", &PostViewLetterCell::onDeleteButtonPress);
    // Favourite goes to this class's own handler, which also changes the label; reply, share and
    // delete go straight to the base class.
    layout.selector("onFavoriteButtonPress", &PostViewLetterCellPrivate::onFavoritePress);
    layout.selector("onButtonIgnorePress", &PostViewLetterCellPrivate::onButtonIgnorePress);
}

void PostViewLetterCellPrivate::onLayoutLoaded() {
    for (engine::Button* button :
         {shareButton_.get(), replyButton_.get(), deleteButton_.get(), favoriteButton_.get(), buttonIgnore_.get()}) {
        button->setTouchPriority(kButtonPriority);
    }
    if (engine::Node* parent = labelMessage_->parent()) {
        labelMessage_->setWrapWidth(parent->contentSize().width * kMessageWidthShare);
    }
    labelMessage_->setAlignment(engine::TextAlign::Center);
}

void PostViewLetterCellPrivate::setDeleteLabel(const std::string& text) {
    deleteLabel_->setText(text);
}

void PostViewLetterCellPrivate::favoriteCell(bool favorite) {
    PostViewLetterCell::favoriteCell(favorite);
    addfavLabel_->setText(favoriteText(favorite));
}

void PostViewLetterCellPrivate::setNameForReplyButton(const std::string& text) {
    replyButton_->setTitleFont(fonts::kLargeShadow);
    replyButton_->setTitle(text);
}

void PostViewLetterCellPrivate::setNameForsetShareButton(const std::string& text) {
    shareButton_->setTitleFont(fonts::kLargeShadow);
    shareButton_->setTitle(text);
}

void PostViewLetterCellPrivate::loadLetter() {
    if (getLetterIsLoaded() || !getLetter()) {
        return;
    }
    setLetterIsLoaded(true);
    const mclient::Letter& letter = *getLetter();
    // The sender goes in before updateIgnore runs, because that takes the id from userInfo_ and
    // not from the letter.
    userInfo_->setShortUserData(letter.getSender());
    userInfo_->setAligment(UserInfo::kLeft);
    userInfo_->setClanVisible(false);
    labelMessage_->setText(firstCharacters(letter.getMessage(), kMostCharacters));
    labelTime_->setText(GraphicUtils::makeDateFormatString(letter.getPostTimeMs(), true, true, true));
    favoriteCell(letter.isFavorite());
    updateIgnore();
}

void PostViewLetterCellPrivate::updateIgnore() {
    labelIgnore_->setText(locString(postOffice().isIgnoreMailFrom(userInfo_->getID()) ? kIgnoredText : kIgnoreText));
}

std::string PostViewLetterCellPrivate::getSenderNick() const {
    return userInfo_->getNick();
}

void PostViewLetterCellPrivate::onFavoritePress() {
    // The base handler runs first; the mark shown is then the opposite of what isFavorited() gives
    // once it has returned.
    onFavoriteButtonPress();
    favoriteCell(!isFavorited());
}

void PostViewLetterCellPrivate::onButtonIgnorePress() {
    const int64_t id = userInfo_->getID();
    // A local copy of the nick keeps the pointer from c_str() valid for the whole call below.
    const std::string nick = userInfo_->getNick();
    if (postOffice().isIgnoreMailFrom(id)) {
        postOffice().unIgnoreMailFrom(id, nick.c_str());
    } else {
        postOffice().setIgnoreMailFrom(id, nick.c_str());
    }
    // The label is not changed here: updateIgnore has to be called, or the row built anew, for it
    // to show the new state.
    onUpdateRequest();
}
