#pragma once

#include <cstdint>
#include <string>

#include "screens/city/CityWindowState.h"
#include "screens/shop/ShopWindow.h"

/// Keeps the shop open over the city, and turns the purchase of a building into its placement. Say what to show, then
/// switch to the state.
class CityStateShop : public CityWindowState {
public:
    using CityWindowState::CityWindowState;

    /// Holds for every later opening that has no arrow.
    void openShopSection(ShopWindow::ShopSection section) { section_ = section; }
    /// Arrows are forgotten when the shop closes. One to a building goes before one to a product.
    void setArrowToBuilding(int64_t buildingTypeId);
    void setArrowToItem(std::string productId) { arrowProductId_ = std::move(productId); }
    /// Does nothing while the shop is closed.
    void navigateToBuilding(int64_t buildingTypeId);

    void onIn() override;
    void onLeave() override;
    std::string toString() const override { return "CityStateShop"; }

private:
    ShopWindow* getShop() const { return static_cast<ShopWindow*>(getWindow()); }
    void buyBuilding(int64_t buildingTypeId);

    int64_t arrowBuildingTypeId_ = 0;
    std::string arrowProductId_;
    ShopWindow::ShopSection section_ = ShopWindow::kEconomy;
};
