/*
 * Runs the shared client's mailbox, its letter cache on disk and the nickname lookups that sending
 * by name depends on. Letters come in through recieveLetter or as a server push and are then
 * counted, cached and found by id. Tests that compare requests log in, forget what was sent so
 * far, act, and call settle before reading what the server received. Lookups wait in the nickname
 * list until an id or nick is added there or the server answers.
 */
#include <cstdint>
#include <vector>

#include <gmock/gmock.h>

#include "engine/platform/Files.h"
#include "logic/model/Client.h"
#include "logic/model/lookup/NickList.h"
#include "logic/model/mail/PostOffice.h"
#include "support/Messages.h"
#include "support/OnlineTest.h"

namespace {

class PostOfficeTest : public OnlineTest {
protected:
    // The mailbox outlives a test: a game before this one in the process leaves its letters in it.
    PostOfficeTest() { office().clean(); }

    static PostOffice& office() { return *Client::sharedInstance()->getPostOffice(); }
    // The list file carries the user id in its name, so this reads something just for a test that
    // has set the id to 1234. A missing file reads as empty text.
    static std::string list() {
        return engine::Files::read(engine::Files::writablePath() + "1234_lettersfilelist").value_or("");
    }
    /// The requests of the mail and of the lookups, in order: a login schedules others of its own, which may come in
    /// any later frame.
    std::vector<int> mailRequests() {
        std::vector<int> ids;
        for (const int id : server().receivedIds()) {
            if (id == proto::NicToId || id == proto::IdToNic || id == proto::POSend) {
                ids.push_back(id);
            }
        }
        return ids;
    }
    // The letter gets no expiry time, which makes it a favourite until one is set.
    static void receive(int64_t id) {
        go::Letter letter;
        letter.set_id(id);
        letter.set_lettertype(go::PRIVATE);
        letter.set_message("Hello");
        office().recieveLetter(letter);
    }
};

TEST_F(PostOfficeTest, TheCacheSurvivesADamagedFileAndALetterThatComesBeforeItIsRead) {
    // The id must be set before the mailbox is opened, as it is part of the cache's file names.
    Client::sharedInstance()->getUser().set_id(1234);
    office().initPostOffice();
    receive(7);
    EXPECT_EQ(office().getPrivateCount(), 1);
    EXPECT_EQ(list(), "1234_7\n");

    receive(6);
    // Overwrites the cached letter 6 with content that cannot be read back as a letter.
    data().write("1234_6", "\x08\x06\x12\x7f");
    // Empties the mailbox in memory; the files stay, so the next initPostOffice has something to
    // read.
    office().clean();
    // Letter 8 arrives before the cache has been read again. It must not replace the old list with
    // one that holds itself alone.
    receive(8);
    office().initPostOffice();
    // Letter 7 comes back from disk, 8 is kept, and the damaged 6 has lost its place in the list.
    EXPECT_EQ(list(), "1234_7\n1234_8\n");
    ASSERT_TRUE(office().getLetter(7));
    EXPECT_EQ(office().getLetter(7)->getMessage(), "Hello");
}

TEST_F(PostOfficeTest, TheFavouritesAreTheLettersThatDoNotExpireWhoeverSetTheirTime) {
    receive(7);
    receive(8);
    ASSERT_EQ(office().getFavoriteCount(), 2);
    // An expiry time turns letter 7 from a favourite into an ordinary private letter: favourites
    // fall from 2 to 1 while the private count stays at 2.
    office().setValidUntilForLetter(7, 1'800'000'000'000);
    EXPECT_EQ(office().getFavoriteCount(), 1);
    EXPECT_EQ(office().getPrivateCount(), 2);
    PostOffice::Ids both;
    both.Add(7);
    both.Add(8);
    office().deleteLetters(both);
    // Letter 8 was the one favourite left, so deleting it must bring the count down as well.
    EXPECT_EQ(office().getFavoriteCount(), 0);
}

TEST_F(PostOfficeTest, ADeletionTellsEachLetterWhileItLivesAndTheChangeOnce) {
    receive(7);
    receive(8);
    struct Listener : PostOfficeProtocol {
        void onPostDeleted(mclient::Letter* letter) override {
            deleted.push_back(letter->getId());
            // Looks the letter up from inside the callback: the mailbox must no longer find it,
            // while the object passed in can still be read.
            stillHeld |= office().getLetter(letter->getId()) != nullptr;
        }
        void onPostChanged() override { ++changes; }
        std::vector<int64_t> deleted;
        bool stillHeld = false;
        int changes = 0;
    } listener;
    office().addDelegate(&listener);
    PostOffice::Ids ids;
    // No letter has the id 99. It must be skipped without a callback and without stopping the
    // deletion of 8 behind it.
    for (const int64_t id : {7, 99, 8}) {
        ids.Add(id);
    }
    office().deleteLetters(ids);
    // The listener lives on this test's stack and has to leave before it goes out of scope.
    office().removeDelegate(&listener);
    EXPECT_EQ(listener.deleted, (std::vector<int64_t>{7, 8}));
    EXPECT_FALSE(listener.stillHeld) << "told once the mailbox has let it go";
    // The change is announced once for the whole batch, not once per letter.
    EXPECT_EQ(listener.changes, 1);
    EXPECT_EQ(office().getPrivateCount(), 0);
}

TEST_F(PostOfficeTest, LettersToOneNicknameShareALookupAndGoToTheAnsweredId) {
    logIn();
    server().forgetRequests();
    // The two spellings differ in case alone and must wait for the same lookup, so one NicToId is
    // followed by two POSend.
    for (const char* nickname : {"Bob", "bob"}) {
        office().sendLetterToNick(nickname, mclient::Letter::createTS("Hi", 1, -1, "", go::PRIVATE, 0));
    }
    // Supplies the id locally before settle lets the exchange with the server run, in a third
    // spelling; both waiting letters are released to 55.
    Client::sharedInstance()->getNickList()->addId(55, "BOB");
    settle();

    EXPECT_EQ(mailRequests(), (std::vector<int>{proto::NicToId, proto::POSend, proto::POSend}));
    EXPECT_EQ(server().received<proto::POSend_in>().at(1).message().recipientid(), 55);
}

TEST_F(PostOfficeTest, AWithdrawnLookupIsNotAnswered) {
    NickList& nicks = *Client::sharedInstance()->getNickList();
    int staying = 0;
    int leaving = 0;
    // The address of a counter serves as the listener's identity, which is what removeListener
    // takes to find it again.
    nicks.getNick(5, {&staying, [&] {
                          ++staying;
                          // Withdraws the second listener while the answer is being handed out.
                          // The list must notice this before it reaches that callback.
                          nicks.removeListener(&leaving);
                      }});
    nicks.getNick(5, {&leaving, [&] { ++leaving; }});
    nicks.addNick(5, {});
    EXPECT_EQ(staying, 1);
    EXPECT_EQ(leaving, 0);
}

TEST_F(PostOfficeTest, KnownPlayersAreForgottenOnceTooManyAndThenAskedForAgain) {
    logIn();
    NickList& nicks = *Client::sharedInstance()->getNickList();
    // One player more than the list may hold, with id 1 added first.
    for (int64_t id = 1; id <= static_cast<int64_t>(NickList::kMaxKnown) + 1; ++id) {
        go::UserInfo user;
        user.set_nick("player" + std::to_string(id));
        nicks.addNick(id, user);
    }
    server().forgetRequests();
    int answered = 0;
    // The newest player is still known, so the callback runs within the call and needs no request.
    nicks.getNick(NickList::kMaxKnown + 1, {&answered, [&] { ++answered; }});
    EXPECT_EQ(answered, 1);
    // Player 1 has been forgotten: the counter does not move here, and the lookup goes to the
    // server once settle runs.
    nicks.getNick(1, {&answered, [&] { ++answered; }});
    EXPECT_EQ(answered, 1);
    settle();
    EXPECT_EQ(mailRequests(), (std::vector<int>{proto::IdToNic}));
    EXPECT_THAT(server().received<proto::IdToNic_in>().at(0).ids(), testing::ElementsAre(1));
}

TEST_F(PostOfficeTest, APushedLetterIsStoredAndItsSenderAnsweredByNickname) {
    logIn();
    office().initPostOffice();
    settle();
    const auto push =
        message<proto::PONewLetter_ntfc_task>("letter { id: 900 senderId: 102 recipientId: 1 letterType: PRIVATE }");
    // The count is compared with its earlier value, so letters already in the mailbox do not
    // matter.
    const int before = office().getPrivateCount();
    server().push(proto::PONewLetter_ntfc, push);
    settle();
    EXPECT_EQ(office().getPrivateCount(), before + 1);
    const std::string user = std::to_string(Client::sharedInstance()->getUser().id());
    // The cache follows the id of the user who logged in, so the file name is built from it and
    // not from the 1234 used above.
    EXPECT_THAT(engine::Files::read(data().path() + user + "_lettersfilelist"),
                testing::Optional(testing::HasSubstr(user + "_900\n")));

    server().forgetRequests();
    office().sendLetterToNick("Hagen", mclient::Letter::createTS("Hi", 1, -1, "", go::PRIVATE, 0));
    settle();
    EXPECT_EQ(mailRequests(), (std::vector<int>{proto::NicToId, proto::POSend}));
    // No id was added by hand this time: 112 is the server's answer to the lookup, and the letter
    // waits for it.
    EXPECT_EQ(server().received<proto::POSend_in>().at(0).message().recipientid(), 112);
}

}  // namespace
