#pragma once

#include "static.pb.h"

#include "engine/base/Invocation.h"
#include "logic/model/window/WindowManagerOld.h"
#include "screens/city/CityState.h"

class GridObjectTile;

namespace engine {
class Menu;
class MenuItem;
}  // namespace engine

/// What placing and moving have in common: a building view that one finger drags from tile to tile, a footprint that
/// shows where it fits, and the confirm and cancel buttons on it.
class CityPlacementState : public CityState, public BackButtonInterface {
public:
    explicit CityPlacementState(CityView* cityView);
    ~CityPlacementState() override;

    /// Runs the fit test at the captured tile, and shows its result on the footprint and the confirm button.
    virtual bool checkAccept() = 0;

    /// Where the finger took hold of the view, in the view's space.
    engine::Point getCapturedPoint() const { return capturedPoint_; }
    void setCapturedPoint(engine::Point point) { capturedPoint_ = point; }
    engine::Touch* getCapturedTouch() const { return capturedTouch_; }
    /// Null while the state is not current.
    CityBuildingView* getBuildingView() const;
    engine::MenuItem* getConfirmButton() const;

    void touchesBegan(const engine::TouchList& touches) override;
    void touchesCancelled(const engine::TouchList& touches) override { touchesEnded(touches); }

protected:
    /// The tile under a point of the zoomed layer.
    static GridObjectTile* tileAt(engine::Point point);

    void styleFootprint();
    /// Colours the footprint by the ground under the captured tile, and tells whether all of it is free.
    bool testFit();

    void addButtons(engine::EventHandler confirm, engine::EventHandler cancel, bool showCancel);
    /// Stands the buttons above all that the building shows, rather than on its lower half.
    void raiseButtonsAbovePicture();
    /// Whether a click of the zoomed layer fell on the confirm or the cancel button, even a disabled one: such a
    /// click neither cancels nor chooses another building.
    bool isOnButtons(engine::Point point) const;
    void removeButtons();

    void followCapturedTouch();
    /// Also gives the touches back to the camera.
    void releaseCapturedTouch();

    engine::Ref<CityBuildingView> view_;
    go::BuildingType type_;
    /// Where the view stands now, which is the position that a command sends.
    engine::Ref<GridObjectTile> capturedTile_;

private:
    engine::Ref<engine::Menu> menu_;
    engine::Ref<engine::MenuItem> confirmButton_;
    engine::Ref<engine::Touch> capturedTouch_;
    engine::Point capturedPoint_;
};
