/*
 * Lays out one description row and stretches it to fit its content. `setModel` fills in the texts,
 * then the picture, then the body under the message, and at last measures message and body to
 * enlarge the cell. Sizes grow from their current values and pictures are added without removing
 * earlier ones, which is why a cell serves one model. A walker preview stands still until
 * `startAnimations` or `update` moves it.
 */
#include "ui/widget/description/BaseDescriptionTableCell.h"

#include <algorithm>
#include <array>

#include "engine/control/Button.h"
#include "engine/render/NineSlice.h"
#include "engine/text/Label.h"
#include "logic/content/ContentManager.h"
#include "logic/rules/LocString.h"
#include "ui/layout/LayoutHelper.h"
#include "ui/widget/Metrics.h"
#include "ui/widget/text/LabelExtension.h"

namespace {

constexpr TextId kUpgradeText{11004};
/// Just before the table's.
constexpr int kGoButtonPriority = kFirstTouchPriority + 75;
// Also lifts the badge that takes the button's place at the maximum level.
constexpr int kGoButtonZOrder = 10;
/// By `flagTypeColor`.
constexpr std::array kFlags{"scroll_med_right.png", "flag_red.png", "flag_green.png"};

}  // namespace

BaseDescriptionTableCell* BaseDescriptionTableCell::Load() {
    return loadLayout<BaseDescriptionTableCell>("BaseDescriptionTableCell");
}

void BaseDescriptionTableCell::bind(engine::Binder& layout) {
    layout.member("layerDescription", layerDescription_);
    layout.member("headerLabel", headerLabel_);
    layout.member("imageLayer", imageLayer_);
    layout.member("cellLayer", cellLayer_);
    layout.member("backgroundImage", background_);
    layout.optionalMember("spriteTitleFlag", titleFlag_);
}

void BaseDescriptionTableCell::onLayoutLoaded() {
    messageLabel_ = LabelExtension::create();
    messageLabel_->setFont(fonts::kLarge);
    messageLabel_->setIgnoresAnchor(false);
    messageLabel_->setContentSize(layerDescription_->contentSize());
    // The message hangs from the top, as the cell grows downwards.
    messageLabel_->setAnchor({0, 1});
    // The y axis points upwards, so the layer's height is its top edge.
    messageLabel_->setPosition({0, layerDescription_->contentSize().height});
    layerDescription_->addChild(messageLabel_);
}

void BaseDescriptionTableCell::setModel(BaseDescriptionModel* model) {
    // Message and body may fill nine tenths of the description area before the cell starts to
    // grow.
    const float room = 0.9f * layerDescription_->contentSize().height;
    messageLabel_->setString(model->getMessage());
    headerLabel_->setText(model->getHeader());
    // A preview takes precedence, and the model's icon name then goes unused.
    if (const auto walker = model->makeWalkerPreview()) {
        showWalker(*walker, model->isUpdateEnable());
    } else {
        showIcon(model->getIcon());
    }
    // Needs the new message to be in place, since the body hangs from its lower edge.
    showBody(model->getBody());

    const float needed = messageLabel_->contentSize().height + (body_ ? body_->contentSize().height : 0);
    // With a room of 90, a message of 100 and a body of 30, the cell grows by 40. Content that
    // fits gives 0, so nothing shrinks.
    const float extra = std::max(needed - room, 0.f);
    background_->setContentSize({background_->contentSize().width, background_->contentSize().height + extra});
    // The content is raised by as much as the cell grows, which keeps it at the same distance from
    // the top edge.
    cellLayer_->setPositionY(cellLayer_->position().y + extra);
    setContentSize({contentSize().width, contentSize().height + extra + scaled(5)});
}

void BaseDescriptionTableCell::showIcon(const std::string& name) {
    // An empty name is not looked up, and without a sprite the picture area stays as it is.
    engine::Sprite* icon = name.empty() ? nullptr : ContentManager::current().sprite(name);
    if (!icon) {
        return;
    }
    icon->setPosition(imageLayer_->contentSize().center());
    // The width alone sets the scale: a sprite 200 wide in a layer 100 wide is halved, and its
    // height follows in proportion.
    icon->setScale(imageLayer_->contentSize().width / icon->contentSize().width);
    imageLayer_->addChild(icon);
}

