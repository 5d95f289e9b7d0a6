/*
 * Plays through the promo codes tab of the mail against a test server: listing, activating,
 * giving, hiding and copying codes, and arriving from a letter. The fixture enters the city and
 * closes the news; each screen test then opens the mail, acts through taps or direct calls, and
 * calls settle before it reads requests, rows or toasts. A separate rule test feeds hand-written
 * messages to promo::isRemoved without a screen. The last test compares drawn pixels frame by
 * frame on one fixed screen size.
 */
#include <cmath>

#include <gmock/gmock.h>

#include "game.pb.h"

#include "engine/control/Button.h"
#include "engine/control/EditBox.h"
#include "engine/text/Label.h"
#include "journeys/MapWays.h"
#include "logic/model/Client.h"
#include "screens/city/CityView.h"
#include "screens/map/MapView.h"
#include "screens/player/UserPopupMenuView.h"
#include "screens/post/PostView.h"
#include "screens/promo/PromoCodeGift.h"
#include "screens/promo/PromoCodeOpened.h"
#include "screens/promo/PromoCodesCell.h"
#include "screens/promo/PromoCodesTable.h"
#include "screens/promo/PromoGoods.h"
#include "screens/shop/ShopRules.h"
#include "support/Drawn.h"
#include "support/DrawnPixels.h"
#include "support/JourneyTest.h"
#include "support/LogicTest.h"
#include "support/Messages.h"
#include "support/ScreenOf.h"
#include "support/Stores.h"
#include "ui/layout/LayoutHelper.h"

namespace {

// The id that the server must resolve the typed nick Isolde to; the gift request is checked
// against it.
constexpr int64_t kIsolde = 102;

class PromoCodes : public JourneyTest {
protected:
    PromoCodes() {
        enterCity();
        // The news window does not have to appear on entry, so it is closed only when it shows.
        // Left open, it would stand before the buttons that the tests tap.
        if (driver_.shows("NewsView")) {
            driver_.tap("NewsView/closeButton");
        }
        settle();
    }

    void openPromoTab() {
        driver_.tap("postButton");
        driver_.wait("PostView");
        driver_.tap("AdvancedWindow/Gifts");
        settle();
    }

    PromoCodesTable& table() { return driver_.wait<PromoCodesTable>("PromoCodesTable"); }

    /// The row that shows a code, or null.
    PromoCodesCell* row(const std::string& code) {
        // The search finds the node that carries the code, and the climb through its parents ends
        // at the cell around it. When the code is not on screen, find gives null and the loop
        // never starts.
        for (engine::Node* node = driver_.find(code); node; node = node->parent()) {
            if (auto* cell = dynamic_cast<PromoCodesCell*>(node)) {
                return cell;
            }
        }
        return nullptr;
    }

    // The button is looked up inside the row, since several rows have buttons of the same name. A
    // failed ASSERT ends only this helper, so the calling test goes on after it.
    void press(const std::string& code, const char* button) {
        PromoCodesCell* cell = row(code);
        ASSERT_NE(cell, nullptr) << code;
        driver_.tap(*findNamed<engine::Button>(*cell, button));
        settle();
    }

    // The tap gives the box the focus before the keys arrive. Text already in the box is not
    // cleared here, so a test that types twice has to empty it in between.
    void typeCode(const std::string& code) {
        driver_.tap(*table().getInput());
        driver_.type(code);
    }

