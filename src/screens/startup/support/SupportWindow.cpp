/*
 * Shows the support report form and passes what the player types to the controller. The layout is
 * bound first, then the two edit boxes are created on their layers, and only then can texts and
 * handlers be attached to them. Finished message lines go from the box through the controller into
 * the shared data, whose change signal brings the joined text back to the scrolled label. The
 * email takes a shorter path: it is stored when its editing ends.
 */
#include "screens/startup/support/SupportWindow.h"

#include <algorithm>
#include <cmath>

#include "engine/control/ScrollView.h"
#include "engine/text/Label.h"
#include "logic/content/ContentManager.h"
#include "ui/widget/Fonts.h"
#include "ui/widget/window/TextureWindow.h"
#include "ui/window/TouchPriorities.h"
#include "ui/window/button/LabelButton.h"

using engine::EditBox;

namespace {

constexpr float kTextWidth = 280;
constexpr float kInputInset = 8;
constexpr engine::Color kInputColor{208, 189, 134};
// Limits the text of one box, not the report: several entered lines are joined, so the whole
// message may grow longer than this.
constexpr int kMostCharacters = 500;

}  // namespace

void SupportWindow::bind(engine::Binder& layout) {
    layout.member("textureWindow", textureWindow_);
    layout.member("descriptionLabel", descriptionLabel_);
    layout.member("messageLabel", messageLabel_);
    layout.member("messageScroll", messageScroll_);
    layout.member("emailInputLayer", emailInputLayer_);
    layout.member("messageInputLayer", messageInputLayer_);
    layout.member("faqButton", faqButton_);
    layout.member("sendButton", sendButton_);
    layout.member("clearButton", clearButton_);
}

void SupportWindow::onLayoutLoaded() {
    descriptionLabel_->setWrapWidth(kTextWidth);
    descriptionLabel_->setAlignment(engine::TextAlign::Center);
    messageLabel_->setWrapWidth(kTextWidth);
    // A long message keeps the size of every other text: the paper scrolls instead.
    messageLabel_->removeFromParent();
    messageScroll_->setContainer(messageLabel_);
    messageScroll_->setDirection(engine::ScrollDirection::Vertical);
    messageScroll_->setTouchPriority(kWindowButtonTouchPriority);
    emailBox_ = addInputBox(*emailInputLayer_, EditBox::InputMode::Email);
    messageBox_ = addInputBox(*messageInputLayer_, EditBox::InputMode::SingleLine);
}

EditBox* SupportWindow::addInputBox(engine::Node& layer, EditBox::InputMode mode) {
    auto* box = engine::create<EditBox>(emailInputLayer_->contentSize(),
                                        ContentManager::current().scale9Sprite(ContentManager::kPlaceholder));
    box->setFont(fonts::kTyped, fonts::kTypedSize);
    box->setAnchor({0, 0});
    box->setPosition({kInputInset, 0});
    box->setFontColor(kInputColor);
    box->setPlaceholderColor(kInputColor);
    box->setInputMode(mode);
    box->setReturnKind(EditBox::ReturnKind::Send);
    box->setKeepsFocusOnReturn(true);
    box->setTouchPriority(kWindowButtonTouchPriority);
    box->setMaxLength(kMostCharacters);
    // Both boxes report to this window, so the delegate methods tell them apart by comparing
    // pointers.
    box->setDelegate(this);
    layer.addChild(box);
    return box;
}

void SupportWindow::assignDataProcessing() {
    textureWindow_->setTextHeader(data_->headerText);
    descriptionLabel_->setText(data_->descriptionText);
    faqButton_->setText(data_->faqButtonText);
    sendButton_->setText(data_->sendButtonText);
    clearButton_->setText(data_->clearButtonText);
    emailBox_->setPlaceholder(data_->emailPlaceholderText);
    messageBox_->setPlaceholder(data_->messagePlaceholderText);
    // The data may already hold a message from an earlier opening, and the signal fires only on a
    // change, so the label is filled once by hand.
    updateMessageText();
    data_->changeSignal.connect(this, &SupportWindow::updateMessageText);
}

// Send is the one button that goes through the window, because the line still in the message box
// is known only here; the others call the controller directly.
void SupportWindow::assignControllerProcessing() {
    textureWindow_->closeRequested.connect(controller_.get(), &SupportWindowController::closeSupportWindow);
    faqButton_->clickSignal.connect(controller_.get(), &SupportWindowController::showFaq);
    sendButton_->clickSignal.connect(this, &SupportWindow::onSendPress);
    clearButton_->clickSignal.connect(controller_.get(), &SupportWindowController::clearMessage);
}

void SupportWindow::updateMessageText() {
    messageLabel_->setText(data_->messageText);
    // The newest line stays in sight; a short message stands at the top of the paper.
    const float spare = messageScroll_->viewSize().height - messageLabel_->contentSize().height;
    // With a view 200 high and a label 60 high, the offset is 140 and lifts the text to the top.
    // With a label 260 high, the spare room is -60, so the offset is held at 0 and the label's
    // lower end stays in view.
    messageScroll_->setContentOffset({0, std::max(spare, 0.f)});
}

void SupportWindow::onSendPress() {
    if (!messageBox_->text().empty()) {
        // The line must join the report before the checks run, or a message typed without Return
        // would count as empty. If a check then fails, the line is already kept in the report and
        // the box is free.
        controller_->appendMessage(messageBox_->text());
        messageBox_->setText("");
    }
    controller_->trySendMessage();
}

void SupportWindow::editBoxEditingEnded(EditBox* box) {
    // A message box that loses focus is left alone: its line stays there until Return or the send
    // button takes it.
    if (box == emailBox_) {
        controller_->setEmail(box->text());
    }
}

void SupportWindow::editBoxReturn(EditBox* box) {
    if (box == messageBox_) {
        controller_->appendMessage(box->text());
        box->setText("");
    }
}
