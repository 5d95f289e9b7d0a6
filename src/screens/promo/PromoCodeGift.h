/*
 * Declares the content of the gift window, which is layout owner, text listener and receiver of
 * the nickname answer in one. The usual way in is openWindow(), which calls load() and setCode()
 * and then remembers the window for closing.
 */
#pragma once

#include <cstdint>
#include <string>

#include "engine/control/EditBox.h"
#include "engine/input/Layer.h"
#include "engine/layout/Binder.h"

namespace engine {
class Button;
class Label;
}  // namespace engine
class AdvancedWindow;
class stubEditBoxDelegate;

/// Gives one of the player's promo codes to another player, named by nickname.
class PromoCodeGift : public engine::Layer, public engine::LayoutOwner, public engine::EditBoxDelegate {
public:
    static AdvancedWindow* openWindow(int64_t productId, const std::string& code);
    // Makes the content without a window and without a code; onButtonExitPress() then has no
    // window to remove.
    static PromoCodeGift* load();

    ~PromoCodeGift() override;

    void setCode(int64_t productId, const std::string& code);
    const std::string& getPromoCode() const { return code_; }
    engine::EditBox* getInput() const { return input_; }
    engine::Button* getSendButton() const { return buttonSend_; }

    void onButtonSendPress();
    /// Closes the window, and withdraws a question about the nickname that is still open.
    void onButtonExitPress();

    void editBoxTextChanged(engine::EditBox* box, const std::string& text) override;

private:
    void bind(engine::Binder& layout) override;
    void onLayoutLoaded() override;
    // Acts only if `nick` still matches the text in the field, ignoring case.
    void onUserIDRecieved(int64_t id, const std::string& nick);

    engine::Ref<engine::Layer> layerHolder_;
    engine::Ref<engine::Label> labelHead_;
    engine::Ref<engine::Layer> layerIcon_;
    engine::Ref<engine::Label> labelName_;
    engine::Ref<engine::Label> labelCode_;
    engine::Ref<engine::Layer> layerReceiver_;
    engine::Ref<engine::Button> buttonSend_;
    engine::Ref<engine::EditBox> input_;
    engine::Ref<stubEditBoxDelegate> inputDelegate_;
    // Weak, so the content does not keep its own window alive.
    engine::Weak<AdvancedWindow> window_;
    std::string code_;
};
