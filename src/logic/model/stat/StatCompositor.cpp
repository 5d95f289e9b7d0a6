/*
 * Computes the stats of nodes in a tree and keeps them cached in `stats_`. A node's stats come
 * from its own `statMods_` and from the `mods_` of its ancestors, filtered by the groups that its
 * type belongs to. A modifier that a node gives out is remembered in `selfMods_` but takes effect
 * from the parent's `mods_`, or waits in the node's own while it has no parent. Changes to `mods_`
 * travel down through `change`, and a new parent makes the whole subtree recompute. Batching on a
 * node or an ancestor suspends both.
 */
#include "logic/model/stat/StatCompositor.h"

#include <algorithm>
#include <cinttypes>

#include "engine/base/Log.h"
#include "logic/rules/StaticData.h"

namespace {

using pb::statvalue::LevelStep;
using pb::statvalue::ModValue;
using pb::statvalue::StatValue;

/// Stands in an empty step for a missing one.
const LevelStep& stepOf(const StatModifier& modifier) {
    const LevelStep* step = modifier.getLevelStep();
    return step ? *step : LevelStep::default_instance();
}

template <class Item>
bool eraseFirst(std::vector<engine::Ref<Item>>& items, const Item* item) {
    // Removes one entry per call, so a pointer that is listed twice keeps its other entry.
    const auto found = std::ranges::find_if(items, [&](const Item* held) { return held == item; });
    if (found == items.end()) {
        return false;
    }
    items.erase(found);
    return true;
}

template <class Predicate>
StatCompositor* findChild(const StatCompositor::Children& children, Predicate matches) {
    const auto found = std::ranges::find_if(children, matches);
    return found == children.end() ? nullptr : found->get();
}

void printValues(const char* title, const StatCompositor::Modifiers& modifiers) {
    engine::log("%s", title);
    for (const StatModifier* modifier : modifiers) {
        for (const StatValue& value : stepOf(*modifier).stats()) {
            engine::log("%s [type - %d] - %" PRId64, StatName_Name(value.statname()).c_str(), value.valuetype(),
                        value.value());
        }
    }
}

}  // namespace

StatCompositor::~StatCompositor() {
    for (StatCompositor* child : children_) {
        // A child that is still held elsewhere would otherwise keep a pointer to a destroyed
        // parent.
        child->parent_ = nullptr;
    }
}

double StatCompositor::getStat(StatName name, double fallback) const {
    const auto found = stats_.find(name);
    // The fallback serves only a stat with no entry; an entry whose total is 0 gives 0.
    return found == stats_.end() ? fallback : found->second.total();
}

SingleEffectiveStat StatCompositor::getSingleEffectiveStat(StatName name) const {
    const auto found = stats_.find(name);
    return found == stats_.end() ? SingleEffectiveStat{} : found->second;
}

void StatCompositor::addChild(StatCompositor* child) {
    ENGINE_ASSERT(child, "addChild needs a child");
    if (!child) {
        return;
    }
    // The child must be listed before `setParent`, whose modifier updates walk `children_`.
    children_.emplace_back(child);
    child->setParent(this);
    if (!isBatching()) {
        collectStat();
        changeInform();
        child->changeInform();
    }
}

void StatCompositor::removeChild(StatCompositor* child) {
    ENGINE_ASSERT(child, "removeChild needs a child");
    // `children_` may hold the last reference, and the child is still needed after the erase.
    const engine::Ref<StatCompositor> held = child;
    if (eraseFirst(children_, child)) {
        child->setParent(nullptr);
    }
}

void StatCompositor::removeAllChildren() {
    // With the list emptied first, withdrawing one child's modifiers does not recompute siblings
    // that are about to leave too.
    for (StatCompositor* child : std::exchange(children_, {})) {
        child->setParent(nullptr);
    }
}

void StatCompositor::setParent(StatCompositor* parent) {
    if (parent == parent_) {
        return;
    }
    // Without a parent, a node holds its own modifiers. When a buff joins the country, its
    // modifier thus moves from the buff's `mods_` to the country's, and on removal it moves back.
    StatCompositor* oldHolder = parent_ ? parent_ : this;
    StatCompositor* newHolder = parent ? parent : this;
    parent_ = parent;
    for (StatModifier* modifier : selfMods_) {
        eraseFirst(oldHolder->mods_, modifier);
        oldHolder->changeDirtyByModifier(*modifier);
        newHolder->addModifier(modifier, true);
    }
    // Needed even when no modifier moved, because the ancestors that the subtree inherits from are
    // different now.
    if (!isBatching()) {
        collectStat();
        collectDescendants();
    }
}

StatCompositor* StatCompositor::getChild(int id) const {
    return findChild(children_, [&](const StatCompositor* child) { return child->nodeId_ == id; });
}

StatCompositor* StatCompositor::getChild(cm::ObjectType type, int id) const {
    return findChild(children_,
                     [&](const StatCompositor* child) { return child->type_ == type && child->nodeId_ == id; });
}

