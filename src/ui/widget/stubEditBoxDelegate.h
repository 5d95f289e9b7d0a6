#pragma once

#include "engine/control/EditBox.h"

/// Stands between an edit box and a view that may go away while the box is still calling.
class stubEditBoxDelegate : public engine::Object, public engine::EditBoxDelegate {
public:
    /// An autoreleased proxy, which becomes the box's delegate. The view holds it and ends with `safeDelete`.
    static stubEditBoxDelegate* createTS(engine::EditBoxDelegate* delegate, engine::EditBox* editBox);

    ~stubEditBoxDelegate() override { safeDelete(); }

    void init(engine::EditBoxDelegate* delegate, engine::EditBox* editBox);
    void setOriginal(engine::EditBoxDelegate* delegate) { original_ = delegate; }
    /// Nothing reaches the view any more, and the box no longer points at the proxy.
    void safeDelete();

    void editBoxEditingBegan(engine::EditBox* box) override { forward(&EditBoxDelegate::editBoxEditingBegan, box); }
    void editBoxEditingEnded(engine::EditBox* box) override { forward(&EditBoxDelegate::editBoxEditingEnded, box); }
    void editBoxReturn(engine::EditBox* box) override { forward(&EditBoxDelegate::editBoxReturn, box); }
    void editBoxTextChanged(engine::EditBox* box, const std::string& text) override {
        forward(&EditBoxDelegate::editBoxTextChanged, box, text);
    }

private:
    template <class Method, class... Args>
    void forward(Method method, const Args&... args) {
        if (original_) {
            (original_->*method)(args...);
        }
    }

    engine::EditBoxDelegate* original_ = nullptr;
    engine::Ref<engine::EditBox> editBox_;
};
