#pragma once

#include <memory>
#include <string>

#include "general.pb.h"

#include "logic/rules/models/DataModel.h"
#include "logic/rules/models/Modifier.h"

namespace mclient {
struct ResourceShopItem;
}

/// The kinds of generals with their perks and slots, the player's own generals, and their prices and numbers.
/// A player's general has the id of its description.
class GeneralModel : public ModifierCalculateHelper {
public:
    static constexpr int64_t kNoGeneral = -1;

    engine::Signal<> staticDataUpdatedSignal;
    engine::Signal<> generalsUpdatedSignal;
    engine::Signal<bool> hireInProgressChangedSignal;
    engine::Signal<int64_t> generalRecoveredSignal;

    /// `data` must outlive the next call.
    void updateStaticDataGeneralModel(const pb::general::GeneralsData& data);
    void clearStaticDataGeneralModel();
    /// Replaces the player's generals, which also ends a hire.
    void updateDynamicDataGeneralModel(const RecordList<pb::general::GeneralEntity>& generals);
    void clearDynamicDataGeneralModel() { generals_.clear(); }

    /// These three give an empty record for an unknown id.
    const pb::general::GeneralDescription& findStaticDataGeneral(int64_t id) const { return descriptions_.find(id); }
    const pb::general::SlotDescription& findStaticDataSlot(int64_t id) const { return slots_.find(id); }
    const pb::general::PerkDescription& findStaticDataPerk(int64_t id) const { return perks_.find(id); }
    /// Null when the player lacks the general.
    std::shared_ptr<pb::general::GeneralEntity> findDynamicDataGeneral(int64_t id) const;
    bool hasGeneralStaticData(int64_t id) const { return findStaticDataGeneral(id).id() != 0; }

    std::vector<int64_t> collectGeneralStaticIds() const { return descriptions_.ids(); }
    std::vector<int64_t> collectGeneralDynamicIds() const { return collectIds(generals_); }
    std::vector<int64_t> collectGeneralIdsForSale() const;
    /// The general to advertise, or `kNoGeneral`.
    int64_t getPromoGeneralId() const;
    int calculateGeneralCountByType(pb::general::GeneralType type) const;

    /// The price of the next hire.
    int calculateGeneralDiamondPrice() const;
    /// The bank item that grants the general, or null.
    static const mclient::ResourceShopItem* findShopItem(int64_t id);
    std::string getGeneralPremiumPrice(int64_t id) const;
    /// The diamonds that end the general's recovery at that time.
    int64_t calculateRecoveryGeneralCost(int64_t id, int64_t serverTimeMs) const;

    /// From the last step that has the stat, up to the general's level; otherwise 1. Here and for experience, a general
    /// that the player lacks is of level 1.
    double findGeneralStat(int64_t id, pb::statvalue::StatName name) const;
    int64_t calculateExperience(int64_t id, int level) const;
    int64_t calculateExperienceForNextLevel(int64_t id) const { return calculateExperience(id, levelOf(id) + 1); }
    bool isGeneralOnMaxLevel(int64_t id) const;
    /// What the general's perks give.
    Modifier getGeneralModifier(int64_t id, pb::statvalue::StatName name, const FilterIds& whereIds,
                                const FilterIds& forIds) const;

    bool isHireInProgress() const { return hireInProgress_; }
    void updateHireInProgress(bool inProgress);
    void handleHireGeneralResponse(int64_t id, bool success);
    void recoveryGeneral(int64_t id);

private:
    int levelOf(int64_t id) const;
    /// The enabled generals that the player lacks.
    std::vector<int64_t> collectHirableIds() const;

    RecordIndex<pb::general::GeneralDescription> descriptions_;
    RecordIndex<pb::general::SlotDescription> slots_;
    RecordIndex<pb::general::PerkDescription> perks_;
    pb::general::GeneralsVariables variables_;
    std::map<int64_t, std::shared_ptr<pb::general::GeneralEntity>> generals_;
    bool hireInProgress_ = false;
};
