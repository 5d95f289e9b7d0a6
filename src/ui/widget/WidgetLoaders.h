#pragma once

namespace engine {
class LayoutRegistry;
}

/// Registers the small controls, badges, bars and tables.
void registerWidgets(engine::LayoutRegistry& registry);