    // Reads the table's own list and not the drawn cells. The order therefore counts in
    // ElementsAre checks, and a code need not be on screen to be found.
    std::vector<std::string> listed() {
        std::vector<std::string> codes;
        for (const go::UserPromoCode& code : table().getCodes()) {
            codes.push_back(code.promo());
        }
        return codes;
    }
};

TEST_F(PromoCodes, TheTabListsTheCodesThatThePlayerHoldsAndRefusesAnUnknownOne) {
    openPromoTab();
    shot("promo-list");
    // The welcome letter's code is nobody's, so it is not listed.
    EXPECT_THAT(listed(), testing::ElementsAre("FEAST-7Q2K", "ISOLDE-4HX9", "HARVEST-3MX"));
    // The three rows stand for three sets of buttons: a code that can be given, one that can be
    // used but not passed on, and one that can only be hidden.
    EXPECT_TRUE(findNamed<engine::Button>(*row("FEAST-7Q2K"), "buttonGift")->isVisible());
    EXPECT_TRUE(findNamed<engine::Button>(*row("ISOLDE-4HX9"), "buttonUse")->isVisible());
    EXPECT_FALSE(findNamed<engine::Button>(*row("ISOLDE-4HX9"), "buttonGift")->isVisible());
    EXPECT_TRUE(findNamed<engine::Button>(*row("HARVEST-3MX"), "buttonHide")->isVisible());
    EXPECT_FALSE(findNamed<engine::Button>(*row("HARVEST-3MX"), "buttonUse")->isVisible());

    // Opening the tab has already asked for the list. Forgetting that request makes the counts
    // below cover the activation alone.
    server().forgetRequests();
    typeCode("ABC");
    driver_.tap("buttonActivate");
    // A second press before the answer, as a double press gives.
    table().onButtonActivatePress();
    settle();
    const auto used = server().received<proto::UsePromoCode_in>();
    // Two presses must make one request, so the first press has to block the second until its
    // answer is in.
    ASSERT_EQ(used.size(), 1u);
    EXPECT_EQ(used[0].promocode(), "ABC");
    EXPECT_TRUE(driver_.shows("There is no such promo code. Check the letters and try again."));
    EXPECT_EQ(table().getInput()->text(), "ABC") << "the code to check stays in its box";
    // One request for the list since the counts were reset: the refused activation makes the table
    // ask for its codes again.
    EXPECT_EQ(server().received<proto::GetPromoCodes_in>().size(), 1u);
    EXPECT_FALSE(driver_.shows("PromoCodeOpened"));
    shot("promo-refused");
}

TEST_F(PromoCodes, ARowsButtonsLeaveTheOtherPlayersAvatarLevelAndRankInSight) {
    openPromoTab();
    shot("promo-rows");
    for (const char* code : {"ISOLDE-4HX9", "HARVEST-3MX"}) {
        PromoCodesCell* cell = row(code);
        ASSERT_NE(cell, nullptr) << code;
        const auto player = drawnBox(*findNamed<engine::Node>(*cell, "userData"));
        ASSERT_TRUE(player) << code;
        for (const char* button : {"buttonUse", "buttonHide"}) {
            // A button that draws nothing gives no box and is passed over. The player's pictures
            // must give one, or the ASSERT above ends the test.
            if (const auto pressed = drawnBox(*findNamed<engine::Node>(*cell, button))) {
                EXPECT_FALSE(pressed->intersects(*player)) << code << " " << button << " from x " << pressed->minX()
                                                           << ", the player's pictures end at x " << player->maxX();
            }
        }
        const auto& used = *findNamed<engine::Label>(*cell, "labelUsed");
        // A hidden label still has a bounding box, so overlap matters only while the label is
        // visible.
        EXPECT_TRUE(!used.isVisible() || !used.worldBoundingBox().intersects(*player)) << code;
        // The day and the month on one line, the time under them.
        const auto& date = *findNamed<engine::Label>(*cell, "labelDate");
        // Height divided by line height gives the number of lines. With lines of 20, a height of
        // 41 gives 2.05, which rounds to 2 and passes, while 60 gives 3 and fails.
        EXPECT_LE(std::lround(date.contentSize().height / date.lineHeight()), 2) << code << ": " << date.text();
        EXPECT_FALSE(date.worldBoundingBox().intersects(*player)) << code;
    }
}

TEST_F(PromoCodes, ARowsPlayerOpensHisMenuWithAGiftForAnotherPlayer) {
    openPromoTab();
    press("ISOLDE-4HX9", "buttonUser");
    driver_.advance(0.3f);
    ASSERT_TRUE(driver_.shows("BuildingPopupMenuView/Isolde"));
    EXPECT_TRUE(driver_.shows("BuildingPopupMenuView/Give as a gift"));
    shot("promo-row-player-menu");
}

TEST_F(PromoCodes, AnActivatedCodeGivesItsGoodsAndOpensTheOpenedCodeWindow) {
    openPromoTab();
    // Read before the activation, so that the test checks the gain of 100 and does not depend on
    // what the sample player starts with.
    const int64_t diamonds = shop::amountHeld(cm::DIAMOND);
    typeCode("WELCOME");
    driver_.tap("buttonActivate");
    settle();
    driver_.wait("PromoCodeOpened");
    shot("promo-opened");
    EXPECT_TRUE(driver_.shows("A Lord's Welcome"));
    EXPECT_EQ(shop::amountHeld(cm::DIAMOND), diamonds + 100);
    EXPECT_THAT(toasts(driver_), testing::Contains("Received: 100"));
    // Success empties the box, whereas a refused code stays in it to be corrected.
    EXPECT_EQ(table().getInput()->text(), "");
    EXPECT_THAT(listed(), testing::Contains("WELCOME"));

    // The first window has to be closed here, or the last check could not tell it from one opened
    // by the second try.
    driver_.tap("PromoCodeOpened/buttonOK");
    settle();
    EXPECT_FALSE(driver_.shows("PromoCodeOpened"));

    // Once used, the server refuses it, and no window opens.
    typeCode("WELCOME");
    driver_.tap("buttonActivate");
    settle();
    EXPECT_TRUE(driver_.shows("This promo code has already been activated."));
    EXPECT_FALSE(driver_.shows("PromoCodeOpened"));
}

TEST_F(PromoCodes, AGiftCodeActivatedFromTheMailOnTheMapSaysWhatItBrought) {
    // The map opens first, so the mail and then the opened code stand over the map and not over
    // the city.
    mapWays::openMap(game_);
    openPromoTab();
    const int64_t diamonds = shop::amountHeld(cm::DIAMOND);
    // A code that the player already holds is activated from its row, with no typing.
    press("ISOLDE-4HX9", "buttonUse");
    driver_.wait("PromoCodeOpened");
    shot("promo-opened-on-the-map");
    EXPECT_TRUE(driver_.shows("Festival Gift"));
    EXPECT_EQ(shop::amountHeld(cm::DIAMOND), diamonds + 1400);
    driver_.tap("PromoCodeOpened/buttonOK");
    settle();
    EXPECT_FALSE(driver_.shows("PromoCodeOpened"));
    EXPECT_TRUE(driver_.shows("PromoCodesTable")) << "the list stays open under it";
}

TEST_F(PromoCodes, ACodeIsGivenToIsoldeByHerNicknameAndAnUnknownOneTurnsRed) {
    openPromoTab();
    press("FEAST-7Q2K", "buttonGift");
    auto& gift = driver_.wait<PromoCodeGift>("PromoCodeGift");
    // Send starts disabled, as no nick has been entered yet.
    EXPECT_FALSE(gift.getSendButton()->isEnabled());
    shot("promo-gift");

    server().forgetRequests();
    driver_.tap(*gift.getInput());
    driver_.type("Nobody");
    driver_.tap(*gift.getSendButton());
    settle();
    // The nick is resolved to an id before a gift is sent. An unknown nick stops the chain there,
    // so no gift request may reach the server.
    EXPECT_TRUE(server().received<proto::GiftPromoCode_in>().empty());
    EXPECT_EQ(gift.getInput()->fontColor(), (engine::Color{255, 0, 0}));
    EXPECT_FALSE(gift.getSendButton()->isEnabled());
    EXPECT_THAT(toasts(driver_), testing::Contains("No player has that name.")) << "the red nick says why";

    // Typing would go on after the refused nick, so the box is emptied first.
    gift.getInput()->setText("");
    driver_.tap(*gift.getInput());
    driver_.type("Isolde");
    // Checked before Send is tapped: editing the nick alone must take the red away, without
    // waiting for another answer.
    EXPECT_EQ(gift.getInput()->fontColor(), (engine::Color{93, 53, 0}));
    driver_.tap(*gift.getSendButton());
    settle();
    // IsSupersetOf lets other requests pass and ignores order. The exact count is checked for the
    // gift alone.
    EXPECT_THAT(server().receivedIds(), testing::IsSupersetOf({proto::NicToId, proto::GiftPromoCode}));
    const auto gifts = server().received<proto::GiftPromoCode_in>();
    ASSERT_EQ(gifts.size(), 1u);
    EXPECT_EQ(gifts[0].promocode(), "FEAST-7Q2K");
    EXPECT_EQ(gifts[0].touserid(), kIsolde);
    EXPECT_FALSE(driver_.shows("PromoCodeGift"));
    // The row is searched for again, because the list has been refreshed since the press and a
    // cell may now show another code.
    ASSERT_NE(row("FEAST-7Q2K"), nullptr);
    EXPECT_TRUE(findNamed<engine::Label>(*row("FEAST-7Q2K"), "labelSend")->isVisible());
    EXPECT_FALSE(findNamed<engine::Button>(*row("FEAST-7Q2K"), "buttonGift")->isVisible());
}

TEST_F(PromoCodes, ACodeGivenToItsOwnBuyerStaysHisAndATypedOneIsFoundWhateverItsCase) {
    openPromoTab();
    press("FEAST-7Q2K", "buttonGift");
    auto& gift = driver_.wait<PromoCodeGift>("PromoCodeGift");
    driver_.tap(*gift.getInput());
    driver_.type("wanderer");
    driver_.tap(*gift.getSendButton());
    settle();
    // A gift to oneself still goes to the server. What must differ is the row afterwards: no mark
    // of a gift, and both Use and Gift still offered.
    ASSERT_EQ(server().received<proto::GiftPromoCode_in>().size(), 1u);
    ASSERT_NE(row("FEAST-7Q2K"), nullptr);
    EXPECT_FALSE(findNamed<engine::Label>(*row("FEAST-7Q2K"), "labelSend")->isVisible()) << "not given away";
    EXPECT_TRUE(findNamed<engine::Button>(*row("FEAST-7Q2K"), "buttonUse")->isVisible());
    EXPECT_TRUE(findNamed<engine::Button>(*row("FEAST-7Q2K"), "buttonGift")->isVisible());

    // The box takes 29 characters, and the code is sent as typed; the server finds it.
    typeCode("123456789012345678901234567890");
    // Thirty characters are typed and the final 0 is dropped.
    EXPECT_EQ(table().getInput()->text(), "12345678901234567890123456789");
    table().getInput()->setText("");
    typeCode("🎁 宝 ★");
    shot("promo-typed-symbols");
    table().getInput()->setText("");
    typeCode(" feast-7q2k ");
    driver_.tap("buttonActivate");
    settle();
    // The spaces at both ends and the lower case belong to the expected text, so neither the box
    // nor the request may trim or change it.
    EXPECT_EQ(server().received<proto::UsePromoCode_in>().back().promocode(), " feast-7q2k ");
    driver_.wait("PromoCodeOpened");
    EXPECT_FALSE(driver_.shows("There is no such promo code. Check the letters and try again."));
}

TEST_F(PromoCodes, AGiftWindowThatClosesBeforeTheAnswerSendsNothing) {
    openPromoTab();
    press("FEAST-7Q2K", "buttonGift");
    auto& gift = driver_.wait<PromoCodeGift>("PromoCodeGift");
    driver_.tap(*gift.getInput());
    driver_.type("Isolde");
    server().forgetRequests();
    // The order matters here. Withholding comes before the tap, so the look-up goes out without an
    // answer; the window closes next; only then does release let the answer through, and it must
    // not lead to a gift.
    server().withhold(proto::NicToId);
    driver_.tap(*gift.getSendButton());
    gift.onButtonExitPress();
    server().release();
    settle();
    EXPECT_TRUE(server().received<proto::GiftPromoCode_in>().empty());
    EXPECT_FALSE(driver_.shows("PromoCodeGift"));
}

TEST_F(PromoCodes, AHiddenCodeLeavesTheListAndARefreshClosesTheMenuOfARow) {
    openPromoTab();
    server().forgetRequests();
    press("HARVEST-3MX", "buttonHide");
    const auto hidden = server().received<proto::HidePromoCode_in>();
    ASSERT_EQ(hidden.size(), 1u);
    EXPECT_EQ(hidden[0].promocode(), "HARVEST-3MX");
    EXPECT_THAT(listed(), testing::ElementsAre("FEAST-7Q2K", "ISOLDE-4HX9"));
    EXPECT_FALSE(driver_.shows("HARVEST-3MX"));

    // A row's menu would act on whatever code the reused row shows after a refresh, so the refresh closes it.
    press("FEAST-7Q2K", "buttonInvisibleCopy");
    // The menu belongs to the cell, so the test asks the cell for it now and, after the update,
    // asks whichever cell shows the code then.
    PromoCodesCell* cell = row("FEAST-7Q2K");
    ASSERT_NE(cell->getMenu(), nullptr);
    EXPECT_TRUE(driver_.shows("Promo code"));
    shot("promo-menu");
    // The update is about HARVEST-3MX, while the open menu belongs to FEAST-7Q2K. News of another
    // code is enough to refresh the list and close the menu.
    server().push(proto::UpdatePromoCode_ntfc,
                  message<proto::UpdatePromoCode_ntfc_task>(
                      "userPromoCode { userId: 7 promo: \"HARVEST-3MX\" productId: 6 buyedAt: 1 usedAt: 2 }"));
    settle();
    EXPECT_EQ(row("FEAST-7Q2K")->getMenu(), nullptr);
    EXPECT_FALSE(driver_.shows("Promo code"));
}

TEST_F(PromoCodes, ACodeFromALetterOpensTheListWithTheCodeTyped) {
    // Called straight from the city with no mail open, so the call itself has to bring the city
    // into its Post state and fill the box. It does not activate the code: the test still presses
    // the button.
    PromoCodesTable::openWithCode("WELCOME");
    settle();
    EXPECT_EQ(CityView::current()->getCurrentState()->toString(), "Post");
    EXPECT_EQ(table().getInput()->text(), "WELCOME");
    driver_.tap("buttonActivate");
    settle();
    EXPECT_TRUE(driver_.shows("PromoCodeOpened"));
}

TEST_F(PromoCodes, ACodeUsedFromALetterInTheHudsMailOpensTheListInPlaceOfThatWindow) {
    driver_.tap("postButton");
    // The Ref keeps the node alive after its window is taken down. Without it, the isRunning check
    // below could read a destroyed node.
    const engine::Ref<engine::Node> hudMail = &driver_.wait("PostView");
    settle();
    driver_.tap("WELCOME");
    driver_.tap("Use");
    settle();
    shot("code-from-the-huds-mail");
    EXPECT_FALSE(hudMail->isRunning()) << "the mail that the HUD opened would stand over the list";
    EXPECT_EQ(CityView::current()->getCurrentState()->toString(), "Post");
    EXPECT_EQ(table().getInput()->text(), "WELCOME");
    driver_.tap("buttonActivate");
    settle();
    EXPECT_TRUE(driver_.shows("PromoCodeOpened"));
}

class PromoCodeRules : public LogicTest {};

// Here userId is the source of a code and toUser_ its target. The cases agree on one rule: a code
// is removed when the player is neither of the two, when he is the source and it is hidden from
// the source, or when he is the target and it is hidden from the target. The other side's flag has
// no effect: a code given to player 6 and hidden from its target stays listed for its source.
TEST_F(PromoCodeRules, WhoseCodesAreListed) {
    struct Case {
        const char* code;
        bool removed;
    };
    // The player on the device has id 0 here: no client has logged in.
    const Case cases[] = {
        {"userId: 0 promo: \"a\" productId: 1 buyedAt: 1", false},
        {"userId: 0 promo: \"a\" productId: 1 buyedAt: 1 hiddenFromSource: true", true},
        {"userId: 5 promo: \"a\" productId: 1 buyedAt: 1", true},
        {"userId: 5 toUser_ { id: 0 } promo: \"a\" productId: 1 buyedAt: 1", false},
        {"userId: 5 toUser_ { id: 0 } promo: \"a\" productId: 1 buyedAt: 1 hiddenFromTarget: true", true},
        {"userId: 5 toUser_ { id: 0 } promo: \"a\" productId: 1 buyedAt: 1 hiddenFromSource: true", false},
        {"userId: 0 toUser_ { id: 0 } promo: \"a\" productId: 1 buyedAt: 1", false},
        {"userId: 0 toUser_ { id: 0 } promo: \"a\" productId: 1 buyedAt: 1 hiddenFromSource: true", true},
        {"userId: 0 toUser_ { id: 0 } promo: \"a\" productId: 1 buyedAt: 1 hiddenFromTarget: true", true},
        {"userId: 0 toUser_ { id: 6 } promo: \"a\" productId: 1 buyedAt: 1 hiddenFromTarget: true", false},
    };
    for (const Case& each : cases) {
        // The message text is printed on failure, as the line number is the same for each case.
        EXPECT_EQ(promo::isRemoved(message<go::UserPromoCode>(each.code)), each.removed) << each.code;
    }
}

// A string literal cannot be a template argument, so the screen size is a named array. In the
// class below, ScreenOf is listed before PromoCodes and is therefore built first, before the
// PromoCodes constructor enters the city.
constexpr char k2220x1080[] = "2220x1080";

/// A phone of the corners, on which the gift's banner was met inside the mail on the map.
class CornerPromoCodes : ScreenOf<k2220x1080>, public PromoCodes {};

TEST_F(CornerPromoCodes, TheGiftsReceivedBannerStandsBesideTheMailUnderTheOpenedCodeAndAfterIt) {
    mapWays::openMap(game_);
    openPromoTab();
    press("ISOLDE-4HX9", "buttonUse");
    driver_.wait("PromoCodeOpened");
    // While it shows, frame by frame, over the opened code and once its OK has closed it, the banner lies on none of
    // the mail window's pixels.
    int read = 0;
    // Ninety frames of a thirtieth of a second make three seconds. The tap at frame 45 splits them
    // in half: frames 0 to 44 run with the opened code in place, and 45 to 89 after its OK.
    for (int frame = 0; frame < 90; ++frame) {
        if (frame == 45) {
            driver_.tap("PromoCodeOpened/buttonOK");
        }
        driver_.advance(1.f / 30);
        const engine::Node* panel = driver_.find("PopupMessagePanelView");
        // Frames without the banner are skipped and not counted, so read holds the number of
        // frames that were really compared.
        if (!panel || !driver_.shows("PopupMessagePanelView/Received:")) {
            continue;
        }
        // Only one frame, the tenth with the banner, is kept as a picture.
        if (++read == 10) {
            shot("promo-received-beside-the-mail");
        }
        // The pixels come from the panel's children and not from the panel itself, so the box fits
        // what the banner's rows draw.
        std::vector<const engine::Node*> rows;
        for (const auto& row : panel->children()) {
            rows.push_back(row.get());
        }
        const DrawnPixels banner(rows);
        const engine::Rect box = banner.box();
        // The mail's frame, as it stands on the map, holds the view.
        const engine::Node* mail = &driver_.wait("PostView");
        // Climbs from the view to the ancestor that is a direct child of the map, so that the
        // frame around the mail counts too. Without a map above, the climb ends at the topmost
        // node.
        while (mail->parent() && mail->parent() != MapView::current()) {
            mail = mail->parent();
        }
        // The mail is read with the banner's box here. The readings without the box in the message
        // are made only when the check fails, and the first failing frame ends the test.
        ASSERT_FALSE(banner.meets(DrawnPixels(*mail, box)))
            << "the banner at " << box.minX() << "," << box.minY() << " " << box.size.width << "x" << box.size.height
            << " lies on the mail at " << DrawnPixels(*mail).box().minX() << "," << DrawnPixels(*mail).box().minY()
            << " " << DrawnPixels(*mail).box().size.width << "x" << DrawnPixels(*mail).box().size.height << " in frame "
            << frame;
    }
    // Each half has 45 frames, so a count above 45 cannot come from one half alone. It proves that
    // the banner was compared both before and after the OK.
    EXPECT_GT(read, 45) << "the banner shows with the opened code and after it";
}

}  // namespace
