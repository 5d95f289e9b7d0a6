#pragma once

#include "static.pb.h"

#include "engine/control/TableView.h"
#include "engine/layout/Binder.h"

namespace engine {
class Button;
class Label;
class Sprite;
}  // namespace engine
class UserDataView;
class UserPopupMenuView;

/// A row of the promo-code list: the goods of the code, the code, its date, the other player involved, and what the
/// player may do with it: activate, give away, copy or hide.
class PromoCodesCell : public engine::TableCell, public engine::LayoutOwner {
public:
    static PromoCodesCell* load();

    ~PromoCodesCell() override;

    /// Also closes a menu that was opened for the code that the row showed before.
    void resetCode(const go::UserPromoCode& code);
    void closeMenu();

    const go::UserPromoCode& getCode() const { return code_; }
    UserPopupMenuView* getMenu() const { return menu_; }

    void onButtonCodePress();
    void onButtonUserPress();
    void onButtonGiftPress();
    void onButtonCopyPress();
    void onButtonUsePress();
    void onButtonHidePress();

private:
    void bind(engine::Binder& layout) override;
    void onLayoutLoaded() override;
    void showPlayer(const cm::ShortUserData& player);
    UserPopupMenuView* openMenu();

    engine::Ref<engine::Layer> layerHolder_;
    engine::Ref<engine::Layer> layerIcon_;
    engine::Ref<engine::Label> labelName_;
    engine::Ref<engine::Button> buttonInvisibleCopy_;
    engine::Ref<engine::Label> labelDate_;
    engine::Ref<UserDataView> userData_;
    engine::Ref<engine::Button> buttonUser_;
    engine::Ref<engine::Sprite> spriteGift_;
    engine::Ref<engine::Button> buttonGift_;
    engine::Ref<engine::Button> buttonUse_;
    engine::Ref<engine::Label> labelUsed_;
    engine::Ref<engine::Label> labelSend_;
    engine::Ref<engine::Button> buttonHide_;
    go::UserPromoCode code_;
    engine::Ref<UserPopupMenuView> menu_;
};
