#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>

#include "static.pb.h"

#include "engine/base/Signal.h"
#include "screens/city/building/CityBuildingBubble.h"
#include "screens/city/grid/MapObjectView.h"

class Building;
class CityView;
class ProgressBarView;
struct TutorialNodeFilter;

/// One building on the city grid, with its bubble, upgrade mark, progress bars and scaffold.
/// It takes no touches itself: the city's states ask `isTouchInside`.
class CityBuildingView : public MapObjectView {
public:
    /// The view of a building of the current city. It attaches itself to the model.
    static CityBuildingView* create(Building* model, CityView* cityView);
    /// A picture without a model, a base point or a position, for placing a new building.
    static CityBuildingView* create(int64_t typeId, CityView* cityView, int level);
    /// A building of another player. A preview never shows a bubble.
    static CityBuildingView* create(const go::Building& record, bool preview);

    /// Fills any layer with the picture of a type and level.
    static void initAnimationLayer(AnimationLayer* layer, int64_t typeId, int level);

    CityBuildingView();
    ~CityBuildingView() override;

    engine::Signal<> collectSignal;
    engine::Signal<> userInteractSignal;
    engine::Signal<> upgradeFinishedSignal;

    using MapObjectView::init;
    /// Replaces the footprint and the picture; the bubble stays.
    bool init(int64_t typeId, int level);
    void initAnimationLayer(int64_t typeId, int level) { initAnimationLayer(picture_, typeId, level); }
    void setAnimation(bool on) override;
    /// Refreshes the bubble and the upgrade mark.
    void updateView();

    /// Null for a view made from a type and level.
    Building* getModel() const { return model_.get(); }
    CityBuildingBubble* getBubble() const { return bubble_; }
    /// The width and height of the picture, before its scale.
    engine::Point buildingTopInPixels() const;
    bool containsBuildingState(pb::process::BuildingState state) const;
    /// A visible bubble counts as part of the building.
    bool isTouchInside(const engine::Touch& touch) const override;
    bool isTouchOnBubble(const engine::Touch& touch) const;
    /// Whether the touch is on what the player sees of the building: its bubble, or a drawn part of its picture.
    bool isTouchOnPicture(const engine::Touch& touch) const;
    /// The visible bubble's bounds in the world; empty without one.
    engine::Rect bubbleWorldBox() const;
    void emitUserInteract() { userInteractSignal.emit(); }

    void setCollectIcon(cm::Resource resource, CityBuildingBubble::BubbleType type);
    /// While held, a bubble that offers what the building gathered, or comes to, stays hidden, and shows on release.
    void setBubbleHeld(bool held);
    /// Whether the bubble offers what the building gathered, or would but for a hold.
    bool offersCollect() const;
    bool isCanCollect() const { return bubble_ && bubble_->isCanCollect(); }
    void onCollect(engine::Object* sender = nullptr);
    /// Floats the amount over the building and returns the city to its look state.
    void onCollected(int64_t amount, cm::Resource resource);

    // Processes (CityBuildingViewProcesses.cpp).

    void updateProcessView(const pb::process::Process& process, int64_t nowMs);
    void removeProcessView(const pb::process::Process& process);
    void setProcessID(const std::string& fakeId, const std::string& realId);
    /// Floats the news of a change; `oldProcess` is null for a new process.
    void processChangeInform(const pb::process::Process* oldProcess, const go::UpdateProcess& update);
    /// Null when the process has no bar.
    ProgressBarView* getProcessBar(const std::string& processId) const;
    /// Stacks the visible bars.
    void correctMultiProcessView();
    /// Whether the touch is on the "Done" bar of a craft that waits to be collected.
    bool isTouchOnFinishedCraft(const engine::Touch& touch) const;
    bool hasScaffold() const { return scaffoldShown_; }
    void setScaffold(bool shown);
    void showEffectDust();
    void endEffectDust() { dustShown_ = false; }

    /// Also ends the hold that the model has on the view.
    void cleanUp() override;

protected:
    bool isBackdrop() const override;

private:
    void keepFloatBesideArrow();
    void init(Building* model);
    void initFootprint(bool drawFill);
    void initPicture();
    void initBubble();
    CityBuildingBubble* createBubble();
    void updateBubbleIcon();
    void updateUpgradeMark();
    void passBuildingViewToTutorial(TutorialNodeFilter filter, engine::Ref<CityBuildingView>& view);
    void addProcessBar(const pb::process::Process& process, int64_t nowMs);
    void refreshProcessBar(ProgressBarView& bar, const pb::process::Process& process, int64_t nowMs);

    engine::Ref<Building> model_;
    CityView* cityView_ = nullptr;
    std::map<std::string, ProgressBarView*> processBars_;
    CityBuildingBubble* bubble_ = nullptr;
    engine::Node* bubbleHolder_ = nullptr;
    engine::Sprite* upgradeMark_ = nullptr;
    bool dustShown_ = false;
    /// The toast that tells this building's last word while a window stood over the city: the next word replaces it.
    std::optional<int> toldWord_;
    bool scaffoldShown_ = false;
    bool preview_ = false;
    bool bubbleHeld_ = false;
    /// What the bubble was last told to show.
    std::optional<std::pair<cm::Resource, CityBuildingBubble::BubbleType>> collectIcon_;
};
