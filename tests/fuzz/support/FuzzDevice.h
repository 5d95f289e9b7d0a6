#pragma once

#include <optional>

#include "desktop/java/JavaSide.h"
#include "support/TempFolder.h"

/// The device that a fuzzer runs on, made once per process: an empty data folder, the desktop's Java side in English,
/// a clock that moves only when told to, seeded randomness and a console that says nothing. With `screen`, also the
/// assets, the sample world's static data and texts, and a running empty scene, without a GL context.
class FuzzDevice {
public:
    static void open(bool screen);

private:
    explicit FuzzDevice(bool screen);

    TempFolder data_;
    std::optional<desktop::JavaSide> javaSide_;
};
