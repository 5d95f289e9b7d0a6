/*
 * Keeps the window stack and its listeners in step: additions and removals both end in one method
 * that changes the stack and then emits the signal. Replacing therefore emits a removal for each
 * open state, the top first, before the addition.
 */
#include "logic/model/window/WindowModel.h"

std::shared_ptr<WindowState> WindowModel::getTopState() const {
    return stack_.empty() ? nullptr : stack_.back();
}

void WindowModel::pushState(std::shared_ptr<WindowState> state) {
    if (!state) {
        return;
    }
    // The stack takes a copy because the emit below moves the pointer away.
    stack_.push_back(state);
    stateAddedSignal.emit(std::move(state));
}

void WindowModel::pushState(WindowState::Type type) {
    pushState(std::make_shared<WindowState>(type));
}

void WindowModel::replaceState(std::shared_ptr<WindowState> state) {
    removeAllStates();
    pushState(std::move(state));
}

void WindowModel::replaceState(WindowState::Type type) {
    replaceState(std::make_shared<WindowState>(type));
}

void WindowModel::removeLastState() {
    if (auto top = getTopState()) {
        stack_.pop_back();
        stateRemovedSignal.emit(std::move(top));
    }
}

void WindowModel::removeState(WindowState::Type type) {
    // With a TAVERN under a MARKET, asking for TAVERN removes nothing.
    if (!stack_.empty() && stack_.back()->getType() == type) {
        removeLastState();
    }
}

void WindowModel::removeState(const std::shared_ptr<WindowState>& state) {
    removeState(state->getType());
}

void WindowModel::removeAllStates() {
    while (!stack_.empty()) {
        removeLastState();
    }
}
