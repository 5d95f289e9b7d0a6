/*
 * Edits a line of text through the keyboard focus and shows it, or its placeholder, in one label.
 * Typed input is filtered and appended to `text_`, then `textTyped` lays the box out and tells the
 * delegate; `setText` only lays it out. Whether the box is being edited is not stored here but
 * read from the focus of `Keyboard`, so the focus has to change before `layOut` runs.
 */
#include "engine/control/EditBox.h"

#include <algorithm>
#include <iterator>

#include <utf8.h>

#include "engine/control/TextEditing.h"
#include "engine/render/NineSlice.h"
#include "engine/render/Renderer.h"
#include "engine/text/FontTable.h"
#include "engine/text/Label.h"

namespace engine {
namespace {

constexpr float kPadding = 5;
constexpr std::string_view kCutMark = "\u2026";

// `utf8to32` throws on malformed input, so bad sequences are replaced first. Working on whole
// characters lets the callers count and cut without splitting a multi-byte sequence.
std::u32string decode(std::string_view text) {
    std::string valid;
    utf8::replace_invalid(text.begin(), text.end(), std::back_inserter(valid));
    std::u32string characters;
    utf8::utf8to32(valid.begin(), valid.end(), std::back_inserter(characters));
    return characters;
}

/// A label that is cut off at the sides of its parent.
class InsetLabel : public Label {
public:
    // The clip is half a padding wider on either side than the room for text: in a box 100 wide,
    // text is fitted between 5 and 95 and clipped at 2.5 and 97.5.
    void visit(Renderer& renderer) override {
        const Size room = parent()->contentSize();
        renderer.withScissor({kPadding / 2, 0, std::max(0.f, room.width - kPadding), room.height},
                             [&] { Label::visit(renderer); });
    }
};

}  // namespace

EditBox::EditBox(Size size, NineSlice* ground) : ground_(ground), label_(makeRef<InsetLabel>()) {
    setIgnoresAnchor(false);
    setTouchEnabled(true);
    if (ground) {
        ground->setAnchor({});
        ground->setPosition({});
        addChild(ground, -1);
    }
    label_->setAnchor({0, 0.5f});
    addChild(label_);
    setContentSize(size);
    // Without an event mask the handler is connected to `kTouchUpInside`, so editing begins when
    // the touch is lifted inside the box.
    addHandler(this, &EditBox::beginEditing);
}

void EditBox::setText(std::string_view text) {
    text_ = text;
    layOut();
}

void EditBox::setPlaceholder(std::string_view placeholder) {
    placeholder_ = placeholder;
    layOut();
}

void EditBox::setFont(std::string_view name, float size) {
    label_->setFont(name, size);
    layOut();
}

void EditBox::setFontColor(Color color) {
    fontColor_ = color;
    layOut();
}

void EditBox::setPlaceholderColor(Color color) {
    placeholderColor_ = color;
    layOut();
}

bool EditBox::isEditing() const {
    return Keyboard::instance().focus() == this;
}

void EditBox::beginEditing() {
    if (isEditing() || !Keyboard::instance().takeFocus(this)) {
        return;
    }
    layOut();
    if (delegate_) {
        delegate_->editBoxEditingBegan(this);
    }
}

void EditBox::endEditing() {
    if (!isEditing()) {
        return;
    }
    // The delegate may release the box when editing ends, yet `returnPressed` and `onExit` go on
    // using it after this call.
    keepUntilFrameEnd();
    Keyboard::instance().dropFocus(this);
    layOut();
    if (delegate_) {
        delegate_->editBoxEditingEnded(this);
    }
}

/// A box holds only what its font can draw, so that nothing typed or pasted shows as an empty box.
bool EditBox::accepts(char32_t character) const {
    // Digits alone pass, without sign or decimal point: inserting "-3.5" adds "35".
    if (inputMode_ == InputMode::Numeric) {
        return character >= U'0' && character <= U'9';
    }
    FontFace* face = FontTable::instance().find(label_->fontName()).face;
    // Control characters, such as a line break in pasted text, are refused. Without a face to ask,
    // everything from the space upwards is taken.
    return character >= U' ' && (!face || face->canDraw(character));
}

// The limit counts characters, not bytes, and 0 or less means none. With a limit of 5, "abcd" and
// an inserted "xyz" give "abcdx". A refused character is skipped and the rest still tried.
void EditBox::insertText(std::string_view utf8) {
    const size_t lengthBefore = decode(text_).size();
    size_t length = lengthBefore;
    for (const char32_t character : decode(utf8)) {
        if (accepts(character) && (maxLength_ <= 0 || length < static_cast<size_t>(maxLength_))) {
            utf8::append(character, std::back_inserter(text_));
            ++length;
        }
    }
    if (length != lengthBefore) {
        textTyped();
    }
}

void EditBox::deleteBackward() {
    if (removeLastCharacter(text_)) {
        textTyped();
    }
}

// The delegate hears of the end of editing before it hears of the return.
void EditBox::returnPressed() {
    if (!keepsFocusOnReturn_) {
        endEditing();
    }
    if (delegate_) {
        delegate_->editBoxReturn(this);
    }
}

bool EditBox::coversPoint(Point world) const {
    return acceptsTouch(Touch(world));
}

void EditBox::textTyped() {
    layOut();
    if (delegate_) {
        // A copy, because the delegate may set the text while it reads it.
        delegate_->editBoxTextChanged(this, std::string(text_));
    }
}

void EditBox::setContentSize(Size size) {
    Control::setContentSize(size);
    if (ground_) {
        ground_->setPreferredSize(size);
    }
    layOut();
}

void EditBox::onExit() {
    // Gives up the focus before the box leaves the scene, so that the keyboard does not go on
    // typing into it.
    endEditing();
    Control::onExit();
}

void EditBox::layOut() {
    const std::string& shown = text_.empty() ? placeholder_ : text_;
    label_->setText(shown);
    label_->setColor(text_.empty() ? placeholderColor_ : fontColor_);
    label_->setPosition({kPadding, contentSize().height / 2});
    const float room = contentSize().width - 2 * kPadding;
    if (label_->contentSize().width <= room) {
        return;
    }
    // A text too long for the box is cut with a mark where it is cut: at its start while it is being typed, so that its
    // end shows, and else at its end.
    const bool keepsEnd = isEditing() && !text_.empty();
    const std::u32string characters = decode(shown);
    // With 3 characters kept, "abcdef" becomes the mark and "def" while being typed, and "abc" and
    // the mark otherwise.
    const auto cut = [&](size_t kept) {
        std::string part;
        const auto from = keepsEnd ? characters.end() - static_cast<std::ptrdiff_t>(kept) : characters.begin();
        utf8::utf32to8(from, from + static_cast<std::ptrdiff_t>(kept), std::back_inserter(part));
        return keepsEnd ? std::string(kCutMark) + part : part + std::string(kCutMark);
    };
    // A binary search, measured with the label itself and the mark included. `tooMany` starts at
    // the full length, which has just proved too wide. If 6 of 10 characters fit, it tries 5, 7
    // and 6.
    size_t fits = 0;
    size_t tooMany = characters.size();
    while (tooMany - fits > 1) {
        const size_t kept = (fits + tooMany) / 2;
        label_->setText(cut(kept));
        (label_->contentSize().width <= room ? fits : tooMany) = kept;
    }
    // The last length tried may have been too wide, so the label is set once more. If not even one
    // character fits, the mark stands alone.
    label_->setText(cut(fits));
}

void EditBox::draw(Renderer& renderer) {
    if (isEditing()) {
        // The caret follows what is typed, and goes when the editing ends.
        noteChange();
        const Point start = label_->position();
        const float height = label_->lineHeight();
        // With no text the label shows the placeholder, so the caret stays at its start. The label
        // is anchored at half its height, hence the step down by half a line.
        drawCaret(renderer, {start.x + (text_.empty() ? 0 : label_->endOfText().x), start.y - height / 2}, height,
                  fontColor_);
    }
}

}  // namespace engine
