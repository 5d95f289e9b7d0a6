#pragma once

#include <string>
#include <string_view>

#include "engine/input/Keyboard.h"
#include "engine/text/Label.h"

namespace engine {

class TextField;

/// Every hook refuses by returning true.
class TextFieldDelegate {
public:
    virtual ~TextFieldDelegate() = default;

    virtual bool onTextFieldAttachWithIME(TextField*) { return false; }
    virtual bool onTextFieldDetachWithIME(TextField*) { return false; }
    virtual bool onTextFieldInsertText(TextField*, std::string_view /*inserted*/) { return false; }
};

/// A label of several lines that can be typed into. It takes no touches: its owner attaches it to the keyboard.
class TextField : public SystemLabel, public TextReceiver {
public:
    TextField(Size box, std::string_view font, float fontSize, TextAlign alignment = TextAlign::Left);

    /// Not owned.
    void setDelegate(TextFieldDelegate* delegate) { delegate_ = delegate; }

    bool isEditing() const;
    /// Attaches the field to the keyboard.
    void beginEditing();
    void endEditing() override;

    void insertText(std::string_view utf8) override;
    void deleteBackward() override;
    void returnPressed() override { insertText("\n"); }
    bool coversPoint(Point world) const override;

    /// Leaving the scene detaches the field without asking.
    void onExit() override;
    void draw(Renderer& renderer) override;

private:
    TextFieldDelegate* delegate_ = nullptr;
};

}  // namespace engine
