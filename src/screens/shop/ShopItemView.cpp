/*
 * Draws one shop card and passes its touches on to the model it is linked to. `bind` ties the
 * fields to layout nodes and `onLayoutLoaded` prepares them; `setModel` then links a model and
 * lets `updateLotType` choose the visible parts by the model's type. Titles, prices, pictures and
 * errors are not fetched from the model but pushed in through the setters, so these belong after
 * `setModel`. Several setters switch the same layers, and there the last call wins. A touch either
 * turns the card back to its front or runs the model's `action`.
 */
#include "screens/shop/ShopItemView.h"

#include <algorithm>
#include <cmath>

#include "engine/control/Button.h"
#include "engine/input/Layer.h"
#include "engine/render/NineSlice.h"
#include "engine/render/Sprite.h"
#include "engine/text/Label.h"
#include "logic/content/ContentManager.h"
#include "logic/content/ShaderCollection.h"
#include "logic/core/FormatText.h"
#include "logic/core/Formats.h"
#include "logic/model/city/Building.h"
#include "logic/platform/Settings.h"
#include "logic/rules/LocString.h"
#include "screens/building/description/BuildingDescriptionView.h"
#include "screens/city/grid/AnimationLayer.h"
#include "screens/city/grid/GridObjectView.h"
#include "screens/shop/ShopInfoView.h"
#include "screens/shop/ShopItemModels.h"
#include "ui/layout/LayoutHelper.h"
#include "ui/widget/Metrics.h"

namespace {

constexpr TextId kActionText{40316952};
constexpr TextId kBestOfferText{20016588};
constexpr TextId kPopularOfferText{20016585};
constexpr TextId kBonusText{20016579};
// Shared by the info button and the `ShopInfoView` it opens.
constexpr int kInfoPriority = kFirstTouchPriority + 79;
// Picture and grid share this order; the substrate has the lower one, so it lies beneath them.
constexpr int kPictureZOrder = 10;
constexpr int kSubstrateZOrder = 1;
constexpr float kWrapShare = 0.95f;
constexpr float kTextPriceShift = 10;
constexpr engine::Color kWhite{255, 255, 255};
constexpr engine::Color kRed{255, 0, 0};
// These two go to nodes that carry the saturation shader. `setPicture` and `setEnable` choose
// between them by the same flag, so a picture set later matches the rest of the card.
constexpr engine::Color kEnabledTint{127, 127, 255};
constexpr engine::Color kDisabledTint{0, 0, 127};
constexpr engine::Color kGridColor{127, 127, 127};
constexpr uint8_t kGridOpacity = 51;

struct ResourceLook {
    cm::Resource resource;
    const char* picture;
    engine::Color color;
};

constexpr ResourceLook kResourceLooks[] = {
    {cm::DIAMOND, "shop_gem.png", {184, 213, 253}},
    {cm::GOLD, "shop_gold.png", {251, 206, 84}},
    {cm::ORE, "shop_ore.png", {190, 200, 251}},
    {cm::WOOD, "shop_wood.png", {255, 191, 108}},
};

// Returns null for a resource without a row. Callers then leave the icon and colour as they were.
const ResourceLook* lookOf(cm::Resource resource) {
    const auto look = std::ranges::find(kResourceLooks, resource, &ResourceLook::resource);
    return look == std::end(kResourceLooks) ? nullptr : look;
}

void setFrame(engine::Sprite* sprite, const char* picture) {
    // A missing frame keeps the sprite's current picture instead of blanking it.
    if (engine::SpriteFrame* frame = ContentManager::current().spriteFrame(picture)) {
        sprite->setFrame(frame);
    }
}

engine::ShaderProgram* saturation() {
    return ShaderCollection::current().getProgramm(ShaderCollection::SATURATION);
}

void useSaturation(engine::Node* node) {
    // Both the node and the program may be null, so callers can pass optional layout nodes
    // unchecked.
    if (engine::ShaderProgram* program = saturation(); node && program) {
        node->setShader(program);
    }
}

// Adds half the width, which is right only for a node anchored at its horizontal centre, and
// ignores scale. The result is cut to a whole number: x 30 and width 25 give 42.5, hence 42.
float rightEdge(const engine::Node& node) {
    return std::trunc(node.position().x + node.contentSize().width / 2);
}

}  // namespace

