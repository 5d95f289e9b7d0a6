#pragma once

#include "engine/control/EditBox.h"
#include "engine/input/Layer.h"
#include "engine/layout/Binder.h"
#include "screens/startup/support/SupportWindowManager.h"
#include "ui/window/AbstractWindowFactory.h"

class LabelButton;
namespace engine {
class ScrollView;
}
class TextureWindow;

/// A report to the game's support: an address for the answer, and a message that is entered line by line.
class SupportWindow : public engine::Layer,
                      public engine::LayoutOwner,
                      public BasicManagedView<SupportWindowData, SupportWindowController>,
                      private engine::EditBoxDelegate {
private:
    void bind(engine::Binder& layout) override;
    void onLayoutLoaded() override;
    engine::EditBox* addInputBox(engine::Node& layer, engine::EditBox::InputMode mode);

    void assignDataProcessing() override;
    void assignControllerProcessing() override;
    void updateMessageText();
    /// The line still being typed belongs to the message that is sent.
    void onSendPress();

    void editBoxEditingEnded(engine::EditBox* box) override;
    void editBoxReturn(engine::EditBox* box) override;

    TextureWindow* textureWindow_ = nullptr;
    engine::Label* descriptionLabel_ = nullptr;
    engine::Label* messageLabel_ = nullptr;
    engine::ScrollView* messageScroll_ = nullptr;
    engine::Node* emailInputLayer_ = nullptr;
    engine::Node* messageInputLayer_ = nullptr;
    LabelButton* faqButton_ = nullptr;
    LabelButton* sendButton_ = nullptr;
    LabelButton* clearButton_ = nullptr;
    engine::EditBox* emailBox_ = nullptr;
    engine::EditBox* messageBox_ = nullptr;
};

class SupportWindowFactory : public AbstractWindowFactory<SupportWindow> {
    std::string getLayoutFileName() override { return "SupportWindow"; }
};
