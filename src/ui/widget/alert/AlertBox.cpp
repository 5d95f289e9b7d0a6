#include "ui/widget/alert/AlertBox.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <limits>
#include <optional>
#include <utility>

#include "engine/control/Button.h"
#include "engine/input/Keyboard.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/render/NineSlice.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/text/Label.h"
#include "engine/text/RichText.h"
#include "logic/content/AvatarContentManager.h"
#include "logic/content/ContentManager.h"
#include "logic/core/Markup.h"
#include "logic/core/StringUtils.h"
#include "logic/model/Client.h"
#include "logic/platform/SoundMgr.h"
#include "ui/layout/LayoutHelper.h"
#include "ui/widget/Fonts.h"
#include "ui/widget/Metrics.h"
#include "ui/widget/text/LabelExtension.h"
#include "ui/widget/text/TaggedText.h"
#include "ui/widget/text/ValueLineCreator.h"
#include "ui/widget/window/FrameStack.h"
#include "ui/widget/window/TextureWindow.h"

using engine::ControlState;

namespace {

constexpr float kButtonGap = 10;
/// The layout enlarges the row of buttons.
constexpr float kTitleFontSize = 17;
/// The title's anchor lies below its middle.
constexpr float kTitleAnchorY = 0.35f;
/// Between the lowest thing on a board without buttons and the board's bottom.
constexpr float kBoardMargin = 20;

struct Picture {
    AlertBox::PicMessage kind;
    const char* name;
    engine::Point offset;
};

constexpr Picture kPictures[] = {
    {AlertBox::PIC_ALERT_01, "image_alert_01.png"}, {AlertBox::PIC_ALERT_02, "image_alert_02.png"},
    {AlertBox::PIC_ALERT_03, "image_alert_03.png"}, {AlertBox::PIC_ALERT_04, "image_alert_04.png"},
    {AlertBox::PIC_ALERT_05, "image_alert_05.png"}, {AlertBox::PIC_ALERT_06, "image_alert_06.png"},
    {AlertBox::PIC_ALERT_10, "image_alert_10.png"}, {AlertBox::PIC_DISCONNECT, "disconnect.png", {-25, 15}},
};

constexpr std::pair<int, Sounds> kSoundsByTag[] = {
    {2, Sounds::Boost}, {3, Sounds::Remove}, {4, Sounds::BoostRecruitment}};

void addPrice(engine::Button& button, int price, const std::string& iconName, engine::Point offset) {
    auto* label = engine::create<engine::Label>(std::to_string(price), fonts::kLargeShadow, kTitleFontSize + 3);
    engine::Sprite* icon = ContentManager::current().sprite(iconName.empty() ? "mini_gem.png" : iconName);
    const engine::Size size = button.contentSize();
    const engine::Point at = offset + engine::Point{(size.width - label->contentSize().width) / 2,
                                                    size.height + icon->contentSize().height / 2 + scaled(20)};
    icon->setAnchor({0.5f, 0.6f});
    icon->setPosition(at);
    label->setAnchor({0, 0.5f});
    label->setPosition(at + engine::Point{icon->contentSize().width / 2, 0});
    button.addChild(icon);
    button.addChild(label);
    button.setUserObject(engine::box(price));
}

}  // namespace

engine::Button* AlertBox::button(const std::string& title, AButtons style, int tag, int price,
                                 const std::string& iconName, engine::Point priceOffset) {
    const char* picture = nullptr;
    switch (static_cast<int>(style)) {
    case 2:
    case 3:
    case 5:
        picture = "button_texture_green";
        break;
    case 4:
    case 6:
        picture = "button_texture_blue";
        break;
    default:
        return nullptr;
    }
    ContentManager& content = ContentManager::current();
    auto* button = engine::create<engine::Button>(title, fonts::kLargeShadow, kTitleFontSize);
    button->setBackgroundFrame(content.spriteFrame(std::string(picture) + "_normal.png"));
    button->setBackgroundFrame(content.spriteFrame(std::string(picture) + "_over.png"), ControlState::Highlighted);
    button->setBackgroundFrame(content.spriteFrame(std::string(picture) + "_over.png"), ControlState::Selected);
    button->setTag(tag);
    button->setTitleAnchor({0.5f, kTitleAnchorY});
    button->setTitleRelativePosition({0.5f, 0.44f});
    button->setAnchor({0, 0});
    button->setTouchPriority(kFirstTouchPriority);
    button->setZoomOnPress(false);
    const float titleWidth = button->titleLabel()->contentSize().width;
    button->setPreferredSize({std::max(titleWidth + scaled(5), scaled(60.5f)), scaled(18.5f)});
    if (price > 0) {
        addPrice(*button, price, iconName, priceOffset);
    }
    return button;
}

