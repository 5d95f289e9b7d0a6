#pragma once

#include <string>
#include <vector>

#include "engine/control/TableView.h"
#include "ui/widget/window/TextureWindow.h"

/// Says what the items of a `SelectionTableWindow` look like and how they are ordered.
class SelectionTableDelegate {
public:
    virtual ~SelectionTableDelegate() = default;

    virtual engine::Size cellSizeForTable() const = 0;
    virtual int64_t getIdFromCell(const engine::TableCell* cell) const = 0;
    virtual engine::TableCell* tableCellAtIndex(engine::TableView* table, int64_t id) const = 0;
    /// Whether `a` goes before `b`.
    virtual bool compareItems(int64_t /*a*/, int64_t /*b*/) { return false; }
};

/// A small window in which the player picks one item from a row. Fill it before adding it to the scene.
class SelectionTableWindow : public engine::Layer,
                             public engine::LayoutOwner,
                             public TextureWindowLayer,
                             private engine::TableDataSource,
                             private engine::TableDelegate {
public:
    /// The delegate is not owned.
    static SelectionTableWindow* load(SelectionTableDelegate* delegate);

    void pushItemId(int64_t id) { ids_.push_back(id); }
    void sortItems();
    void setLabelText(const std::string& text);

    void onEnter() override;

    engine::Signal<int64_t> itemSelected;

private:
    void bind(engine::Binder& layout) override;
    void onLayoutLoaded() override;

    size_t numberOfCellsInTableView(engine::TableView*) override { return ids_.size(); }
    engine::Size cellSizeForTable(engine::TableView*) override;
    engine::TableCell* tableCellAtIndex(engine::TableView* table, size_t index) override;
    void tableCellTouched(engine::TableView*, engine::TableCell* cell) override;

    engine::Ref<TextureWindow> textureWindow_;
    engine::Ref<engine::Layer> selectionTableLayer_;
    engine::Ref<engine::Label> selectionLabel_;
    std::vector<int64_t> ids_;
    SelectionTableDelegate* delegate_ = nullptr;
};
