/*
 * Holds the rules and the drawing that the promo-code lists and windows share, as free functions
 * that keep no state of their own. Both the title and the picture of a product go through
 * productOf(), so an unknown product gives neither of them rather than an error. isRemoved()
 * decides, for the player whose id myId() returns, which codes are listed and counted.
 */
#include "screens/promo/PromoGoods.h"

#include <cmath>

#include "engine/control/EditBox.h"
#include "engine/input/Layer.h"
#include "engine/render/Sprite.h"
#include "logic/content/ContentManager.h"
#include "logic/model/Client.h"
#include "logic/model/shop/ResourceShopItem.h"
#include "logic/model/window/WindowManagerOld.h"
#include "logic/platform/ApplicationMetrics.h"
#include "logic/ports/Popups.h"
#include "logic/rules/LocString.h"
#include "logic/rules/StaticData.h"
#include "ui/widget/Fonts.h"
#include "ui/widget/GraphicUtils.h"
#include "ui/widget/Metrics.h"
#include "ui/widget/window/AdvancedWindow.h"

namespace promo {
namespace {

constexpr TextId kCopiedText{42170287};
constexpr engine::Color kCopiedColor{246, 215, 93};
constexpr engine::Color kInkColor{93, 53, 0};

}  // namespace

const mclient::ResourceShopItem* productOf(int64_t productId) {
    return StaticData::current().getShopItem(productId, false);
}

std::string productTitle(int64_t productId) {
    const mclient::ResourceShopItem* item = productOf(productId);
    // A titleId of 0 means that the item has no title, and is not looked up.
    return item && item->titleId != 0 ? locString(item->titleId) : std::string();
}

void showProductPicture(int64_t productId, engine::Layer& icon) {
    // Emptied before the checks below, so that an icon that showed another product does not keep
    // its picture when this one has none.
    icon.removeAllChildren();
    const mclient::ResourceShopItem* item = productOf(productId);
    if (!item || item->baseResourceName.empty()) {
        return;
    }
    const std::string picture = item->baseResourceName + ".png";
    // The frame is looked for first, so that a sprite is asked for only when its picture was
    // found.
    if (!ContentManager::current().spriteFrameInternal(picture)) {
        return;
    }
    engine::Sprite* sprite = ContentManager::current().sprite(picture);
    scaleSpriteBySize(sprite, icon.contentSize());
    sprite->setAnchor({0.5f, 0.5f});
    sprite->setPosition(icon.contentSize().center());
    icon.addChild(sprite);
}

void copyCode(const std::string& code) {
    if (code.empty()) {
        return;
    }
    ApplicationMetrics::copyToClipboard(code);
    Popups::get().showMessage(locString(kCopiedText), kCopiedColor);
}

int64_t myId() {
    return Client::sharedInstance()->getUser().id();
}

// Buyer and receiver each have a flag of their own. For a code bought by player 7 and given to
// player 9, hiddenfromsource decides for 7 and hiddenfromtarget for 9, while for player 5 it
// counts as removed. Where 7 is both buyer and receiver, either flag removes it.
bool isRemoved(const go::UserPromoCode& code) {
    const int64_t me = myId();
    if (code.has_touser_() && code.touser_().id() == me) {
        return code.userid() == me && code.hiddenfromsource() ? true : code.hiddenfromtarget();
    }
    return code.userid() == me ? code.hiddenfromsource() : true;
}

void showWindow(AdvancedWindow& window) {
    window.darkenBackground();
    WindowManagerOld::current().showWindow(&window, true);
    window.setZOrder(kWindowZOrder);
    window.coverWindowsShowingAsRim();
}

engine::EditBox* addInput(engine::Layer& holder, TextId placeholder, int touchPriority, int maxLength) {
    const engine::Size size = holder.contentSize();
    auto* input = engine::create<engine::EditBox>(engine::Size{size.width, size.height - 2 * scaled(1)},
                                                  ContentManager::current().scale9Sprite("white_field.png"));
    input->setFont(fonts::kTyped, fonts::kTypedSize);
    input->setAnchor({});
    input->setPosition({});
    input->setFontColor(kInkColor);
    input->setPlaceholder(locString(placeholder));
    input->setReturnKind(engine::EditBox::ReturnKind::Done);
    input->setTouchPriority(touchPriority);
    input->setMaxLength(maxLength);
    holder.addChild(input);
    return input;
}

}  // namespace promo
