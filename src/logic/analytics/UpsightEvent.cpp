/*
 * Builds, sends and prints a single analytics event. The constructor fills in the player and the
 * hall level from the client's model, the setters or direct writes add the rest, and AmazonManager
 * takes the finished event or list. getFields() and getData() give the two halves of the content,
 * and toString() reads the same fields and maps for logs.
 */
#include "logic/analytics/UpsightEvent.h"

#include "logic/analytics/AmazonManager.h"
#include "logic/core/StringUtils.h"
#include "logic/model/Client.h"
#include "logic/model/city/Building.h"
#include "logic/model/city/City.h"

void UpsightEvent::autoSending(List& events, bool deleteAfterSending) {
    AmazonManager::sharedInstance()->sendCustomEvent(events);
    if (deleteAfterSending) {
        events.clear();
    }
}

// The client needs a current city by now, since its hall is looked up without a check. A missing
// hall leaves the level unset.
UpsightEvent::UpsightEvent() {
    // An id of 0 counts as no player, and the event then goes without an "id".
    if (const int64_t id = Client::sharedInstance()->getRealUser().id(); id != 0) {
        numericData["id"] = std::to_string(id);
    }
    if (const Building* hall = Client::sharedInstance()->getCurCity()->getHall()) {
        level = hall->getLevel();
    }
}

std::shared_ptr<UpsightEvent> UpsightEvent::setName(std::string text) {
    name = std::move(text);
    return shared_from_this();
}

std::shared_ptr<UpsightEvent> UpsightEvent::setSt1(std::string text) {
    st1 = std::move(text);
    return shared_from_this();
}

std::shared_ptr<UpsightEvent> UpsightEvent::setSt2(std::string text) {
    st2 = std::move(text);
    return shared_from_this();
}

std::shared_ptr<UpsightEvent> UpsightEvent::setSt3(std::string text) {
    st3 = std::move(text);
    return shared_from_this();
}

std::shared_ptr<UpsightEvent> UpsightEvent::setLevel(int32_t number) {
    level = number;
    return shared_from_this();
}

std::shared_ptr<UpsightEvent> UpsightEvent::setValue(int32_t number) {
    value = number;
    return shared_from_this();
}

std::shared_ptr<UpsightEvent> UpsightEvent::addData(std::string key, std::string text) {
    // A repeated key takes the newest text.
    textData.insert_or_assign(std::move(key), std::move(text));
    return shared_from_this();
}

void UpsightEvent::sendEvent() const {
    AmazonManager::sharedInstance()->sendCustomEvent(this);
}

std::string UpsightEvent::getData() const {
    std::vector<std::string> entries;
    for (const auto& [key, text] : textData) {
        entries.push_back('"' + key + "\":\"" + text + '"');
    }
    for (const auto& [key, number] : numericData) {
        // Numbers are written without quotes, so the strings in numericData must hold valid JSON
        // numbers.
        entries.push_back('"' + key + "\":" + number);
    }
    return entries.empty() ? "" : '{' + StringUtils::join(entries, ",") + '}';
}

std::string UpsightEvent::toString() const {
    std::vector<std::string> parts;
    for (const auto& [key, text] : getFields()) {
        parts.push_back(key + " = " + text);
    }
    for (const Data* data : {&textData, &numericData}) {
        for (const auto& [key, text] : *data) {
            parts.push_back(key + " = " + text);
        }
    }
    return StringUtils::join(parts, ", ");
}

UpsightEvent::Fields UpsightEvent::getFields() const {
    // Unset numbers become empty text, which the erase below removes together with empty strings.
    // A level of 0 is therefore kept, and only -1 disappears.
    const auto textOf = [](int32_t number) { return number == kUnset ? "" : std::to_string(number); };
    Fields fields = {{"st1", st1}, {"st2", st2}, {"st3", st3}, {"n", name}, {"l", textOf(level)}, {"v", textOf(value)}};
    std::erase_if(fields, [](const auto& field) { return field.second.empty(); });
    return fields;
}
