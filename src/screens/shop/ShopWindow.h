#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/base/Signal.h"
#include "engine/control/TableView.h"
#include "engine/input/Layer.h"
#include "engine/layout/Binder.h"
#include "logic/model/informer/CityChangeInterface.h"

class City;
class MultiColumnTableView;
class ShopDisplayBank;
class ShopItem;
class ShopItemDisplay;
class TextureTabWindow;
struct TutorialNodeFilter;

namespace engine {
class Label;
}

/// The shop: tabs over a grid of cards, on the side of the buildings or on that of the bank. It carries out the bank's
/// purchases itself. No section is open at first. Its cards follow the city's stores, so that what a purchase left
/// them, with its note of what the next one would lose, shows while the window stays open.
class ShopWindow : public engine::Layer,
                   public engine::LayoutOwner,
                   public engine::TableDataSource,
                   public CityChangeInterface {
public:
    enum ShopType { kBuildingShop = 0, kBank = 1 };
    enum ShopSection {
        kEconomy = 0,
        kArmy = 1,
        kResearch = 2,
        kDecorations = 3,
        kDefence = 4,
        kResources = 5,
        kSpecial = 6,
        kShields = 7,
        kGifts = 8,
    };

    static ShopWindow* load();
    static ShopType getShopType(int section) { return section > kDefence ? kBank : kBuildingShop; }

    ShopWindow();
    ~ShopWindow() override;

    void openShopSection(ShopSection section);
    /// Opens the section of a building type, or the first one for an unknown type.
    void navigateToBuilding(int64_t buildingTypeId);
    /// These two also point an arrow at the card.
    void setArrowToBuilding(int64_t buildingTypeId);
    void setArrowToProduct(const std::string& productId);

    /// Also emitted after a shield or a resource pack was bought. The owner removes the window.
    engine::Signal<>& getCloseSignal();
    /// With the type of the building that the player wants to place.
    engine::Signal<int64_t> buySignal;

    size_t numberOfCellsInTableView(engine::TableView*) override { return list_.size(); }
    engine::Size cellSizeForTable(engine::TableView*) override { return {219, 261}; }
    engine::TableCell* tableCellAtIndex(engine::TableView* table, size_t index) override;

private:
    enum AlertTag { kOpenBank = 1, kShieldConfirmed = 2, kExchangeConfirmed = 3 };
    static constexpr int64_t kNoArrow = -1;

    struct Entry {
        int64_t itemId;
        double sortKey;
    };

    void bind(engine::Binder& layout) override;
    void onLayoutLoaded() override;

    void setShopType(ShopType type);
    void openSectionOfGroup(ShopType type, int group);
    void switchTab(unsigned section);
    void addBuildings(int group);
    void addBankItem(int group, bool promo);
    void addShields();
    ShopItemDisplay* createShopItem() const;
    static ShopItem* getItemFromCell(const engine::TableCell& cell);

    void buyItemShop(ShopItemDisplay& display);
    void buyBankItem(ShopDisplayBank& display);
    void offerShield(ShopItemDisplay& display);
    void buyShield(int64_t shieldTypeId);
    void alertHandler(int tag);
    bool enoughDiamonds() const;
    void showAlertNotEnoughtDiam();

    void passNodeToTutorial(TutorialNodeFilter filter, engine::Ref<engine::Node>& node);

    void onResAmountChange(cm::Resource, int64_t) override { refreshCards(); }
    void onMaxResAmountChange(cm::Resource, int64_t) override { refreshCards(); }
    /// Shows each card's goods again against the stores as they are now. Not while an alert waits: its answer reads
    /// what the card showed when it was asked.
    void refreshCards();

    engine::Ref<TextureTabWindow> textureTabWindow_;
    engine::Ref<engine::Layer> tableLayer_;
    engine::Ref<engine::Label> emptyLabel_;
    engine::Ref<MultiColumnTableView> table_;

    ShopType shopType_ = kBuildingShop;
    std::vector<Entry> list_;
    /// The card that last showed each item. It may show another one by now.
    std::map<int64_t, engine::Ref<ShopItem>> cards_;
    int64_t arrowItemId_ = kNoArrow;
    /// The purchase that waits for the answer to an alert.
    engine::Ref<ShopItemDisplay> selectedDisplay_;
    /// The stores changed while an alert waited.
    bool cardsStale_ = false;
    /// The one that was listened to; a login replaces the client's.
    engine::Weak<City> city_;
};
