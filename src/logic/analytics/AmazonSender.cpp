/*
 * Builds analytics URLs and runs them as asynchronous GETs on the game's HTTP service. Requests
 * gather in one list until a scheduled step has read the login hash and the debug flag, which
 * every URL needs. The sender also observes the HTTP service: failed requests go into a second
 * list, which a timer empties by running them again.
 */
#include "logic/analytics/AmazonSender.h"

#include <algorithm>
#include <utility>

#include "engine/base/Log.h"
#include "engine/base/Scheduler.h"
#include "engine/platform/Java.h"
#include "logic/core/FormatText.h"
#include "logic/core/Logger.h"
#include "logic/model/Client.h"
#include "logic/model/game/ExternalService.h"
#include "logic/model/game/Game.h"
#include "logic/platform/ApplicationMetrics.h"
#include "logic/platform/JavaClasses.h"
#include "logic/platform/ServiceSettings.h"

namespace {

constexpr float kResendSeconds = 1;
constexpr std::string_view kMirroredTypes[] = {"apa", "cpu", "mtu", "ucc"};

std::shared_ptr<HttpRequest> httpService() {
    return Game::getExternalService()->getHttpRequest();
}

/// Encodes only what a query cannot carry or would misread, so that the proxy still gets Base64's "=" as it is.
std::string encodeQueryValue(const std::string& value) {
    // "%", "&", "#", "+" and the space are missing here on purpose: "&" would end the value early,
    // and a "+" from Base64 may be read as a space. So "a+b=" becomes "a%2Bb=".
    constexpr std::string_view kPlainMarks = "-._~!$'()*,;=:@/?";
    std::string encoded;
    for (const char c : value) {
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
            kPlainMarks.find(c) != std::string_view::npos) {
            encoded += c;
        } else {
            // The cast keeps bytes above 127 at two digits: 0xC3 gives "%C3", where a negative
            // char would widen to "FFFFFFC3".
            encoded += formatText("%%%02X", static_cast<unsigned char>(c));
        }
    }
    return encoded;
}

// Works on its own copy of the URL, so only the logged text is masked and the request keeps its
// key.
std::string withoutKey(std::string url, const std::string& key) {
    const std::size_t position = url.find(key);
    return position == std::string::npos ? url : url.replace(position, key.size(), "***");
}

}  // namespace

std::string AmazonHelper::hashUserId(std::string login) {
    constexpr const char* kMethod = "hashUserId";
    const auto hash = engine::Java::callStatic<std::string>(javaClass::kAmazonUtil, kMethod, login);
    if (!hash) {
        engine::trace("Error to get method info (methodName = %s)", kMethod);
        return login;
    }
    engine::trace("Call native method (methodName = %s)", kMethod);
    return *hash;
}

AmazonSender::AmazonSender() : observed_(httpService()) {
    engine::Scheduler::instance().schedule(this, &AmazonSender::resendFailedRequests, kResendSeconds);
    updateNativeData();
    httpService()->addObserver(this);
}

AmazonSender::~AmazonSender() {
    // The weak pointer names the very service that was registered with, and is empty if that
    // service was destroyed first.
    if (const auto service = observed_.lock()) {
        service->removeObserver(this);
    }
}

void AmazonSender::sendRequest(const std::string& type, const Params& params) {
    // Queued even when nothing is held, so that earlier requests go out first and in order. Only
    // this method drains the list; the end of the wait alone sends nothing.
    pending_.push_back({type, params});
    if (!waiting_) {
        for (const AmazonRequestData& request : std::exchange(pending_, {})) {
            sendRequestInternal(request.type, request.params);
        }
    }
}

void AmazonSender::processHttpResponse(std::shared_ptr<HttpRequestData> request,
                                       std::shared_ptr<HttpResponseData> response) {
    // While the service is down the failures are kept for a later attempt, but only the newest of them.
    constexpr size_t kMaxFailed = 256;
    if (!response->success) {
        failed_.push_back(std::move(request));
        // The 257th failure pushes out the oldest one.
        if (failed_.size() > kMaxFailed) {
            failed_.erase(failed_.begin());
        }
    }
}

void AmazonSender::sendRequestInternal(const std::string& type, const Params& params) {
    // Type "evt", hash "ab" and {"data": "e30="} give "/<key>/evt/?s=ab&data=e30=". Only values
    // are encoded, so parameter names must already suit a query.
    std::string path = "/" + getApiKey() + "/" + type + "/?s=" + encodeQueryValue(userHash_);
    for (const auto& [key, value] : params) {
        path += "&" + key + "=" + encodeQueryValue(value);
    }
    sendRequestInternal(ServiceSettings::get().analyticsUrl + path);
    // An "apa" request goes out twice with the same path, an "evt" request once. The two copies
    // fail and are retried independently.
    if (std::find(std::begin(kMirroredTypes), std::end(kMirroredTypes), type) != std::end(kMirroredTypes)) {
        sendRequestInternal(ServiceSettings::get().analyticsMirrorUrl + path);
    }
}

void AmazonSender::sendRequestInternal(const std::string& url) {
    if (isAnalyticsDebugLogEnabled()) {
        LOG_DEBUG("Send amazon request (url = %s)", withoutKey(url, getApiKey()).c_str());
    }
    httpService()->runAsynchronously(std::make_shared<HttpRequestData>(HttpRequestType::GET, url));
}

void AmazonSender::resendFailedRequests() {
    // The list is swapped out before the loop, so a request that fails again joins a fresh list
    // for the next round instead of changing the one being walked.
    for (const auto& request : std::exchange(failed_, {})) {
        httpService()->runAsynchronously(request);
    }
}

void AmazonSender::updateNativeData() {
    waiting_ = true;
    engine::Scheduler::instance().scheduleOnce(this, &AmazonSender::updateNativeDataInMainThread);
}

void AmazonSender::updateNativeDataInMainThread() {
    userHash_ = AmazonHelper::hashUserId(Client::sharedInstance()->getLogin());
    debug_ = ApplicationMetrics::isDebugMode();
    // Cleared last: a request let through earlier would carry the placeholder hash and perhaps the
    // wrong key.
    waiting_ = false;
}

const std::string& AmazonSender::getApiKey() const {
    return debug_ ? ServiceSettings::get().analyticsDebugKey : ServiceSettings::get().analyticsKey;
}
