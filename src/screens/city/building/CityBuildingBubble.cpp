/*
 * Draws the sign over a building from two children, a background and a collect node, and fades
 * them as one. A bubble type picks the background and shows or hides the sign, while
 * `meantVisible_` holds the target of a fade until `setOpacity` turns it into the node's real
 * visibility.
 */
#include "screens/city/building/CityBuildingBubble.h"

#include "engine/action/Actions.h"
#include "engine/render/Sprite.h"
#include "logic/content/ContentManager.h"
#include "logic/model/Client.h"
#include "logic/model/city/Building.h"
#include "logic/rules/ModelsFacade.h"
#include "logic/rules/models/TutorialModel.h"
#include "ui/widget/Metrics.h"

namespace {

constexpr int kBackgroundZOrder = 10;
constexpr int kIconZOrder = 20;
constexpr float kIconScale = 0.8f;
constexpr int kFadeTag = 100;
constexpr float kFadeSeconds = 0.1f;

}  // namespace

CityBuildingBubble::CityBuildingBubble() {
    setContentSize({scaled(33), scaled(40)});
    setAnchor({0.5f, 0});
    // `meantVisible_` starts true; without this line the first animated show would count as no
    // change.
    setVisible(false, false);
}

void CityBuildingBubble::setModel(Building* model) {
    model_ = model;
}

Building* CityBuildingBubble::model() const {
    return model_;
}

bool CityBuildingBubble::areTutorialsCompleted() {
    return Client::sharedInstance()->getModelsFacade()->getTutorialModel()->isAllTutorialsCompleted();
}

void CityBuildingBubble::setCollectIcon(const std::string& picture) {
    // A bubble's view is told its icon again on every turn of the processes, most often the one that it shows.
    if (collectNode_ && picture == collectIcon_) {
        return;
    }
    setCollectNode(ContentManager::current().sprite(picture));
    collectIcon_ = picture;
}

void CityBuildingBubble::setCollectNode(engine::Node* node) {
    // `setCollectIcon` stores its picture after this call, since the name is cleared here for
    // nodes that come without one.
    collectIcon_.clear();
    removeChild(collectNode_);
    collectNode_ = node;
    if (node) {
        node->setPosition(contentSize().center() + engine::Point{0, scaled(3)});
        node->setScale(kIconScale);
        addChild(node, kIconZOrder);
        // A node that arrives during a fade joins at the opacity reached so far.
        if (node->tintable()) {
            node->tintable()->setOpacity(opacity());
        }
    }
}

void CityBuildingBubble::setBubbleType(BubbleType type) {
    if (std::exchange(type_, type) == type) {
        return;
    }
    if (!background_) {
        background_ = engine::create<engine::Sprite>();
        background_->setPosition(contentSize().center());
        addChild(background_, kBackgroundZOrder);
    }
    if (isOffering()) {
        background_->setFrame(
            ContentManager::current().spriteFrame(type == BubbleType::Full ? "bg_mine_full.png" : "bg_mine.png"));
    }
    // `None` leaves the visibility and the notification flag as they are.
    if (type != BubbleType::None) {
        notification_ = false;
        setVisible(type != BubbleType::Hidden, true);
    }
}

void CityBuildingBubble::setVisible(bool visible, bool animated) {
    const bool changes = std::exchange(meantVisible_, visible) != visible;
    if (!animated) {
        setVisible(visible);
    } else if (changes) {
        stopActionByTag(kFadeTag);
        setOpacity(visible ? 0 : 255);
        runAction(engine::action::fadeTo(kFadeSeconds, visible ? 255 : 0))->setTag(kFadeTag);
    }
}

// Hiding runs from 255 to 0, and the node is switched off at 0. Showing starts at 0, where the
// node is already switched on so that the fade can be seen. At 255 a bubble on its way out is left
// alone.
void CityBuildingBubble::setOpacity(uint8_t opacity) {
    Tinted::setOpacity(opacity);
    for (const Node* child : children()) {
        if (child->tintable()) {
            child->tintable()->setOpacity(opacity);
        }
    }
    if (opacity == 0 || (opacity == 255 && meantVisible_)) {
        setVisible(meantVisible_);
    }
}
