#pragma once

#include <string>

#include "engine/base/Signal.h"

/// The bridge to Facebook on the Java side. Each answer becomes a signal, on the main thread.
class FacebookAdapter {
public:
    using Text = const std::string&;

    void checkApiAccess();
    void login();
    void logout();

    /// The access token and the user id.
    engine::Signal<Text, Text> loginCommitSignal;
    engine::Signal<> logoutCommitSignal;
    /// Profiles are JSON.
    engine::Signal<Text> userProfileSignal;
    engine::Signal<Text> friendProfileSignal;
    engine::Signal<> friendProfilesCompleteSignal;
    engine::Signal<int, int, Text, Text> graphRequestCompleteSignal;
    /// The code, subcode, type, message and recovery message.
    engine::Signal<int, int, Text, Text, Text> graphResponseErrorSignal;
};
