/*
 * Drives two popups of one event, an announcement and a page of roles, which share the table of
 * units and texts. `isNeedShow` decides whether the announcement is due, and loading it stores the
 * time that the next decision reads. The announcement builds a row of unit tiles in code, while
 * the roles page fills numbered cells that its layout provides. In both, a press on a unit opens
 * the unit's info view.
 */
#include "screens/event/EventGoT.h"

#include "unit.pb.h"

#include "engine/control/Button.h"
#include "engine/layout/LayoutRegistry.h"
#include "engine/render/Sprite.h"
#include "engine/text/Label.h"
#include "logic/platform/CommonUtils.h"
#include "logic/rules/LocString.h"
#include "logic/rules/StaticData.h"
#include "screens/army/PostViewUnitCell.h"
#include "screens/army/UnitInfoView.h"
#include "ui/layout/LayoutHelper.h"
#include "ui/widget/progress/TimeLayer.h"
#include "ui/window/TouchPriorities.h"

namespace {

using Defaults = CommonUtils::OwnUserDefualt;

constexpr int64_t kEventEndMs = 1461229200000;
constexpr int64_t kDayMs = 86400000;
constexpr const char* kLastShowingKey = "event_got_prev_time";
/// The time of the last showing is stored in these units, so that it fits an int.
constexpr int64_t kStoredUnitMs = 1 << 20;

constexpr TextId kHeadText{42188229};
constexpr TextId kBodyText{42188239};
constexpr TextId kTimeLeftText{42188234};
constexpr TextId kRolesHeadText{42189844};
constexpr engine::Point kTileAnchor{0.35f, 0.46f};
/// Tiles stand this many widths apart.
constexpr float kTileSpacing = 1.1f;

// The announcement reads just the unit type; the roles page also puts the two texts beside the
// unit.
struct Role {
    int64_t unitType;
    TextId blocks[2];
};

constexpr Role kRoles[] = {
    {42187811, {TextId{42189814}, TextId{42189819}}},
    {42187900, {TextId{42189824}, TextId{42189829}}},
    {42187895, {TextId{42189834}, TextId{42189839}}},
};

}  // namespace

// True before the event's end if more than a day has passed since the stored showing. A stored
// 1393000 stands for 1460666368000 ms, so the popup is due again after 1460752768000. Storing
// rounds down by less than one unit, about 17.5 minutes, so the pause can be that much shorter
// than a day. The 64-bit unit keeps the product from overflowing an int.
bool EventGoT::isNeedShow() {
    const int64_t now = ProcessCenter::now();
    return now < kEventEndMs && Defaults::getIntegerForKey(kLastShowingKey) * kStoredUnitMs + kDayMs < now;
}

EventGoT* EventGoT::load() {
    return loadLayout<EventGoT>("EventGoT");
}

void EventGoT::bind(engine::Binder& layout) {
    layout.member("layerHolder", layerHolder_);
    layout.member("labelHead", labelHead_);
    layout.member("layerIcons", layerIcons_);
    layout.member("labelText", labelText_);
    layout.member("timeLayerRemain", timeLayerRemain_);
}

void EventGoT::onLayoutLoaded() {
    labelHead_->setText(locString(kHeadText));
    labelText_->setText(locString(kBodyText));
    timeLayerRemain_->setFntFile("Tahoma24Bold5Shadow.fnt");
    timeLayerRemain_->setFontColor({246, 215, 93}, true);
    timeLayerRemain_->setLabel(locString(kTimeLeftText));
    timeLayerRemain_->setTime(kEventEndMs, TimeLayer::TimeType::Deadline);
    for (size_t index = 0; index < std::size(kRoles); ++index) {
        addUnit(kRoles[index].unitType, index);
    }
    // Loading the popup already counts as a showing, whether or not the player closes it. The
    // division must use the same unit as `isNeedShow`; it brings the millisecond time down to a
    // little over a million, which fits 32 bits.
    Defaults::setIntegerForKey(kLastShowingKey, static_cast<int32_t>(ProcessCenter::now() / kStoredUnitMs));
}

