#include "logic/content/Network.h"

#include "logic/content/CurlRequest.h"
#include "logic/core/Tracking.h"
#include "logic/ports/Device.h"

std::vector<char> Network::getBytesCURL(const std::string& url, TransferKind kind) {
    Tracking::get().downloadStarted(url);

    std::vector<char> body;
    CurlRequest transfer;
    transfer.setCaCertPath(Device::get().caCertPath());
    transfer.setResponseDataBuffer(body);
    transfer.setUrl(url);
    transfer.setKind(kind);
    if (!transfer.execute()) {
        // Ended with the failure report and its code: the success report would tell a failed download as a success.
        Tracking::get().downloadFailed(transfer.resultCode());
        return {};
    }
    Tracking::get().downloadSucceeded();
    return body;
}
