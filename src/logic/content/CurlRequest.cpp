/*
 * Performs one HTTP transfer with a libcurl easy handle that is created and released inside
 * execute. The setters merely fill options_, which execute copies into the handle, so they have to
 * be called first. During the transfer libcurl calls back into this file to store the body and to
 * ask whether to stop.
 */
#include "logic/content/CurlRequest.h"

#include <memory>
#include <new>

#include <curl/curl.h>

namespace {

constexpr const char* kAllowedSchemes = "http,https";
constexpr long kMaxRedirects = 30;

std::string escape(const std::string& text) {
    // libcurl allocates the result, so curl_free must release it; the return copies the text out
    // first.
    const std::unique_ptr<char, decltype(&curl_free)> escaped(
        curl_easy_escape(nullptr, text.c_str(), static_cast<int>(text.size())), curl_free);
    if (!escaped) {
        throw std::bad_alloc();
    }
    return escaped.get();
}

struct Body {
    std::vector<char>* buffer;
    size_t received = 0;
    size_t limit;
};

/// Anything but the count taken makes the library fail the transfer.
size_t appendLoadedDataToBuffer(char* data, size_t size, size_t count, void* target) {
    auto& body = *static_cast<Body*>(target);
    const size_t bytes = size * count;
    // The subtraction cannot wrap, because received never exceeds limit. With a limit of 100 and
    // 90 received, 10 more bytes pass and 11 fail.
    if (bytes > body.limit - body.received) {
        return 0;
    }
    body.received += bytes;
    if (body.buffer) {
        // Without a buffer the bytes are still counted against the limit, then dropped.
        body.buffer->insert(body.buffer->end(), data, data + bytes);
    }
    return bytes;
}

int abortIfStopped(void* stop, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    return static_cast<std::stop_token*>(stop)->stop_requested();
}

}  // namespace

void CurlRequest::initializeLibrary() {
    // A function-local static runs its initialiser once, even when several threads arrive
    // together.
    [[maybe_unused]] static const CURLcode result = curl_global_init(CURL_GLOBAL_DEFAULT);
}

void CurlRequest::setPostParams(const std::map<std::string, std::string>& params) {
    if (params.empty()) {
        return;
    }
    std::string body;
    for (const auto& [key, value] : params) {
        // The pairs follow the key order of the map: a=1 and b="x y" give "a=1&b=x%20y".
        body += (body.empty() ? "" : "&") + escape(key) + '=' + escape(value);
    }
    options_.postFields = std::move(body);
}

bool CurlRequest::execute(std::stop_token stop) {
    initializeLibrary();
    const std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> handle(curl_easy_init(), curl_easy_cleanup);
    CURLcode result = handle ? CURLE_OK : CURLE_FAILED_INIT;
    // The first option that fails stays in result, and the later ones are skipped, as is the
    // transfer.
    const auto set = [&](CURLoption option, auto value) {
        if (result == CURLE_OK) {
            result = curl_easy_setopt(handle.get(), option, value);
        }
    };

    set(CURLOPT_URL, options_.url.c_str());
    // libcurl keeps the pointer to the POST data without copying it, so options_ must stay
    // unchanged until the transfer ends.
    if (options_.postFields) {
        set(CURLOPT_POSTFIELDS, options_.postFields->c_str());
    }
    if (options_.caCertPath) {
        set(CURLOPT_CAINFO, options_.caCertPath->c_str());
    }
    set(CURLOPT_SSL_VERIFYPEER, 1L);
    set(CURLOPT_FAILONERROR, 1L);
    set(CURLOPT_FOLLOWLOCATION, 1L);
    set(CURLOPT_MAXREDIRS, kMaxRedirects);
    set(CURLOPT_PROTOCOLS_STR, kAllowedSchemes);
    set(CURLOPT_REDIR_PROTOCOLS_STR, kAllowedSchemes);
    Body body{.buffer = options_.responseData, .limit = options_.sizeLimit};
    set(CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(options_.sizeLimit));
    set(CURLOPT_WRITEFUNCTION, appendLoadedDataToBuffer);
    set(CURLOPT_WRITEDATA, static_cast<void*>(&body));

    // One value bounds both connecting and silence. With 60, a transfer below one byte per second
    // for 60 seconds fails, while a slow but steady one may go on.
    const long stallSeconds = options_.stallTimeout.count();
    set(CURLOPT_CONNECTTIMEOUT, stallSeconds);
    set(CURLOPT_LOW_SPEED_LIMIT, 1L);
    set(CURLOPT_LOW_SPEED_TIME, stallSeconds);
    set(CURLOPT_NOSIGNAL, 1L);
    set(CURLOPT_NOPROGRESS, 0L);
    set(CURLOPT_XFERINFOFUNCTION, abortIfStopped);
    set(CURLOPT_XFERINFODATA, static_cast<void*>(&stop));

    if (result == CURLE_OK) {
        result = curl_easy_perform(handle.get());
    }
    resultCode_ = result;
    if (result != CURLE_OK && options_.responseData) {
        // Swapping with an empty vector also releases the memory, which clear would keep.
        std::vector<char>().swap(*options_.responseData);
    }
    return result == CURLE_OK;
}
