#pragma once

namespace sandbox {

class Handlers;

/// Adds the rules of every feature. Each lives in the file of its name.
void addFeatures(Handlers& handlers);

}  // namespace sandbox
