#pragma once

#include <cstdint>
#include <vector>

#include "engine/base/Signal.h"
#include "engine/control/TableView.h"
#include "engine/input/Layer.h"
#include "engine/layout/Binder.h"
#include "logic/model/LeftTimeListener.h"
#include "ui/widget/window/TextureWindow.h"

namespace engine {
class Button;
class Label;
}  // namespace engine
class MultiColumnTableView;
class ShopItemDisplay;

/// The window of the sale: up to three discounted packs, chosen at random, to buy on the spot, the time left, how
/// many more there are, and the ways to the bank and to the personal offers. Its owner answers `openSignal`.
class SpecialOfferWindow : public engine::Layer,
                           public engine::LayoutOwner,
                           public TextureWindowLayer,
                           public engine::TableDataSource,
                           public LeftTimeListener {
public:
    enum SpecialOfferOpen : int32_t { kOpenShop = 0, kOpenPersonalOffers = 1 };

    static SpecialOfferWindow* load();
    /// Whether the sale runs now, both ends included.
    static bool isSaleRunning();
    /// The sale's end in server time.
    static int64_t saleEndMs();

    engine::Signal<int> openSignal;

    /// The packs shown, by their keys among the bank items, in their order.
    const std::vector<int64_t>& getOfferList() const { return offers_; }

    void prepareOffer();
    void buyItemShop(ShopItemDisplay& display);
    void onShopButtonPress() { openSignal.emit(kOpenShop); }
    void onActionButtonPress() { openSignal.emit(kOpenPersonalOffers); }

    size_t numberOfCellsInTableView(engine::TableView*) override { return offers_.size(); }
    engine::TableCell* tableCellAtIndex(engine::TableView* table, size_t index) override;
    engine::Size cellSizeForTable(engine::TableView*) override { return {220, 263}; }

    using Layer::update;

private:
    static constexpr int kShownPacks = 3;

    void bind(engine::Binder& layout) override;
    void onLayoutLoaded() override;
    void update() override;
    void finish() override { closeSignal(); }

    engine::Ref<TextureWindow> textureWindow_;
    engine::Ref<engine::Layer> imageLayer_;
    engine::Ref<engine::Label> leftLabel_;
    engine::Ref<engine::Label> timeLabel_;
    engine::Ref<engine::Label> textLabel_;
    engine::Ref<engine::Layer> tableLayer_;
    engine::Ref<engine::Label> leftSpecialLabel_;
    engine::Ref<engine::Label> leftSpecialCountLabel_;
    engine::Ref<engine::Button> shopButton_;
    engine::Ref<engine::Button> actionButton_;
    engine::Ref<MultiColumnTableView> table_;
    std::vector<int64_t> offers_;
    /// The window came before the bank's lots: it chooses its packs again once they are in.
    bool awaitsBankLots_ = false;
};
