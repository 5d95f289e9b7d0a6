/*
 * Drives the start of the game as a queue of load steps and decides what happens when one fails.
 * The scene's show signal starts per-frame updates; an update either executes the first step or
 * resumes it. Steps answer through signals: progress moves the bar, errors are collected, and
 * completion judges those errors before the step leaves the queue. Success, failure and
 * abandonment all end in complete(), which unhooks everything and then tells the listeners.
 */
#include "screens/startup/PreloadController.h"

#include <algorithm>

#include "engine/base/Scheduler.h"
#include "engine/platform/Java.h"
#include "logic/analytics/GameAnalyticsAdapter.h"
#include "logic/analytics/UpsightEvent.h"
#include "logic/core/Logger.h"
#include "logic/core/StringUtils.h"
#include "logic/model/Client.h"
#include "logic/model/game/Game.h"
#include "logic/model/game/Model.h"
#include "logic/model/window/WindowModel.h"
#include "logic/platform/ApplicationMetrics.h"
#include "logic/platform/JavaClasses.h"
#include "logic/platform/Settings.h"
#include "logic/platform/notifications/LocalNotifications.h"
#include "logic/rules/LocString.h"
#include "logic/rules/StaticData.h"
#include "screens/startup/LoadingScene.h"
#include "screens/startup/LoadingView.h"
#include "screens/startup/UpdateView.h"
#include "screens/startup/load/DownloadSteps.h"
#include "screens/startup/load/LoadLoginState.h"
#include "screens/startup/load/LocalSteps.h"

namespace {

constexpr int kStepWeight = 10;
// Counted per step, since the count returns to 0 when a step finishes: a step runs at most 11
// times, the first run and 10 retries.
constexpr int kMostRetries = 10;
constexpr float kRetryPauseSeconds = 1;

/// By `GameLoadError::Type`.
constexpr const char* kErrorNames[] = {
    "writing_cache", "downloading", "parsing_protobuf_message", "serialize_protobuf_message", "login_server",
};

// Fills in the part that preloader events share. Nothing is sent yet, so the caller can still add
// data or a value.
std::shared_ptr<UpsightEvent> preloaderEvent(const char* category, const std::string& name) {
    return std::make_shared<UpsightEvent>()
        ->setSt1("technical_metrics")
        ->setSt2("preloader")
        ->setSt3(category)
        ->setName(name);
}

// Also marks two moments that are not load steps: the controller's creation and the splash
// screen's appearance.
void trackStepComplete(const std::string& name) {
    preloaderEvent("steps", name)->addData("is_new", ApplicationMetrics::_firstRun ? "1" : "0")->sendEvent();
    trackEvent({"preloader", "steps", name});
}

void trackError(const GameLoadError& error) {
    // Maintenance and an outdated version are expected answers with screens of their own, so they
    // are not reported as errors.
    if (error.type == GameLoadError::MAINTENANCE || error.type == GameLoadError::VERSION_OUTDATED) {
        return;
    }
    // A type past the end of the table gets an empty name instead of reading beyond it.
    const std::string name = error.type < std::ssize(kErrorNames) ? kErrorNames[error.type] : "";
    const auto event = preloaderEvent("error", name);
    std::string message = "type = " + name;
    if (error.hasCode()) {
        event->setValue(error.code);
        message += stringFormat(", code = %d", error.code);
    }
    if (!error.description.empty()) {
        event->addData("description", error.description);
        message += ", description = " + error.description;
    }
    if (!error.details.empty()) {
        event->addData("details", error.details);
        message += ", details = " + error.details;
    }
    event->sendEvent();
    LOG_ERROR("Detect unwanted behavior (%s)", message.c_str());
}

}  // namespace

PreloadController* PreloadController::create(LoadingScene* scene) {
    return engine::create<PreloadController>(scene);
}

// The lock keeps the controller alive through fail(). That ends in complete(), which resets the
// weak reference, so a second call does nothing.
void PreloadController::abandonRunning() {
    if (const auto controller = running_.lock()) {
        controller->fail();
    }
}