// The width of the id picks the overload: an `int` is compared with the node id, an `int64_t` with
// the type id.
StatCompositor* StatCompositor::getChild(cm::ObjectType type, int64_t typeId) const {
    return findChild(children_,
                     [&](const StatCompositor* child) { return child->type_ == type && child->typeId_ == typeId; });
}

bool StatCompositor::containsObject(const StatCompositor* node) const {
    return node && node->parent_ == this;
}

int StatCompositor::getChildCount(cm::ObjectType type, int64_t typeId) const {
    return static_cast<int>(std::ranges::count_if(children_, [&](const StatCompositor* child) {
        // A `typeId` of -1 counts all children of the object type.
        return child->type_ == type && (typeId == -1 || child->typeId_ == typeId);
    }));
}

void StatCompositor::addStat(StatModifier* modifier) {
    const LevelStep* step = modifier ? modifier->getLevelStep() : nullptr;
    if (!step) {
        return;
    }
    statMods_.emplace_back(modifier);
    for (const StatValue& value : step->stats()) {
        SingleEffectiveStat& stat = stats_[value.statname()];
        // Adding can build on the cached parts. If one step names a stat twice, listeners hear of
        // it twice, first with the partial total.
        stat.add(value);
        if (changeInforming_) {
            changed(value.statname(), stat.total());
        }
    }
}

void StatCompositor::removeStat(StatModifier* modifier) {
    if (!modifier) {
        return;
    }
    // Fetched before the erase, which may drop the last reference to the modifier.
    const LevelStep& step = stepOf(*modifier);
    eraseFirst(statMods_, modifier);
    for (const StatValue& value : step.stats()) {
        // Recomputed rather than subtracted: a relative value of -100 turns its part into 0, and
        // no division could bring the rest back.
        collectStat(value.statname());
        if (changeInforming_) {
            changed(value.statname(), getStat(value.statname()));
        }
    }
}

void StatCompositor::addModifier(StatModifier* modifier, bool fromChild) {
    if (!modifier) {
        return;
    }
    if (!fromChild) {
        selfMods_.emplace_back(modifier);
    }
    // Goes up one level only. The parent gets it with `fromChild` set, so it stores it in `mods_`
    // and not in its own `selfMods_`.
    if (!fromChild && parent_) {
        parent_->addModifier(modifier, true);
    } else if (modifier->getLevelStep()) {
        mods_.emplace_back(modifier);
        changeDirtyByModifier(*modifier);
    }
}

void StatCompositor::removeModifier(StatModifier* modifier) {
    const engine::Ref<StatModifier> held = modifier;
    // The erase happens even without a parent; the condition then fails and the next branch clears
    // the node's own `mods_`.
    if (eraseFirst(selfMods_, modifier) && parent_) {
        parent_->removeModifier(modifier);
    } else if (eraseFirst(mods_, modifier)) {
        changeDirtyByModifier(*modifier);
    }
}

bool StatCompositor::isSameStep(const StatModifier* a, const StatModifier* b) {
    // A null equals nothing, not even another null, so the replace methods then go on to calls
    // that ignore null.
    return a && b && a->getTypeID() == b->getTypeID() && a->getLevel() == b->getLevel();
}

void StatCompositor::replaceModifier(engine::Ref<StatModifier>& held, StatModifier* modifier) {
    if (!isSameStep(held, modifier)) {
        // `held` already has the new modifier during the removal, while the temporary returned by
        // `exchange` keeps the old one alive.
        removeModifier(std::exchange(held, modifier));
        addModifier(modifier, false);
    }
}

void StatCompositor::replaceStat(engine::Ref<StatModifier>& held, StatModifier* modifier) {
    if (!isSameStep(held, modifier)) {
        removeStat(std::exchange(held, modifier));
        addStat(modifier);
    }
}

const StatCompositor::Groups* StatCompositor::groups() const {
    return StaticData::find(StaticData::current().getGroupLinksByObject(), {type_, typeId_});
}

bool StatCompositor::isBatching() const {
    // A batch on one node covers everything beneath it.
    return batching_ || (parent_ && parent_->isBatching());
}

StatCompositor::Values StatCompositor::inheritedValues() const {
    Values values;
    const Groups* own = parent_ ? groups() : nullptr;
    if (!own) {
        return values;
    }
    const auto matches = [&](const pb::statvalue::FilterItem& filter) { return own->contains(filter.whereid()); };
    // Starts at the parent, so a node's own `mods_` do not act on itself.
    for (const StatCompositor* ancestor = parent_; ancestor; ancestor = ancestor->parent_) {
        for (const StatModifier* modifier : ancestor->mods_) {
            for (const ModValue& mod : stepOf(*modifier).mods()) {
                // One matching filter is enough and more add nothing: a node in groups 3 and 5
                // takes a value filtered for both just once.
                if (std::any_of(mod.filrer().begin(), mod.filrer().end(), matches)) {
                    values.push_back(&mod.value());
                }
            }
        }
    }
    return values;
}

