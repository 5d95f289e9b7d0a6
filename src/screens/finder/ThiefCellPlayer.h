#pragma once

#include <cstdint>
#include <set>
#include <utility>

#include "static.pb.h"

#include "engine/base/Invocation.h"
#include "engine/base/Ref.h"
#include "engine/control/TableView.h"
#include "engine/layout/Binder.h"
#include "logic/core/TextId.h"

namespace engine {
class Button;
class Label;
class Layer;
class Sprite;
}  // namespace engine
namespace mclient {
class Army;
}
class ElementReward;
class HorizontalGroupLayer;
class InvaderHealth;

/// One target of the target finder: who or what it is, its loot or reward, the trip there and the price of its
/// position, which the view button buys. While an own army marches to the target the row counts down its arrival and
/// offers to speed the army up. The help lists of the settings use the same row for a unit or an item type.
class ThiefCellPlayer : public engine::TableCell, public engine::LayoutOwner {
public:
    enum PayMode { kDiamonds = 1, kGold = 2 };
    /// Marks the description blocks of a help entry, so that a reused row drops the previous ones.
    static constexpr int kEntryTag = 123;

    static ThiefCellPlayer* load();
    ~ThiefCellPlayer() override;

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

    /// A help entry: the type's picture, name, description and how to get it.
    void resetItem(const go::ItemType& item);
    void resetUnit(const pb::unit::UnitType& unit);

    void onServerTime(int64_t nowMs);
    void setWarning(cm::ErrorCodes code);
    void setGray(bool grey);

    int getTabId() const { return tabId_; }
    int getCellId() const { return cellId_; }
    void setTabId(int tab) { tabId_ = tab; }
    void setCellId(int id) { cellId_ = id; }
    int getPrice() const { return price_; }
    /// The type of a help entry; 0 for a target.
    int64_t getSpecID() const { return specId_; }
    const engine::Invocation& getShopCallback() const { return shopCallback_; }
    void setShopCallback(engine::Invocation callback) { shopCallback_ = std::move(callback); }
    mclient::Army* getMarchingArmy() const;

    void onButtonViewPress();
    void onButtonSpeedupPress();
    void alertHandler(int tag, engine::Object* object);
    void retrieveUserAvatar(engine::Sprite* avatar);

private:
    enum AlertTag { kBuyMissingGold = 1, kToShop = 3, kPayDiamonds = 4 };
    using Prizes = std::set<std::pair<cm::ObjectType, int64_t>>;

    void bind(engine::Binder& layout) override;
    void onLayoutLoaded() override;
    void resetShown(const go::NextTarget& target);
    void buy(int diamonds) const;
    void showNotEnoughDiamonds();
    void showRank(int rank);
    void showPicture(const char* name);
    /// The icons of a drop's lines, each once; with `setReward` the invasion reward takes the last of them.
    Prizes prizesOf(int64_t dropId, bool setReward);
    void showRewardLine(const Prizes& prizes);
    /// The description of an owned camp or of an expedition's camp type.
    void showDescription(TextId text);
    void resetItemUnit();
    void addEntryText(engine::Label& heading, engine::Point anchor, float width, const std::string& text);
    void onSpeedup() {}

    engine::Layer* layerUserPic_ = nullptr;
    engine::Sprite* spritePicFrame_ = nullptr;
    engine::Label* labelNick_ = nullptr;
    engine::Node* nodeClan_ = nullptr;
    engine::Label* labelClan_ = nullptr;
    engine::Label* labelUserLevel_ = nullptr;
    engine::Node* nodeRank_ = nullptr;
    engine::Label* labelCostTime_ = nullptr;
    engine::Label* labelCostRes_ = nullptr;
    engine::Sprite* spriteCostRes_ = nullptr;
    engine::Button* buttonView_ = nullptr;
    engine::Node* nodeRewardUser_ = nullptr;
    engine::Node* nodeRewardCamp_ = nullptr;
    engine::Layer* layerRewardCamp_ = nullptr;
    engine::Layer* layerRewardCampRes_ = nullptr;
    engine::Sprite* spriteLevelBack_ = nullptr;
    engine::Label* labelRewardDescription_ = nullptr;
    engine::Label* labelRewardTitle_ = nullptr;
    engine::Label* labelRewardTitleRes_ = nullptr;
    engine::Label* labelTimeRemain_ = nullptr;
    engine::Node* nodeCost_ = nullptr;
    engine::Node* nodeProgress_ = nullptr;
    engine::Label* labelName_ = nullptr;
    engine::Layer* layerFullCell_ = nullptr;
    engine::Button* buttonSpeedup_ = nullptr;
    engine::Node* nodeWarning_ = nullptr;
    engine::Label* labelWarning_ = nullptr;
    engine::Node* nodeNick_ = nullptr;
    engine::Sprite* ctfEventIcon_ = nullptr;
    engine::Node* nodePlayerName_ = nullptr;
    engine::Node* nodeAbility_ = nullptr;
    engine::Layer* invasionLayer_ = nullptr;
    InvaderHealth* invaderHealth_ = nullptr;
    engine::Label* invasionRewardLabel_ = nullptr;
    ElementReward* invasionElementReward_ = nullptr;
    HorizontalGroupLayer* rewardUserLayer_ = nullptr;

    int tabId_ = 0;
    int cellId_ = 0;
    int price_ = 0;
    int64_t specId_ = 0;
    PayMode payMode_ = kGold;
    /// The finder's; it outlives its rows.
    engine::Invocation shopCallback_;
    /// The army may leave the city's list between two ticks.
    engine::Weak<mclient::Army> marchingArmy_;
};