PreloadController::PreloadController(LoadingScene* scene) : preloader_(scene) {
    // A newer controller replaces the older one here, so abandonRunning() reaches the latest only.
    running_ = this;
    readCacheData();
    loadSequence();
    // Connected before the scene becomes the root view, so that its show signal finds a listener.
    preloader_->showCompleteSignal.connect(this, &PreloadController::executeSchedule);
    trackStepComplete("init_preloader");
    MainView::sharedInstance()->setRootView(scene);
}

PreloadController::~PreloadController() = default;

void PreloadController::hold() {
    preloader_->showCompleteSignal.disconnectAll(this);
}

void PreloadController::readCacheData() {
    // A failed Java call is only logged, and the start goes on.
    if (!engine::Java::callStatic<void>(javaClass::kLocalNotifications, "checkLaunchIntent")) {
        LOG_INFO("%s %d: error to get methodInfo", __FILE_NAME__, __LINE__);
    }
    LocalNotifications::clear();
    Client::sharedInstance()->saveUserInfo(true);
}

// The order here is the order of execution. The names go to analytics, so a renamed step counts
// there as a different one.
void PreloadController::loadSequence() {
    addLoadingStep(std::make_shared<ClearCache>(), kStepWeight, "clear_cache");
    addLoadingStep(std::make_shared<LoadConfig>(), kStepWeight, "load_config");
    addLoadingStep(std::make_shared<LoadStaticData>(), kStepWeight, "load_static");
    addLoadingStep(std::make_shared<LoadLanguageData>(), kStepWeight, "load_language");
    addLoadingStep(std::make_shared<LoadNews>(), kStepWeight, "load_news");
    addLoadingStep(std::make_shared<LoadLoginState>(), kStepWeight, "login_to_server");
    // Weight 0 keeps this step out of the progress bar. The other eight weigh 10 each, which makes
    // a total of 80.
    addLoadingStep(std::make_shared<ValidateGdprStep>(), 0, "check_gpdr");
    addLoadingStep(std::make_shared<LoadBankItems>(), kStepWeight, "load_bank");
    addLoadingStep(std::make_shared<LoadNextScene>(), kStepWeight, "ganerate_map");
}

void PreloadController::addLoadingStep(std::shared_ptr<GameLoadStep> step, int weight, std::string name) {
    step->setWeight(weight);
    step->progressSignal.connect(this, &PreloadController::updateProgress);
    step->completeSignal.connect(this, &PreloadController::completeExecuteLoadingStep);
    step->errorSignal.connect(this, &PreloadController::errorDetecting);
    totalWeight_ += weight;
    steps_.push_back({std::move(step), std::move(name)});
}

// A step is heard only while it is listed, so whichever signals is the first of `steps_`.
void PreloadController::removeFirstStep() {
    GameLoadStep& step = *steps_.front().step;
    step.progressSignal.clear();
    step.completeSignal.clear();
    step.errorSignal.clear();
    // This may destroy the step, unless a caller up the stack holds a copy of the pointer.
    steps_.pop_front();
}

void PreloadController::executeSchedule() {
    trackStepComplete("display_preloader");
    // Disconnected at once, so that showing the scene again cannot schedule the sequence twice.
    preloader_->showCompleteSignal.disconnectAll(this);
    engine::Scheduler::instance().scheduleUpdate(this);
    StaticData::current().localizationUpdateSignal.connect(preloader_.get(), &LoadingScene::showRandomTips);
}

void PreloadController::update(float /*seconds*/) {
    if (!started_) {
        execFirstElementSequence();
    } else if (!pausing_ && !steps_.empty()) {
        // Copied because resume() may complete the step and so remove it from the list while it is
        // still running.
        std::shared_ptr(steps_.front().step)->resume();
    }
    // Checked again, as the calls above may have finished the last step or ended the sequence.
    if (!steps_.empty()) {
        preloader_->showDescription(steps_.front().step->getDescription());
    }
}

