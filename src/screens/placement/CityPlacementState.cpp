/*
 * Shared groundwork for states that put a building on the city's grid: a preview that one finger
 * drags, with a coloured footprint and buttons attached to it. touchesBegan captures a finger that
 * lands on the preview and turns off the map's own touches. followCapturedTouch then turns the
 * finger's place into a tile, moves the view there and runs the derived state's checkAccept, until
 * releaseCapturedTouch gives the touches back. The derived state has to set view_, type_ and
 * capturedTile_ before it calls testFit, which reads all three.
 */
#include "screens/placement/CityPlacementState.h"

#include <algorithm>
#include <cmath>

#include "engine/control/Menu.h"
#include "engine/render/Sprite.h"
#include "logic/content/ContentManager.h"
#include "logic/platform/Settings.h"
#include "screens/city/CityTerrain.h"
#include "screens/city/CityView.h"
#include "screens/city/HudClearance.h"
#include "screens/city/building/CityBuildingView.h"
#include "screens/city/grid/GridObjectView.h"
#include "ui/layout/LayoutHelper.h"
#include "ui/widget/LayerPanZoom.h"
#include "ui/widget/Metrics.h"

namespace {

// A tile state of its own beside kFree and kOccupied, painted red like kOccupied.
constexpr int kBlocked = 2;
constexpr int kButtonZOrder = 1;
constexpr int kMenuZOrder = 20;
constexpr engine::Point kButtonOffset{7, 30};
constexpr float kButtonGap = 4;

engine::MenuItem* createButton(const std::string& picture, engine::EventHandler handler) {
    ContentManager& content = ContentManager::current();
    return engine::create<engine::PictureMenuItem>(content.sprite(picture + "_normal.png"),
                                                   content.sprite(picture + "_pressed.png"), std::move(handler));
}

}  // namespace

CityPlacementState::CityPlacementState(CityView* cityView) : CityState(cityView) {}

CityPlacementState::~CityPlacementState() = default;

CityBuildingView* CityPlacementState::getBuildingView() const {
    return view_;
}

engine::MenuItem* CityPlacementState::getConfirmButton() const {
    return confirmButton_;
}

// Turns a point into the coordinates of a diamond grid: both grow upwards, while x grows to the
// right and y to the left. With tiles of 100 by 50, the point (100, 150) gives 3 rows and the tile
// (1 + 3, 3 - 1) = (4, 2). The casts cut towards zero, so a value between -1 and 0 becomes 0.
GridObjectTile* CityPlacementState::tileAt(engine::Point point) {
    const auto [width, height] = GraphicUtils::LayoutHelper::sharedInstance()->getTileSize();
    const float rows = std::trunc(point.y) / height;
    return GridObjectTile::create(static_cast<int>(std::trunc(point.x) / width + rows),
                                  static_cast<int>(rows - point.x / width));
}

void CityPlacementState::styleFootprint() {
    GridObjectView* footprint = view_->getBase();
    footprint->setSpriteType(GridObjectView::kFree, GridObjectView::SpriteTileType::Green);
    footprint->setSpriteType(GridObjectView::kOccupied, GridObjectView::SpriteTileType::Red);
    footprint->setSpriteType(kBlocked, GridObjectView::SpriteTileType::Red);
}

bool CityPlacementState::testFit() {
    view_->setZOrder(MapObjectView::MAX_ZORDER_POSITION);
    GridObjectView* footprint = view_->getBase();
    // Starts with every tile occupied, so a terrain type that has no layer fails the test.
    footprint->updateTiles(GridObjectView::kOccupied, nullptr, nullptr);
    if (const GridObjectView* ground = cityView_->getTerrain().getLayer(type_.terrantype())) {
        // The captured tile is negated to bring ground tiles into the footprint's own coordinates:
        // with the view at (12, 7), the ground tile (13, 7) falls on the footprint's (1, 0).
        footprint->updateTilesStateFrom(ground, GridObjectTile::create(-capturedTile_->x(), -capturedTile_->y()));
    }
    const bool fits = footprint->checkTilesState(GridObjectView::kFree);
    // With this setting a single bad tile turns the whole footprint red; without it only the bad
    // tiles are red. The answer was taken beforehand and does not change.
    if (!fits && Settings::sharedInstance()->getGridFullIndicator()) {
        footprint->updateTiles(GridObjectView::kOccupied, nullptr, nullptr);
    }
    return fits;
}

