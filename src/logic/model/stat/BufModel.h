#pragma once

#include <string>

#include "buf.pb.h"

#include "logic/model/stat/StatCompositor.h"

namespace mclient {

/// A buff in use, whose modifiers act on the whole country.
class BufModel : public StatCompositor {
public:
    static constexpr cm::ObjectType kObjectType = cm::OT_BUF;

    BufModel() : StatCompositor(kObjectType) {}
    static BufModel* create(const pb::buf::BufUsed& used);
    /// A global buff, which lasts until its type's period ends.
    static BufModel* create(const pb::buf::BufType& type);
    void initWithBuf(const pb::buf::BufUsed& used);

    /// Both are the buff type's id, but `getTypeId` is 0 for a type that static data lacks.
    int64_t getId() const { return used_.id(); }
    int64_t getTypeId() const { return bufType_.id(); }
    int64_t getExpiredTime() const { return used_.expiretime(); }
    /// The id of the object that the buff was put on, or 0.
    int64_t getPath() const { return used_.path().empty() ? 0 : used_.path(0).id(); }

    int64_t getActiveFromTimeMs() const { return bufType_.activefromtimems(); }
    int64_t getActiveToTimeMs() const { return bufType_.activetotimems(); }
    int64_t getTtl() const { return bufType_.ttl(); }
    bool isDebuf() const { return bufType_.debuf(); }
    bool isInFight() const { return bufType_.infight(); }
    bool isGlobal() const { return bufType_.global(); }
    bool isHidden() const { return bufType_.hidden(); }
    double getSorter() const { return bufType_.sorter(); }
    cm::ObjectType getTargetObjectType() const { return bufType_.targetobject(); }
    const pb::statvalue::LevelStep* getLevelStep() const;
    /// The global constants that the buff overrides.
    const pb::constants::GlobalConstants& getGlobalConstants() const { return bufType_.constants(); }

    std::string getTitle() const;
    std::string getDescription() const;
    std::string getBaseResouceName() const;
    std::string getAltBaseResouceName() const { return bufType_.altbaseresourcename() + ".png"; }

    StatModifier* getLevelModifier() const { return levelModifier_; }
    void setLevelModifier(StatModifier* modifier) { replaceModifier(levelModifier_, modifier); }
    void setSelfStatModifier(StatModifier* modifier) { replaceStat(selfStatModifier_, modifier); }

private:
    pb::buf::BufUsed used_;
    pb::buf::BufType bufType_;
    engine::Ref<StatModifier> levelModifier_;
    engine::Ref<StatModifier> selfStatModifier_;
};

}  // namespace mclient