engine::Button* AlertBox::buttonWithObject(const std::string& title, AButtons style, int tag, engine::Object* object,
                                           int price) {
    engine::Button* made = button(title, style, tag, price);
    if (made) {
        made->setUserObject(object);
    }
    return made;
}

AlertBox* AlertBox::createAlert(PicMessage picture, const std::string& title, const std::string& message,
                                AlertHandler handler, const Buttons& buttons) {
    return build(picture, title, message, std::move(handler), buttons, false);
}

AlertBox* AlertBox::build(PicMessage picture, const std::string& title, const std::string& message,
                          AlertHandler handler, const Buttons& buttons, bool markup) {
    auto* alert = loadLayout<AlertBox>("AlertBox");
    alert->handler_ = std::move(handler);
    alert->headerLabel_->setText(title);
    alert->messageLabel_->setText(message);
    if (markup) {
        alert->showMarkup(message);
    }
    alert->placeButtons(buttons);
    alert->placePicture(picture);
    alert->updateWindow();
    return alert;
}

void AlertBox::setMessage(const std::string& message) {
    // The board keeps the size of the first words: a countdown's words only get shorter.
    messageLabel_->setText(message);
}

AlertBox* AlertBox::createAlertWithTags(PicMessage picture, const std::string& title, const std::string& message,
                                        AlertHandler handler, const Buttons& buttons) {
    return build(picture, title, message, std::move(handler), buttons, true);
}

AlertBox::AlertBox() {
    WindowManagerOld::current().registerAlertBox(this);
}

AlertBox::~AlertBox() {
    WindowManagerOld::current().unregisterAlertBox(this);
}

void AlertBox::bind(engine::Binder& layout) {
    layout.member("textureWindow", textureWindow_);
    layout.member("buttonNode", buttonNode_);
    layout.member("messageLabel", messageLabel_);
    layout.member("messageLayer", messageLayer_);
    layout.member("headerLabel", headerLabel_);
    layout.member("headerRibbon", headerRibbon_);
    layout.member("messageLayerBackground", messageLayerBackground_);
    layout.member("picNode", picNode_);
    layout.member("closeButton", buttonClose_);
    layout.selector("closeWindow", &AlertBox::closeWindow);
}

void AlertBox::onLayoutLoaded() {
    setTouchMode(engine::TouchMode::OneByOne);
    setTouchPriority(kAlertTouchPriority);
    setTouchEnabled(true);
    textureWindow_->setTouchPriorityCloseButton(kFirstTouchPriority);
    textureWindow_->closeRequested.connect(this, &AlertBox::removeAlert);
    // The cross that the player sees is the alert's own, so that its handler hears of the close.
    textureWindow_->hideCloseButton();
    buttonClose_->setTouchPriority(kFirstTouchPriority);
}

void AlertBox::placeButtons(const Buttons& buttons) {
    float x = 0;
    for (engine::Button* button : buttons) {
        if (!button) {
            break;
        }
        button->setPosition({x, 0});
        button->addHandler(this, &AlertBox::alertBoxHandler);
        buttonNode_->addChild(button);
        x += button->contentSize().width;
        buttonNode_->setContentSize({x, button->contentSize().height + scaled(10.5f)});
        x += scaled(kButtonGap);
    }
    buttonNode_->setPosition({(contentSize().width - buttonNode_->boundingBox().size.width) / 2, scaled(14.5f)});
}

void AlertBox::placePicture(PicMessage kind) {
    for (const Picture& picture : kPictures) {
        if (picture.kind == kind) {
            engine::Sprite* sprite = ContentManager::current().sprite(picture.name);
            sprite->setPosition(picture.offset * scaled(1));
            picNode_->addChild(sprite);
        }
    }
}

void AlertBox::showPortrait(const std::string& avatarUrl) {
    for (engine::Node* picture : picNode_->children()) {
        picture->setVisible(false);
    }
    Client::sharedInstance()->getAvatarContentManager()->getAvatarFromUrl(avatarUrl, this, &AlertBox::takePortrait);
}

