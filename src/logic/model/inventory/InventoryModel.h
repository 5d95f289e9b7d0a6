#pragma once

#include <cstdint>
#include <string>

#include "static.pb.h"

#include "engine/base/Ref.h"

namespace engine {
class Sprite;
}

/// One inventory item, with its type and the command that using it runs.
class InventoryModel : public engine::Object {
public:
    static InventoryModel* create(const go::Item& item);
    /// An item that the player does not hold, which can be shown but neither used nor sold.
    static InventoryModel* create(int64_t itemTypeId, int count);
    void initWithItem(const go::Item& item);

    const go::Item& getItem() const { return item_; }
    const go::ItemType& getItemType() const { return type_; }
    const go::ItemTypeType& getItemTypeType() const { return category_; }
    const go::ItemTypeKind& getItemTypeKind() const { return kind_; }
    const go::ItemCommand& getItemCommand() const { return command_; }

    int getId() const { return item_.id(); }
    int64_t getTypeId() const { return item_.itemtypeid(); }
    int getCount() const { return item_.count(); }
    int64_t getCreateTime() const { return item_.createtime(); }
    int getQuality() const { return type_.quality(); }
    int getBackground() const { return type_.background(); }
    int64_t getTabId() const { return category_.id(); }
    int getSorter() const { return static_cast<int>(type_.sorter()); }
    bool isStackable() const { return type_.stackable(); }
    bool isShowInRackPack() const { return type_.showinrackpack(); }

    /// Whether the item arrived after the login.
    bool getIsNew() const { return isNew_; }
    void setIsNew(bool isNew) { isNew_ = isNew; }
    bool isPrepareToUse() const { return prepareToUse_; }
    void prepareToUse(bool preparing) { prepareToUse_ = preparing; }

    int64_t getFinishTime() const { return getCreateTime() + int64_t{type_.ttl()} * 1000; }
    /// A stackable item never expires.
    bool isExpired() const;
    bool isShowInventary() const { return isShowInRackPack() && !isExpired() && getCount() > 0; }

    int64_t getSellPrice() const { return type_.saleprice().count(); }
    cm::Resource getSellResouce() const { return type_.saleprice().resource(); }
    bool isCanSell() const { return getSellPrice() > 0 && getId() >= 0; }

    bool isCanUse() const { return command_.id() >= 0 && getId() >= 0; }
    /// Whether the command needs no target, and so can be run from the inventory screen.
    bool isCanUseInInventory() const;
    /// Whether, moreover, the player has what the command needs.
    bool isCanUseByRequirements() const;
    go::ItemCommandIds getCommandId() const { return command_.id() < 0 ? go::ICI_NONE : command_.commandid(); }
    cm::ObjectType getCmdObjectType() const { return isCanUse() ? command_.subject() : cm::OT_UNDEFINED; }
    /// A piece, of which several make another item.
    bool isPart() const { return isCanUse() && getCommandId() == go::ICI_MANUFACTURE; }
    bool isPartsEnought() const { return isPart() && getCount() >= getIntByKey(go::ICK_REQUIRED_ITEMS_COUNT); }

    /// The command's parameters: zero or empty when absent, or when the item cannot be used.
    int64_t getIntByKey(go::ItemCommandKeys key) const;
    float getFloatByKey(go::ItemCommandKeys key) const;
    std::string getStringByKey(go::ItemCommandKeys key) const;

    std::string getSpriteNameBig() const { return type_.baseresourcename() + ".png"; }
    std::string getSpriteNameSmall() const { return type_.altbaseresourcename() + ".png"; }
    /// Empty for an unknown quality or background.
    std::string getFrameSpriteName() const;
    std::string getBackgroundSpriteName() const;
    engine::Sprite* getFrameSprite() const;
    engine::Sprite* getBackgroundSprite() const;

    std::string getName() const;
    std::string getDescription() const;
    std::string getIconTitle() const;
    std::string getCmdName() const;

private:
    const std::string* findParam(go::ItemCommandKeys key) const;
    template <class Number>
    Number readParam(go::ItemCommandKeys key, const char* reader) const;

    go::Item item_;
    go::ItemType type_;
    go::ItemTypeType category_;
    go::ItemTypeKind kind_;
    go::ItemCommand command_;
    bool isNew_ = false;
    bool prepareToUse_ = false;
};
