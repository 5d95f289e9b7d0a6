/*
 * Checks controls that carry text or pictures: buttons, menus, edit boxes and text fields. The
 * typing tests send keys through the shared keyboard, which passes them to whatever has the focus.
 * Their fixture is itself the delegate and writes a sign for each edit box callback into one log,
 * so the order of callbacks is tested along with their number.
 */
#include <string>

#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/control/Button.h"
#include "engine/control/EditBox.h"
#include "engine/control/Menu.h"
#include "engine/control/TextField.h"
#include "engine/host/Window.h"
#include "engine/render/NineSlice.h"
#include "support/Gestures.h"
#include "support/SceneTest.h"

namespace engine {
namespace {

using namespace gestures;

using ButtonTest = SceneTest;
using MenuTest = SceneTest;

TEST_F(ButtonTest, ShowsTheLookOfItsStateAndFallsBackToTheNormalOne) {
    Button* button = add<Button>("Send");
    auto* up = create<NineSlice>();
    auto* down = create<NineSlice>();
    button->setBackground(up);
    button->setBackground(down, ControlState::Highlighted);
    button->setTitle("20", ControlState::Disabled);
    button->setMargins(20, 10);
    button->setPreferredSize({0, 80});
    // The margin of 20 counts on both sides, hence 40. The preferred width of 0 leaves the width
    // to the title, while the height of 80 is taken as given.
    EXPECT_EQ(up->contentSize(), (Size{button->titleLabel()->contentSize().width + 40, 80}));

    press({0, 0});
    EXPECT_TRUE(down->isVisible() && !up->isVisible());
    // No title was set for the highlighted state, so the normal one shows; below, the disabled
    // state has a title but no background.
    EXPECT_EQ(button->titleLabel()->text(), "Send");
    lift({0, 0});
    button->setEnabled(false);
    EXPECT_TRUE(up->isVisible() && !down->isVisible());
    EXPECT_EQ(button->titleLabel()->text(), "20");
}

TEST_F(MenuTest, ActivatesTheItemUnderTheLiftedFinger) {
    std::string chosen;
    const auto item = [&](char letter, float x) {
        auto* picture = create<Node>();
        picture->setContentSize({40, 40});
        // The letter is copied because the callback outlives this call; the string belongs to the
        // test and is shared by both items.
        auto* made = create<PictureMenuItem>(picture, nullptr, [&chosen, letter] { chosen += letter; });
        made->setPosition({x, 20});
        return made;
    };
    Menu* menu = add<Menu>(item('a', 20));
    menu->addChild(item('b', 100));

    tap({20, 20});
    drag({20, 20}, {100, 20});
    drag({20, 20}, {60, 20});
    drag({60, 20}, {20, 20});
    // The items span 0 to 40 and 80 to 120, so x = 60 is a gap: a drag that ends or begins there
    // chooses nothing.
    EXPECT_EQ(chosen, "ab");
}

class TypingTest : public SceneTest, public EditBoxDelegate, public TextFieldDelegate {
protected:
    // Boxes still being edited report the end of editing when they leave the scene, so they must
    // go while the log and these overrides still exist.
    ~TypingTest() override { scene_->removeAllChildren(); }

    EditBox* makeBox(Point position) {
        EditBox* box = add<EditBox>(Size{100, 30});
        box->setPosition(position);
        box->setDelegate(this);
        return box;
    }

    void editBoxEditingBegan(EditBox*) override { log_ += "["; }
    void editBoxTextChanged(EditBox*, const std::string& text) override { log_ += text + ","; }
    void editBoxEditingEnded(EditBox*) override { log_ += "]"; }
    void editBoxReturn(EditBox*) override { log_ += "!"; }
    // Returning true refuses the text.
    bool onTextFieldInsertText(TextField*, std::string_view inserted) override { return inserted == "no"; }

    Keyboard& keyboard_ = Keyboard::instance();
    std::string log_;
};

TEST_F(TypingTest, AnEditBoxCountsCharactersAndIsSilentAboutTextFromCode) {
    EditBox* box = makeBox({50, 15});
    box->setMaxLength(3);
    keyboard_.type("lost");
    tap({50, 15});
    box->setText("a");
    keyboard_.type("бвг");
    keyboard_.type("d");
    keyboard_.pressBackspace();
    box->setInputMode(EditBox::InputMode::Numeric);
    keyboard_.type("x7");
    keyboard_.pressReturn();
    keyboard_.pressBackspace();
    // "lost" comes before the focus. Beside "a" there is room for two of the three letters,
    // counted as characters, not bytes; "d" finds the box full and reports nothing. Numeric mode
    // drops "x" but keeps the letters already there.
    EXPECT_EQ(log_, "[aбв,aб,aб7,]!");
}

TEST_F(TypingTest, EditingEndsWithATouchElsewhereTheBackKeyAndLeavingTheScene) {
    EditBox* first = makeBox({50, 15});
    makeBox({50, 100});
    first->setKeepsFocusOnReturn(true);
    first->beginEditing();
    keyboard_.pressReturn();
    tap({50, 15});
    tap({50, 100});
    keyboard_.pressBack();
    first->beginEditing();
    first->removeFromParent();
    // The tap on the box being edited adds nothing. The tap on the other ends the first before it
    // begins the second.
    EXPECT_EQ(log_, "[!][][]");
    EXPECT_EQ(keyboard_.focus(), nullptr);
}

TEST_F(TypingTest, TypingStaysOnInAWindowWhileNoBoxHasTheFocus) {
    // SDL drops the text of a key read while typing is off; the keys typed with the tap that focuses a box are read
    // before the tap gives it the focus.
    const Window window{{.width = 100, .height = 100, .headless = true}};
    EditBox* box = makeBox({50, 15});
    EXPECT_TRUE(SDL_IsTextInputActive());
    box->beginEditing();
    box->endEditing();
    EXPECT_TRUE(SDL_IsTextInputActive());
}

TEST_F(TypingTest, ATextFieldTakesLinesUnlessItsDelegateRefuses) {
    TextField* field = add<TextField>(Size{200, 100}, "Tahoma", 14.f);
    field->setDelegate(this);
    field->beginEditing();
    keyboard_.type("one");
    keyboard_.pressReturn();
    keyboard_.type("no");
    keyboard_.type("two");
    // Return adds a line break and editing goes on; the refused "no" leaves no trace.
    EXPECT_EQ(field->text(), "one\ntwo");
}

}  // namespace
}  // namespace engine
