#include <gtest/gtest.h>

#include "engine/control/EditBox.h"
#include "engine/input/Keyboard.h"
#include "screens/chat/ChatView.h"
#include "support/JourneyTest.h"
#include "support/ScreenOf.h"

namespace {

constexpr char k1176x664[] = "1176x664";

/// A player's taps that must each do what they were meant for: none only closes what stood there before.
class FirstTapJourney : public JourneyTest {
protected:
    ChatView& openChat() {
        driver_.tap("chatButton");
        auto& view = driver_.wait<ChatView>("ChatView");
        driver_.waitUntil([&] { return view.isConnected(); });
        return view;
    }
};

class SmallPhoneFirstTapJourney : ScreenOf<k1176x664>, public FirstTapJourney {};

TEST_F(SmallPhoneFirstTapJourney, TheBackKeyClosesTheChatWhileItsBoxHasTheTypingAndTheNextTapOpensTheMap) {
    enterCity();
    ChatView& view = openChat();
    driver_.tap(*view.getEditBox());
    driver_.type("the raid was held at the walls\n");
    settle();
    ASSERT_EQ(engine::Keyboard::instance().focus(), view.getEditBox()) << "the box keeps the typing after a send";

    driver_.back();
    EXPECT_FALSE(driver_.shows("ChatView")) << "one back key closes the chat";
    EXPECT_EQ(engine::Keyboard::instance().focus(), nullptr);
    driver_.tap("mapButton");
    driver_.wait("MapView");
}

}  // namespace
