#pragma once

#include <memory>

#include "invaders.pb.h"

#include "logic/rules/models/DataModel.h"
#include "logic/rules/models/Modifier.h"

/// The invader types, the invaders that threaten the player, and those of the map zone (jar) in view, which grow and
/// heal here between the server's updates.
class InvaderModel final : public DataModel<pb::invaders::InvaderType>, public StatsHelper {
public:
    using Instance = pb::invaders::InvaderInstance;

    static constexpr int kAggressivePhase = 1;
    /// The phase of an invader that is not in the jar.
    static constexpr int kGonePhase = 2;

    engine::Signal<> dangerInvadersUpdatedSignal;
    engine::Signal<> jarInvadersUpdatedSignal;
    engine::Signal<int64_t> invaderLevelIncreasedSignal;
    engine::Signal<int64_t> invaderHealthRegeneratedSignal;

    pb::statvalue::StatValue getStat(pb::statvalue::StatName name, int64_t typeId, int level) const override;
    int getMaxHealthInvader(int64_t typeId, int level) const;
    /// Hitpoints per hour.
    int getInvaderHealthRegeneration(int64_t typeId, int level) const;
    int getRegenerationValue(int64_t typeId, int level) const { return getInvaderHealthRegeneration(typeId, level); }
    int getAtlasIndexInvader(int64_t typeId, int level) const;
    /// The level at which the type turns aggressive, or 0.
    int getAggresivePhaseLevel(int64_t typeId) const;

    /// Null for an unknown id.
    std::shared_ptr<Instance> findJarData(int64_t id) const { return find(jarInvaders_, id); }
    std::shared_ptr<Instance> fingDanderInvader(int64_t id) const { return find(dangerInvaders_, id); }
    int getInvaderPhase(int64_t id) const;
    std::vector<int64_t> collectJarInvaderIds() const { return collectIds(jarInvaders_); }
    std::vector<int64_t> collectDanderInvaderIds() const { return collectIds(dangerInvaders_); }

    void updateJarInvaders(const RecordList<Instance>& invaders);
    void updateDangerInvaders(const RecordList<Instance>& invaders, cm::ActionType action);

    /// Advances the jar's invaders to that time.
    void updateJarInvaders(int64_t nowMs);
    void increaseInvaderLevelIfNeeded(int64_t id, int64_t nowMs);
    void regenerateHealthIfNeeded(int64_t id, int64_t nowMs);

private:
    using Instances = std::map<int64_t, std::shared_ptr<Instance>>;

    static std::shared_ptr<Instance> find(const Instances& instances, int64_t id);
    static void addMissing(Instances& instances, const RecordList<Instance>& invaders);
    void clearInapplicableData() override;

    Instances dangerInvaders_;
    Instances jarInvaders_;
    /// Healing is rounded up, and what was given in advance is owed here.
    std::map<int64_t, double> regenerationRemainders_;
    int64_t lastJarUpdateTimeMs_ = 0;
};
