#pragma once

#include "engine/control/Control.h"
#include "engine/layout/Binder.h"
#include "logic/core/ObservableSubject.h"

class SkinnableButton;

class SkinnableButtonObserver {
public:
    virtual ~SkinnableButtonObserver() = default;

    virtual void handleClick(SkinnableButton* button) = 0;
};

/// A button whose look comes from a layout. A click is a touch that begins and ends inside it.
class SkinnableButton : public engine::Control,
                        public engine::LayoutOwner,
                        public ObservableSubject<SkinnableButtonObserver> {
public:
    SkinnableButton();

    /// Emitted in this order, after the observers have been called.
    engine::Signal<> clickSignal;
    engine::Signal<vestra::shared_ptr<SkinnableButton>> senderClickSignal;

    /// A number by which owners tell their buttons apart.
    int getId() const { return buttonId_; }
    void setId(int id) { buttonId_ = id; }

    /// Whether the button has a pressed look.
    void setHighlightEnabled(bool enabled) { highlightEnabled_ = enabled; }
    void setHighlighted(bool highlighted) override;

    void onLayoutLoaded() override;
    void touchEnded(engine::Touch& touch) override;

protected:
    /// What darkens while the button is pressed.
    virtual engine::Layer* getTintLayer() = 0;
    virtual void highlightIn();
    virtual void highlightOut();

private:
    void tintTo(engine::Color color);

    bool loaded_ = false;
    bool highlightEnabled_ = true;
    int buttonId_ = 0;
};
