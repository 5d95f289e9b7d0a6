/*
 * Declares a shop card as a table cell with two faces whose parts come from a layout: bind
 * receives the named nodes, and onLayoutLoaded follows once they are there. Each setter passes in
 * one aspect of an item, so a model can fill the card piece by piece. The inline getters read
 * plain fields that start out as disabled, front side and no delegate. Prices are also kept by
 * index in a map that others may read through getResElements.
 */
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "common.pb.h"

#include "engine/control/TableView.h"
#include "engine/layout/Binder.h"

namespace engine {
// These types are only named here, which is enough for Ref members as long as code that creates or
// releases them sees the full definitions.
class Button;
class Label;
class Layer;
class NineSlice;
class Sprite;
}  // namespace engine
class AnimationLayer;
class BaseShopItemModel;
class GridObjectView;

/// What a screen that lays out cards may hear from them.
class ShopItemViewDelegate {
public:
    // The virtual destructor is the whole interface: an implementer has nothing to override and
    // can be deleted through this type.
    virtual ~ShopItemViewDelegate() = default;
};

/// A card of the newer shop, with the picture, title, price and marks of a shop item on its front and the description
/// on its back. It keeps nothing of the item: the model linked to it fills it, and a touch hands the purchase to it.
class ShopItemView : public engine::TableCell, public engine::LayoutOwner {
public:
    // The values are written out with a fixed 32-bit type, so reordering the names does not change
    // them. ShopTabView uses the same enum to say which lots it stands for.
    enum ShopLotType : int32_t { kBuildingLot = 0, kResourceLot = 1, kAppstoreLot = 2 };

    // One listed price. An entry made by the map's operator[] for a new index has no sprite, no
    // label, amount 0 and counts as affordable, so both pointers need a check before use.
    struct resElement {
        engine::Sprite* sprite = nullptr;
        engine::Label* label = nullptr;
        int64_t amount = 0;
        bool enough = true;
    };

    static ShopItemView* create(const std::string& layoutName);

    // Defined out of line because destroying the Ref members needs the full types, which are only
    // forward declared above.
    ~ShopItemView() override;

    void setModel(BaseShopItemModel* model);
    BaseShopItemModel* getModel() const;
    // The card stores a plain pointer and does not own the delegate, so the delegate must outlive
    // the card or be replaced with null first.
    void setDelegate(ShopItemViewDelegate* delegate) { delegate_ = delegate; }
    ShopItemViewDelegate* getDelegate() const { return delegate_; }
    void updateLotType();

    void setTitle(const std::string& text);
    void setDescription(const std::string& text);
    // Takes seconds, while setActionTimeLeft takes milliseconds: a minute and a half is 90 here
    // and 90000 there.
    void setTime(int64_t seconds);
    void setItemTypeCount(int count, int allowed, int third);
    void setItemCooldown(int64_t value);
    void setLotValue(int64_t value, int64_t bonus, cm::Resource resource);
    // The flag has the opposite sense of resElement::enough: true here means that the player is
    // short of the resource.
    void setPrice(int index, cm::Resource resource, int64_t amount, bool cannotAfford);
    // The overload for a price that is already text; it takes no index, resource or amount.
    void setPrice(const std::string& text);
    void setError(const std::string& text);
    std::string getError() const;
    void setActionOldValue(const std::string& text);
    void setActionNewValue(const std::string& text);
    void setActionPrice(const std::string& text);
    void setActionTimeLeft(int64_t milliseconds);
    void setActionDiscount(int percent);
    void setActionMultiplicator(int factor);
    void turnOnAction(bool on);
    void turnOnPopularOffer(bool on);
    void turnOnBestOffer(bool on);
    void showDefaultSkin();
    void showPromoSkin();
    void setPicture(AnimationLayer* layer, engine::Size footprint, bool noFootpath);
    void setPictureBase(engine::Sprite* sprite);
    void setEnable(bool enabled);
    // Reads false on a new card, since enabled_ starts out false.
    bool isEnable() const { return enabled_; }
    void setInfoState(bool back);
    bool getInfoState() const { return infoState_; }

    void onTouch();
    void onInfoClick();

