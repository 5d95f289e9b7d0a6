/*
 * Pairs a badge's text and visibility with the view that shows them. The setters store the value
 * first and then notify, and the view's handlers read it back from the manager, since the
 * notifications carry no value.
 */
#pragma once

#include "engine/input/Layer.h"
#include "engine/layout/Binder.h"
#include "engine/text/Label.h"
#include "logic/core/ObservableSubject.h"
#include "ui/window/ManageableView.h"

class Model;

class LabelIndicatorManagerObserver {
public:
    virtual ~LabelIndicatorManagerObserver() = default;

    virtual void changeTextHandle() = 0;
    virtual void changeVisibilityHandle() = 0;
};

/// The text of a badge, which is hidden at first.
class LabelIndicatorManager : public ViewManager, public ObservableSubject<LabelIndicatorManagerObserver> {
public:
    explicit LabelIndicatorManager(const std::shared_ptr<Model>&) {}

    const std::string& getText() const { return text_; }
    // Notifies even when the text is the same as before.
    void setText(std::string text) {
        text_ = std::move(text);
        notifyObservers(&LabelIndicatorManagerObserver::changeTextHandle);
    }

    bool isVisible() const { return visible_; }
    void setVisible(bool visible) {
        visible_ = visible;
        notifyObservers(&LabelIndicatorManagerObserver::changeVisibilityHandle);
    }

private:
    std::string text_;
    bool visible_ = false;
};

/// A badge with a short text, such as a button's counter.
class LabelIndicator : public engine::Layer,
                       public engine::LayoutOwner,
                       public ObservingView<LabelIndicatorManager, LabelIndicatorManagerObserver> {
public:
    void bind(engine::Binder& layout) override { layout.member("label", label_); }

private:
    void changeTextHandle() override { label_->setText(manager_->getText()); }
    void changeVisibilityHandle() override { setVisible(manager_->isVisible()); }
    // Calls both handlers by hand, because whatever was set before this view began to observe was
    // announced without it. This also applies the hidden state a new manager starts with.
    void processManagerAssignment() override {
        changeTextHandle();
        changeVisibilityHandle();
        observeManager();
    }

    engine::Ref<engine::Label> label_;
};
