/*
 * Builds a one-line row of pictures and labels and answers taps on it. A factory creates the line,
 * sets the font and plain colour where it takes them, and runs an init method, which appends nodes
 * through pushNode; each append lays the whole row out again from nodes_. The init methods for
 * typed objects, coordinates, promo codes and actions also record a kind with its data and end by
 * laying a transparent button over the row. A press on that button reaches onButtonPress, which
 * picks the response from the recorded kind. Font and plain colour belong before the init method,
 * since labels take them as they are made.
 */
#include "ui/widget/text/ValueLineCreator.h"

#include <algorithm>

#include "engine/control/Button.h"
#include "engine/render/NineSlice.h"
#include "engine/text/Label.h"
#include "logic/content/ContentManager.h"
#include "logic/core/Formats.h"
#include "logic/core/Logger.h"
#include "logic/core/StringUtils.h"
#include "logic/model/InterfaceAction.h"
#include "logic/platform/ApplicationMetrics.h"
#include "logic/ports/Navigation.h"
#include "logic/ports/Popups.h"
#include "logic/rules/LocString.h"
#include "logic/rules/StaticData.h"
#include "ui/widget/Metrics.h"
#include "ui/widget/TouchPriority.h"
#include "ui/widget/badge/ResCreator.h"
#include "ui/widget/text/TextColors.h"

using engine::Color;

namespace {

// Gap and height are unscaled; they go through scaled() wherever they are used.
constexpr float kGap = 2;
constexpr float kHeight = 15;
constexpr Color kPromocodeColor{57, 75, 254};
constexpr Color kLinkColor{57, 75, 254};
constexpr int kMenuPriorityStep = 5;

constexpr TextId kPromoMenuTitle{42184443};
constexpr TextId kGiftText{42182789};
constexpr TextId kUseText{40308771};
constexpr TextId kCopyText{42184448};
constexpr TextId kCopiedText{42170287};
constexpr TextId kGoToText{1066266};

// Qualities 2 to 6 have a colour of their own; any other number, such as 1 or 7, gets the grey at
// the end.
Color qualityColor(int quality) {
    static const std::map<int, Color> kColors{
        {2, {13, 149, 0}}, {3, {57, 75, 254}}, {4, {153, 1, 210}}, {5, {209, 34, 0}}, {6, {255, 125, 0}}};
    const Color* color = StaticData::find(kColors, quality);
    return color ? *color : Color{152, 151, 151};
}

// An id that tests false gives an empty text without a lookup, so callers can treat a thing
// without a title as one with an empty name.
std::string titleText(TextId id) {
    return id ? locString(id) : "";
}

// Goes down the tree only through children that have a tintable; a child without one is passed
// over together with all that hangs below it. The starting node is not changed itself.
void setOpacityBelow(engine::Node& node, uint8_t opacity) {
    for (const auto& child : node.children()) {
        if (auto* tint = child->tintable()) {
            tint->setOpacity(opacity);
            setOpacityBelow(*child, opacity);
        }
    }
}

// Two sprites match when they draw the same rectangle of the same texture. The texture alone would
// not tell them apart, as pictures packed into one atlas share it. Null, or a node that is not a
// sprite, matches nothing, not even itself.
bool isSamePicture(const engine::Node* first, const engine::Node* second) {
    const auto* a = dynamic_cast<const engine::Sprite*>(first);
    const auto* b = dynamic_cast<const engine::Sprite*>(second);
    return a && b && a->texture() == b->texture() && a->textureRect() == b->textureRect();
}

// An empty code returns early, so the clipboard keeps what it holds and no message tells of a
// copy.
void copyCode(const std::string& code) {
    if (code.empty()) {
        return;
    }
    ApplicationMetrics::copyToClipboard(code);
    Popups::get().showMessage(locString(kCopiedText), engine::kWhite);
}

}  // namespace

ValueLineCreator* ValueLineCreator::createWithObjectType(cm::ObjectType type, int64_t id, int64_t count, bool showName,
                                                         bool showCount, Color color, const char* fontName) {
    auto* line = engine::create<ValueLineCreator>();
    // Font and colour go in before the init call, because pushLabel and pushAmount read them while
    // the labels are made. A null fontName keeps the member's default font.
    if (fontName) {
        line->setFontName(fontName);
    }
    line->setColorResource(color);
    line->initWithObjectType(type, id, count, showName, showCount);
    return line;
}

ValueLineCreator* ValueLineCreator::createWithCoordinates(int x, int y) {
    auto* line = engine::create<ValueLineCreator>();
    line->initWithCoordinates(x, y);
    return line;
}

