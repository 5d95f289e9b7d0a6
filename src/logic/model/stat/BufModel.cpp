/*
 * Builds a buff node from a server record or from a static buff type; both ways end in
 * `initWithBuf`. That keeps the record, looks up the type under the same id and hangs two
 * modifiers on the node. The getters then read from the stored record and type.
 */
#include "logic/model/stat/BufModel.h"

#include <cinttypes>

#include "engine/base/Log.h"
#include "logic/rules/LocString.h"
#include "logic/rules/StaticData.h"

namespace mclient {

BufModel* BufModel::create(const pb::buf::BufUsed& used) {
    auto* buf = engine::create<BufModel>();
    buf->initWithBuf(used);
    return buf;
}

BufModel* BufModel::create(const pb::buf::BufType& type) {
    pb::buf::BufUsed used;
    used.set_id(type.id());
    // The end of the type's period becomes the expiry time that `Bufs` checks. No path is set, so
    // `getPath` gives 0.
    used.set_expiretime(type.activetotimems());
    return create(used);
}

void BufModel::initWithBuf(const pb::buf::BufUsed& used) {
    setID(static_cast<int>(used.id()));
    used_ = used;
    if (const auto* type = StaticData::find(StaticData::current().getBufTypeMap(), used.id())) {
        bufType_ = *type;
    } else {
        engine::log("[BufModel] initWithBuf error buf type not found:%" PRId64, used.id());
    }
    setSelfStatModifier(StatBufUsedModifier::create(used.id()));
    // A second object for the same id: the one above feeds the buff's own stats, this one moves to
    // the parent's `mods_`.
    setLevelModifier(StatBufUsedModifier::create(used.id()));
}

const pb::statvalue::LevelStep* BufModel::getLevelStep() const {
    return bufType_.levelsteps().empty() ? nullptr : &bufType_.levelsteps(0);
}

std::string BufModel::getTitle() const {
    return bufType_.titleid() == 0 ? "" : locString(bufType_.titleid());
}

std::string BufModel::getDescription() const {
    return bufType_.descriptionid() == 0 ? "" : locString(bufType_.descriptionid());
}

std::string BufModel::getBaseResouceName() const {
    return bufType_.has_baseresourcename() ? bufType_.baseresourcename() + ".png" : "";
}

}  // namespace mclient