ShopItemView* ShopItemView::create(const std::string& layoutName) {
    return loadLayout<ShopItemView>(layoutName);
}

ShopItemView::~ShopItemView() {
    // The model may have been given to another card since, and that card's link must survive this
    // one's end.
    if (model_ && model_->getView() == this) {
        model_->resetLinkWithView();
    }
}

BaseShopItemModel* ShopItemView::getModel() const {
    return model_;
}

// Each string must match the node's name in the layout. Fields tested for null later on may be
// absent, but others, such as `labelError_`, `layerError_` and `pictureZone_`, are used without a
// test, so every layout has to supply them.
void ShopItemView::bind(engine::Binder& layout) {
    layout.member("buttonInfo", buttonInfo_);
    layout.member("spriteInfo", spriteInfo_);
    layout.member("spriteBackground", spriteBackground_);
    layout.member("spriteBackScroll", spriteBackScroll_);
    layout.member("spriteRunes", spriteRunes_);
    layout.member("spriteBackgroundReverse", spriteBackgroundReverse_);
    layout.member("pictureZone", pictureZone_);
    layout.member("nofootpathLayerPicture", nofootpathLayerPicture_);
    layout.member("spriteSubstrate", spriteSubstrate_);
    layout.member("labelTitle", labelTitle_);
    layout.member("labelDescription", labelDescription_);
    layout.member("descriptionZone", descriptionZone_);
    layout.member("layerObverse", layerObverse_);
    layout.member("layerReverse", layerReverse_);
    layout.member("labelCount", labelCount_);
    layout.member("layerTime", layerTime_);
    layout.member("labelTime", labelTime_);
    layout.member("spriteClock", spriteClock_);
    layout.member("layerTimePrice", layerTimePrice_);
    layout.member("layerPrice", layerPrice_);
    layout.member("spritePriceBackDefault", spritePriceBackDefault_);
    layout.member("spritePriceBackPromo", spritePriceBackPromo_);
    layout.member("spriteStripBrown", spriteStripBrown_);
    layout.member("spriteStripBlue", spriteStripBlue_);
    layout.member("layerFirstRes", layerFirstRes_);
    layout.member("labelRes1", labelRes1_);
    layout.member("spriteRes1", spriteRes1_);
    layout.member("labelRes2", labelRes2_);
    layout.member("spriteRes2", spriteRes2_);
    layout.member("layerResBuyBg", layerResBuyBg_);
    layout.member("layerResBuyRes", layerResBuyRes_);
    layout.member("spriteRes3", spriteRes3_);
    layout.member("labelItemValue", labelItemValue_);
    layout.member("labelBonusText", labelBonusText_);
    layout.member("labelBonusValue", labelBonusValue_);
    layout.member("layerError", layerError_);
    layout.member("labelError", labelError_);
    layout.member("layerAction", layerAction_);
    layout.member("labelAction", labelAction_);
    layout.member("labelActionOldValue", labelActionOldValue_);
    layout.member("labelActionNewValue", labelActionNewValue_);
    layout.member("labelActionTime", labelActionTime_);
    layout.member("labelActionMultiplicator", labelActionMultiplicator_);
    layout.member("spriteActionFlag", spriteActionFlag_);
    layout.member("layerPopularOffer", layerPopularOffer_);
    layout.member("labelPopularOffer", labelPopularOffer_);
    layout.member("layerBestOffer", layerBestOffer_);
    layout.member("labelBestOffer", labelBestOffer_);
    layout.member("layerGift", layerGift_);
    layout.selector("onInfo", &ShopItemView::onInfoClick);
}

