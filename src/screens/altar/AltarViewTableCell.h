#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "static.pb.h"

#include "engine/base/Color.h"
#include "engine/control/TableView.h"
#include "engine/layout/Binder.h"

class AltarView;
class AnimationLayer;
class GridGroupLayer;

namespace engine {
class Action;
class Button;
class Label;
class Sprite;
}  // namespace engine

/// One recipe of the altar: its product and what the player has of it, the number of crafts, their time and what they
/// take, and by state the craft button, the running countdown or the collect button. Presses go to the altar window.
class AltarViewTableCell : public engine::TableCell, public engine::LayoutOwner {
public:
    enum AltarCellState { READY = 0, CRAFTING = 1, FINISHED = 2 };

    static constexpr int kTouchPriority = -2147483648 + 89;

    static AltarViewTableCell* Load();

    engine::Button* getCraftButton() const { return craftButton_; }
    engine::Button* getSpeedupButton() const { return speedUpButton_; }
    engine::Button* getCollectButton() const { return collectButton_; }
    engine::Button* getPlusButton() const { return plusButton_; }
    engine::Button* getMinusButton() const { return minusButton_; }
    int getState() const { return state_; }
    AltarView* getAltarDelegate() const;
    void setAltarDelegate(AltarView* delegate);
    int64_t getRunTime() const { return runTime_; }
    const std::string& getFtId() const { return ftId_; }
    void setFtId(std::string ftId) { ftId_ = std::move(ftId); }
    const go::CraftReceipt& getReceipt() const { return receipt_; }
    int getReceiptCount() const { return receiptCount_; }

    /// Starts again from one craft, ready.
    void setReceipt(const go::CraftReceipt& receipt);
    void updateView();
    void swithTo(int state);
    void setTime(int64_t ms);
    void setMaxCraftTime(int64_t seconds);
    /// The counter shows while the altar allows more than one craft at a time and nothing forbids crafting.
    void showCounterLayer();
    void showCraftButton(bool enabled);

private:
    void bind(engine::Binder& layout) override;
    void onLayoutLoaded() override;
    void onCraftButtonPress();
    void onSpeedUpButtonPress();
    void onCollectButtonPress();
    void onInfoButtonPress();
    void onMinusButtonPress();
    void onPlusButtonPress();
    void setBuildingPicture(int64_t typeId, int level, engine::Size footprint);
    void setResourcePicture(engine::Sprite* sprite);
    void addBackground();
    void addProductPicture(engine::Sprite* sprite, int zOrder);
    /// Returns how much of the product the player has.
    int64_t showProduct();
    void showBuildingLimit();

    engine::Label* nameHeadLabel_ = nullptr;
    engine::Layer* resPriceLayer_ = nullptr;
    engine::Label* priseHead_ = nullptr;
    engine::Label* restrictionString_ = nullptr;
    engine::Layer* globalPriceLayer_ = nullptr;
    engine::Label* timeLabel_ = nullptr;
    engine::Node* objectPositionNode_ = nullptr;
    engine::Button* craftButton_ = nullptr;
    engine::Layer* globalTimeLayer_ = nullptr;
    engine::Layer* globalObjectLayer_ = nullptr;
    engine::Layer* objCountLayer_ = nullptr;
    engine::Sprite* doneSprite_ = nullptr;
    engine::Button* speedUpButton_ = nullptr;
    engine::Button* collectButton_ = nullptr;
    engine::Sprite* remHourglass_ = nullptr;
    engine::Layer* remTimeLayer_ = nullptr;
    engine::Label* remTimeLabel_ = nullptr;
    engine::Button* infoButton_ = nullptr;
    engine::Layer* layerPicture_ = nullptr;
    engine::Label* btCountString_ = nullptr;
    engine::Label* objCountLabel_ = nullptr;
    engine::Layer* counterLayer_ = nullptr;
    engine::Button* minusButton_ = nullptr;
    engine::Button* plusButton_ = nullptr;
    engine::Label* countLabel_ = nullptr;
    GridGroupLayer* gridGroupLayer_ = nullptr;

    int state_ = READY;
    go::CraftReceipt receipt_;
    engine::Weak<AltarView> altarDelegate_;
    int64_t runTime_ = 0;
    std::string ftId_;
    engine::Ref<engine::Action> turnAction_;
    int receiptCount_ = 1;
    int64_t maxCraftTimeSec_ = 0;
    bool restricted_ = false;
};
