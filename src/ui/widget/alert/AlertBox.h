#pragma once

#include <string>
#include <vector>

#include "engine/base/Signal.h"
#include "engine/input/Layer.h"
#include "engine/layout/Binder.h"
#include "logic/model/window/WindowManagerOld.h"
#include "logic/ports/Alerts.h"

namespace engine {
class Button;
class Label;
class NineSlice;
class Sprite;
}  // namespace engine

class TextureWindow;

/// A modal message with a title, a picture, optional content and a row of buttons. While it is open it takes every
/// touch and the back key. A button tells the handler and `buttonPressed` its tag and user object, and closes it.
class AlertBox : public engine::Layer, public engine::LayoutOwner, public BackButtonInterface {
public:
    bool init() override { return true; }
    enum PicMessage {
        PIC_NONE = 0,
        PIC_ALERT_03 = 1,
        PIC_ALERT_02 = 2,
        PIC_ALERT_05 = 3,
        PIC_ALERT_01 = 4,
        PIC_ALERT_06 = 5,
        PIC_DISCONNECT = 6,
        PIC_ALERT_04 = 7,
        PIC_ALERT_10 = 8,
    };
    /// 2, 3 and 5 are green, 4 and 6 blue.
    enum AButtons { GREEN = 2, BLUE = 4 };
    /// The row ends at the first null entry.
    using Buttons = std::vector<engine::Button*>;

    /// What the handler gets when the layout's own close control is pressed.
    static constexpr int kCloseTag = -100;

    /// A positive price is shown above the button, in diamonds unless an icon is named, and is its boxed user object.
    /// A style outside 2 to 6 makes no button.
    static engine::Button* button(const std::string& title, AButtons style, int tag, int price = 0,
                                  const std::string& iconName = {}, engine::Point priceOffset = {});
    static engine::Button* buttonWithObject(const std::string& title, AButtons style, int tag, engine::Object* object,
                                            int price = 0);

    /// An alert that is laid out but not shown yet.
    static AlertBox* createAlert(PicMessage picture, const std::string& title, const std::string& message,
                                 AlertHandler handler = {}, const Buttons& buttons = {});
    /// The same with a message in markup.
    static AlertBox* createAlertWithTags(PicMessage picture, const std::string& title, const std::string& message,
                                         AlertHandler handler = {}, const Buttons& buttons = {});

    AlertBox();
    ~AlertBox() override;

    /// Puts the alert on top of the running scene, with `content` under the message.
    void show(engine::Node* content = nullptr);
    /// Closes without telling the handler.
    void removeAlert();
    void closeWindow(engine::Node* sender);

    /// Before it is shown: a question about what the windows under it show keeps its own size over them, so that they
    /// stay in sight under its dim even where they would show only as a rim around it.
    void leaveWindowsUnderInSight() { coversWindowsUnder_ = false; }

    /// Puts the portrait of the player whose avatar address it is in the picture's place, as his plate shows it, once
    /// it has come. The picture keeps its place unseen meanwhile, so that no other face stands for him, and stays so if
    /// none comes.
    void showPortrait(const std::string& avatarUrl);

    /// Rewrites a plain message in place, as a countdown in it needs; the board keeps its size.
    void setMessage(const std::string& message);

    engine::Node* getContent() const { return content_; }
    void setContent(engine::Node* content) { content_ = content; }

    bool touchBegan(engine::Touch&) override { return true; }

    engine::Signal<int, engine::Object*> buttonPressed;

private:
    friend class AlertBoxView;

    static AlertBox* build(PicMessage picture, const std::string& title, const std::string& message,
                           AlertHandler handler, const Buttons& buttons, bool markup);

    void bind(engine::Binder& layout) override;
    void onLayoutLoaded() override;
    void placeButtons(const Buttons& buttons);
    void placePicture(PicMessage picture);
    void takePortrait(engine::Sprite* portrait);
    void showMarkup(const std::string& message);
    void updateWindow();
    /// The board is as tall as what it shows needs: without buttons it ends a margin below the message and the
    /// picture; with them their row stands a gap under the message, and the picture keeps a margin above the foot.
    void fitBoard();
    /// Keeps everything but the buttons at its distance from the board's top.
    void setBoardHeight(float height);
    void addToScene(int zOrder);
    /// Over a window that would show only as a rim around it, grows the board to at least the size on the screen of the
    /// windows that it stands over and puts it over their middle, so that nothing of them shows around it as if it were
    /// the alert's own; a window that stands well out around it stays as the dimmed window under it. The message, the
    /// picture and the buttons stay in the board's middle, the title at its top and the cross in its corner.
    void coverWindowsUnder();
    void alertBoxHandler(engine::Node* sender);

    engine::Ref<TextureWindow> textureWindow_;
    engine::Ref<engine::Node> buttonNode_;
    engine::Ref<engine::Label> messageLabel_;
    engine::Ref<engine::Layer> messageLayer_;
    engine::Ref<engine::Label> headerLabel_;
    engine::Ref<engine::Sprite> headerRibbon_;
    engine::Ref<engine::NineSlice> messageLayerBackground_;
    engine::Ref<engine::Node> picNode_;
    /// The alert's own close control, which answers with the close tag; the frame's close answers nothing.
    engine::Ref<engine::Button> buttonClose_;
    engine::Ref<engine::Node> content_;
    /// The drawn message of an alert with markup, in place of the label.
    engine::Ref<engine::Node> markup_;
    AlertHandler handler_;
    /// How much of the layout's board `fitBoard` took away.
    float trimmed_ = 0;
    bool coversWindowsUnder_ = true;
};
