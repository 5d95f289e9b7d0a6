#pragma once

#include <cstdint>
#include <string>

#include "static.pb.h"

#include "engine/control/TableView.h"

namespace mclient {
class Letter;
}
class PostView;

/// A row of the mail window: a letter or a revenge-book place, and the window that answers its buttons. Bare, it is
/// the table's record of a row; the row classes draw it.
class PostViewLetterCell : public engine::TableCell {
public:
    using Handler = void (PostView::*)(PostViewLetterCell*);

    /// Mirrors the handlers of the window.
    enum Button { kReply, kShare, kOpenFight, kDelete, kFavorite, kRevenge, kGoTo, kEdit, kAction, kUpdate, kButtons };

    PostView* getTarget() const { return target_; }
    void setTarget(PostView* target) { target_ = target; }
    Handler getSelector(Button button) const { return selectors_[button]; }
    void setSelector(Button button, Handler handler) { selectors_[button] = handler; }

    bool getLetterIsLoaded() const { return loaded_; }
    void setLetterIsLoaded(bool loaded) { loaded_ = loaded; }
    engine::Size getCellSize() const { return cellSize_; }
    void setCellSize(engine::Size size) { cellSize_ = size; }

    go::RevengeBookRecord getRecord() const { return record_; }
    virtual void setRecord(const go::RevengeBookRecord& record) { record_ = record; }
    virtual void setLetter(mclient::Letter* letter) { letter_ = letter; }
    mclient::Letter* getLetter() const { return letter_; }
    /// The letter's id, or the record's with a negative id counted as 0.
    virtual int64_t getCellId() const;
    std::string getMessage() const;
    int64_t getSenderId() const;

    virtual void favoriteCell(bool favorite) { favorited_ = favorite; }
    bool isFavorited() const { return favorited_; }
    /// For a row that is not a favourite, and for one that is.
    void setFavorireLabel(std::string notFavorite, std::string favorite);

    virtual void setDeleteLabel(const std::string&) {}
    virtual void setNameForReplyButton(const std::string&) {}
    virtual void setNameForsetShareButton(const std::string&) {}
    virtual void setNameForOpenFightButton(const std::string&) {}
    virtual void setNameForRevengeButton(const std::string&) {}
    virtual void loadLetter() {}

    void onReplyButtonPress() { press(kReply); }
    void onShareButtonPress() { press(kShare); }
    void onOpenFightButtonPress() { press(kOpenFight); }
    void onDeleteButtonPress() { press(kDelete); }
    void onFavoriteButtonPress() { press(kFavorite); }
    void onRevengeButtonPress() { press(kRevenge); }
    void onGoToButtonPress() { press(kGoTo); }
    void onEditButtonPress() { press(kEdit); }
    void onActionButtonPress() { press(kAction); }
    void onUpdateRequest() { press(kUpdate); }

protected:
    const std::string& favoriteText(bool favorite) const { return favorite ? favoriteText_ : notFavoriteText_; }

private:
    void press(Button button);

    mclient::Letter* letter_ = nullptr;
    PostView* target_ = nullptr;
    Handler selectors_[kButtons] = {};
    std::string notFavoriteText_;
    std::string favoriteText_;
    bool favorited_ = false;
    bool loaded_ = false;
    engine::Size cellSize_;
    go::RevengeBookRecord record_;
};

/// The size of every row, that of the rows' layouts.
inline constexpr engine::Size kPostRowSize{700, 160};
engine::Size postRowSize();