void AlertBox::takePortrait(engine::Sprite* portrait) {
    const auto* picture = picNode_->children().empty() ? nullptr : picNode_->children().front().get();
    if (!portrait || !picture) {
        return;
    }
    // Square, as the plates show a portrait, and as tall as the picture whose place it takes.
    const engine::Rect whole = portrait->textureRect();
    const float side = std::min(whole.size.width, whole.size.height);
    portrait->setTextureRect({whole.center() - engine::Point{side, side} / 2, {side, side}});
    portrait->setScale(picture->contentSize().height * picture->scaleY() / side);
    portrait->setPosition(picture->position());
    picNode_->removeAllChildren();
    picNode_->addChild(portrait);
}

void AlertBox::updateWindow() {
    // Every pass lays out on the layout's board, as the first did.
    setBoardHeight(contentSize().height + std::exchange(trimmed_, 0.f));
    const engine::Size layer = messageLayer_->contentSize();
    // Mends a box sized by the markup's raw text, tags and all, which ran off the board under the drawn text.
    const float messageHeight = (markup_ ? *markup_ : *messageLabel_).contentSize().height;
    engine::Size ground = messageLayerBackground_->preferredSize();
    ground.height += messageHeight;
    if (content_ && content_->parent() != messageLayer_) {
        content_->setIgnoresAnchor(false);
        content_->setAnchor({0.5f, 1});
        content_->setPosition({layer.width / 2, messageLabel_->position().y - messageHeight - scaled(5)});
        messageLayer_->addChild(content_);
        ground = {layer.width, layer.height + content_->contentSize().height + scaled(10)};
    }
    messageLayerBackground_->setPreferredSize(ground);
    if (ground.height > scaled(40)) {
        messageLayer_->setPositionY(contentSize().height * 0.55f + scaled(20));
    }
    fitBoard();
}

void AlertBox::fitBoard() {
    const auto bottomOf = [this](const engine::Node& node) { return toLocal(node.worldBoundingBox().origin).y; };
    float lowest = bottomOf(*messageLayerBackground_);
    if (content_ && content_->parent()) {
        lowest = std::min(lowest, bottomOf(*content_));
    }
    float lowestPicture = std::numeric_limits<float>::max();
    for (const engine::Node* picture : picNode_->children()) {
        lowestPicture = std::min(lowestPicture, bottomOf(*picture));
    }
    if (!buttonNode_->children().empty()) {
        // Mends a long message that ran under its buttons and off the board: the board grows under it instead.
        const engine::Rect row = buttonNode_->worldBoundingBox();
        float rowTop = toLocal(engine::Point{row.minX(), row.maxY()}).y;
        // A button's price floats over it.
        for (const engine::Node* button : buttonNode_->children()) {
            for (const engine::Node* part : button->children()) {
                const engine::Rect box = part->worldBoundingBox();
                rowTop = std::max(rowTop, toLocal(engine::Point{box.minX(), box.maxY()}).y);
            }
        }
        trimmed_ = lowest - rowTop - scaled(kButtonGap);
        // Mends a short message over a bare half of the board: the buttons come up under it, as far as the picture
        // beside it leaves room.
        if (trimmed_ > 0) {
            trimmed_ = std::min(trimmed_, std::max(0.f, lowestPicture - scaled(kBoardMargin)));
        }
        setBoardHeight(contentSize().height - trimmed_);
        return;
    }
    trimmed_ = std::max(0.f, std::min(lowest, lowestPicture) - scaled(kBoardMargin));
    setBoardHeight(contentSize().height - trimmed_);
}

void AlertBox::setBoardHeight(float height) {
    const float drop = height - contentSize().height;
    if (drop == 0) {
        return;
    }
    // The row of buttons keeps to the bottom.
    for (engine::Node* child : children()) {
        if (child != textureWindow_ && child != buttonNode_) {
            child->setPositionY(child->position().y + drop);
        }
    }
    setContentSize({contentSize().width, height});
    textureWindow_->setFrameSize(contentSize());
    textureWindow_->setPosition(contentSize().center());
}

