#include "journeys/wandering/Controls.h"

#include <algorithm>

#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "journeys/wandering/WanderingPlayerJourney.h"

namespace wandering {
namespace {

/// Buttons that may rightly change nothing, by the class of the view that holds them: those that their own screens
/// leave without an effect in a case, each with the words that say so, and those whose effect can hold already.
constexpr struct {
    const char* owner;
    const char* name;
    const char* why;
} kQuietButtons[] = {
    {"ArmyViewUnit", "buttonInfo", "The info button of an empty slot does nothing."},
    {"ArmyViewUnit", "buttonSelect",
     "Pressing the select button calls the stored selector on the stored target with the button and the control "
     "event, when one is stored; else nothing happens."},
    // Every frame's close button takes touches at one priority, so a window under another one still takes them.
    {"WindowBasisLayer", "closeButton", "A frame whose window is not on top of the stack closes nothing."},
    {"ArmyViewCannon", "buttonInfo", "The info button of an icon without a building does nothing."},
    // Every tab of the chat has the one handler.
    {"ChatView", "localButton",
     "Tab switching (\"onSectionButtonPress\", sender = a tab button): nothing when the "
     "sender's tag is the current tab."},
    {"ChatView", "localEngButton", "Tab switching: nothing when the sender's tag is the current tab."},
    {"ChatView", "localOtherButton", "Tab switching: nothing when the sender's tag is the current tab."},
    {"ChatView", "clanButton", "Tab switching: nothing when the sender's tag is the current tab."},
    {"ChatView", "eventButton", "Tab switching: nothing when the sender's tag is the current tab."},
    {"ChatView", "sendButton", "An empty text: finish the send (below) and clear the edit box; nothing is sent."},
    // A booster's count stops at its ends.
    {"BoostAddToArmy", "settingButton",
     "plusBoost() raises boostCount by 1 while it is below maxBoostCount; minusBoost() lowers it by 1 while it is "
     "above "
     "1"},
    {"ChatView", "privateButton",
     "\"onPrivateButtonPress\" (the \"#\"/\"@\" toggle): trim spaces at both ends of the edit box text; a leading "
     "\"@\" becomes \"#\", a leading \"#\" becomes \"@\"; put the text back."},
    {"CoordInputView", "goButton", "Invalid: both boxes are cleared; nothing else happens (no message)."},
    {"ValueLineCreator", "",
     "Object line of any other type: log the error \"[ValueLineCreator] press for this object type not "
     "implemented:%s\" with the type's enum name."},
    // Pages of the web open in the system's browser, outside the game.
    {"SettingView", "buttonTerms", "opens the terms' page."},
    {"SettingView", "buttonPrivacyPolicy", "opens the privacy policy's page."},
    // A text box's tap gives it the keyboard, which it may have already.
    {"engine::EditBox", "", "a tap gives the box the keyboard."},
    // The clear button empties the message: an empty one stays as it was.
    {"SupportWindow", "clearButton", "clearMessage(): the message becomes empty."},
    {"NewsCell", "pressButton",
     "selectNews(newsId): shows the article with that id in the preview and the detail page and marks its entry."},
    {"ResourceBar", "layerButton",
     "When no item matches, or the matching model is not purchasable, nothing else happens."},
    // The info button shows the window's help, which may show already.
    {"AdvancedWindow", "buttonInfo", "Callers connect their help handler to getButtonInfo()."},
    // A tap moves the thumb to the touch, within the range: a range of one value keeps it.
    {"engine::Slider", "", "a tap moves the thumb to the touch."},
    // A tab shows its page: the page shown already stays.
    {"TabButtonHud", "tabButton", "a tab's press selects its page."},
    {"AdvancedWindowTab", "", "a tab's press selects its page."},
};

}  // namespace

bool mayStayQuiet(const engine::Node& control) {
    return std::ranges::any_of(kQuietButtons, [&](const auto& each) {
        return (*each.name == '\0' || control.name() == each.name) && within(control, each.owner);
    });
}

Answer::Answer(WanderingPlayerJourney& player)
    : player_(player),
      screen_(signature()),
      asked_(player.server().receivedIds().size()),
      told_(player.toasts().size()),
      held_(player.saved()),
      scene_(engine::Director::instance().runningScene()) {}

void Answer::check(const engine::Node& control, const std::string& name) const {
    const bool quiet = control.isRunning() && mayStayQuiet(control);
    if (!quiet && scene_ == engine::Director::instance().runningScene() && signature() == screen_ &&
        player_.server().receivedIds().size() == asked_ && player_.toasts().size() == told_ &&
        player_.saved().counts == held_.counts) {
        player_.fault("a tap on " + name + " of " + ownerOf(control) +
                      " changed neither the screen nor the game, and said nothing");
    }
}

}  // namespace wandering
