#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "logic/content/AsynchronousDataDeliveryService.h"
#include "logic/core/ObservableSubject.h"

enum class HttpRequestType { GET = 0, POST = 1 };

/// Not to be changed once it is queued.
struct HttpRequestData {
    HttpRequestData(HttpRequestType type, std::string url, std::map<std::string, std::string> params = {})
        : url(std::move(url)), params(std::move(params)), type(type) {}

    std::string url;
    /// The form fields of a POST; without any it goes out as a GET.
    std::map<std::string, std::string> params;
    HttpRequestType type;
};

struct HttpResponseData {
    bool success = false;
    std::vector<char> data;  ///< Empty on failure.
};

class HttpRequestObserver {
public:
    virtual void processHttpResponse(std::shared_ptr<HttpRequestData> request,
                                     std::shared_ptr<HttpResponseData> response) = 0;

protected:
    ~HttpRequestObserver() = default;
};

/// Sends HTTP requests in the background, one attempt each, with a page's size limit on the answer. Every observer
/// hears of every request.
class HttpRequest
    : public AsynchronousDataDeliveryService<std::shared_ptr<HttpRequestData>, std::shared_ptr<HttpResponseData>>,
      public ObservableSubject<HttpRequestObserver> {
public:
    HttpRequest();

private:
    void processResponse(const std::shared_ptr<HttpRequestData>& request,
                         const std::shared_ptr<HttpResponseData>& response) override;
};
