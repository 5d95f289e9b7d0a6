/*
 * Tries out the shop's frame, tabs, cards and promo code rows inside a running city. Each test
 * loads a piece, adds it to the city through show, and fills it by direct calls in the order that
 * a screen would need: model or group first, then what is drawn, then taps. Purchases and code
 * counts go through the test server, so they are read after settle.
 */
#include <gmock/gmock.h>

#include "game.pb.h"

#include "engine/control/Button.h"
#include "engine/control/Menu.h"
#include "engine/scene/Scene.h"
#include "engine/text/Label.h"
#include "logic/model/Client.h"
#include "logic/model/shop/ResourceShopItem.h"
#include "logic/rules/StaticData.h"
#include "screens/city/BuildingTypeIds.h"
#include "screens/city/CityView.h"
#include "screens/promo/ShopPromoCodesCell.h"
#include "screens/promo/ShopPromoCodesTable.h"
#include "screens/shop/ShopItem.h"
#include "screens/shop/ShopItemDisplay.h"
#include "screens/shop/ShopItemModels.h"
#include "screens/shop/ShopItemView.h"
#include "screens/shop/ShopTabView.h"
#include "screens/shop/ShopView.h"
#include "support/JourneyTest.h"
#include "support/Messages.h"
#include "ui/layout/LayoutHelper.h"
#include "ui/widget/badge/CountIndicator.h"

namespace {

/// No screen of the game builds the newer shop's frame, tabs or cards yet: they are shown here by hand.
class ShopFrame : public JourneyTest {
protected:
    ShopFrame() {
        enterCity();
        if (driver_.shows("NewsView")) {
            driver_.tap("NewsView/closeButton");
        }
        settle();
    }

    // Puts the view in the middle of the city, beside the screen's centre node and with an order
    // of 100, so that it is drawn over siblings of a lower order. The same pointer comes back,
    // typed, for chaining.
    template <class View>
    View* show(View* view) {
        view->setPosition(CityView::current()->contentSize().center());
        CityView::current()->getNodeScreenCenter()->parent()->addChild(view, 100);
        return view;
    }

    // The found item is dereferenced at once, so the id has to exist in the static data.
    const mclient::ResourceShopItem& bankItem(int64_t id) { return *StaticData::current().getShopItem(id, false); }

