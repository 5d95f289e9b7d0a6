#pragma once

#include "engine/input/Layer.h"
#include "engine/layout/Binder.h"
#include "logic/model/tutorial/TutorialNodeFilter.h"
#include "screens/barracks/BarracksWindowManager.h"
#include "ui/window/ManageableView.h"

class BarracksCell;
class WindowBasisLayer;

namespace engine {
class TableView;
}

/// The barracks: a table of the unit types that it trains. It shows the rows that its model had when it was bound.
class BarracksWindow : public engine::Layer, public engine::LayoutOwner, public ManageableView<BarracksWindowManager> {
public:
    ~BarracksWindow() override;

private:
    void bind(engine::Binder& layout) override;
    void onLayoutLoaded() override;
    void processManagerAssignment() override;
    void processManagerDeassignment() override;
    void passNodeToSignal(TutorialNodeFilter filter, engine::Ref<engine::Node>& node);
    /// The row of the unit type, scrolled wholly into view.
    BarracksCell* bringIntoView(int64_t unitTypeId);

    engine::Ref<WindowBasisLayer> basisLayer_;
    engine::Ref<engine::Layer> tableLayer_;
    engine::Ref<engine::TableView> table_;
};
