#include "screens/event/EventGoT.h"

#include "engine/control/Button.h"
#include "engine/layout/LayoutRegistry.h"
#include "engine/render/Sprite.h"
#include "engine/text/Label.h"
#include "logic/platform/CommonUtils.h"
#include "logic/rules/LocString.h"
#include "logic/rules/StaticData.h"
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
    // TODO(post): addUnit for each of kRoles: a PostViewUnitCell with only the unit type and setLabelCount(-1),
    // anchored at (0.35, 0.46), in a row about the centre of layerIcons_, 1.1 widths apart. Its button has
    // kWindowContentTouchPriority and runs onUnitPress, which opens UnitInfoView with setUnitDefault(type, 0).
    Defaults::setIntegerForKey(kLastShowingKey, static_cast<int32_t>(ProcessCenter::now() / kStoredUnitMs));
}

void EventGoTInfo::bind(engine::Binder& layout) {
    layout.member("labelHead", labelHead_);
    layout.member("timeLayerRemain", timeLayerRemain_);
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
    for (size_t index = 0; index < roles_.size(); ++index) {
        roles_[index].setUnit(kRoles[index].unitType);
        for (size_t block = 0; block < roles_[index].blocks.size(); ++block) {
            roles_[index].blocks[block]->setText(locString(kRoles[index].blocks[block]));
        }
    }
    timeLayerRemain_->setVisible(false);
}

void EventGoTInfo::onButtonRoleInfoPress(engine::Node* sender) {
    if (const auto index = static_cast<size_t>(sender->tag() - 1); index < roles_.size()) {
        roles_[index].onButtonRoleInfoPress();
    }
}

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
    // TODO(unit): unless getunitID() is 0, UnitInfoView::Load() and setUnitDefault(getunitID(), 0).
}

void registerEventPopups() {
    engine::LayoutRegistry::instance().add<EventGoT>("EventGoT");
    engine::LayoutRegistry::instance().add<EventGoTInfo>("EventGoTInfo");
}