// Places one tile of a row that is centred on the icon layer and opens the unit's info when
// pressed.
void EventGoT::addUnit(int64_t unitType, size_t index) {
    PostViewUnitCell* tile = PostViewUnitCell::Load();
    // A bare unit with nothing but its type is enough here, since the tile stands for a kind of
    // unit and not for one the player owns.
    pb::unit::Unit unit;
    unit.set_unittypeid(unitType);
    tile->setUnit(unit);
    tile->setLabelCount(-1);
    tile->setAnchor(kTileAnchor);
    const float width = tile->getContentSize().width * kTileSpacing;
    // Measures from the middle of the row: with three roles the indexes 0, 1 and 2 give -1, 0 and
    // 1 steps, so tiles 100 wide sit at -110, 0 and 110. The casts come first because unsigned
    // subtraction would wrap for the left tile.
    const float offset = (static_cast<float>(index) - static_cast<float>(std::size(kRoles) - 1) / 2) * width;
    const engine::Point centre = layerIcons_->contentSize().center();
    tile->setPosition({centre.x + offset, centre.y});
    tile->getButton()->setTouchPriority(kWindowContentTouchPriority);
    tile->setCallback(engine::EventHandler(this, &EventGoT::onUnitPress));
    layerIcons_->addChild(tile);
}

void EventGoT::onUnitPress(engine::Object* sender) {
    // A sender of another class, or none, is ignored.
    if (auto* tile = dynamic_cast<PostViewUnitCell*>(sender)) {
        UnitInfoView::Load()->setUnitDefault(tile->getCellId(), 0);
    }
}

void EventGoTInfo::bind(engine::Binder& layout) {
    layout.member("labelHead", labelHead_);
    layout.member("timeLayerRemain", timeLayerRemain_);
    // Layout names count from 1: the first cell takes "labelName1", "layerImage1" and
    // "buttonRoleInfo1", and its texts are "labelBlock11" and "labelBlock12".
    for (size_t index = 0; index < roles_.size(); ++index) {
        const std::string number = std::to_string(index + 1);
        RoleCell& role = roles_[index];
        layout.member("labelName" + number, role.name);
        layout.member("layerImage" + number, role.picture);
        layout.member("buttonRoleInfo" + number, role.infoButton);
        layout.member("labelBlock" + number + "1", role.blocks[0]);
        layout.member("labelBlock" + number + "2", role.blocks[1]);
    }
    layout.selector("onButtonRoleInfoPress", &EventGoTInfo::onButtonRoleInfoPress);
}

void EventGoTInfo::onLayoutLoaded() {
    labelHead_->setText(locString(kRolesHeadText));
    // The same index runs over the cells and `kRoles`, so there must not be more cells than roles,
    // nor more text blocks in a cell than a role has.
    for (size_t index = 0; index < roles_.size(); ++index) {
        roles_[index].setUnit(kRoles[index].unitType);
        for (size_t block = 0; block < roles_[index].blocks.size(); ++block) {
            roles_[index].blocks[block]->setText(locString(kRoles[index].blocks[block]));
        }
    }
    // This page sets no deadline, so the timer from the layout is hidden.
    timeLayerRemain_->setVisible(false);
}

void EventGoTInfo::onButtonRoleInfoPress(engine::Node* sender) {
    // The buttons' tags count from 1. A tag of 0 gives -1, which turns into a huge unsigned
    // number, so the single comparison rejects tags on both sides of the range.
    if (const auto index = static_cast<size_t>(sender->tag() - 1); index < roles_.size()) {
        roles_[index].onButtonRoleInfoPress();
    }
}

// Shows a unit type in the cell. A type that is unknown or has no title gets an empty name, and a
// missing picture leaves the layer as it is.
void EventGoTInfo::RoleCell::setUnit(int64_t unitType) {
    unitTypeId = unitType;
    const StaticData& data = StaticData::current();
    const auto* type = StaticData::find(data.getUnitTypes(), unitType);
    name->setText(type && type->titleid() != 0 ? locString(TextId{type->titleid()}) : "");
    if (engine::Sprite* sprite = data.getUnitPictureMini(unitType)) {
        sprite->setPosition({picture->contentSize().width / 2, picture->contentSize().height / 2});
        picture->addChild(sprite);
    }
    infoButton->setTouchPriority(kWindowContentTouchPriority);
}

void EventGoTInfo::RoleCell::onButtonRoleInfoPress() {
    // An id of 0 means that there is no unit to show, and the press does nothing.
    if (getunitID() != 0) {
        UnitInfoView::Load()->setUnitDefault(getunitID(), 0);
    }
}

void registerEventPopups() {
    engine::LayoutRegistry::instance().add<EventGoT>("EventGoT");
    engine::LayoutRegistry::instance().add<EventGoTInfo>("EventGoTInfo");
}