ValueLineCreator* ValueLineCreator::createWithPromocode(int64_t id, const std::string& code) {
    auto* line = engine::create<ValueLineCreator>();
    line->initWithPromocode(id, code);
    return line;
}

ValueLineCreator* ValueLineCreator::createWithAction(InterfaceAction* action) {
    auto* line = engine::create<ValueLineCreator>();
    line->initWithAction(action);
    return line;
}

// The type decides how id and count are read: OT_UNKNOWN shows the bare count, OT_PROVISION makes
// no use of the id, and a type without a case is only logged. Type and id are stored first, as
// onButtonPress needs them later.
void ValueLineCreator::initWithObjectType(cm::ObjectType type, int64_t id, int64_t count, bool showName,
                                          bool showCount) {
    kind_ = Kind::Object;
    objectType_ = type;
    id_ = id;
    switch (type) {
    case cm::OT_UNKNOWN:
        initWithValue(count);
        break;
    case cm::OT_UNIT:
        initWithUnitType(id, count, showName, showCount);
        break;
    case cm::OT_BUF:
        initWithBuf(id, count, showName, showCount);
        break;
    case cm::OT_RESOURCE:
        initWithResource(id, count, showName, showCount);
        break;
    case cm::OT_DROPBOX:
        initWithDropBox(id, count, showName, showCount);
        break;
    case cm::OT_ITEM:
        initWithInventoryItem(id, count, showName, showCount);
        break;
    case cm::OT_PROVISION:
        initWithProvision(count, showName, showCount);
        break;
    default:
        LOG_ERROR("[ValueLineCreator] can't create valueLine with ot:%s", cm::ObjectType_Name(type).c_str());
    }
    addTapButton();
}

void ValueLineCreator::initWithValue(int64_t value) {
    pushAmount(value);
}

// The picture is the same for every unit, so an id that is not found still gives the picture and
// the count; its name label is then empty.
void ValueLineCreator::initWithUnitType(int64_t id, int64_t count, bool showName, bool showCount) {
    const auto* type = StaticData::find(StaticData::current().getUnitTypes(), id);
    pushPicture("icon_context_army.png");
    pushNameAndCount(type && showName ? titleText(type->titleid()) : "", count, showName, showCount);
}

void ValueLineCreator::initWithResource(int64_t resource, int64_t amount, bool showName, bool showCount) {
    // The range is checked before the cast, so a number outside the enum turns into RES_UNKNOWN
    // instead of an enum value that does not exist.
    const bool known = resource >= cm::Resource_MIN && resource <= cm::Resource_MAX;
    const auto type = known ? static_cast<cm::Resource>(resource) : cm::RES_UNKNOWN;
    pushPicture(ResCreator::getTexureNameForResource(type));
    if (showName) {
        // Just these four have a name here. For another resource an empty label is still pushed,
        // which adds one more gap to the row.
        const bool named = type == cm::DIAMOND || type == cm::GOLD || type == cm::ORE || type == cm::WOOD;
        pushLabel(named ? ResCreator::getLocNameForResource(type) : "", engine::kWhite);
    }
    if (showCount) {
        pushAmount(amount);
    }
}

void ValueLineCreator::initWithDropBox(int64_t id, int64_t count, bool /*showName*/, bool showCount) {
    const auto* box = StaticData::find(StaticData::current().getDropBoxMap(), id);
    if (!box) {
        return updateView();
    }
    // The box's picture is drawn large where the box is shown on its own; in a line it stands as tall as the line,
    // as the resources beside it do.
    if (engine::Sprite* picture = ContentManager::current().sprite(box->baseresourcename() + ".png")) {
        const float height = picture->contentSize().height;
        if (height > scaled(kHeight)) {
            picture->setScale(scaled(kHeight) / height);
        }
        pushNode(picture);
    }
    if (showCount) {
        pushLabel(GraphicUtils::makeMoneyFormatString(count), kBrownText);
    }
}

