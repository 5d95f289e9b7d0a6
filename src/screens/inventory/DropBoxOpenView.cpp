/*
 * Shows the picture of one chest and passes a press of the open button to the owner's callback.
 * The loot is stored along with its picture, so the owner can read it back from the sender when
 * the press arrives. A chest can be set once the layout is loaded, as its picture goes into a
 * layout node.
 */
#include "screens/inventory/DropBoxOpenView.h"

#include "engine/control/Button.h"
#include "engine/render/Sprite.h"
#include "logic/content/ContentManager.h"
#include "logic/rules/LocString.h"
#include "logic/rules/StaticData.h"

namespace {

constexpr char kButtonFont[] = "Tahoma30Bold5Shadow.fnt";

}  // namespace

void DropBoxOpenView::bind(engine::Binder& layout) {
    layout.member("buttonOpen", buttonOpen_);
    layout.member("imageLayer", imageLayer_);
    layout.selector("onOpen", &DropBoxOpenView::onOpen);
}

void DropBoxOpenView::onLayoutLoaded() {
    buttonOpen_->setTitleFont(kButtonFont);
    buttonOpen_->setTitle(locString(kOpenText));
}

void DropBoxOpenView::onOpen() {
    if (openCallback_) {
        openCallback_.invoke(this);
    }
}

void DropBoxOpenView::setRobData(const cm::RobData& loot) {
    robData_ = loot;
    setDropBoxFromTypeId(loot.spec());
}

void DropBoxOpenView::setDropBoxFromTypeId(int64_t typeId) {
    const go::DropBox* box = StaticData::find(StaticData::current().getDropBoxMap(), typeId);
    if (!box) {
        return;
    }
    // The old picture goes before the new one is looked up, so a known chest without a sprite
    // frame leaves the layer empty.
    imageLayer_->removeAllChildren();
    ContentManager& content = ContentManager::current();
    const std::string picture = box->altbaseresourcename() + ".png";
    if (content.spriteFrameInternal(picture)) {
        engine::Sprite* sprite = content.sprite(picture);
        sprite->setPosition({imageLayer_->contentSize().width / 2, imageLayer_->contentSize().height / 2});
        imageLayer_->addChild(sprite);
    }
}