// The menu is a child of the view, so the buttons travel with the building. Confirm stands to the
// right of the view's origin and cancel mirrors it to the left, hence the opposite anchors and
// signs.
void CityPlacementState::addButtons(engine::EventHandler confirm, engine::EventHandler cancel, bool showCancel) {
    menu_ = engine::makeRef<engine::Menu>();
    confirmButton_ = createButton("yes_buttn", std::move(confirm));
    confirmButton_->setName("ok");
    confirmButton_->setAnchor({0, 0});
    confirmButton_->setPosition({scaled(kButtonOffset.x), scaled(kButtonOffset.y)});
    menu_->addChild(confirmButton_, kButtonZOrder);
    if (showCancel) {
        engine::MenuItem* button = createButton("no_buttn", std::move(cancel));
        button->setName("cancel");
        button->setAnchor({1, 0});
        button->setPosition({-scaled(kButtonOffset.x), scaled(kButtonOffset.y)});
        menu_->addChild(button, kButtonZOrder);
    }
    view_->addChild(menu_, kMenuZOrder);
}

void CityPlacementState::raiseButtonsAbovePicture() {
    if (!menu_) {
        return;
    }
    // Hidden while the view is measured, since the menu is part of the view: otherwise the buttons
    // would count as picture and climb higher with each call.
    menu_->setVisible(false);
    const engine::Rect shown = hudClearance::drawnBox(*view_);
    menu_->setVisible(true);
    const float top = view_->toLocal({shown.midX(), shown.maxY()}).y + scaled(kButtonGap);
    for (engine::Node* button : menu_->children()) {
        // Only ever lifts a button: with the top at 120, one at 30 goes to 120 and one at 150
        // stays.
        button->setPosition({button->position().x, std::max(button->position().y, top)});
    }
}

bool CityPlacementState::isOnButtons(engine::Point point) const {
    if (!menu_) {
        return false;
    }
    // The click is given in the zoomed layer's space and the buttons sit in the view's, so both
    // are compared in world space.
    const engine::Point world = cityView_->getZoomedLayer()->toWorldFromAnchor(point);
    for (engine::Node* button : menu_->children()) {
        if (button->isVisible() && button->worldBoundingBox().contains(world)) {
            return true;
        }
    }
    return false;
}

void CityPlacementState::removeButtons() {
    confirmButton_ = nullptr;
    // The member is emptied first, while the local reference keeps the menu alive until it has
    // left its parent. A second call finds null and does nothing.
    if (const engine::Ref<engine::Menu> menu = std::exchange(menu_, nullptr)) {
        menu->removeFromParent();
    }
}

void CityPlacementState::touchesBegan(const engine::TouchList& touches) {
    for (const auto& touch : touches) {
        // The first finger on the view wins, and later ones are ignored while it is held. Its grip
        // point is kept, so that the building does not jump to the finger.
        if (view_ && !capturedTouch_ && view_->isTouchInside(*touch)) {
            capturedPoint_ = view_->toLocal(touch->location());
            capturedTouch_ = touch;
            cityView_->getZoomedLayer()->setTouchEnabled(false);
        }
    }
}

void CityPlacementState::followCapturedTouch() {
    // Taking away the grip point gives the place of the view's origin: a finger at (500, 300) that
    // took hold at (40, 20) means (460, 280), which then snaps to a tile. The tile has to be set
    // before checkAccept, which tests it.
    capturedTile_ = tileAt(cityView_->getZoomedLayer()->toLocal(capturedTouch_->location()) - capturedPoint_);
    view_->setPosition(capturedTile_->bottom());
    checkAccept();
}

// Works without a held finger too, so a state can call it on leaving to make sure that the map
// gets its touches back.
void CityPlacementState::releaseCapturedTouch() {
    capturedTouch_ = nullptr;
    cityView_->getZoomedLayer()->setTouchEnabled(true);
}
