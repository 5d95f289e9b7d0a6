/*
 * Drives the game's windows through simulated taps, drags and typing at five screen sizes, then
 * measures the nodes on screen to check that nothing overlaps, leaves its frame or stands off
 * centre. The fixture sets the frame size before a test body runs; a test may then change the
 * server's realm, enters the city, opens one window and lets it settle. Measurements compare world
 * boxes, so nodes from different parents can be set against each other. The toast tests share a
 * search through the running scene for visible toast rows and expect none of them to cross the
 * counters. Node pointers are read from the live scene, so they are collected after the last wait
 * and used before time moves on.
 */
#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

#include <gmock/gmock.h>

#include "engine/control/Button.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrame.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/text/Label.h"
#include "logic/model/Client.h"
#include "logic/model/city/Building.h"
#include "logic/model/city/City.h"
#include "logic/rules/StaticData.h"
#include "screens/city/CityHud.h"
#include "screens/city/CityView.h"
#include "screens/city/HudClearance.h"
#include "screens/city/building/CityBuildingView.h"
#include "screens/clan/CityStateClan.h"
#include "screens/clan/ClanSummary.h"
#include "screens/clan/ClanSummaryTable.h"
#include "screens/clan/ClanSummaryTableCell.h"
#include "screens/clan/ClanView.h"
#include "screens/finder/CityStateThief.h"
#include "screens/finder/TargetFindView.h"
#include "screens/finder/ThiefCellPlayer.h"
#include "screens/hud/Hud.h"
#include "screens/knowledge/CityStateKnowledge.h"
#include "screens/knowledge/KnoweledgeView.h"
#include "screens/offers/ContextActionTable.h"
#include "screens/offers/ContextActionView.h"
#include "screens/shop/ShopItem.h"
#include "screens/startup/toast/PopupMessagePanelView.h"
#include "support/BuildingTaps.h"
#include "support/JourneyTest.h"
#include "support/Shape.h"
#include "ui/widget/LayerPanZoom.h"
#include "ui/widget/text/LabelExtension.h"
#include "ui/widget/window/AdvancedWindow.h"

namespace {

// Ids as City::getBuildingByID takes them. The tests use the result at once without a null check,
// so the test city must hold both buildings.
constexpr int64_t kClanHouse = 39;
constexpr int64_t kAcademy = 2;

/// The windows of the game at every shape of screen, from the small tablet to the wide phone.
class WideScreen : public JourneyTest, public testing::WithParamInterface<Shape> {
protected:
    // GoogleTest builds a new fixture for each run, so the size is set before the test body enters
    // the city or opens a window. GetParam is already usable in the constructor.
    WideScreen() { engine::Director::instance().setFrameSize({GetParam().width, GetParam().height}); }

    // Keeps the pictures of different shapes apart: a width of 1024 gives "-1024". Only the width
    // counts, so two shapes of equal width would share their file names.
    std::string suffix() const { return "-" + std::to_string(static_cast<int>(GetParam().width)); }

    static engine::Rect box(const engine::Node& node) { return node.worldBoundingBox(); }

    /// Enters the city and opens the target finder on `tab`; a hall of level 6 offers expeditions and adventures.
    TargetFindView& openFinder(int tab, bool hallAtSix) {
        // The level is changed on the server before the city is entered; without the flag the
        // realm stays as the base fixture provides it.
        if (hallAtSix) {
            server().with([](sandbox::Realm& realm) {
                for (go::Building& building : *realm.city().mutable_building()) {
                    if (building.id() == Building::kHallId) {
                        building.set_level(6);
                    }
                }
            });
        }
        enterCity();
        CityView& city = *CityView::current();
        // The start tab is set before the state changes, because entering the Thief state is what
        // opens the finder.
        city.getStateThief()->setStartTab(tab);
        city.setState(CityStateId::Thief);
        driver_.advance(0.2f);
        TargetFindView& view = driver_.wait<TargetFindView>("TargetFindView");
        settle();
        return view;
    }

    /// The rows of the toast panel that are to be seen.
    std::vector<const engine::Node*> visibleToasts() const {
        // The rows are borrowed from the running scene. Take a new list after time has advanced,
        // since a toast that has gone may no longer exist.
        std::vector<const engine::Node*> rows;
        collectToasts(engine::Director::instance().runningScene(), rows);
        return rows;
    }

