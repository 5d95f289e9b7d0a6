#pragma once

#include <string>

/// Times the synchronous downloads, one at a time, and reports each as a "technical_metrics" event. Main thread only.
namespace NetworkTracking {

/// Ignored while another download is being measured.
void startTrackLoading(const std::string& url);
void finishTrackSuccessLoading();
/// `code` is the transfer's `CURLcode`.
void finishTrackFailedLoading(int code);

}  // namespace NetworkTracking
