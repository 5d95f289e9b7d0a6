#pragma once

#include <vector>

#include "quest.pb.h"

#include "engine/control/TableView.h"
#include "engine/layout/Binder.h"
#include "ui/widget/window/TextureWindow.h"

namespace engine {
class Label;
class Sprite;
}  // namespace engine

struct TutorialNodeFilter;

/// A row of the quest list: the quest's title, green once it is finished, with a mark for new or finished.
class QuestCell : public engine::TableCell, public engine::LayoutOwner {
public:
    static QuestCell* load();

    QuestCell();
    ~QuestCell() override;

    void setQuest(const pb::quest::QuestDescription& quest);
    void setFinished(bool finished);
    /// Opens the quest's window.
    void showDetails();

private:
    void bind(engine::Binder& layout) override;
    void getQuestCell(TutorialNodeFilter filter, engine::Ref<engine::Node>& node);

    engine::Label* titleLabel_ = nullptr;
    engine::Label* titleLabelGreen_ = nullptr;
    engine::Sprite* questNewSprite_ = nullptr;
    engine::Sprite* questCompleteSprite_ = nullptr;
    const pb::quest::QuestDescription* quest_ = nullptr;
};

/// The player's current quests, finished ones first, with their count. It follows the quest model while it is open;
/// a pressed row opens that quest.
class QuestTable : public engine::Layer,
                   public engine::LayoutOwner,
                   public TextureWindowLayer,
                   private engine::TableDataSource,
                   private engine::TableDelegate {
public:
    static QuestTable* load();

    ~QuestTable() override;

    void loadDetails();

private:
    static constexpr engine::Size kRowSize{500, 87};

    void bind(engine::Binder& layout) override;
    void onLayoutLoaded() override;

    size_t numberOfCellsInTableView(engine::TableView*) override { return questIds_.size(); }
    engine::TableCell* tableCellAtIndex(engine::TableView* table, size_t index) override;
    engine::Size cellSizeForTable(engine::TableView*) override { return kRowSize; }
    void tableCellTouched(engine::TableView* table, engine::TableCell* cell) override;

    engine::Layer* layerTable_ = nullptr;
    engine::Label* titleLabel_ = nullptr;
    engine::Label* countLabel_ = nullptr;
    TextureWindow* textureWindow_ = nullptr;
    std::vector<int64_t> questIds_;
    engine::Ref<engine::TableView> tableView_;
    engine::Ref<engine::Label> emptyLabel_;
};
