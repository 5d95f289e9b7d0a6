#include "engine/input/Keyboard.h"

#include <algorithm>

#include "engine/input/Layer.h"
#include "engine/input/PlayerInput.h"

namespace engine {

Keyboard& Keyboard::instance() {
    // Never destroyed: the destructors of layers call into it.
    static auto* keyboard = new Keyboard;
    return *keyboard;
}

template <typename Call>
void Keyboard::toFocus(Call call) {
    if (const Ref<Object> held = focusOwner_) {
        call(*focus_);
    }
}

bool Keyboard::takeFocus(TextReceiver* receiver) {
    if (focus_ == receiver) {
        return true;
    }
    toFocus([](TextReceiver& present) { present.endEditing(); });
    if (focus_) {
        return false;
    }
    focus_ = receiver;
    focusOwner_ = dynamic_cast<Object*>(receiver);
    return true;
}

void Keyboard::dropFocus(TextReceiver* receiver) {
    if (focus_ == receiver) {
        focus_ = nullptr;
        focusOwner_ = nullptr;
    }
}

void Keyboard::releaseFocusUnlessAt(Point world) {
    toFocus([&](TextReceiver& receiver) {
        if (!receiver.coversPoint(world)) {
            receiver.endEditing();
        }
    });
}

void Keyboard::endEditing() {
    toFocus([](TextReceiver& receiver) { receiver.endEditing(); });
}

void Keyboard::type(std::string_view utf8) {
    const PlayerInput::Scope input;
    toFocus([&](TextReceiver& receiver) { receiver.insertText(utf8); });
}

void Keyboard::pressBackspace() {
    const PlayerInput::Scope input;
    toFocus([](TextReceiver& receiver) { receiver.deleteBackward(); });
}

void Keyboard::pressReturn() {
    const PlayerInput::Scope input;
    toFocus([](TextReceiver& receiver) { receiver.returnPressed(); });
}

void Keyboard::pressBack() {
    const PlayerInput::Scope input;
    // Mends a back key that only ended the typing, which no keyboard on the screen shows, and left the window open for
    // the next tap to close instead of doing what it was meant for.
    endEditing();
    if (focus_) {
        return;
    }
    const std::vector<Ref<Layer>> listeners(backKeyListeners_.begin(), backKeyListeners_.end());
    for (const auto& layer : listeners) {
        if (layer->isBackKeyEnabled() && layer->isRunning()) {
            layer->backKeyPressed();
        }
    }
}

void Keyboard::addBackKeyListener(Layer* layer) {
    if (std::find(backKeyListeners_.begin(), backKeyListeners_.end(), layer) == backKeyListeners_.end()) {
        backKeyListeners_.push_back(layer);
    }
}

void Keyboard::removeBackKeyListener(Layer* layer) {
    std::erase(backKeyListeners_, layer);
}

}  // namespace engine
