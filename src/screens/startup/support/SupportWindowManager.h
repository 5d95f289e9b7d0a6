#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/base/Signal.h"
#include "ui/window/BasicManagedView.h"

class ExternalService;
class SupportWindowController;

struct SupportWindowData {
    /// Emitted when `messageText` has changed.
    engine::Signal<> changeSignal;

    std::string headerText;
    std::string descriptionText;
    std::string emailPlaceholderText;
    std::string messagePlaceholderText;
    std::string faqButtonText;
    std::string sendButtonText;
    std::string clearButtonText;

    // What the player has entered outlives the window.
    std::string messageText;
    std::string email;
};

class SupportWindowManager : public BasicViewManager<SupportWindowData, SupportWindowController> {
public:
    SupportWindowManager(std::shared_ptr<Model> model, std::shared_ptr<ExternalService> services);

    /// Any reason but 0 says that the previous run crashed.
    void setReason(int64_t reason) { reason_ = reason; }

    std::shared_ptr<SupportWindowController> getViewController() override;
    void refreshData() override;
    void activateManager() override {}
    void deactivateManager() override {}

private:
    std::shared_ptr<ExternalService> services_;
    int64_t reason_ = 0;
};

/// Composes, checks and posts the player's report.
class SupportWindowController : public std::enable_shared_from_this<SupportWindowController> {
public:
    SupportWindowController(std::shared_ptr<SupportWindowData> data, std::shared_ptr<Model> model,
                            std::shared_ptr<ExternalService> services);

    void setEmail(std::string email);
    /// Adds a line to the report.
    void appendMessage(const std::string& line);
    void clearMessage();
    /// The result of the post is not waited for.
    void trySendMessage();
    void showFaq();
    void closeSupportWindow();

private:
    bool validateEmailText() const;
    bool validateMessageText() const;
    void sendHttpRequest();
    void updateMessageText(std::string text);

    std::shared_ptr<SupportWindowData> data_;
    std::shared_ptr<Model> model_;
    std::shared_ptr<ExternalService> services_;
};