void PreloadController::execFirstElementSequence() {
    started_ = true;
    // Reached one update after the last step completes, so success ends the sequence here and not
    // in the completion handler.
    if (steps_.empty()) {
        complete();
    } else {
        // The copy keeps a step alive that leaves the list during its own call.
        std::shared_ptr(steps_.front().step)->execute();
    }
}

void PreloadController::updateProgress() {
    const GameLoadStep& step = *steps_.front().step;
    // With three steps of weight 10 done and the fourth halfway, done is 30 + 5 = 35, and the bar
    // shows 35 / 80, about 0.44.
    const int done = finishedWeight_ + step.getWeight() * step.getProgressPercent() / GameLoadStep::kFullPercent;
    preloader_->setProgressView(static_cast<float>(done) / static_cast<float>(totalWeight_));
}

void PreloadController::errorDetecting(const std::shared_ptr<GameLoadStep>& /*step*/, const GameLoadError& error) {
    // Only collected here. The errors are judged when the step signals completion, so a failing
    // step has to signal that too.
    detectedErrors_.push_back(error);
    trackError(error);
}

void PreloadController::completeExecuteLoadingStep() {
    if (processDetectedErrors()) {
        return;
    }
    // The name and weight are read before removeFirstStep() drops them. Clearing started_ then
    // makes the next update execute the following step.
    trackStepComplete(steps_.front().name);
    finishedWeight_ += steps_.front().step->getWeight();
    removeFirstStep();
    started_ = false;
    retryCount_ = 0;
}

bool PreloadController::processDetectedErrors() {
    // Taking the list empties it, so a retry is not judged by the errors of the run before.
    const std::vector<GameLoadError> errors = std::exchange(detectedErrors_, {});
    for (const GameLoadError& error : errors) {
        if (showFailureScreen(error)) {
            fail();
            return true;
        }
    }
    // Errors without a screen that are not critical have been reported already, and the step
    // counts as done.
    if (std::ranges::none_of(errors, &GameLoadError::critical)) {
        return false;
    }
    tryRestartFailedStep();
    return true;
}

bool PreloadController::showFailureScreen(const GameLoadError& error) {
    if (error.type == GameLoadError::VERSION_OUTDATED) {
        UpdateView::OpenWindow();
    } else if (error.type == GameLoadError::MAINTENANCE) {
        // For maintenance, the error code is the id of the text to show.
        preloader_->showMaintenance(locString(TextId{error.code}));
    } else if (error.type == GameLoadError::GDPR_CONSENT ||
               error.details == LoadLoginState::detailsOf(cm::CONSENT_REQUIRED)) {
        Game::getModel()->getWindowModel()->replaceState(WindowState::CONSENT);
    } else {
        return false;
    }
    return true;
}

void PreloadController::tryRestartFailedStep() {
    // In debug mode the first critical failure is final, without retries.
    if (!ApplicationMetrics::isDebugMode() && retryCount_ < kMostRetries) {
        ++retryCount_;
        // The window goes on being drawn and served during the pause.
        pausing_ = true;
        engine::Scheduler::instance().scheduleOnce(this, &PreloadController::retry, kRetryPauseSeconds);
    } else {
        // Ends the sequence first, so updates have stopped before the disconnect view is
        // requested.
        fail();
        LoadingView::showLoading(loadingScreen::DISCONNECT);
    }
}

void PreloadController::retry() {
    pausing_ = false;
    execFirstElementSequence();
}

void PreloadController::fail() {
    // Set before complete(), because listeners to its signal may ask preloadingFailed().
    failed_ = true;
    complete();
}

void PreloadController::complete() {
    running_.reset();
    while (!steps_.empty()) {
        removeFirstStep();
    }
    Settings::sharedInstance()->saveSettings();
    preloader_->showCompleteSignal.disconnectAll(this);
    engine::Scheduler::instance().unscheduleAll(this);
    StaticData::current().localizationUpdateSignal.disconnectAll(preloader_.get());
    // Emitted last, when the steps are gone and nothing of this controller is scheduled any more.
    sequenceCompleteSignal.emit();
}