// Needs the fields that `bind` fills. It sets what stays the same for every model: fixed texts,
// wrap widths, shader, touch priority and the price slots.
void ShopItemView::onLayoutLoaded() {
    layerGift_->setVisible(false);
    for (auto [label, text] : {std::pair{labelAction_.get(), kActionText},
                               {labelBestOffer_.get(), kBestOfferText},
                               {labelPopularOffer_.get(), kPopularOfferText},
                               {labelBonusText_.get(), kBonusText}}) {
        if (label) {
            label->setText(locString(text));
        }
    }
    // `setPrice` moves this layer to the centre when there is a single price, so the layout's own
    // position is kept for the way back.
    if (layerFirstRes_) {
        firstResPosition_ = layerFirstRes_->position();
    }
    // Wraps at 95 percent of the layer, so a width of 200 leaves lines of up to 190.
    labelError_->setWrapWidth(kWrapShare * layerError_->contentSize().width);
    labelError_->setAlignment(engine::TextAlign::Center);
    labelDescription_->setWrapWidth(kWrapShare * descriptionZone_->contentSize().width);
    labelDescription_->setAlignment(engine::TextAlign::Center);
    useSaturation(spriteBackground_);
    useSaturation(spriteBackgroundReverse_);
    buttonInfo_->setTouchPriority(kInfoPriority);
    // The keys are the `index` that `setPrice` takes. The third icon, `spriteRes3_`, shows the
    // goods and not a price, so it has no slot here.
    resElements_[1] = {spriteRes1_, labelRes1_};
    resElements_[2] = {spriteRes2_, labelRes2_};
}

// Accepts null, which lets the lists below name nodes that a layout may lack.
void ShopItemView::setVisible(engine::Node* node, bool visible) {
    if (node) {
        node->setVisible(visible);
    }
}

// Unlinks the old model before taking the new one, so at most one model points back to this card
// through it. The default skin returns on every call, which means `showPromoSkin` has to come
// afterwards. With null the card ends up without a model, and its labels and picture keep what
// they last showed.
void ShopItemView::setModel(BaseShopItemModel* model) {
    if (model_) {
        // If another card has taken over the old model, its link is left alone.
        if (model_->getView() == this) {
            model_->resetLinkWithView();
        }
        model_ = nullptr;
    }
    showDefaultSkin();
    if (!model) {
        return;
    }
    model_ = model;
    model_->setView(this);
    updateLotType();
}

// Hides the optional parts first and then shows those the model's type needs, so nothing remains
// from a card's earlier use. Texts and numbers are not touched.
void ShopItemView::updateLotType() {
    for (engine::Node* node : std::initializer_list<engine::Node*>{
             labelTime_, spriteClock_, labelCount_, layerResBuyBg_, buttonInfo_, spriteInfo_, layerAction_,
             layerBestOffer_, layerPopularOffer_, layerError_, layerGift_}) {
        setVisible(node, false);
    }
    // A value below 1 makes the time layer visible again after an earlier cooldown hid it.
    setItemCooldown(0);
    if (!model_) {
        return;
    }
    // This is the general rule for the info button, and the branches below may overrule it:
    // buildings show the button even without a description, boxes hide it even with one.
    const bool described = !model_->getDescription().empty();
    setVisible(buttonInfo_, described);
    setVisible(spriteInfo_, described);
    if (dynamic_cast<ShopItemModelBuilding*>(model_.get())) {
        for (engine::Node* node : std::initializer_list<engine::Node*>{labelTime_, spriteClock_, labelCount_,
                                                                       buttonInfo_, spriteInfo_, layerPrice_}) {
            setVisible(node, true);
        }
    } else if (auto* product = dynamic_cast<ShopItemModelAppstoreItem*>(model_.get())) {
        setVisible(layerResBuyBg_, true);
        setVisible(layerPrice_, true);
        if (product->isBoxes()) {
            setVisible(buttonInfo_, false);
            setVisible(spriteInfo_, false);
        }
    } else if (dynamic_cast<ShopItemModelResource*>(model_.get())) {
        setVisible(layerResBuyBg_, true);
        setVisible(layerPrice_, true);
    }
}

void ShopItemView::setTitle(const std::string& text) {
    if (labelTitle_) {
        labelTitle_->setText(text);
    }
}

void ShopItemView::setDescription(const std::string& text) {
    if (labelDescription_) {
        labelDescription_->setText(text);
    }
}

