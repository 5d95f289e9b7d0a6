#pragma once

#include <chrono>
#include <map>
#include <optional>
#include <stop_token>
#include <string>
#include <vector>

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
    /// The body is appended to `buffer` as it arrives, so a failed transfer may leave a part of it there.
    void setResponseDataBuffer(std::vector<char>& buffer) { options_.responseData = &buffer; }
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
    };

    Options options_;
    int resultCode_ = 0;
};
