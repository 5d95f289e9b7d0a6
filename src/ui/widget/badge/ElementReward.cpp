/*
 * Turns a reward's type, id and amount into a picture name and a text, and puts both on a tile.
 * The type picks the table in which the id is looked up, and an empty name stands for "no picture"
 * along the whole path. Picture and amount are handled apart, so a reward without a picture still
 * gets its amount written.
 */
#include "ui/widget/badge/ElementReward.h"

#include "engine/text/Label.h"
#include "logic/content/ContentManager.h"
#include "logic/core/StringUtils.h"
#include "logic/model/Client.h"
#include "logic/rules/ModelsFacade.h"
#include "logic/rules/StaticData.h"
#include "logic/rules/models/GeneralModel.h"
#include "ui/layout/LayoutHelper.h"
#include "ui/widget/GraphicUtils.h"
#include "ui/widget/Metrics.h"

namespace {

// An unknown id and a record without a picture name both end as an empty string. Testing the name
// before the suffix is added keeps a bare ".png" from passing for a picture.
template <class Record>
std::string pictureOf(const StaticData::Table<Record>& table, int64_t id) {
    const Record* record = StaticData::find(table, id);
    return record && !record->baseresourcename().empty() ? record->baseresourcename() + ".png" : "";
}

std::string portraitOf(int64_t generalId) {
    const auto& generals = Client::sharedInstance()->getModelsFacade()->getGeneralModel();
    const std::string& name = generals->findStaticDataGeneral(generalId).small_icon_name();
    return name.empty() ? "" : name + ".png";
}

}  // namespace

ElementReward* ElementReward::load() {
    return loadLayout<ElementReward>("ElementReward");
}

std::string ElementReward::getSpriteName(cm::ObjectType type, int64_t id) {
    const StaticData& data = StaticData::current();
    switch (type) {
    case cm::OT_UNIT:
        return pictureOf(data.getUnitTypes(), id);
    case cm::OT_RESOURCE:
        return getResourcePictureName(id);
    case cm::OT_DROPBOX:
        return pictureOf(data.getDropBoxMap(), id);
    case cm::OT_ITEM:
        return pictureOf(data.getItemTypeMap(), id);
    case cm::OT_GENERAL:
        return portraitOf(id);
    default:
        return "";
    }
}

std::string ElementReward::getResourcePictureName(int64_t resource) {
    static const StaticData::Table<std::string> kPictures{{cm::DIAMOND, "resource_gem.png"},
                                                          {cm::GOLD, "resource_gold.png"},
                                                          {cm::ORE, "resource_ore.png"},
                                                          {cm::WOOD, "resource_wood.png"},
                                                          {cm::magic_stone, "resource_bub_spark.png"}};
    // The id of a resource reward is the resource's own number. One outside these five gives an
    // empty name, which setReward takes as no picture.
    const std::string* picture = StaticData::find(kPictures, resource);
    return picture ? *picture : "";
}

void ElementReward::bind(engine::Binder& layout) {
    layout.member("rewardLayer", rewardLayer_);
    layout.member("rewardLabel", rewardLabel_);
}

// The label is written here, so bind must have filled the pointers before this runs.
void ElementReward::onLayoutLoaded() {
    setIgnoresAnchor(false);
    rewardLabel_->setText("");
}

void ElementReward::setReward(cm::ObjectType type, int64_t id, int64_t amount) {
    // 1 is the first amount that is formatted; 0 and negative ones read "--".
    if (amount < 1) {
        hideAmount();
    } else {
        rewardLabel_->setText(StringUtils::getStringByAmount(amount));
    }

    // The old picture goes before the lookup can return early. Otherwise a reward without a
    // picture would keep the previous one's above its own amount.
    rewardLayer_->removeAllChildren();
    const std::string name = getSpriteName(type, id);
    engine::Sprite* picture = name.empty() ? nullptr : ContentManager::current().sprite(name);
    if (!picture) {
        return;
    }
    scaleSpriteBySize(picture, rewardLayer_->contentSize());
    picture->setPosition(rewardLayer_->contentSize().center() - engine::Point{0, scaled(1)});
    rewardLayer_->addChild(picture);
}

void ElementReward::setReward(const cm::ValuedResource& reward) {
    setReward(reward.description().type(), reward.description().spec(), reward.amount());
}

void ElementReward::hideAmount() {
    rewardLabel_->setText("--");
}

// setReward writes the label in both of its branches, so call this after it, not before.
void ElementReward::clearAmount() {
    rewardLabel_->setText("");
}
