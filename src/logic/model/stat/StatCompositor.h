#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <vector>

#include "engine/base/Ref.h"
#include "logic/model/stat/SingleEffectiveStat.h"
#include "logic/model/stat/StatModifier.h"

/// A node of the player's model tree, with the stats that static data gives it.
///
/// A node's stats are the `stats` of its own level steps, plus those `mods` of its ancestors that name one of its
/// groups. A node's modifiers act through its parent, and so reach the node itself, its siblings and their descendants.
class StatCompositor : public engine::Object {
public:
    using StatName = pb::statvalue::StatName;
    using Children = std::vector<engine::Ref<StatCompositor>>;
    using Modifiers = std::vector<engine::Ref<StatModifier>>;

    explicit StatCompositor(cm::ObjectType type) : type_(type) {}
    StatCompositor(const StatCompositor&) = delete;
    StatCompositor& operator=(const StatCompositor&) = delete;
    ~StatCompositor() override;

    cm::ObjectType getType() const { return type_; }
    /// The static type.
    int64_t getTypeID() const { return typeId_; }
    void setTypeID(int64_t typeId) { typeId_ = typeId; }
    /// The server's id of this city, building, army or column. Not `id()`, which is the engine's.
    int getID() const { return nodeId_; }
    void setID(int id) { nodeId_ = id; }

    /// The stat's total, or `fallback` when the node lacks the stat.
    double getStat(StatName name, double fallback = 0) const;
    bool checkStat(StatName name) const { return stats_.contains(name); }
    SingleEffectiveStat getSingleEffectiveStat(StatName name) const;

    StatCompositor* getParent() const { return parent_; }
    const Children& getChildren() const { return children_; }
    /// A snapshot of the children of class `Node`.
    template <class Node>
    std::vector<Node*> getChildrenOf() const {
        std::vector<Node*> nodes;
        for (StatCompositor* child : children_) {
            if (child->type_ == Node::kObjectType) {
                nodes.push_back(static_cast<Node*>(child));
            }
        }
        return nodes;
    }

    virtual void addChild(StatCompositor* child);
    virtual void removeChild(StatCompositor* child);
    void removeAllChildren();

    virtual StatCompositor* getChild(int id) const;
    virtual StatCompositor* getChild(cm::ObjectType type, int id) const;
    virtual StatCompositor* getChild(cm::ObjectType type, int64_t typeId) const;
    virtual bool containsObject(const StatCompositor* node) const;
    /// A `typeId` of -1 counts every child of the type.
    virtual int getChildCount(cm::ObjectType type, int64_t typeId) const;

    /// The `stats` of the modifier's step become part of this node's own.
    void addStat(StatModifier* modifier);
    void removeStat(StatModifier* modifier);
    /// The `mods` of the modifier's step start to act, through the parent when there is one.
    void addModifier(StatModifier* modifier, bool fromChild);
    void removeModifier(StatModifier* modifier);

    /// Recomputes every stat, or one.
    void collectStat();
    void collectStat(StatName name);
    /// Gives a node outside the tree the stats that it would have under `parent`, which is left as it is.
    void previewUnder(StatCompositor* parent);

    /// While on, every change of a stat is announced through `changed`. Switching it on announces all stats.
    void setChangeInformingOn(bool on);
    bool isChangeInformingOn() const { return changeInforming_; }
    void changeInform();

    void print() const;

protected:
    virtual void changed(StatName /*name*/, double /*value*/) {}

    /// Put `modifier` in the place of `held`, unless the two name the same step.
    void replaceModifier(engine::Ref<StatModifier>& held, StatModifier* modifier);
    void replaceStat(engine::Ref<StatModifier>& held, StatModifier* modifier);
    static bool isSameStep(const StatModifier* a, const StatModifier* b);

    /// Runs `addChildren` and brings the subtree's stats up to date once, in place of once per child.
    template <class Operation>
    void batch(Operation addChildren) {
        batching_ = true;
        addChildren();
        batching_ = false;
        collectDescendants();
        informSubtree();
    }

private:
    using Groups = std::set<int64_t>;
    using Values = std::vector<const pb::statvalue::StatValue*>;

    void setParent(StatCompositor* parent);
    const Groups* groups() const;
    bool isBatching() const;
    /// What the ancestors spread to this node.
    Values inheritedValues() const;
    void collectStat(const Values& inherited);
    void collectDescendants();
    void informSubtree();
    void changeDirtyByModifier(const StatModifier& modifier);
    void change(int64_t groupId, const pb::statvalue::StatValue& value);

    cm::ObjectType type_;
    int64_t typeId_ = -1;
    int nodeId_ = -1;
    StatCompositor* parent_ = nullptr;
    Children children_;

    /// Act on the descendants.
    Modifiers mods_;
    /// Make this node's own stats.
    Modifiers statMods_;
    /// Are lent to the parent's `mods_`, or sit in this node's while it has no parent.
    Modifiers selfMods_;
    std::map<StatName, SingleEffectiveStat> stats_;
    bool changeInforming_ = false;
    bool batching_ = false;
};