// Zero seconds hides the whole time layer. This overrides what `setItemCooldown` chose, so the
// order of the two calls matters.
void ShopItemView::setTime(int64_t seconds) {
    labelTime_->setText(GraphicUtils::makeTimeFormatString(seconds, false, 3, false));
    layerTime_->setVisible(seconds != 0);
}

void ShopItemView::setItemTypeCount(int count, int allowed, int third) {
    count_ = count;
    allowedCount_ = allowed;
    thirdCount_ = third;
    // A limit of 0 or less, such as -1, hides the label; otherwise 2 of 5 is shown as "2/5". The
    // label is not made visible again here, which `updateLotType` does for buildings.
    if (allowed < 1) {
        labelCount_->setVisible(false);
    } else {
        labelCount_->setText(formatText("%d/%d", count, allowed));
    }
}

// A positive value hides the time layer and is remembered; 0 or less shows the layer.
void ShopItemView::setItemCooldown(int64_t value) {
    if (value < 1) {
        layerTime_->setVisible(true);
    } else {
        cooldown_ = value;
        layerTime_->setVisible(false);
    }
}

void ShopItemView::setLotValue(int64_t value, int64_t bonus, cm::Resource resource) {
    itemValue_ = value;
    // Tests the sum, so a lot of 0 with a bonus of 50 is still shown. When the sum is below 1 the
    // layer is hidden and the bonus labels need no update.
    if (value + bonus < 1) {
        layerResBuyBg_->setVisible(false);
        labelItemValue_->setText("");
        return;
    }
    labelItemValue_->setText(GraphicUtils::makeMoneyFormatString(value, " ", 3));
    layerResBuyBg_->setVisible(true);
    // The icon comes before the measuring below, because a new frame can change the width that
    // `rightEdge` reads.
    if (const ResourceLook* look = lookOf(resource)) {
        setFrame(spriteRes3_, look->picture);
        labelItemValue_->setColor(look->color);
    }
    labelItemValue_->setPosition({rightEdge(*spriteRes3_), std::trunc(labelItemValue_->position().y)});
    // Takes the label's x as its left edge: with the label at 42 and 60 wide, the row becomes 102
    // wide. The text must already be set, or the old width would count.
    layerResBuyRes_->setContentSize(
        {labelItemValue_->position().x + labelItemValue_->contentSize().width, layerResBuyRes_->contentSize().height});
    labelBonusValue_->setText("+" + GraphicUtils::makeMoneyFormatString(bonus, " ", 3));
    labelBonusText_->setVisible(bonus != 0);
    labelBonusValue_->setVisible(bonus != 0);
}

// Fills slot 1 or 2 and then places the row again from what both slots hold. Callers may therefore
// set the two prices in either order.
void ShopItemView::setPrice(int index, cm::Resource resource, int64_t amount, bool cannotAfford) {
    resElement& element = resElements_[index];
    element.amount = amount;
    element.enough = !cannotAfford;
    if (element.sprite && element.label) {
        if (amount < 1) {
            element.label->setVisible(false);
            element.sprite->setVisible(false);
        } else {
            element.label->setVisible(true);
            element.sprite->setVisible(true);
            if (const ResourceLook* look = lookOf(resource)) {
                setFrame(element.sprite, look->picture);
            }
            // `rightEdge` relies on this centre anchor.
            element.sprite->setAnchor({0.5f, 0.5f});
            element.label->setText(GraphicUtils::makeMoneyFormatString(amount, " ", 3));
            element.label->setColor(cannotAfford ? kRed : kWhite);
            // The first price is packed tightly and its layer resized to fit, so that it can be
            // centred exactly. The second keeps the label position of the layout.
            if (index == 1) {
                element.label->setPositionX(rightEdge(*element.sprite));
                layerFirstRes_->setContentSize({element.label->position().x + element.label->contentSize().width,
                                                layerFirstRes_->contentSize().height});
            }
        }
    }
    // With no second price the first is centred in the price layer; otherwise it goes back to its
    // place from the layout, anchored at the left. For 300 gold and 0 wood, the gold ends up in
    // the middle.
    const auto second = resElements_.find(2);
    if (second == resElements_.end() || second->second.amount == 0) {
        layerFirstRes_->setIgnoresAnchor(false);
        layerFirstRes_->setAnchor({0.5f, 0.5f});
        layerFirstRes_->setPosition(layerPrice_->contentSize().center());
    } else {
        layerFirstRes_->setIgnoresAnchor(false);
        layerFirstRes_->setAnchor({0, 0.5f});
        layerFirstRes_->setPosition(firstResPosition_);
    }
}