void BaseDescriptionTableCell::showWalker(const BaseDescriptionModel::WalkerPreview& walker, bool enabled) {
    engine::Sprite* ground = ContentManager::current().sprite("back_new_info.png");
    ground->setPosition(imageLayer_->contentSize().center());
    imageLayer_->addChild(ground);
    setTitleFlagType(flagTypeColor::Scroll);

    walker.view->setScale(2);
    ground->addChild(walker.view);
    // Stops the view's own per-frame update. The reference kept in `animations_` lets the cell
    // start or advance it later.
    walker.view->unscheduleUpdate();
    animations_.emplace_back(walker.view);

    engine::Node* corner = nullptr;
    if (walker.atMaxLevel) {
        corner = ContentManager::current().sprite("max_lvl.png");
    } else {
        corner = makeGoButton(walker.kind, enabled);
    }
    corner->setPosition({0.9f * cellLayer_->contentSize().width, scaled(25)});
    background_->addChild(corner, kGoButtonZOrder);
}

engine::Button* BaseDescriptionTableCell::makeGoButton(int kind, bool enabled) const {
    auto& content = ContentManager::current();
    auto* button = engine::create<engine::Button>(locString(kUpgradeText), fonts::kLargeShadow);
    button->setBackgroundFrame(content.spriteFrame("button_green_big.png"));
    button->setBackgroundFrame(content.spriteFrame("button_big_black.png"), engine::ControlState::Disabled);
    button->setPreferredSize({scaled(80.5f), scaled(27.5f)});
    button->setTitleAnchor({0.5f, 0.4f});
    button->setTouchPriority(kGoButtonPriority);
    // The tag lets a handler shared by several rows tell which kind was pressed.
    button->setTag(kind);
    // The handler is attached while the button is built, so an invocation set afterwards does not
    // reach it.
    if (goInvocation_) {
        button->addHandler(goInvocation_.handler(), goInvocation_.event());
    }
    button->setEnabled(enabled);
    return button;
}

void BaseDescriptionTableCell::showBody(engine::Node* body) {
    // The old body leaves the tree while `body_` still holds it, and the assignment below then
    // lets it go. A null body clears the member too, so `setModel` counts no height for it.
    if (body_) {
        cellLayer_->removeChild(body_);
    }
    body_ = body;
    if (!body) {
        return;
    }
    const engine::Rect area = layerDescription_->boundingBox();
    body->setIgnoresAnchor(false);
    body->setAnchor({0.5f, 1});
    // With the area's top at 200 and a message 60 high, the body's top edge lies at 140.
    body->setPosition({area.midX(), area.maxY() - messageLabel_->contentSize().height});
    cellLayer_->addChild(body);
}

void BaseDescriptionTableCell::setTitleFlagType(flagTypeColor type) {
    // A new cell counts as `Scroll`, so asking for that type first keeps the frame from the
    // layout.
    if (type == flagType_) {
        return;
    }
    flagType_ = type;
    if (!titleFlag_) {
        return;
    }
    // A type beyond the table keeps the current frame.
    if (const auto index = static_cast<size_t>(type); index < kFlags.size()) {
        titleFlag_->setFrame(ContentManager::current().spriteFrame(kFlags[index]));
    }
    titleFlag_->setAnchor({0, 0.5f});
}

// Hands the previews to the scheduler, whereas `update` advances them by the caller's time. Using
// both would move them twice per frame.
void BaseDescriptionTableCell::startAnimations() {
    for (const auto& walker : animations_) {
        walker->scheduleUpdate();
    }
}

void BaseDescriptionTableCell::update(float seconds) {
    for (const auto& walker : animations_) {
        walker->update(seconds);
    }
}
