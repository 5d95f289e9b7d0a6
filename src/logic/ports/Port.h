#pragma once

// The ports of logic/ports/ and the few of core/ share one base, which lives in core/ because core sees nothing else.
#include "logic/core/Port.h"
