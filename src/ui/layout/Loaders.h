#pragma once

namespace engine {
class LayoutRegistry;
}

/// Registers the class names under which layouts create the views of `ui/`.
void registerReusableViews(engine::LayoutRegistry& registry);