    /// The pictures of a line and the boxes of its words, in the order in which they stand.
    static void collectLine(const engine::Node& node, std::vector<const engine::Sprite*>& pictures,
                            std::vector<engine::Rect>& words) {
        // Walks depth first, so a parent's picture or word comes before those of its children. The
        // node passed in is not itself collected, and visibility is not checked: the caller must
        // pass a line that is shown. An empty label adds no box, since it would distort the extent
        // of the words, but its children are still visited.
        for (const auto& child : node.children()) {
            if (const auto* picture = dynamic_cast<const engine::Sprite*>(child.get())) {
                pictures.push_back(picture);
            } else if (const auto* word = dynamic_cast<const engine::Label*>(child.get());
                       word && !word->text().empty()) {
                words.push_back(box(*word));
            }
            collectLine(*child, pictures, words);
        }
    }

    // Searches depth first below `root`, not counting `root` itself, and returns the first match
    // or null. Starting from one row keeps the search out of other rows that hold nodes of the
    // same name.
    static const engine::Node* nodeNamed(const engine::Node& root, const std::string& name) {
        for (const auto& child : root.children()) {
            if (child->name() == name) {
                return child.get();
            }
            if (const engine::Node* found = nodeNamed(*child, name)) {
                return found;
            }
        }
        return nullptr;
    }

    /// Enters the city, past the news, and opens the personal offers' cards.
    ContextActionTable& openOffers() {
        enterCity();
        // The news does not have to appear, so it is closed only when shown; a tap on a missing
        // button would not fit both cases.
        if (driver_.shows("NewsView")) {
            driver_.tap("NewsView/closeButton");
        }
        settle();
        driver_.tap("contextActionButton");
        return driver_.wait<ContextActionTable>("ContextActionTable");
    }

    /// Buys the offer in front, waits `between` seconds, and buys the bundle that comes next, which brings many things
    /// at once: its rows leave the counters, the bundle's price and button and the cards' headers in sight.
    void buyTheBundleAfter(float between) {
        // The assertions below leave only this function when they fail, and they need it to return
        // void. The tests that call it do nothing afterwards, so an early return skips no later
        // step.
        ContextActionTable& cards = openOffers();
        // Two buys, the second of a bundle that brings many things at once.
        for (int buy = 0; buy < 2; ++buy) {
            // Counted before the tap, as the wait below needs the number from before the buy: with
            // 4 offers it waits until 3 are left.
            const size_t offers = cards.getCards().size();
            for (const auto& card : cards.getCards()) {
                if (cards.actionViewOnTop(card)) {
                    driver_.tap(*card->getBuyButton());
                    // One buy per round. Leaving the loop at once also avoids walking on through a
                    // list that the buy is about to shorten.
                    break;
                }
            }
            settle();
            driver_.waitUntil([&] { return cards.getCards().size() + 1 == offers; }, 10);
            // Only the first pause follows `between`, which decides whether the first buy's rows
            // are still up when the bundle's arrive. The second is always short, so that the
            // bundle's own rows are still on screen when they are measured.
            driver_.advance(buy == 0 ? between : 0.5f);
        }
        // The pause is cut to whole seconds for the name, so 0.5 gives "-0" and 8 gives "-8"; the
        // two callers therefore write different pictures.
        shot("bundle-toasts" + suffix() + "-" + std::to_string(static_cast<int>(between)));
        const auto toasts = visibleToasts();
        ASSERT_GT(toasts.size(), 2u) << "each thing of the bundle is told";
        std::vector<const engine::Node*> kept;
        for (const char* name : {"resourceBarGold", "resourceBarWood", "resourceBarOre", "resourceBarDiamond",
                                 "ContextActionView/priceLabel", "ContextActionView/buyButton"}) {
            // The pointer is stored first and checked right after, so a missing node ends the
            // function before its box is read.
            kept.push_back(driver_.find(name));
            ASSERT_NE(kept.back(), nullptr) << name;
        }
        // A lambda cannot call itself by name, so it receives itself as its first argument. A
        // hidden node ends the walk there: headers beneath it are not in sight, even if they are
        // marked visible themselves.
        const auto collectHeaders = [&](const auto& self, const engine::Node& node) -> void {
            if (!node.isVisible()) {
                return;
            }
            if (node.name() == "headerLabel") {
                kept.push_back(&node);
            }
            for (const auto& child : node.children()) {
                self(self, *child);
            }
        };
        for (const auto& card : cards.getCards()) {
            collectHeaders(collectHeaders, *card);
        }
        // The list already holds the six named nodes, so a seventh entry proves that at least one
        // header was found. Otherwise the header check could pass without testing a header.
        ASSERT_GT(kept.size(), 6u) << "the header of the card left";
        for (const engine::Node* toast : toasts) {
            for (const engine::Node* node : kept) {
                EXPECT_FALSE(box(*toast).intersects(box(*node)))
                    << node->name() << " of " << node->parent()->name() << " under a toast";
            }
        }
    }

