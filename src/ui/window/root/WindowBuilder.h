#pragma once

#include <functional>
#include <map>
#include <memory>

#include "engine/input/Layer.h"
#include "logic/model/window/WindowState.h"

/// Knows which window to build for each type of window state.
class WindowBuilder {
public:
    /// Builds the autoreleased window and binds it to its manager, or gives null.
    using Row = std::function<engine::Layer*(const std::shared_ptr<WindowState>&)>;

    void setRow(WindowState::Type type, Row row) { rows_[type] = std::move(row); }
    bool hasRow(WindowState::Type type) const { return rows_.contains(type); }

    /// Null for a type without a row, and when the window cannot be built.
    vestra::shared_ptr<engine::Layer> createWindow(const std::shared_ptr<WindowState>& state) const {
        const auto row = rows_.find(state->getType());
        return row == rows_.end() ? nullptr : row->second(state);
    }

private:
    std::map<WindowState::Type, Row> rows_;
};