void ValueLineCreator::initWithInventoryItem(int64_t id, int64_t count, bool showName, bool showCount) {
    const auto* type = StaticData::find(StaticData::current().getItemTypeMap(), id);
    if (!type) {
        return updateView();
    }
    pushPicture(type->altbaseresourcename() + ".png");
    // Without a name the count stands alone and is written for any value, 0 and 1 included.
    if (!showName) {
        if (showCount) {
            pushLabel(std::to_string(count), engine::kWhite);
        }
        return;
    }
    const std::string name = titleText(type->titleid());
    std::string text = name;
    // Name and count share one label. A count of 3 gives "Name: 3", 1 or 0 gives just "Name", and
    // -2 gives "Name-2", where the minus sign parts the two.
    if (showCount && (count > 1 || count < 0)) {
        text += (count > 1 ? ": " : "") + std::to_string(count);
    }
    // The text is empty when the item has no title and no count was added; then no label is
    // pushed. The quality colour belongs to the name, so a count without one is white.
    if (!text.empty()) {
        pushLabel(text, name.empty() ? engine::kWhite : qualityColor(type->quality()));
    }
}

void ValueLineCreator::initWithBuf(int64_t id, int64_t count, bool showName, bool showCount) {
    const auto* type = StaticData::find(StaticData::current().getBufTypeMap(), id);
    if (!type) {
        return updateView();
    }
    auto& content = ContentManager::current();
    engine::Sprite* ground = content.sprite(type->debuf() ? "bg_debuff.png" : "bg_buff.png");
    engine::Sprite* picture = content.sprite(type->baseresourcename() + ".png");
    // The picture becomes a child of its ground, so the pair is a single node in the row and takes
    // the ground's width. If one of them is missing, the other is pushed alone.
    if (ground && picture) {
        picture->setPosition(ground->contentSize().center());
        ground->addChild(picture);
    }
    pushNode(ground ? ground : picture);
    pushNameAndCount(showName ? titleText(type->titleid()) : "", count, showName, showCount);
}

void ValueLineCreator::initWithProvision(int64_t value, bool showName, bool showValue) {
    pushPicture("ico_supply.png");
    pushNameAndCount("", value, showName, showValue);
}

// initWithObjectType has no case that leads here. Called directly, this leaves the kind as it was
// and adds no tap button.
void ValueLineCreator::initWithGlory(int64_t value, bool showName, bool showValue) {
    pushPicture("icon_fame.png");
    pushNameAndCount("", value, showName, showValue);
}

// The numbers are kept for the tap, which shows the map there; x 120 and y 45 read "120:45".
void ValueLineCreator::initWithCoordinates(int x, int y) {
    kind_ = Kind::Coordinates;
    x_ = x;
    y_ = y;
    pushPicture("ico_coordinate.png");
    pushLabel(stringFormat("%d:%d", x, y), engine::kWhite);
    addTapButton();
}

void ValueLineCreator::initWithPromocode(int64_t id, const std::string& code) {
    kind_ = Kind::Promocode;
    id_ = id;
    promocode_ = code;
    pushLabel(code, kPromocodeColor);
    addTapButton();
}

// A null action still makes a line: it reads as the go-to text, and a tap on it does nothing,
// because onButtonPress tests the reference first.
void ValueLineCreator::initWithAction(InterfaceAction* action) {
    kind_ = Kind::Action;
    action_ = action;
    std::string title = action ? action->getTitle() : std::string();
    if (title.empty() && action && action->getTitleId()) {
        title = locString(action->getTitleId());
    }
    pushLabel(title.empty() ? locString(kGoToText) : title, kLinkColor);
    addTapButton();
}

// nodes_ holds the row from left to right. The tap button is a child of the line too but stays out
// of nodes_, or it would take up room beside the pictures.
void ValueLineCreator::pushNode(engine::Node* node) {
    if (node) {
        nodes_.emplace_back(node);
        addChild(node);
    }
    updateView();
}

void ValueLineCreator::pushLabel(const std::string& text, Color color) {
    auto* label = engine::create<engine::Label>(text, fontName_);
    label->setColor(color);
    pushNode(label);
}

void ValueLineCreator::pushPicture(const std::string& name) {
    pushNode(ContentManager::current().sprite(name));
}

// Name and count are separate labels here, so updateView puts a gap between them. The count is
// written in plain digits, whereas pushAmount uses the money format.
void ValueLineCreator::pushNameAndCount(const std::string& name, int64_t count, bool showName, bool showCount) {
    if (showName) {
        pushLabel(name, kBrownText);
    }
    if (showCount) {
        pushLabel(std::to_string(count), kBrownText);
    }
}

void ValueLineCreator::pushAmount(int64_t amount) {
    pushLabel(GraphicUtils::makeMoneyFormatString(amount), amount < 0 ? kRedText : colorResource_);
}

