/*
 * Turns game events into analytics requests: each public call builds a string map, and a private
 * AmazonSender sends it under a short request type. Constructing the singleton queues the device
 * report and starts the repeating activity report. The sender still holds requests at that moment,
 * so the device report leaves with a later request. Details travel as one "data" parameter, which
 * generateHash packs from a map.
 */
#include "logic/analytics/AmazonManager.h"

#include "engine/base/Log.h"
#include "engine/base/Scheduler.h"
#include "engine/scene/Director.h"
#include "logic/analytics/AmazonSender.h"
#include "logic/analytics/UpsightEvent.h"
#include "logic/core/Base64.h"
#include "logic/core/StringUtils.h"
#include "logic/model/Client.h"
#include "logic/platform/ApplicationMetrics.h"
#include "logic/platform/CommonUtils.h"
#include "logic/platform/Settings.h"

namespace {

constexpr const char* kAccountRequest = "apa";
constexpr const char* kDeviceRequest = "mcpu";
constexpr const char* kEventRequest = "evt";
constexpr const char* kActivityRequest = "pgr";
constexpr float kActivitySeconds = 30;

// Quotes and backslashes are escaped: a value that holds one, a nickname say, would end its text early and corrupt
// the data text, or add entries of its own.
std::string inQuotes(const std::string& text) {
    // The text a"b comes out as "a\"b", outer quotes included.
    std::string result = "\"";
    for (const char c : text) {
        if (c == '"' || c == '\\') {
            result += '\\';
        }
        result += c;
    }
    return result + '"';
}

}  // namespace

AmazonManager* AmazonManager::sharedInstance() {
    static auto* instance = new AmazonManager;
    return instance;
}

// The sender is made in the initialiser list because sendDeviceInfo already uses it in the body.
AmazonManager::AmazonManager() : sender_(engine::makeRef<AmazonSender>()) {
    sendDeviceInfo();
    engine::Scheduler::instance().schedule(this, &AmazonManager::sendActivityEvent, kActivitySeconds);
}

AmazonManager::~AmazonManager() = default;

void AmazonManager::sendInstall() {
    sender_->sendRequest(kAccountRequest, {{"su", CommonUtils::getDeviceId()}});
}

void AmazonManager::sendConnectToSocial(const std::string& source, const std::string& socialId) {
    sender_->sendRequest(kAccountRequest,
                         {{"su", CommonUtils::getDeviceId()}, {"source", source}, {"social_id", socialId}});
}

// `event` must not be null: the name check and the log line both read through it.
void AmazonManager::sendCustomEvent(const UpsightEvent* event) {
    if (validateCustomEvent(event)) {
        sender_->sendRequest(kEventRequest, generateParams(event));
    } else {
        engine::trace("Custom event is invalid (event = %s)", event->toString().c_str());
    }
}

void AmazonManager::sendCustomEvent(const std::vector<UpsightEvent>& events) {
    for (const UpsightEvent& event : events) {
        sendCustomEvent(&event);
    }
}

void AmazonManager::sendDeviceInfo() {
    const Settings* settings = Settings::sharedInstance();
    const engine::Size frame = engine::Director::instance().frameSize();
    Params device = {
        {"app_language", settings->getLanguage()},
        {"device_id", CommonUtils::getDeviceId()},
        {"resolution_h", std::to_string(static_cast<int>(frame.height))},
        {"resolution_w", std::to_string(static_cast<int>(frame.width))},
        {"timezone", std::to_string(ApplicationMetrics::getTimeZoneInMin() / 60)},
        {"user_language", ApplicationMetrics::getSystemLanguageCode()},
    };
    // Without a social account the entry is left out altogether, not sent as an empty text.
    if (!settings->getSocialId().empty()) {
        device["social_id"] = settings->getSocialId();
    }
    const Params params = {
        {"os", CommonUtils::getOS()},
        {"d", CommonUtils::getDeviceModel()},
        {"v_maj", ApplicationMetrics::getVersion()},
        {"data", generateHash(device)},
    };
    sender_->sendRequest(kDeviceRequest, params);
}

void AmazonManager::sendActivityEvent() {
    Params params;
    // An id of 0 only drops the "data" parameter; the activity request itself still goes out.
    if (const int64_t id = Client::sharedInstance()->getRealUser().id(); id != 0) {
        params["data"] = generateHash({{"id", std::to_string(id)}});
    }
    sender_->sendRequest(kActivityRequest, params);
}

bool AmazonManager::validateCustomEvent(const UpsightEvent* event) const {
    return !event->name.empty();
}

AmazonManager::Params AmazonManager::generateParams(const UpsightEvent* event) const {
    // Of equal keys, the first one stays.
    Params data = event->textData;
    // insert skips keys that are already there: with "level" as "boss" in textData and "7" in
    // numericData, "boss" is sent. An event's own "build_number" likewise wins over the one added
    // next.
    data.insert(event->numericData.begin(), event->numericData.end());
    data.emplace("build_number", Settings::sharedInstance()->getAppBuild());

    const UpsightEvent::Fields fields = event->getFields();
    Params params(fields.begin(), fields.end());
    // Assignment, unlike the inserts above, replaces a "data" entry that came from the event's
    // fields.
    params["data"] = generateHash(data);
    return params;
}

// The map {id: 42} becomes the text {"id" : "42"}, and its 13 bytes become 20 Base64 characters
// ending in "==". An empty map gives the text {}. Entries follow the map's sorted keys, so equal
// maps give equal values.
std::string AmazonManager::generateHash(const Params& map) const {
    std::vector<std::string> entries;
    for (const auto& [key, value] : map) {
        entries.push_back(inQuotes(key) + " : " + inQuotes(value));
    }
    const std::string text = '{' + StringUtils::join(entries, ", ") + '}';
    return base_64::base64_encode(text.data(), static_cast<uint32_t>(text.size()));
}
