#pragma once

/// What the Java side knows about earlier runs of the app.
class SystemDataService {
public:
    bool isCrashOnPreviousSessionDetected() const;
};
