#include <functional>
#include <ostream>
#include <string>

#include <gmock/gmock.h>

#include "engine/scene/Director.h"
#include "journeys/BagCells.h"
#include "logic/model/Client.h"
#include "logic/model/city/Building.h"
#include "logic/model/city/City.h"
#include "sandbox/features/Clan.h"
#include "screens/city/building/CityBuildingView.h"
#include "support/BuildingTaps.h"
#include "support/DrawnPixels.h"
#include "support/JourneyTest.h"

namespace {

constexpr int64_t kClanHouse = 39;
constexpr int64_t kWolves = 11;
constexpr int kWaystone = 60;
/// Of the height of the words beside a box, what its typed text takes at least: at seven scaled points it took three
/// fifths of it, and read as small print.
constexpr float kShare = 0.75f;

/// A box that a player types into, and the way to it from the city.
struct TypedBox {
    const char* name;
    /// Opens the box's window and puts the keyboard to the box.
    std::function<void(drive::Driver&)> open;
    /// The node that holds the box.
    const char* holder;
    /// With letters that reach as high and as low as those of the caption.
    const char* text;
    /// The words beside the box.
    const char* caption;
    /// As the head of the clan that the player starts in, so that its window offers its boxes to edit; otherwise
    /// without a clan, so that the clan window offers the form of a new one.
    bool heading = false;
};

void PrintTo(const TypedBox& box, std::ostream* out) {
    *out << box.name;
}

void openMailTab(drive::Driver& driver, const std::string& tab) {
    driver.tap("postButton");
    driver.wait("PostView");
    driver.advance(0.5f);
    driver.tap("AdvancedWindow/" + tab);
    driver.advance(0.5f);
}

void openTheClanWindow(drive::Driver& driver) {
    building_taps::openMenuOf(driver,
                              *Client::sharedInstance()->getCurCity()->getBuildingByID(kClanHouse)->getBuildingView());
    driver.tap("BuildingContextMenu/Clan");
    driver.advance(0.5f);
    while (driver.shows("buttonHelpClose")) {
        driver.tap("buttonHelpClose");
        driver.advance(0.3f);
    }
}

void editTheClan(drive::Driver& driver) {
    openTheClanWindow(driver);
    driver.tap("ClanSummary/Edit");
    driver.advance(0.5f);
}

/// The bag's item window of the waystone, and its Use.
void useTheWaystone(drive::Driver& driver) {
    driver.tap("inventoryButton");
    driver.wait("InventoryWindow");
    InventoryItemCell* cell = bagCellOf(driver.wait("InventoryWindow"), kWaystone);
    ASSERT_TRUE(cell);
    driver.tap(*cell);
    driver.tap(*driver.wait("InventoryInfoWindow/buttonLayer").children().at(0));
    driver.wait("TeleportCoordinatesWindow");
    driver.advance(0.5f);
}

void writeALetter(drive::Driver& driver) {
    openMailTab(driver, "Letters");
    driver.tap("newLetterButton");
    driver.wait("NewLetterView");
    driver.advance(0.5f);
}

const TypedBox kBoxes[] = {
    {"TheLettersRecipient",
     [](drive::Driver& driver) {
         writeALetter(driver);
         driver.tap("inputID/EditBox");
     },
     "inputID", "Mirela", "recipientTitle"},
    {"TheLettersMessage",
     [](drive::Driver& driver) {
         writeALetter(driver);
         driver.tap("openKeyboardButton");
     },
     "inputMessage", "Walls by the gate", "messageTitle"},
    {"TheRevengeBooksNote",
     [](drive::Driver& driver) {
         openMailTab(driver, "Revenge book");
         driver.tap("revengeTextinputLayer/EditBox");
     },
     "revengeTextinputLayer", "Old Mill, by the gate", "revengeTextHead"},
    {"TheNewClansName",
     [](drive::Driver& driver) {
         openTheClanWindow(driver);
         driver.tap("AdvancedWindow/My clan");
         driver.advance(0.5f);
         driver.tap("guildInputLayer/EditBox");
     },
     "guildInputLayer", "Iron Wolves", "clanNameHead"},
    {"TheMapsCoordinates",
     [](drive::Driver& driver) {
         driver.tap("mapButton");
         driver.wait("coordButton");
         driver.advance(1);
         driver.tap("coordButton");
         driver.wait("CoordInputView");
         driver.tap("xInputLayer/EditBox");
     },
     "xInputLayer", "47", "CoordInputView/X:"},
    // The news for members, which starts empty: the description holds lines already.
    {"TheClansNews",
     [](drive::Driver& driver) {
         editTheClan(driver);
         driver.tap("ClanSummary/buttonInputPrivate");
     },
     "layerInputPrivate", "Muster by the gate", "labelDescPrivateHead", true},
    {"TheClansValorNeeded",
     [](drive::Driver& driver) {
         editTheClan(driver);
         driver.tap("rateInputLayer/EditBox");
     },
     "rateInputLayer", "47", "guildDescInputLayer/Valor needed:", true},
    {"TheNewNickname",
     [](drive::Driver& driver) {
         driver.tap("UserPanel/infoButton");
         driver.advance(0.5f);
         driver.tap("Change name");
         driver.advance(1);
         driver.tap("nickTextinputLayer/EditBox");
     },
     "nickTextinputLayer", "Mirela", "inputNickHead"},
    {"TheWaystonesCoordinates",
     [](drive::Driver& driver) {
         useTheWaystone(driver);
         driver.tap("xEditBox");
     },
     "xEditBox", "47", "TeleportCoordinatesWindow/X"},
};

/// The boxes as a player types into them on a small phone, where the typed text stood smaller than the words beside it.
class TypedTextOnASmallPhone : public JourneyTest, public testing::WithParamInterface<TypedBox> {
protected:
    TypedTextOnASmallPhone() { engine::Director::instance().setFrameSize({1176, 664}); }
};

TEST_P(TypedTextOnASmallPhone, ReadsAsTheWordsBesideIt) {
    server().with([heading = GetParam().heading](sandbox::Realm& realm) {
        if (!heading) {
            sandbox::leaveClans(realm);
            return 0;
        }
        for (pb::guild::GuildMember& member : *sandbox::clanRecord(realm, kWolves)->mutable_members_()) {
            member.set_role(member.id() == realm.user().id() ? pb::guild::HEAD : pb::guild::MEMBER);
        }
        return 0;
    });
    enterCity();
    if (driver_.shows("NewsView")) {
        driver_.tap("NewsView/closeButton");
    }
    settle();
    GetParam().open(driver_);
    driver_.type(GetParam().text);
    driver_.advance(0.5f);
    shot(std::string("typed-") + GetParam().name);
    const engine::Node* holder = driver_.find(GetParam().holder);
    const engine::Node* caption = driver_.find(GetParam().caption);
    ASSERT_TRUE(holder && caption) << driver_.dump();
    const engine::Rect typed = DrawnPixels(*holder, {}, DrawnPixels::Of::Texts).box();
    const float beside = DrawnPixels(*caption, {}, DrawnPixels::Of::Texts).box().size.height;
    EXPECT_GE(typed.size.height, kShare * beside)
        << "\"" << GetParam().text << "\" drawn " << typed.size.height << " high beside words " << beside << " high";
    const engine::Rect box = holder->worldBoundingBox();
    EXPECT_TRUE(box.contains(typed.origin) && box.contains({typed.maxX(), typed.maxY()})) << "the text in its box";
}

INSTANTIATE_TEST_SUITE_P(Boxes, TypedTextOnASmallPhone, testing::ValuesIn(kBoxes),
                         [](const testing::TestParamInfo<TypedBox>& info) { return info.param.name; });

}  // namespace
