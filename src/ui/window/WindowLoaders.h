#pragma once

namespace engine {
class LayoutRegistry;
}

/// Registers the class names of the window framework's elements.
void registerWindowElements(engine::LayoutRegistry& registry);
