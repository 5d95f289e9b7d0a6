/*
 * Plays an expedition from the finder over the map and the attack window to its return, and checks
 * the stages on the screen, in the client's model and at the server. ExpeditionJourney holds the
 * shared way: it walks the node tree for the finder's rows, matches a row with its target record
 * by tab and id, and takes from that record the coordinates of the spot to tap. The derived
 * fixtures set the screen's size or fill the slots before the login. The long test is one chain,
 * in which each stage builds on the one before.
 */
#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "army_command.pb.h"
#include "map_command.pb.h"

#include "engine/render/Sprite.h"
#include "engine/text/Text.h"
#include "journeys/Expeditions.h"
#include "journeys/MapWays.h"
#include "logic/model/Client.h"
#include "logic/model/army/Army.h"
#include "logic/model/city/City.h"
#include "logic/model/mail/Letter.h"
#include "logic/model/mail/PostOffice.h"
#include "sandbox/features/Map.h"
#include "screens/army/attack/ArmyAttackView.h"
#include "screens/army/centre/ArmyCenterView.h"
#include "screens/finder/ThiefCellPlayer.h"
#include "screens/map/MapView.h"
#include "support/DrawnPixels.h"
#include "support/JourneyTest.h"
#include "support/Messages.h"
#include "support/ScreenOf.h"
#include "ui/widget/window/AdvancedWindow.h"

namespace {

// Compared with a row's tab and with a target record's tab; together with the id it finds the
// record behind a row.
constexpr int kExpeditionsTab = 3;
// The names that a spot in the finder may bear. A row with another name fails the test.
const std::set<std::string> kSpots = {"Eastern Ruins", "Sunken Shrine", "Dragon's Barrow"};

/// A player whose town hall has just opened expeditions, and who sends the first from the target finder.
class ExpeditionJourney : public ExpeditionsOpenJourney {
protected:
    /// The town hall's slots for expeditions.
    static std::string slots() { return std::to_string(city().getMaxAttackArmyExp()); }
    // Reads the amount from the client's city, not from the server's realm, so it tells what the
    // player's game knows.
    static int64_t stored(cm::Resource resource) { return city().getCurrentAmount(cm::OT_RESOURCE, resource); }
    // A letter counts only if it is of the expedition type, has sender id 0, carries data and says
    // "expedition to" in its message. The pointers are borrowed from the post office, so they must
    // not be kept beyond its letters.
    static std::vector<const mclient::Letter*> expeditionLetters() {
        std::vector<const mclient::Letter*> letters;
        for (const auto& [id, letter] : Client::sharedInstance()->getPostOffice()->getLetters()) {
            if (letter && letter->getLetterType() == go::EXPEDITION && letter->getSenderId() == 0 &&
                letter->getDATA().size() > 0 && letter->getMessage().find("expedition to") != std::string::npos) {
                letters.push_back(letter.get());
            }
        }
        return letters;
    }

    // Walks depth first and appends in the order of the children, so rows.front() is the first
    // visible row of the tree. It does not look inside a row that it takes. A hidden row is left
    // out, but its children are searched.
    static void collectRows(engine::Node& root, std::vector<ThiefCellPlayer*>& rows) {
        for (engine::Node* child : root.children()) {
            if (auto* row = dynamic_cast<ThiefCellPlayer*>(child); row && row->isVisible()) {
                rows.push_back(row);
            } else {
                collectRows(*child, rows);
            }
        }
    }
    // Searches depth first for the name. If the node that bears it is not a Text, the cast gives
    // null, which the level above takes for not found, so the search goes on there.
    static const engine::Text* labelOf(engine::Node& root, const std::string& name) {
        for (engine::Node* child : root.children()) {
            if (child->name() == name) {
                return dynamic_cast<const engine::Text*>(child);
            }
            if (const engine::Text* found = labelOf(*child, name)) {
                return found;
            }
        }
        return nullptr;
    }
    // The same walk for nodes of any type. It returns null if the name is missing, so a caller
    // that dereferences the result at once relies on the node being there.
    static engine::Node* nodeOf(engine::Node& root, const std::string& name) {
        for (engine::Node* child : root.children()) {
            if (child->name() == name) {
                return child;
            }
            if (engine::Node* found = nodeOf(*child, name)) {
                return found;
            }
        }
        return nullptr;
    }

