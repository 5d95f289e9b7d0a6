/*
 * Keeps what a mail row stands for, a letter or a revenge-book record, and passes its button
 * presses to the window through a table of member-function handlers.
 */
#include "screens/post/PostViewLetterCell.h"

#include <algorithm>

#include "logic/model/mail/Letter.h"
#include "screens/post/PostView.h"

int64_t PostViewLetterCell::getCellId() const {
    return letter_ ? letter_->getId() : std::max<int64_t>(record_.id(), 0);
}

std::string PostViewLetterCell::getMessage() const {
    return letter_ ? letter_->getMessage() : std::string();
}

int64_t PostViewLetterCell::getSenderId() const {
    return letter_ ? letter_->getSenderId() : 0;
}

void PostViewLetterCell::setFavorireLabel(std::string notFavorite, std::string favorite) {
    notFavoriteText_ = std::move(notFavorite);
    favoriteText_ = std::move(favorite);
}

// Without a window, or with no handler set for this button, the press is dropped, so setTarget and
// setSelector come first.
void PostViewLetterCell::press(Button button) {
    if (target_ && selectors_[button]) {
        // The handler may close the window, and the table with this row.
        keepUntilFrameEnd();
        (target_->*selectors_[button])(this);
    }
}

engine::Size postRowSize() {
    return kPostRowSize;
}
