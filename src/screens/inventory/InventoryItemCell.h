#pragma once

#include <memory>
#include <string>

#include "engine/base/Ref.h"
#include "engine/control/TableView.h"
#include "engine/layout/Binder.h"
#include "logic/core/ObservableSubject.h"
#include "logic/model/inventory/Inventory.h"
#include "ui/window/ManageableView.h"

class ExternalService;
class Model;
class TimePanel;
class TimePanelManager;

namespace engine {
class Label;
class Sprite;
}  // namespace engine

class InventoryItemCellManagerObserver {
public:
    virtual ~InventoryItemCellManagerObserver() = default;
};

/// What the cell of one item shows: its picture and quality frame, its part marks, its count or the time it has left.
class InventoryItemCellManager : public ViewManager,
                                 public ObservableSubject<InventoryItemCellManagerObserver>,
                                 public std::enable_shared_from_this<InventoryItemCellManager>,
                                 public InventoryUpdateProtocol {
public:
    static constexpr TextId kRunOutText{40320347};  // "Expired"

    InventoryItemCellManager(std::shared_ptr<Model> model, std::shared_ptr<ExternalService> externalService,
                             InventoryModel* item);
    InventoryItemCellManager(std::shared_ptr<Model> model, std::shared_ptr<ExternalService> externalService)
        : InventoryItemCellManager(std::move(model), std::move(externalService), nullptr) {}
    ~InventoryItemCellManager() override;

    /// A held item of that id, or else a stand-in of the item type of that number. The caller refreshes.
    void setInventoryItemId(int64_t id);
    /// Always a stand-in of that item type, whatever the player holds, `count` of it.
    void setVirtualItemType(int64_t itemTypeId, int count = 1);
    InventoryModel* getItem() const { return item_; }

    void refresh() override;
    void activate() override;
    void onChangeItem(InventoryModel* changed) override;

    /// Opens the item's info window.
    void handleSelect();

    const std::string& getItemSpriteName() const { return itemSpriteName_; }
    bool isTickSpriteVisible() const { return tickSpriteVisible_; }
    bool isPuzzleSpriteVisible() const { return puzzleSpriteVisible_; }
    const std::string& getMainLabelString() const { return mainLabelString_; }
    bool isCountLabelVisible() const { return countLabelVisible_; }
    const std::string& getCountLabelString() const { return countLabelString_; }
    const std::shared_ptr<TimePanelManager>& getTimePanelManager() const { return timePanelManager_; }
    bool isTimePanelVisible() const { return timePanelVisible_; }
    bool isTimeLabelVisible() const { return timeLabelVisible_; }
    const std::string& getTimeLabelString() const { return timeLabelString_; }
    const std::string& getFrameSpriteName() const { return frameSpriteName_; }
    bool isNewSpriteVisible() const { return newSpriteVisible_; }

private:
    std::shared_ptr<Model> model_;
    std::shared_ptr<ExternalService> externalService_;
    engine::Ref<InventoryModel> item_;
    std::shared_ptr<TimePanelManager> timePanelManager_;
    bool listening_ = false;

    std::string itemSpriteName_;
    bool tickSpriteVisible_ = false;
    bool puzzleSpriteVisible_ = false;
    std::string mainLabelString_;
    bool countLabelVisible_ = false;
    std::string countLabelString_;
    bool timePanelVisible_ = false;
    bool timeLabelVisible_ = false;
    std::string timeLabelString_;
    std::string frameSpriteName_;
    bool newSpriteVisible_ = false;
};

/// One item of the bag, drawn when it is bound.
class InventoryItemCell : public engine::TableCell,
                          public engine::LayoutOwner,
                          public ManageableView<InventoryItemCellManager> {
public:
    static constexpr char kLayout[] = "InventoryItemCell";

    /// Draws the manager's state again, for a stand-in whose count changed.
    void redraw() {
        if (getManager()) {
            processManagerAssignment();
        }
    }

private:
    void bind(engine::Binder& layout) override;
    void processManagerAssignment() override;

    engine::Ref<engine::Node> itemSpriteLayer_;
    engine::Ref<engine::Sprite> itemSprite_;
    engine::Ref<engine::Sprite> tickSprite_;
    engine::Ref<engine::Sprite> puzzleSprite_;
    engine::Ref<engine::Label> mainLabel_;
    engine::Ref<engine::Label> countLabel_;
    engine::Ref<engine::Node> timeLayer_;
    engine::Ref<TimePanel> timePanel_;
    engine::Ref<engine::Label> timeLabel_;
    engine::Ref<engine::Sprite> frameSprite_;
    engine::Ref<engine::Sprite> newSprite_;
};