    void openArmyWindowOnExpeditions() {
        driver_.tap("armyButton");
        driver_.wait("ArmyInfoWindow");
        settle();
        engine::Node* tabs = driver_.find("ArmyInfoWindow/tabPanel/horizontalLayer");
        // ASSERT_TRUE returns from this helper alone: the failure is recorded, but the calling
        // test goes on.
        ASSERT_TRUE(tabs);
        // The tab is chosen by its place in the layer: index 1, the second.
        driver_.tap(*tabs->children().at(1));
        driver_.advance(0.2f);
    }
    void closeWindow() {
        driver_.back();
        settle();
    }
    /// From the city, the attack window over the finder's first expedition spot, by the spot's menu on the map.
    ArmyAttackView* openTheFirstSpotsAttack() {
        driver_.tap("thiefButton");
        driver_.wait("TargetFindView");
        settle();
        driver_.tap("TargetFindView/Expeditions");
        settle();
        std::vector<ThiefCellPlayer*> rows;
        collectRows(driver_.wait("TargetFindView"), rows);
        // The ASSERT macros need a function that returns void. This one returns a pointer, so it
        // records the failure and gives back null, which the callers assert on.
        if (rows.empty()) {
            ADD_FAILURE() << "the finder offers no spot";
            return nullptr;
        }
        // Read before the tap, since the row belongs to the finder, which gives way to the map.
        const int64_t cell = rows.front()->getCellId();
        driver_.tap(*nodeOf(*rows.front(), "buttonView"));
        mapWays::awaitMap(game_);
        const auto& targets = Client::sharedInstance()->getCurrentTargets();
        // The row is matched by tab as well as by id, so a target of another tab with an equal id
        // is not taken for it.
        const auto spot = std::find_if(targets.begin(), targets.end(), [&](const ThiefNextTarget& target) {
            return target.target.tab() == kExpeditionsTab && target.target.id() == cell;
        });
        // The end of the list is tested first, so the record is read only when there is one.
        if (spot == targets.end() || !mapWays::tapNodeAt(game_, spot->target.x(), spot->target.y())) {
            ADD_FAILURE() << "the spot is not on the map";
            return nullptr;
        }
        driver_.tap("buildingMenu/Expedition");
        ArmyAttackView& window = driver_.wait<ArmyAttackView>("ArmyAttackView");
        settle();
        return &window;
    }
};

TEST_F(ExpeditionJourney, AnExpeditionFromTheFinderGoesOutAndComesHomeWithItsChestAndItsLetter) {
    enterCity();
    // Before the first: the army window's tab says where expeditions start.
    openArmyWindowOnExpeditions();
    // The text pairs the expeditions under way with the town hall's slots. It starts at 0, reads 1
    // while the army marches and is 0 again after the release.
    EXPECT_TRUE(driver_.shows("ArmyInfoWindow/0/" + slots()));
    EXPECT_TRUE(
        driver_.shows("ArmyInfoWindow/Expeditions start from the target finder: pick a spot on its "
                      "Expeditions tab, look at it on the map, and send an army there."));
    shot("expedition-tab-empty");
    closeWindow();

    // The finder's tab offers spots, each with its name and its picture.
    driver_.tap("thiefButton");
    driver_.wait("TargetFindView");
    settle();
    driver_.tap("TargetFindView/Expeditions");
    settle();
    driver_.advance(0.2f);
    shot("expedition-finder");
    std::vector<ThiefCellPlayer*> rows;
    collectRows(driver_.wait("TargetFindView"), rows);
    // Stops here when there is no row, because the loop would then check nothing and rows.front()
    // below would be invalid.
    ASSERT_FALSE(rows.empty()) << driver_.dump();
    for (ThiefCellPlayer* row : rows) {
        EXPECT_EQ(row->getTabId(), kExpeditionsTab);
        const engine::Text* name = labelOf(*row, "labelNick");
        ASSERT_TRUE(name);
        EXPECT_TRUE(kSpots.contains(name->text())) << "a spot of the world, not '" << name->text() << "'";
        engine::Node* frame = nodeOf(*row, "spritePicFrame");
        ASSERT_TRUE(frame);
        // An empty frame is not enough: one of its direct children has to be a Sprite.
        EXPECT_TRUE(std::any_of(frame->children().begin(), frame->children().end(),
                                [](engine::Node* child) { return dynamic_cast<engine::Sprite*>(child) != nullptr; }))
            << name->text() << " shows its picture on the blue ground";
    }

    // Its view leads to the map, where the spot stands.
    ThiefCellPlayer& chosen = *rows.front();
    const auto& targets = Client::sharedInstance()->getCurrentTargets();
    const auto record = std::find_if(targets.begin(), targets.end(), [&](const ThiefNextTarget& target) {
        return target.target.tab() == kExpeditionsTab && target.target.id() == chosen.getCellId();
    });
    ASSERT_NE(record, targets.end());
    // The coordinates and the name are copied before the finder closes. They are needed much
    // later, for the army's row and for the check that the spot has gone from the realm.
    const int x = record->target.x();
    const int y = record->target.y();
    const std::string spotName = labelOf(chosen, "labelNick")->text();
    driver_.tap(*nodeOf(chosen, "buttonView"));
    mapWays::awaitMap(game_);
    MapLocationView* spot = mapWays::nodeAt(x, y);
    ASSERT_TRUE(spot) << "no spot at " << x << ":" << y;
    shot("expedition-map");
    mapWays::tapNode(driver_, *spot);
    shot("expedition-spot-menu");
    driver_.tap("buildingMenu/Expedition");
    ArmyAttackView& window = driver_.wait<ArmyAttackView>("ArmyAttackView");
    settle();
    EXPECT_TRUE(driver_.shows("ArmyAttackView/Expedition"));
    // Columns 0 to 3 are all filled before the army is sent.
    for (int column = 0; column <= 3; ++column) {
        mapWays::fillColumn(driver_, window, column, 2);
    }
    shot("expedition-attack");
    driver_.tap("actionButton");
    settle();
    const auto sent = server().received<proto::ArmyEdit_in>();
    // One request and no more: opening the window and filling its columns must not have sent an
    // edit of their own.
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].army().targetdata().targettype(), cm::TT_EXPEDITION);
    // The stages that follow dereference expedition(), so the test cannot go on without it.
    ASSERT_TRUE(expedition()) << "the server took the expedition";

    // The army window follows it: its count, its row, its target.
    driver_.tap("cityButton");
    awaitCity();
    openArmyWindowOnExpeditions();
    EXPECT_TRUE(driver_.shows("ArmyInfoWindow/1/" + slots()));
    EXPECT_TRUE(driver_.shows("ArmyInfoWindow/" + spotName));
    EXPECT_TRUE(driver_.shows("ArmyInfoWindow/Marching"));
    shot("expedition-tab-marching");
    closeWindow();

    // At the spot it meets one of its events, of which a letter tells, and turns home with a chest.
    driver_.waitUntil([&] { return driver_.shows("PopupMessagePanelView/The expedition is over"); }, 400);
    // The id of a return march is the sign that the army has turned. It is not home yet: that is
    // awaited further down through getBack().
    EXPECT_TRUE(expedition() && !expedition()->getReturnFtId().empty()) << "it turns home from the spot";
    settle();
    // The letter is awaited on its own, since it need not have arrived when the popup shows.
    driver_.waitUntil([] { return !expeditionLetters().empty(); });
    EXPECT_EQ(expeditionLetters().size(), 1u);
    EXPECT_NE(expeditionLetters().front()->getMessage().find("troops"), std::string::npos);
    const auto& loot = expedition()->getLoot();
    // The chest may be one of several lines of loot, so any line of its type will do.
    EXPECT_TRUE(std::any_of(loot.begin(), loot.end(), [](const cm::RobData& line) {
        return line.type() == cm::OT_DROPBOX;
    })) << "it brings a chest of its finds";
    // Asks the realm and not the client's map, so it is the server that must have removed the
    // spot.
    server().with(
        [&](sandbox::Realm& realm) { EXPECT_FALSE(sandbox::locationAt(realm, x, y)) << "the spot has been explored"; });
    // On its way home its row shows the chest among what it brings.
    openArmyWindowOnExpeditions();
    EXPECT_TRUE(driver_.shows("ArmyInfoWindow/Returning"));
    EXPECT_TRUE(driver_.shows("ArmyInfoWindow/rewardPanel"));
    EXPECT_FALSE(driver_.shows("ArmyInfoWindow/No reward"));
    shot("expedition-tab-returning");
    closeWindow();

    // Home: the tab's badge counts it, and its chest opens into the stores before the release.
    driver_.waitUntil([] { return expedition() && expedition()->getBack(); }, 800);
    settle();
    EXPECT_EQ(city().getArmyInHome(2), 1);
    // The older army centre, which another player's city opens on its camps tab, counts it on its tab's badge.
    AdvancedWindow* centre = ArmyCenterView::openWindow(ArmyCenterView::STATE_CAMPS);
    settle();
    EXPECT_EQ(centre->getCountForTab(ArmyCenterView::STATE_EXPEDITIONS), 1);
    driver_.tap("AdvancedWindow/Expeditions");
    settle();
    // A cast to a reference throws when the content is of another type, so the test cannot go on
    // with a null view.
    auto& older = dynamic_cast<ArmyCenterView&>(*centre->getContent());
    EXPECT_EQ(older.getRows().size(), 1u);
    EXPECT_FALSE(driver_.shows("expeditionDescriptionTable")) << "a tab with a row needs no description";
    shot("expedition-older-centre");
    // The older centre is taken off the screen directly, before the army window is opened again
    // from the city.
    centre->removeFromParent();
    settle();
    openArmyWindowOnExpeditions();
    EXPECT_TRUE(driver_.shows("ArmyInfoWindow/At home"));
    EXPECT_FALSE(driver_.shows("ArmyInfoWindow/No reward"));
    shot("expedition-tab-home");
    // A snapshot of four amounts in the client; two of them give what the chest brought. Diamonds
    // belong to the user and not to the city's stores, so they are read apart.
    const auto stores = [] {
        return std::map<cm::Resource, int64_t>{{cm::GOLD, stored(cm::GOLD)},
                                               {cm::ORE, stored(cm::ORE)},
                                               {cm::WOOD, stored(cm::WOOD)},
                                               {cm::DIAMOND, Client::sharedInstance()->getUser().diamonds()}};
    };
    // Has to be taken before the chest is opened, or the rise could not be told.
    const auto before = stores();
    driver_.tap("ArmyInfoWindow/dropBox/buttonOpen");
    settle();
    driver_.advance(0.2f);
    shot("expedition-chest-opened");
    EXPECT_TRUE(driver_.shows("Received:"));
    // Each toast names what its store took in: the counters roll up to it over the next seconds.
    int64_t risen = 0;
    for (const auto& [resource, now] : stores()) {
        // A resource that the chest did not bring has not risen and is passed over. One that goes
        // from 100 to 150 needs a toast that says 50.
        if (const int64_t rise = now - before.at(resource); rise > 0) {
            risen += rise;
            EXPECT_TRUE(driver_.shows("PopupMessagePanelView/" + std::to_string(rise))) << "resource " << resource;
        }
    }
    // Had nothing risen, the loop would have passed without a single check, so the sum must be
    // above zero.
    EXPECT_GT(risen, 0) << "the chest's finds reach the stores";
    EXPECT_FALSE(driver_.shows("ArmyInfoWindow/No reward")) << "the chest's finds are in the stores, as told";
    driver_.tap("ArmyInfoWindow/Release");
    settle();
    // The release is complete only when the client's city no longer lists the expedition; the
    // freed slot is read after that.
    driver_.waitUntil([] { return expedition() == nullptr; });
    EXPECT_TRUE(driver_.shows("ArmyInfoWindow/0/" + slots()));
    closeWindow();

    // The letter of the expedition stands among the game's letters, under its event's picture.
    driver_.tap("postButton");
    driver_.wait("PostView");
    settle();
    driver_.advance(0.5f);
    shot("expedition-letter");
}

