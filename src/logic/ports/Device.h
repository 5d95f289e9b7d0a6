#pragma once

#include <string>

#include "logic/core/Port.h"

/// What the downloads ask of the device. The device's services serve it.
class Device : public Port<Device> {
public:
    /// The certificate bundle against which TLS peers are checked; empty for the system's own.
    virtual std::string caCertPath() const { return {}; }
};
