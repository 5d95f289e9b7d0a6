#pragma once

#include "Picture.h"

namespace assets {

/// `ground LAND seed=N`: a picture of open land that repeats without a seam, for the map's ground. The lands are
/// "meadow", "desert" and "swamp".
std::string drawGround(Term& term, Size size);

}  // namespace assets
