#pragma once

#include <cstdint>

#include "common.pb.h"
#include "static.pb.h"

#include "logic/model/window/WindowManagerOld.h"
#include "screens/map/MapState.h"
#include "screens/map/objectin/ObjectInMenu.h"

class BuildingPopupMenuView;
class MapLocationView;
class MapTeleportView;

/// The map while the context menu of one location is open: what a tapped city, camp, cave, free point or invader
/// offers, and what each of its buttons does.
class MapStateObjectIn : public MapState, public BackButtonInterface {
public:
    /// Alert tags of the teleport.
    enum TeleportTag { kPayWithItem = 1, kPayWithDiamonds = 2, kToShop = 3, kToCity = 4, kUseGlory = 10 };
    /// Alert tags of the attack.
    enum AttackTag { kConfirmAttack = 100, kCaptureTechTooLow = 15 };

    explicit MapStateObjectIn(MapView* mapView) : MapState(mapView) {}
    ~MapStateObjectIn() override;

    /// Selects a node and fills the menu for it; null forgets the node.
    void setObject(MapLocationView* node);
    MapLocationView* getSelectedView() const { return selectedView_; }
    MapRelation getOwnerRelation() const { return ownerRelation_; }
    MapRelation getVampireRelation() const { return vampireRelation_; }

    void onIn() override;
    void onLeave() override;
    void onClicked(LayerPanZoom*, engine::Point, int) override;
    void onMoved(LayerPanZoom*, engine::Point) override;
    void onScaleChange(LayerPanZoom*, float) override;
    std::string toString() const override { return "MAP STATE OBJECT IN"; }
    void keyBackClicked() override;

    // The buttons (MapStateObjectInActions.cpp).
    void onTeleportClick();
    void onLookClick();
    void onMessageClick();
    void onSaveClick();
    void onIgnoreClick();
    void onCaveClick();
    void onMorwickClick();
    void onExpeditionClick();
    void onCampEnterClick();
    void onAttackClick();

    void alertHandlerTeleport(int tag, engine::Object* value);
    void alertUnderAttackHandler(int tag);
    void alertHandler(int tag);

private:
    BuildingPopupMenuView& popup() const;
    /// The jar's record of the selected location, or null.
    const cm::Location* location() const;
    MapTeleportView* marker() const;
    void showMenu(const ObjectInMenu& menu);
    /// Hides the label of the selected place where the menu lies on it, or shows the hidden one again.
    void coverLabel(bool covered);

    void campAttackPrepare(const go::TowerType& type, int x, int y, int lootIndex);
    void toEditArmy();

    engine::Ref<MapLocationView> selectedView_;
    engine::Ref<engine::Node> coveredLabel_;
    MapRelation ownerRelation_ = MapRelation::None;
    MapRelation vampireRelation_ = MapRelation::None;
};