// Hands its size to ScreenSize on construction, which makes it usable as a base of a fixture.
struct CornerShape : ScreenSize {
    CornerShape() : ScreenSize("2220x1080") {}
};
// The shape comes first among the bases, so its constructor runs before the game fixture's.
class CornerExpeditionJourney : CornerShape, public ExpeditionJourney {};

TEST_F(CornerExpeditionJourney, TheAttackWindowsCaptionStandsClearOfTheSpotsPictureAndItsWords) {
    enterCity();
    ArmyAttackView* opened = openTheFirstSpotsAttack();
    // The helper gives null when it found no spot or could not tap it, so this has to stand before
    // the dereference.
    ASSERT_TRUE(opened);
    ArmyAttackView& window = *opened;
    shot("expedition-attack-header");

    const engine::Node& caption = driver_.wait("ArmyAttackView/nodeExpedition");
    // Takes only the texts under the caption, while the next line takes only the pictures under
    // the spot's node, so each side of the comparison holds just what it names.
    const DrawnPixels words(caption, {}, DrawnPixels::Of::Texts);
    const DrawnPixels picture(*nodeOf(window, "nodeExpeditionEffects"), {}, DrawnPixels::Of::Pictures);
    // Empty pixels would overlap nothing, and the checks below would then pass without having
    // compared anything.
    ASSERT_FALSE(words.empty());
    ASSERT_FALSE(picture.empty()) << "the spot stands in the target's frame";
    EXPECT_FALSE(words.meets(picture)) << "the caption lies over the spot's picture";
    // The caption must also keep clear of the words for the target, its coordinates and the time,
    // each compared separately so that a failure names its label.
    for (const char* name : {"targetValueLabel", "labelProgressCoordinates", "timeValueLabel"}) {
        EXPECT_FALSE(words.meets(DrawnPixels(*nodeOf(window, name), {}, DrawnPixels::Of::Texts))) << name;
    }
    // Only the centre of the words' box has to lie within the layer, so the box may reach over the
    // layer's edge.
    EXPECT_TRUE(engine::Rect(nodeOf(window, "armiesLayer")->worldBoundingBox()).contains(words.box().center()))
        << "the caption stands on the window's upper panel";
}

