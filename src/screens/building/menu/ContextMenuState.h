#pragma once

#include <vector>

#include "screens/building/menu/ContextMenuButtonStates.h"

/// The part of a menu that tells what a building has produced. No menu has one.
struct ContextMenuProductionState;

/// What a context menu shows.
class ContextMenuState {
public:
    struct Position {
        int32_t x = 0;
        int32_t y = 0;
    };
    using Buttons = std::vector<std::shared_ptr<ContextMenuActionButtonState>>;

    virtual ~ContextMenuState() = default;

    /// On the screen.
    virtual Position getPosition() const = 0;
    virtual std::string getTitle() const = 0;
    virtual std::string getDescriptionHeader() const = 0;
    virtual std::string getDescriptionBody() const = 0;
    virtual std::string getTechInfo() const = 0;
    virtual std::string getCoordinates() const = 0;
    virtual std::shared_ptr<ContextMenuInfoButtonState> getInfoState() const = 0;
    virtual std::shared_ptr<ContextMenuProductionState> getContextMenuProductionState() const = 0;
    /// From top to bottom.
    virtual Buttons getButtonStateVector() const = 0;
};
