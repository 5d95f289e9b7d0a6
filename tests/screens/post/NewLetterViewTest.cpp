/*
 * Checks the window for writing a letter to one player, from the text field to the request that
 * reaches the server. A letter goes out when it has both a text and a recipient, and it is cut to
 * 255 characters. Sending closes the window and locks the send button for a while. The moment of
 * the last letter is a static member of the view, so the lock also holds for a window opened
 * afterwards.
 */
#include "postoffice_command.pb.h"

#include "engine/base/Clock.h"
#include "engine/control/Button.h"
#include "engine/control/EditBox.h"
#include "engine/text/Label.h"
#include "screens/post/NewLetterView.h"
#include "support/OnlineTest.h"
#include "support/ViewTest.h"
#include "ui/widget/alert/AlertBox.h"

namespace {

constexpr int64_t kBrannoch = 101;  // one of the sample world's people

class NewLetter : public Online<ViewTest> {
protected:
    NewLetter() {
        // Static, so it outlives a test; without the reset a letter sent in one test would lock
        // the button in the next.
        NewLetterView::lastSent = 0;
        logIn();
    }

    engine::Button& sendButton() { return dynamic_cast<engine::Button&>(*driver_.find("sendLetterButton")); }
    void write(NewLetterView& view, const std::string& text) { view.getMessageField()->setText(text); }
    std::vector<proto::POSend_in> sent() { return server().received<proto::POSend_in>(); }
    bool alertShown() { return driver_.shows("AlertBox"); }
};

TEST_F(NewLetter, APrivateLetterGoesToThePlayersNicknameAndLocksSending) {
    engine::Ref<NewLetterView> view = NewLetterView::createWithId(kBrannoch, NewLetterView::kUsualTouchPriority);
    EXPECT_TRUE(sendButton().isEnabled()) << "no letter was sent before";
    EXPECT_FALSE(view->getRecipientBox()->isVisible());
    // The view was given just an id, so the nickname is read after the pending replies have come
    // in.
    settle();
    EXPECT_EQ(view->getUserNick(), "Brannoch");
    EXPECT_TRUE(driver_.shows("Brannoch"));
    shot("new-letter");

    write(*view, std::string(300, 'a'));
    driver_.tap("sendLetterButton");
    settle();
    ASSERT_EQ(sent().size(), 1u);
    EXPECT_EQ(sent()[0].message().message(), std::string(255, 'a'));
    EXPECT_EQ(sent()[0].message().recipientid(), kBrannoch);
    EXPECT_EQ(sent()[0].message().lettertype(), go::PRIVATE);
    EXPECT_FALSE(view->isOpen());

    advance(5);
    // Nothing settles between this call and the check of the name, so the name has to be there at
    // once, without waiting for the server.
    const engine::Ref<NewLetterView> again = NewLetterView::createWithId(kBrannoch, NewLetterView::kUsualTouchPriority);
    const engine::Label* named = nullptr;
    // Looks among the new view's own children, so a label of the same name elsewhere cannot answer
    // for it.
    for (engine::Node* child : again->children()) {
        if (child->name() == "existedNick") {
            named = dynamic_cast<engine::Label*>(child);
        }
    }
    ASSERT_NE(named, nullptr);
    EXPECT_TRUE(named->isVisible() && named->text() == "Brannoch") << "a reply to a player already known names them";
    EXPECT_FALSE(sendButton().isEnabled());
    // Five of the locked seconds have passed and 15 are left, so the lock lasts about 20.
    // Advancing by 15.5 then goes just past its end.
    EXPECT_EQ(sendButton().title(engine::ControlState::Disabled), "15");
    advance(15.5);
    EXPECT_TRUE(sendButton().isEnabled());
}

TEST_F(NewLetter, NothingGoesWithoutARecipientOrAText) {
    // A plain pointer is enough, as the view is not used after the letter that closes it. Tests
    // that ask isOpen() after a closing hold a Ref.
    NewLetterView* view =
        NewLetterView::createWithId(NewLetterView::kTypedRecipient, NewLetterView::kUsualTouchPriority);
    EXPECT_TRUE(view->getRecipientBox()->isVisible());
    driver_.tap("sendLetterButton");
    EXPECT_TRUE(alertShown()) << "an empty letter is refused";
    dynamic_cast<AlertBox&>(*driver_.find("AlertBox")).removeAlert();

    write(*view, "Meet me at the ford.");
    driver_.tap("sendLetterButton");
    settle();
    EXPECT_TRUE(sent().empty());
    EXPECT_TRUE(view->isOpen()) << "the text stays for a recipient";
    EXPECT_EQ(view->getMessage(), "Meet me at the ford.");
    EXPECT_TRUE(sendButton().isEnabled()) << "nothing went, so nothing is locked";
    EXPECT_EQ(NewLetterView::lastSent, 0);

    view->getRecipientBox()->setText("Brannoch");
    driver_.tap("sendLetterButton");
    settle();
    ASSERT_EQ(sent().size(), 1u);
    EXPECT_EQ(sent()[0].message().recipientid(), kBrannoch);
}

TEST_F(NewLetter, TheLimitCountsCharactersNotBytes) {
    engine::Ref<NewLetterView> view = NewLetterView::createWithId(kBrannoch, NewLetterView::kUsualTouchPriority);
    std::string cyrillic;
    for (int i = 0; i < 254; ++i) {
        cyrillic += "ж";
    }
    write(*view, cyrillic);
    // False lets the character in, true refuses it. The letter takes two bytes in UTF-8: 254 of
    // them plus one make 255 characters and are accepted, though they fill 510 bytes. The 256
    // written next are cut to 255, so one more is refused.
    EXPECT_FALSE(view->onTextFieldInsertText(view->getMessageField(), "ж"));
    write(*view, cyrillic + "жж");
    EXPECT_TRUE(view->onTextFieldInsertText(view->getMessageField(), "ж"));
    EXPECT_EQ(view->getMessage().size(), 255u * 2);
}

TEST_F(NewLetter, ATouchOutsideClosesWithoutSending) {
    engine::Ref<NewLetterView> view = NewLetterView::createWithId(kBrannoch, NewLetterView::kUsualTouchPriority);
    settle();
    write(*view, "Hello");
    driver_.tap(engine::Point{5, 5});
    EXPECT_FALSE(view->isOpen());
    settle();
    EXPECT_TRUE(sent().empty());
}

}  // namespace