// Shows a ready-made text in the first slot, without an icon. The second slot is not touched, so a
// resource price left there must be cleared with an amount of 0.
void ShopItemView::setPrice(const std::string& text) {
    resElement& first = resElements_[1];
    first.amount = 0;
    first.enough = true;
    labelRes1_->setText(text);
    labelRes1_->setColor(kWhite);
    labelRes1_->setVisible(true);
    // The hidden icon still serves as the reference point. The label moves left from its right
    // edge by the scaled shift: with an edge of 42 and a shift that scales to 10, it starts at 32.
    labelRes1_->setPositionX(std::trunc(rightEdge(*spriteRes1_) - scaled(kTextPriceShift)));
    layerFirstRes_->setContentSize(
        {labelRes1_->position().x + labelRes1_->contentSize().width, layerFirstRes_->contentSize().height});
    layerFirstRes_->setIgnoresAnchor(false);
    layerFirstRes_->setAnchor({0.5f, 0.5f});
    layerFirstRes_->setPosition(layerPrice_->contentSize().center());
    spriteRes1_->setVisible(false);
}

// Error and price take turns: a text hides the price layer, an empty one brings it back.
// `turnOnAction` switches the price layer too, so whichever is called last decides.
void ShopItemView::setError(const std::string& text) {
    labelError_->setText(text);
    labelError_->setVisible(!text.empty());
    layerError_->setVisible(!text.empty());
    layerPrice_->setVisible(text.empty());
}

// Read straight from the label, so there is no second copy to keep in step with `setError`.
std::string ShopItemView::getError() const {
    return labelError_->text();
}

void ShopItemView::setActionOldValue(const std::string& text) {
    if (labelActionOldValue_) {
        labelActionOldValue_->setText(text);
    }
}

void ShopItemView::setActionNewValue(const std::string& text) {
    if (labelActionNewValue_) {
        labelActionNewValue_->setText(text);
    }
}

// Writes to the same label as `setActionNewValue`, so the later call replaces the earlier text.
// Unlike that method it needs the label to exist.
void ShopItemView::setActionPrice(const std::string& text) {
    labelActionNewValue_->setText(text);
}

void ShopItemView::setActionTimeLeft(int64_t milliseconds) {
    if (labelActionTime_) {
        // The label is left hidden here. `turnOnAction(true)` and `setActionMultiplicator` show
        // it, so one of them has to follow if the time is to be seen.
        labelActionTime_->setVisible(false);
        labelActionTime_->setText(GraphicUtils::makeTimeFormatString(milliseconds, true, 2, false));
    }
}

// Shares its label with `setActionMultiplicator`; 20 gives "+20%". The flag, caption and time are
// hidden, and `turnOnAction(true)` would show them again, so call that first.
void ShopItemView::setActionDiscount(int percent) {
    labelActionMultiplicator_->setText(formatText("+%d%%", percent));
    for (engine::Node* node : std::initializer_list<engine::Node*>{spriteActionFlag_, labelAction_, labelActionTime_}) {
        setVisible(node, false);
    }
}

// A factor of 3 reads "x3". Showing the three nodes undoes what an earlier `setActionDiscount`
// hid.
void ShopItemView::setActionMultiplicator(int factor) {
    labelActionMultiplicator_->setText(formatText("x%d", factor));
    for (engine::Node* node : std::initializer_list<engine::Node*>{spriteActionFlag_, labelAction_, labelActionTime_}) {
        setVisible(node, true);
    }
}

