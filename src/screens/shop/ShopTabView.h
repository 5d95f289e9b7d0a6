/*
 * Declares a menu item that looks after its own three looks and sale badge. The owner creates it
 * for a lot type, gives it a group id, and the menu drives it through activate, selected and
 * unselected.
 */
#pragma once

#include <string>

#include "engine/base/Color.h"
#include "engine/control/Menu.h"
#include "engine/layout/Binder.h"
#include "screens/shop/ShopItemView.h"

namespace engine {
class Label;
class Sprite;
}  // namespace engine
class CountIndicator;

/// A tab of the newer shop: three looks, for unselected, selected and highlighted, and a sale badge. Activating it
/// passes its group id to its handler.
class ShopTabView : public engine::MenuItem, public engine::LayoutOwner {
public:
    // Gives null when the layout cannot be loaded. The lot type is fixed here, as there is no
    // setter for it.
    static ShopTabView* createFromLayout(const std::string& layoutName, ShopItemView::ShopLotType lotType);

    void setGroupId(int groupId);
    int getGroupId() const { return groupId_; }
    ShopItemView::ShopLotType getLotType() const { return lotType_; }
    void setIconCorrect(const std::string& frameName);
    void setSaleIndicatorVisible(bool visible);
    void setSaleIndicatorCount(int count);
    engine::Label* getLabelTitle() const;
    CountIndicator* getSaleIndicator() const;

    void activate() override;
    void selected() override;
    void unselected() override;

private:
    void bind(engine::Binder& layout) override;
    // Moves the title and badge to the left for a selected tab, or back again.
    void place(bool shifted);

    engine::Ref<engine::Label> labelTitle_;
    engine::Ref<engine::Sprite> layerUnselected_;
    engine::Ref<engine::Sprite> spriteIconUnselected_;
    engine::Ref<engine::Sprite> layerSelected_;
    engine::Ref<engine::Sprite> spriteIconSelected_;
    engine::Ref<engine::Sprite> layerHighlighted_;
    engine::Ref<engine::Sprite> spriteIconHighlighted_;
    engine::Ref<CountIndicator> shopSaleIndicator_;
    // The colour and the two positions below are captured once at creation and are the base for
    // each later move.
    engine::Color titleColor_;
    engine::Point titlePosition_;
    engine::Point badgePosition_;
    // Kept equal to the item's tag by setGroupId.
    int groupId_ = 0;
    ShopItemView::ShopLotType lotType_ = ShopItemView::kBuildingLot;
};
