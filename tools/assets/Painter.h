#pragma once

#include "Image.h"
#include "Picture.h"

namespace assets {

/// Turns a recipe into pixels. Safe to call from several threads.
Image paint(const Picture& picture);

}  // namespace assets