/// A player whose every expedition slot is held by an expedition that is back and waits in the army centre for its
/// release.
constexpr char k1640x720[] = "1640x720";

class ExpeditionsAtHomeJourney : ScreenOf<k1640x720>, public ExpeditionJourney {
protected:
    // The same number fills the slots before the login and is checked against the city's limit
    // after it.
    static constexpr int kSlots = 2;  // the town hall's when expeditions open

    ExpeditionsAtHomeJourney() {
        // The base fixture has already raised the town hall to the level that opens expeditions.
        // The armies are then put at home before the login, with a time 240,000 ms, or four
        // minutes, before the start.
        server().with([](sandbox::Realm& realm) {
            mapWays::armiesAtHome(realm, kSlots,
                                  "targetData { wx: 40 wy: 41 targetType: TT_EXPEDITION towerTypeId: 1446008 }",
                                  kStartTimeMs - 240'000);
        });
    }
};

TEST_F(ExpeditionsAtHomeJourney, ASendRefusedForEverySlotInUseNamesTheReleaseOfTheExpeditionsAtHome) {
    enterCity();
    // Limit and use must both be 2, or the send below could be refused for another reason or not
    // at all. The two expeditions are home, yet they hold their slots until they are released.
    ASSERT_EQ(city().getMaxAttackArmyExp(), kSlots);
    ASSERT_EQ(city().getCurrentAttackArmyExp(), kSlots);
    ArmyAttackView* opened = openTheFirstSpotsAttack();
    ASSERT_TRUE(opened);
    ArmyAttackView& window = *opened;
    // The whole message is compared, because it has to name the way out, the release at home, and
    // not only the lack of a slot.
    EXPECT_TRUE(mapWays::sendIsRefusedWith(driver_, window, 0, 2,
                                           "Every expedition slot is in use. Release an expedition at home in the "
                                           "Army Centre, or wait until one comes back and release it."))
        << driver_.dump();
    shot("expedition-slots-at-home");
    driver_.tap("AlertBox/OK");
    settle();
    // The refusal comes from the client itself: the server has received no army edit.
    EXPECT_TRUE(server().received<proto::ArmyEdit_in>().empty());
}

}  // namespace
