/*
 * Declares a table row for one camp that shows its state and passes presses on to its owner. The
 * owner hands it a model and three invocations. Edit, goto and attack presses go straight out
 * through those, with the row itself as the argument, while siege and item presses go to methods
 * of the class. The removal flag is read from outside, so the row never takes itself out through
 * this interface.
 */
#pragma once

#include <cstdint>

#include "engine/base/Invocation.h"
#include "engine/control/TableView.h"
#include "engine/layout/Binder.h"
#include "logic/model/army/CampStructWrapper.h"

namespace engine {
class Button;
class Label;
class Sprite;
}  // namespace engine

class UserDataView;
class UserPopupMenuView;

/// One row of the army centre's camps: a camp the player holds or an expedition spot, with its place, the time until
/// it is released, its effectiveness, what its altar crafts, and the other player on it. Once the release time has
/// passed it asks its list to remove it.
class KingdomBarCamp : public engine::TableCell, public engine::LayoutOwner {
public:
    // The priorities count up from the least int, so the additions cannot overflow: with a 32-bit
    // int, -2147483648 + 85 gives -2147483563. By number the menu comes first at 71, then siege at
    // 80, item at 81 and the other buttons at 85; keep that order when changing one.
    static constexpr int kButtonPriority = std::numeric_limits<int>::min() + 85;
    static constexpr int kSiegeButtonPriority = std::numeric_limits<int>::min() + 80;
    static constexpr int kMenuPriority = std::numeric_limits<int>::min() + 71;
    static constexpr int kItemPriority = std::numeric_limits<int>::min() + 81;
    static constexpr float kHeight = 180;

    static KingdomBarCamp* createFromLayout();
    ~KingdomBarCamp() override;

    // Stores the model and draws nothing by itself.
    void setModel(CampStructWrapper* model) { model_ = model; }
    CampStructWrapper* getModel() const { return model_; }
    void setEditAltarInvocation(engine::Invocation invocation) { editAltar_ = std::move(invocation); }
    void setGotoInvocation(engine::Invocation invocation) { goto_ = std::move(invocation); }
    void setAttackInvocation(engine::Invocation invocation) { attack_ = std::move(invocation); }
    bool getNeedRemove() const { return needRemove_; }

    void updateView();
    void updateTime(int64_t nowMs);

    // The handler receives this row, so one handler can serve many rows and read the camp from
    // getModel.
    void onEditClick() { editAltar_.invoke(this); }
    void onGotoClick() { goto_.invoke(this); }
    void onAttackClick() { attack_.invoke(this); }
    void onButtonUserSiegePress();

private:
    void bind(engine::Binder& layout) override;
    void onLayoutLoaded() override;
    void showProduct();
    void onItemPress();

    engine::Ref<engine::Button> buttonEdit_;
    engine::Ref<engine::Label> labelCoordinates_;
    engine::Ref<engine::Label> labelTitle_;
    engine::Ref<engine::Label> labelRelease_;
    engine::Ref<engine::Label> resourceCount_;
    engine::Ref<engine::Sprite> resourceBackground_;
    engine::Ref<engine::Button> buttonGoto_;
    engine::Ref<engine::Label> labelEffectHead_;
    engine::Ref<engine::Label> labelEffectValue_;
    engine::Ref<engine::Label> labelRemainHead_;
    engine::Ref<UserDataView> userData_;
    engine::Ref<engine::Button> buttonAttack_;
    engine::Ref<engine::Node> iconSpot_;
    engine::Ref<engine::Node> craftTimeLayer_;
    engine::Ref<engine::Label> craftDoneLabel_;
    engine::Ref<engine::Node> hourglassSprite_;
    engine::Ref<engine::Label> labelRemainTime_;
    engine::Ref<engine::Node> flagSpriteRed_;
    engine::Ref<engine::Node> flagSpriteGold_;
    engine::Ref<engine::Node> resPictureLayer_;
    engine::Ref<engine::Label> labelSpotedHead_;
    engine::Ref<engine::Button> buttonUserSiege_;

    engine::Ref<UserPopupMenuView> popupMenu_;
    // Held by reference; getModel hands out a plain pointer to it.
    engine::Ref<CampStructWrapper> model_;
    engine::Invocation editAltar_;
    engine::Invocation goto_;
    engine::Invocation attack_;
    // Starts false, so a new row is not up for removal.
    bool needRemove_ = false;
};
