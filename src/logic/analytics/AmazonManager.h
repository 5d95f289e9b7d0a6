#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/base/Ref.h"

class AmazonSender;
class UpsightEvent;

/// The front end of the analytics proxy. From its first use it reports the device, and activity every 30 seconds.
class AmazonManager final : public engine::Object {
public:
    using Params = std::map<std::string, std::string>;

    static AmazonManager* sharedInstance();

    ~AmazonManager() override;

    void sendInstall();
    /// `source` is the network's short code, such as "VK" or "FB".
    void sendConnectToSocial(const std::string& source, const std::string& socialId);
    /// An event without a name is dropped.
    void sendCustomEvent(const UpsightEvent* event);
    void sendCustomEvent(const std::vector<UpsightEvent>& events);

private:
    AmazonManager();

    void sendDeviceInfo();
    void sendActivityEvent();
    bool validateCustomEvent(const UpsightEvent* event) const;
    Params generateParams(const UpsightEvent* event) const;
    /// The value of a "data" parameter: the map as a JSON object of strings, in Base64.
    std::string generateHash(const Params& map) const;

    engine::Ref<AmazonSender> sender_;
};