void ShopItemView::turnOnAction(bool on) {
    layerAction_->setVisible(on);
    if (on) {
        for (engine::Node* node :
             std::initializer_list<engine::Node*>{spriteActionFlag_, labelAction_, labelActionTime_}) {
            setVisible(node, true);
        }
    }
    // The action layer stands in for the price, so switching it off shows the price again, even if
    // `setError` had hidden it.
    layerPrice_->setVisible(!on);
}

void ShopItemView::turnOnPopularOffer(bool on) {
    setVisible(layerPopularOffer_, on);
}

void ShopItemView::turnOnBestOffer(bool on) {
    setVisible(layerBestOffer_, on);
}

// Sets both groups of nodes, those it shows and those it hides, and `showPromoSkin` does the
// reverse with the same seven. Either can therefore follow the other; a node added to one belongs
// in both.
void ShopItemView::showDefaultSkin() {
    for (engine::Node* node :
         std::initializer_list<engine::Node*>{spriteBackground_, spritePriceBackDefault_, spriteStripBrown_}) {
        setVisible(node, true);
    }
    for (engine::Node* node : std::initializer_list<engine::Node*>{spriteBackScroll_, spriteRunes_,
                                                                   spritePriceBackPromo_, spriteStripBlue_}) {
        setVisible(node, false);
    }
}

void ShopItemView::showPromoSkin() {
    for (engine::Node* node :
         std::initializer_list<engine::Node*>{spriteBackground_, spritePriceBackDefault_, spriteStripBrown_}) {
        setVisible(node, false);
    }
    for (engine::Node* node : std::initializer_list<engine::Node*>{spriteBackScroll_, spriteRunes_,
                                                                   spritePriceBackPromo_, spriteStripBlue_}) {
        setVisible(node, true);
    }
}

// Empties the whole zone, which also takes out the substrate and the `nofootpathLayerPicture_`
// holder. `setPicture` adds back what it needs. Both pointers are reset so that `setEnable` no
// longer tints nodes that have left the card.
void ShopItemView::clearPicture() {
    pictureZone_->removeAllChildren();
    picture_ = nullptr;
    grid_ = nullptr;
}

// Puts a layer on the card, scaled down to fit but never enlarged. A footprint of width 0 means
// the picture has no tiles to go by and is fitted by its own size. Null just clears the zone.
void ShopItemView::setPicture(AnimationLayer* layer, engine::Size footprint, bool noFootpath) {
    clearPicture();
    if (!layer) {
        return;
    }
    engine::Node* holder = pictureZone_;
    layer->setIgnoresAnchor(false);
    if (noFootpath) {
        // `clearPicture` detaches this holder but does not empty it, so the previous picture would
        // still be inside. Adding the holder to the zone relies on it having been detached.
        nofootpathLayerPicture_->removeAllChildren();
        pictureZone_->addChild(nofootpathLayerPicture_, kPictureZOrder);
        holder = nofootpathLayerPicture_;
        layer->setAnchor({0.5f, 0.5f});
        layer->setPosition(holder->contentSize().center());
    } else {
        // Stands the picture on the middle of the lower edge, the same anchor and position the
        // grid gets below.
        layer->setAnchor({0.5f, 0});
        layer->setPosition({holder->contentSize().width / 2, 0});
    }
    const engine::Size room = holder->contentSize();
    const engine::Size size = layer->contentSize();
    const float tileWidth = GraphicUtils::LayoutHelper::sharedInstance()->getFullTileSize().width;
    float scale = 1;
    if (footprint.width == 0) {
        if (size.width > 0 && size.height > 0) {
            // The smaller ratio keeps the whole picture inside: 480 x 250 in a room of 240 x 200
            // gives 0.5 and 0.8, so 0.5 is used.
            scale = std::min(room.width / size.width, room.height / size.height);
        }
    } else if (tileWidth > 0) {
        // Scales by tiles and not by the picture's size, so buildings with equal footprints get
        // the same scale. With room for 240, tiles 100 wide and a footprint of 3, it is 240 / 300
        // = 0.8; a footprint of 2 gives 1.2, which is cut to 1.
        scale = room.width / (footprint.width * tileWidth);
    }
    scale = std::min(scale, 1.0f);

    if (footprint.width != 0 && Settings::sharedInstance()->getGridBuildingShop()) {
        grid_ = GridObjectView::create();
        // The corners are inclusive tile indices, hence the minus one: a footprint of 3 x 3 runs
        // from 0, 0 to 2, 2.
        grid_->autotile(0, 0, static_cast<int>(footprint.width) - 1, static_cast<int>(footprint.height) - 1);
        grid_->setDrawFill(true);
        grid_->setColor(kGridColor);
        grid_->setOpacity(kGridOpacity);
        grid_->setAnchor({0.5f, 0});
        grid_->setPosition({room.width / 2, 0});
        // Must equal the picture's scale, or the tiles would not line up with the building.
        grid_->setScale(scale);
        grid_->setColor(enabled_ ? kEnabledTint : kDisabledTint);
        holder->addChild(grid_, kPictureZOrder);
    }
    layer->setScale(scale);
    picture_ = layer;
    holder->addChild(layer, kPictureZOrder);
    // Goes into the zone itself even when the picture sits in the inner holder, so that its lower
    // order puts it behind that holder.
    pictureZone_->addChild(spriteSubstrate_, kSubstrateZOrder);
    useSaturation(layer);
    useSaturation(spriteSubstrate_);
    layer->setColor(enabled_ ? kEnabledTint : kDisabledTint);
}

