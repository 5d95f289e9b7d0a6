#pragma once

#include "Image.h"
#include "Picture.h"

namespace assets {

/// The pictures with their names, in rows, on a ground that shows both light and dark edges.
Image drawContactSheet(const std::vector<NamedPicture>& pictures);

}  // namespace assets
