#pragma once

#include <memory>
#include <string>

#include "process.pb.h"

#include "engine/base/Ref.h"
#include "logic/core/TextId.h"
#include "logic/model/tutorial/TutorialEvent.h"
#include "logic/model/tutorial/TutorialNodeFilter.h"
#include "screens/tutorial/Tutorial.h"
#include "screens/tutorial/TutorialView.h"

class CityBuildingView;
class CityView;
class TutorialPaperLayer;
class TutorialWindow;

// The leaves of a tutorial's tree. Each does one thing on the screen, or waits for one thing to happen, and then
// completes. Clearing the tree does not stop a step that still waits.

/// Shows a hint in place of the overlay's present one; text id -1 only hides that.
class ShowHintTextTutorial : public Tutorial {
public:
    ShowHintTextTutorial(int64_t textId, TutorialHintLocation location) : textId_(textId), location_(location) {}
    void run() override;

private:
    int64_t textId_;
    TutorialHintLocation location_;
};

/// Shows a hint with a button, and completes when the player presses it.
class ShowHintTextWithButtonTutorial : public Tutorial {
public:
    ShowHintTextWithButtonTutorial(int64_t textId, TutorialHintLocation location)
        : textId_(textId), location_(location) {}
    ~ShowHintTextWithButtonTutorial() override;
    void run() override;

private:
    void processPressButton();
    void complete();

    int64_t textId_;
    TutorialHintLocation location_;
    engine::Weak<TutorialPaperLayer> hint_;
};

class HideHintTextTutorial : public Tutorial {
public:
    void run() override;
};

/// Points the overlay's arrow at the node that a view names for the filter, and lets touches reach it.
class HighlightGuiNodeTutorial : public Tutorial {
public:
    HighlightGuiNodeTutorial(TutorialNodeFilter filter, TutorialArrowLocation location)
        : filter_(filter), location_(location) {}
    void run() override;

private:
    TutorialNodeFilter filter_;
    TutorialArrowLocation location_;
};

class UnhighlightGuiTutorial : public Tutorial {
public:
    void run() override;
};

/// The same for a building of the city, with the arrow above it.
class HighlightBuildingTutorial : public Tutorial {
public:
    explicit HighlightBuildingTutorial(TutorialNodeFilter filter,
                                       TutorialView::BuildingTap tap = TutorialView::BuildingTap::Menu)
        : filter_(filter), tap_(tap) {}
    void run() override;

private:
    TutorialNodeFilter filter_;
    TutorialView::BuildingTap tap_;
};

/// Turns the city's camera to a building.
class MoveToBuildingTutorial : public Tutorial {
public:
    explicit MoveToBuildingTutorial(TutorialNodeFilter filter) : filter_(filter) {}
    void run() override;

    static engine::Point calculateMoveFinishPoint(const CityBuildingView& building);

private:
    TutorialNodeFilter filter_;
};

/// Opens the tutorial window over the city, and completes when its button is pressed.
class ShowWindowTutorial : public Tutorial {
public:
    ShowWindowTutorial(CityView* city, int64_t buttonTextId, int64_t descriptionId, std::string picture,
                       int64_t dropId);
    ~ShowWindowTutorial() override;
    void run() override;

private:
    void complete();

    engine::Weak<CityView> city_;
    int64_t buttonTextId_;
    int64_t descriptionId_;
    std::string picture_;
    int64_t dropId_;
    engine::Weak<TutorialWindow> window_;
};

/// Returns the city to its look state, which closes the window that the present state opened.
class ClearAllWindowsTutorial : public Tutorial {
public:
    void run() override;
};

/// Waits for an event equal to the expected one.
class ExpectEventTutorial : public Tutorial {
public:
    explicit ExpectEventTutorial(std::shared_ptr<TutorialEvent> event) : event_(std::move(event)) {}
    explicit ExpectEventTutorial(TutorialEventType type) : event_(TutorialEvent::create(type)) {}
    ~ExpectEventTutorial() override { disconnectExpectedSignal(); }
    void run() override { connectExpectedSignal(); }

private:
    void connectExpectedSignal();
    void disconnectExpectedSignal();
    void checkEvent(std::shared_ptr<TutorialEvent> event);
    void complete();

    std::shared_ptr<TutorialEvent> event_;
};

/// Waits until the server has answered every request sent so far, as those of a speed-up window that has just closed:
/// what follows then meets the state that they bring, not the one that they change a few frames later.
class ExpectAnsweredTutorial : public Tutorial {
public:
    ~ExpectAnsweredTutorial() override { disconnectExpectedSignal(); }
    void run() override;

private:
    void disconnectExpectedSignal();
    void checkEvent(std::shared_ptr<TutorialEvent> event);
};

/// Waits for the server's message that a process of a building has ended, and is met as well when no such process
/// runs there any more, whenever it ended: by itself, by a speed-up or an item, before this step began or under
/// another message. A process that has ended sends nothing again.
class ExpectProcessEndTutorial : public Tutorial {
public:
    ExpectProcessEndTutorial(proto::MessageIds messageId, int64_t buildingTypeId,
                             pb::process::BuildingState buildingState);
    ~ExpectProcessEndTutorial() override { disconnectExpectedSignal(); }
    void run() override;

    /// Whether a building of that type in the current city has a process in that state.
    static bool processRuns(int64_t buildingTypeId, pb::process::BuildingState buildingState);

private:
    void connectExpectedSignal();
    void disconnectExpectedSignal();
    void checkEvent(std::shared_ptr<TutorialEvent> event);
    void complete();

    std::shared_ptr<TutorialEvent> ended_;
    int64_t buildingTypeId_;
    pb::process::BuildingState buildingState_;
};

/// Completes whenever the server reports a created unit, until the speed-up window is opened. Given the type of a
/// research building, it also completes on a research message after which no research runs there, so that a
/// research that ends before its speed-up never leaves the player waiting on a button that is gone.
class ExpectUnitCreateByTimeTutorial : public Tutorial {
public:
    ExpectUnitCreateByTimeTutorial();
    explicit ExpectUnitCreateByTimeTutorial(int64_t researchBuildingTypeId);
    ~ExpectUnitCreateByTimeTutorial() override { disconnectExpectedSignal(); }
    void run() override { connectExpectedSignal(); }

private:
    void connectExpectedSignal();
    void disconnectExpectedSignal();
    void checkEvent(std::shared_ptr<TutorialEvent> event);

    std::shared_ptr<TutorialEvent> unitCreated_;
    std::shared_ptr<TutorialEvent> speedupShown_;
    std::shared_ptr<TutorialEvent> researchChanged_;
    int64_t researchBuildingTypeId_ = 0;
};

/// Turns an open shop to the section that holds a building type.
class CallNavigateToBuildingShopItemTutorial : public Tutorial {
public:
    explicit CallNavigateToBuildingShopItemTutorial(int64_t buildingTypeId) : buildingTypeId_(buildingTypeId) {}
    void run() override;

private:
    int64_t buildingTypeId_;
};