void AlertBox::showMarkup(const std::string& message) {
    auto* text = engine::create<engine::RichText>(messageLabel_->contentSize().width, engine::TextAlign::Center);
    // Mends line breaks read as spaces: as in the tagged texts of letters, each line of the message is a line of its
    // own, and a last line break adds none.
    bool first = true;
    for (const std::string& line : StringUtils::split(message, '\n')) {
        if (!std::exchange(first, false)) {
            text->addText("\n", fonts::kBodyShadow);
        }
        for (const StringUtils::PartToken& token : StringUtils::splitStringByTags(line)) {
            if (token.tagType == StringUtils::TEXT) {
                text->addText(token.text, fonts::kBodyShadow);
            } else if (token.tagType == StringUtils::IMAGE) {
                LabelExtension::addPicture(*text, token);
            } else if (token.tagType == StringUtils::OBJECT) {
                // Mends a count past 32 bits shown as a wrong figure ("-1"): it is carried as the letters hold it.
                text->addNode(ValueLineCreator::createWithObjectType(
                    TaggedText::objectTypeOf(token), token.getIntByKey("spec"), token.getIntByKey("count"), false, true,
                    engine::kWhite, fonts::kBodyShadow));
            }
        }
    }
    text->setAnchor({0.5f, 1});
    text->setPosition(messageLabel_->position());
    text->layOut();
    messageLabel_->setVisible(false);
    messageLabel_->parent()->addChild(text);
    markup_ = text;
}

void AlertBox::show(engine::Node* content) {
    setContent(content);
    if (content) {
        updateWindow();
    }
    addToScene(kTopZOrder);
}

void AlertBox::addToScene(int zOrder) {
    // The alert takes the keyboard as it takes every touch: typing must not go on into a box under it.
    engine::Keyboard::instance().endEditing();
    engine::Director& director = engine::Director::instance();
    setPosition(director.visibleSize().center() - contentSize().center());
    if (engine::Scene* scene = director.runningScene()) {
        scene->addChild(this, zOrder);
        // Mends a press begun under the alert before it came, which fired there on the lift.
        engine::TouchDispatcher::instance().takeTouches(this);
        // Mends a window under it that showed only as a rim round the alert, and so read as the alert's own.
        if (coversWindowsUnder_) {
            coverWindowsUnder();
        }
    }
}

void AlertBox::coverWindowsUnder() {
    const std::optional<engine::Rect> under = FrameStack::coveredBox(*textureWindow_);
    const engine::Rect box = worldBoundingBox();
    if (!under || box.size.width <= 0 || box.size.height <= 0) {
        return;
    }
    // What of the windows lies off the screen needs no covering.
    const engine::Rect covered = under->intersection({{}, engine::Director::instance().visibleSize()});
    // A window that stands well out around the alert reads as the dimmed window under it; only one that shows as a rim
    // around it reads as the alert's own.
    if (!FrameStack::showsAsRim(covered, box)) {
        return;
    }
    const engine::Size own = contentSize();
    const engine::Size size{std::max(own.width, std::ceil(covered.size.width * own.width / box.size.width)),
                            std::max(own.height, std::ceil(covered.size.height * own.height / box.size.height))};
    if (size != own) {
        const engine::Point grown{(size.width - own.width) / 2, (size.height - own.height) / 2};
        for (engine::Node* child : children()) {
            if (child != textureWindow_) {
                child->setPosition(child->position() + grown);
            }
        }
        for (engine::Node* top : std::initializer_list<engine::Node*>{headerRibbon_, headerLabel_, buttonClose_}) {
            top->setPositionY(top->position().y + grown.y);
        }
        buttonClose_->setPositionX(buttonClose_->position().x + grown.x);
        setContentSize(size);
        textureWindow_->setFrameSize(size);
        textureWindow_->setPosition(size.center());
    }
    setPosition(parent()->toLocal(covered.center()) - contentSize().center());
}

void AlertBox::alertBoxHandler(engine::Node* sender) {
    for (const auto& [tag, sound] : kSoundsByTag) {
        if (tag == sender->tag()) {
            SoundMgr::sharedInstance()->playEffect(sound);
        }
    }
    handler_(sender->tag(), sender->userObject());
    buttonPressed.emit(sender->tag(), sender->userObject());
    removeAlert();
}

void AlertBox::closeWindow(engine::Node* sender) {
    if (sender) {
        handler_(kCloseTag, sender->userObject());
    }
    removeAlert();
}

void AlertBox::removeAlert() {
    removeFromParent();
}
