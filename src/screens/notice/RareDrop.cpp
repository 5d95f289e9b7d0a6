/*
 * Shows one rare drop in a popup with a turning light behind it. loadNext takes the next drop from
 * the country, builds the popup, and gives it the close callback and the drop; the OK button only
 * calls that callback. startRotateLight is a separate step for the owner, since it needs the popup
 * to have nodes above it.
 */
#include "screens/notice/RareDrop.h"

#include <map>
#include <utility>
#include <vector>

#include "engine/action/Actions.h"
#include "engine/control/Button.h"
#include "engine/render/Sprite.h"
#include "engine/text/Label.h"
#include "engine/text/RichText.h"
#include "logic/content/ContentManager.h"
#include "logic/model/Client.h"
#include "logic/model/Country.h"
#include "logic/rules/LocString.h"
#include "logic/rules/StaticData.h"
#include "ui/layout/LayoutHelper.h"
#include "ui/widget/Fonts.h"
#include "ui/widget/text/TextColors.h"
#include "ui/widget/text/ValueLineCreator.h"

namespace action = engine::action;

namespace {

constexpr TextId kHeadText{40119618};  // "Congratulations!"
constexpr TextId kText{40516222};      // "You have found a rare treasure!"
constexpr TextId kOkText{40119624};    // "Collect"
// Far below ordinary z orders, so the light is drawn behind its new siblings.
constexpr int kLightZ = -100500;
constexpr float kLightTurnSeconds = 10;

// Qualities outside 1 to 6 come out white: 5 gives {209, 34, 0}, while 0 or 7 gives white.
engine::Color colorOfQuality(int quality) {
    static const std::map<int, engine::Color> kColors{{1, {152, 151, 151}}, {2, {13, 149, 0}}, {3, {57, 75, 254}},
                                                      {4, {153, 1, 210}},   {5, {209, 34, 0}}, {6, {255, 125, 0}}};
    const engine::Color* color = StaticData::find(kColors, quality);
    return color ? *color : engine::kWhite;
}

// Only for items is spec used as a key into the item types; other objects, and items not found
// there, stay white.
engine::Color labelColorOf(cm::ObjectType type, int64_t spec) {
    if (type != cm::OT_ITEM) {
        return engine::kWhite;
    }
    const go::ItemType* item = StaticData::find(StaticData::current().getItemTypeMap(), spec);
    return item ? colorOfQuality(item->quality()) : engine::kWhite;
}

}  // namespace

RareDrop* RareDrop::Load() {
    return loadLayout<RareDrop>("RareDrop");
}

// Null means that no drop is waiting, so a caller can use it to end a run of popups.
RareDrop* RareDrop::loadNext(engine::Invocation onClose) {
    cm::RobData drop;
    if (!Client::sharedInstance()->getCountry()->getNextRareDropData(drop)) {
        return nullptr;
    }
    RareDrop* popup = Load();
    popup->setCloseCallback(std::move(onClose));
    popup->setDropData(drop);
    return popup;
}

void RareDrop::bind(engine::Binder& layout) {
    layout.member("spriteBackLight", spriteBackLight_);
    layout.member("spriteHead", spriteHead_);
    layout.member("labelHead", labelHead_);
    layout.member("labelText", labelText_);
    layout.member("buttonOK", buttonOK_);
    layout.member("layerDrop", layerDrop_);
    layout.selector("onButtonOKPress", &RareDrop::onButtonOKPress);
}

void RareDrop::onLayoutLoaded() {
    spriteHead_->setFrame(ContentManager::current().spriteFrame("image_alert_10.png"));
    labelHead_->setText(locString(kHeadText));
    labelText_->setText(locString(kText));
    buttonOK_->setTouchPriority(kButtonPriority);
    buttonOK_->setTitleFont(fonts::kBodyShadow);
    buttonOK_->setTitle(locString(kOkText));
}

void RareDrop::setDropData(const cm::RobData& drop) {
    // Gets a single entry, so the loop below builds one line, with stealvalue as its count.
    std::map<std::pair<cm::ObjectType, int64_t>, int> counts;
    counts[{drop.type(), drop.spec()}] = static_cast<int>(drop.stealvalue());

    auto* flow = engine::create<engine::RichText>();
    flow->setPosition({layerDrop_->contentSize().width / 2, layerDrop_->contentSize().height / 2});
    std::vector<ValueLineCreator*> added;
    for (const auto& [object, count] : counts) {
        ValueLineCreator* line =
            ValueLineCreator::createWithObjectType(object.first, object.second, count, true, true, kBrownText);
        if (std::any_of(added.begin(), added.end(), [&](ValueLineCreator* other) { return line->isEqual(*other); })) {
            continue;
        }
        // Overrides the brown given at creation, so the line takes the color of the item's
        // quality.
        line->setFontColor(labelColorOf(object.first, object.second));
        flow->addNode(line);
        added.push_back(line);
    }
    layerDrop_->addChild(flow);
}

// Moves the light one level up, behind the node that held it. With no grandparent there is nowhere
// to put it, and it is hidden instead.
void RareDrop::startRotateLight() {
    engine::Node* parent = spriteBackLight_->parent();
    engine::Node* grandparent = parent ? parent->parent() : nullptr;
    if (!grandparent) {
        spriteBackLight_->setVisible(false);
        return;
    }
    // Taken before the light leaves its parent and turned into the grandparent's coordinates
    // after, so the light does not jump on screen.
    const engine::Point world = parent->toWorld(spriteBackLight_->position());
    const engine::Ref<engine::Sprite> light = spriteBackLight_;
    light->removeFromParent();
    light->setPosition(grandparent->toLocal(world));
    grandparent->addChild(light, kLightZ);
    // Keeps one rotation at a time, as two repeating ones would add their speeds.
    if (rotation_) {
        light->stopAction(rotation_);
    }
    // Half a turn in 10 seconds, so a full turn takes 20.
    rotation_ = light->runAction(action::repeatForever(action::rotateBy(kLightTurnSeconds, 180)));
}

// Does not remove the popup itself: that is left to the callback, which receives the popup as its
// sender. Without a callback the press does nothing.
void RareDrop::onButtonOKPress() {
    if (closeCallback_) {
        closeCallback_.invoke(this);
    }
}
