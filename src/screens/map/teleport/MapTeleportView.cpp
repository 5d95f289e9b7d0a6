/*
 * Provides the marker for a free city point, with the popup texts that go with it, and an
 * invisible location for empty cities. The marker's layout supplies a sprite that onLayoutLoaded
 * may swap for the foundation picture. Its cell has to be set before configureMenu, which shows
 * those coordinates.
 */
#include "screens/map/teleport/MapTeleportView.h"

#include "engine/render/Sprite.h"
#include "logic/model/map/MapCell.h"
#include "logic/rules/LocString.h"
#include "ui/layout/LayoutHelper.h"
#include "ui/widget/popup/BuildingPopupMenuView.h"

namespace {

constexpr char kFoundationPicture[] = "castle_basement.png";
constexpr TextId kHeaderText{40310952};  // "Free land"
constexpr TextId kInfoText{40310955};    // "A place where your city could stand."

}  // namespace

MapTeleportView* MapTeleportView::Load() {
    return loadLayout<MapTeleportView>("MapTeleportView");
}

MapTeleportView::MapTeleportView() {
    setType(TELEPORT);
}

void MapTeleportView::setCoords(int x, int y) {
    x_ = x;
    y_ = y;
    // Keeps the id in step with the cell: x = 3 and y = 2 give 3 + 2 x 65536 = 131075. The single
    // setters setX and setY leave the id as it was.
    setLocationId(cellId(x, y));
}

void MapTeleportView::bind(engine::Binder& layout) {
    layout.member("spriteImage", spriteImage_);
}

void MapTeleportView::onLayoutLoaded() {
    // Without the picture, the sprite from the layout stays in use.
    if (engine::Sprite* foundation = pictureIfAny(kFoundationPicture)) {
        foundation->setPosition(spriteImage_->position());
        foundation->setScale(spriteImage_->scale());
        foundation->setAnchor(spriteImage_->anchor());
        // The new sprite takes over the parent and z-order while the old one is still attached,
        // since removal would cut it off from both.
        spriteImage_->parent()->addChild(foundation, spriteImage_->zOrder());
        spriteImage_->removeFromParent();
        spriteImage_ = foundation;
    }
    // Set after the swap, so that the back node is the sprite that remains on screen.
    setBackNode(spriteImage_);
}

void MapTeleportView::configureMenu(BuildingPopupMenuView& popup) const {
    popup.setHeaderLabel(locString(kHeaderText));
    popup.setLabelInfo(locString(kInfoText));
    popup.showInfoNode(true);
    popup.setCoordinates(x_, y_);
    popup.setMineLayerVisiable(true);
    popup.showInfoIcon(false);
}

MapEmptyCityView* MapEmptyCityView::create(const go::Layer& layer, float scale) {
    auto* view = engine::create<MapEmptyCityView>();
    if (!view->init(layer, scale)) {
        return nullptr;
    }
    view->setType(EMPTY_CITY);
    return view;
}

bool MapEmptyCityView::init(const go::Layer& /*layer*/, float /*scale*/) {
    removeAllChildren();
    setBackNode(nullptr);
    setVisible(false);
    return true;
}
