/*
 * Each request is performed once in the background, and its response is passed to the observers
 * together with the request. Success and failure arrive through the same callback, so an observer
 * has to check the success flag. The certificate path is read once, on construction, and kept for
 * all later requests.
 */
#include "logic/content/HttpRequest.h"

#include "logic/content/CurlRequest.h"
#include "logic/ports/Device.h"

namespace {

HttpResponseData perform(const HttpRequestData& request, const std::string& caCertPath, std::stop_token stop) {
    std::vector<char> body;
    CurlRequest transfer;
    transfer.setCaCertPath(caCertPath);
    transfer.setResponseDataBuffer(body);
    transfer.setUrl(request.url);
    // The params of a GET are not sent, so its query has to be in the URL already.
    if (request.type == HttpRequestType::POST) {
        transfer.setPostParams(request.params);
    }
    return transfer.execute(stop) ? HttpResponseData{true, std::move(body)} : HttpResponseData{};
}

}  // namespace

HttpRequest::HttpRequest()
    : AsynchronousDataDeliveryService(
          [caCertPath = Device::get().caCertPath()](const auto& request, std::stop_token stop) {
              return std::make_shared<HttpResponseData>(perform(*request, caCertPath, stop));
          }) {}

void HttpRequest::processResponse(const std::shared_ptr<HttpRequestData>& request,
                                  const std::shared_ptr<HttpResponseData>& response) {
    notifyObservers(&HttpRequestObserver::processHttpResponse, request, response);
}