    // Hands out the card's own map, not a copy: the reference shows later changes and must not be
    // kept longer than the card.
    const std::map<int, resElement>& getResElements() const { return resElements_; }

private:
    void bind(engine::Binder& layout) override;
    void onLayoutLoaded() override;
    void clearPicture();
    static void setVisible(engine::Node* node, bool visible);

    engine::Ref<BaseShopItemModel> model_;
    // Not counted, unlike model_ above it, which a Ref holds.
    ShopItemViewDelegate* delegate_ = nullptr;
    std::map<int, resElement> resElements_;
    int64_t itemValue_ = 0;
    int count_ = 0;
    // Starts at -1, so a card whose counts were never set can be told from one that allows 0.
    int allowedCount_ = -1;
    int thirdCount_ = 0;
    bool infoState_ = false;
    bool enabled_ = false;
    int64_t cooldown_ = 0;
    engine::Point firstResPosition_;
    engine::Ref<engine::Node> picture_;
    engine::Ref<GridObjectView> grid_;

    // The layout's nodes from here on are null until they are bound, so nothing may use them
    // before the layout has loaded.
    engine::Ref<engine::Button> buttonInfo_;
    engine::Ref<engine::Sprite> spriteInfo_;
    engine::Ref<engine::Sprite> spriteBackground_;
    engine::Ref<engine::Sprite> spriteBackScroll_;
    engine::Ref<engine::Sprite> spriteRunes_;
    engine::Ref<engine::Sprite> spriteBackgroundReverse_;
    engine::Ref<engine::Layer> pictureZone_;
    engine::Ref<engine::Layer> nofootpathLayerPicture_;
    engine::Ref<engine::Sprite> spriteSubstrate_;
    engine::Ref<engine::Label> labelTitle_;
    engine::Ref<engine::Label> labelDescription_;
    engine::Ref<engine::Layer> descriptionZone_;
    engine::Ref<engine::Layer> layerObverse_;
    engine::Ref<engine::Layer> layerReverse_;
    engine::Ref<engine::Label> labelCount_;
    engine::Ref<engine::Layer> layerTime_;
    engine::Ref<engine::Label> labelTime_;
    engine::Ref<engine::Sprite> spriteClock_;
    engine::Ref<engine::Layer> layerTimePrice_;
    engine::Ref<engine::Layer> layerPrice_;
    engine::Ref<engine::NineSlice> spritePriceBackDefault_;
    engine::Ref<engine::NineSlice> spritePriceBackPromo_;
    engine::Ref<engine::NineSlice> spriteStripBrown_;
    engine::Ref<engine::NineSlice> spriteStripBlue_;
    engine::Ref<engine::Layer> layerFirstRes_;
    engine::Ref<engine::Label> labelRes1_;
    engine::Ref<engine::Sprite> spriteRes1_;
    engine::Ref<engine::Label> labelRes2_;
    engine::Ref<engine::Sprite> spriteRes2_;
    engine::Ref<engine::Layer> layerResBuyBg_;
    engine::Ref<engine::Layer> layerResBuyRes_;
    engine::Ref<engine::Sprite> spriteRes3_;
    engine::Ref<engine::Label> labelItemValue_;
    engine::Ref<engine::Label> labelBonusText_;
    engine::Ref<engine::Label> labelBonusValue_;
    engine::Ref<engine::Layer> layerError_;
    engine::Ref<engine::Label> labelError_;
    engine::Ref<engine::Layer> layerAction_;
    engine::Ref<engine::Label> labelAction_;
    engine::Ref<engine::Label> labelActionOldValue_;
    engine::Ref<engine::Label> labelActionNewValue_;
    engine::Ref<engine::Label> labelActionTime_;
    engine::Ref<engine::Label> labelActionMultiplicator_;
    engine::Ref<engine::NineSlice> spriteActionFlag_;
    engine::Ref<engine::Layer> layerPopularOffer_;
    engine::Ref<engine::Label> labelPopularOffer_;
    engine::Ref<engine::Layer> layerBestOffer_;
    engine::Ref<engine::Label> labelBestOffer_;
    engine::Ref<engine::Layer> layerGift_;
};
