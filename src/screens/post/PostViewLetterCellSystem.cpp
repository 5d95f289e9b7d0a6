/*
 * Lays out one mail row for letters with tagged text, and changes its shape to suit the letter's
 * kind and the length of the text. loadLetter runs the steps in a fixed order: settle the text's
 * width, render the text, grow the row to its height, then set the buttons. sizeFor takes a
 * throwaway row through the same steps, so the height given to the list agrees with the row drawn
 * later. The reply button is shared by several kinds, and onReplyPress decides by kind what a
 * press does.
 */
#include "screens/post/PostViewLetterCellSystem.h"

#include "engine/control/Button.h"
#include "engine/render/NineSlice.h"
#include "engine/render/Sprite.h"
#include "engine/text/Label.h"
#include "logic/content/ContentManager.h"
#include "logic/core/Formats.h"
#include "logic/core/Markup.h"
#include "logic/model/Client.h"
#include "logic/model/mail/Letter.h"
#include "logic/model/notice/PopupMessageCenter.h"
#include "logic/platform/ApplicationMetrics.h"
#include "logic/rules/LocString.h"
#include "screens/startup/LoadingView.h"
#include "ui/layout/LayoutHelper.h"
#include "ui/widget/Fonts.h"
#include "ui/widget/Metrics.h"
#include "ui/widget/badge/ResCreator.h"
#include "ui/widget/text/TaggedText.h"

namespace {

constexpr TextId kTitleText{30110250};
constexpr TextId kExpeditionTitle{40925757};
constexpr TextId kThankText{25086};
constexpr TextId kSendBackText{40301576};
constexpr TextId kClanGiftText{642076};
constexpr TextId kCopyCodeText{42170197};
constexpr TextId kCopiedText{42170287};
constexpr int kButtonPriority = kFirstTouchPriority + 89;
constexpr engine::Color kTextColor{93, 53, 0};
constexpr engine::Color kCopiedColor{246, 215, 93};
constexpr float kPictureRoom = 60;

/// The kinds whose row shows a reply button beside the text.
bool hasReply(go::LetterType kind) {
    // Keep this in step with the cases of setButtons that title replyButton_: a kind missing here
    // would have its text widened into the button's place.
    return kind == go::GIFT_FRIEND || kind == go::GIFT_CLAN || kind == go::GIFT_CLAN_SPECIAL || kind == go::PROMO_CODE;
}

}  // namespace

PostViewLetterCellSystem* PostViewLetterCellSystem::Load() {
    return loadLayout<PostViewLetterCellSystem>("PostViewLetterCellSystem");
}

// Builds a complete row just to measure it, so a call costs a full layout load. The letter must be
// set before loadLetter, which otherwise returns at once and leaves the layout's own size. The Ref
// holds the row until the size has been read.
engine::Size PostViewLetterCellSystem::sizeFor(mclient::Letter* letter) {
    const engine::Ref<PostViewLetterCellSystem> row = Load();
    row->setLetter(letter);
    row->loadLetter();
    return row->contentSize();
}

void PostViewLetterCellSystem::bind(engine::Binder& layout) {
    layout.member("labelTime", labelTime_);
    layout.member("deleteButton", deleteButton_);
    layout.member("favoriteButton", favoriteButton_);
    layout.member("deleteLabel", deleteLabel_);
    layout.member("addfavLabel", addfavLabel_);
    layout.member("systemMessageTitle", systemMessageTitle_);
    layout.member("layerMessage", layerMessage_);
    layout.member("replyButton", replyButton_);
    layout.member("actionButton", actionButton_);
    layout.member("imageLayer", imageLayer_);
    layout.selector("onDeleteButtonPress", &PostViewLetterCell::onDeleteButtonPress);
    layout.selector("onActionButtonPress", &PostViewLetterCell::onActionButtonPress);
    layout.selector("onFavoriteButtonPress", &PostViewLetterCellSystem::onFavoritePress);
    // Bound to this class's own handler because what a reply does depends on the letter's kind.
    layout.selector("onReplyButtonPress", &PostViewLetterCellSystem::onReplyPress);
}

