/*
 * Draws a market resource as an icon with a count, in one panel for the list and another for the
 * selected resource. Once data_ is set, assignDataProcessing draws everything and then connects to
 * the data's signals, which redraw just what has changed. The destructors disconnect again, so
 * every connection made here needs its counterpart in disconnectViewDataSignals.
 */
#include "screens/market/MarketResourceItemPanel.h"

#include "engine/render/Sprite.h"
#include "engine/text/Label.h"
#include "ui/window/GraphicsManager.h"
#include "ui/window/Shader.h"

namespace {

constexpr const char* kNoResourcePicture = "transparent_button.png";

}  // namespace

MarketResourceItemPanel::~MarketResourceItemPanel() {
    // A panel that was never given data has no connections to undo. Otherwise the signals, which
    // belong to the data, could still call a destroyed panel.
    if (data_) {
        disconnectViewDataSignals();
    }
}

void MarketResourceItemPanel::bind(engine::Binder& layout) {
    layout.member("tintLayer", tintLayer_);
    layout.member("icon", icon_);
    layout.member("countLabel", countLabel_);
}

void MarketResourceItemPanel::assignDataProcessing() {
    // If no frame is found, the icon keeps the picture it had.
    if (engine::SpriteFrame* frame = graphicsManager_->getSpriteFrame(data_->getIconName())) {
        icon_->setFrame(frame);
    }
    renderInteractiveState();
    renderCountTextData();
    connectViewDataSignals();
}

void MarketResourceItemPanel::renderInteractiveState() {
    // A selected resource cannot be pressed again but keeps its colors, because the shader depends
    // on isEnabled alone: enabled and selected gives a normal look without a press, and not
    // enabled gives gray.
    setEnabled(data_->isEnabled() && !data_->isSelected());
    updateShader();
}

void MarketResourceItemPanel::updateShader() {
    const Shader& shaders = *Shader::getShaderInstance();
    // Applied recursively, so that the icon and the other children change along with the panel.
    graphicsManager_->setShaderRecursive(
        this, data_->isEnabled() ? shaders.getDefaultShader() : shaders.getGrayscaleShader());
}

void MarketResourceItemPanel::renderCountTextData() {
    countLabel_->setText(data_->getCountText());
}

void MarketResourceItemPanel::connectViewDataSignals() {
    data_->getSignals()->interactiveStateSignal.connect(this, &MarketResourceItemPanel::renderInteractiveState);
    data_->getSignals()->countTextSignal.connect(this, &MarketResourceItemPanel::renderCountTextData);
}

void MarketResourceItemPanel::disconnectViewDataSignals() {
    data_->getSignals()->interactiveStateSignal.disconnect(this, &MarketResourceItemPanel::renderInteractiveState);
    data_->getSignals()->countTextSignal.disconnect(this, &MarketResourceItemPanel::renderCountTextData);
}

MarketSelectedResourceItemPanel::~MarketSelectedResourceItemPanel() {
    if (data_) {
        disconnectViewDataSignals();
    }
}

void MarketSelectedResourceItemPanel::bind(engine::Binder& layout) {
    layout.member("icon", icon_);
    layout.member("countLabel", countLabel_);
}

void MarketSelectedResourceItemPanel::assignDataProcessing() {
    const std::string& name = data_->getIconName();
    // With no resource chosen the name is empty, and the transparent picture then replaces the
    // icon of the resource shown before.
    if (engine::SpriteFrame* frame = graphicsManager_->getSpriteFrame(name.empty() ? kNoResourcePicture : name)) {
        icon_->setFrame(frame);
    }
    renderCountText();
    connectViewDataSignals();
}

void MarketSelectedResourceItemPanel::renderCountText() {
    countLabel_->setText(data_->getCountText());
}

void MarketSelectedResourceItemPanel::connectViewDataSignals() {
    // A new resource can change both picture and count, so its signal runs the full drawing, while
    // a change of count redraws only the label.
    data_->getSignals()->resourceTypeSignal.connect(this, &MarketSelectedResourceItemPanel::assignDataProcessing);
    data_->getSignals()->countTextSignal.connect(this, &MarketSelectedResourceItemPanel::renderCountText);
}

void MarketSelectedResourceItemPanel::disconnectViewDataSignals() {
    data_->getSignals()->resourceTypeSignal.disconnect(this, &MarketSelectedResourceItemPanel::assignDataProcessing);
    data_->getSignals()->countTextSignal.disconnect(this, &MarketSelectedResourceItemPanel::renderCountText);
}
