#pragma once

#include <limits>

#include "static.pb.h"

#include "engine/layout/Binder.h"
#include "screens/map/location/MapLocationView.h"

class BuildingPopupMenuView;

/// The castle foundation on a free city point of the shown jar, where the player could move the city. It knows the
/// point's cell, the price of a teleport there and the hall levels that its zone admits.
class MapTeleportView final : public MapLocationView, public engine::LayoutOwner {
public:
    bool init() override { return true; }
    static MapTeleportView* Load();

    MapTeleportView();

    void setCityPoint(const go::CityPoint& point) { cityPoint_ = point; }
    const go::CityPoint& getCityPoint() const { return cityPoint_; }
    void setPrice(int price) { price_ = price; }
    int getPrice() const { return price_; }
    /// The cell, which also names the marker: its location id is x + y x 65536.
    void setCoords(int x, int y);
    /// The reciprocal of the camera's scale.
    void setScaleMenu(float scale) { menuScale_ = scale; }
    float getScaleMenu() const { return menuScale_; }

    int getX() const override { return x_; }
    void setX(int x) override { x_ = x; }
    int getY() const override { return y_; }
    void setY(int y) override { y_ = y; }
    int getLevelMin() const { return levelMin_; }
    void setLevelMin(int level) { levelMin_ = level; }
    int getLevelMax() const { return levelMax_; }
    void setLevelMax(int level) { levelMax_ = level; }

    /// Fills the popup for this marker; the map stands it by the marker once its buttons are laid out.
    void configureMenu(BuildingPopupMenuView& popup) const;

private:
    void bind(engine::Binder& layout) override;
    void onLayoutLoaded() override;

    go::CityPoint cityPoint_;
    engine::Sprite* spriteImage_ = nullptr;
    int price_ = 0;
    float menuScale_ = 1;
    int x_ = 0;
    int y_ = 0;
    int levelMin_ = std::numeric_limits<int>::min();
    int levelMax_ = std::numeric_limits<int>::max();
};

/// A kind of location without a picture, which nothing can hit.
class MapEmptyCityView final : public MapLocationView {
public:
    static MapEmptyCityView* create(const go::Layer& layer, float scale);

    bool init(const go::Layer& layer, float scale);
};
