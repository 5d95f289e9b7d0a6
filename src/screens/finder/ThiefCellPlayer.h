#pragma once

#include <cstdint>

#include "static.pb.h"

#include "engine/base/Invocation.h"
#include "engine/control/TableView.h"
#include "engine/layout/Binder.h"

namespace engine {
class Button;
class Label;
class Sprite;
}  // namespace engine
class ElementReward;
class HorizontalGroupLayer;

/// One target of the target finder: who or what it is, its loot or reward, the trip there and the price of its
/// position, which the view button buys. While an own army marches to the target the row counts down its arrival.
class ThiefCellPlayer : public engine::TableCell, public engine::LayoutOwner {
public:
    enum PayMode { kDiamonds = 1, kGold = 2 };

    static ThiefCellPlayer* load();

    void setTarget(int tab, const go::NextTarget& target);
    void setUser(const go::NextTarget& target);
    void setCamp(const go::NextTarget& target, int level);
    void setEvent(const go::NextTarget& target);
    void setExpedition(const go::NextTarget& target);
    void setInvasion(const go::NextTarget& target);
    /// A premium target prices its view in diamonds.
    void setCost(bool premium);
    void setTime(int seconds);
    void setTimeByDistance(int seconds) { setTime(static_cast<int>(static_cast<float>(seconds))); }
    void setEmpty();

    void onServerTime(int64_t nowMs);
    void setWarning(cm::ErrorCodes code);
    void setGray(bool grey);

    int getTabId() const { return tabId_; }
    int getCellId() const { return cellId_; }
    void setTabId(int tab) { tabId_ = tab; }
    void setCellId(int id) { cellId_ = id; }
    int getPrice() const { return price_; }
    int64_t getSpecID() const { return specId_; }
    const engine::Invocation& getShopCallback() const { return shopCallback_; }
    void setShopCallback(engine::Invocation callback) { shopCallback_ = std::move(callback); }

    void onButtonViewPress();
    void alertHandler(int tag, engine::Object* object);

private:
    enum AlertTag { kBuyMissingGold = 1, kToShop = 3, kPayDiamonds = 4 };

    void bind(engine::Binder& layout) override;
    void onLayoutLoaded() override;
    void resetShown(const go::NextTarget& target);
    void buy(int diamonds) const;
    void showNotEnoughDiamonds();

    engine::Label* labelNick_ = nullptr;
    engine::Node* nodeClan_ = nullptr;
    engine::Label* labelClan_ = nullptr;
    engine::Label* labelUserLevel_ = nullptr;
    engine::Label* labelCostTime_ = nullptr;
    engine::Label* labelCostRes_ = nullptr;
    engine::Sprite* spriteCostRes_ = nullptr;
    engine::Button* buttonView_ = nullptr;
    engine::Node* nodeRewardUser_ = nullptr;
    engine::Node* nodeRewardCamp_ = nullptr;
    engine::Label* labelRewardTitle_ = nullptr;
    engine::Label* labelRewardDescription_ = nullptr;
    engine::Label* labelTimeRemain_ = nullptr;
    engine::Node* nodeCost_ = nullptr;
    engine::Node* nodeProgress_ = nullptr;
    engine::Label* labelName_ = nullptr;
    engine::Node* nodeWarning_ = nullptr;
    engine::Label* labelWarning_ = nullptr;
    engine::Sprite* spritePicFrame_ = nullptr;
    HorizontalGroupLayer* rewardUserLayer_ = nullptr;

    int tabId_ = 0;
    int cellId_ = 0;
    int price_ = 0;
    int64_t specId_ = 0;
    PayMode payMode_ = kGold;
    /// The finder's; it outlives its rows.
    engine::Invocation shopCallback_;
};