void StatCompositor::collectStat() {
    collectStat(inheritedValues());
}

void StatCompositor::previewUnder(StatCompositor* parent) {
    // Only the pointer is swapped; no modifiers move and neither parent's child list changes. The
    // previewed stats stay in `stats_` after the parent is restored, until something recomputes
    // them.
    StatCompositor* const own = std::exchange(parent_, parent);
    collectStat();
    parent_ = own;
}

void StatCompositor::collectStat(const Values& inherited) {
    // Stats without a source lose their entry here, so `getStat` returns its fallback for them.
    stats_.clear();
    for (const StatModifier* modifier : statMods_) {
        for (const StatValue& value : stepOf(*modifier).stats()) {
            stats_[value.statname()].add(value);
        }
    }
    for (const StatValue* value : inherited) {
        stats_[value->statname()].add(*value);
    }
}

void StatCompositor::collectStat(StatName name) {
    SingleEffectiveStat& stat = stats_[name];
    // Unlike the full recompute, this keeps the entry and its name even when no value is left. A
    // delivery discount that was there before then totals 1, other stats 0.
    stat.reset();
    for (const StatModifier* modifier : statMods_) {
        for (const StatValue& value : stepOf(*modifier).stats()) {
            if (value.statname() == name) {
                stat.add(value);
            }
        }
    }
    for (const StatValue* value : inheritedValues()) {
        if (value->statname() == name) {
            stat.add(*value);
        }
    }
}

void StatCompositor::collectDescendants() {
    // Siblings of one type inherit the same values.
    std::map<StaticData::ObjectKey, Values> inherited;
    for (StatCompositor* child : children_) {
        const auto [entry, isNew] = inherited.try_emplace({child->type_, child->typeId_});
        if (isNew) {
            entry->second = child->inheritedValues();
        }
        child->collectStat(entry->second);
        // Values come from the ancestors' `mods_`, not from their computed stats, so no level has
        // to wait for another's result.
        child->collectDescendants();
    }
}

void StatCompositor::changeDirtyByModifier(const StatModifier& modifier) {
    if (isBatching()) {
        return;
    }
    for (const ModValue& mod : stepOf(modifier).mods()) {
        // A node that matches two filters is recomputed twice. The result is the same, since each
        // pass starts from neutral parts.
        for (const auto& filter : mod.filrer()) {
            change(filter.whereid(), mod.value());
        }
    }
}

// Only the name in `value` is used; the amounts are read again from `mods_`. Callers must
// therefore update `mods_` first. Children are handled before the node itself, so their listeners
// hear first.
void StatCompositor::change(int64_t groupId, const StatValue& value) {
    for (StatCompositor* child : children_) {
        child->change(groupId, value);
    }
    if (const Groups* own = groups(); own && own->contains(groupId)) {
        // Recomputed whether or not the node informs: one that does not would show the changed part at its neutral
        // value, a wrong stat, until something else recomputed it.
        collectStat(value.statname());
        if (changeInforming_) {
            changed(value.statname(), getStat(value.statname()));
        }
    }
}

void StatCompositor::setChangeInformingOn(bool on) {
    changeInforming_ = on;
    // Tells the current totals when informing is switched on, because changes made while it was
    // off were not announced. When it is switched off, this does nothing.
    changeInform();
}

void StatCompositor::changeInform() {
    if (changeInforming_) {
        // A copy, because a listener may change the stats.
        for (const auto& [name, stat] : std::map(stats_)) {
            changed(name, stat.total());
        }
    }
}

void StatCompositor::informSubtree() {
    changeInform();
    for (StatCompositor* child : children_) {
        child->informSubtree();
    }
}

void StatCompositor::print() const {
    engine::log("RealStats [%s (type %" PRId64 "), id=%d ]", ObjectType_Name(type_).c_str(), typeId_, nodeId_);
    for (const auto& [name, stat] : stats_) {
        // The parts are printed in the order base, absolute, relative. These three types are
        // valid, so `get` does not return null here.
        engine::log("%s - %.2f (%.2f,%.2f,%.2f)", StatName_Name(name).c_str(), stat.total(), stat.get(cm::BASE)->value,
                    stat.get(cm::ABSOLUTE)->value, stat.get(cm::RELATIVE)->value);
    }
    printValues("Stat", statMods_);
    printValues("SelfMods", selfMods_);
    engine::log("Mods");
    for (const StatModifier* modifier : mods_) {
        for (const ModValue& mod : stepOf(*modifier).mods()) {
            std::string names;
            for (const auto& filter : mod.filrer()) {
                // Groups that static data lacks are left out of the printed filter.
                if (const auto* group = StaticData::find(StaticData::current().getGroups(), filter.whereid())) {
                    names += group->name() + " , ";
                }
            }
            engine::log("%s [type - %s] - %" PRId64 " (filter - %s)", StatName_Name(mod.value().statname()).c_str(),
                        ValueType_Name(mod.value().valuetype()).c_str(), mod.value().value(), names.c_str());
        }
    }
}
