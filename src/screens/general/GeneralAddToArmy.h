#pragma once

#include <cstdint>

#include "engine/base/Signal.h"
#include "engine/input/Layer.h"
#include "engine/layout/Binder.h"
#include "ui/widget/window/SelectionTableWindow.h"

class GeneralPortrait;

namespace engine {
class Button;
}

/// The panel of an army window that shows the army's general and lets the player choose another, or none, from the
/// generals that may lead it. The window reads the choice with `getGeneralId`.
class GeneralAddToArmy : public engine::Layer, public engine::LayoutOwner, public SelectionTableDelegate {
public:
    static GeneralAddToArmy* load();

    ~GeneralAddToArmy() override;

    bool init() override { return true; }

    /// 0 for none.
    int64_t getGeneralId() const;
    /// Chooses the general as a press would; the defence army's own general then stays on offer. 0 or less changes
    /// nothing.
    void setGeneralId(int64_t generalId);
    void selectGeneral(int64_t generalId);
    void closeSelectWindow();
    SelectionTableWindow* getSelectWindow() const { return selectWindow_; }
    bool getCurrentGeneralDefends() const { return currentGeneralDefends_; }
    /// Whether the chooser's list holds any general, so that a window may ask to take one along.
    bool offersAnyGeneral() const;

    engine::Size cellSizeForTable() const override;
    int64_t getIdFromCell(const engine::TableCell* cell) const override;
    engine::TableCell* tableCellAtIndex(engine::TableView* table, int64_t itemId) const override;

    /// After every choice.
    engine::Signal<> generalSelectedSignal;

private:
    void bind(engine::Binder& layout) override;
    void onLayoutLoaded() override;
    void onSelectButtonPress();
    bool isOffered(int64_t generalId) const;

    engine::Ref<GeneralPortrait> selectGeneral_;
    engine::Ref<engine::Button> selectButton_;
    bool currentGeneralDefends_ = false;
    engine::Ref<SelectionTableWindow> selectWindow_;
};
