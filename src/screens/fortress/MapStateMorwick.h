/*
 * Keeps the id of one fortress, the open tab and Refs to the window and its two panels, and passes
 * on the calls of the event model. Added and changed fortresses share one path, onUpdateMorwick, a
 * phase change goes straight to updateViews, and the removal call does nothing by itself.
 */
#pragma once

#include <cstdint>
#include <string>

#include "engine/base/Ref.h"
#include "logic/model/fortress/MorwickWorldModel.h"
#include "screens/map/MapState.h"

class AdvancedWindow;
class MorwickViewInfo;
class MorwickViewRooms;

/// Keeps the window of one fortress open over the map: its rooms and its information. It follows the event model
/// also while another state is current, and leaves when its fortress is gone.
class MapStateMorwick : public MapState, public MorwickListenerInterface {
public:
    // currentTab_ is a plain int that starts at kNoTab, so neither real tab, 1 or 2, counts as
    // open before one is chosen.
    enum Tab { kNoTab = -1, kRooms = 1, kInfo = 2 };

    explicit MapStateMorwick(MapView* mapView);
    ~MapStateMorwick() override;

    std::string toString() const override { return "MapStateMorwick"; }
    void onAddMorwick(MorwickModel* model) override { onUpdateMorwick(model); }
    void onUpdateMorwick(MorwickModel* model) override;
    void onRemoveMorwick(MorwickModel*) override {}
    void onPhaseChange() override { updateViews(); }
    void onUpdateMorwicksMy() override;

    // Stores the id and no more: nothing is looked up or redrawn here. Until the first call
    // getMorwickId() gives -1.
    void init(int64_t morwickId) { morwickId_ = morwickId; }
    int64_t getMorwickId() const { return morwickId_; }
    void setWaitArmyToRoom(int64_t roomId) { waitArmyRoom_ = roomId; }
    int getCurrentTab() const { return currentTab_; }
    MorwickViewRooms* getRoomsPanel() const { return roomsPanel_; }
    MorwickViewInfo* getInfoPanel() const { return infoPanel_; }
    AdvancedWindow* getWindow() const { return window_; }

    void onIn() override;
    void onLeave() override;
    void onTabButtonPress(engine::Object* sender);
    void openArmy();
    void onOpenArmyCenter();
    void updateViews();
    void onOpenShop();
    void alertHandler(int, engine::Object*) {}

private:
    engine::Ref<MorwickViewRooms> roomsPanel_;
    engine::Ref<MorwickViewInfo> infoPanel_;
    engine::Ref<AdvancedWindow> window_;
    int64_t morwickId_ = -1;
    int currentTab_ = kNoTab;
    int64_t waitArmyRoom_ = -1;
};
