#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/control/TableView.h"
#include "engine/input/Layer.h"
#include "engine/layout/Binder.h"
#include "logic/model/fortress/MorwickWorldModel.h"
#include "logic/model/window/WindowManagerOld.h"

namespace engine {
class Button;
class Label;
}  // namespace engine
class MorwickClanViewCell;
class MorwickClanViewTargetCell;
class MorwickClanViewTopCell;
class TimeLayer;

/// The clan's view of the fortress event: the fortress types with the clan's standing in each, the fortresses of one
/// type to choose a target from, and the clan mates' scores in one fortress.
class MorwickClanView : public engine::Layer,
                        public engine::LayoutOwner,
                        public MorwickListenerInterface,
                        public engine::TableDataSource,
                        public engine::TableDelegate,
                        public BackButtonInterface {
public:
    enum cvState { CVS_SELECT_TYPE = 0, CVS_SELECT_TARGET = 1, CVS_SELECT_RESULT = 2 };

    static MorwickClanView* load();

    ~MorwickClanView() override;

    bool init() override { return true; }
    void loadDetails();
    void setState(cvState state);
    cvState getState() const { return state_; }
    /// Told of each page the list turns to.
    void setPageCallback(std::function<void(cvState)> callback) { pageCallback_ = std::move(callback); }
    void clearMorwickTypeList();
    void clearTargetMorwickList();
    void clearResultList();
    static bool sortMorwickTypeCell(const MorwickClanViewCell* a, const MorwickClanViewCell* b);

    const std::vector<engine::Ref<MorwickClanViewCell>>& getTypeCells() const { return typeCells_; }
    TimeLayer* getTimer() const { return timer_; }
    const std::vector<engine::Ref<MorwickClanViewTargetCell>>& getTargetCells() const { return targetCells_; }
    const std::vector<engine::Ref<MorwickClanViewTopCell>>& getResultCells() const { return resultCells_; }
    engine::Button* getButtonRenew() const { return buttonRenew_; }

    void onButtonGo(engine::Object* sender);
    void onButtonAward(engine::Object* sender);
    void onButtonResult(engine::Object* sender);
    void onButtonGoto(engine::Object* sender);
    void onButtonBack();
    void onButtonRenew();
    /// The back key leaves a fortress's results or a type's targets for the types, as the page's Back does, before
    /// the window.
    void keyBackClicked() override;
    void onExit() override;

    void onAddMorwick(MorwickModel* model) override;
    void onUpdateMorwick(MorwickModel* model) override;
    void onRemoveMorwick(MorwickModel* model) override;
    void onPhaseChange() override { loadDetails(); }
    void onUpdateMorwicksTotal() override;
    void onUpdateMorwicksMy() override { loadDetails(); }

    size_t numberOfCellsInTableView(engine::TableView* table) override;
    engine::TableCell* tableCellAtIndex(engine::TableView* table, size_t index) override;
    engine::Size tableCellSizeForIndex(engine::TableView* table, size_t index) override;
    engine::Size cellSizeForTable(engine::TableView* table) override { return tableCellSizeForIndex(table, 0); }
    void tableCellTouched(engine::TableView*, engine::TableCell*) override {}

private:
    void bind(engine::Binder& layout) override;
    void onLayoutLoaded() override;
    engine::TableView* makeTable(engine::Layer* holder, int touchPriority);
    static void openOnMap(int x, int y);
    void listTargets();
    void listResults();
    void listTypes();
    /// Takes the back key while the results or the targets are shown, and leaves it to the window otherwise.
    void updateBackKey();

    cvState state_ = CVS_SELECT_TYPE;
    int64_t selectedTypeId_ = -1;
    int64_t selectedMorwickId_ = -1;
    bool listening_ = false;
    engine::Ref<engine::TableView> typesTable_;
    engine::Ref<engine::TableView> targetsTable_;
    engine::Ref<engine::TableView> resultsTable_;
    std::vector<engine::Ref<MorwickClanViewCell>> typeCells_;
    std::vector<engine::Ref<MorwickClanViewTargetCell>> targetCells_;
    std::vector<engine::Ref<MorwickClanViewTopCell>> resultCells_;

    engine::Layer* layerActive_ = nullptr;
    engine::Layer* layerActiveTargets_ = nullptr;
    engine::Layer* layerActiveResult_ = nullptr;
    engine::Layer* targetsTopBar_ = nullptr;
    engine::Label* columnLabels_[3] = {};
    engine::Button* buttonBack_ = nullptr;
    std::function<void(cvState)> pageCallback_;
    engine::Button* buttonRenew_ = nullptr;
    TimeLayer* timer_ = nullptr;
    engine::Layer* layerTimer_ = nullptr;
};
