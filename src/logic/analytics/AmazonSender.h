#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Object.h"
#include "logic/content/HttpRequest.h"

class AmazonHelper {
public:
    /// The Java side's hash of a login, or the login itself when the Java side has none.
    static std::string hashUserId(std::string login);
};

/// Turns analytics requests into GETs to the proxy, and to its mirror for some types. Every request that fails on the
/// shared HTTP service, whoever made it, is sent again each second until it succeeds.
class AmazonSender final : public engine::Object, public HttpRequestObserver {
public:
    using Params = std::map<std::string, std::string>;

    AmazonSender();
    ~AmazonSender() override;

    /// Until the player's login has been read, a frame after construction, requests are held. They leave just ahead of
    /// the first request made after that.
    void sendRequest(const std::string& type, const Params& params);

    void processHttpResponse(std::shared_ptr<HttpRequestData> request,
                             std::shared_ptr<HttpResponseData> response) override;

private:
    struct AmazonRequestData {
        std::string type;
        Params params;
    };

    void sendRequestInternal(const std::string& type, const Params& params);
    void sendRequestInternal(const std::string& url);
    void resendFailedRequests();
    void updateNativeData();
    void updateNativeDataInMainThread();
    const std::string& getApiKey() const;

    std::weak_ptr<HttpRequest> observed_;
    std::vector<std::shared_ptr<HttpRequestData>> failed_;
    std::vector<AmazonRequestData> pending_;
    std::string userHash_ = "undefined";
    bool waiting_ = true;
    bool debug_ = false;
};
