#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "common.pb.h"

#include "engine/control/TableView.h"
#include "engine/input/Layer.h"
#include "engine/layout/Binder.h"
#include "logic/core/TextId.h"
#include "logic/model/LeftTimeListener.h"
#include "ui/widget/window/TextureWindow.h"

namespace engine {
class Button;
class Label;
}  // namespace engine
class ContextActionItem;
class GridGroupLayer;
class MultiColumnTableView;

/// The card of one personal offer: title, picture, diamonds, up to eight bonuses, price and time left on its front,
/// every bonus on its back, and buy buttons on both.
class ContextActionView : public engine::Layer,
                          public engine::LayoutOwner,
                          public TextureWindowLayer,
                          public engine::TableDataSource,
                          public LeftTimeListener {
public:
    static ContextActionView* load();

    ~ContextActionView() override;

    void setAction(const ContextActionItem& item);
    void setBonuses(const ContextActionItem& item);
    /// Gives the note of what the stores cannot hold the well's room under the rows of bonuses.
    void fitLossSlot();
    void showDiscountFlag(bool shown);
    void showDetailLayer(bool on);
    /// Takes both buy buttons away from the offer of that id; another id changes nothing.
    void disableBuyButton(int64_t id);
    void cancelDarkenBackground();
    /// Its frame shows its title and close button over the cards around it, as the front card's.
    void raiseFrame();
    void setTouchEnabled(bool enabled) override;

    int64_t getOfferId() const { return offerId_; }
    const std::vector<cm::ValuedResource>& getBonusList() const { return bonuses_; }
    engine::Button* getBuyButton() const { return buyButton_; }
    engine::Button* getDetailBuyButton() const { return detailBuyButton_; }

    void onMoreButtonPress() { showDetailLayer(true); }
    void onBackButtonPress() { showDetailLayer(false); }
    void onBuyButtonPress();

    size_t numberOfCellsInTableView(engine::TableView*) override { return bonuses_.size(); }
    engine::TableCell* tableCellAtIndex(engine::TableView* table, size_t index) override;
    engine::Size cellSizeForTable(engine::TableView*) override;

    using Layer::update;

private:
    static constexpr int kColumns = 5;
    static constexpr size_t kGridBonuses = 8;

    void bind(engine::Binder& layout) override;
    void onLayoutLoaded() override;
    void update() override;
    static void initButton(engine::Button* button, TextId title);

    engine::Ref<TextureWindow> textureWindow_;
    engine::Ref<engine::Layer> previewLayer_;
    engine::Ref<engine::Layer> imageLayer_;
    engine::Ref<engine::Label> leftLabel_;
    engine::Ref<engine::Label> timeLabel_;
    engine::Ref<engine::Layer> diamondLayer_;
    engine::Ref<engine::Label> diamondLabel_;
    engine::Ref<GridGroupLayer> gridGroupLayer_;
    engine::Ref<engine::Label> priceLabel_;
    engine::Ref<engine::Button> buyButton_;
    engine::Ref<engine::Layer> moreLayer_;
    engine::Ref<engine::Label> moreLabel_;
    engine::Ref<engine::Label> countLabel_;
    engine::Ref<engine::Label> bonusLabel_;
    engine::Ref<engine::Button> moreButton_;
    engine::Ref<engine::Layer> flagLayer_;
    engine::Ref<engine::Label> flagLabel_;
    engine::Ref<engine::Layer> detailLayer_;
    engine::Ref<engine::Layer> detailDiamondLayer_;
    engine::Ref<engine::Label> detailDiamondLabel_;
    engine::Ref<engine::Layer> detailTableLayer_;
    engine::Ref<engine::Label> detailPriceLabel_;
    engine::Ref<engine::Button> detailBuyButton_;
    engine::Ref<engine::Button> detailBackButton_;
    engine::Ref<engine::Layer> lootLayer_;
    engine::Ref<engine::Layer> lootDiamond_;
    /// What of the offer's gold, ore and wood the stores have no room for, on the front and on the back.
    engine::Ref<engine::Layer> lossLayer_;
    /// The note's height that the layout gives it, its least.
    std::optional<float> lossSlotHeight_;
    static constexpr float kLossSlotGap = 2;
    engine::Ref<engine::Layer> detailLossLayer_;
    engine::Ref<engine::Label> lootDiamondLabel_;
    engine::Ref<MultiColumnTableView> detailTable_;

    int64_t offerId_ = 0;
    std::vector<cm::ValuedResource> bonuses_;
};
