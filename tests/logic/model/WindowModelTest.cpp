/*
 * Pushes, replaces and removes window states and compares the order of the added and removed
 * signals.
 */
#include <gmock/gmock.h>

#include "logic/model/window/WindowModel.h"

namespace {

struct Recorder {
    void added(std::shared_ptr<WindowState> state) { events += " +" + state->getTypeString(); }
    void removed(std::shared_ptr<WindowState> state) { events += " -" + state->getTypeString(); }
    std::string events;
};

TEST(WindowModelTest, OnlyTheTopStateCanBeRemoved) {
    WindowModel windows;
    Recorder recorder;
    windows.stateAddedSignal.connect(&recorder, &Recorder::added);
    windows.stateRemovedSignal.connect(&recorder, &Recorder::removed);

    windows.removeLastState();
    windows.pushState(WindowState::MARKET);
    windows.pushState(WindowState::DIALOG);
    windows.removeState(WindowState::MARKET);
    windows.pushState(std::make_shared<InventoryEditWindowState>(4, InventoryEditType::SELL));
    windows.replaceState(WindowState::TAVERN);
    windows.removeState(std::make_shared<WindowState>(WindowState::TAVERN));

    // Removing from an empty stack, or a state below the top, is silent. Replacing clears the
    // stack from the top down before adding the tavern. The last removal passes a new object, so
    // states are matched by type and not by address.
    EXPECT_EQ(recorder.events, " +market +dialog +undefined -undefined -dialog -market +tavern -tavern");
    EXPECT_EQ(windows.getTopState(), nullptr);
}

}  // namespace
