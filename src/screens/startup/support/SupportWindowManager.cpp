/*
 * Holds the report's state and carries out what the window asks for. The manager fills in the
 * localized texts and gives each controller the same data object, so the email and message stay
 * when a controller goes. Changes to the message pass through one method that stores the text and
 * then signals the view. Sending checks the email, then the message, posts a form in the
 * background, empties the message and removes the window's state.
 */
#include "screens/startup/support/SupportWindowManager.h"

#include "logic/content/HttpRequest.h"
#include "logic/core/Logger.h"
#include "logic/core/StringUtils.h"
#include "logic/model/Client.h"
#include "logic/model/game/ExternalService.h"
#include "logic/model/game/Model.h"
#include "logic/model/window/WindowModel.h"
#include "logic/platform/ServiceSettings.h"
#include "logic/platform/Support.h"
#include "logic/ports/Popups.h"
#include "logic/rules/LocString.h"

namespace {

constexpr TextId kHeaderText{40169518};
constexpr TextId kDescriptionText{43548261};
constexpr TextId kCrashDescriptionText{43808567};
constexpr TextId kEmailPlaceholderText{43807940};
constexpr TextId kMessagePlaceholderText{43807820};
constexpr TextId kFaqText{43548243};
constexpr TextId kSendText{837355};
constexpr TextId kClearText{25069};
constexpr TextId kBadEmailText{43807959};
constexpr TextId kNoMessageText{43807826};
constexpr TextId kSentText{43807832};

constexpr engine::Color kErrorColor{255, 0, 0};

// Hands the condition back unchanged, so that a check can both complain to the player and decide
// whether the caller goes on.
bool require(bool condition, TextId complaint) {
    if (!condition) {
        Popups::get().showMessage(locString(complaint), kErrorColor);
    }
    return condition;
}

}  // namespace

SupportWindowManager::SupportWindowManager(std::shared_ptr<Model> model, std::shared_ptr<ExternalService> services)
    : BasicViewManager(std::move(model)), services_(std::move(services)) {}

std::shared_ptr<SupportWindowController> SupportWindowManager::getViewController() {
    return std::make_shared<SupportWindowController>(data_, model_, services_);
}

// Rewrites only the fixed texts; the message and email are left as the player entered them. The
// crash description is picked for any nonzero reason, so the reason has to be set before this runs
// to have an effect.
void SupportWindowManager::refreshData() {
    data_->headerText = locString(kHeaderText);
    data_->descriptionText = locString(reason_ != 0 ? kCrashDescriptionText : kDescriptionText);
    data_->emailPlaceholderText = locString(kEmailPlaceholderText);
    data_->messagePlaceholderText = locString(kMessagePlaceholderText);
    data_->faqButtonText = locString(kFaqText);
    data_->sendButtonText = locString(kSendText);
    data_->clearButtonText = locString(kClearText);
}

SupportWindowController::SupportWindowController(std::shared_ptr<SupportWindowData> data, std::shared_ptr<Model> model,
                                                 std::shared_ptr<ExternalService> services)
    : data_(std::move(data)), model_(std::move(model)), services_(std::move(services)) {}

// The log reaches crash reports, so what the player types stays out of it.
void SupportWindowController::setEmail(std::string email) {
    LOG_INFO("Email input is complete");
    data_->email = std::move(email);
}

void SupportWindowController::appendMessage(const std::string& line) {
    LOG_INFO("Append message");
    // The first line stands alone and later ones follow a line break: "a" and then "b" give
    // "a\nb", with no break at the start or end.
    updateMessageText(data_->messageText.empty() ? line : data_->messageText + '\n' + line);
}

void SupportWindowController::clearMessage() {
    LOG_INFO("Clear message button is pressed");
    updateMessageText({});
}

// Takes the complete new text, not an addition. It is stored before the signal goes out, because
// the signal carries no value and listeners read the text from the data.
void SupportWindowController::updateMessageText(std::string text) {
    data_->messageText = std::move(text);
    data_->changeSignal.emit();
}

bool SupportWindowController::validateEmailText() const {
    return require(StringUtil::isValidEmailAddress(data_->email), kBadEmailText);
}

bool SupportWindowController::validateMessageText() const {
    return require(!data_->messageText.empty(), kNoMessageText);
}

void SupportWindowController::trySendMessage() {
    LOG_INFO("Send message button is pressed");
    // The second check is skipped when the first fails, so one press shows at most one complaint,
    // the email's first. On failure nothing is cleared and the window stays open.
    if (validateEmailText() && validateMessageText()) {
        sendHttpRequest();
        Popups::get().showMessage(locString(kSentText), engine::kWhite);
        // Cleared only after the form has taken its copy. Since the data outlives the window, the
        // sent text would otherwise show again at the next opening; the email is kept for another
        // report.
        updateMessageText({});
        closeSupportWindow();
    }
}

void SupportWindowController::sendHttpRequest() {
    // The map holds its own copies of the strings, so the request does not depend on the shared
    // data, which changes right after this call.
    std::map<std::string, std::string> form{
        {"email", data_->email},
        {"report", data_->messageText},
        {"userid", Client::sharedInstance()->getLogin()},
    };
    services_->getHttpRequest()->runAsynchronously(std::make_shared<HttpRequestData>(
        HttpRequestType::POST, ServiceSettings::get().supportHost + "/scripts/bugreport", std::move(form)));
}

void SupportWindowController::showFaq() {
    LOG_INFO("Show faq button is pressed");
    services_->getSupport()->showFaq();
}

void SupportWindowController::closeSupportWindow() {
    model_->getWindowModel()->removeState(WindowState::SUPPORT);
}
