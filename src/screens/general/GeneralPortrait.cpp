#include "screens/general/GeneralPortrait.h"

#include "general.pb.h"

#include "engine/render/Sprite.h"
#include "engine/text/Label.h"
#include "logic/content/ContentManager.h"
#include "logic/core/Formats.h"
#include "logic/model/Client.h"
#include "logic/rules/ModelsFacade.h"
#include "logic/rules/models/GeneralModel.h"
#include "ui/layout/LayoutHelper.h"

namespace {

constexpr int kTimeParts = 2;

}  // namespace

GeneralPortrait* GeneralPortrait::load() {
    return loadLayout<GeneralPortrait>("GeneralPortrait");
}

void GeneralPortrait::bind(engine::Binder& layout) {
    layout.member("stateLayer", stateLayer_);
    layout.member("stateSprite", stateSprite_);
    layout.member("generalSprite", generalSprite_);
    layout.member("timeLabel", timeLabel_);
    layout.member("selectLayer", selectLayer_);
}

void GeneralPortrait::onLayoutLoaded() {
    setVisibleSelectedFrame(false);
    setState(GeneralState::Free, 0);
}

engine::SpriteFrame* GeneralPortrait::getFrame(const std::string& name) {
    return ContentManager::current().spriteFrameInternal(name + ".png");
}

void GeneralPortrait::setGeneralId(int64_t generalId) {
    generalId_ = generalId;
    const auto& description =
        Client::sharedInstance()->getModelsFacade()->getGeneralModel()->findStaticDataGeneral(generalId);
    engine::SpriteFrame* frame =
        description.small_icon_name().empty() ? nullptr : getFrame(description.small_icon_name());
    setSpriteFrame(frame ? frame : getFrame(kDefaultFrameName));
}

void GeneralPortrait::setState(GeneralState, int64_t finishTime) {
    timeLabel_->setText("");
    stateLayer_->setVisible(false);
    if (engine::SpriteFrame* frame = getFrame(kFreeFrameName)) {
        stateSprite_->setFrame(frame);
    }
    setFinishTime(finishTime);
    start();
}

void GeneralPortrait::showCountdown(int64_t stateEndTime) {
    if (stateEndTime > 0) {
        setFinishTime(stateEndTime);
        start();
    } else {
        stop();
    }
}

void GeneralPortrait::update() {
    timeLabel_->setText(GraphicUtils::makeTimeFormatString(getLeftTime(), true, kTimeParts, false));
}

void GeneralPortrait::setVisibleSelectedFrame(bool visible) {
    selectLayer_->setVisible(visible);
}

bool GeneralPortrait::isSelectedFrameVisible() const {
    return selectLayer_->isVisible();
}
