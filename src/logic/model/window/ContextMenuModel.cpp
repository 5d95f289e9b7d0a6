/*
 * Keeps at most one menu state and signals each change after `current_` is updated.
 */
#include "logic/model/window/ContextMenuModel.h"

#include <utility>

void ContextMenuModel::setState(std::shared_ptr<ContextMenuState> state) {
    if (state && state != current_) {
        current_ = std::move(state);
        showSignal.emit(current_);
    }
}

void ContextMenuModel::removeCurrentState() {
    if (current_) {
        hideSignal.emit(std::exchange(current_, nullptr));
    }
}

// Passing the current state hides it and shows it again; null only hides.
void ContextMenuModel::replaceState(std::shared_ptr<ContextMenuState> state) {
    removeCurrentState();
    setState(std::move(state));
}
