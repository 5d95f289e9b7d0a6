#pragma once

#include "engine/base/Signal.h"
#include "engine/input/Layer.h"
#include "engine/layout/Binder.h"
#include "logic/model/window/WindowManagerOld.h"

namespace engine {
class Button;
class ColorLayer;
class Label;
class NineSlice;
class Sprite;
}  // namespace engine

namespace GraphicUtils {
class ModalView;
}

class TextureSprite;
class TextureWindowLayer;

/// The frame that a window carries in its layout: header, close button, tiled ground, darkened backdrop and touch
/// blocker. The close button, a tap outside and the back key all emit `closeRequested`; the owner removes the window.
class TextureWindow : public engine::Layer, public engine::LayoutOwner, public BackButtonInterface {
public:
    static TextureWindow* load();

    TextureWindow();
    ~TextureWindow() override;

    void onCloseButtonPress();
    /// Takes the owner one step back when it has a step to go back, and closes the window otherwise.
    void keyBackClicked() override;
    /// From now on nothing requests closing.
    void disableCloseOnBackClick() { closingEnabled_ = false; }

    /// An empty text hides the header.
    void setTextHeader(const std::string& text);
    const engine::Sprite* getHeaderSprite() const { return headerSprite_.get(); }
    /// The window that carries the frame in its layout, if one has taken it.
    const TextureWindowLayer* getOwner() const { return owner_; }
    /// Makes room above the frame.
    void lowerHeader(float distance);
    /// Resizes the frame after its layout: the header and the close button keep their places at the top and the
    /// right, the ground and the backdrop stay centred.
    void setFrameSize(engine::Size size);
    /// Grows the window that carries the frame to at least the size, on the screen, of the frames that it stands over,
    /// and puts it over their middle, so that nothing of them shows around it. The window's own parts stay in its
    /// middle.
    void coverWindowsUnder();
    void hideCloseButton();
    void cancelDarkenBackground();

    void setTouchPriority(int priority) override;
    void setTouchPriorityCloseButton(int priority);
    /// Moves the touch blocker alone.
    void addTouchDelegate(int priority);
    void setTouchEnabled(bool enabled) override;
    /// Orders the frame, the header and the close button among the window's own children.
    void setZOrder(int zOrder) override;
    void onEnter() override;
    void onExit() override;

    engine::Signal<> closeRequested;

private:
    void bind(engine::Binder& layout) override;
    void onLayoutLoaded() override;
    void initWindow();
    void updateBackground();

    engine::Ref<engine::Sprite> headerSprite_;
    engine::Ref<engine::Label> headerLabel_;
    engine::Ref<engine::ColorLayer> backdrop_;
    engine::Ref<engine::NineSlice> frameSprite_;
    engine::Ref<engine::Button> closeButton_;
    engine::Ref<TextureSprite> textureSprite_;
    engine::Ref<GraphicUtils::ModalView> blocker_;
    /// What the blocker counts as inside.
    engine::Ref<engine::Layer> area_;
    bool closingEnabled_ = true;
    TextureWindowLayer* owner_ = nullptr;

    friend class TextureWindowLayer;
};

/// A base of the windows that own a `TextureWindow`: it passes the frame's close request on to whoever opened them.
class TextureWindowLayer {
public:
    virtual ~TextureWindowLayer();

    void assignTextureWindow(TextureWindow* window);
    void closeSignal() { closeSignal_.emit(); }
    engine::Signal<>& getCloseSignal() { return closeSignal_; }
    /// The back key asks this first: a window with pages of its own turns back a page and returns true.
    virtual bool stepBack() { return false; }

private:
    engine::Signal<> closeSignal_;
    engine::Weak<TextureWindow> window_;
    engine::Delegate<> connection_;
};
