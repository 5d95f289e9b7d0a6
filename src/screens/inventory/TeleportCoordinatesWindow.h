/*
 * Declares the manager and the view of a window that asks for an x and a y. The manager holds the
 * child managers of the frame, the button and both boxes, and the description string. The view
 * keeps references to the matching widgets of its layout and passes each child manager on when it
 * receives its own manager. What the player types is therefore read from the box managers, and
 * handleButtonPress needs no access to the view.
 */
#pragma once

#include <memory>
#include <string>

#include "engine/input/Layer.h"
#include "engine/layout/Binder.h"
#include "logic/core/ObservableSubject.h"
#include "ui/window/ManageableView.h"

class EditBox;
class EditBoxManager;
class ExternalService;
class LabelButton;
class LabelButtonManager;
class Model;
class WindowBasisLayer;
class WindowBasisManager;

namespace engine {
class Label;
}

// Has no events; it serves as the observer type that the manager's ObservableSubject base asks
// for.
class TeleportCoordinatesWindowManagerObserver {
public:
    virtual ~TeleportCoordinatesWindowManagerObserver() = default;
};

/// Asks for a place on the world map, and goes there with the teleport choice open.
class TeleportCoordinatesWindowManager : public ViewManager,
                                         public ObservableSubject<TeleportCoordinatesWindowManagerObserver>,
                                         public std::enable_shared_from_this<TeleportCoordinatesWindowManager> {
public:
    static constexpr TextId kDescription{10047297};  // "Enter the coordinates"
    static constexpr TextId kGoButton{1066299};      // "Done"

    TeleportCoordinatesWindowManager(std::shared_ptr<Model> model, std::shared_ptr<ExternalService> externalService);

    void refresh() override;
    // The manager must be owned by a shared_ptr by now, since the button's callback is made from
    // shared_from_this.
    void activate() override;
    /// Does nothing unless both texts are digits only; an empty text counts as 0.
    void handleButtonPress();

    const std::shared_ptr<WindowBasisManager>& getBasisManager() const { return basisManager_; }
    // Empty until refresh has run.
    const std::string& getDescriptionString() const { return descriptionString_; }
    const std::shared_ptr<LabelButtonManager>& getButtonManager() const { return buttonManager_; }
    const std::shared_ptr<EditBoxManager>& getXEditBoxManager() const { return xEditBoxManager_; }
    const std::shared_ptr<EditBoxManager>& getYEditBoxManager() const { return yEditBoxManager_; }

private:
    std::shared_ptr<Model> model_;
    std::shared_ptr<ExternalService> externalService_;
    std::shared_ptr<WindowBasisManager> basisManager_;
    std::shared_ptr<LabelButtonManager> buttonManager_;
    std::string descriptionString_;
    std::shared_ptr<EditBoxManager> xEditBoxManager_;
    std::shared_ptr<EditBoxManager> yEditBoxManager_;
};

// Does not observe the manager: the description is taken over once, when the manager is assigned.
class TeleportCoordinatesWindow : public engine::Layer,
                                  public engine::LayoutOwner,
                                  public ManageableView<TeleportCoordinatesWindowManager> {
private:
    void bind(engine::Binder& layout) override;
    void processManagerAssignment() override;

    engine::Ref<WindowBasisLayer> basisLayer_;
    engine::Ref<engine::Label> descriptionLabel_;
    engine::Ref<EditBox> xEditBox_;
    engine::Ref<EditBox> yEditBox_;
    engine::Ref<LabelButton> button_;
};