    // A missing label reads as an empty string, the same as a label without text.
    std::string text(engine::Node& root, const char* name) {
        auto* label = findNamed<engine::Label>(root, name);
        return label ? label->text() : "";
    }
};

TEST_F(ShopFrame, ThePromoPanelCountsTheCodesAndLeadsToTheList) {
    ShopView* frame = show(ShopView::load());
    ShopPromoCodesTable& panel = *frame->getPromoCodesTable();
    EXPECT_FALSE(panel.isVisible());
    frame->setVisiblePromoCodesTable(true);
    // Read before settle, while the answer is still out: the panel shows dots until it knows the
    // count.
    EXPECT_EQ(panel.getCountLabel()->text(), "...");
    settle();
    // Of the four codes that the sample world holds, the welcome letter's is nobody's.
    EXPECT_EQ(panel.getCountLabel()->text(), "3");
    shot("shop-frame");

    driver_.tap("ShopPromoCodesTable/buttonActivate");
    settle();
    EXPECT_EQ(CityView::current()->getCurrentState()->toString(), "Post");
}

TEST_F(ShopFrame, ABoughtCodesRowShowsWhoUsedItOrACopyButton) {
    ShopPromoCodesCell* row = show(ShopPromoCodesCell::load());
    row->resetCode(message<go::UserPromoCode>("userId: 7 promo: \"FEAST-7Q2K\" productId: 6 buyedAt: 1"));
    EXPECT_TRUE(driver_.shows("ShopPromoCodesCell/Welcome Gift"));
    EXPECT_TRUE(findNamed<engine::Button>(*row, "buttonCopy")->isVisible());
    EXPECT_FALSE(findNamed<engine::Node>(*row, "userData")->isVisible());
    EXPECT_EQ(findNamed<engine::Label>(*row, "labelCode")->color(), (engine::Color{246, 215, 93}));
    shot("shop-code-row");
    driver_.tap(*findNamed<engine::Button>(*row, "buttonCopy"));
    EXPECT_TRUE(driver_.shows("Copied to the clipboard"));

    // Product 404 has no name to show, and the row must bear that with an empty label. The code is
    // used and has a receiver, so the player's pictures take the place of the copy button and the
    // code changes colour.
    row->resetCode(
        message<go::UserPromoCode>("userId: 7 toUser_ { id: 102 nickName: \"Isolde\" } promo: \"X\" "
                                   "productId: 404 buyedAt: 1 usedAt: 2"));
    EXPECT_EQ(text(*row, "labelName"), "");
    EXPECT_FALSE(findNamed<engine::Button>(*row, "buttonCopy")->isVisible());
    EXPECT_TRUE(findNamed<engine::Node>(*row, "userData")->isVisible());
    EXPECT_EQ(findNamed<engine::Label>(*row, "labelCode")->color(), (engine::Color{209, 34, 0}));
}

TEST_F(ShopFrame, ATabSwitchesItsLookAndPassesItsGroup) {
    ShopTabView* tab = ShopTabView::createFromLayout("ShopTabViewDefault", ShopItemView::kAppstoreLot);
    ASSERT_NE(tab, nullptr);
    // A tab stands in a menu, which takes its taps.
    auto* menu = engine::create<engine::Menu>();
    menu->addChild(tab);
    show(menu);
    tab->getLabelTitle()->setText("Diamonds");
    // The resting position is noted first, as the shift is measured from it and must be undone
    // exactly.
    const engine::Point rest = tab->getLabelTitle()->position();
    tab->selected();
    // Selecting twice must shift the title once: from x 100 it goes to 88, not to 76.
    tab->selected();
    EXPECT_FLOAT_EQ(tab->getLabelTitle()->position().x, rest.x - 12);
    EXPECT_EQ(tab->getLabelTitle()->color(), (engine::Color{255, 255, 255}));
    tab->unselected();
    EXPECT_EQ(tab->getLabelTitle()->position(), rest);

    // The shop shows the group that its tab passes.
    auto* page = show(engine::create<engine::Label>("No group"));
    // Starts at -1, a value that the tab never passes here, so a 3 can only come from the tap. The
    // handler holds passed by reference, which works because the tap happens inside this test.
    int passed = -1;
    tab->setHandler({tab, [&passed, page](engine::Object*, int group) {
                         passed = group;
                         page->setText("Group " + std::to_string(group));
                     }});
    tab->setGroupId(3);
    driver_.tap(*tab);
    EXPECT_EQ(passed, 3);

    // Showing the indicator without a count gives it a count of 1. A count of 0 hides it again, so
    // no badge with a zero appears.
    tab->setSaleIndicatorVisible(true);
    EXPECT_EQ(tab->getSaleIndicator()->getCount(), 1);
    tab->setSaleIndicatorCount(5);
    EXPECT_TRUE(driver_.shows("shopSaleIndicator/5"));
    tab->setSaleIndicatorCount(0);
    EXPECT_FALSE(driver_.shows("shopSaleIndicator/0"));
    EXPECT_EQ(tab->getSaleIndicator()->getCount(), 0);
}

TEST_F(ShopFrame, ACardShowsWhatItsModelGivesAndBuysItWithATouch) {
    ShopItemView* card = show(ShopItemView::create("ShopItemView"));
    // Without a model the card has nothing to buy or describe, so a touch and an info press must
    // both pass without effect.
    card->onTouch();
    card->onInfoClick();
    EXPECT_FALSE(driver_.shows("ShopInfoView"));

    // The Ref keeps this model alive after the card changes to another one, so that its view can
    // still be asked for further down.
    const engine::Ref<ShopItemModelAppstoreItem> model = ShopItemModelAppstoreItem::createWithBankData(bankItem(2));
    card->setModel(model);
    // The link runs both ways: setting the model on the card also tells the model which view shows
    // it.
    EXPECT_EQ(model->getView(), card);
    card->setTitle(model->getTitle());
    card->setLotValue(500, 1500, cm::DIAMOND);
    card->setPrice(1, cm::DIAMOND, 1200, true);
    shot("shop-card");
    EXPECT_TRUE(driver_.shows("ShopItemView/Pile of Diamonds"));
    // Amounts are grouped in threes, and the lot also gets a plus sign: 1500 is drawn as +1 500,
    // the price of 1200 as 1 200.
    EXPECT_TRUE(driver_.shows("ShopItemView/+1 500"));
    EXPECT_TRUE(driver_.shows("ShopItemView/1 200"));
    EXPECT_EQ(findNamed<engine::Label>(*card, "labelRes1")->color(), (engine::Color{255, 0, 0}));

    // With nothing to receive, the background of the lot is hidden too, so no empty strip is left.
    card->setLotValue(0, 0, cm::DIAMOND);
    EXPECT_FALSE(findNamed<engine::Layer>(*card, "layerResBuyBg")->isVisible());

    // Discount and multiplicator write to the same label, and the later call wins. Only the
    // multiplicator shows the flag, so 30 gives +30% without it and 2 gives x2 with it.
    card->setActionDiscount(30);
    EXPECT_EQ(text(*card, "labelActionMultiplicator"), "+30%");
    EXPECT_FALSE(findNamed<engine::Node>(*card, "spriteActionFlag")->isVisible());
    card->setActionMultiplicator(2);
    EXPECT_EQ(text(*card, "labelActionMultiplicator"), "x2");
    EXPECT_TRUE(findNamed<engine::Node>(*card, "spriteActionFlag")->isVisible());

    // The back side turns round without buying; the front buys.
    server().forgetRequests();
    card->setInfoState(true);
    card->onTouch();
    EXPECT_FALSE(card->getInfoState());
    // Any request caused by the touch would arrive during settle, so only after it does an empty
    // list prove that turning the card bought nothing.
    settle();
    EXPECT_TRUE(server().received<proto::StartPayment_in>().empty());
    card->onTouch();
    settle();
    ASSERT_EQ(server().received<proto::StartPayment_in>().size(), 1u);
    // The id of the bank item behind the model is what the payment must carry.
    EXPECT_EQ(server().received<proto::StartPayment_in>()[0].bankdataid(), 2);

    auto* building = ShopItemModelBuilding::createWithBuilding(buildingType::kBarracks);
    card->setModel(building);
    // Changing the model breaks the old link, so the earlier model no longer points to a card that
    // shows something else.
    EXPECT_EQ(model->getView(), nullptr);
    EXPECT_TRUE(findNamed<engine::Node>(*card, "labelCount")->isVisible());
    // Counts of 1 and 2 are drawn as 1/2.
    card->setItemTypeCount(1, 2, 0);
    EXPECT_EQ(text(*card, "labelCount"), "1/2");

    // A building's info describes the building.
    driver_.tap(*findNamed<engine::Button>(*card, "buttonInfo"));
    driver_.advance(0.3f);
    EXPECT_TRUE(driver_.shows("BuildingDescriptionView/Barracks"));
}

TEST_F(ShopFrame, ACardOfAStatusItDoesNotKnowKeepsItsFlagInTheSmallerFont) {
    // The shop's own goods never carry such a status; a card whose goods came with one is filled by hand.
    ShopItem* card = show(ShopItem::load());
    auto* display = engine::create<ShopItemDisplay>();
    // The status and discount are set before showSpecialStatus, which draws the flag from the
    // display item. This first call sets the text and the larger font that the second part
    // compares with.
    display->setItemStatus(ShopItemDisplay::kDiscount);
    display->setDiscount(30);
    card->setDisplayItem(display);
    card->showSpecialStatus();
    auto* flag = findNamed<engine::Label>(*card, "flagLabel");
    ASSERT_EQ(flag->fontName(), "Tahoma36Bold.fnt");

    // The cast makes a status outside the named ones. The flag then keeps the text of the earlier
    // call, trailing spaces included, and only its font drops from 36 to 30.
    display->setItemStatus(static_cast<ShopItemDisplay::StatusItem>(7));
    card->showSpecialStatus();
    shot("shop-card-unknown-status");
    EXPECT_TRUE(findNamed<engine::Node>(*card, "flagLayer")->isVisible());
    EXPECT_EQ(flag->text(), "30%   ") << "its text stays";
    EXPECT_EQ(flag->fontName(), "Tahoma30Bold.fnt");
}

}  // namespace
