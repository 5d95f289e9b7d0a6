#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

/// One analytics event. It starts with the player's id and the level of the city hall.
///
///     std::make_shared<UpsightEvent>()->setSt1("ads")->setName("shown")->sendEvent();
///
/// The chained setters need an event that a shared pointer owns; any other has its fields written directly.
class UpsightEvent : public std::enable_shared_from_this<UpsightEvent> {
public:
    using Data = std::map<std::string, std::string>;
    using Fields = std::vector<std::pair<std::string, std::string>>;
    using List = std::vector<UpsightEvent>;

    /// A level or value that is neither shown nor sent.
    static constexpr int32_t kUnset = -1;

    /// Sends the events in order, and empties the list if asked to.
    static void autoSending(List& events, bool deleteAfterSending);

    UpsightEvent();

    std::shared_ptr<UpsightEvent> setName(std::string text);
    std::shared_ptr<UpsightEvent> setSt1(std::string text);
    std::shared_ptr<UpsightEvent> setSt2(std::string text);
    std::shared_ptr<UpsightEvent> setSt3(std::string text);
    std::shared_ptr<UpsightEvent> setLevel(int32_t number);
    std::shared_ptr<UpsightEvent> setValue(int32_t number);
    std::shared_ptr<UpsightEvent> addData(std::string key, std::string text);

    void sendEvent() const;

    /// The categories, name, level and value that are set, each under its key in a request.
    Fields getFields() const;
    /// Both data maps as one object, unescaped; "" when they are empty.
    std::string getData() const;
    /// One line for logs.
    std::string toString() const;

    std::string name;  ///< An event without one is not sent.
    std::string st1;
    std::string st2;
    std::string st3;
    int32_t level = kUnset;
    int32_t value = kUnset;
    Data textData;
    Data numericData;
};
