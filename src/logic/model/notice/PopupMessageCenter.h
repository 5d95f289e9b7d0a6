#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "game.pb.h"

#include "engine/base/Color.h"
#include "engine/base/Ref.h"
#include "engine/scene/Node.h"
#include "logic/core/ListenerSet.h"
#include "logic/core/TextId.h"

class InventoryModel;
struct PopupLine;
struct StoreShare;

namespace mclient {
class BufModel;
}
namespace pb::army {
class Army;
}

/// A short message that floats over the screen: a picture, a text and a node, in that order.
struct PopupMessage {
    engine::Node* getNode() const { return node.get(); }
    void setNode(engine::Node* value) { node = value; }

    static inline int generated_id = 0;

    int id = generated_id++;
    std::string text;
    engine::Color color = engine::kWhite;
    std::string picture;
    float iconScale = 1;
    /// The seconds left on screen, counted from its first frame drawn.
    float life = 3;
    /// Whether it stands without ageing until a finger comes down on the screen after it came and no alert or window
    /// stands there: news that a player who looked away, or read something else, would otherwise miss.
    bool waitsForATouch = false;
    /// The screen's landings when it began to wait.
    uint64_t landingsBefore = 0;
    /// The frames that have drawn it, up to 2: its life counts from the moment the first one stood on the screen.
    int framesDrawn = 0;
    engine::Ref<engine::Node> node;
};

class PopupMessageListener {
public:
    virtual void onAdd(const PopupMessage&) {}
    virtual void onUpdate(const PopupMessage&) {}
    virtual void onDelete(int /*id*/) {}
    /// The message with that id no longer holds and goes before its time, as a refusal once the request succeeds.
    virtual void onWithdraw(int id) { onDelete(id); }
    /// The message with that id now waits for a touch: it is news of the game, which answers no press.
    virtual void onHeld(int /*id*/) {}

protected:
    ~PopupMessageListener() = default;
};

/// Keeps the popup messages that are on screen, and makes them from game events.
class PopupMessageCenter : public engine::Object {
public:
    using Loot = google::protobuf::RepeatedPtrField<cm::RobData>;

    /// Messages do not age before this.
    void start();
    void stop();
    /// Starts or stops the updates by whether any message is held.
    void checkSchedule();
    void update(float seconds);

    /// Replaces a held message of the same id. Does not echo into the chat.
    void addMessage(const PopupMessage& message);
    /// Takes a held message off the screen before its time; nothing when it has gone already.
    void withdrawMessage(int id);
    /// Takes every message off the screen at once.
    void clear();
    /// Keeps a held message from ageing until the next finger comes down on the screen, and while an alert or a
    /// window stands on it.
    void holdUntilTouched(int id);
    /// Whether a held message still waits for a finger, the one that is coming down included.
    bool waitsForATouch(int id) const;
    /// Ends a held message's wait and its time on the screen, as a finger on it does: it goes at the next update.
    void letGo(int id);
    bool holds(int id) const { return messages_.contains(id); }
    /// The listener is not owned, and at once hears of the messages that are held.
    void addListener(PopupMessageListener* listener);
    void removeListner(PopupMessageListener* listener) { listeners_.remove(listener); }

    /// Empty for a resource without a picture.
    static std::string getResourcePicture(int64_t resource);

    // The builders (PopupMessageBuilders.cpp). Nearly all also echo their message into the chat's events.

    void showPopupLocString(TextId id, const engine::Color& color);
    /// Returns the id of the message, so that it can be withdrawn.
    int showPopupString(const std::string& text, const engine::Color& color);

    void showPopupResourceGot(int64_t resource, int64_t count);
    void showPopupResGotByDelBuild(int64_t resource, int64_t count);
    /// What the stores had no room for, and so lost.
    void showPopupResourceLost(int64_t resource, int64_t count);
    /// What a raid on the player's city carried off; the id of the message, or -1 when it shows none.
    int showPopupResourceRobbed(int64_t resource, int64_t count);
    /// Of each share, what was stored and what was lost.
    void showPopupShares(const std::vector<StoreShare>& shares);
    /// Only what was lost.
    void showPopupLosses(const std::vector<StoreShare>& shares);
    void showPopupUnitGot(int64_t unitTypeId, int64_t count);
    void showPopupBufGot(int64_t bufTypeId);
    void showPopupBoxGot(int64_t boxTypeId);
    /// A negative count is a loss.
    void showPopupItem(InventoryModel* item, int count);
    void showPopupItem(int64_t itemTypeId, int count);
    void showPopupItemExpired(InventoryModel* item);
    void showPopupItemUse(const proto::ItemsUse_in& request);
    void showPopupBufAdd(mclient::BufModel* buf);
    void showPopupBufRemove(mclient::BufModel* buf);
    /// What `times` runs of the recipe spend, but for the items, which the bag announces.
    void showPopupCraftRun(int64_t recipeId, int times);

    void showPopupArmyReturnToReserve();
    void showPopupArmyMaxCount();
    void showPopupArmySent();
    void showGiftSend();
    /// A garrison of a general and no troops defends nothing and is told so, not that the defenders stand.
    void showDefenceArmySet(const pb::army::Army& saved);
    void showArmySend();
    void showPopupAddWorker();
    void showPopupExpeditionEnd();
    void showClanGiftSend(bool special);
    void showShieldSet(int64_t shieldTypeId);

    /// With `second`, a red message about the other player's share follows.
    void showPopupCraft(int64_t resource, int64_t amount, int percent, bool second);
    /// These show what `update` adds, so they must come before it is applied.
    void showPopupCraftUpdate(const proto::Update& update, int percent = 100, const cm::ShortUserData& player = {});
    void showPopupUpdate(const proto::Update& update);

    void showPopupRobData(const cm::RobData& rob);
    void showPopupRobData(const std::vector<cm::RobData>& loot);
    void showPopupRobData(const Loot& loot);
    void showPopupPortal(const Loot& loot);
    void showBuy(const std::string& productId);
    /// These open a window in place of a message. The epic drop is always shown as the player's own.
    void showEpicDrop(const cm::ShortUserData& user, const cm::RobData& rob);
    void showRareDrop(const cm::RobData& rob);

private:
    int addLine(const std::string& text, engine::Color color, const PopupLine& line);
    int showLine(const std::string& text, engine::Color color, const PopupLine& line, int64_t echoedCount);
    void showPicture(const std::string& text, const std::string& picture, float scale,
                     engine::Color color = engine::kWhite);
    void showGains(const go::City& city);

    std::map<int, PopupMessage> messages_;
    bool scheduled_ = false;
    ListenerList<PopupMessageListener> listeners_;
};