    // A null start is accepted and yields nothing. Hidden branches are skipped whole, because a
    // child marked visible under a hidden parent is not on screen. The walk stops at a toast row,
    // so a row counts once and nothing inside it is added.
    static void collectToasts(const engine::Node* node, std::vector<const engine::Node*>& rows) {
        if (!node || !node->isVisible()) {
            return;
        }
        if (dynamic_cast<const PopupMessageView*>(node)) {
            rows.push_back(node);
            return;
        }
        for (const auto& child : node->children()) {
            collectToasts(child.get(), rows);
        }
    }
};

TEST_P(WideScreen, TheFindersButtonsStandApartInsideItsFrame) {
    TargetFindView& view = openFinder(TargetFindView::kPlayers, true);
    const engine::Node* frame = driver_.find("TargetFindView/textureWindow");
    ASSERT_NE(frame, nullptr) << driver_.dump();
    const engine::Rect inside = box(*frame);
    // Each tab is chosen by a tap, and the players' tab once more after the tabs with two buttons.
    for (const char* tab : {"Players", "Expeditions", "Adventures", "Players", "Adventures"}) {
        driver_.tap(std::string("TargetFindView/") + tab);
        settle();
        driver_.advance(0.2f);
        shot(std::string("finder-") + tab + suffix());
        // Hidden buttons are not to be seen, and so not found.
        const engine::Node* find = driver_.find("TargetFindView/buttonFind");
        const engine::Node* refresh = driver_.find("TargetFindView/buttonRefresh");
        ASSERT_NE(find, nullptr) << tab;
        // Compares both ways: the players' tab must not show the refresh button, and the other
        // tabs must.
        EXPECT_EQ(refresh != nullptr, view.getCurrentTab() != TargetFindView::kPlayers) << tab;
        for (const engine::Node* button : {find, refresh}) {
            if (button) {
                // Checks the right edge only, with 16 units to spare: if the frame ends at 900, a
                // button may reach 884 at most.
                EXPECT_LE(box(*button).maxX(), inside.maxX() - 16) << tab << " " << button->name() << " on the rim";
            }
        }
        if (refresh) {
            EXPECT_FALSE(box(*find).intersects(box(*refresh))) << tab;
        }
    }
}

TEST_P(WideScreen, TheFindersRowsStandCentredUnderItsHeader) {
    TargetFindView& view = openFinder(TargetFindView::kCamps, false);
    driver_.advance(0.2f);
    shot("finder-camps" + suffix());
    const engine::Node* header = driver_.find("TargetFindView/headerBack");
    ASSERT_NE(header, nullptr) << driver_.dump();
    const ThiefCellPlayer* row = view.getThiefCell(0);
    ASSERT_NE(row, nullptr);
    const engine::Rect plate = box(*header);
    const engine::Rect first = box(*row);
    // The rows keep the same margin from the header plate's two ends.
    EXPECT_GE(first.minX(), plate.minX());
    // Both ends are checked because the margin comparison below would also accept a row that
    // sticks out equally on both sides: margins of -5 and -5 differ by 0.
    EXPECT_LE(first.maxX(), plate.maxX());
    // With a plate from 100 to 900 and a row from 120 to 881 the margins are 20 and 19, which
    // passes; a difference of more than 2 units fails.
    EXPECT_NEAR(first.minX() - plate.minX(), plate.maxX() - first.maxX(), 2.0f);
}

TEST_P(WideScreen, TheFindersHeaderShowsThePicturesOfItsMarksInItsLine) {
    TargetFindView& view = openFinder(TargetFindView::kCamps, true);
    struct Header {
        int tab;
        const char* name;
        std::vector<const char*> pictures;
    };
    // The events have no tab button: only a direct switch shows their line.
    const Header headers[] = {
        {TargetFindView::kCamps, "camps", {"ico_camp_capture.png", "ico_camp_spot.png"}},
        {TargetFindView::kEvents, "events", {"ico_event_small.png"}},
        {TargetFindView::kExpeditions, "expeditions", {"icon_expedition_small.png"}},
        {TargetFindView::kAdventures, "adventures", {"icon_adventures.png"}},
    };
    for (const Header& header : headers) {
        SCOPED_TRACE(header.name);
        view.switchTab(header.tab);
        settle();
        driver_.advance(0.2f);
        shot(std::string("finder-header-") + header.name + suffix());
        // This label serves only to find the header's container. The lines to be measured are the
        // visible LabelExtension nodes among that container's children, so lines hidden for other
        // tabs add neither pictures nor words.
        const engine::Node* placeholder = driver_.find("TargetFindView/labelHeadRemain");
        ASSERT_TRUE(placeholder && placeholder->parent()) << driver_.dump();
        std::vector<const engine::Sprite*> pictures;
        std::vector<engine::Rect> words;
        for (const auto& sibling : placeholder->parent()->children()) {
            if (dynamic_cast<const LabelExtension*>(sibling.get()) && sibling->isVisible()) {
                collectLine(*sibling, pictures, words);
            }
        }
        ASSERT_FALSE(words.empty());
        // Equal counts make the shared index below valid for both lists. They must also agree in
        // order, since pictures are compared one by one as collected.
        ASSERT_EQ(pictures.size(), header.pictures.size());
        // Starts from the first word, which exists because an empty list has already ended the
        // test.
        float top = words.front().minY();
        float bottom = words.front().maxY();
        for (const engine::Rect& word : words) {
            top = std::min(top, word.minY());
            bottom = std::max(bottom, word.maxY());
        }
        // The height spans all words together. Words at 100 to 120 and 98 to 118 give a line from
        // 98 to 120, 22 high, so a picture may be 13.2 to 30.8 high with its middle strictly
        // between 98 and 120.
        const float line = bottom - top;
        for (size_t i = 0; i < pictures.size(); ++i) {
            const engine::SpriteFrame* named = engine::SpriteFrame::find(header.pictures[i]);
            ASSERT_NE(named, nullptr) << header.pictures[i] << " is no picture";
            // Frames can share one texture, so the texture alone does not identify a picture; the
            // rectangle within it must match as well.
            EXPECT_EQ(pictures[i]->texture(), named->texture()) << header.pictures[i];
            EXPECT_EQ(pictures[i]->textureRect(), named->rect()) << header.pictures[i];
            // At the size of the words beside it, and standing in their line.
            const engine::Rect drawn = box(*pictures[i]);
            EXPECT_GE(drawn.size.height, line * 0.6f) << header.pictures[i];
            EXPECT_LE(drawn.size.height, line * 1.4f) << header.pictures[i];
            EXPECT_GT(drawn.midY(), top) << header.pictures[i];
            EXPECT_LT(drawn.midY(), bottom) << header.pictures[i];
        }
    }
}

TEST_P(WideScreen, TheFindersCampRowsOfferCampsToCaptureAndShowWhatEachGives) {
    TargetFindView& view = openFinder(TargetFindView::kCamps, false);
    driver_.advance(0.2f);
    shot("finder-camp-rows" + suffix());
    ASSERT_NE(view.getThiefCell(0), nullptr) << driver_.dump();
    // The rows end at the first index that gives null. The check above ensures there is a first
    // row, so the loop cannot pass by running zero times.
    for (size_t i = 0; const ThiefCellPlayer* row = view.getThiefCell(i); ++i) {
        SCOPED_TRACE(i);
        const auto& targets = Client::sharedInstance()->getCurrentTargets();
        // Tab and id are both compared, so a target of another tab with the same id is not
        // mistaken for this row's camp.
        const auto record = std::find_if(targets.begin(), targets.end(), [&](const ThiefNextTarget& target) {
            return target.target.tab() == TargetFindView::kCamps && target.target.id() == row->getCellId();
        });
        ASSERT_NE(record, targets.end());
        const go::TowerType* camp =
            StaticData::find(StaticData::current().getCampTypeMap(), record->target.towertypeid());
        ASSERT_NE(camp, nullptr);
        EXPECT_TRUE(camp->canbecaptured()) << camp->id() << " is no camp to capture";
        const engine::Node* title = nodeNamed(*row, "labelRewardTitle");
        const engine::Node* reward = nodeNamed(*row, "layerRewardCamp");
        ASSERT_TRUE(title && reward);
        // The cast to a reference throws std::bad_cast if the node is not a label, so a wrong type
        // fails the test rather than being read as text.
        EXPECT_EQ(dynamic_cast<const engine::Label&>(*title).text(), "Capture reward:");
        std::vector<const engine::Sprite*> pictures;
        std::vector<engine::Rect> words;
        collectLine(*reward, pictures, words);
        EXPECT_FALSE(pictures.empty()) << camp->id() << " shows nothing after its reward's title";
    }
}

TEST_P(WideScreen, TheSupportWindowsLongMessageKeepsItsSizeAndShowsItsNewestLine) {
    enterCity();
    driver_.tap("supportButton");
    driver_.wait("SupportWindow");
    constexpr int kLines = 8;
    for (int line = 0; line < kLines; ++line) {
        driver_.tap("SupportWindow/messageInputLayer");
        driver_.type("The gold mine lost its bubble after a restart.\n");
    }
    driver_.advance(0.5f);
    shot("support" + suffix());
    const engine::Node* message = driver_.find("SupportWindow/messageLabel");
    const engine::Node* description = driver_.find("SupportWindow/descriptionLabel");
    ASSERT_TRUE(message && description) << driver_.dump();
    // The description's four lines set the height of a line of the same font.
    const float line = box(*description).size.height / 4;
    // Each typed line is expected to wrap into two, so 8 lines make 16 rows, with a tenth allowed
    // off. If the description is 80 high, a row is 20 and the message must be at least 288 high.
    EXPECT_GE(box(*message).size.height, 2 * kLines * line * 0.9f) << "each wrapped line at full height";
    const engine::Node* paper = driver_.find("SupportWindow/messageScroll");
    ASSERT_NE(paper, nullptr) << "a long message scrolls on its paper";
    // World y grows upwards, so minY is the lower edge. Equal lower edges mean the text is
    // scrolled to its end.
    EXPECT_NEAR(box(*message).minY(), box(*paper).minY(), 1) << "the newest line at the foot of the paper";
}

TEST_P(WideScreen, AToastLeavesTheCountersAndTheOffersPriceInSight) {
    ContextActionTable& cards = openOffers();
    // Looks up the front card when called, since the list changes with a buy. It throws because
    // GoogleTest's ASSERT macros cannot be used in a function that returns a value.
    const auto front = [&]() -> ContextActionView& {
        for (const auto& card : cards.getCards()) {
            if (cards.actionViewOnTop(card)) {
                return *card;
            }
        }
        throw std::runtime_error("no card in front");
    };
    const size_t offers = cards.getCards().size();
    driver_.tap(*front().getBuyButton());
    settle();
    driver_.waitUntil([&] { return cards.getCards().size() + 1 == offers; }, 10);
    driver_.advance(0.5f);
    shot("offer-toast" + suffix());
    const auto toasts = visibleToasts();
    ASSERT_FALSE(toasts.empty()) << "the buy is told";
    const std::vector<std::string> kept = {"resourceBarGold",
                                           "resourceBarWood",
                                           "resourceBarOre",
                                           "resourceBarDiamond",
                                           "ContextActionView/priceLabel",
                                           "ContextActionView/buyButton"};
    for (const engine::Node* toast : toasts) {
        for (const std::string& name : kept) {
            const engine::Node* node = driver_.find(name);
            ASSERT_NE(node, nullptr) << name;
            EXPECT_FALSE(box(*toast).intersects(box(*node))) << name << " under a toast";
        }
    }
}

TEST_P(WideScreen, TheToastsOfABundleLeaveTheCardsHeadersInSight) {
    // The second buy follows soon after the first, so rows of both buys can compete for the same
    // space.
    buyTheBundleAfter(0.5f);
}

// With no row of the first buy left, the bundle's rows find no room beside its card on a small tablet: they lie on its
// pictures rather than on its price.
TEST_P(WideScreen, TheToastsOfABundleBoughtOnceTheLastBuysAreGoneLeaveItsPriceInSight) {
    buyTheBundleAfter(8);
}

TEST_P(WideScreen, AClanGiftsToastLeavesTheCountersInSight) {
    enterCity();
    City& city = *Client::sharedInstance()->getCurCity();
    building_taps::openMenuOf(driver_, *city.getBuildingByID(kClanHouse)->getBuildingView());
    driver_.tap("BuildingContextMenu/Clan");
    settle();
    driver_.advance(0.2f);
    // The help may or may not open over the clan window; if it does, it must be closed before the
    // rows can be tapped.
    if (driver_.shows("buttonHelpClose")) {
        driver_.tap("buttonHelpClose");
    }
    const ClanSummaryTable& table = *CityView::current()->getStateClan()->getClanView()->getSummary()->getTable();
    engine::Node* gift = nullptr;
    const engine::Rect view = table.getTableView()->worldBoundingBox();
    for (const auto& row : table.getCellArray()) {
        const engine::Rect place = box(*row);
        // The row must lie wholly within the table's height, so that the tap does not aim at a row
        // scrolled partly out. With a view from 100 to 500, a row from 480 to 540 is passed over.
        if (row->getGiftButton()->isVisible() && place.minY() >= view.minY() && place.maxY() <= view.maxY()) {
            gift = row->getGiftButton();
            break;
        }
    }
    ASSERT_NE(gift, nullptr) << "a member in sight may have a gift";
    driver_.tap(*gift);
    settle();
    driver_.advance(0.5f);
    shot("clan-gift-toast" + suffix());
    const auto toasts = visibleToasts();
    ASSERT_FALSE(toasts.empty()) << "the gift is told";
    for (const engine::Node* toast : toasts) {
        for (const char* name : {"resourceBarGold", "resourceBarWood", "resourceBarOre", "resourceBarDiamond"}) {
            const engine::Node* node = driver_.find(name);
            ASSERT_NE(node, nullptr) << name;
            EXPECT_FALSE(box(*toast).intersects(box(*node))) << name << " under a toast";
        }
    }
}

TEST_P(WideScreen, TheResearchWindowStandsInTheMiddleOfTheScreen) {
    // Marked before the city is entered. Unlike the clan test, this one has no step that closes a
    // help window.
    Client::sharedInstance()->getClientData().add_helpshaveshown(pb::client::TECHNOLOGY);
    enterCity();
    if (driver_.shows("NewsView")) {
        driver_.tap("NewsView/closeButton");
    }
    City& city = *Client::sharedInstance()->getCurCity();
    CityBuildingView& academy = *city.getBuildingByID(kAcademy)->getBuildingView();
    // The map is moved before toWorld is called, because the building's world position changes
    // with the layer. The tap then lands 20 units above the building's origin.
    CityView::current()->getZoomedLayer()->fastLookTo(academy.position());
    driver_.tap(academy.toWorld({0, 20}));
    driver_.advance(0.4f);
    driver_.tap("BuildingContextMenu/Research");
    settle();
    driver_.advance(0.2f);
    const engine::Node* table = CityView::current()->getStateKnoweledge()->getTable();
    ASSERT_TRUE(table && table->isRunning()) << driver_.dump();
    shot("research" + suffix());
    const engine::Node* window = table->parent();
    // Climbs from the table to the window that encloses it, so the whole frame is measured. The
    // pointer ends as null if no such ancestor exists.
    while (window && !dynamic_cast<const AdvancedWindow*>(window)) {
        window = window->parent();
    }
    ASSERT_NE(window, nullptr);
    const engine::Rect frame = box(*window);
    const engine::Size screen = engine::Director::instance().windowSize();
    // Where it would reach the counters or the bottom bar in the middle, the HUD moves it: it then stands right under
    // the counters or right above the bar.
    const engine::Rect drawn = hudClearance::drawnBox(*window);
    const float counters = hudClearance::drawnBox(*driver_.find("resPanel")).minY();
    const float bar = hudClearance::drawnBox(*CityView::current()->getHud().getBar()).maxY();
    // Equal gaps are demanded only if the window touches neither neighbour, with 10 units of
    // tolerance. With counters at 640 and the bar at 80, a window from 120 to 600 has gaps of 40
    // and 40 and passes; one reaching 635 counts as moved and skips the comparison.
    if (std::abs(drawn.maxY() - counters) > 10 && std::abs(drawn.minY() - bar) > 10) {
        EXPECT_NEAR(counters - drawn.maxY(), drawn.minY() - bar, 2) << "as far below the counters as above the bar";
    }
    // Holds in both cases: a moved window too must stay below the counters. The sideways check
    // that follows uses the frame's plain box instead of the drawn one.
    EXPECT_LE(drawn.maxY(), counters);
    EXPECT_NEAR(frame.midX(), screen.width / 2, 2);
}

TEST_P(WideScreen, ABankCardSaysWholeThatTheStoresAreFull) {
    server().with([](sandbox::Realm& realm) {
        // All accounts are filled before the city is entered, so the shop opens with the stores
        // already full.
        for (cm::Account& account : *realm.city().mutable_accounts()) {
            account.set_count(10'000'000);
        }
    });
    enterCity();
    if (driver_.shows("NewsView")) {
        driver_.tap("NewsView/closeButton");
    }
    settle();
    driver_.tap("diamondButton");
    driver_.tap(driver_.wait("Resources", 1).toWorld({10, 10}));
    driver_.advance(0.5f);
    const engine::Node& grid = driver_.wait("tableLayer");
    for (int swipe = 0; swipe < 3; ++swipe) {
        // Dragging upwards by 280 units brings lower cards into view. The points are given in the
        // grid's own coordinates and converted for each swipe, and the pause afterwards lets the
        // scrolling come to rest.
        driver_.drag(grid.toWorld({330, 140}), grid.toWorld({330, 420}));
        driver_.advance(2);
    }
    shot("bank-full" + suffix());
    std::vector<const engine::Label*> notes;
    const auto collect = [&](const auto& self, const engine::Node& node) -> void {
        if (!node.isVisible()) {
            return;
        }
        // The text must match exactly, so a shortened or reworded note is not collected. Hidden
        // branches were already left out above.
        if (const auto* label = dynamic_cast<const engine::Label*>(&node);
            label && label->text() == "Not enough room in storage") {
            notes.push_back(label);
        }
        for (const auto& child : node.children()) {
            self(self, *child);
        }
    };
    collect(collect, *engine::Director::instance().runningScene());
    ASSERT_FALSE(notes.empty()) << "the packs of a full store say so";
    for (const engine::Label* note : notes) {
        const engine::Node* card = note->parent();
        // The note may lie several levels deep, so the climb goes on until it meets the card; the
        // note's direct parent is taken as its plate.
        while (card && !dynamic_cast<const ShopItem*>(card)) {
            card = card->parent();
        }
        ASSERT_NE(card, nullptr);
        const engine::Rect plate = box(*note->parent());
        const engine::Rect words = box(*note);
        // All four sides must lie inside, edges included: words from 110 to 190 fit a plate from
        // 110 to 200, while words reaching 201 do not.
        EXPECT_TRUE(words.minX() >= plate.minX() && words.maxX() <= plate.maxX() && words.minY() >= plate.minY() &&
                    words.maxY() <= plate.maxY())
            << "the words on their plate";
        EXPECT_GE(plate.minY(), box(*card).minY()) << "the plate above the card's foot";
    }
}

// Each test runs once per shape, from 4:3 at 1024x768 to 7:3 at 1680x720. Keep the widths distinct
// when adding a shape, as the screenshot names depend on them.
INSTANTIATE_TEST_SUITE_P(Shapes, WideScreen,
                         testing::Values(Shape{1024, 768}, Shape{1280, 720}, Shape{1680, 720}, Shape{1920, 864},
                                         Shape{2000, 900}),
                         shapeName);

}  // namespace
