#pragma once

#include <vector>

#include "engine/base/Signal.h"
#include "engine/input/Layer.h"
#include "logic/model/window/WindowManagerOld.h"

class ContextActionView;

/// The player's personal offers as fanned cards over a darkened city: the chosen one in front at full size, the others
/// behind it, smaller. A tap on a card behind brings it forward; a tap beside them all, or the back key, closes the
/// screen.
class ContextActionTable : public engine::Layer, public BackButtonInterface {
public:
    bool init() override;

    engine::Signal<>& getCloseSignal() { return closeSignal_; }
    const std::vector<engine::Ref<ContextActionView>>& getCards() const { return cards_; }

    /// Rebuilds the cards from the model.
    void loadActions();
    void clearActions();
    void selectActionView(ContextActionView* card, bool on);
    bool actionViewOnTop(const ContextActionView* card) const;
    void emitCloseSignal();

    bool touchBegan(engine::Touch& touch) override;
    void onEnter() override;
    void onExit() override;
    void keyBackClicked() override { emitCloseSignal(); }

private:
    static constexpr int kTopZOrder = 1;
    static constexpr float kUnselectedScale = 0.75f;
    static constexpr float kFanShare = 0.77f;
    /// Kept clear between the front card and the screen's edge, in artwork units.
    static constexpr float kEdgeMargin = 6;

    ContextActionView* createActionView();
    void addTouchDelegat();
    void removeTouchDelegat();
    /// Every card has a window frame of its own that hears the back key; the screen must hear it after them.
    void takeBackKey();
    /// Moves the fan sideways from where it stands centred until the front card lies whole on the screen.
    void keepFrontOnScreen();

    float initialX_ = 0;
    /// Where the fan stands centred as a group.
    float groupX_ = 0;
    engine::Signal<> closeSignal_;
    std::vector<engine::Ref<ContextActionView>> cards_;
};