void PostViewLetterCellSystem::onLayoutLoaded() {
    for (engine::Button* button :
         {deleteButton_.get(), favoriteButton_.get(), replyButton_.get(), actionButton_.get()}) {
        button->setTouchPriority(kButtonPriority);
    }
    // The height of 0.35 lasts: setButtons later changes the horizontal part and reads this one
    // back.
    replyButton_->setTitleAnchor({0.4f, 0.35f});
}

void PostViewLetterCellSystem::setDeleteLabel(const std::string& text) {
    deleteLabel_->setText(text);
}

void PostViewLetterCellSystem::favoriteCell(bool favorite) {
    PostViewLetterCell::favoriteCell(favorite);
    addfavLabel_->setText(favoriteText(favorite));
}

void PostViewLetterCellSystem::renderMessage() {
    // Clearing first makes a repeated call replace the text, and leaves the text as the front
    // child, which growToText measures. Calling this alone does not fit the row to a new text.
    layerMessage_->removeAllChildren();
    layerMessage_->addChild(TaggedText::renderMessage(getMessage(), getLetter() ? getLetter()->getDATA() : "",
                                                      layerMessage_->contentSize(), kTextColor, fonts::kLarge, true,
                                                      true, false));
}

void PostViewLetterCellSystem::loadLetter() {
    if (getLetterIsLoaded() || !getLetter()) {
        return;
    }
    // The guard matters for more than speed: growToText adds to the present height, so a second
    // pass would make a tall row taller again, and setButtons would add a second icon.
    setLetterIsLoaded(true);
    systemMessageTitle_->setText(locString(kTitleText));
    systemMessageTitle_->setVisible(true);
    // The width has to be final before renderMessage, which lays the text out in layerMessage_'s
    // present size; the text's height, and so the row's, follows from it.
    if (getLetter()->getLetterType() == go::EXPEDITION) {
        showExpeditionPicture();
    } else if (!hasReply(getLetter()->getLetterType())) {
        widenMessage();
    }
    renderMessage();
    growToText();
    labelTime_->setText(GraphicUtils::makeDateFormatString(getLetter()->getPostTimeMs(), true, true, true));
    favoriteCell(getLetter()->isFavorite());
    setButtons();
}

/// Without a reply button or a picture beside it, the text takes the row's whole width, and a long one (the steward's
/// list) stays a few lines high instead of a narrow column.
void PostViewLetterCellSystem::widenMessage() {
    engine::Node* area = layerMessage_->parent();
    if (!area) {
        return;
    }
    // The left margin is repeated on the right: in a row 490 wide with the area at x = 20, the
    // text gets 450. This takes the area's position as its left edge, measured in the row.
    const float width = contentSize().width - 2 * area->position().x;
    area->setContentSize({width, area->contentSize().height});
    layerMessage_->setContentSize({width, layerMessage_->contentSize().height});
}

/// A text taller than its area grows upwards from the area's foot: the row grows by as much, and what stands above the
/// text moves up with its top.
void PostViewLetterCellSystem::growToText() {
    if (layerMessage_->children().empty()) {
        return;
    }
    const engine::Size area = layerMessage_->contentSize();
    // Text of 160 in an area of 100 gives an extra of 60; a text that fits gives zero or less and
    // leaves the layout as it is.
    const float extra = layerMessage_->children().front()->contentSize().height - area.height;
    if (extra <= 0) {
        return;
    }
    // Taken in the row's own coordinates, and before anything moves, so that it can be compared
    // with the children's positions below.
    const float top = toLocal(layerMessage_->toWorld({0, area.height})).y;
    for (const auto& child : children()) {
        if (auto* panel = dynamic_cast<engine::NineSlice*>(child.get())) {
            // A panel is stretched instead of moved. With an extra of 60, one 200 high and centred
            // at 100 becomes 260 high and centred at 130, so its foot stays at 0; this counts on a
            // centred anchor.
            panel->setContentSize({panel->contentSize().width, panel->contentSize().height + extra});
            panel->setPosition({panel->position().x, panel->position().y + extra / 2});
        } else if (child->position().y >= top) {
            child->setPosition({child->position().x, child->position().y + extra});
        }
    }
    setContentSize({contentSize().width, contentSize().height + extra});
}

