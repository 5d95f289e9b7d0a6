#pragma once

#include <string_view>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"

namespace engine {

class Layer;

/// Something that can be typed into. It must also be an `Object`, because the keyboard holds it while it has the focus.
class TextReceiver {
public:
    virtual ~TextReceiver() = default;

    virtual void insertText(std::string_view utf8) = 0;
    virtual void deleteBackward() = 0;
    virtual void returnPressed() = 0;
    /// Gives the focus up, unless the receiver's own rules forbid it.
    virtual void endEditing() = 0;
    virtual bool coversPoint(Point world) const = 0;
};

/// Sends typing to the one receiver that has the focus, and the back key to the layers that enabled it.
class Keyboard {
public:
    static Keyboard& instance();

    /// Asks the present receiver to end editing first; false when it refuses.
    bool takeFocus(TextReceiver* receiver);
    void dropFocus(TextReceiver* receiver);
    TextReceiver* focus() const { return focus_; }
    /// A touch anywhere else ends editing.
    void releaseFocusUnlessAt(Point world);
    /// Asks the receiver that has the focus, if any, to end editing.
    void endEditing();

    void type(std::string_view utf8);
    void pressBackspace();
    void pressReturn();
    /// Ends editing when something has the focus, and then, unless the receiver keeps the focus, reaches the listening
    /// layers.
    void pressBack();

private:
    friend class Layer;
    void addBackKeyListener(Layer* layer);
    void removeBackKeyListener(Layer* layer);

    template <typename Call>
    void toFocus(Call call);

    TextReceiver* focus_ = nullptr;
    Ref<Object> focusOwner_;
    std::vector<Layer*> backKeyListeners_;
};

}  // namespace engine
