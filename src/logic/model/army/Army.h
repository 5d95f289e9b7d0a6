/*
 * Models an army as a node with columns for children and everything else in one `State` value. The
 * setters only store: they tell nobody and recompute nothing. The stage of a march is not stored
 * but follows from the home flag and the two process ids. The flag outweighs both ids, and a
 * return id outweighs an attack id.
 */
#pragma once

#include <map>
#include <string>
#include <vector>

#include "army.pb.h"

#include "logic/model/army/Column.h"

namespace mclient {

/// Where an army goes.
struct TargetData {
    // The target's owner as the record described him; the values are not refreshed afterwards.
    struct User {
        int64_t id = 0;
        std::string nickName;
        int thLevel = 0;
        int rank = 0;
    };

    TargetData() = default;
    explicit TargetData(const pb::army::TargetData& record);

    int wx = 0;
    int wy = 0;
    cm::AttackType attackType = cm::AT_RESOURCES;
    User user;
    // -1 stands for none, here and in `roomId`. `createProto` leaves out a room of -1 but writes
    // the tower type in either case.
    int64_t towerTypeId = -1;
    int64_t roomId = -1;
    cm::TargetType targetType = cm::TT_EXT;
    /// The record as it came.
    pb::army::TargetData data;
};

/// A city's defence or one of its marching armies. Its children are columns. Times are server milliseconds.
class Army : public StatCompositor {
public:
    static constexpr cm::ObjectType kObjectType = cm::OT_ARMY;
    static constexpr int kDefenceId = 0;

    Army() : StatCompositor(kObjectType) {}
    static Army* create(int id);
    static Army* create(const pb::army::Army& record);

    bool init(const pb::army::Army& record);
    bool init(const Army& other);
    /// What a march or an edit sends.
    pb::army::Army createProto() const;
    /// Only the ids, the general and the columns.
    pb::army::Army createProtoPositions() const;

    // Builds a new vector at each call, so the caller may add or remove columns while going
    // through it. The pointers are the army's own children.
    std::vector<Column*> getColumns() const { return getChildrenOf<Column>(); }
    // Null when there is no such column, which `updateColumns` relies on to tell new columns from
    // known ones.
    Column* getColumn(int id) const { return static_cast<Column*>(getChild(cm::OT_COLUMN, id)); }
    // Gives direct access to the stored target, so changes through it take effect at once.
    TargetData& getTarget() { return state_.target; }
    const TargetData& getTarget() const { return state_.target; }
    bool isExpedition() const { return state_.target.targetType == cm::TT_EXPEDITION; }

    int getCityId() const { return state_.cityId; }
    void setCityId(int cityId) { state_.cityId = cityId; }
    int64_t getTowerId() const { return state_.towerId; }
    void setTowerId(int64_t towerId) { state_.towerId = towerId; }
    int64_t getAttackTime() const { return state_.attackTime; }
    // Does not move the return time. Only reading a record derives that, so whoever changes the
    // attack or path time here must set the return time as well.
    void setAttackTime(int64_t attackTime) { state_.attackTime = attackTime; }
    int64_t getReturnTime() const { return state_.returnTime; }
    void setReturnTime(int64_t returnTime) { state_.returnTime = returnTime; }
    int64_t getBlockTime() const { return state_.blockTime; }
    void setBlockTime(int64_t blockTime) { state_.blockTime = blockTime; }
    int64_t getStartTime() const { return state_.startTime; }
    void setStartTime(int64_t startTime) { state_.startTime = startTime; }
    /// One way, in milliseconds.
    int64_t getPathTime() const { return state_.pathTime; }
    void setPathTime(int64_t pathTime) { state_.pathTime = pathTime; }
    int64_t getGeneralId() const { return state_.generalId; }
    void setGeneralId(int64_t generalId) { state_.generalId = generalId; }
    int64_t getGeneralExperience() const { return state_.generalExperience; }
    void setGeneralExperience(int64_t generalExperience) { state_.generalExperience = generalExperience; }
    /// The ids of the attack and return processes; empty for none.
    const std::string& getAttackFtId() const { return state_.attackFtId; }
    // A non-empty id makes an army that is away and has no return process count as outbound.
    void setAttackFtId(const std::string& attackFtId) { state_.attackFtId = attackFtId; }
    const std::string& getReturnFtId() const { return state_.returnFtId; }
    // A non-empty id ends the outbound stage, even while the attack id is still set.
    void setReturnFtId(const std::string& returnFtId) { state_.returnFtId = returnFtId; }
    /// Whether the army is at home.
    bool getBack() const { return state_.back; }
    // While this is true the army is neither outbound nor on its way back, whatever ids remain.
    void setBack(bool back) { state_.back = back; }
    /// The share of the loot that remains.
    float getRemain() const { return state_.remain; }
    void setRemain(float remain) { state_.remain = remain; }
    const pb::army::DefencePrice& getDefencePrice() const { return state_.defencePrice; }
    void setDefencePrice(const pb::army::DefencePrice& defencePrice) { state_.defencePrice = defencePrice; }
    // Ids of generals are positive; 0, the default, means none, and `createProtoPositions` then
    // omits the field.
    bool hasGeneralId() const { return state_.generalId > 0; }
    const std::vector<cm::RobData>& getLoot() const { return state_.loot; }
    /// Counts by item type.
    const std::map<int64_t, int>& getInventoryMap() const { return state_.inventory; }
    /// Replaces the type's count.
    void addInventoryItem(int64_t itemTypeId, int count) { state_.inventory[itemTypeId] = count; }

    bool isAlreadyAtHome() const { return getBack(); }
    bool isOnTheWayToAttack(int64_t time) const;
    /// The fight is too near, or already on, for the army to be called back.
    bool isOnFightBlock(int64_t time) const;
    bool isOnBlock(int64_t time) const;
    // The home flag and the return id decide alone, so the time plays no part.
    bool isOnTheWayBack(int64_t /*time*/) const { return !state_.back && !state_.returnFtId.empty(); }

private:
    // Copying an army assigns this struct as a whole, so a field added here is copied too, but
    // reading and writing records needs its own line for it.
    struct State {
        TargetData target;
        int cityId = -1;
        int64_t towerId = -1;
        int64_t attackTime = 0;
        // Derived from the attack and path times when a record brings an attack time.
        int64_t returnTime = 0;
        int64_t blockTime = 0;
        int64_t startTime = 0;
        int64_t pathTime = 0;
        int64_t generalId = 0;
        int64_t generalExperience = 0;
        std::string attackFtId;
        std::string returnFtId;
        bool back = false;
        float remain = 0;
        pb::army::DefencePrice defencePrice;
        std::vector<cm::RobData> loot;
        // Ordered by type id, so a record lists the items in ascending order.
        std::map<int64_t, int> inventory;
    };

    bool isOutbound() const { return !state_.back && state_.returnFtId.empty() && !state_.attackFtId.empty(); }
    void updateColumns(const pb::army::Army& record);

    State state_;
};

}  // namespace mclient
