/*
 * Draws a clan emblem by turning sign ids into pictures, one per zone layer, and shows the level
 * on a badge. The layout must be bound first, as the zones and the badge come from it; setIcon
 * then passes each id to setImageForLayer, which finds the zone through the static data.
 */
#include "screens/clan/TabardIconBig.h"

#include <string>

#include "engine/render/Sprite.h"
#include "engine/text/Label.h"
#include "logic/content/ContentManager.h"
#include "logic/rules/StaticData.h"

void TabardIconBig::bind(engine::Binder& layout) {
    for (int zone = 0; zone < kZones; ++zone) {
        // Indexing creates the map entry that the layout fills, for layer_z0 to layer_z5.
        layout.member("layer_z" + std::to_string(zone), zoneLayers_[zone]);
    }
    layout.member("layerLevel", layerLevel_);
    layout.member("labelLevel", labelLevel_);
}

engine::Layer* TabardIconBig::getZoneLayer(int zone) const {
    const auto found = zoneLayers_.find(zone);
    return found == zoneLayers_.end() ? nullptr : found->second.get();
}

void TabardIconBig::setIcon(const pb::guild::GuildIcon& icon) {
    for (const int64_t id : icon.zs()) {
        setImageForLayer(id);
    }
}

void TabardIconBig::setImageForLayer(int64_t signItemId) {
    const pb::guild::GuildSignItem* sign = StaticData::find(StaticData::current().getGuildSignItemMap(), signItemId);
    if (!sign) {
        return;
    }
    // The zone comes from the sign itself, not from its position in the icon's list, so the ids
    // may come in any order; of two signs for one zone, the later one stays.
    engine::Layer* zone = getZoneLayer(sign->order());
    if (!zone) {
        return;
    }
    // Cleared before the picture is looked up, so a sign whose frame is not found also leaves its
    // zone empty instead of showing the previous sign.
    zone->removeAllChildren();
    if (sign->baseresourcename().empty()) {
        return;
    }
    engine::SpriteFrame* frame = ContentManager::current().spriteFrameInternal(sign->baseresourcename() + ".png");
    if (!frame) {
        return;
    }
    auto* picture = engine::create<engine::Sprite>(frame);
    picture->setPosition(zone->contentSize().center());
    zone->addChild(picture);
}

void TabardIconBig::setLevel(int level) {
    if (level < 1) {
        layerLevel_->setVisible(false);
        return;
    }
    layerLevel_->setVisible(true);
    labelLevel_->setText(std::to_string(level));
}
