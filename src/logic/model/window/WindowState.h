#pragma once

#include <cstdint>
#include <string>

/// A request to show a window, as it lies on the `WindowModel`'s stack.
class WindowState {
public:
    enum Type : int32_t {
        TAVERN = 0,
        MARKET = 1,
        TEMPLE = 2,
        BUILDING_INFO = 3,     ///< The id is a building's.
        BUILDING_UPGRADE = 4,  ///< The id is a building's.
        DAILY_EVENT = 5,
        SUPPORT = 6,  ///< The id is the reason.
        RIVALRY = 7,
        BARRACKS = 8,  ///< The id is a building's.
        CONSENT = 9,
        NOTIFICATION = 10,
        ARMY = 11,
        INVENTORY = 12,
        INVENTORY_INFO = 13,  ///< The id is an item's.
        INVENTORY_EDIT = 14,  ///< An `InventoryEditWindowState`.
        TELEPORT = 15,
        DIALOG = 16,  ///< A `DialogWindowManager`.
    };

    explicit WindowState(Type type, int64_t id = 0) : type_(type), id_(id) {}
    virtual ~WindowState() = default;

    Type getType() const { return type_; }
    int64_t getId() const { return id_; }
    /// The window's name in analytics and tutorials.
    std::string getTypeString() const;

private:
    Type type_;
    int64_t id_;
};

enum class InventoryEditType : int32_t { SELL = 0, CRAFT = 1 };

/// Opens the window that sells an item or crafts with it.
class InventoryEditWindowState : public WindowState {
public:
    InventoryEditWindowState(int64_t itemId, InventoryEditType editType)
        : WindowState(INVENTORY_EDIT, itemId), editType_(editType) {}

    InventoryEditType getEditType() const { return editType_; }

private:
    InventoryEditType editType_;
};