// Shows a plain sprite centred in the zone at the scale it came with, without grid or substrate.
// It gets its shader and tint at the next `setEnable`, not here.
void ShopItemView::setPictureBase(engine::Sprite* sprite) {
    clearPicture();
    if (!sprite) {
        return;
    }
    sprite->setAnchor({0.5f, 0.5f});
    nofootpathLayerPicture_->removeAllChildren();
    pictureZone_->addChild(nofootpathLayerPicture_, kPictureZOrder);
    sprite->setPosition(pictureZone_->contentSize().center());
    pictureZone_->addChild(sprite);
    picture_ = sprite;
}

// Changes the look alone: `onTouch` does not ask for this flag. It is stored so that a picture set
// later starts with the right tint.
void ShopItemView::setEnable(bool enabled) {
    enabled_ = enabled;
    const engine::Color tint = enabled ? kEnabledTint : kDisabledTint;
    for (engine::Node* node : std::initializer_list<engine::Node*>{picture_, grid_, spriteSubstrate_, spriteBackground_,
                                                                   spriteBackgroundReverse_}) {
        // Picture and grid are null after `clearPicture`, and the grid also stays null when the
        // setting is off or there is no footprint.
        if (!node) {
            continue;
        }
        useSaturation(node);
        // `setColor` is reached through `Tintable`, so a node of another kind gets the shader but
        // no colour.
        if (auto* tinted = dynamic_cast<engine::Tintable*>(node)) {
            tinted->setColor(tint);
        }
    }
}

void ShopItemView::setInfoState(bool back) {
    infoState_ = back;
    layerObverse_->setVisible(!back);
    layerReverse_->setVisible(back);
}

void ShopItemView::onTouch() {
    if (!model_) {
        return;
    }
    // On the back side a touch just turns the card over, so reading the description cannot start a
    // purchase.
    if (infoState_) {
        setInfoState(false);
    } else {
        // Runs whatever `canBuy` says. A resource pack depends on this, as its `action` offers the
        // bank when diamonds are short.
        model_->action();
    }
}

// Opens a separate window and does not turn the card; that is left to `setInfoState`. Buildings
// get the full description view, made from their type id, while other goods show the model's title
// and description.
void ShopItemView::onInfoClick() {
    if (!model_) {
        return;
    }
    if (auto* building = dynamic_cast<ShopItemModelBuilding*>(model_.get())) {
        BuildingDescriptionView::Load()->setBuilding(Building::create(1, building->getBuildingTypeId()), false);
    } else {
        ShopInfoView::Load(model_->getTitle(), model_->getDescription(), kInfoPriority);
    }
}
