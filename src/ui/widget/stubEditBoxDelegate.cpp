/*
 * Forwards an edit box's calls to a view until safeDelete cuts both ends.
 */
#include "ui/widget/stubEditBoxDelegate.h"

stubEditBoxDelegate* stubEditBoxDelegate::createTS(engine::EditBoxDelegate* delegate, engine::EditBox* editBox) {
    auto* proxy = engine::create<stubEditBoxDelegate>();
    proxy->init(delegate, editBox);
    return proxy;
}

void stubEditBoxDelegate::init(engine::EditBoxDelegate* delegate, engine::EditBox* editBox) {
    original_ = delegate;
    if (editBox) {
        editBox_ = editBox;
        editBox->setDelegate(this);
    }
}

void stubEditBoxDelegate::safeDelete() {
    original_ = nullptr;
    if (!editBox_) {
        return;
    }
    // A delegate that someone else has set since is left alone.
    if (editBox_->delegate() == this) {
        editBox_->setDelegate(nullptr);
    }
    // Dropping the last reference could destroy the box inside its own call.
    editBox_->keepUntilFrameEnd();
    editBox_.reset();
}
