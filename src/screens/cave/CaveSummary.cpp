/*
 * Sums up a cave type as a name, a description and a list of its special prizes. setCave gathers
 * the resources from the drops of all rooms, loads a CavePrizeLayer for each, stacks them in
 * prizesLayer_ and then sizes the box and its background to the stack. The fixed headings are set
 * once, when the layout is loaded. An entry can also be filled from a single drop item, in which
 * case picture and name are centred together.
 */
#include "screens/cave/CaveSummary.h"

#include <cctype>
#include <cstdlib>
#include <set>

#include "engine/render/NineSlice.h"
#include "engine/render/Sprite.h"
#include "engine/text/Label.h"
#include "logic/content/ContentManager.h"
#include "logic/rules/LocString.h"
#include "logic/rules/StaticData.h"
#include "ui/layout/LayoutHelper.h"
#include "ui/widget/badge/ResCreator.h"

namespace {

constexpr TextId kDescriptionHead{1116233};  // "Information"
constexpr TextId kPrizeHead{1594481};
constexpr TextId kUnderText{1594485};
constexpr float kNameGap = 6;
constexpr float kPictureInset = 10;
constexpr float kBoxMargin = 4;

float layoutScale() {
    return GraphicUtils::LayoutHelper::sharedInstance()->getScaleFactor();
}

// Id 0 stands for no text and gives an empty string without a lookup.
std::string textOf(int64_t id) {
    return id == 0 ? std::string() : locString(TextId{id});
}

/// The resources that every cave gives; the summary lists only the others.
bool isCommon(cm::Resource resource) {
    return resource == cm::DIAMOND || resource == cm::GOLD || resource == cm::ORE || resource == cm::WOOD;
}

}  // namespace

CavePrizeLayer* CavePrizeLayer::Load() {
    return loadLayout<CavePrizeLayer>("CavePrizeLayer");
}

void CavePrizeLayer::bind(engine::Binder& layout) {
    layout.member("prizePictureNode", prizePictureNode_);
    layout.member("nameLabel", nameLabel_);
    layout.member("chanceLabel", chanceLabel_);
}

void CavePrizeLayer::setResource(cm::Resource resource) {
    nameLabel_->setText(ResCreator::getLocNameForResource(resource));
    if (engine::Sprite* icon = ContentManager::current().sprite(ResCreator::getTexureNameForResource(resource))) {
        icon->setAnchor({0, 0.5f});
        prizePictureNode_->addChild(icon);
    }
    chanceLabel_->setVisible(false);
}

void CavePrizeLayer::setCaveDrop(const go::CaveDropItem& item) {
    // The name has to be set before its width is measured below.
    nameLabel_->setText(ResCreator::getLocNameForResource(item.resource()));
    engine::Sprite* icon = ContentManager::current().sprite(ResCreator::getTexureNameForResource(item.resource()));
    if (!icon) {
        return;
    }
    icon->setAnchor({0, 0.5f});
    prizePictureNode_->addChild(icon);
    const float scale = layoutScale();
    const float iconWidth = icon->contentSize().width;
    // Picture, gap and name are centred as one block, shifted right by the inset. With scale 1, an
    // icon of 20, a name of 54, an entry of 200 and a picture node of no width, total is 80, the
    // node goes to 10 + 100 - 40 = 70 and the name to 70 + 10 + 6 = 86.
    const float total = iconWidth + nameLabel_->contentSize().width + kNameGap * scale;
    prizePictureNode_->setPositionX(kPictureInset * scale + contentSize().width / 2 - total / 2 +
                                    prizePictureNode_->contentSize().width / 2);
    nameLabel_->setPositionX(prizePictureNode_->position().x + iconWidth / 2 + kNameGap * scale);
}

engine::Color CavePrizeLayer::colorFromUInt(const std::string& text) {
    char* end = nullptr;
    const unsigned long value = std::strtoul(text.c_str(), &end, 16);
    // Only a text that starts with digits is a colour; strtoul would take a sign or blanks too.
    if (text.empty() || !std::isxdigit(static_cast<unsigned char>(text.front()))) {
        return {0, 0, 0};
    }
    // Only the low 24 bits count: "FF8000" gives 255, 128, 0. Parsing ends at the first character
    // that is not a hexadecimal digit, so "12zz" reads as 0x12 and gives 0, 0, 18.
    return {static_cast<uint8_t>((value >> 16) & 0xff), static_cast<uint8_t>((value >> 8) & 0xff),
            static_cast<uint8_t>(value & 0xff)};
}

CaveSummary* CaveSummary::Load() {
    return loadLayout<CaveSummary>("CaveSummary");
}

void CaveSummary::bind(engine::Binder& layout) {
    layout.member("caveName", caveName_);
    layout.member("descriptionHead", descriptionHead_);
    layout.member("descriptionText", descriptionText_);
    layout.member("prizesLayer", prizesLayer_);
    layout.member("prizeHead", prizeHead_);
    layout.member("prizes", prizes_);
    layout.member("prizesBack", prizesBack_);
    layout.member("underLabel", underLabel_);
}

void CaveSummary::onLayoutLoaded() {
    descriptionHead_->setText(locString(kDescriptionHead));
    prizeHead_->setText(locString(kPrizeHead));
    underLabel_->setText(locString(kUnderText));
}

void CaveSummary::setCave(const go::CaveType& cave) {
    isFilled_ = true;
    caveName_->setText(textOf(cave.titleid()));
    descriptionText_->setText(textOf(cave.descriptionid()));

    const StaticData& data = StaticData::current();
    // A set, so a resource dropped in several rooms is listed once, in the order of the enum
    // values.
    std::set<cm::Resource> resources;
    for (const go::CaveRoom& room : cave.rooms()) {
        const go::CaveDrop* drop = StaticData::find(data.getCaveDropMap(), room.cavedropid());
        if (!drop) {
            continue;
        }
        for (const go::CaveDropItem& item : drop->items()) {
            // An item with a countmin of 0 is left out, even if its drop can give some.
            if (!isCommon(item.resource()) && item.countmin() > 0) {
                resources.insert(item.resource());
            }
        }
    }
    float height = 0;
    int index = 0;
    for (const cm::Resource resource : resources) {
        CavePrizeLayer* entry = CavePrizeLayer::Load();
        if (!entry) {
            continue;
        }
        entry->setResource(resource);
        height = entry->contentSize().height;
        // Centred on the box, which the prize layer's place halves.
        entry->setIgnoresAnchor(false);
        entry->setAnchor({0.5f, 0});
        entry->setPosition({0, static_cast<float>(index) * height});
        prizesLayer_->addChild(entry);
        // Counts only the entries that loaded, so a failed one leaves no gap in the stack.
        ++index;
    }
    const float scale = layoutScale();
    // Three entries of height 30 at scale 1 give a box 94 high; the layer starts 2 above the
    // bottom, which leaves 2 at the top. Without special prizes only the margin of 4 remains.
    const engine::Size box{prizes_->contentSize().width, static_cast<float>(index) * height + kBoxMargin * scale};
    prizes_->setContentSize(box);
    prizesLayer_->setPosition({box.width * 0.5f, 2 * scale});
    prizesBack_->setPreferredSize(box);
    prizesBack_->setPosition(box.center());
}
