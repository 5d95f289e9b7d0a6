/*
 * Goes from the city to the offer cards on three screen shapes and measures the letters of the
 * note about goods that will not fit. The constructor nearly fills the stores before the test
 * enters the city. The test takes the first card whose note shows, taps until that card is in
 * front, then searches the same card again for the note and compares its labels with the smallest
 * readable size.
 */
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/scene/Director.h"
#include "engine/text/Label.h"
#include "logic/platform/Settings.h"
#include "sandbox/Economy.h"
#include "sandbox/Realm.h"
#include "screens/offers/ContextActionTable.h"
#include "screens/offers/ContextActionView.h"
#include "support/Capitals.h"
#include "support/JourneyTest.h"
#include "support/Shape.h"
#include "support/TestScreen.h"

// An offer's card tells, before the buy, what of its goods the stores have no room for, in letters that the player
// reads once he has brought the card to the front.
namespace {

class OfferCards : public JourneyTest, public testing::WithParamInterface<Shape> {
protected:
    OfferCards() {
        testScreen::resize(window_, {GetParam().width, GetParam().height});
        Settings::sharedInstance()->setNewsLastShowMs(kStartTimeMs);
        Settings::sharedInstance()->setSaleLastShowMs(kStartTimeMs);
        // Stores that have room for little more than they hold.
        server().with([](sandbox::Realm& realm) {
            for (cm::Account& account : *realm.city().mutable_accounts()) {
                if (account.resource() == cm::GOLD || account.resource() == cm::ORE || account.resource() == cm::WOOD) {
                    // Leaves room for 300 of each of the three: an offer of 1000 gold would then
                    // bring 700 too many, which gives its card something to tell.
                    account.set_count(sandbox::capacityOf(realm, account.resource()) - 300);
                }
            }
        });
    }

    // Searches depth first, the node itself before its children, and gives null if nothing below
    // has the name. Visibility is not looked at, so a hidden line is found too.
    static const engine::Node* lossLineOn(const engine::Node& node) {
        if (node.name() == "storeLossLine") {
            return &node;
        }
        for (const engine::Node* child : node.children()) {
            if (const engine::Node* found = lossLineOn(*child)) {
                return found;
            }
        }
        return nullptr;
    }

    static void labelsUnder(const engine::Node& node, std::vector<const engine::Label*>& labels) {
        if (const auto* label = dynamic_cast<const engine::Label*>(&node); label && !label->text().empty()) {
            labels.push_back(label);
        }
        for (const engine::Node* child : node.children()) {
            labelsUnder(*child, labels);
        }
    }
};

TEST_P(OfferCards, TheNoteOfWhatTheStoresCannotHoldReadsOnTheCardInFront) {
    enterCity();
    driver_.tap("contextActionButton");
    auto& table = driver_.wait<ContextActionTable>("ContextActionTable");
    settle();
    driver_.advance(0.5f);
    const auto noted = std::ranges::find_if(table.getCards(), [](const auto& card) {
        const engine::Node* line = lossLineOn(*card);
        // A card may carry the line and still not show it, so the parent's visibility decides.
        return line && line->parent()->isVisible();
    });
    ASSERT_NE(noted, table.getCards().end()) << "no card tells of goods that the stores cannot hold";
    const ContextActionView& card = **noted;
    // A tap on the card beside the one in front brings it to the front.
    for (size_t turn = 0; turn < table.getCards().size() && !table.actionViewOnTop(&card); ++turn) {
        const engine::Rect box = card.worldBoundingBox();
        const float width = engine::Director::instance().visibleSize().width;
        const float middle = width / 2;
        // The tap lands 10 inside the card's outer edge, cut to the screen. At width 1176 the
        // middle is 588: a card from -50 to 300 is tapped at x 10, one from 900 to 1250 at 1166.
        driver_.tap(engine::Point{
            box.midX() < middle ? std::max(box.minX(), 0.f) + 10 : std::min(box.maxX(), width) - 10, box.midY()});
        driver_.advance(0.5f);
    }
    ASSERT_TRUE(table.actionViewOnTop(&card));
    settle();
    driver_.advance(0.5f);
    shot("offer-loss-" + sizeName(GetParam()));
    std::vector<const engine::Label*> labels;
    labelsUnder(*lossLineOn(card), labels);
    // With no labels the loop below would pass without measuring anything.
    ASSERT_FALSE(labels.empty());
    for (const engine::Label* label : labels) {
        EXPECT_GE(capitalsOf(*label) + 0.01f, kReadableCapitals) << label->text();
    }
}

INSTANTIATE_TEST_SUITE_P(Shapes, OfferCards, testing::Values(Shape{1176, 664}, Shape{1640, 720}, Shape{2224, 1668}),
                         shapeName);

}  // namespace
