#pragma once

#include <chrono>
#include <map>
#include <optional>
#include <stop_token>
#include <string>
#include <vector>

#include "logic/content/TransferLimits.h"

/// One blocking HTTP or HTTPS transfer on the calling thread. It follows redirects, and fails on an error status, on
/// any other URL scheme and on a peer that stays silent.
class CurlRequest {
public:
    /// Runs by itself before the first transfer.
    static void initializeLibrary();

    void setUrl(const std::string& url) { options_.url = url; }
    /// Makes the request a form POST. An empty map changes nothing.
    void setPostParams(const std::map<std::string, std::string>& params);
    /// The certificates against which a secure peer is verified.
    void setCaCertPath(const std::string& path) { options_.caCertPath = path; }
    /// The body is written to `buffer` as it arrives; a failed transfer leaves it empty.
    void setResponseDataBuffer(std::vector<char>& buffer) { options_.responseData = &buffer; }
    /// Bounds the body by the kind's limit, which a page has until this is called. A body that is announced or grows
    /// beyond it fails the transfer as it arrives.
    void setKind(TransferKind kind) { options_.sizeLimit = limitsOf(kind).downloaded; }
    void setStallTimeout(std::chrono::seconds timeout) { options_.stallTimeout = timeout; }
    void reset() { options_ = {}; }

    /// True when the whole transfer succeeded. It gives up within a second of a request to `stop`.
    bool execute(std::stop_token stop = {});
    /// The `CURLcode` of the last transfer.
    int resultCode() const { return resultCode_; }

private:
    struct Options {
        std::string url;
        std::optional<std::string> postFields;
        std::optional<std::string> caCertPath;
        std::vector<char>* responseData = nullptr;
        std::chrono::seconds stallTimeout{60};
        size_t sizeLimit = limitsOf(TransferKind::Page).downloaded;
    };

    Options options_;
    int resultCode_ = 0;
};
