#pragma once

#include <string>
#include <string_view>

#include "engine/control/Control.h"
#include "engine/input/Keyboard.h"

namespace engine {

class EditBox;
class Label;
class NineSlice;

class EditBoxDelegate {
public:
    virtual ~EditBoxDelegate() = default;

    virtual void editBoxEditingBegan(EditBox*) {}
    virtual void editBoxTextChanged(EditBox*, const std::string& /*text*/) {}
    virtual void editBoxEditingEnded(EditBox*) {}
    /// The return key was pressed. Editing has ended by then, unless the box keeps the focus.
    virtual void editBoxReturn(EditBox*) {}
};

/// One line of typed text on a nine-slice ground, placed by its centre. A tap starts editing; the return key, the back
/// key, a touch elsewhere and leaving the scene end it.
class EditBox : public Control, public TextReceiver {
public:
    enum class InputMode { Any = 0, Email = 1, Numeric = 2, SingleLine = 6 };
    enum class ReturnKind { Default = 0, Done = 1, Send = 2 };

    explicit EditBox(Size size, NineSlice* ground = nullptr);

    /// Not owned.
    EditBoxDelegate* delegate() const { return delegate_; }
    void setDelegate(EditBoxDelegate* delegate) { delegate_ = delegate; }

    const std::string& text() const { return text_; }
    /// Tells nobody, is not held to the mode or the length, and does not disturb typing.
    void setText(std::string_view text);
    void setPlaceholder(std::string_view placeholder);

    void setFont(std::string_view name, float size);
    Color fontColor() const { return fontColor_; }
    void setFontColor(Color color);
    void setPlaceholderColor(Color color);

    /// In characters; 0 is no limit.
    int maxLength() const { return maxLength_; }
    void setMaxLength(int characters) { maxLength_ = characters; }
    /// The numeric mode takes only digits.
    InputMode inputMode() const { return inputMode_; }
    void setInputMode(InputMode mode) { inputMode_ = mode; }
    ReturnKind returnKind() const { return returnKind_; }
    void setReturnKind(ReturnKind kind) { returnKind_ = kind; }
    void setKeepsFocusOnReturn(bool keeps) { keepsFocusOnReturn_ = keeps; }

    bool isEditing() const;
    void beginEditing();
    void endEditing() override;

    void insertText(std::string_view utf8) override;
    void deleteBackward() override;
    void returnPressed() override;
    bool coversPoint(Point world) const override;

    void setContentSize(Size size) override;
    void onExit() override;
    void draw(Renderer& renderer) override;

private:
    bool accepts(char32_t character) const;
    void textTyped();
    void layOut();

    EditBoxDelegate* delegate_ = nullptr;
    Ref<NineSlice> ground_;
    Ref<Label> label_;
    std::string text_;
    std::string placeholder_;
    Color fontColor_ = kWhite;
    Color placeholderColor_ = kGray;
    int maxLength_ = 0;
    InputMode inputMode_ = InputMode::SingleLine;
    ReturnKind returnKind_ = ReturnKind::Default;
    bool keepsFocusOnReturn_ = false;
};

}  // namespace engine
