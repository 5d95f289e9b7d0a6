/*
 * Turns two typed numbers into a map cell and sends the player there. LOAD loads the layout first
 * and creates the edit boxes afterwards, because they are sized from layers that the layout binds.
 * A press on go reads both boxes, clears them, closes the window through the callback and only
 * then calls LoadingView. The teleport flag decides which LoadingView route is taken.
 */
#include "screens/map/coordinates/CoordInputView.h"

#include <algorithm>

#include "engine/control/Button.h"
#include "engine/render/Sprite.h"
#include "engine/text/Label.h"
#include "logic/analytics/UpsightEvent.h"
#include "logic/content/ContentManager.h"
#include "logic/rules/LocString.h"
#include "screens/startup/LoadingView.h"
#include "ui/layout/LayoutHelper.h"
#include "ui/widget/Fonts.h"
#include "ui/widget/Metrics.h"
#include "ui/widget/stubEditBoxDelegate.h"

namespace {

constexpr TextId kGoText{1066299};
constexpr TextId kMessageText{10047297};
constexpr TextId kLookMessageText{40308777};

/// Over the framed window's own touch blocker.
constexpr int kControlPriority = kFirstTouchPriority + 59;

// Accepts plain digits only, so a sign, a space or a decimal point gives none. Leading zeros don't
// count towards the length: "00042" gives 42, while "12345" is refused.
std::optional<int> parseCoordinate(std::string_view text) {
    // The empty test has to come first: all_of is true for an empty range, and substr would then
    // throw.
    if (text.empty() || !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        return std::nullopt;
    }
    // For text made only of zeros find_first_not_of returns npos, so min falls back to the last
    // character: "000" becomes "0" and parses as 0.
    const std::string_view digits = text.substr(std::min(text.find_first_not_of('0'), text.size() - 1));
    // With at most four digits left the value can't pass 9999, so the sum below can't overflow an
    // int.
    if (digits.size() > static_cast<size_t>(CoordInputView::kMaxDigits)) {
        return std::nullopt;
    }
    int value = 0;
    for (const char digit : digits) {
        value = value * 10 + (digit - '0');
    }
    return value;
}

}  // namespace

CoordInputView* CoordInputView::LOAD() {
    CoordInputView* view = loadLayout<CoordInputView>("CoordInputView");
    if (view) {
        view->createTextInput();
    }
    return view;
}

CoordInputView::CoordInputView() = default;

// A proxy is null here if its field was never created, for example when the layout failed to load.
CoordInputView::~CoordInputView() {
    for (const auto& proxy : {xInputDelegate_, yInputDelegate_}) {
        if (proxy) {
            proxy->safeDelete();
        }
    }
}

// A float holds whole numbers up to 9999 exactly, so onGoButtonPress gets the same integers back
// when it casts.
std::optional<engine::Point> CoordInputView::parseCell(std::string_view x, std::string_view y) {
    const std::optional<int> cellX = parseCoordinate(x);
    const std::optional<int> cellY = parseCoordinate(y);
    if (!cellX || !cellY) {
        return std::nullopt;
    }
    return engine::Point{static_cast<float>(*cellX), static_cast<float>(*cellY)};
}

void CoordInputView::bind(engine::Binder& layout) {
    layout.member("goButton", goButton_);
    layout.member("xInputLayer", xInputLayer_);
    layout.member("yInputLayer", yInputLayer_);
    layout.member("headerLayer", headerLayer_);
    layout.member("messageLabel", messageLabel_);
    layout.selector("onGoButtonPress", &CoordInputView::onGoButtonPress);
}

void CoordInputView::onLayoutLoaded() {
    goButton_->setTouchPriority(kControlPriority);
    goButton_->setTitleFont(fonts::kLargeShadow);
    goButton_->setTitle(locString(kGoText));
    // Without this frame the header layer is left without a picture.
    if (ContentManager::current().spriteFrameInternal("pic_message_04.png")) {
        engine::Sprite* picture = ContentManager::current().sprite("pic_message_04.png");
        picture->setPosition(headerLayer_->contentSize().center());
        headerLayer_->addChild(picture);
    }
    messageLabel_->setText(locString(kMessageText));
}

void CoordInputView::createTextInput() {
    xInput_ = createField(*xInputLayer_, "X", engine::EditBox::ReturnKind::Done, xInputDelegate_);
    yInput_ = createField(*yInputLayer_, "Y", engine::EditBox::ReturnKind::Send, yInputDelegate_);
}

// Builds one field inside its holder layer. The proxy parameter refers to the member for that
// axis, so the new delegate is stored there directly and the destructor can find it.
engine::Ref<engine::EditBox> CoordInputView::createField(engine::Layer& holder, const char* placeholder,
                                                         engine::EditBox::ReturnKind returnKind,
                                                         engine::Ref<stubEditBoxDelegate>& proxy) {
    const engine::Size size = holder.contentSize();
    auto box = engine::makeRef<engine::EditBox>(engine::Size{size.width, size.height - scaled(2)},
                                                ContentManager::current().scale9Sprite("white_field.png"));
    // At the body text's size: seven scaled points drew what a player types too small to read on a small phone.
    box->setFont("Tahoma", fonts::kTypedSize);
    box->setAnchor({0, 0});
    box->setPosition({0, 0});
    box->setFontColor(engine::kBlack);
    box->setPlaceholder(placeholder);
    box->setReturnKind(returnKind);
    box->setInputMode(engine::EditBox::InputMode::Numeric);
    // Leading zeros use up this limit too, unlike in parseCoordinate.
    box->setMaxLength(kMaxDigits);
    holder.addChild(box);
    box->setTouchPriority(kControlPriority);
    // A repeated call releases the former proxy before its reference is overwritten.
    if (proxy) {
        proxy->safeDelete();
    }
    proxy = stubEditBoxDelegate::createTS(nullptr, box);
    return box;
}

// Needs a loaded layout, because it writes to the message label at once.
void CoordInputView::setShowTeleport(bool teleport) {
    showTeleport_ = teleport;
    messageLabel_->setText(locString(teleport ? kMessageText : kLookMessageText));
}

// A null sender, as onGoButtonPress passes, makes the callback receive this window; any other
// sender makes it receive null. With no callback set, nothing happens.
void CoordInputView::onCloseButtonPress(engine::Object* sender) {
    if (closeCallback_) {
        closeCallback_.invoke(sender ? nullptr : this);
    }
}

void CoordInputView::onGoButtonPress() {
    const std::optional<engine::Point> cell = parseCell(xInput_->text(), yInput_->text());
    xInput_->setText("");
    yInput_->setText("");
    if (!cell) {
        // Bad input leaves the window open with both fields already emptied, ready for another
        // try.
        return;
    }
    // The cell and the mode are copied to locals because the members may be gone after the close
    // below.
    const int x = static_cast<int>(cell->x);
    const int y = static_cast<int>(cell->y);
    const bool teleport = showTeleport_;
    // The close may take the window away: nothing of it is used after this.
    onCloseButtonPress(nullptr);
    UpsightEvent::createMilestonesCoordinatesMap(true);
    if (teleport) {
        // The coordinates are stored first, since switchState is given only the state.
        LoadingView::setCoordinates(x, y);
        LoadingView::switchState(loadingScreen::MAP_AT_COORDINATES);
    } else {
        LoadingView::showMapAt(x, y);
    }
}
