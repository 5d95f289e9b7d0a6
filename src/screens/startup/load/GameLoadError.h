#pragma once

#include <string>

/// Why a load step failed. A step's work throws it.
struct GameLoadError {
    enum Type {
        WRITING_CACHE = 0,
        DOWNLOADING = 1,
        PARSING_PROTOBUF_MESSAGE = 2,
        SERIALIZE_PROTOBUF_MESSAGE = 3,
        LOGIN_SERVER = 4,
        MAINTENANCE = 5,
        VERSION_OUTDATED = 6,
        GDPR_CONSENT = 7,
    };

    bool hasCode() const { return code >= 0; }

    Type type;
    int code = -1;
    std::string description = {};
    /// What the step was working on: an address, a path, a login code.
    std::string details = {};
    /// Whether the step must run again.
    bool critical = true;
};