void PostViewLetterCellSystem::showExpeditionPicture() {
    go::ExpEvenType expedition;
    // The letter's data is a serialized message here, not text. The partial parse accepts a
    // message that lacks required fields.
    expedition.ParsePartialFromString(getLetter()->getDATA());
    const std::string picture = expedition.baseresourcename() + ".png";
    // Without a frame of that name the row keeps its text at the layout's width and shows no
    // picture; setButtons still gives it the expedition title.
    if (!ContentManager::current().spriteFrameInternal(picture)) {
        return;
    }
    engine::Sprite* sprite = ContentManager::current().sprite(picture);
    sprite->setPosition({imageLayer_->contentSize().width / 2, imageLayer_->contentSize().height / 2});
    imageLayer_->addChild(sprite);
    if (engine::Node* parent = layerMessage_->parent()) {
        // The text gives up a strip of its parent's width for the picture, which is why this must
        // come before the text is rendered.
        layerMessage_->setContentSize(
            {parent->contentSize().width - scaled(kPictureRoom), parent->contentSize().height});
    }
}

void PostViewLetterCellSystem::setButtons() {
    const auto titled = [](engine::Button* button, TextId text) {
        button->setVisible(true);
        button->setTitleFont(fonts::kLargeShadow);
        button->setTitle(locString(text));
    };
    // Both buttons start hidden, so a kind without a case below shows neither; titled makes
    // visible just those that a case names.
    replyButton_->setVisible(false);
    actionButton_->setVisible(false);
    switch (getLetter()->getLetterType()) {
    case go::GIFT_FRIEND: {
        titled(replyButton_, kThankText);
        // The title sits left or right by kind: 0.4 goes with the icon at the button's left edge,
        // 0.5 with a button that has none.
        replyButton_->setTitleAnchor({0.4f, replyButton_->titleAnchor().y});
        titled(actionButton_, kSendBackText);
        if (engine::Sprite* icon =
                ContentManager::current().sprite(ResCreator::getTexureNameForResource(cm::dragon_blood))) {
            icon->setAnchor({0, 0.5f});
            icon->setPosition({scaled(5), scaled(1) + replyButton_->contentSize().height / 2});
            replyButton_->addChild(icon);
        }
        break;
    }
    case go::GIFT_CLAN:
    case go::GIFT_CLAN_SPECIAL:
        titled(replyButton_, kClanGiftText);
        replyButton_->setTitleAnchor({0.5f, replyButton_->titleAnchor().y});
        break;
    case go::EXPEDITION:
        systemMessageTitle_->setText(locString(kExpeditionTitle));
        break;
    case go::PROMO_CODE:
        titled(replyButton_, kCopyCodeText);
        replyButton_->setTitleAnchor({0.5f, replyButton_->titleAnchor().y});
        break;
    default:
        break;
    }
}

// The first token that carries a promocode value ends the search, even if later tokens have one
// too.
std::string PostViewLetterCellSystem::promoCodeOf(const std::string& text) {
    for (const StringUtils::PartToken& token : StringUtils::splitStringByTags(text)) {
        if (const auto code = token.values.find("promocode"); code != token.values.end()) {
            return code->second;
        }
    }
    return {};
}

void PostViewLetterCellSystem::onReplyPress() {
    // A row without a letter is treated as a private one and so falls to the default, the base
    // class's reply. A friend's gift goes the same way.
    switch (getLetter() ? getLetter()->getLetterType() : go::PRIVATE) {
    case go::GIFT_CLAN:
    case go::GIFT_CLAN_SPECIAL:
        LoadingView::switchState(loadingScreen::CLAN);
        break;
    case go::PROMO_CODE:
        // With no code in the text nothing is copied, and no message claims that it was.
        if (const std::string code = promoCodeOf(getMessage()); !code.empty()) {
            ApplicationMetrics::copyToClipboard(code);
            Client::sharedInstance()->getPopupMessageCenter()->showPopupString(locString(kCopiedText), kCopiedColor);
        }
        break;
    default:
        onReplyButtonPress();
        break;
    }
}

void PostViewLetterCellSystem::onFavoritePress() {
    // As the base handler comes first, isFavorited() is read after it, and its opposite goes to
    // the label.
    onFavoriteButtonPress();
    favoriteCell(!isFavorited());
}