// Makes the button once; a further init method on the same line only fits it to the new width. Its
// anchor is the lower left corner, so that from the origin it covers exactly the content size.
void ValueLineCreator::addTapButton() {
    if (!tapButton_) {
        tapButton_ = engine::create<engine::Button>();
        tapButton_->setBackgroundFrame(ContentManager::current().spriteFrame("transparent_button.png"));
        tapButton_->setAnchor({0, 0});
        tapButton_->addHandler(this, &ValueLineCreator::onButtonPress);
        addChild(tapButton_, 1);
    }
    updateView();
}

// Places the nodes by their centres, so it counts on centred anchors. With a gap of 2 and widths
// of 10 and 20, the centres stand at 5 and 22 and the line is 32 wide, the gap after the last node
// being taken off again. It starts from zero each time and must run after any change that alters a
// width.
void ValueLineCreator::updateView() {
    const float gap = scaled(kGap);
    const float height = scaled(kHeight);
    float x = 0;
    for (const auto& node : nodes_) {
        const float width = node->boundingBox().size.width;
        // The shadow makes this font look lower than it stands.
        const bool raised = fontName_ == fonts::kLargeShadow && dynamic_cast<engine::Label*>(node.get());
        node->setPosition({x + width / 2, height / 2 + (raised ? scaled(1) : 0)});
        x += width + gap;
    }
    setContentSize({x - gap, height});
    if (tapButton_) {
        tapButton_->setPreferredSize(contentSize());
    }
}

// Another font changes the widths of the labels, so without the new layout they would overlap or
// drift apart.
void ValueLineCreator::setFontFile(const std::string& name) {
    fontName_ = name;
    for (const auto& node : nodes_) {
        if (auto* label = dynamic_cast<engine::Label*>(node.get())) {
            label->setFont(name);
        }
    }
    updateView();
}

// Overrides the colours that carry a meaning too, such as red for a loss or the colour of an
// item's quality. A negative amount pushed afterwards is red again.
void ValueLineCreator::setFontColor(Color color) {
    colorResource_ = color;
    for (const auto& node : nodes_) {
        if (auto* label = dynamic_cast<engine::Label*>(node.get())) {
            label->setColor(color);
        }
    }
    updateView();
}

// Works on the nodes present at the time of the call; one pushed later keeps the opacity it comes
// with.
void ValueLineCreator::setOpacity(uint8_t opacity) {
    setOpacityBelow(*this, opacity);
}

// The priority is not remembered, so this has an effect only after an init method that adds the
// tap button.
void ValueLineCreator::setTouchPriority(int priority) {
    if (tapButton_) {
        tapButton_->setTouchPriority(priority);
    }
}

// Passing both ends makes rows of different length unequal and keeps the comparison inside both.
// Two lines without nodes are equal.
bool ValueLineCreator::isEqual(const ValueLineCreator& other) const {
    return this == &other ||
           std::equal(nodes_.begin(), nodes_.end(), other.nodes_.begin(), other.nodes_.end(), isSamePicture);
}

// The object type is looked at only when the kind is none of the first three, and among object
// types only items open anything.
void ValueLineCreator::onButtonPress() {
    if (kind_ == Kind::Coordinates) {
        Navigation::get().showMapAt(x_, y_);
    } else if (kind_ == Kind::Promocode) {
        openPromoMenu();
    } else if (kind_ == Kind::Action) {
        // The link may take the player to another scene, which drops this line: the action outlives it.
        if (const engine::Ref<InterfaceAction> action = action_) {
            action->execute();
        }
    } else if (objectType_ == cm::OT_ITEM) {
        Popups::get().showItem(id_, Popups::kNoCount);
    } else {
        LOG_ERROR("[ValueLineCreator] press for this object type not implemented:%s",
                  cm::ObjectType_Name(objectType_).c_str());
    }
}

// Reached only by a press on the tap button, so tapButton_ is not null here. The line's position
// is measured in its parent, which therefore converts it to world coordinates.
void ValueLineCreator::openPromoMenu() const {
    using enum Popups::IconColor;
    // The actions take copies: a list may drop this line while the menu is open.
    Popups::get().showMenu(
        locString(kPromoMenuTitle), parent() ? parent()->toWorld(position()) : position(),
        priorityBefore(tapButton_->touchPriority(), kMenuPriorityStep),
        {{"icon_context_gift2.png", locString(kGiftText), Green,
          [id = id_, code = promocode_] { Popups::get().showPromoCodeGift(id, code); }},
         {"icon_context_look.png", locString(kUseText), Green,
          [code = promocode_] { Popups::get().showPromoCodeEntry(code); }},
         {"icon_context_revenge.png", locString(kCopyText), Blue, [code = promocode_] { copyCode(code); }}});
}
