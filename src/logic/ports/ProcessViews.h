#pragma once

#include <cstdint>

#include "logic/ports/Port.h"

namespace pb::process {
class Process;
}

/// The progress bars of the processes that the client plays out itself, such as the last second of a speed-up.
class ProcessViews : public Port<ProcessViews> {
public:
    virtual void updateProcessView(int /*cityId*/, int /*buildingId*/, const pb::process::Process&,
                                   int64_t /*serverTimeMs*/) {}
    virtual void removeProcessView(int /*cityId*/, int /*buildingId*/, const pb::process::Process&) {}
};
