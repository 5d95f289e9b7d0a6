#include "logic/content/Network.h"

#include "logic/analytics/NetworkTracking.h"
#include "logic/content/CurlRequest.h"
#include "logic/platform/CommonUtils.h"

std::vector<char> Network::getBytesCURL(const std::string& url, TransferKind kind) {
    NetworkTracking::startTrackLoading(url);

    std::vector<char> body;
    CurlRequest transfer;
    transfer.setCaCertPath(CommonUtils::getCaCertPath());
    transfer.setResponseDataBuffer(body);
    transfer.setUrl(url);
    transfer.setKind(kind);
    if (!transfer.execute()) {
        NetworkTracking::finishTrackFailedLoading(transfer.resultCode());
        return {};
    }
    NetworkTracking::finishTrackSuccessLoading();
    return body;
}
